#pragma once
// BoundedFile: reads the whole of a file that a player or designer may have
// edited or named on the command line, without trusting it.
//
// Only a regular file is read: a folder, a device (/dev/zero would grow
// memory without end), a pipe or a socket is refused, and opening one never
// blocks. A file larger than `maxBytes` is refused by its size before any of
// it is read, and no more than `maxBytes` + 1 bytes are ever read, so a file
// that grows while it is read is refused too. Errors are reasons without the
// path ("not a regular file (a folder)"), for the caller's message, which
// names the file.

#include <cstddef>
#include <filesystem>
#include <string>

namespace Ostrel::Platform {

class BoundedFile {
public:
    enum class Status {
        Read,    // `bytes` holds the file
        Missing, // no such file (or a missing folder on its path)
        Refused, // not a regular file, or over the size limit
        Failed,  // it exists but could not be read
    };
    struct Result {
        Status status = Status::Missing;
        std::string bytes;
        std::string error;
    };

    static Result Read(const std::filesystem::path& file, std::size_t maxBytes);
    // The size a limit is given in, for messages: "4 MiB", "512 KiB", "100 bytes".
    static std::string SizeText(std::size_t bytes);
};

} // namespace Ostrel::Platform
