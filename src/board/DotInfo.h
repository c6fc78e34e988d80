#pragma once
// DotInfo: one designed cell of a level. A level file lists them column by
// column (see LevelSO); a field left out of the file keeps its default.

#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2Int.h"

#include <string>

class DotInfo {
public:
    // The piece template of the cell; none makes the cell a hole (no tile,
    // no piece). A level file names the template ("Blue", "EmptyDot").
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> dotObject;
    // A dot of a colour drawn from the level's colour set instead of
    // dotObject; the cell still needs a dotObject to exist.
    bool isRandom = false;
    Ostrel::Platform::Vector2Int dotPos; // not read by the game
    int grassLevel = 0;                  // not read by the game
    int bubbleLevel = 0;                 // bubble layers on the cell's tile
    std::string breakableInfo;           // not read by the game
    int breakableLevel = 0;              // breakable layers given to the piece
    bool isLockBreakable = false;        // the cell's kind becomes Breakable
    bool isLetter = false;               // not read by the game
    std::string letter;                  // text of a letter piece or letter basket
    Ostrel::Platform::Color grassColor{0, 0, 0, 0}; // not read by the game
    std::string lockLevel;               // the locked sides of the piece
};
