#pragma once
// SmartMatch: one slide (or none, for an automatic match) after which a new
// dot of the card's colour would be part of a group, with what that group
// would clear and the special pieces it would make or merge with.

#include "platform/core/Vector2Int.h"
#include "shared/Enums.h"

#include <vector>

class SmartMatch {
public:
    using Vector2Int = Ostrel::Platform::Vector2Int;
    using DotType = Ostrel::Enums::DotType;

    Vector2Int target; // the run cell the group was found from
    DotType color = DotType::Blue;
    // The group as board cells, sorted by y for a column slide and by x for a
    // row slide, equal keys in found order.
    std::vector<Vector2Int> neighbors;
    int matchCount = 0; // group cells not under breakable layers
    bool isAutoMatch = false; // found without sliding
    int autoMatchCount = 0;
    Ostrel::Enums::BombType bombType = Ostrel::Enums::BombType::Null;

    // ---- Merge with a neighbouring special piece ----------------------------
    bool isBigBombPlusBigBomb = false;
    bool isBigBombPlusBomb = false;
    bool isBigBombPlusRocket = false;
    bool isSpecialBomb = false;
    bool isBombPlus = false;
    bool isRocketPlus = false;

    // ---- Special pieces beside the group (the last one found of each kind) ---
    bool isHorRocketNeighbour = false;
    bool isVerRocketNeighbour = false;
    bool isBombNeighbour = false;
    bool isBigBombNeighbour = false;
    Vector2Int horRocketNeigbourPos{-1, -1};
    Vector2Int verRocketNeigbourPos{-1, -1};
    Vector2Int bombNeigbourPos{-1, -1};
    Vector2Int bigBombNeigbourPos{-1, -1};

    // ---- Goal cells ----------------------------------------------------------
    int maxMissionCount = 0; // the counts below but the generators
    int tileObjectCount = 0; // group cells on bubble tiles
    int boxCount = 0;
    int eggCount = 0;
    bool isToy = false;
    bool isLetter = false;
    int colorBoxCount = 0;
    int mobileBreakableCount = 0;
    int breakableCount = 0;
    int lockCount = 0;
    int multiDotCount = 0;
    int generatorMailBoxCount = 0;

    // ---- Areas counted -------------------------------------------------------
    std::vector<DotType> bombs; // the piece the group would make
    std::vector<int> bombMissions;
    std::vector<Ostrel::Enums::SpecialBombType> specialBombs; // its merges
    std::vector<int> specialBombMissions;
};
