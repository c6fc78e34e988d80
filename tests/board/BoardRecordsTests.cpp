// Play records: the start record 1 s into the level, a finish record for
// every end or interruption of the attempt with the goals left as text, and
// the game series marked by the finish. Nothing is sent for an attempt whose
// start record does not exist yet.

#include "backend/DataBaseManager.h"
#include "backend/UserManager.h"
#include "board/BoardFixture.h"
#include "events/BoosterManagerEvents.h"
#include "platform/core/Time.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace Ostrel::Testing {


namespace {

using Enums::BoosterType;
using Enums::GameStatus;
using Platform::Time;

using EnterSpy = EventSpy<DataBaseManager::DBUpdateUserEnterBoard>;
using FinishSpy = EventSpy<DataBaseManager::DBUpdateUserFinishedBoard>;
using SeriesSpy = EventSpy<User::UserManager::GameLastIndexChangeGameSeries>;

const std::vector<std::string> kPlain = {
    "GOPYR",
    "RYGOP",
    "OPRGY",
    "YGOPG",
    "BGBRO",
};

std::int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class BoardRecordsTest : public BoardTest {
protected:
    // A board whose start record went out at 1 s of game time.
    Board::Board* Started(int level = 2) {
        // The move count is loaded after the board is built, because the board has to be there to
        // hear the event. Spies made after this helper returns do not see the start record, which
        // is already out.
        Board::Board* board = BuildBoard(LevelFrom(kPlain, level));
        Board::Board::OnLoadMoveCount.raise(10);
        driver.advanceSeconds(1.1);
        return board;
    }

    // Game time moved on until the attempt has lasted `seconds` whole seconds.
    void PlayFor(Board::Board& board, int seconds) {
        // The extra half second ends the wait in mid-second: from start 1, 12 seconds aims at
        // 13.5, which truncates to 13 and gives 12 even if a frame overshoots a little. A failed
        // assertion leaves only this helper, so the caller goes on.
        const double until = Inside(board)._startTime + seconds + 0.5;
        ASSERT_TRUE(driver.runUntil([until] { return Time::timeAsDouble() >= until; }, 100000));
    }

    static void NoGoalsLeft(Board::Board& board) {
        // The list follows the kind numbers of the goal text: blue 0, box 9, monsterBlueCount 18.
        // A counter missing here could keep a goal open, and then neither the text "S" nor the win
        // in CheckWinLose would come.
        for (int Board::Board::*counter :
             {&Board::Board::blueCount, &Board::Board::redCount, &Board::Board::greenCount,
              &Board::Board::orangeCount, &Board::Board::purpleCount, &Board::Board::yellowCount,
              &Board::Board::breakableCount, &Board::Board::mobileBreakableCount, &Board::Board::seaBallCount,
              &Board::Board::boxCount, &Board::Board::specialBoxCount, &Board::Board::toyCount,
              &Board::Board::letterCount, &Board::Board::grassCount, &Board::Board::washBashCount,
              &Board::Board::glassCount, &Board::Board::generatorWashMachineCount,
              &Board::Board::blockMonsterCount, &Board::Board::monsterBlueCount}) {
            board.*counter = 0;
        }
    }
};

TEST_F(BoardRecordsTest, TheStartRecordGoesOutOneSecondIntoTheLevelWithItsLevelTimeAndMoves) {
    BuildBoard(LevelFrom(kPlain, 14));
    EnterSpy enter(DataBaseManager::onDBUpdateUserEnterBoard);
    Board::Board::OnLoadMoveCount.raise(22);
    driver.advanceSeconds(0.9);
    EXPECT_EQ(enter.count(), 0u) << "the start record came before 1 s";

    // The date comes from the real clock, which may tick during these frames, so it is held
    // between two readings and not compared with one.
    const std::int64_t before = UnixNow();
    driver.advanceSeconds(0.2);
    const std::int64_t after = UnixNow();
    ASSERT_EQ(enter.count(), 1u);
    const auto& [level, date, bigBomb, bomb, rocket, moves] = enter.last();
    EXPECT_EQ(level, 14);
    EXPECT_GE(date, before);
    EXPECT_LE(date, after);
    EXPECT_EQ(std::make_tuple(bigBomb, bomb, rocket), std::make_tuple(0, 0, 0));
    EXPECT_EQ(moves, 22);

    driver.advanceSeconds(3.0);
    EXPECT_EQ(enter.count(), 1u) << "one start record per level start";
}

// Big bomb wins over bomb, and bomb over rocket, whatever the order of choice: rocket and bomb
// together give (0, 1, 0).
TEST_F(BoardRecordsTest, OnlyTheStrongestChosenBoosterIsFlagged) {
    struct Case {
        std::vector<BoosterType> chosen;
        std::tuple<int, int, int> flags; // big bomb, bomb, rocket
    };
    const std::vector<Case> cases = {
        {{}, {0, 0, 0}},
        {{BoosterType::Rocket}, {0, 0, 1}},
        {{BoosterType::Bomb}, {0, 1, 0}},
        {{BoosterType::Rocket, BoosterType::Bomb}, {0, 1, 0}},
        {{BoosterType::BigBomb, BoosterType::Rocket}, {1, 0, 0}},
        {{BoosterType::Rocket, BoosterType::Bomb, BoosterType::BigBomb}, {1, 0, 0}},
    };
    Board::Board* board = Started();
    for (const Case& c : cases) {
        // This spy answers the board's question about the chosen boosters. Both spies live for one
        // case, so the count of 1 covers only that case's record.
        EventSpy<Booster::BoosterManagerEvents::GameGetDBBoosterTypes> chosen(Booster::BoosterManagerEvents::onGetDBBoosterTypes);
        chosen.answerWith([&] { return c.chosen; });
        EnterSpy enter(DataBaseManager::onDBUpdateUserEnterBoard);
        Inside(board).WriteStartDataBase();
        ASSERT_EQ(enter.count(), 1u);
        const auto& [level, date, bigBomb, bomb, rocket, moves] = enter.last();
        EXPECT_EQ(std::make_tuple(bigBomb, bomb, rocket), c.flags) << "with " << c.chosen.size() << " boosters";
    }
}

// The joker and move values differ so that two swapped fields would show. The record runs: letter,
// length, five jokers, moves left, goal text, pauses, extra moves; other tests read its entries by
// index, such as 8 for the text.
TEST_F(BoardRecordsTest, LettersFromOutsideTheBoardCarryTheAttemptsValuesInTheirOrder) {
    Board::Board* board = Started();
    Inside(board)._jokerHammer = 1;
    Inside(board)._jokerHorRocket = 2;
    Inside(board)._jokerVerRocket = 3;
    Inside(board)._jokerSlide = 4;
    Inside(board)._jokerShuffle = 5;
    board->moveCount = 6;
    Inside(board)._extraMove = 7;
    board->blueCount = 3;
    board->boxCount = 2;
    PlayFor(*board, 12);

    FinishSpy finishes(DataBaseManager::onDBUpdateUserFinishedBoard);
    SeriesSpy series(User::UserManager::OnLastIndexChangeGameSeries);
    struct Case {
        const char* letter;
        int pauses;
    };
    // Only "P" raises the pause count: the three letters after it repeat 1 and the second "P"
    // brings 2. No time passes between them, so the length stays 12.
    for (const Case& c : {Case{"P", 1}, Case{"Q", 1}, Case{"R", 1}, Case{"M", 1}, Case{"P", 2}}) {
        Board::Board::onWriteFinishedDataBase.raise(c.letter);
        ASSERT_FALSE(finishes.calls().empty());
        EXPECT_EQ(finishes.last(), std::make_tuple(std::string(c.letter), 12, 1, 2, 3, 4, 5, 6,
                                                   std::string("(0,3)-(9,2)"), c.pauses, 7));
    }
    EXPECT_EQ(finishes.count(), 5u);
    EXPECT_EQ(series.count(), 0u) << "only a win or a loss marks the game series";
}

// Each open goal is written as (kind,left), joined by dashes in ascending kind; kinds at zero are
// left out, and "S" stands for none left. Green is set before red in one case, yet red, kind 1,
// comes first.
TEST_F(BoardRecordsTest, TheGoalTextListsWhatIsLeftInGoalKindOrder) {
    struct Case {
        std::function<void(Board::Board&)> leave;
        std::string text;
    };
    const std::vector<Case> cases = {
        {[](Board::Board&) {}, "S"},
        {[](Board::Board& b) { b.monsterBlueCount = 1; }, "(18,1)"},
        {[](Board::Board& b) { b.greenCount = 4; b.redCount = 2; }, "(1,2)-(2,4)"},
        {[](Board::Board& b) { b.boxCount = 2; b.blueCount = 3; }, "(0,3)-(9,2)"},
        {[](Board::Board& b) { b.generatorWashMachineCount = 12; b.grassCount = 1; b.glassCount = 5; },
         "(13,1)-(15,5)-(16,12)"},
    };
    Board::Board* board = Started();
    for (const Case& c : cases) {
        NoGoalsLeft(*board);
        c.leave(*board);
        FinishSpy finishes(DataBaseManager::onDBUpdateUserFinishedBoard);
        Board::Board::onWriteFinishedDataBase.raise("M");
        ASSERT_EQ(finishes.count(), 1u);
        EXPECT_EQ(std::get<8>(finishes.last()), c.text);
    }
}

// Both ends are cut to whole seconds before they are subtracted. Starting near 100.85 gives 100
// and ending near 131.15 gives 131, so the length is 31, while the real span of about 30.3 s would
// give 30.
TEST_F(BoardRecordsTest, TheLengthIsWholeSecondsOfGameTimeSinceTheStartRecord) {
    Board::Board* board = Started();
    // Coarse frames up to the moments that matter, fine ones around them.
    auto upTo = [this](double coarseUntil, double until) {
        driver.setFrameSeconds(0.3);
        ASSERT_TRUE(driver.runUntil([coarseUntil] { return Time::timeAsDouble() >= coarseUntil; }, 2000));
        driver.setFrameSeconds(0.1);
        ASSERT_TRUE(driver.runUntil([until] { return Time::timeAsDouble() >= until; }, 2000));
    };
    upTo(100.3, 100.85);
    // Guards the example: a frame that carried the clock into second 101 would change the expected
    // start.
    ASSERT_LT(Time::timeAsDouble(), 100.99);
    Inside(board).WriteStartDataBase();
    EXPECT_EQ(Inside(board)._startTime, 100);

    upTo(130.6, 131.15);
    ASSERT_LT(Time::timeAsDouble(), 131.99);
    FinishSpy finishes(DataBaseManager::onDBUpdateUserFinishedBoard);
    Board::Board::onWriteFinishedDataBase.raise("Q");
    ASSERT_EQ(finishes.count(), 1u);
    EXPECT_EQ(std::get<1>(finishes.last()), 31);
}

// A win marks 2 on levels up to 5 if it took less than 30 s, and 1 otherwise. A loss marks 2 under
// the same limits and nothing beyond them. Level 5 at 29 s and 30 s shows where the time limit
// lies.
TEST_F(BoardRecordsTest, AWinOrAShortEarlyLossMarksTheGameSeries) {
    struct Case {
        const char* letter;
        int level;
        int seconds;
        std::vector<int> marks;
    };
    const std::vector<Case> cases = {
        {"S", 4, 12, {2}},  {"S", 4, 45, {1}}, {"S", 6, 12, {1}}, {"S", 5, 29, {2}}, {"S", 5, 30, {1}},
        {"F", 3, 20, {2}},  {"F", 5, 29, {2}}, {"F", 3, 30, {}},  {"F", 3, 40, {}},  {"F", 7, 20, {}},
        {"P", 3, 10, {}},   {"R", 2, 10, {}},
    };
    Board::Board* board = Started();
    driver.setFrameSeconds(0.25);
    // The clock must be past the longest case: at about 51 s, a length of 45 puts the start at 6
    // rather than below zero.
    PlayFor(*board, 50);
    const int now = static_cast<int>(std::trunc(Time::timeAsDouble()));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.letter) + " on level " + std::to_string(c.level) + " after " +
                     std::to_string(c.seconds) + " s");
        board->levelSO->level = c.level;
        // The start is moved back instead of playing the length out; as the clock stands still in
        // the loop, the record shows exactly c.seconds.
        Inside(board)._startTime = now - c.seconds;
        SeriesSpy series(User::UserManager::OnLastIndexChangeGameSeries);
        FinishSpy finishes(DataBaseManager::onDBUpdateUserFinishedBoard);
        Inside(board).WriteFinishedDataBase(c.letter);
        ASSERT_EQ(finishes.count(), 1u);
        EXPECT_EQ(std::get<1>(finishes.last()), c.seconds);
        std::vector<int> marks;
        for (const auto& call : series.calls()) marks.push_back(std::get<0>(call));
        EXPECT_EQ(marks, c.marks);
    }
}

