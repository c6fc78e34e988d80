#include "platform/device/AssetFolder.h"

#include <cstdlib>
#include <system_error>

namespace Ostrel::Platform {
namespace {

bool isFolder(const std::filesystem::path& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

} // namespace

std::filesystem::path AssetFolder::Get() {
    // Not cached: tests point OSTREL_ASSET_DIR elsewhere between cases, and
    // the lookup is a couple of stat calls made rarely.
    if (const char* fromEnv = std::getenv("OSTREL_ASSET_DIR"); fromEnv && isFolder(fromEnv)) {
        return fromEnv;
    }
#ifdef OSTREL_ASSET_DIR
    if (isFolder(OSTREL_ASSET_DIR)) return OSTREL_ASSET_DIR;
#endif
    return "assets";
}

std::filesystem::path AssetFolder::Path(std::string_view relative) {
    return Get() / std::filesystem::path(relative);
}

} // namespace Ostrel::Platform
