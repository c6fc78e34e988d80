#pragma once
// CueBook: every sound the game ships, by file name, and how to make it.
//
// The board's cues are named after the sound types the game asks for
// ("Bomb", "CoinSound", ...); the catalogue's other entries have names of
// their own ("Button", "Win", "EggHit", ...); "Music0" is the in-game loop
// and "Music1" the main-menu loop. Every recipe is deterministic.

#include "Wave.h"

#include <functional>
#include <string>
#include <vector>

namespace Ostrel::Synth {

class CueBook {
public:
    struct Cue {
        std::string name;
        std::function<Wave()> make;
    };

    static const std::vector<Cue>& All();

private:
    static std::vector<Cue> Effects();
    static std::vector<Cue> Music();
};

} // namespace Ostrel::Synth