TEST_F(BoardRecordsTest, PausesAreCountedIntoEveryLaterRecordAndTheBoardStillAnswersAfterTheWin) {
    Board::Board* board = Started();
    FinishSpy finishes(DataBaseManager::onDBUpdateUserFinishedBoard);
    Board::Board::onWriteFinishedDataBase.raise("P");
    Board::Board::onWriteFinishedDataBase.raise("P");
    // With no goal left CheckWinLose ends in Success, and the board writes the "S" record itself.
    NoGoalsLeft(*board);
    Inside(board).CheckWinLose();
    ASSERT_EQ(board->status, GameStatus::Success);
    driver.advanceSeconds(1.0);
    // A pause while the success panel is up still reaches the data layer,
    // which keeps the won record as it is.
    Board::Board::onWriteFinishedDataBase.raise("P");

    ASSERT_EQ(finishes.count(), 4u);
    // The win carries the 2 pauses made so far without adding one, and the pause after it goes on
    // to 3.
    const std::vector<std::pair<std::string, int>> expected = {{"P", 1}, {"P", 2}, {"S", 2}, {"P", 3}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(std::get<0>(finishes.calls()[i]), expected[i].first) << "record " << i;
        EXPECT_EQ(std::get<9>(finishes.calls()[i]), expected[i].second) << "record " << i;
    }
    EXPECT_EQ(std::get<8>(finishes.calls()[2]), "S") << "the won record's goal text";
}

