/*
 * Links the smart drop event to the search model. BoardSmartDrop first completes the snapshot with
 * answers from the pieces, then runs the model, whose results come back during the run through the
 * outlet functions set in the constructor and go on to the board, its events and the UI. board_ is
 * set only for the length of that run, so placements reach a board only then. The remaining
 * handlers pass difficulty values to and from the model.
 */
#include "pieces/SmartDrop.h"

#include "events/BoardEvents.h"
#include "events/UIManagerEvents.h"
#include "pieces/Potential.h"
#include "platform/core/Random.h"

using Ostrel::Enums::DotType;
using Ostrel::Enums::TileKind;
using Ostrel::Platform::Vector2Int;

SmartDrop::SmartDrop() : model_(std::make_unique<SmartDropSearch>(Ostrel::Platform::Random::NextSeed())) {
    // The outlets that capture `this` are held by the model, which this component owns, so they do
    // not outlive it.
    model_->outlet.potentialLight = [this](const PotentialList& potentials) {
        // handed_ is refilled at the next report, so a receiver that wants to keep the list needs
        // its own copy.
        potentials.CopyTo(handed_);
        Ostrel::Board::BoardEvents::OnGamePotentialLight.raise(handed_);
    };
    model_->outlet.addedCombineBombs = [](std::vector<Vector2Int>& pair) {
        Ostrel::Board::BoardEvents::OnAddedCombineBombs.raise(pair);
    };
    model_->outlet.placeDot = [this](Vector2Int cell, DotType color, int dotIndex) {
        // Without a current board or a placing function the placement is dropped silently.
        if (board_ && placeDotOnBoard) placeDotOnBoard(*board_, cell, color, dotIndex);
    };
    model_->outlet.smartDebug = [](const std::string& gdd, const std::string& ds, const std::string& ra) {
        Ostrel::UserInterface::UIManagerEvents::OnSmartDebug.raise(gdd, ds, ra);
    };
}

SmartDrop::~SmartDrop() = default;

void SmartDrop::Awake() {
    model_->levelDifficultyScore = startLevelDifficultyScore;
    model_->playerDifficultyDecision = startPlayerDifficultyDecision;
}

void SmartDrop::OnEnable() {
    OnSmartDrop.attach(this, &SmartDrop::BoardSmartDrop);
    OnSetDifficultyDecision.attach(this, &SmartDrop::SetplayerDifficultyDecision);
    OnSmartLevelDifficultyScore.attach(this, &SmartDrop::SetLevelDifficultyScore);
    OnGetDifficultyScoresArray.attach(this, &SmartDrop::GetDifficultyScoresArray);
}

void SmartDrop::OnDisable() {
    OnSmartDrop.detach(this, &SmartDrop::BoardSmartDrop);
    OnSetDifficultyDecision.detach(this, &SmartDrop::SetplayerDifficultyDecision);
    OnSmartLevelDifficultyScore.detach(this, &SmartDrop::SetLevelDifficultyScore);
    OnGetDifficultyScoresArray.detach(this, &SmartDrop::GetDifficultyScoresArray);
}

void SmartDrop::BoardSmartDrop(Ostrel::Board::Board* board, SmartDropSnapshot& snapshot) {
    // Comes before the model runs, because the search reads the letters and multi-dot marks filled
    // in here.
    AskPieceQueries(snapshot);
    board_ = board;
    model_->BoardSmartDrop(snapshot);
    board_ = nullptr;
}

void SmartDrop::SetplayerDifficultyDecision(float value) { model_->SetplayerDifficultyDecision(value); }

void SmartDrop::SetLevelDifficultyScore(float score) { model_->SetLevelDifficultyScore(score); }

std::vector<std::string> SmartDrop::GetDifficultyScoresArray() { return model_->GetDifficultyScoresArray(); }

void SmartDrop::AskPieceQueries(SmartDropSnapshot& s) {
    const auto cells = static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height);
    if (s.type.size() != cells || s.kinds.size() != cells) return; // the model reports the broken snapshot
    // Only arrays of the wrong size are reset; in one that fits, cells not asked about below keep
    // their values.
    if (s.letters.size() != cells) s.letters.assign(cells, std::string());
    if (s.multiDot.size() != cells) s.multiDot.assign(cells, 0);
    std::vector<Vector2Int> identity; // the origin map of the unslid board
    // Looked up once, so the map is built only if someone will receive it.
    const bool askMulti = OnSmartCheckMultiDot.hasHandlers();
    if (askMulti) {
        // Runs column by column: on a board 2 wide and 3 high, cell (1, 0) is entry 3.
        identity.reserve(cells);
        for (int x = 0; x < s.width; ++x)
            for (int y = 0; y < s.height; ++y) identity.push_back({x, y});
    }
    for (int x = 0; x < s.width; ++x) {
        for (int y = 0; y < s.height; ++y) {
            const auto i = static_cast<std::size_t>(s.Index(x, y));
            // With no handler attached the stored text stays. A handler that gives no answer
            // yields "1" for a letter and an empty text for a basket.
            if (s.type[i] == DotType::Letter && onSmartLetterType.hasHandlers()) {
                s.letters[i] = onSmartLetterType.raise(x, y, DotType::Letter).value_or("1");
            } else if (s.type[i] == DotType::LetterBasket && onSmartLetterBasketType.hasHandlers()) {
                s.letters[i] = onSmartLetterBasketType.raise(x, y, DotType::LetterBasket).value_or("");
            }
            // Monsters are asked as well as multi-dots, and no answer counts as 0.
            if (askMulti && (s.kinds[i] == TileKind::MultiDot || s.kinds[i] == TileKind::Monster)) {
                s.multiDot[i] = OnSmartCheckMultiDot.raise(x, y, identity).value_or(false) ? 1 : 0;
            }
        }
    }
}
