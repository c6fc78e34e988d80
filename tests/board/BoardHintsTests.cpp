// Move potentials, hints and shuffle: the snapshot the board hands the
// smart drop, the hint it keeps from the answer, the three hint timers and
// the shuffle of a board without a slide.

#include "board/BoardFixture.h"
#include "events/TutorialManagerEvents.h"
#include "pieces/Potential.h"
#include "pieces/SmartDrop.h"
#include "pieces/SmartDropSnapshot.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EventSpy.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace Ostrel::Testing {

// The shuffle is the board's own (its hint timer and the shuffle joker call
// it); the tests reach it through a member pointer taken in an explicit
// instantiation, where the language skips access checks.

namespace {

using Enums::DotType;
using Enums::GameStatus;
using Enums::GameType;
using Enums::ItemType;
using Enums::TileKind;
using Platform::GameObject;
using Platform::Vector2Int;
using UserInterface::TutorialManagerEvents;
using UserInterface::UIManager;

using Cells = std::vector<Vector2Int>;

// Test pieces the board's own templates lack: a box ('X') and a bomb ('M').
void RegisterPiece(const char* name, DotType type, TileKind kind, ItemType item) {
    // The fixture's constructor runs once per test while the registered templates stay, so from
    // the second test on the name is already there and registration is skipped.
    if (Platform::ObjectTemplates::Has(name)) return;
    // The captures are copies because the factory runs after this function has returned. Only the
    // pointer of the name is copied, so the caller must pass text that lives on, such as a
    // literal.
    Platform::ObjectTemplates::Register(name, [=] {
        GameObject* root = GameObject::Create(name);
        auto* dot = root->AddComponent<Dot>();
        dot->itemType = item;
        dot->dotType = dot->_defaultDotType = type;
        dot->tileKind = dot->_defaultTileType = kind;
        dot->sprite = root->AddComponent<Platform::SpriteRenderer>();
        return root;
    });
}

// Drops order and duplicates, so that a test can compare which cells a list names without fixing
// the order in which they were found.
std::set<std::pair<int, int>> AsSet(const Cells& cells) {
    std::set<std::pair<int, int>> set;
    for (const auto c : cells) set.insert({c.x, c.y});
    return set;
}

// Each test gets a fresh fixture, and with it its own pair of materials, but the events, the time
// scale and the piece templates are shared by the whole process. What a test changes there has to
// be undone.
class BoardHintsTest : public BoardTest {
protected:
    BoardHintsTest() {
        RegisterPiece("TestBox", DotType::Box, TileKind::Box, ItemType::Dot);
        RegisterPiece("TestBomb", DotType::Bomb, TileKind::Dot, ItemType::SpecialDot);
    }
    // One test stops game time and another attaches a tutorial handler under this fixture. Both
    // would otherwise carry over into later tests, even when an assertion ends a test early.
    ~BoardHintsTest() override {
        Platform::Time::setTimeScale(1.0f);
        TutorialManagerEvents::OnSetTutorialType.detachAll(this);
    }

    // Call it before the board is built: building already runs a potential check, and the smart
    // drop must exist by then to answer it.
    void AddSmartDrop() { GameObject::Create("SmartDrop")->AddComponent<SmartDrop>(); }

    // A level from text; 'X' cells hold a box, 'M' a bomb.
    std::shared_ptr<LevelSO> Level(const std::vector<std::string>& rows, int number = 1) {
        // Works in two passes. The special letters are replaced by a plain 'B' so that LevelFrom
        // can read the text, and their cells are remembered; afterwards the dot object of those
        // cells is swapped for the test piece.
        std::vector<std::string> plain = rows;
        std::vector<std::pair<Vector2Int, const char*>> extra;
        const int h = static_cast<int>(rows.size());
        for (int r = 0; r < h; ++r) {
            for (std::size_t x = 0; x < rows[r].size(); ++x) {
                const char c = rows[r][x];
                if (c != 'X' && c != 'M') continue;
                plain[r][x] = 'B';
                // Text is read from the top but y counts from the bottom, hence h - 1 - r. In
                // three rows, an 'M' in the last line at x = 1 has r = 2 and lands on cell (1, 0).
                extra.push_back({{static_cast<int>(x), h - 1 - r}, c == 'X' ? "TestBox" : "TestBomb"});
            }
        }
        auto level = LevelFrom(plain, number);
        for (const auto& [cell, name] : extra) {
            level->column(cell.x)[static_cast<std::size_t>(cell.y)].dotObject = Platform::ObjectTemplates::Get(name);
        }
        return level;
    }

