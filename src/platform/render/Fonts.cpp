/*
 * Finds the regular or bold DejaVu Sans file on disk and remembers the answer for the life of the
 * process. Path() takes a lock, runs lookUp() at most once for each weight and returns the stored
 * result. lookUp() tries the system folders, then the user's own, then fc-match.
 */
#include "platform/render/Fonts.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace Ostrel::Platform {
namespace {
std::string lookUp(bool bold) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::vector<std::filesystem::path> folders = {
        "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu",
        "/usr/local/share/fonts", "/usr/share/fonts/truetype"};
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        folders.emplace_back(std::filesystem::path(data) / "fonts");
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folders.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
    }
    // Errors go into ec, so a folder that is absent or unreadable counts as a miss and does not
    // throw.
    std::error_code ec;
    for (const auto& folder : folders) {
        auto candidate = folder / file;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    // fontconfig knows where the family was installed elsewhere. The pattern
    // is a constant of ours, never outside input.
    const char* command = bold ? "fc-match -f '%{file}' 'DejaVu Sans:bold' 2>/dev/null"
                               : "fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null";
    std::string found;
    if (FILE* pipe = popen(command, "r")) {
        std::array<char, 512> buffer{};
        while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) found += buffer.data();
        pclose(pipe);
    }
    // fc-match answers with the nearest font when the family is absent, so the path itself has to
    // contain DejaVu.
    if (!found.empty() && found.find("DejaVu") != std::string::npos &&
        std::filesystem::is_regular_file(found, ec)) {
        return found;
    }
    return {};
}
} // namespace

std::string Fonts::Path(bool bold) {
    static std::mutex lock;
    static std::string cached[2];
    // Kept apart from cached so that a failed search, stored as an empty string, is not repeated
    // either.
    static bool looked[2] = {false, false};
    std::lock_guard guard(lock);
    int i = bold ? 1 : 0;
    if (!looked[i]) {
        cached[i] = lookUp(bold);
        looked[i] = true;
    }
    return cached[i];
}

} // namespace Ostrel::Platform
