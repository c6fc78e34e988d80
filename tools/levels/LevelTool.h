#pragma once
// LevelTool: the commands of ostrel-levels, the level designer's tool. It
// works on level files (one JSON file per level, see assets/levels) and on
// the configuration defaults that hold the "levels" documents.
//
// The board's templates must be registered before Run (level files name
// them). Run writes nothing when a command fails: a file is written whole
// (through a temporary file) or not at all.
//
// Exit status: 0 done, 1 the command failed (validate: a file is broken),
// 2 the command line is wrong.

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

class LevelTool {
public:
    LevelTool() = delete;

    // args without the program name.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    // ---- Commands -----------------------------------------------------------
    // A fresh level file: the level's number, the six colours, 16 columns of
    // SaveLevel's blank records (holes) and the size asked for. An existing
    // file is never replaced.
    static int New(const std::filesystem::path& file, int level, int width, int height, std::ostream& out,
                   std::ostream& err);
    // Every level file of the folder: the loader's checks, LevelChecks, and
    // level numbers used once each. Prints one line per fault.
    static int Validate(const std::filesystem::path& folder, std::ostream& out, std::ostream& err);
    // Colour slot `index` (0 to 5) of the file becomes its colour (on) or
    // "EmptyDot" (off); a change that leaves the level broken is refused.
    static int ToggleColor(const std::filesystem::path& file, int index, bool isEnabled, std::ostream& out,
                           std::ostream& err);
    // One "levels" document per level file of the folder ("mC" moves, "lD"
    // difficulty class, "dS" difficulty score, "cC" coins) written into the
    // store file; its other documents are kept. Refused when a level file is
    // broken.
    static int Seed(const std::filesystem::path& folder, const std::filesystem::path& storeFile, std::ostream& out,
                    std::ostream& err);

    // Every level of the folder (or level `only`, when above 0) played by
    // LevelPlayer on seeds 1 to `seeds`, `jobs` plays at once, each in a
    // child process running `PlayerProgram`. Prints a table; fails when a
    // level is won on fewer seeds than its verifyMinWinRate asks or a turn
    // never ends.
    static int Verify(const std::filesystem::path& folder, int seeds, int only, int jobs, std::ostream& out,
                      std::ostream& err);
    // The child's side of Verify: one play, its outcome as one line.
    static int PlayOne(const std::filesystem::path& file, std::uint64_t seed, std::ostream& out, std::ostream& err);
    // The program a play runs in: ostrel-levels itself unless set (the
    // tests run the tool in process and point this at the built tool).
    static std::filesystem::path PlayerProgram;

    // The document id of a level: its number in five digits ("00012").
    static std::string DocumentId(int level);
};
