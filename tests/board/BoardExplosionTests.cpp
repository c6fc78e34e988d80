// Explosions of the special pieces: a bomb's square, a rocket's sweep along
// its line, and the merges bomb + bomb, rocket + rocket, rocket + bomb and
// big bomb + big bomb. Each hits its cells in a fixed order at fixed times,
// sets off the special pieces it reaches, and the last explosion of the
// turn to end starts the one refill.
//
// A hit is seen when it removes a bare piece (the board announces each
// removed cell); the time is measured from the tap, in game time driven at
// 1/60 s frames.

#include "board/BoardFixture.h"
#include "events/HapticManagerEvents.h"
#include "events/PopUpManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "pieces/SmartDrop.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace Ostrel::Testing {
namespace {

using Enums::DotType;
using Enums::GameType;
using Enums::HapticTypes;
using Enums::SoundType;
using Enums::TileKind;
using Platform::GameObject;
using Platform::Vector2Int;
using PopUp::PopUpManagerEvents;

constexpr double kFrame = 1.0 / 60.0;

struct Hit {
    Vector2Int cell;
    double at; // seconds after the tap
};

std::string Describe(const std::vector<Hit>& hits) {
    std::string text;
    for (const Hit& h : hits) {
        text += "(" + std::to_string(h.cell.x) + "," + std::to_string(h.cell.y) + ")@" +
                std::to_string(static_cast<int>(std::lround(h.at * 1000.0))) + "ms ";
    }
    return text;
}

// Same cells in the same order, each within a frame's rounding of its time.
void ExpectHits(const std::vector<Hit>& seen, const std::vector<Hit>& expected) {
    bool same = seen.size() == expected.size();
    for (std::size_t i = 0; same && i < seen.size(); ++i) {
        same = seen[i].cell == expected[i].cell && std::abs(seen[i].at - expected[i].at) < kFrame / 2;
    }
    EXPECT_TRUE(same) << "seen:     " << Describe(seen) << "\nexpected: " << Describe(expected);
}

// A board of plain dots, no two neighbours alike; rows top to bottom as in
// level text, special pieces and holes written over it afterwards.
std::vector<std::string> Plain(int width, int height) {
    const std::string colours = "BGOPRY";
    std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), 'B'));
    for (int r = 0; r < height; ++r) {
        for (int x = 0; x < width; ++x) rows[r][x] = colours[static_cast<std::size_t>((x + 2 * r) % 5)];
    }
    return rows;
}

