#pragma once
// LevelChecks: what a level file must hold beyond what the loader checks,
// for the pieces a cell can carry: layers within what the pictures show,
// lock sides the lock pictures know, obstacles that never come at random,
// colour boxes of colours the level uses, and goals the board can reach.
//
// The loader (LevelSO::Load) rejects what would break the game; these are
// the designer's mistakes that load but make a level wrong or unwinnable.
// Each fault names the file's field, like the loader's errors.

#include <string>
#include <vector>

class LevelSO;

class LevelChecks {
public:
    LevelChecks() = delete;

    // Faults of a loaded level, each "field: problem"; empty when sound.
    static std::vector<std::string> Check(const LevelSO& level);
};
