// Goals, moves, win and loss: every goal source counts its own counter and
// tells the goal panel; the end of a turn decides between win, loss and play
// on; the win pays out by level on its timeline; bought moves reopen a lost
// level, never a won one.

#include "backend/DataBaseManager.h"
#include "backend/UserActivity.h"
#include "backend/UserManager.h"
#include "board/BoardFixture.h"
#include "events/ItemDeliveryManagerEvents.h"
#include "events/MissionManagerEvents.h"
#include "events/StableRewardEvents.h"
#include "events/TicketManagerEvents.h"
#include "events/TutorialManagerEvents.h"
#include "pieces/SmartDrop.h"
#include "progression/LevelManager.h"
#include "support/CaseName.h"
#include "support/EventSpy.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace Ostrel::Testing {


namespace {

using Enums::DotType;
using Enums::GameStatus;
using Enums::GameType;
using Enums::Items;
using Enums::Missiontype;
using Enums::TileKind;
using Platform::GameObject;
using Platform::Vector3;
using UserInterface::UIManager;

using GoalSpy = EventSpy<MissionSystem::MissionManagerEvents::GameLevelMissionInfo>;
using FinishSpy = EventSpy<DataBaseManager::DBUpdateUserFinishedBoard>;

// Rows run from the top down, so the first string is y = 4 and its last letter, R, is the piece at
// (4, 4). No row or column holds three equal letters in line, so the board offers no ready match
// that could move a counter by itself.
const std::vector<std::string> kPlain = {
    "GOPYR",
    "RYGOP",
    "OPRGY",
    "YGOPG",
    "BGBRO",
};

// Every raise of the win and loss chains, in order, each as a short line.
class EndLog {
public:
    // Each handler turns its arguments into text and appends it to one shared list, so the list
    // also proves the order between different events. Flags go through std::to_string and read as
    // 1 or 0: a mask switched on gives "mask 1".
    EndLog() {
        add(UIManager::onMaskPanel, [](bool on) { return "mask " + std::to_string(on); });
        add(Level::LevelManager::OnSuccess, [] { return std::string("levelSuccess"); });
        // Only the status goes into the line. The other ten arguments are dropped here; a test
        // that needs the moves left or the purchase count reads them from a FinishSpy instead.
        add(DataBaseManager::onDBUpdateUserFinishedBoard,
            [](std::string status, int, int, int, int, int, int, int, std::string, int, int) {
                return "finish " + status;
            });
        add(User::UserManager::OnAddStarNoVisual, [](int n) { return "star " + std::to_string(n); });
        add(ItemDeliveryManagerEvents::OnAddItemDelivery, [](std::shared_ptr<Item> item) {
            return "item " + std::to_string(Enums::ToInt(item->type)) + "x" + std::to_string(item->amount);
        });
        add(Level::LevelManager::OnLoadLevelCoinAmount, [](int level) { return "coins " + std::to_string(level); });
        add(UserActivity::OnUpdateTwentyDayActivity,
            [](GameStatus s) { return "activity " + std::to_string(Enums::ToInt(s)); });
        add(StableRewardEvents::OnSetStableRewardProgress, [](int n) { return "stable " + std::to_string(n); });
        add(TicketManagerEvents::OnAddTicketKey, [] { return std::string("ticketKey"); });
        add(User::UserManager::OnUpdateMotivation, [](int n) { return "motivation " + std::to_string(n); });
        add(UserInterface::TutorialManagerEvents::OnSlideTutorialEnd,
            [](int n) { return "tutorialEnd " + std::to_string(n); });
        add(UIManager::OnSetWinPanel, [](bool on) { return "winPanel " + std::to_string(on); });
        // The two flags are written side by side without a separator, so "successPanel 11" means
        // both are true.
        add(UIManager::onSuccessPanel,
            [](bool on, bool first) { return "successPanel " + std::to_string(on) + std::to_string(first); });
        add(UIManager::OnContniuePanel, [](bool on) { return "continue " + std::to_string(on); });
        add(User::UserManager::OnLastIndexChangeGameSeries, [](int n) { return "series " + std::to_string(n); });
    }
    // The events outlive the log, and their handlers hold a pointer to it. Without this detach, a
    // raise after the test's scope ended would write into a destroyed object.
    ~EndLog() {
        for (auto& detach : detachers_) detach();
    }
    // The handlers are registered under this object's address and capture it, so a copy would
    // share detachers that belong to the first log.
    EndLog(const EndLog&) = delete;
    EndLog& operator=(const EndLog&) = delete;