// Writes `c` into cell (x, y) (y counted from the bottom) of level text.
void Put(std::vector<std::string>& rows, int x, int y, char c) {
    rows[rows.size() - 1 - static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = c;
}

class BoardExplosionTest : public BoardTest {
protected:
    BoardExplosionTest() {
        GameObject::Create("SmartDrop")->AddComponent<SmartDrop>();
        Board::Board::OnCleanBubbleIfSizeMatches.attach(this, [this](int x, int y) {
            // What the refill removes is no longer the explosion's.
            if (!recording || !refills.empty()) return;
            if (std::find(sources.begin(), sources.end(), Vector2Int(x, y)) != sources.end()) return;
            hits.push_back({{x, y}, Since()});
        });
        UserInterface::UIManagerEvents::onMoveCountText.attach(this, [this](int) { refills.push_back(Since()); });
    }
    ~BoardExplosionTest() override {
        Board::Board::OnCleanBubbleIfSizeMatches.detachAll(this);
        UserInterface::UIManagerEvents::onMoveCountText.detachAll(this);
    }

    // Neighbours known, as after a slide: the tap looks for a partner among them.
    Board::Board* Ready(const std::vector<std::string>& rows, int level = 1) {
        Board::Board* board = BuildPlaying(rows, level);
        Inside(board).SetNeighBours(true);
        return board;
    }

    // The tap on (x, y) as the release hands it over, after the glide: the
    // piece and its cell remembered, then ChooseBomb. Hits are recorded from
    // here on, leaving out the tapped piece's cell and those of its special
    // neighbours (a merge's partner): they go off rather than being hit.
    void Tap(Board::Board& board, int x, int y) {
        Dot* piece = PieceAt(board, x, y);
        ASSERT_NE(piece, nullptr);
        sources = {{x, y}};
        for (const auto& neighbour : piece->around) {
            if (const Dot* other = neighbour ? neighbour->GetComponent<Dot>() : nullptr) {
                if (other->itemType == Enums::ItemType::SpecialDot) sources.push_back({other->x, other->y});
            }
        }
        board.gameType = GameType::Play;
        Inside(board).firstDot = piece;
        Inside(board).firstDotStartPos = {x, y};
        Inside(board).isLocking = true;
        tappedAt = Platform::Time::timeAsDouble();
        recording = true;
        Inside(board).ChooseBomb(piece);
    }

    double Since() const { return Platform::Time::timeAsDouble() - tappedAt; }

    // Frames up to `seconds` after the tap.
    void RunTo(double seconds) {
        while (Since() < seconds - kFrame / 2) driver.advance(1);
    }

    // Hits up to the first refill.
    const std::vector<Hit>& HitsBeforeRefill() const { return hits; }

    void ExpectOneRefillAt(double seconds) {
        ASSERT_FALSE(refills.empty()) << "no refill started";
        EXPECT_EQ(refills.size(), 1u) << "a second refill started " << refills[1] << " s after the tap";
        EXPECT_NEAR(refills.front(), seconds, kFrame / 2);
    }

    // The next case of a table starts on a fresh board and empty records.
    void EndCase(Board::Board* board) {
        recording = false;
        hits.clear();
        refills.clear();
        GameObject::Destroy(board->gameObject());
        driver.advance(1);
    }

    bool recording = false;
    double tappedAt = 0.0;
    std::vector<Vector2Int> sources;
    std::vector<Hit> hits;
    std::vector<double> refills; // seconds after the tap at which a move was spent
};

// ---- Lone pieces ---------------------------------------------------------------------------------

TEST_F(BoardExplosionTest, ALonePieceHitsItsCellsInOrderAndHandsOverWhenItsSweepEnds) {
    struct Case {
        const char* name;
        int width, height;
        char piece;
        Vector2Int at;
        std::vector<Hit> hits;
        double refill;
    };
    const Case cases[] = {
        {"bomb: its square at once after 0.6 s, column by column",
         5, 5, 'b', {2, 2},
         {{{1, 1}, 0.6}, {{1, 2}, 0.6}, {{1, 3}, 0.6}, {{2, 1}, 0.6}, {{2, 3}, 0.6}, {{3, 1}, 0.6}, {{3, 2}, 0.6},
          {{3, 3}, 0.6}},
         0.6},
        {"bomb in a corner: only the cells of its square on the board",
         5, 5, 'b', {0, 0},
         {{{0, 1}, 0.6}, {{1, 0}, 0.6}, {{1, 1}, 0.6}},
         0.6},
        {"row rocket at the left edge: one cell to the right each step, none to the left",
         7, 3, 'h', {0, 1},
         {{{1, 1}, 0.05}, {{2, 1}, 0.10}, {{3, 1}, 0.15}, {{4, 1}, 0.20}, {{5, 1}, 0.25}, {{6, 1}, 0.30}},
         0.35},
        {"row rocket in the middle: right then left each step",
         5, 3, 'h', {2, 1},
         {{{3, 1}, 0.05}, {{1, 1}, 0.05}, {{4, 1}, 0.10}, {{0, 1}, 0.10}},
         0.25},
        {"column rocket: up then down each step, as long as the board is tall",
         3, 7, 'v', {1, 3},
         {{{1, 4}, 0.05}, {{1, 2}, 0.05}, {{1, 5}, 0.10}, {{1, 1}, 0.10}, {{1, 6}, 0.15}, {{1, 0}, 0.15}},
         0.35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = Plain(c.width, c.height);
        Put(rows, c.at.x, c.at.y, c.piece);
        Board::Board* board = Ready(rows);
        Tap(*board, c.at.x, c.at.y);
        RunTo(c.refill - kFrame);
        EXPECT_TRUE(refills.empty()) << "the refill came early";
        EXPECT_EQ(Inside(board)._explosionsRunning, 1);
        RunTo(c.refill + 0.1);
        ExpectHits(HitsBeforeRefill(), c.hits);
        ExpectOneRefillAt(c.refill);
        EXPECT_EQ(Inside(board)._explosionsRunning, 0);
        EXPECT_TRUE(Inside(board).allBombsList.empty());
        EndCase(board);
    }
}

TEST_F(BoardExplosionTest, ARocketGoesOnPastCellsThatStopABlastAndLeavesThemStanding) {
    // Row 1: rocket, dot, hole, wall, toy, basket, empty cell, dot, letter, dot.
    auto rows = Plain(10, 3);
    Put(rows, 0, 1, 'h');
    Put(rows, 2, 1, '.');
    Put(rows, 6, 1, 'E');
    Board::Board* board = Ready(rows);
    board->spaceEnum(3, 1) = TileKind::Wall;
    PieceAt(*board, 4, 1)->tileKind = TileKind::Toy;
    board->spaceEnum(5, 1) = TileKind::Basket;
    PieceAt(*board, 8, 1)->tileKind = TileKind::Letter;
    std::vector<Platform::Ref<GameObject>> standing;
    for (const int x : {3, 4, 5, 8}) standing.push_back(board->matchArray(x, 1));

    Tap(*board, 0, 1);
    RunTo(0.5);
    // Whether the empty cell's placeholder goes is the damage's business
    // (the refill clears it either way); the sweep goes on past it.
    std::vector<Hit> seen = HitsBeforeRefill();
    std::erase_if(seen, [](const Hit& h) { return h.cell == Vector2Int{6, 1}; });
    ExpectHits(seen, {{{1, 1}, 0.05}, {{7, 1}, 0.35}, {{9, 1}, 0.45}});
    ExpectOneRefillAt(0.5);
    for (const auto& piece : standing) {
        ASSERT_TRUE(piece);
        EXPECT_FALSE(piece->isDestroyRequested()) << piece->name();
    }
}

TEST_F(BoardExplosionTest, ABombInARocketsPathGoesOffWhenReachedAndTheTurnHandsOverAfterIt) {
    auto rows = Plain(7, 3);
    Put(rows, 0, 1, 'h');
    Put(rows, 3, 1, 'b');
    Board::Board* board = Ready(rows);
    Tap(*board, 0, 1);
    EXPECT_EQ(Inside(board).allBombsList, (CellList{{0, 1}, {3, 1}})) << "the bomb is listed before the first blast";

    RunTo(0.35);
    EXPECT_EQ(Inside(board)._explosionsRunning, 1) << "the rocket has handed over, the bomb still runs";
    EXPECT_EQ(Inside(board).allBombsList, (CellList{{3, 1}}));
    EXPECT_TRUE(refills.empty());
    RunTo(0.9);
    ExpectHits(HitsBeforeRefill(), {
                                       {{1, 1}, 0.05},
                                       {{2, 1}, 0.10},
                                       {{3, 1}, 0.15}, // the bomb, set off
                                       {{4, 1}, 0.20},
                                       {{5, 1}, 0.25},
                                       {{6, 1}, 0.30},
                                       {{2, 0}, 0.75}, // its square, 0.6 s later
                                       {{2, 2}, 0.75},
                                       {{3, 0}, 0.75},
                                       {{3, 2}, 0.75},
                                       {{4, 0}, 0.75},
                                       {{4, 2}, 0.75},
                                   });
    ExpectOneRefillAt(0.75);
    EXPECT_EQ(Inside(board)._explosionsRunning, 0);
}

TEST_F(BoardExplosionTest, ALonePieceShowsItsEffectUnderTheBoardsParentAndPlaysItsCues) {
    GameObject* scene = GameObject::Create("GameScene");
    auto rows = Plain(5, 5);
    Put(rows, 1, 1, 'b');
    Put(rows, 3, 3, 'v');
    Board::Board* board = Ready(rows);
    board->transform()->SetParent(scene->transform());
    EventSpy bombs(PopUpManagerEvents::onBombVFX);
    EventSpy rockets(PopUpManagerEvents::onRocketVFX);
    EventSpy sounds(Sound::SoundManagerEvents::onSFX);
    EventSpy haptics(Haptic::HapticManagerEvents::OnHaptic);

    Tap(*board, 1, 1);
    ASSERT_EQ(bombs.count(), 1u);
    EXPECT_EQ(bombs.last(), std::make_tuple(1, 1, scene));
    EXPECT_EQ(haptics.last(), std::make_tuple(HapticTypes::Long));
    EXPECT_EQ(sounds.last(), std::make_tuple(SoundType::Bomb, 1.0f));
    RunTo(0.6);
    EXPECT_EQ(haptics.last(), std::make_tuple(HapticTypes::BombHaptic));
    RunTo(3.0);

    Tap(*board, 3, 3);
    ASSERT_EQ(rockets.count(), 1u);
    EXPECT_EQ(rockets.last(), std::make_tuple(5, 5, 3, 3, Enums::RocketType::Vertical, scene));
    EXPECT_EQ(sounds.last(), std::make_tuple(SoundType::Rocket, 0.0f));
    EXPECT_EQ(haptics.last(), std::make_tuple(HapticTypes::RocketHaptic));
}

// ---- Merges --------------------------------------------------------------------------------------

TEST_F(BoardExplosionTest, TwoBombsBlastSevenBySevenWidenedTowardsThePartner) {
    // The tapped bomb at (5, 5) of an 11 x 11 board; the partner beside it.
    struct Case {
        const char* name;
        Vector2Int partner;
        int left, right, bottom, top;
    };
    const Case cases[] = {
        {"tapped right of the partner", {4, 5}, 1, 8, 2, 8},
        {"tapped left of the partner", {6, 5}, 2, 9, 2, 8},
        {"tapped above the partner", {5, 4}, 2, 8, 1, 8},
        {"tapped below the partner", {5, 6}, 2, 8, 2, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = Plain(11, 11);
        Put(rows, 5, 5, 'b');
        Put(rows, c.partner.x, c.partner.y, 'b');
        Board::Board* board = Ready(rows);
        EventSpy blast(PopUpManagerEvents::OnBombPlusVFX);
        Tap(*board, 5, 5);
        RunTo(0.3);
        EXPECT_EQ(blast.count(), 1u);
        RunTo(0.9 - kFrame);
        EXPECT_TRUE(HitsBeforeRefill().empty());
        RunTo(1.0);
        std::vector<Hit> expected;
        for (int x = c.left; x <= c.right; ++x) {
            for (int y = c.bottom; y <= c.top; ++y) {
                const Vector2Int cell{x, y};
                if (cell != Vector2Int{5, 5} && cell != c.partner) expected.push_back({cell, 0.9});
            }
        }
        ExpectHits(HitsBeforeRefill(), expected);
        ExpectOneRefillAt(0.9);
        EndCase(board);
    }
}

TEST_F(BoardExplosionTest, TwoRocketsSweepTheMergeCellsRowAndColumnAcrossTheWholeBoard) {
    // 7 wide and 9 tall: the column reaches further than the row.
    auto rows = Plain(7, 9);
    Put(rows, 3, 4, 'h');
    Put(rows, 3, 5, 'v');
    Board::Board* board = Ready(rows);
    Tap(*board, 3, 4);
    RunTo(1.0);
    ExpectHits(HitsBeforeRefill(), {
                                       {{4, 4}, 0.35}, {{2, 4}, 0.35}, {{3, 3}, 0.35},
                                       {{5, 4}, 0.40}, {{1, 4}, 0.40}, {{3, 6}, 0.40}, {{3, 2}, 0.40},
                                       {{6, 4}, 0.45}, {{0, 4}, 0.45}, {{3, 7}, 0.45}, {{3, 1}, 0.45},
                                       {{3, 8}, 0.50}, {{3, 0}, 0.50},
                                   });
    ExpectOneRefillAt(0.3 + 9 * 0.05);
}

TEST_F(BoardExplosionTest, ARocketAndABombClearACrossThreeCellsWide) {
    // Each cell of the cross goes at the first step whose reach covers it:
    // its distance from the merge cell along the arm it lies on.
    struct Case {
        const char* name;
        int width, height;
        Vector2Int tapped, partner;
    };
    const Case cases[] = {
        {"on a square board", 7, 7, {3, 3}, {4, 3}},
        {"on a board taller than wide the arms reach width - 1 cells", 5, 9, {2, 2}, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = Plain(c.width, c.height);
        Put(rows, c.tapped.x, c.tapped.y, 'h');
        Put(rows, c.partner.x, c.partner.y, 'b');
        Board::Board* board = Ready(rows);
        Tap(*board, c.tapped.x, c.tapped.y);
        const double end = 1.0 + c.width * 0.05;
        RunTo(end + 0.05);
        const std::vector<Hit> seen = HitsBeforeRefill();
        const int fx = c.tapped.x;
        const int fy = c.tapped.y;
        for (int x = 0; x < c.width; ++x) {
            for (int y = 0; y < c.height; ++y) {
                const Vector2Int cell{x, y};
                if (cell == c.tapped || cell == c.partner) continue;
                int step = c.width; // not reached
                if (std::abs(y - fy) <= 1) step = std::min(step, std::abs(x - fx));
                if (std::abs(x - fx) <= 1) step = std::min(step, std::abs(y - fy));
                const auto it = std::find_if(seen.begin(), seen.end(), [&](const Hit& h) { return h.cell == cell; });
                SCOPED_TRACE("cell (" + std::to_string(x) + "," + std::to_string(y) + ")");
                if (step >= c.width) {
                    EXPECT_EQ(it, seen.end());
                } else {
                    ASSERT_NE(it, seen.end());
                    EXPECT_NEAR(it->at, 1.0 + 0.05 * step, kFrame / 2);
                }
            }
        }
        ExpectOneRefillAt(end);
        EndCase(board);
    }
}

TEST_F(BoardExplosionTest, TheCrossHitsTheCellsBesideTheMergeCellTwiceInItsFirstStep) {
    // From level 25 every hit on a red dot adds a collectible, also a second
    // hit on a dot already removed in the same frame.
    auto rows = Plain(7, 7);
    for (auto& row : rows) std::replace(row.begin(), row.end(), 'R', 'Y');
    Put(rows, 3, 3, 'h');
    Put(rows, 4, 3, 'b');
    Put(rows, 3, 2, 'R'); // below the merge cell
    Put(rows, 3, 6, 'R'); // three cells up the column
    Board::Board* board = Ready(rows, 25);
    Tap(*board, 3, 3);
    RunTo(1.0);
    EXPECT_EQ(Inside(board)._stableCount, 2);
    RunTo(1.1); // the dot below went in the first step: the later ones find nothing there
    EXPECT_EQ(Inside(board)._stableCount, 2);
    RunTo(1.15);
    EXPECT_EQ(Inside(board)._stableCount, 3);
}

TEST_F(BoardExplosionTest, TheRocketAndBombEffectShrinksAndGoesBeforeTheCrossAndTheTappedPieceHides) {
    auto rows = Plain(5, 5);
    Put(rows, 2, 2, 'v');
    Put(rows, 2, 3, 'b');
    for (const bool withEffect : {true, false}) {
        SCOPED_TRACE(withEffect ? "an effect service answers" : "no effect service");
        Board::Board* board = Ready(rows);
        const Platform::Ref<GameObject> tapped = board->matchArray(2, 2);
        GameObject* effect = nullptr;
        EventSpy merge(PopUpManagerEvents::OnSpecialBombMergeAnim);
        EventSpy cross(PopUpManagerEvents::OnSpecialRocketVFX);
        EventSpy haptics(Haptic::HapticManagerEvents::OnHaptic);
        if (withEffect) {
            merge.answerWith([&effect] {
                effect = GameObject::Create("MergeEffect");
                return PopUpManagerEvents::ObjectRef(effect);
            });
        }
        Tap(*board, 2, 2);
        RunTo(0.3);
        ASSERT_EQ(merge.count(), 1u);
        EXPECT_EQ(merge.last(), std::make_tuple(2, 2, Enums::Direction::Vertical, DotType::Bomb));
        ASSERT_TRUE(tapped);
        EXPECT_FALSE(tapped->activeSelf());
        EXPECT_EQ(haptics.last(), std::make_tuple(HapticTypes::SpecialRocketHaptic));
        RunTo(0.45);
        if (withEffect) {
            EXPECT_NEAR(effect->transform()->localScale().x, 0.3f, 1e-4f);
            EXPECT_NEAR(effect->transform()->localScale().z, 0.0f, 1e-4f);
        }
        const Platform::Ref<GameObject> shown = effect;
        RunTo(1.0 - kFrame);
        EXPECT_EQ(cross.count(), 0u);
        EXPECT_EQ(static_cast<bool>(shown), withEffect);
        RunTo(1.0);
        ASSERT_EQ(cross.count(), 1u);
        EXPECT_EQ(cross.last(), std::make_tuple(5, 5, 2, 2));
        EXPECT_FALSE(shown);
        RunTo(1.3);
        ExpectOneRefillAt(1.25);
        EndCase(board);
    }
}

TEST_F(BoardExplosionTest, TwoBigBombsClearEveryPieceOfTheBoardAfterThreeSeconds) {
    auto rows = Plain(5, 5);
    Put(rows, 2, 2, 'x');
    Put(rows, 3, 2, 'x');
    Put(rows, 0, 4, '.');
    Put(rows, 4, 0, '.');
    Board::Board* board = Ready(rows);
    GameObject* effect = nullptr;
    EventSpy merge(PopUpManagerEvents::OnBigBombPlusMergeAnim);
    merge.answerWith([&effect] {
        effect = GameObject::Create("BigMergeEffect");
        return PopUpManagerEvents::ObjectRef(effect);
    });
    EventSpy blast(PopUpManagerEvents::OnBigBombVFX);
    const Platform::Ref<Dot> tapped = PieceAt(*board, 2, 2);

    Tap(*board, 2, 2);
    RunTo(0.3);
    ASSERT_EQ(merge.count(), 1u);
    EXPECT_EQ(merge.last(), std::make_tuple(2, 2, Enums::Direction::Horizontal));
    ASSERT_TRUE(tapped && tapped->sprite);
    EXPECT_FALSE(tapped->sprite->enabled());
    RunTo(3.3 - kFrame);
    EXPECT_TRUE(HitsBeforeRefill().empty());
    RunTo(3.3);
    std::vector<Hit> expected;
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            const Vector2Int cell{x, y};
            if (cell == Vector2Int{0, 4} || cell == Vector2Int{4, 0} || cell == Vector2Int{2, 2} ||
                cell == Vector2Int{3, 2})
                continue;
            expected.push_back({cell, 3.3});
        }
    }
    ExpectHits(HitsBeforeRefill(), expected);
    ASSERT_EQ(blast.count(), 1u);
    EXPECT_EQ(blast.last(), std::make_tuple(2, 2));
    ExpectOneRefillAt(3.3);
    // The merge effect outlives the blast by a second.
    ASSERT_NE(effect, nullptr);
    const Platform::Ref<GameObject> lingering = effect;
    RunTo(4.3 - 2 * kFrame);
    EXPECT_TRUE(lingering);
    RunTo(4.3 + 2 * kFrame);
    EXPECT_FALSE(lingering);
}

TEST_F(BoardExplosionTest, TwoBigBombsAlsoDamageTheNeighboursOfTheCellsTheyHit) {
    // A crate of two layers: the dot left of it, hit first, takes one layer
    // off as a neighbour; the direct hit takes the other.
    auto rows = Plain(5, 5);
    Put(rows, 0, 0, 'x');
    Put(rows, 1, 0, 'x');
    Board::Board* board = Ready(rows);
    const Platform::Ref<Dot> crate = PieceAt(*board, 3, 3);
    crate->tileKind = crate->_defaultTileType = TileKind::Box;
    crate->dotType = crate->_defaultDotType = DotType::Box;
    crate->breakableCount = 2;
    crate->_breakableVisual = GameObject::Create("Layers", crate->transform());
    for (int i = 0; i < 2; ++i) GameObject::Create("Layer", crate->_breakableVisual->transform());
    board->spaceEnum(3, 3) = TileKind::Box;
    Tap(*board, 0, 0);
    RunTo(3.3);
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->breakableCount, 0);
}

TEST_F(BoardExplosionTest, EveryMergeEndsItsTurnWithOneRefillAfterTheLastPieceItSetOff) {
    // Each merge reaches a third piece; the refill waits for that one too.
    struct Case {
        const char* name;
        int width, height;
        char tapped, partner, chained;
        Vector2Int chainedAt;
        double refill;
    };
    const Case cases[] = {
        {"bomb + bomb, a bomb in the block", 7, 7, 'b', 'b', 'b', {0, 3}, 0.9 + 0.6},
        {"rocket + rocket, a bomb two cells along the row", 7, 9, 'h', 'v', 'b', {5, 3}, 0.3 + 0.1 + 0.6},
        {"rocket + bomb, a bomb two cells along the cross", 7, 7, 'h', 'b', 'b', {5, 4}, 1.0 + 0.1 + 0.6},
        {"big bomb + big bomb, a row rocket anywhere", 7, 7, 'x', 'x', 'h', {0, 0}, 3.3 + 0.35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = Plain(c.width, c.height);
        Put(rows, 3, 3, c.tapped);
        Put(rows, 3, 4, c.partner);
        Put(rows, c.chainedAt.x, c.chainedAt.y, c.chained);
        Board::Board* board = Ready(rows);
        const Platform::Ref<GameObject> tapped = board->matchArray(3, 3);
        const Platform::Ref<GameObject> partner = board->matchArray(3, 4);
        Tap(*board, 3, 3);
        EXPECT_EQ(Inside(board).allBombsList.size(), 3u);
        RunTo(c.refill - kFrame);
        EXPECT_TRUE(refills.empty());
        EXPECT_TRUE(tapped && partner) << "the merged pair stays until the refill";
        RunTo(c.refill + 0.1);
        ExpectOneRefillAt(c.refill);
        EXPECT_FALSE(tapped);
        EXPECT_FALSE(partner);
        EXPECT_EQ(Inside(board)._explosionsRunning, 0);
        EXPECT_TRUE(Inside(board).allBombsList.empty());
        EXPECT_TRUE(Inside(board).checkBombList.empty());
        EXPECT_EQ(log.count(Platform::LogType::Warning), 0) << "a listed piece never went off";
        EndCase(board);
    }
}

} // namespace
} // namespace Ostrel::Testing
