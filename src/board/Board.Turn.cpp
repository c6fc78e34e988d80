// Board: the turn loop. A turn is a chain of match passes: each pass finds
// the connected groups, destroys their cells and hands over to the refill,
// whose end starts the next pass; the pass that finds nothing ends the turn,
// and 0.5 s later the board is given back to the player.
//
// Every path through a turn ends in PlayCoroutine, which is the one place
// that sets the board back to Wait and lowers the interface cover.

#include "board/Board.h"
#include "board/BoardLists.h"

#include "events/BoosterManagerEvents.h"
#include "events/InputManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "events/TutorialManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "pieces/Dot.h"
#include "platform/core/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Ostrel::Board {

using Enums::GameStatus;
using Enums::GameType;
using Enums::ItemType;
using Enums::TileKind;
using Platform::GameObject;
using Platform::NextFrame;
using Platform::WaitForSeconds;
using UserInterface::TutorialManagerEvents;
using UserInterface::UIManagerEvents;
using Lists::PieceOf;

namespace {

// Distinct live entries, first occurrence kept.
void MakeDistinct(ObjectList& list) {
    ObjectList distinct;
    for (const auto& entry : list) {
        GameObject* object = entry.get();
        if (!object) continue;
        const bool seen = std::any_of(distinct.begin(), distinct.end(),
                                      [&](const auto& kept) { return kept.get() == object; });
        if (!seen) distinct.push_back(entry);
    }
    list = std::move(distinct);
}

// The match cue drops in pitch as passes grow; below this floor a very large
// pass would play inaudibly low (or at a zero or negative pitch).
constexpr float kMinMatchPitch = 0.5f;

// Groups of this many bare pieces leave a special piece instead of the
// match effect.
constexpr int kSpecialGroupSize = 5;

} // namespace

// ---- A match pass ---------------------------------------------------------------------

void Board::AutomaticMatch(bool isManuel) {
    _isTurnRunning = true;
    // A new turn's own end decides the level.
    _isEndWaitingForToys = false;
    TutorialManagerEvents::OnCloseTutorial.raise();
    SetNeighBours(true);
    BasketCatchToy();
    OnDotSetDemagable.raise();
    if (isManuel) {
        gameType = GameType::Play;
        UIManagerEvents::onMaskPanel.raise(true);
        _isAutoMatch = true;
    }
    // Group search reads the neighbours only; the list is walked by index and
    // re-read each step, as nothing here adds to or removes from it.
    for (std::size_t i = 0; i < currentDots.size(); ++i) {
        Dot* piece = PieceOf(currentDots[i]);
        if (!piece || piece->itemType != ItemType::Dot) continue;
        piece->GetConnectedDot(piece, selectDots);
    }
    SetDestlist();
}

void Board::SetDestlist() {
    MakeDistinct(selectDots);
    for (const auto& entry : selectDots) {
        Dot* head = PieceOf(entry);
        if (!head) continue;
        MakeDistinct(head->contactDot);
        int bare = 0;
        for (const auto& member : head->contactDot) {
            Dot* piece = PieceOf(member);
            if (!piece) continue;
            destVectorList.emplace_back(piece->x, piece->y);
            if (piece->breakableCount == 0) ++bare;
        }
        if (bare >= kSpecialGroupSize) {
            // Such a group leaves a special piece: its members vanish without
            // the match effect.
            for (const auto& member : head->contactDot) {
                if (Dot* piece = PieceOf(member)) piece->dotMatchVFX = nullptr;
            }
        }
    }
    StartCoroutine(DestroyDots());
}

Platform::Routine Board::DestroyDots() {
    _isTurnRunning = true;
    if (destVectorList.empty() && !isSlide) {
        NoMatch();
        FinishTurn();
        co_return;
    }

    if (isSlide && TutorialManagerEvents::OnSetTutorialType.raise() == Enums::TutorialType::Null) {
        co_await WaitForSeconds{1.3f};
    }
    const int count = static_cast<int>(destVectorList.size());
    const float pitch = std::max(kMinMatchPitch, 1.6f - 0.066f * static_cast<float>(count - 2));
    Sound::SoundManagerEvents::onSFX.raise(Enums::SoundType::Match, pitch);

    // Walked by index: a special piece made on the way changes other lists,
    // never this one.
    for (std::size_t i = 0; i < destVectorList.size(); ++i) {
        const Vector2Int cell = destVectorList[i];
        if (!matchArray.contains(cell.x, cell.y)) continue;
        // A piece destroyed in the meantime reads as gone.
        Dot* piece = PieceOf(matchArray(cell.x, cell.y));
        if (!piece) continue;
        // Caught toys and letters went with their baskets.
        if (IsLetter(cell.x, cell.y) || IsToy(cell.x, cell.y)) continue;
        // Every group head is asked, layered or not: its bare members decide
        // whether the group leaves a special piece.
        AddSpecialDot(piece, static_cast<float>(cell.x), static_cast<float>(cell.y), directionType);
        // A member whose cell the new special piece takes leaves at the
        // frame's end; until then it is removed and counted like the others.
        if (Dot* still = PieceOf(matchArray(cell.x, cell.y))) DestroyDot(still, true, 0.0f, true);
    }

    co_await NextFrame{};
    if (status != GameStatus::Play) {
        // The refill is refused once the level is over; the turn still ends.
        destVectorList.clear();
        FinishTurn();
        co_return;
    }
    DropAndNewDot();
}

void Board::FinishTurn() {
    isLocking = false;
    checkBombList.clear();
    newDotList.clear();
    destVectorList.clear();
    dotXList.clear();
    _generateWashMachineDelay = 0.0f;
    _seaBallDelay = 0.0f;
    specialBombType = Enums::SpecialBombType::Null;
    // A level already decided is not decided again (no second loss record
    // for a turn that ended after the loss).
    // While a toy is still flying to its basket the landing decides instead,
    // so the last toy brought in with the last move wins.
    if (status == GameStatus::Play) {
        if (_toyFlights > 0) _isEndWaitingForToys = true;
        else CheckWinLose();
    }
    CreateEmptySpaces();
    OnDotDefaultMaterial.raise();
    StartCoroutine(PlayCoroutine());
}

Platform::Routine Board::PlayCoroutine() {
    // Long enough for a 0.15 s slide-back to finish.
    co_await WaitForSeconds{0.5f};
    AlignMatchArray(false, true);
    SetDotLayers();
    SetInitPositions();
    SetNeighBours(true);
    CheckMatchPotential(false);
    PotentialDotLight(true);

    gameType = GameType::Wait;
    _isTurnRunning = false;
    DeleteGhostDot();
    UIManagerEvents::onMaskPanel.raise(false);

    if (levelSO && levelSO->isLagBooster && !isEnterPlayCoroutine && !_isNoMatch) {
        OnDotDefaultMaterial.raise();
        Booster::BoosterManagerEvents::onCheckBooster.raise(matchArray, spaceEnum, currentDots, levelWidth(),
                                                     levelHeight());
        isEnterPlayCoroutine = true;
    }
    InputTouch::InputManagerEvents::OnResetMovemementValue.raise();
}

void Board::SetDotLayers() {
    for (const auto& entry : currentDots) {
        Dot* piece = PieceOf(entry);
        if (!piece) continue;
        piece->SetSpriteLayer(static_cast<int>(std::trunc(piece->transform()->position().y)));
    }
}

} // namespace Ostrel::Board