    // The lines logged since the last call.
    std::vector<std::string> take() {
        // Swapping with an empty vector returns the lines and clears the log in one step, so each
        // check on a timeline sees only what was raised since the check before it.
        std::vector<std::string> out;
        out.swap(entries_);
        return out;
    }

private:
    // The event's signature supplies R and Args, so a describer has to accept exactly what its
    // event raises. A describer with the wrong parameters fails to compile rather than logging
    // nonsense.
    template <class R, class... Args, class Describe>
    void add(Platform::Event<R(Args...)>& event, Describe describe) {
        event.attach(this, [this, describe](Args... args) -> R {
            entries_.push_back(describe(args...));
            // An event with a result still needs an answer from its handler, so a default-built
            // value is returned; for void events this line is compiled out.
            if constexpr (!std::is_void_v<R>) return R{};
        });
        // The event is captured by reference and the log by address. The destructor runs these
        // closures, which is why the type of each event need not be remembered anywhere else.
        detachers_.push_back([&event, this] { event.detachAll(this); });
    }

    std::vector<std::string> entries_;
    std::vector<std::function<void()>> detachers_;
};

class BoardGoalsTest : public BoardTest {
protected:
    // A board past its start-up steps (start record written), with moves.
    Board::Board* Ready(const std::vector<std::string>& rows, int level = 2,
                        const std::function<void(LevelSO&)>& adjust = {}) {
        // The level is adjusted before the board is built, since the board takes its goals and
        // flags from it. An empty adjust tests as false and is skipped.
        auto asset = LevelFrom(rows, level);
        if (adjust) adjust(*asset);
        Board::Board* board = BuildBoard(asset);
        // Ten is the starting count the move tests rely on: one spent move must show as 9, an
        // unspent one as 10.
        Board::Board::OnLoadMoveCount.raise(10);
        driver.advanceSeconds(1.1);
        // The board is left waiting for the player. PlayTurn depends on telling this state from a
        // running turn.
        board->gameType = GameType::Wait;
        return board;
    }

    static void CheckWinLose(Board::Board& board) { Inside(board).CheckWinLose(); }
    static void SpendMove(Board::Board& board) { Inside(board).GetMoveCount(); }

