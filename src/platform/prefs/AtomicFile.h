#pragma once
// AtomicFile: whole-file reads and crash-safe replacement of small data files.
//
// Write never leaves a half-written target: the bytes go to a temporary file
// in the same folder, are flushed to disk, renamed over the target, and the
// folder entry is flushed too. After a crash the target holds the old bytes or
// the new ones. On failure the temporary file is removed and the target is
// untouched.
//
// MoveAside and CopyAside keep a file the game cannot use under another name
// ("<name>.<tag>", then "<name>.<tag>-1", "-2", ...) without ever replacing a
// file already there, so an earlier copy is never lost.
//
// Errors come back as text for the caller's log line: "<path>: <reason>".

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace Ostrel::Platform {

class AtomicFile {
public:
    enum class ReadStatus { Read, Missing, Failed };
    struct ReadResult {
        ReadStatus status;
        std::string bytes;  // when Read
        std::string error;  // when Failed
    };

    // ===== Operations =====
    // A file over maxBytes fails without being read (BoundedFile).
    static ReadResult Read(const std::filesystem::path& file,
                           std::size_t maxBytes = std::numeric_limits<std::size_t>::max());
    static bool Write(const std::filesystem::path& target, std::string_view bytes, std::string& error);
    // Answer the new path, or an empty one with `error` set.
    static std::filesystem::path MoveAside(const std::filesystem::path& file, std::string_view tag, std::string& error);
    // For a file that stays in place: writes `bytes` (its contents) beside it.
    static std::filesystem::path CopyAside(const std::filesystem::path& file, std::string_view bytes,
                                           std::string_view tag, std::string& error);
};

} // namespace Ostrel::Platform
