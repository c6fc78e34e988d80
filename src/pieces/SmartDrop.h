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

#include "events/SmartDropEvents.h"
#include "pieces/SmartDropModel.h"
#include "pieces/SmartDropSearch.h"
#include "pieces/SmartDropSnapshot.h"
#include "platform/core/Component.h"
#include "platform/core/Vector2Int.h"
#include "shared/Enums.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ostrel::Board {
class Board;
}

class SmartDrop : public Ostrel::Platform::Component, public SmartDropEvents {
public:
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
