#pragma once
// SmartDrop: chooses the colour of every new dot from the board's difficulty
// and the player's decision, finds the slides that would match, and keeps
// the level's difficulty log. A scene component of the game scene.
//
// The board raises OnSmartDrop with a plain snapshot of its grid; the whole
// snapshot is handled inside that raise (SmartDropModel does the work). A
// potential check answers through Board.OnGamePotentialLight and
// Board.OnAddedCombineBombs; a refill replaces every placeholder on the
// board before the fall is animated, through PlaceDotOnBoard.
//
// The three piece queries below are answered by the piece standing on the
// asked cell; the others answer nothing (std::nullopt). The component asks
// them once per snapshot for the cells that need them and hands the answers
// to the model with the snapshot, so the searches never broadcast.

#include "pieces/SmartDropModel.h"
#include "pieces/SmartDropSearch.h"
#include "pieces/SmartDropSnapshot.h"
#include "platform/core/Component.h"
#include "platform/core/Vector2Int.h"
#include "platform/event/Event.h"
#include "shared/Enums.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ostrel::Board {
class Board;
}

class SmartDrop : public Ostrel::Platform::Component {
public:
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

    // ---- Fields -------------------------------------------------------------
    // Starting values until the level service and the player-activity service
    // send theirs; set on the scene's component.
    float startLevelDifficultyScore = 50.0f;
    float startPlayerDifficultyDecision = 50.0f;
    // Replaces the placeholder at `cell` on the live board by a dot made from
    // the board's dot template `dotIndex`. Filled by the board's side when
    // the board builds its snapshots; without it a refill decides the colours
    // (they are in the snapshot's `type`) but changes no piece.
    std::function<void(Ostrel::Board::Board& board, Vector2Int cell, DotType color, int dotIndex)> placeDotOnBoard;

    SmartDrop();
    ~SmartDrop() override;

    // ---- Handlers -------------------------------------------------------------
    void BoardSmartDrop(Ostrel::Board::Board* board, SmartDropSnapshot& snapshot);
    void SetplayerDifficultyDecision(float value);
    void SetLevelDifficultyScore(float score);
    std::vector<std::string> GetDifficultyScoresArray();

    // ---- Inspection -------------------------------------------------------------
    SmartDropModel& model() { return *model_; }
    const SmartDropModel& model() const { return *model_; }

    // Fills the snapshot's letters and multi-cell answers from the piece
    // queries, for the cells whose pieces answer them.
    static void AskPieceQueries(SmartDropSnapshot& snapshot);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<SmartDropSearch> model_;
    // The potentials as last handed to the board, reused by the next check.
    std::vector<Potential> handed_;
    Ostrel::Board::Board* board_ = nullptr; // during one snapshot only
};
