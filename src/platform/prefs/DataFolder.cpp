#include "platform/prefs/DataFolder.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace Ostrel::Platform {
namespace {

std::optional<std::filesystem::path> chosen;
bool ensured = false;

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
    return {};
}

std::filesystem::path defaultFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        std::filesystem::path base(xdg);
        if (base.is_absolute()) return base / "ostrel";
    }
    std::filesystem::path home = homeFolder();
    if (home.empty()) {
        Log::Warning("DataFolder: neither XDG_DATA_HOME nor a home folder is known; using ./ostrel-data");
        return std::filesystem::current_path() / "ostrel-data";
    }
    return home / ".local" / "share" / "ostrel";
}

} // namespace

std::filesystem::path DataFolder::Get() {
    if (!chosen) chosen = defaultFolder();
    if (!ensured) {
        ensured = true;
        std::error_code ec;
        std::filesystem::create_directories(*chosen, ec);
        if (ec) Log::Error("DataFolder: cannot create " + chosen->string() + ": " + ec.message());
    }
    return *chosen;
}

void DataFolder::Set(std::filesystem::path folder) {
    if (folder.empty()) chosen.reset();
    else chosen = std::move(folder);
    ensured = false;
}

} // namespace Ostrel::Platform
