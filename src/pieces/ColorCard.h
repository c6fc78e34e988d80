#pragma once
// ColorCard: how helpful one colour would be at one placeholder. Every smart
// match the colour would take part in is kept, summed up in two blocks: pM
// for the matches a slide would make, aM for those that form at once. The
// card point rates the colour (2 and up when it completes a group at once).

#include "pieces/SmartMatch.h"

#include <vector>

class ColorCard {
public:
    using Vector2Int = Ostrel::Platform::Vector2Int;

    Ostrel::Enums::DotType type = Ostrel::Enums::DotType::Blue;
    int boardTotalMission = 0;  // goals left when the last match was added
    int boardcurrMovesLeft = 0; // moves left then
    int maxMatchCount = 0;      // number of smart matches
    int autoMatchCount = 0;     // cells of the last automatic match not under layers
    float cardPoint = 0.0f;     // only grows
    bool isAutoMatch = false;

    // ---- Possible matches ------------------------------------------------------
    bool pMIsRocket = false;
    bool pMIsBomb = false;
    bool pMIsBigBomb = false;
    int pMBombMissions = 0;
    bool pMIsBigBombPlusBigBomb = false;
    bool pMIsBigBombPlusBomb = false;
    bool pMIsBigBombPlusRocket = false;
    bool pMIsSpecialBomb = false;
    bool pMIsBombPlus = false;
    bool pMIsRocketPlus = false;
    int pMSpecialBombMissions = 0;
    bool pMIsHorRocketNeighbour = false;
    bool pMIsVerRocketNeighbour = false;
    bool pMIsBombNeighbour = false;
    bool pMIsBigBombNeighbour = false;
    Vector2Int pMHorRocketNeigbourPos{-1, -1};
    Vector2Int pMVerRocketNeigbourPos{-1, -1};
    Vector2Int pMBombNeigbourPos{-1, -1};
    Vector2Int pMBigBombNeigbourPos{-1, -1};
    int pMMaxTileObjectCount = 0;
    int pMMaxBoxCount = 0;
    int pMMaxEggCount = 0;
    bool pMIsToy = false;
    bool pMIsLetter = false;
    int pMMaxColorBoxCount = 0;
    int pMMaxMobileBreakableCount = 0;
    int pMMaxBreakableCount = 0;
    int pMMaxLockCount = 0;
    int pMMaxMultiDotCount = 0;
    int pMMaxGeneratorMailBoxCount = 0;
    int pMMaxMatchMission = 0;

    // ---- Automatic matches -----------------------------------------------------
    bool aMIsRocket = false;
    bool aMIsBomb = false;
    bool aMIsBigBomb = false;
    int aMBombMissions = 0;
    bool aMIsBigBombPlusBigBomb = false;
    bool aMIsBigBombPlusBomb = false;
    bool aMIsBigBombPlusRocket = false;
    bool aMIsSpecialBomb = false;
    bool aMIsBombPlus = false;
    bool aMIsRocketPlus = false;
    int aMSpecialBombMissions = 0;
    bool aMIsHorRocketNeighbour = false;
    bool aMIsVerRocketNeighbour = false;
    bool aMIsBombNeighbour = false;
    bool aMIsBigBombNeighbour = false;
    Vector2Int aMHorRocketNeigbourPos{-1, -1};
    Vector2Int aMVerRocketNeigbourPos{-1, -1};
    Vector2Int aMBombNeigbourPos{-1, -1};
    Vector2Int aMBigBombNeigbourPos{-1, -1};
    int aMMaxTileObjectCount = 0;
    int aMMaxBoxCount = 0;
    int aMMaxEggCount = 0;
    bool aMIsToy = false;
    bool aMIsLetter = false;
    int aMMaxColorBoxCount = 0;
    int aMMaxMobileBreakableCount = 0;
    int aMMaxBreakableCount = 0;
    int aMMaxLockCount = 0;
    int aMMaxMultiDotCount = 0;
    int aMMaxGeneratorMailBoxCount = 0;
    int aMMaxMatchMission = 0;

    std::vector<SmartMatch> smartMatches; // in the order found
};
