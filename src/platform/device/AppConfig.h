#pragma once
// AppConfig: the game's settings (service addresses, store products and
// prices, timeouts, the frame-rate target).
//
// The defaults are assets/config/game.json; a "config.json" in the player's
// data folder overrides them key by key (objects merge member by member,
// anything else is replaced whole). Keys are dotted paths into the merged
// document: "cloud.functionsUrl", "net.connectTimeoutMs".
//
// Loaded on first use and again on Reload. A broken file is reported once at
// error level and left as it is on disk: a broken override leaves the
// defaults in force, broken defaults leave an empty configuration (every
// lookup answers its fallback). A file over kMaxFileBytes, nested deeper
// than JsonFile allows, or not a regular file counts as broken.
//
// Secrets (access keys) are not configuration: they come from the
// environment only, through Secret, and nothing here ever logs their value.
//
// Loading reads the data folder, so the first lookup and Reload belong on the
// main thread (the engine looks something up at start); after that any
// thread may read. A reference from Json stays valid for the life of the
// process (older documents are kept when reloading), but only shows the
// configuration of the moment it was taken.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Ostrel::Platform {

class AppConfig {
public:
    // The shipped defaults are a few KiB; an override is a handful of keys.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    // ---- Lookups -----------------------------------------------------------
    // The text at the key; the fallback when it is missing or not text.
    static std::string String(std::string_view dottedKey, std::string fallback = {});
    // The whole number at the key; the fallback when missing or not an integer.
    static std::int64_t Int(std::string_view dottedKey, std::int64_t fallback = 0);
    static double Double(std::string_view dottedKey, double fallback = 0.0);
    static bool Bool(std::string_view dottedKey, bool fallback = false);
    // The value at the key; a null value when missing. An empty key is the root.
    static const nlohmann::json& Json(std::string_view dottedKey);

    // The environment variable's value, or empty when unset. Only names made
    // of A-Z, 0-9 and '_' are looked up. The value is never logged.
    static std::string Secret(std::string_view envVar);

    // ---- Loading -----------------------------------------------------------
    // Reads both files again (test values set below stay on top).
    static void Reload();
    // Where the files are read from: by default AssetFolder's config/game.json
    // and DataFolder's config.json.
    static std::filesystem::path DefaultsPath();
    static std::filesystem::path OverridePath();

    // ---- Test hooks --------------------------------------------------------
    // Reads these files instead (an empty path: that layer is absent) and reloads.
    static void UseFilesForTests(std::filesystem::path defaults, std::filesystem::path overrides);
    // Sets one value on top of both files until ResetForTests.
    static void SetForTests(std::string_view dottedKey, nlohmann::json value);
    // Back to the usual files, without test values, and reloads.
    static void ResetForTests();
};

} // namespace Ostrel::Platform
