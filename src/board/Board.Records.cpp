// Board: the play record of a level attempt. The board gathers the values;
// the data layer writes them into the record it opened for the attempt.

#include "board/Board.h"

#include "events/BoosterManagerEvents.h"
#include "events/DataBaseManagerEvents.h"
#include "events/UserManagerEvents.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Ostrel::Board {

using Enums::BoosterType;

namespace {

// Whole seconds of game time, the clock both records measure the attempt by.
int GameSeconds() { return static_cast<int>(std::trunc(Platform::Time::timeAsDouble())); }

// The goal counters in goal-kind order (red before green, unlike the fields).
constexpr std::array<int Board::*, 19> kGoalsInKindOrder = {
    &Board::blueCount,       &Board::redCount,
    &Board::greenCount,      &Board::orangeCount,
    &Board::purpleCount,     &Board::yellowCount,
    &Board::breakableCount,  &Board::mobileBreakableCount,
    &Board::seaBallCount,    &Board::boxCount,
    &Board::specialBoxCount, &Board::toyCount,
    &Board::letterCount,     &Board::grassCount,
    &Board::washBashCount,   &Board::glassCount,
    &Board::generatorWashMachineCount, &Board::blockMonsterCount,
    &Board::monsterBlueCount,
};

bool Holds(const std::vector<BoosterType>& boosters, BoosterType type) {
    return std::find(boosters.begin(), boosters.end(), type) != boosters.end();
}

} // namespace

bool Board::StartRecordOpened() const { return _startTime > 0; }

std::string Board::GetMissionsText() const {
    std::string text;
    for (std::size_t kind = 0; kind < kGoalsInKindOrder.size(); ++kind) {
        const int left = this->*kGoalsInKindOrder[kind];
        if (left <= 0) continue;
        text += "(" + std::to_string(kind) + "," + std::to_string(left) + ")-";
    }
    if (text.empty()) return "S";
    text.pop_back();
    return text;
}

void Board::WriteStartDataBase() {
    if (!levelSO) return;
    // Written 1 s of game time into the level, so the time is at least 1;
    // 0 is left to mean that no start record exists yet.
    _startTime = std::max(1, GameSeconds());
    const std::vector<BoosterType> boosters = Booster::BoosterManagerEvents::onGetDBBoosterTypes.raise();
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // At most one flag is set: the strongest booster chosen.
    int bigBomb = 0, bomb = 0, rocket = 0;
    if (Holds(boosters, BoosterType::BigBomb)) {
        bigBomb = 1;
    } else if (Holds(boosters, BoosterType::Bomb)) {
        bomb = 1;
    } else if (Holds(boosters, BoosterType::Rocket)) {
        rocket = 1;
    }
    DataBaseManagerEvents::onDBUpdateUserEnterBoard.raise(levelSO->level, now, bigBomb, bomb, rocket, moveCount);
}

void Board::WriteFinishedDataBase(std::string sta) {
    // A pause, restart or leave before this attempt's start record would
    // otherwise land on an earlier level's record or count as a game.
    if (!StartRecordOpened()) return;
    if (sta == "P") _pauseCount += 1;
    const std::string missions = GetMissionsText();
    const int endTime = GameSeconds() - _startTime;
    DataBaseManagerEvents::onDBUpdateUserFinishedBoard.raise(sta, endTime, _jokerHammer, _jokerHorRocket, _jokerVerRocket,
                                                       _jokerSlide, _jokerShuffle, moveCount, missions, _pauseCount,
                                                       _extraMove);

    // The game series: a win counts 1, a short early game 2.
    const int level = levelSO ? levelSO->level : 0;
    const bool shortEarlyGame = endTime < 30 && level <= 5;
    if (sta == "S") User::UserManagerEvents::OnLastIndexChangeGameSeries.raise(shortEarlyGame ? 2 : 1);
    if (sta == "F" && shortEarlyGame) User::UserManagerEvents::OnLastIndexChangeGameSeries.raise(2);
}

} // namespace Ostrel::Board