// At 0.5 s the start record is still missing, so the letters are dropped and not kept for later.
// If the early "P" had been counted, the one sent after 1.1 s would carry 2 pauses and not 1.
TEST_F(BoardRecordsTest, NothingIsSentForAnAttemptWhoseStartRecordDoesNotExistYet) {
    Board::Board* board = BuildBoard(LevelFrom(kPlain, 3));
    FinishSpy finishes(DataBaseManager::onDBUpdateUserFinishedBoard);
    SeriesSpy series(User::UserManager::OnLastIndexChangeGameSeries);
    EnterSpy enter(DataBaseManager::onDBUpdateUserEnterBoard);
    driver.advanceSeconds(0.5);
    // "S" and "F" are among the letters because those two can also mark the game series.
    for (const char* letter : {"P", "Q", "R", "M", "F", "S"}) Board::Board::onWriteFinishedDataBase.raise(letter);
    EXPECT_EQ(finishes.count(), 0u) << "a letter reached the data layer before this attempt's record existed";
    EXPECT_EQ(series.count(), 0u) << "an earlier game's series entry was changed";
    EXPECT_EQ(Inside(board)._pauseCount, 0);

    driver.advanceSeconds(0.6);
    ASSERT_EQ(enter.count(), 1u);
    Board::Board::onWriteFinishedDataBase.raise("P");
    ASSERT_EQ(finishes.count(), 1u);
    EXPECT_EQ(std::get<9>(finishes.last()), 1) << "the pauses before the start record counted";
}

} // namespace
} // namespace Ostrel::Testing
