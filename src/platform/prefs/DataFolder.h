#pragma once
// DataFolder: where the player's own files live (preferences, local saves).
//
// The default follows the XDG base directories: $XDG_DATA_HOME/ostrel, else
// $HOME/.local/share/ostrel (a relative $XDG_DATA_HOME is ignored, as the XDG
// rules ask). `--data-dir` and tests replace it with Set before first use;
// Set with an empty path goes back to the default.
// The folder is created on the first Get after start-up or after a Set; if
// that fails the error is logged once and Get still answers the path, so the
// write that follows reports its own failure.
//
// The folder holds the player's own record: it is made readable by its owner
// only (0700), and so is any data folder the cloud store or the account
// makes (Create). A folder that exists keeps its mode.
//
// Main thread only, like the rest of the scene services (Create: any thread).

#include <filesystem>
#include <optional>
#include <string>

namespace Ostrel::Platform {

class DataFolder {
public:
    static std::filesystem::path Get();
    static void Set(std::filesystem::path folder);
    // Makes the folder, 0700, when it is missing (its missing parents get the
    // usual mode); false with the reason when it cannot.
    static bool Create(const std::filesystem::path& folder, std::string& error);
    // Whether the folder can hold the player's files, asked once at start-up
    // so that a folder the game cannot use stops it with a message instead
    // of a run that keeps nothing. The folder is created when missing, then
    // a file is made in it and removed again: permission bits alone do not
    // tell (root ignores them, a read-only mount shows none). Nothing when
    // usable; else the message, naming the folder.
    static std::optional<std::string> Check();
};

} // namespace Ostrel::Platform
