/*
 * Settles where the player's files go, remembers the choice, and makes the folder on demand. Get
 * resolves the default when nothing was Set, then tries to create the folder once per choice and
 * logs a failure. Check goes through Get and calls Create again, because Get does not hand back
 * the reason. Create uses none of the shared state, so it needs no main thread.
 */
#include "platform/prefs/DataFolder.h"

#include "platform/core/Log.h"
#include "platform/core/PathText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace Ostrel::Platform {
namespace {

// Empty until the first Get, and again after Set with an empty path. Once filled, later changes to
// the environment are not seen.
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
        std::string error;
        if (!Create(*chosen, error)) Log::Error("DataFolder: cannot create " + PathText::Short(*chosen) + ": " + error);
    }
    return *chosen;
}

bool DataFolder::Create(const std::filesystem::path& folder, std::string& error) {
    std::filesystem::path target = folder;
    // Otherwise the parent of "data/" would be "data" itself: create_directories would make it
    // with the usual mode, and mkdir would find it there and never apply 0700.
    if (!target.has_filename()) target = target.parent_path(); // "data/" names "data"
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec)) return true;
    ec.clear(); // a folder still to be made reads as missing here
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // Another thread or process may make the folder after the check above, so EEXIST counts as
    // success if a folder is there; a plain file of that name still fails.
    if (::mkdir(target.c_str(), 0700) != 0 && !(errno == EEXIST && std::filesystem::is_directory(target, ec))) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

std::optional<std::string> DataFolder::Check() {
    const std::filesystem::path folder = Get();
    const std::string shown = PathText::Short(folder);
    std::error_code ec;
    if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec))
        return "the data folder " + shown + " is not a folder";
    std::string error;
    if (!Create(folder, error)) return "cannot create the data folder " + shown + ": " + error;
    std::string probe = (folder / ".write-check-XXXXXX").string();
    // mkstemp replaces the X's in place with an unused name, so no existing file is touched and
    // probe then names the one to unlink.
    int fd = ::mkstemp(probe.data());
    if (fd < 0) return "the data folder " + shown + " is not writable: " + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
}

void DataFolder::Set(std::filesystem::path folder) {
    if (folder.empty()) chosen.reset();
    else chosen = std::move(folder);
    ensured = false;
}

} // namespace Ostrel::Platform
