#pragma once
// AssetFolder: where the game's read-only assets live (art, sounds, the
// configuration defaults).
//
// Looked up in this order: the environment variable OSTREL_ASSET_DIR (tests
// and installed runs set it), the folder the build was configured with (the
// source tree's assets/, so a build runs in place), then ./assets. The first
// that names an existing folder wins; with none, ./assets is answered anyway
// so that a missing file is reported by whoever opens it.

#include <filesystem>
#include <string_view>

namespace Ostrel::Platform {

class AssetFolder {
public:
    static std::filesystem::path Get();
    // A file or folder below the asset folder, e.g. Path("config/game.json").
    static std::filesystem::path Path(std::string_view relative);
};

} // namespace Ostrel::Platform
