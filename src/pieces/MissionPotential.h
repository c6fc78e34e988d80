#pragma once
// MissionPotential: what the possible slides and the special pieces could
// clear in the current snapshot. Emptied when a snapshot starts; a rerun of
// the search inside a refill only adds to it. The four cell lists are kept
// for inspection; the four kind lists feed the board difficulty score.

#include "platform/core/Vector2Int.h"
#include "shared/Enums.h"

#include <vector>

class MissionPotential {
public:
    std::vector<Ostrel::Platform::Vector2Int> currCompletableStaticMissions;
    std::vector<Ostrel::Platform::Vector2Int> currCompletableMobileMissions;
    std::vector<Ostrel::Platform::Vector2Int> currCompletableToyMissions;
    std::vector<Ostrel::Platform::Vector2Int> currCompletableTileMissions;
    std::vector<Ostrel::Enums::DotType> currBombCount;                  // board specials without a special neighbour
    std::vector<Ostrel::Enums::SpecialBombType> currSpecialBombCount;   // counted pairings on the board
    std::vector<Ostrel::Enums::DotType> currPotantialBombCount;         // specials a slide would create
    std::vector<Ostrel::Enums::SpecialBombType> boardPotensielSpecialBomb; // board specials beside such a piece
    std::vector<Ostrel::Platform::Vector2Int> currCompletableMissionForBombs; // every cell a special's area counted

    void Clear() { *this = MissionPotential{}; }
};