    static void ClearGoals(Board::Board& board) {
        // The list holds member pointers, so one loop can zero fields that have nothing in common
        // but their type. A new goal counter has to be added here too, or it keeps what the level
        // gave it and can hold back the win in tests that expect one.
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

// ---- Counting ------------------------------------------------------------------------------

struct GoalSource {
    // The name appears only in failure traces. Counter and mission are the expected pair for one
    // report, which is what lets the tests below treat a raised event, a direct step and a
    // coloured dot alike.
    const char* name;
    int Board::Board::*counter;
    Missiontype mission;
    std::function<void(Board::Board&, Dot* piece, Vector3 target)> report;
};

// Builds the table afresh on each call. Three small adapters give the sources one shape: raise a
// public event, call a board step through Inside, or pass a piece whose colour picks the counter.
// A new source needs just one more row to be covered by both tests that walk the table.
std::vector<GoalSource> GoalSources() {
    auto viaEvent = [](auto& event) {
        // The reference is bound to the event itself, not to the adapter's parameter, so the
        // closure stays valid after the adapter returns.
        return [&event](Board::Board&, Dot*, Vector3 target) { event.raise(target); };
    };
    auto viaStep = [](void (Board::BoardTestAccess::*step)(Vector3)) {
        return [step](Board::Board& board, Dot*, Vector3 target) { (Inside(board).*step)(target); };
    };
    // The board picks the counter from the piece, so the "red dot" row holds only while callers
    // pass a red one.
    auto colour = [](Board::Board& board, Dot* piece, Vector3 target) {
        Inside(board).CheckDotColor(piece, target);
    };
    return {
        {"red dot", &Board::Board::redCount, Missiontype::Red, colour},
        {"breakable", &Board::Board::breakableCount, Missiontype::Breakable,
         viaEvent(Board::Board::OnCheckBreakable)},
        {"mobile breakable", &Board::Board::mobileBreakableCount, Missiontype::MobileBreakable,
         viaEvent(Board::Board::OnCheckMobileBreakable)},
        {"egg", &Board::Board::seaBallCount, Missiontype::Egg, viaEvent(Board::Board::OnCheckSeaBall)},
        {"box", &Board::Board::boxCount, Missiontype::Box, viaStep(&Board::BoardTestAccess::CheckBox)},
        {"special box", &Board::Board::specialBoxCount, Missiontype::SpecialBox, viaStep(&Board::BoardTestAccess::CheckSpecialBox)},
        {"toy", &Board::Board::toyCount, Missiontype::Toy, viaEvent(Board::Board::onGameCheckToy)},
        {"letter", &Board::Board::letterCount, Missiontype::Letter, viaEvent(Board::Board::onGameCheckLetter)},
        {"two-by-two piece", &Board::Board::washBashCount, Missiontype::WashBash, viaStep(&Board::BoardTestAccess::CheckWashBash)},
        {"bubble", &Board::Board::glassCount, Missiontype::Bubble, viaEvent(Board::Board::OnCheckBubble)},
        {"generator", &Board::Board::generatorWashMachineCount, Missiontype::Generator,
         viaEvent(Board::Board::OnGenerateWashMachineHit)},
        {"block", &Board::Board::blockMonsterCount, Missiontype::BlockMonster,
         viaEvent(Board::Board::OnCheckBlockMonster)},
        {"monster", &Board::Board::monsterBlueCount, Missiontype::MonsterBlue, viaStep(&Board::BoardTestAccess::CheckMonsterBlue)},
    };
}

TEST_F(BoardGoalsTest, EachSourceCountsItsOwnCounterAndSendsItsGoalKind) {
    Board::Board* board = Ready(kPlain);
    Dot* red = PieceAt(*board, 4, 4);
    // The red row of the table depends on this piece's colour; if the layout changes, the test
    // stops here instead of failing later with a misleading count.
    ASSERT_EQ(red->dotType, DotType::Red);
    const Vector3 target{2.0f, 3.0f, 0.0f};

    for (const GoalSource& source : GoalSources()) {
        SCOPED_TRACE(source.name);
        ClearGoals(*board);
        // Three leaves room for one hit without finishing the goal: 3 becomes 2, so nothing tied
        // to a goal reaching zero, such as closing the generators, joins in.
        board->*source.counter = 3;
        // A new spy for each source starts at zero calls, so the count of one below belongs to
        // this report alone.
        GoalSpy goals(MissionSystem::MissionManagerEvents::onLevelMissionInfo);
        source.report(*board, red, target);

        EXPECT_EQ(board->*source.counter, 2);
        ASSERT_EQ(goals.count(), 1u);
        const auto& [where, mission, count] = goals.last();
        EXPECT_EQ(mission, source.mission);
        EXPECT_EQ(count, 2);
        EXPECT_FLOAT_EQ(where.x, 2.0f);
        EXPECT_FLOAT_EQ(where.y, 3.0f);

        // Only its own counter moved.
        int others = 0;
        // ClearGoals left the other counters at zero, so a hit that also took one from a second
        // counter in the table would make this sum -1.
        for (const GoalSource& other : GoalSources()) {
            if (other.counter != source.counter) others += board->*other.counter;
        }
        EXPECT_EQ(others, 0);
    }
}

// With every counter at zero, each source is reported once more. The counters have to stop at
// zero, because a negative one would no longer read as met, and the goal panel must not be told of
// a hit that did not count.
TEST_F(BoardGoalsTest, AGoalAlreadyMetCountsNothingAndSendsNothing) {
    Board::Board* board = Ready(kPlain);
    Dot* red = PieceAt(*board, 4, 4);
    ClearGoals(*board);
    GoalSpy goals(MissionSystem::MissionManagerEvents::onLevelMissionInfo);
    EventSpy<Board::Board::GameGeneratorClosed> closed(Board::Board::OnGeneratorClosed);
    for (const GoalSource& source : GoalSources()) {
        source.report(*board, red, Vector3{});
        EXPECT_EQ(board->*source.counter, 0) << source.name << " went below zero";
    }
    EXPECT_EQ(goals.count(), 0u);
    EXPECT_EQ(closed.count(), 0u) << "a generator hit after its goal was met closed the generators again";
}

TEST_F(BoardGoalsTest, TheLastToyAndLetterEndTheirSearchAndTheLastGeneratorHitClosesThemAll) {
    Board::Board* board = Ready(kPlain);
    board->toyCount = 2;
    board->letterCount = 1;
    board->generatorWashMachineCount = 2;
    // Both flags are raised by hand, so when they turn false it can only be the work of the last
    // hit. Toys go 2, 1, 0 and the flag drops at the second hit; the single letter drops its flag
    // at the first.
    board->isToy = board->isLetter = true;
    EventSpy<Board::Board::GameGeneratorClosed> closed(Board::Board::OnGeneratorClosed);
    GoalSpy goals(MissionSystem::MissionManagerEvents::onLevelMissionInfo);

    Board::Board::onGameCheckToy.raise(Vector3{});
    EXPECT_TRUE(board->isToy) << "one toy is still to come";
    Board::Board::onGameCheckToy.raise(Vector3{});
    EXPECT_FALSE(board->isToy);
    Board::Board::onGameCheckLetter.raise(Vector3{});
    EXPECT_FALSE(board->isLetter);

    // The counter goes from 2 to 1 here, and the generators must stay open; the second hit takes
    // it to 0 and closes them once.
    Board::Board::OnGenerateWashMachineHit.raise(Vector3{1.0f, 1.0f, 0.0f});
    EXPECT_EQ(closed.count(), 0u);
    Board::Board::OnGenerateWashMachineHit.raise(Vector3{1.0f, 1.0f, 0.0f});
    EXPECT_EQ(closed.count(), 1u);
    ASSERT_FALSE(goals.calls().empty());
    EXPECT_EQ(goals.last(), std::make_tuple(Vector3{1.0f, 1.0f, 0.0f}, Missiontype::Generator, 0))
        << "the goal is sent before the generators close";
}

// DestroyMultiCell is called for each of the sixteen cells, but only the call flagged as anchor
// may count the goal. Its last argument chooses between the two counters, so both run through the
// same checks.
TEST_F(BoardGoalsTest, AMultiCellPieceCountsItsGoalOnceAtItsAnchorAndEveryCellLeaves) {
    struct Case {
        bool isMonster;
        int Board::Board::*counter;
        Missiontype mission;
    };
    for (const Case& c : {Case{true, &Board::Board::monsterBlueCount, Missiontype::MonsterBlue},
                          Case{false, &Board::Board::washBashCount, Missiontype::WashBash}}) {
        SCOPED_TRACE(c.isMonster ? "monster" : "two-by-two piece");
        // Sixteen cells standing in for a 4 x 4 monster in the bottom-left corner.
        Board::Board* board = Ready({
            "GOPYR",
            "RYGOP",
            "OPRGY",
            "YGOPG",
            "BGBRO",
        });
        board->*c.counter = 2;
        std::vector<Dot*> cells;
        for (int x = 0; x < 4; ++x) {
            for (int y = 0; y < 4; ++y) {
                // The pieces are gathered before any is destroyed, so the destroying loop does not
                // look them up in a grid it is emptying.
                Dot* cell = PieceAt(*board, x, y);
                board->spaceEnum(x, y) = TileKind::Monster;
                cells.push_back(cell);
            }
        }
        const std::size_t before = board->currentDots.size();
        GoalSpy goals(MissionSystem::MissionManagerEvents::onLevelMissionInfo);
        for (Dot* cell : cells) {
            // With y counted upwards, (0, 3) is the top-left cell of the block, and the goal
            // message has to carry that position. The counter goes from 2 to 1, not down by
            // sixteen.
            const bool anchor = cell->x == 0 && cell->y == 3;
            Inside(board).DestroyMultiCell(cell, anchor, c.isMonster);
        }
        // Destroyed objects go at the end of the frame, so one frame has to pass before the list
        // of pieces is checked.
        driver.advance(1);

        EXPECT_EQ(board->*c.counter, 1);
        ASSERT_EQ(goals.count(), 1u);
        EXPECT_EQ(goals.last(), std::make_tuple(Vector3{0.0f, 3.0f, 0.0f}, c.mission, 1));
        EXPECT_EQ(board->currentDots.size(), before - 16);
        for (int x = 0; x < 4; ++x) {
            for (int y = 0; y < 4; ++y) EXPECT_EQ(board->spaceEnum(x, y), TileKind::Dot) << x << "," << y;
        }
        for (const auto& entry : board->currentDots) {
            ASSERT_TRUE(entry) << "a removed cell's object is still listed";
        }
        Platform::Object::Destroy(board->gameObject());
    }
}

// ---- Moves --------------------------------------------------------------------------------

TEST_F(BoardGoalsTest, AMoveIsSpentOnlyByThePlayersOwnPassOnANormalLevel) {
    struct Case {
        const char* name;
        bool cascade, joker, puzzle;
        int movesAfter;
    };
    for (const Case& c : {Case{"player's pass", false, false, false, 9}, Case{"cascade", true, false, false, 10},
                          Case{"joker turn", false, true, false, 10}, Case{"puzzle level", false, false, true, 10}}) {
        SCOPED_TRACE(c.name);
        // The puzzle flag belongs to the level and has to be in place before the board is built;
        // the cascade and joker flags belong to the board and are set on it afterwards.
        Board::Board* board = Ready(kPlain, 2, [&](LevelSO& level) { level.isPuzzleLevel = c.puzzle; });
        Inside(board)._isAutoMatch = c.cascade;
        Inside(board)._isSelectedJoker = c.joker;
        EventSpy<UIManager::GameMoveCountText> label(UIManager::onMoveCountText);
        SpendMove(*board);
        EXPECT_EQ(board->moveCount, c.movesAfter);
        if (c.movesAfter == 9) {
            ASSERT_EQ(label.count(), 1u);
            EXPECT_EQ(std::get<0>(label.last()), 9);
        } else {
            EXPECT_EQ(label.count(), 0u);
        }
        // The events are shared by all boards, so the finished board is removed before the next
        // case builds its own.
        Platform::Object::Destroy(board->gameObject());
    }
}

// ---- The end of a turn ------------------------------------------------------------------------

TEST_F(BoardGoalsTest, TheEndOfATurnWinsLosesOrPlaysOn) {
    struct Case {
        const char* name;
        int blueLeft, movesLeft;
        GameStatus status;
        std::vector<std::string> raised;
    };
    const std::vector<Case> cases = {
        // The win is tested first: the last goal met with the last move wins.
        {"goals done, no move left", 0, 0, GameStatus::Success, {"mask 1", "levelSuccess", "finish S", "series 2"}},
        {"goals done, moves left", 0, 4, GameStatus::Success, {"mask 1", "levelSuccess", "finish S", "series 2"}},
        {"goals left, no move left", 2, 0, GameStatus::Fail, {"continue 1", "finish F", "series 2", "motivation 0"}},
        {"goals left, moves left", 2, 2, GameStatus::Play, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board::Board* board = Ready(kPlain);
        ClearGoals(*board);
        board->blueCount = c.blueLeft;
        board->moveCount = c.movesLeft;
        // Attached after Ready, so nothing raised while the board was being set up gets into the
        // comparison.
        EndLog log;
        CheckWinLose(*board);
        EXPECT_EQ(log.take(), c.raised);
        EXPECT_EQ(board->status, c.status);
        Platform::Object::Destroy(board->gameObject());
    }
}

// One level with the steps its win has to raise. The collected number is put into the board's
// _stableCount and comes back as the amount in the "item 15" and "stable" lines where the level
// pays them.
struct WinCase {
    int level;
    int collected;
    std::vector<std::string> rewards; // raised 0.5 s after the win
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a failing parameter
// readably instead of as raw bytes.
void PrintTo(const WinCase& c, std::ostream* out) {
    *out << "level " << c.level << ", " << c.collected << " collected, rewards "
         << ::testing::PrintToString(c.rewards);
}

class BoardWinTimelineTest : public BoardGoalsTest, public ::testing::WithParamInterface<WinCase> {};

// The clock is stopped just before and just after each step is due. Counted from the win, the
// checks fall at 0.45, 0.55, 4.45, 4.60 and 4.85 s, so a step that comes early or late shows up in
// the wrong take().
TEST_P(BoardWinTimelineTest, TheWinCoversRecordsThenPaysOutByLevelAndShowsItsPanels) {
    const WinCase& c = GetParam();
    Board::Board* board = Ready(kPlain, c.level);
    ClearGoals(*board);
    Inside(board)._stableCount = c.collected;
    // Picked before the win, so the later check looks at this same object even if the win changes
    // the board's children.
    GameObject* lastChild = board->transform()->GetChild(board->transform()->childCount() - 1)->gameObject();
    EndLog log;

    CheckWinLose(*board);
    // At once: covered, the level service told, the record won, status set.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"mask 1", "levelSuccess", "finish S",
                                                    c.level <= 5 ? "series 2" : "series 1"}));
    EXPECT_EQ(board->status, GameStatus::Success);

    driver.advanceSeconds(0.45);
    EXPECT_TRUE(log.take().empty()) << "rewards came before the half second";
    EXPECT_TRUE(maskHolder->activeSelf());
    driver.advanceSeconds(0.1);
    EXPECT_EQ(log.take(), c.rewards);
    // Only the first level takes the masks and the board's last child away.
    EXPECT_EQ(maskHolder->activeSelf(), c.level != 1);
    EXPECT_EQ(lastChild->activeSelf(), c.level != 1);

    // This wait starts at 0.55 s, a little after the win panel was shown, so it ends at 4.45 s,
    // just short of four seconds after the payout.
    driver.advanceSeconds(3.9);
    EXPECT_TRUE(log.take().empty()) << "the win panel went before 4 s";
    driver.advanceSeconds(0.15);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"mask 0", "winPanel 0"}));
    driver.advanceSeconds(0.25);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"successPanel 11"}));

    // A win is handled once.
    CheckWinLose(*board);
    // Five seconds outlast the whole timeline of about 4.85 s, so even the last step of a repeated
    // win would have been logged.
    driver.advanceSeconds(5.0);
    EXPECT_TRUE(log.take().empty()) << "a second win ran";
}