    // Every piece gets its own default and glow materials, so a glow shows.
    void GiveMaterials(Board::Board& board) {
        // Works on the pieces that exist now, so it has to run after the board has filled its
        // cells and before the glow under test.
        for (const auto& entry : board.currentDots) {
            Dot* piece = entry->GetComponent<Dot>();
            if (!piece->sprite) continue;
            piece->defaultMat = defaultMat;
            piece->shineGlowMat = glowMat;
            piece->sprite->setMaterial(defaultMat);
        }
    }

    // Compares the material's identity, which is meaningful only after GiveMaterials has run. An
    // empty cell or a piece without a sprite counts as not glowing.
    bool Glows(Board::Board& board, int x, int y) {
        const Dot* piece = PieceAt(board, x, y);
        return piece && piece->sprite && piece->sprite->material() == glowMat;
    }

    // Counts by type over the whole board, boxes and bombs included. Equal counts before and after
    // a shuffle show that no type was lost or gained.
    std::map<DotType, int> ColourCounts(Board::Board& board) {
        std::map<DotType, int> counts;
        for (const auto& entry : board.currentDots) ++counts[entry->GetComponent<Dot>()->dotType];
        return counts;
    }

    std::shared_ptr<Platform::Material> defaultMat = std::make_shared<Platform::Material>();
    std::shared_ptr<Platform::Material> glowMat = std::make_shared<Platform::Material>();
};

// ---- The snapshot ----------------------------------------------------------------------------

TEST_F(BoardHintsTest, TheSnapshotMirrorsTheLiveBoard) {
    // With y counted upwards, blue stands at (0, 1) and (1, 2), red at (0, 0) and (0, 2), yellow
    // at (2, 1), green at (2, 0), the box at (1, 1) and the bomb at (1, 0). Cell (2, 2) is blank.
    auto level = Level({
        "RB.",
        "BXY",
        "RMG",
    });
    level->blueCount = 3;
    level->boxCount = 1;
    Board::Board* board = BuildBoard(level);
    Board::Board::OnLoadMoveCount.raise(7);
    PieceAt(*board, 2, 0)->breakableCount = 2; // a green dot still under two layers
    Inside(board)._isAutoMatch = true;
    int tileShare = 0;
    Board::Board::OnCalculateTileCombinMission.attach(this, [&tileShare](int& total) { total += 5; ++tileShare; });

    // Attached after the build, so the check made while building is not counted and the single
    // snapshot below is the one asked for here.
    EventSpy<SmartDrop::GameSmartDrop> snapshots(SmartDrop::OnSmartDrop);
    Inside(board).CheckMatchPotential(false);
    // The handler holds a reference to the local tileShare, and the fixture's destructor does not
    // detach this event, so it must go before the test ends.
    Board::Board::OnCalculateTileCombinMission.detachAll(this);

    ASSERT_EQ(snapshots.count(), 1u);
    const auto& [sender, s] = snapshots.last();
    EXPECT_EQ(sender, board);
    EXPECT_FALSE(s.isSmart);
    ASSERT_EQ(s.width, 3);
    ASSERT_EQ(s.height, 3);
    EXPECT_EQ(s.TypeAt({2, 2}), DotType::Blank);
    EXPECT_EQ(s.KindAt({2, 2}), TileKind::Dot);
    EXPECT_EQ(s.TypeAt({1, 1}), DotType::Box);
    EXPECT_EQ(s.KindAt({1, 1}), TileKind::Box);
    EXPECT_EQ(s.TypeAt({1, 0}), DotType::Bomb);
    // The order matters in these lists: cells come column by column from the left, and upwards
    // within a column.
    EXPECT_EQ(s.colors[0], (Cells{{0, 1}, {1, 2}}));             // blue
    EXPECT_EQ(s.colors[1], (Cells{{2, 0}}));                     // green
    EXPECT_EQ(s.colors[4], (Cells{{0, 0}, {0, 2}}));             // red
    EXPECT_EQ(s.colors[5], (Cells{{2, 1}}));                     // yellow
    EXPECT_TRUE(s.colors[SmartDropSnapshot::SmartList].empty());
    // The green dot is listed twice, under its colour and here, because of its two remaining
    // layers.
    EXPECT_EQ(s.colors[SmartDropSnapshot::MobileBreakableList], (Cells{{2, 0}}));
    EXPECT_EQ(s.colors[SmartDropSnapshot::SpecialList], (Cells{{1, 0}}));
    EXPECT_EQ(s.bombTypes, (std::vector<DotType>{DotType::Bomb}));
    // Same index order as the colour lists: two blue, one green, two red, one yellow. The box and
    // the bomb count towards no colour.
    EXPECT_EQ(s.colorCount, (std::array<int, 6>{2, 1, 0, 0, 2, 1}));
    // Three blue and one box, from the goals set on the level above.
    EXPECT_EQ(s.totalMission, 4);
    EXPECT_EQ(s.totalMoves, 7);
    // Goals left, plus the layers the pieces report, plus the tiles' share.
    EXPECT_EQ(tileShare, 1);
    EXPECT_EQ(s.totalCombinMission, 4 + 2 + 5);
    EXPECT_TRUE(s.isAutoMatch);
    EXPECT_EQ(s.boardDotTypes, board->boardDotTypes);

    EXPECT_TRUE(Inside(board).isBoardInBomb);
    EXPECT_EQ(Inside(board).mostColorType, DotType::Blue) << "equal counts: the lower colour wins";
    // Blue and red both have two pieces, at index 0 and index 4, which makes this the tie.
    EXPECT_EQ(Inside(board).mostColorCount, 2);

    board->status = GameStatus::Fail;
    Inside(board).CheckMatchPotential(false);
    EXPECT_EQ(snapshots.count(), 1u) << "a snapshot after the level ended";
}

TEST_F(BoardHintsTest, TheSmartDropsPotentialsOnAKnownBoardBecomeTheHint) {
    // One row: sliding it one cell either way lines up its three blues; a
    // potential names the pieces that would form the group.
    AddSmartDrop();
    // The spy must be listening before the build, since the answer under test arrives during it.
    EventSpy<Board::Board::GamePotentialLight> reported(Board::Board::OnGamePotentialLight);
    Board::Board* board = BuildBoard(Level({"BBOB"}));
    ASSERT_GE(reported.count(), 1u);
    std::set<std::set<std::pair<int, int>>> groups;
    // A set of sets, so the same three cells reported for more than one slide count as one group.
    for (const Potential& p : std::get<0>(reported.last())) groups.insert(AsSet(p.neighbors));
    const std::set<std::pair<int, int>> blues{{0, 0}, {1, 0}, {3, 0}};
    EXPECT_EQ(groups, (std::set<std::set<std::pair<int, int>>>{blues}));
    EXPECT_EQ(AsSet(Inside(board).lightList), blues);

    // No slide lines anything up: no hint.
    Board::Board* stuck = BuildBoard(Level({"BOG"}));
    EXPECT_TRUE(Inside(stuck).lightList.empty());
}

// No smart drop is added here, so the hint can come only from the lists the test raises itself.
TEST_F(BoardHintsTest, TheHintIsTheLargestGroupAndTheLastOfEqualOnes) {
    Board::Board* board = BuildBoard(Level({"RG", "BY"}));
    // Builds n cells side by side; the row tells two groups of equal size apart. The cells may lie
    // outside the 2x2 board, and the hint is expected to take them over unchanged.
    auto group = [](int n, int row) {
        Potential p;
        for (int x = 0; x < n; ++x) p.neighbors.push_back({x, row});
        return p;
    };
    struct Case {
        const char* name;
        std::vector<Potential> reported;
        Cells lit;
    };
    const Case cases[] = {
        {"larger group wins", {group(6, 0), group(4, 1)}, group(6, 0).neighbors},
        {"larger group listed last", {group(4, 1), group(6, 0)}, group(6, 0).neighbors},
        {"equal groups: the last", {group(5, 0), group(5, 1)}, group(5, 1).neighbors},
        {"no potential", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A stale hint that no case expects. It proves that each report replaces the old list, and
        // that an empty report clears it.
        Inside(board).lightList = {{9, 9}};
        std::vector<Potential> list = c.reported;
        Board::Board::OnGamePotentialLight.raise(list);
        EXPECT_EQ(Inside(board).lightList, c.lit);
    }
}

TEST_F(BoardHintsTest, AMergeablePairIsKeptOnceInItsOrder) {
    Board::Board* board = BuildBoard(Level({"RG", "BY"}));
    // The second list equals the first in content but is a separate object, so it is dropped by
    // value. The reversed one has the same cells in another order and counts as a different pair.
    Cells pair{{0, 0}, {1, 0}};
    Cells again = pair;
    Cells reversed{{1, 0}, {0, 0}};
    Board::Board::OnAddedCombineBombs.raise(pair);
    Board::Board::OnAddedCombineBombs.raise(again);
    Board::Board::OnAddedCombineBombs.raise(reversed);
    EXPECT_EQ(Inside(board).combinedBombList, (std::vector<Cells>{pair, reversed}));
    Inside(board).CheckMatchPotential(false);
    EXPECT_TRUE(Inside(board).combinedBombList.empty()) << "a new check starts a new list";
}

// ---- Hint timers -------------------------------------------------------------------------

TEST_F(BoardHintsTest, TheHintGlowsAfterThreeSecondsOfRealTimeAndTheMergeShineAfterOne) {
    // The checks sit 0.1 s either side of each limit: no shine at 0.9 s but shine at 1.1 s, no
    // glow at 2.9 s but glow at 3.1 s.
    AddSmartDrop();
    // From level 6 the start arms the hint timers.
    Board::Board* board = MakeBoard(Level({"GRYP", "BBOB"}, 6));
    // Two ordinary dots in the upper row. Raising the event by hand is enough to have the pair
    // shine, so the board needs no bombs.
    Cells pair{{0, 1}, {1, 1}};
    driver.advance(1);
    ASSERT_FALSE(Inside(board).lightList.empty());
    // A copy, because the board empties its own list once the glow is shown and the cells are
    // still needed after that.
    const Cells lit = Inside(board).lightList;
    GiveMaterials(*board);
    Board::Board::OnAddedCombineBombs.raise(pair);
    EventSpy<Board::Board::GameBombgMergeTileShineEffect> shine(Board::Board::OnBombgMergeTileShineEffect);
    // Game time stands still; the timers run on real time.
    Platform::Time::setTimeScale(0.0f);

    driver.advanceSeconds(0.9);
    EXPECT_EQ(shine.count(), 0u);
    driver.advanceSeconds(0.2);
    ASSERT_EQ(shine.count(), 2u);
    EXPECT_EQ(Inside(board).mergeBombList, pair);
    // The event is raised once per cell of the pair, in the pair's order, with x and y as its
    // arguments.
    EXPECT_EQ(shine.calls()[0], std::make_tuple(0, 1));
    EXPECT_EQ(shine.calls()[1], std::make_tuple(1, 1));

    driver.advanceSeconds(1.8);
    for (const auto c : lit) EXPECT_FALSE(Glows(*board, c.x, c.y));
    driver.advanceSeconds(0.2);
    for (const auto c : lit) EXPECT_TRUE(Glows(*board, c.x, c.y)) << "cell (" << c.x << "," << c.y << ")";
    EXPECT_TRUE(Inside(board).lightList.empty());
}

TEST_F(BoardHintsTest, ATouchBeforeTheGlowCancelsItAndAPassOfATutorialShowsNone) {
    AddSmartDrop();
    Board::Board* board = MakeBoard(Level({"BBOB"}, 6));
    driver.advance(1);
    const Cells lit = Inside(board).lightList;
    ASSERT_FALSE(lit.empty());
    GiveMaterials(*board);
    // Two seconds before the touch and two after make four in all, so a timer that had survived
    // the touch would have passed its three seconds.
    driver.advanceSeconds(2.0);
    Board::Board::OnPotentielMatchPutOff.raise();
    EXPECT_EQ(Inside(board).lightList, lit) << "the hint keeps its cells";
    driver.advanceSeconds(2.0);
    for (const auto c : lit) EXPECT_FALSE(Glows(*board, c.x, c.y));

    // While a lesson runs: no hint timers at all, and no shuffle either.
    TutorialManagerEvents::OnSetTutorialType.attach(this, [] { return Enums::TutorialType::Beginning; });
    // An empty hint is what makes PotentialDotLight shuffle in the tests below. Clearing it here
    // means that the running tutorial alone holds the shuffle back.
    Inside(board).lightList.clear();
    EventSpy<UIManager::GameMaskPanel> cover(UIManager::onMaskPanel);
    Inside(board).PotentialDotLight(true);
    driver.advanceSeconds(3.5);
    EXPECT_EQ(cover.count(), 0u);
    EXPECT_EQ(board->gameType, GameType::Wait);
}

// ---- Shuffle ---------------------------------------------------------------------------------

TEST_F(BoardHintsTest, ABoardWithoutASlideShufflesItsDotsAndIsCheckedAgain) {
    // No colour occurs more than twice, so no arrangement can line up three. The match pass after
    // the shuffle therefore removes nothing, and the counts can be compared.
    Board::Board* board = BuildBoard(Level({
        "RGY",
        "OXP",
        "BYG",
    }));
    GameObject* box = board->matchArray(1, 1).get();
    const auto before = ColourCounts(*board);
    board->gameType = GameType::Wait;
    EventSpy<UIManager::GameMaskPanel> cover(UIManager::onMaskPanel);
    EventSpy<SmartDrop::GameSmartDrop> checks(SmartDrop::OnSmartDrop);
    // The empty list tells the board that no slide is left. The call then takes the turn at once:
    // the state becomes Play and the mask goes up before any time has passed.
    Inside(board).lightList.clear();
    Inside(board).PotentialDotLight(true);
    EXPECT_EQ(board->gameType, GameType::Play);
    ASSERT_EQ(cover.count(), 1u);
    EXPECT_TRUE(std::get<0>(cover.last()));

    // Just past the 0.1 s wait before the shuffle, while the pieces are still moving. The next
    // step brings the total to 0.72 s, by which time the moves have ended and the check has run.
    driver.advanceSeconds(0.12);
    EXPECT_EQ(checks.count(), 0u) << "checked before the shuffle's moves ended";
    driver.advanceSeconds(0.6);
    ASSERT_EQ(checks.count(), 1u);
    EXPECT_FALSE(std::get<1>(checks.last()).isSmart);
    EXPECT_EQ(board->gameType, GameType::Play) << "the shuffle's match pass ends the turn";

    EXPECT_EQ(ColourCounts(*board), before);
    EXPECT_EQ(board->matchArray(1, 1).get(), box) << "a fixed piece moved";
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            const Dot* piece = PieceAt(*board, x, y);
            ASSERT_NE(piece, nullptr);
            // A shuffled piece is recorded in three places that must agree: its slot in the
            // board's array, the position of its transform and, for dots, its own x and y.
            const auto at = piece->transform()->position();
            EXPECT_NEAR(at.x, x, 1e-4);
            EXPECT_NEAR(at.y, y, 1e-4);
            if (piece->tileKind != TileKind::Dot) continue;
            EXPECT_EQ(piece->x, x);
            EXPECT_EQ(piece->y, y);
        }
    }
}

