/*
 * Reads a regular file into memory under a size limit and reports the outcome as a status with a
 * reason. Read opens the file first and then examines the open descriptor, so the checks apply to
 * the very file whose bytes are read. The size is tested before reading and again as the bytes
 * arrive.
 */
#include "platform/core/BoundedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Ostrel::Platform {
namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

std::string tooLarge(std::size_t limit) { return "larger than " + BoundedFile::SizeText(limit); }

} // namespace

BoundedFile::Result BoundedFile::Read(const std::filesystem::path& file, std::size_t maxBytes) {
    // O_NONBLOCK: opening a pipe without a writer would wait for ever.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // ENOTDIR means that a part of the path meant as a folder is something else; it counts as
        // missing, like an absent file.
        if (errno == ENOENT || errno == ENOTDIR) return {Status::Missing, {}, {}};
        return {Status::Failed, {}, std::string("cannot be opened: ") + std::strerror(errno)};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // The reason is built before close, which may overwrite errno.
        Result failed{Status::Failed, {}, std::string("cannot be examined: ") + std::strerror(errno)};
        ::close(fd);
        return failed;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return {Status::Refused, {}, "not a regular file (" + kindOf(st.st_mode) + ")"};
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return {Status::Refused, {}, tooLarge(maxBytes) + " (" + std::to_string(st.st_size) + " bytes)"};
    }
    Result result{Status::Read, {}, {}};
    result.bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[16 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the call before any byte was read, so it is simply tried again.
            if (errno == EINTR) continue;
            result = {Status::Failed, {}, std::string("cannot be read: ") + std::strerror(errno)};
            break;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(n));
        // The size from fstat may be out of date if the file grows meanwhile. Replacing result
        // also drops the bytes gathered so far.
        if (result.bytes.size() > maxBytes) {
            result = {Status::Refused, {}, tooLarge(maxBytes)};
            break;
        }
    }
    ::close(fd);
    return result;
}

std::string BoundedFile::SizeText(std::size_t bytes) {
    constexpr std::size_t kKiB = 1024, kMiB = 1024 * 1024;
    // Only exact multiples get a larger unit, so no size is rounded: 4194304 gives "4 MiB",
    // 1572864 gives "1536 KiB" and 1500 stays "1500 bytes".
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + " bytes";
}

} // namespace Ostrel::Platform
