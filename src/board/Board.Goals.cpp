// Board: the goals counted down, moves bought back, and the level's end in a
// win (its rewards queued) or a loss (the continue offer).

#include "board/Board.h"

#include "events/ItemDeliveryManagerEvents.h"
#include "events/LevelManagerEvents.h"
#include "events/MissionManagerEvents.h"
#include "events/StableRewardEvents.h"
#include "events/TicketManagerEvents.h"
#include "events/TutorialManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "events/UserActivityEvents.h"
#include "events/UserManagerEvents.h"
#include "pieces/Dot.h"
#include "pieces/Monster.h"
#include "pieces/MultiDot.h"
#include "platform/core/Transform.h"
#include "shared/Item.h"

#include <algorithm>
#include <memory>

namespace Ostrel::Board {

using Enums::DotType;
using Enums::GameStatus;
using Enums::Items;
using Enums::Missiontype;
using Enums::TileKind;
using Platform::WaitForSeconds;
using UserInterface::UIManagerEvents;

namespace {

// A goal met: a counter above zero goes down by one and its icon flies from
// target to the goal panel; a goal already met sends nothing.
void CountGoal(int& counter, Missiontype mission, Platform::Vector3 target) {
    if (counter <= 0) return;
    counter -= 1;
    MissionSystem::MissionManagerEvents::onLevelMissionInfo.raise(target, mission, counter);
}

void QueueItem(Items kind, int amount) {
    ItemDeliveryManagerEvents::OnAddItemDelivery.raise(std::make_shared<Item>(kind, amount));
}

} // namespace

// ---- Goals reported by pieces and tiles ---------------------------------------------------

void Board::CheckDotColor(Dot* dot, Vector3 target) {
    if (!dot) return;
    switch (dot->dotType) {
    case DotType::Blue: CountGoal(blueCount, Missiontype::Blue, target); break;
    case DotType::Red: CountGoal(redCount, Missiontype::Red, target); break;
    case DotType::Green: CountGoal(greenCount, Missiontype::Green, target); break;
    case DotType::Orange: CountGoal(orangeCount, Missiontype::Orange, target); break;
    case DotType::Purple: CountGoal(purpleCount, Missiontype::Purple, target); break;
    case DotType::Yellow: CountGoal(yellowCount, Missiontype::Yellow, target); break;
    default: break; // special pieces and obstacles count no colour
    }
}

void Board::CheckBox(Vector3 target) { CountGoal(boxCount, Missiontype::Box, target); }

void Board::CheckSpecialBox(Vector3 target) { CountGoal(specialBoxCount, Missiontype::SpecialBox, target); }

void Board::ToyFlightStarted(Platform::Vector2 /*snapVec*/, Platform::Vector2 /*startVec*/) { ++_toyFlights; }

void Board::CheckToy(Vector3 target) {
    CountGoal(toyCount, Missiontype::Toy, target);
    if (toyCount == 0) isToy = false;
    if (_toyFlights > 0) --_toyFlights;
    if (_toyFlights == 0 && _isEndWaitingForToys) {
        _isEndWaitingForToys = false;
        if (status == GameStatus::Play) CheckWinLose();
    }
}

void Board::CheckLetter(Vector3 target) {
    CountGoal(letterCount, Missiontype::Letter, target);
    if (letterCount == 0) isLetter = false;
}

void Board::CheckBubble(Vector3 target) { CountGoal(glassCount, Missiontype::Bubble, target); }

void Board::CheckBreakableCount(Vector3 target) { CountGoal(breakableCount, Missiontype::Breakable, target); }

void Board::CheckMobileBreakableCount(Vector3 target) {
    CountGoal(mobileBreakableCount, Missiontype::MobileBreakable, target);
}

void Board::CheckEgg(Vector3 target) { CountGoal(seaBallCount, Missiontype::Egg, target); }

void Board::CheckBlockMonster(Vector3 target) { CountGoal(blockMonsterCount, Missiontype::BlockMonster, target); }

void Board::CheckGeneratorMailBox(Vector3 target) {
    const bool wasOpen = generatorWashMachineCount > 0;
    CountGoal(generatorWashMachineCount, Missiontype::Generator, target);
    // Only the hit that meets the goal closes the generators.
    if (wasOpen && generatorWashMachineCount == 0) OnGeneratorClosed.raise();
}

void Board::CheckWashBash(Vector3 target) { CountGoal(washBashCount, Missiontype::WashBash, target); }

void Board::CheckMonsterBlue(Vector3 target) { CountGoal(monsterBlueCount, Missiontype::MonsterBlue, target); }

void Board::DestroyMultiCell(Dot* cell, bool isAnchor, bool isMonster) {
    if (!cell || !cell->gameObject()) return;
    GameObject* object = cell->gameObject();
    // Every cell of the piece reports its removal; the goal is the piece's, once.
    if (isAnchor) {
        const Vector3 target = object->transform()->position();
        if (isMonster) {
            CheckMonsterBlue(target);
        } else {
            CheckWashBash(target);
        }
    }
    cell->EmptyDot();
    cell->breakableCount = -1; // removed this frame: a second hit finds nothing to take
    if (spaceEnum.contains(cell->x, cell->y)) spaceEnum(cell->x, cell->y) = TileKind::Dot;
    std::erase_if(currentDots, [object](const Ref<GameObject>& entry) { return entry.get() == object; });
    Destroy(object);
}

void Board::MultiDotDestroyEvent(MultiDot* dot) {
    if (dot) DestroyMultiCell(dot, dot->isFirstPiece, false);
}

void Board::MonsterDestroyEvent(Monster* dot) {
    if (dot) DestroyMultiCell(dot, dot->isFirstPiece, true);
}

// ---- Moves ----------------------------------------------------------------------------------

void Board::ExtraMove(int amount) {
    // A won level stays won: a late purchase cannot reopen it.
    if (status == GameStatus::Success) return;
    status = GameStatus::Play;
    moveCount += amount;
    _extraMove += 1;
}

// ---- The level's end ---------------------------------------------------------------------------

void Board::CheckWinLose() {
    // The win is tested first: the last goal met with the last move wins.
    // No counter above zero is what the record's goal text writes as "S".
    if (GetMissionsText() == "S") {
        StartCoroutine(WinState());
        return;
    }
    if (moveCount <= 0) {
        UIManagerEvents::OnContniuePanel.raise(true);
        WriteFinishedDataBase("F");
        status = GameStatus::Fail;
        User::UserManagerEvents::OnUpdateMotivation.raise(0);
    }
}

Platform::Routine Board::WinState() {
    if (status != GameStatus::Play) co_return;
    const int level = levelSO ? levelSO->level : 0;
    UIManagerEvents::onMaskPanel.raise(true);
    Level::LevelManagerEvents::OnSuccess.raise();
    WriteFinishedDataBase("S");
    status = GameStatus::Success;
    co_await WaitForSeconds{0.5f};

    if (level == 1) {
        if (maskHolder) maskHolder->SetActive(false);
        if (Platform::Transform* self = transform(); self->childCount() > 0) {
            self->GetChild(self->childCount() - 1)->gameObject()->SetActive(false);
        }
    }
    User::UserManagerEvents::OnAddStarNoVisual.raise(1);
    QueueItem(Items::Star, 1);
    if (level >= 3) Level::LevelManagerEvents::OnLoadLevelCoinAmount.raise(level);
    User::ActivityRange::UserActivityEvents::OnUpdateTwentyDayActivity.raise(GameStatus::Success);
    if (level >= 25) {
        // Queued also when none was collected, as the delivery expects.
        QueueItem(Items::Orange, _stableCount);
        StableRewardEvents::OnSetStableRewardProgress.raise(_stableCount);
    }
    if (level >= 100) {
        QueueItem(Items::Key, 1);
        TicketManagerEvents::OnAddTicketKey.raise();
    }
    User::UserManagerEvents::OnUpdateMotivation.raise(1);
    UserInterface::TutorialManagerEvents::OnSlideTutorialEnd.raise(level - 1);
    UIManagerEvents::OnSetWinPanel.raise(true);
    co_await WaitForSeconds{4.0f};

    UIManagerEvents::onMaskPanel.raise(false);
    UIManagerEvents::OnSetWinPanel.raise(false);
    co_await WaitForSeconds{0.2f};

    UIManagerEvents::onSuccessPanel.raise(true, true);
}

} // namespace Ostrel::Board