// The shuffle is put off by 0.1 s, and the state of the board can change in between. A piece
// pressed in that gap must stop it.
TEST_F(BoardHintsTest, TheTimersShuffleWaitsForNoFingerOnThePiece) {
    Board::Board* board = BuildBoard(Level({"RGY", "OBP"}));
    board->gameType = GameType::Wait;
    EventSpy<SmartDrop::GameSmartDrop> checks(SmartDrop::OnSmartDrop);
    Inside(board).PotentialDotLight(true);
    // PotentialDotLight has just switched the state to Play. Setting it back leaves the held piece
    // as the reason for not shuffling.
    board->gameType = GameType::Wait; // as the end of the turn leaves it
    Inside(board).firstDot = PieceAt(*board, 0, 0); // a press within the 0.1 s
    driver.advanceSeconds(1.0);
    EXPECT_EQ(checks.count(), 0u) << "the board shuffled under a held piece";
    EXPECT_EQ(board->gameType, GameType::Wait);
}

TEST_F(BoardHintsTest, ASpecialPieceStopsTheAutomaticShuffleButNotTheJokers) {
    Board::Board* board = BuildBoard(Level({"RGM", "BYO"}));
    // Building the board is enough to set the flag, and the automatic path below depends on it.
    ASSERT_TRUE(Inside(board).isBoardInBomb);
    std::map<std::pair<int, int>, GameObject*> layout;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) layout[{x, y}] = board->matchArray(x, y).get();
    EventSpy<SmartDrop::GameSmartDrop> checks(SmartDrop::OnSmartDrop);
    Inside(board).PotentialDotLight(true);
    driver.advanceSeconds(1.0);
    EXPECT_EQ(checks.count(), 0u);
    for (const auto& [cell, object] : layout) EXPECT_EQ(board->matchArray(cell.first, cell.second).get(), object);

    // Called directly, as the joker does, the shuffle runs although the same bomb is still on the
    // board.
    Inside(board).BoardShuffler(true);
    driver.advanceSeconds(1.0);
    EXPECT_EQ(checks.count(), 1u);
    std::set<GameObject*> now;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) now.insert(board->matchArray(x, y).get());
    // Compared as sets of objects, because the new order is not fixed and a piece may end up where
    // it was. A lost or doubled piece would still make the sets differ.
    std::set<GameObject*> then;
    for (const auto& [cell, object] : layout) then.insert(object);
    EXPECT_EQ(now, then) << "the bomb moves with the dots; nothing is lost";
}