// Builds the expected payout in raise order; middle takes the lines that sit between the activity
// and the motivation. For level 25 with 4 collected this gives star 1, item 16x1, coins 25,
// activity 1, item 15x4, stable 4, motivation 1, tutorialEnd 24, winPanel 1.
std::vector<std::string> Rewards(int level, std::vector<std::string> middle) {
    std::vector<std::string> out = {"star 1", "item 16x1"};
    if (level >= 3) out.push_back("coins " + std::to_string(level));
    out.push_back("activity 1");
    out.insert(out.end(), middle.begin(), middle.end());
    out.push_back("motivation 1");
    out.push_back("tutorialEnd " + std::to_string(level - 1));
    out.push_back("winPanel 1");
    return out;
}

// The levels sit on both sides of each threshold: coins start between 2 and 3, the collected items
// between 24 and 25. Level 24 pays nothing for its 6 collected, while level 26 still raises both
// lines with 0. Test names come from the level alone, and GoogleTest refuses duplicates, so a
// level can appear only once.
INSTANTIATE_TEST_SUITE_P(WinLevels, BoardWinTimelineTest,
                         ::testing::Values(WinCase{1, 0, Rewards(1, {})}, WinCase{2, 3, Rewards(2, {})},
                                           WinCase{3, 0, Rewards(3, {})}, WinCase{24, 6, Rewards(24, {})},
                                           WinCase{25, 4, Rewards(25, {"item 15x4", "stable 4"})},
                                           WinCase{26, 0, Rewards(26, {"item 15x0", "stable 0"})},
                                           WinCase{100, 2,
                                                   Rewards(100, {"item 15x2", "stable 2", "item 14x1",
                                                                 "ticketKey"})}),
                         CaseNames([](const WinCase& c) { return "Level" + std::to_string(c.level); }));

