#pragma once
// JsonFile: JSON that a player or a designer can edit (the preferences, the
// configuration override, the sign-in accounts, store seeds, level files),
// read and parsed within bounds, so that no such file can crash the game or
// exhaust its memory.
//
// Each kind of file has its size limit (the caller's `maxBytes`); every kind
// shares the nesting limit kMaxDepth, far above any file the game writes and
// far below what would overflow the stack of the code that walks a document
// (copies, merges, destruction are recursive). Past either limit, or when the
// path is not a regular file (BoundedFile), the text is refused; nothing
// beyond the limit is read or built. Errors are reasons without the file
// ("nested deeper than 64 levels"); the caller names the file in its message
// and decides what a refused file means (defaults apply, the file is kept
// aside, the level is left out).

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Ostrel::Platform {

class JsonFile {
public:
    // Arrays and objects inside one another, the outermost counting 1.
    static constexpr int kMaxDepth = 64;

    enum class Status {
        Parsed,     // `value` holds the document
        Missing,    // no such file
        Unreadable, // not a regular file, too large, or a read error
        Malformed,  // read, but not JSON or nested too deep; `bytes` holds it
    };
    struct Result {
        Status status = Status::Missing;
        nlohmann::json value;
        std::string bytes; // the file as read (Parsed, Malformed)
        std::string error;
    };

    static Result Read(const std::filesystem::path& file, std::size_t maxBytes);
    // Text already in memory, within the same limits; nothing on error.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::size_t maxBytes, std::string& error);
};

} // namespace Ostrel::Platform