TEST_F(BoardHintsTest, TheDebugShuffleKeyActsOnlyWhileTheBoardWaits) {
    Board::Board* board = BuildBoard(Level({"RGM", "BYO"}));
    Inside(board).debugKeys = true;
    EventSpy<SmartDrop::GameSmartDrop> checks(SmartDrop::OnSmartDrop);
    // Play has to come first: both rounds share one spy, and the count of zero can be expected
    // only before a shuffle has run.
    for (GameType state : {GameType::Play, GameType::Wait}) {
        SCOPED_TRACE(static_cast<int>(state));
        board->gameType = state;
        Platform::ScriptedInput::KeyDown(Platform::Key::Space);
        driver.advance(2);
        // Released before the next round, so that its KeyDown is a new press and not a key still
        // held.
        Platform::ScriptedInput::KeyUp(Platform::Key::Space);
        driver.advanceSeconds(1.0);
        // As the shuffle joker: the bomb on the board does not stop it, and
        // the shuffle ends in a potential check (then its turn's own).
        if (state == GameType::Play) {
            EXPECT_EQ(checks.count(), 0u);
        } else {
            EXPECT_GE(checks.count(), 1u);
        }
    }
}

// Two boxes and a blank leave no piece that may move. The mask is raised and then taken down
// again, and the state returns to Wait, so the player is not locked out.
TEST_F(BoardHintsTest, AShuffleWithNothingToMoveGivesTheBoardBack) {
    Board::Board* board = BuildBoard(Level({"X.X"}));
    board->gameType = GameType::Wait;
    EventSpy<UIManager::GameMaskPanel> cover(UIManager::onMaskPanel);
    Inside(board).PotentialDotLight(true);
    driver.advanceSeconds(0.3);
    EXPECT_EQ(board->gameType, GameType::Wait);
    ASSERT_GE(cover.count(), 2u);
    EXPECT_FALSE(std::get<0>(cover.last()));
}

} // namespace
} // namespace Ostrel::Testing