// ---- Through the turn loop -----------------------------------------------------------------

class BoardGoalsTurnTest : public BoardGoalsTest {
protected:
    // The real smart drop colours the refills.
    BoardGoalsTurnTest() { GameObject::Create("SmartDrop")->AddComponent<SmartDrop>(); }

    // What the snap does once the run is on whole cells: busy, then the pass;
    // true once the turn gave the board back.
    bool PlayTurn(Board::Board& board) {
        // Ready left the board in Wait, so without this change the condition below would hold at
        // once and the turn would count as finished before it ran.
        board.gameType = GameType::Play;
        UIManager::onMaskPanel.raise(true);
        Inside(board).AutomaticMatch(false);
        // The limit turns a turn that never ends into a false result, which the callers assert on,
        // instead of a test that hangs.
        return driver.runUntil([&] { return board.gameType == GameType::Wait; }, 1200);
    }
};

// Three blue in the bottom row; nothing else matches.
const std::vector<std::string> kBlueRow = {
    "GOPYR",
    "RYGOP",
    "OPRGY",
    "YGOPG",
    "BBBRO",
};

TEST_F(BoardGoalsTurnTest, MeetingTheLastGoalWithTheLastMoveWinsWithoutTheContinueOffer) {
    // The goal equals the three blue dots of the bottom row, so the single match brings it from 3
    // to 0 while the one remaining move goes from 1 to 0.
    Board::Board* board = Ready(kBlueRow, 2, [](LevelSO& level) { level.blueCount = 3; });
    board->moveCount = 1;
    ASSERT_EQ(board->blueCount, 3);
    EndLog log;
    ASSERT_TRUE(PlayTurn(*board));

    EXPECT_EQ(board->moveCount, 0);
    EXPECT_EQ(board->blueCount, 0);
    EXPECT_EQ(board->status, GameStatus::Success);
    const std::vector<std::string> raised = log.take();
    // Lines are counted rather than compared as a whole, because the log is already attached when
    // PlayTurn raises the mask and so holds more than the raises of the win.
    EXPECT_EQ(std::count(raised.begin(), raised.end(), "finish S"), 1);
    EXPECT_EQ(std::count(raised.begin(), raised.end(), "continue 1"), 0);
    EXPECT_EQ(std::count(raised.begin(), raised.end(), "finish F"), 0);
}

