/*
 * Reads whole files under a size limit, replaces them in one step and keeps old or given contents
 * under a spare name beside them. Write fills and flushes a temporary file before renaming it over
 * the target, so the target's name leads to either the old content or the complete new one.
 * MoveAside and CopyAside try numbered names until one is free. New names are followed by a folder
 * flush, and failures come back as a text in error.
 */
#include "platform/prefs/AtomicFile.h"

#include "platform/core/BoundedFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace Ostrel::Platform {
namespace {

// Enough for any run of crashes on one second; past it something else is wrong.
constexpr int maxAsideAttempts = 1000;

std::string reason(int error) { return std::strerror(error); }

// A bare file name has an empty parent path, which cannot be opened as a folder.
std::filesystem::path folderOf(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// For "a.txt" and tag "old", attempt 0 gives "a.txt.old" and attempt 2 gives "a.txt.old-2".
std::filesystem::path asideName(const std::filesystem::path& file, std::string_view tag, int attempt) {
    std::string name = file.filename().string() + "." + std::string(tag);
    if (attempt > 0) name += "-" + std::to_string(attempt);
    return file.parent_path() / name;
}

// One write may take only part of the bytes: if 4 of 10 are accepted, the loop goes on with the
// other 6. On failure errno is left for the caller to report.
bool writeAll(int fd, std::string_view bytes) {
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, at, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A folder's entries reach the disk only when the folder itself is flushed.
// Some file systems cannot flush a folder (EINVAL); that is no failure.
bool syncFolder(const std::filesystem::path& folder, std::string& error) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = folder.string() + ": cannot open the folder to flush it: " + reason(errno);
        return false;
    }
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    if (!ok) error = folder.string() + ": cannot flush the folder: " + reason(errno);
    ::close(fd);
    return ok;
}

// Renames without replacing: EEXIST when `to` is taken.
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These two mean that the flag or the call is not supported; other errors are real answers and
    // go back to the caller.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // The file system cannot refuse to replace; check first instead.
    struct stat st;
    // lstat does not follow links, so a symbolic link whose target is gone still counts as a taken
    // name.
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

} // namespace

AtomicFile::ReadResult AtomicFile::Read(const std::filesystem::path& file, std::size_t maxBytes) {
    BoundedFile::Result read = BoundedFile::Read(file, maxBytes);
    switch (read.status) {
    case BoundedFile::Status::Read: return {ReadStatus::Read, std::move(read.bytes), {}};
    // A missing file carries no error text, so callers can tell a first run from a failed read.
    case BoundedFile::Status::Missing: return {ReadStatus::Missing, {}, {}};
    default: return {ReadStatus::Failed, {}, file.string() + ": " + read.error};
    }
}

bool AtomicFile::Write(const std::filesystem::path& target, std::string_view bytes, std::string& error) {
    const std::filesystem::path folder = folderOf(target);
    // The temporary file shares the target's folder because rename cannot cross file systems.
    // mkostemp replaces the six X characters in place, so temp then holds the real name.
    std::string temp = (folder / (target.filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = target.string() + ": cannot create a temporary file in " + folder.string() + ": " + reason(errno);
        return false;
    }
    auto fail = [&](std::string what) {
        error = std::move(what);
        ::unlink(temp.c_str());
        return false;
    };
    if (!writeAll(fd, bytes)) {
        // Saved first, since close and unlink may overwrite errno.
        int e = errno;
        ::close(fd);
        return fail(temp + ": cannot write: " + reason(e));
    }
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on a file with incomplete content.
    if (::fsync(fd) != 0) {
        int e = errno;
        ::close(fd);
        return fail(temp + ": cannot flush: " + reason(e));
    }
    if (::close(fd) != 0) return fail(temp + ": cannot close: " + reason(errno));
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail(target.string() + ": cannot replace it with " + temp + ": " + reason(errno));
    // By now the target has the new content, so false from here means only that the folder could
    // not be flushed.
    return syncFolder(folder, error);
}

std::filesystem::path AtomicFile::MoveAside(const std::filesystem::path& file, std::string_view tag,
                                            std::string& error) {
    for (int attempt = 0; attempt < maxAsideAttempts; ++attempt) {
        std::filesystem::path aside = asideName(file, tag, attempt);
        int result = renameNoReplace(file, aside);
        // Only a taken name leads to another attempt; any other error, such as a missing source
        // file, ends the search with an empty path.
        if (result == EEXIST) continue;
        if (result != 0) {
            error = file.string() + ": cannot rename it to " + aside.string() + ": " + reason(result);
            return {};
        }
        std::string ignored;  // the move is done; a folder that will not flush changes nothing now
        syncFolder(folderOf(file), ignored);
        return aside;
    }
    error = file.string() + ": every name for keeping it aside is taken";
    return {};
}

// Stores the caller's bytes, not what is on disk now; file supplies only the name and folder, and
// is itself left alone.
std::filesystem::path AtomicFile::CopyAside(const std::filesystem::path& file, std::string_view bytes,
                                            std::string_view tag, std::string& error) {
    for (int attempt = 0; attempt < maxAsideAttempts; ++attempt) {
        std::filesystem::path aside = asideName(file, tag, attempt);
        // O_EXCL makes the check and the creation one step, so an existing copy is never
        // overwritten. Mode 0600 limits the copy to its owner.
        int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = aside.string() + ": cannot create: " + reason(errno);
            return {};
        }
        bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
        int e = errno;
        // A close error counts only if everything before it worked, so the first failure is the
        // one reported.
        if (::close(fd) != 0 && ok) {
            ok = false;
            e = errno;
        }
        if (!ok) {
            ::unlink(aside.c_str());
            error = aside.string() + ": cannot write: " + reason(e);
            return {};
        }
        std::string ignored;
        syncFolder(folderOf(file), ignored);
        return aside;
    }
    error = file.string() + ": every name for keeping a copy aside is taken";
    return {};
}

} // namespace Ostrel::Platform
