#pragma once
// SmartDropEvents: the static events of SmartDrop, which derives from this struct (so
// SmartDrop::X and SmartDropEvents::X name one event).

#include "platform/core/Vector2Int.h"
#include "platform/event/Event.h"
#include "shared/Enums.h"

#include <string>
#include <vector>

namespace Ostrel::Board {
class Board;
}

class SmartDropSnapshot;

struct SmartDropEvents {
    using Vector2Int = Ostrel::Platform::Vector2Int;
    using DotType = Ostrel::Enums::DotType;

    // ---- Events -------------------------------------------------------------
    // The board's snapshot: a potential check (isSmart false) or a refill.
    using GameSmartDrop = Ostrel::Platform::Event<void(Ostrel::Board::Board* board, SmartDropSnapshot& snapshot)>;
    static inline GameSmartDrop OnSmartDrop;
    // The player's difficulty decision (player activity, tutorial, debug slider).
    using SmartplayerDifficultyDecision = Ostrel::Platform::Event<void(float value)>;
    static inline SmartplayerDifficultyDecision OnSetDifficultyDecision;
    // The level document's difficulty score ("dS") of the level being played.
    using SmartLevelDifficultyScore = Ostrel::Platform::Event<void(float value)>;
    static inline SmartLevelDifficultyScore OnSmartLevelDifficultyScore;
    // A copy of the difficulty log, for the play record's end.
    using SmartGetDifficultyScoresArray = Ostrel::Platform::Event<std::vector<std::string>()>;
    static inline SmartGetDifficultyScoresArray OnGetDifficultyScoresArray;
    // The letter of the letter piece at (i, j), asked with type Letter.
    using GameSmartLetterType = Ostrel::Platform::Event<Ostrel::Platform::Claim<std::string>(int i, int j, DotType type)>;
    static inline GameSmartLetterType onSmartLetterType;
    // The letter of the letter basket at (i, j), asked with type LetterBasket.
    using GameSmartLetterBasketType =
        Ostrel::Platform::Event<Ostrel::Platform::Claim<std::string>(int i, int j, DotType type)>;
    static inline GameSmartLetterBasketType onSmartLetterBasketType;
    // Whether the multi-cell piece standing at (x, y) counts the cell as its own.
    using SmartCheckMultiDot =
        Ostrel::Platform::Event<Ostrel::Platform::Claim<bool>(int x, int y, const std::vector<Vector2Int>& others)>;
    static inline SmartCheckMultiDot OnSmartCheckMultiDot;
    // Marks the pieces beside a cell (the base piece's smart-bomb mark); never raised.
    using GameCheckNeighborForSmartBomb = Ostrel::Platform::Event<void(Ostrel::Platform::Vector2Int pos)>;
    static inline GameCheckNeighborForSmartBomb onCheckNeighborForSmartBomb;
};