TEST_F(BoardGoalsTurnTest, RunningOutOfMovesLosesAndBoughtMovesReopenTheLevelUntilTheyRunOutAgain) {
    // Five blue are asked for and the row gives three, so two are still missing when the only move
    // is spent.
    Board::Board* board = Ready(kBlueRow, 7, [](LevelSO& level) { level.blueCount = 5; });
    board->moveCount = 1;
    FinishSpy finishes(DataBaseManager::onDBUpdateUserFinishedBoard);
    EventSpy<UIManager::GameContniuePanel> offers(UIManager::OnContniuePanel);
    EventSpy<User::UserManager::GameUpdateMotivation> motivation(User::UserManager::OnUpdateMotivation);
    ASSERT_TRUE(PlayTurn(*board));

    EXPECT_EQ(board->status, GameStatus::Fail);
    ASSERT_EQ(offers.count(), 1u);
    EXPECT_TRUE(std::get<0>(offers.last()));
    ASSERT_EQ(finishes.count(), 1u);
    EXPECT_EQ(std::get<0>(finishes.last()), "F");
    EXPECT_EQ(std::get<7>(finishes.last()), 0) << "moves left";
    // The 2 is the blue still missing, 5 - 3.
    EXPECT_EQ(std::get<8>(finishes.last()), "(0,2)");
    EXPECT_EQ(std::get<10>(finishes.last()), 0) << "no purchase yet";
    ASSERT_EQ(motivation.count(), 1u);
    EXPECT_EQ(std::get<0>(motivation.last()), 0);

    // The continue panel sells five moves.
    Board::Board::OnExtraMove.raise(5);
    EXPECT_EQ(board->status, GameStatus::Play);
    EXPECT_EQ(board->moveCount, 5);
    // This counts purchases, not moves: five moves bought at once add one.
    EXPECT_EQ(Inside(board)._extraMove, 1);

    // Spent down to the last move without meeting the goal: lost again.
    board->moveCount = 0;
    CheckWinLose(*board);
    EXPECT_EQ(board->status, GameStatus::Fail);
    EXPECT_EQ(offers.count(), 2u);
    ASSERT_EQ(finishes.count(), 2u);
    EXPECT_EQ(std::get<0>(finishes.last()), "F");
    EXPECT_EQ(std::get<10>(finishes.last()), 1) << "the purchase is in the second loss record";

    // A second loss can be bought back as well: the moves go from 0 to 5 again and the purchase
    // count from 1 to 2.
    Board::Board::OnExtraMove.raise(5);
    EXPECT_EQ(board->moveCount, 5);
    EXPECT_EQ(Inside(board)._extraMove, 2);
}

TEST_F(BoardGoalsTest, MovesBoughtAfterTheWinDoNotReopenTheLevel) {
    Board::Board* board = Ready(kPlain);
    ClearGoals(*board);
    // With no moves left, a purchase that wrongly went through would show as 5. It also makes the
    // state match that of a lost level in everything but the goals, so only the status can make
    // the difference.
    board->moveCount = 0;
    CheckWinLose(*board);
    ASSERT_EQ(board->status, GameStatus::Success);

    Board::Board::OnExtraMove.raise(5);
    EXPECT_EQ(board->status, GameStatus::Success);
    EXPECT_EQ(board->moveCount, 0);
    EXPECT_EQ(Inside(board)._extraMove, 0);
}

} // namespace
} // namespace Ostrel::Testing
