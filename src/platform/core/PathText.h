#pragma once
// PathText: a path as an error text shows it.
//
// A message that echoes a path the game refused (a level file, --input,
// --data-dir) stays readable whatever the path: one longer than `limit`
// bytes keeps its beginning and its end, which name the folder and the file,
// with "..." between them. The cut falls between UTF-8 characters, never
// inside one.

#include <cstddef>
#include <filesystem>
#include <string>

namespace Ostrel::Platform {

class PathText {
public:
    static constexpr std::size_t kDefaultLimit = 120;

    static std::string Short(const std::filesystem::path& path, std::size_t limit = kDefaultLimit);
};

} // namespace Ostrel::Platform
