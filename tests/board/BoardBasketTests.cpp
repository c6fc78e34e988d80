// Toys, letters and their baskets on a built board: which baskets a piece of
// the pressed run aims at, how close a slide must bring it, the catch from
// the cell above at the start of a match pass, when each goal is counted, and
// a level that ends while a toy is still flying to its basket.

#include "board/BoardCamera.h"
#include "board/BoardFixture.h"
#include "pieces/Basket.h"
#include "pieces/Letter.h"
#include "pieces/LetterBasket.h"
#include "pieces/PopUpManager.h"
#include "pieces/SmartDrop.h"
#include "pieces/Toy.h"
#include "foundation/InputManager.h"
#include "platform/input/ScriptedInput.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Ostrel::Testing {
namespace {

using Board::Board;
using Enums::Direction;
using Enums::GameStatus;
using Platform::GameObject;
using Platform::Vector2Int;
using Platform::Vector3;

// A board whose goals are a toy or a letter; the effects service flies the
// toys (without pictures, so each lands after its flight time).
class BasketTest : public BoardTest {
protected:
    BasketTest() { GameObject::Create("PopUpManager")->AddComponent<PopUp::PopUpManager>(); }

    // Rows top to bottom as in the fixture; `letters` puts a character on
    // cells (x, y, text) and turns the basket cells among them into letter
    // baskets.
    struct LetterCell {
        int x;
        int y;
        std::string text;
    };
    Board* Build(const std::vector<std::string>& rows, int toys, int letters,
                 const std::vector<LetterCell>& cells = {}) {
        auto level = LevelFrom(rows);
        level->toyCount = toys;
        level->letterCount = letters;
        for (const LetterCell& c : cells) {
            DotInfo& cell = level->column(c.x)[static_cast<std::size_t>(c.y)];
            cell.letter = c.text;
            if (rows[rows.size() - 1 - static_cast<std::size_t>(c.y)][static_cast<std::size_t>(c.x)] == 'k') {
                cell.dotObject = Platform::ObjectTemplates::Get("LetterBasket");
            }
        }
        board = BuildBoard(level);
        board->moveCount = 10;
        driver.advanceSeconds(1.1);
        board->gameType = Enums::GameType::Wait;
        return board;
    }

    template <class T>
    T* At(int x, int y) {
        Dot* piece = PieceAt(*board, x, y);
        return piece ? piece->GetComponent<T>() : nullptr;
    }

    // The press gathered `piece`'s row and column: every toy and letter in
    // the run notes its targets.
    void Press(Dot* piece) {
        ObjectList run{piece->gameObject()};
        Board::onFindBasketTiles.raise(run, board->spaceEnum, board->levelWidth(), board->levelHeight());
        Board::onLetterFindBasketTiles.raise(run, board->spaceEnum, board->levelWidth(), board->levelHeight(),
                                             board->matchArray);
    }

    // The catch that opens a match pass, with lists of its own.
    struct Catch {
        ObjectList current;
        std::vector<int> columns;
        CellList cells;
    };
    Catch CatchFromAbove() {
        Catch c{board->currentDots, {}, {}};
        Board::onBasketCatchToy.raise(board->matchArray, c.current, c.columns, c.cells, board->levelHeight());
        Board::onLetterBasketCatchToy.raise(board->matchArray, c.current, c.columns, c.cells, board->levelHeight());
        return c;
    }

    static bool InList(const ObjectList& list, const Dot* piece) {
        for (const auto& entry : list) {
            if (entry.get() == piece->gameObject()) return true;
        }
        return false;
    }

    static int VisibleGhosts(const Dot& piece) {
        int n = 0;
        for (GameObject* ghost : piece.ghostObJHolder->gameObject()->children()) n += ghost->activeSelf();
        return n;
    }

    Board* board = nullptr;
};

// ---- Entering during a slide ---------------------------------------------------------------

struct DistanceCase {
    const char* name;
    char piece;     // 't' toy, 'l' letter
    float distance; // from the basket along the row
    bool enters;
    bool ghostsHidden;
};

void PrintTo(const DistanceCase& c, std::ostream* out) {
    *out << c.name << ": " << c.piece << " at " << c.distance << " from its basket";
}

class EnterDistanceTest : public BasketTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(EnterDistanceTest, APieceEntersItsBasketOnlyWithinItsDistanceAndHidesItsGhostsFirst) {
    const DistanceCase& c = GetParam();
    const bool toy = c.piece == 't';
    std::vector<LetterCell> letters;
    if (!toy) letters = {{0, 1, "A"}, {3, 1, "A"}};
    Build({"GBRY", std::string(1, c.piece) + "OGk", "YGBR"}, toy ? 1 : 0, toy ? 0 : 1, letters);
    auto* piece = At<BasketSeeker>(0, 1);
    ASSERT_NE(piece, nullptr);
    piece->SetGhostOBJ(board->levelWidth(), 0);
    Press(piece);
    ASSERT_EQ(piece->lineTargetList, (std::vector<Vector2Int>{{3, 1}}));
    EXPECT_EQ(VisibleGhosts(*piece), 2);

    piece->transform()->setPosition(Vector3(3.0f - c.distance, 1.0f, 0.0f));
    piece->BasketDistance(Direction::Horizontal);
    EXPECT_EQ(piece->isSnap, c.enters);
    EXPECT_EQ(piece->isDistance, c.enters);
    // A toy's ghosts go as it enters; a letter keeps them until the slide ends.
    const bool ghostsGone = toy && c.enters;
    if (!ghostsGone) EXPECT_EQ(VisibleGhosts(*piece), c.ghostsHidden ? 0 : 2);
    // The other axis holds no target: nothing is measured on it.
    EXPECT_TRUE(piece->columnTargetList.empty());
}

INSTANTIATE_TEST_SUITE_P(Distances, EnterDistanceTest,
                         ::testing::Values(DistanceCase{"ToyOnTheNeighbouringCell", 't', 1.0f, true, true},
                                           DistanceCase{"ToyJustShort", 't', 1.05f, false, false},
                                           DistanceCase{"ToyInsideTheGhostDistance", 't', 0.89f, true, true},
                                           DistanceCase{"LetterOnTheNeighbouringCell", 'l', 1.0f, false, false},
                                           DistanceCase{"LetterJustOutsideNineTenths", 'l', 0.92f, false, false},
                                           DistanceCase{"LetterHidesItsGhostsInsideNineTenths", 'l', 0.89f, false, true},
                                           DistanceCase{"LetterWithinThreeTenths", 'l', 0.29f, true, true},
                                           DistanceCase{"LetterJustShort", 'l', 0.35f, false, true}),
                         CaseNames(&DistanceCase::name));

TEST_F(BasketTest, OfTwoBasketsInAColumnOnlyTheLowerOneIsAimedAt) {
    Build({"GkRY", "YOGB", "GtBR", "YkGB"}, 1, 0);
    auto* toy = At<Toy>(1, 1);
    Press(toy);
    // Newest first: the lower basket, found first, is the second entry.
    ASSERT_EQ(toy->columnTargetList, (std::vector<Vector2Int>{{1, 3}, {1, 0}}));

    toy->transform()->setPosition(Vector3(1.0f, 2.0f, 0.0f)); // next to the upper basket
    toy->BasketDistance(Direction::Vertical);
    EXPECT_FALSE(toy->isSnap);
    toy->transform()->setPosition(Vector3(1.0f, 1.0f, 0.0f)); // next to the lower one
    toy->BasketDistance(Direction::Vertical);
    EXPECT_TRUE(toy->isSnap);
}

TEST_F(BasketTest, WithThreeBasketsInItsColumnAToyEntersNoneBySliding) {
    Build({"GkRY", "YkGB", "GtBR", "YkGB"}, 1, 0);
    auto* toy = At<Toy>(1, 1);
    Press(toy);
    ASSERT_EQ(toy->columnTargetList.size(), 3u);
    for (float y : {0.0f, 0.5f, 2.0f, 2.5f, 3.0f}) {
        toy->transform()->setPosition(Vector3(1.0f, y, 0.0f));
        toy->BasketDistance(Direction::Vertical);
    }
    EXPECT_FALSE(toy->isSnap);
}

TEST_F(BasketTest, EachPressForgetsTheTargetsOfTheLastOne) {
    // Pressed in row 1 the toy aims at the basket there; after it moved to
    // row 2 the next press finds no basket in its row and none is entered.
    Build({"GBRY", "YOGB", "tOGk", "YGBR"}, 1, 0);
    auto* toy = At<Toy>(0, 1);
    Press(toy);
    ASSERT_EQ(toy->lineTargetList.size(), 1u);

    toy->transform()->setPosition(Vector3(0.0f, 2.0f, 0.0f));
    toy->SetXY(board->levelWidth(), board->levelHeight());
    Press(toy);
    EXPECT_TRUE(toy->lineTargetList.empty());
    toy->transform()->setPosition(Vector3(2.0f, 1.0f, 0.0f));
    toy->BasketDistance(Direction::Horizontal);
    EXPECT_FALSE(toy->isSnap);

    // Presses never pile targets up past the rule of one or two.
    toy->transform()->setPosition(Vector3(0.0f, 1.0f, 0.0f));
    toy->SetXY(board->levelWidth(), board->levelHeight());
    Press(toy);
    Press(toy);
    EXPECT_EQ(toy->lineTargetList, (std::vector<Vector2Int>{{3, 1}}));
}

TEST_F(BasketTest, ALetterAimsOnlyAtTheBasketShowingItsCharacter) {
    Build({"GBRY", "lkGk", "YGBR"}, 0, 1, {{0, 1, "Ş"}, {1, 1, "S"}, {3, 1, "Ş"}});
    auto* letter = At<Letter>(0, 1);
    EXPECT_EQ(letter->letterType, "Ş");
    EXPECT_EQ(letter->letterText->text(), "Ş");
    EXPECT_EQ(At<LetterBasket>(3, 1)->letterText->text(), "Ş");
    Press(letter);
    EXPECT_EQ(letter->lineTargetList, (std::vector<Vector2Int>{{3, 1}}));

    // Its ghosts carry its character too.
    letter->SetGhostOBJ(board->levelWidth(), 0);
    for (GameObject* ghost : letter->ghostObJHolder->gameObject()->children()) {
        EXPECT_EQ(ghost->transform()->GetChild(1)->gameObject()->GetComponent<Platform::TextMesh>()->text(), "Ş");
    }
}

// ---- The catch from above and the goals ------------------------------------------------------

struct CatchCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> letters; // the piece's and the basket's character
    bool caught;
};

void PrintTo(const CatchCase& c, std::ostream* out) { *out << c.name; }

class CatchTest : public BasketTest, public ::testing::WithParamInterface<CatchCase> {};

TEST_P(CatchTest, ABasketTakesTheRightPieceStandingRightAboveIt) {
    const CatchCase& c = GetParam();
    std::vector<LetterCell> cells;
    if (!c.letters.empty()) cells = {{1, 1, c.letters[0]}, {1, 0, c.letters[1]}};
    Build(c.rows, 1, 1, cells);
    Dot* above = PieceAt(*board, 1, 1);
    ASSERT_NE(above, nullptr);

    const Catch taken = CatchFromAbove();
    EXPECT_EQ(InList(taken.current, above), !c.caught);
    if (c.caught) {
        EXPECT_EQ(taken.columns, std::vector<int>{1});
        EXPECT_EQ(taken.cells, (CellList{{1, 1}}));
    } else {
        EXPECT_TRUE(taken.cells.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Catches, CatchTest,
    ::testing::Values(CatchCase{"AToy", {"GBRY", "YtGB", "GkBR"}, {}, true},
                      CatchCase{"APlainDot", {"GBRY", "YOGB", "GkBR"}, {}, false},
                      CatchCase{"AToyBesideIt", {"GBRY", "tOGB", "GkBR"}, {}, false},
                      CatchCase{"TheMatchingLetter", {"GBRY", "YlGB", "GkBR"}, {"A", "A"}, true},
                      CatchCase{"AnotherLetter", {"GBRY", "YlGB", "GkBR"}, {"A", "B"}, false},
                      CatchCase{"ALetterInAToyBasket", {"GBRY", "YlGB", "GkBR"}, {"A", ""}, false},
                      CatchCase{"AToyInALetterBasket", {"GBRY", "YtGB", "GkBR"}, {"", "A"}, false}),
    CaseNames(&CatchCase::name));

TEST_F(BasketTest, ABasketInTheTopRowNeverCatches) {
    // Nothing can stand above it on the board; the waiting rows above do not count.
    Build({"YkGB", "GtBR"}, 1, 0);
    board->matchArray(1, 2) = board->matchArray(1, 0);
    const Catch taken = CatchFromAbove();
    EXPECT_TRUE(taken.cells.empty());
}

TEST_F(BasketTest, ALetterGoalCountsAtOnceAndTheLetterStaysHiddenOutOfReach) {
    Build({"GBRY", "YlGB", "GkBR"}, 0, 2, {{1, 1, "A"}, {1, 0, "A"}});
    auto* letter = At<Letter>(1, 1);
    ASSERT_EQ(SmartDrop::onSmartLetterType.raise(1, 1, Enums::DotType::Letter).value_or("1"), "A");

    CatchFromAbove();
    EXPECT_EQ(board->letterCount, 1);
    EXPECT_TRUE(letter->isSnap);
    EXPECT_FALSE(letter->sprite->enabled());
    EXPECT_FALSE(letter->letterText->enabled());
    EXPECT_FALSE(letter->dotCollider->enabled());
    Board::OnDotColliderEnableded.raise();
    EXPECT_FALSE(letter->dotCollider->enabled());
    EXPECT_EQ(SmartDrop::onSmartLetterType.raise(1, 1, Enums::DotType::Letter).value_or("1"), "1");
    driver.advance(1);
    EXPECT_NE(letter->gameObject(), nullptr); // it stays in the scene
    EXPECT_EQ(SmartDrop::onSmartLetterBasketType.raise(1, 0, Enums::DotType::LetterBasket).value_or(""), "A");
}

TEST_F(BasketTest, AToyGoalCountsWhenItsFlightLandsAfterSixtyFiveHundredths) {
    Build({"GBRY", "YtGB", "GkBR"}, 2, 0);
    auto* toy = At<Toy>(1, 1);
    CatchFromAbove();
    EXPECT_TRUE(toy->isExp);
    EXPECT_FALSE(toy->sprite->gameObject()->activeSelf());
    driver.advanceSeconds(0.6);
    EXPECT_EQ(board->toyCount, 2);
    driver.advanceSeconds(0.1);
    EXPECT_EQ(board->toyCount, 1);
}

TEST_F(BasketTest, AToyDroppedOntoItsBasketIsCaughtAtTheNextPassAndItsCellRefilled) {
    Build({"GBRY", "YtGB", "GkBR"}, 1, 0);
    board->grassCount = 1; // the level plays on
    const GameObject* toy = board->matchArray(1, 1).get();
    Inside(board).AutomaticMatch(true);
    driver.advanceSeconds(2.0);
    EXPECT_EQ(board->toyCount, 0);
    Dot* filler = PieceAt(*board, 1, 1);
    ASSERT_NE(filler, nullptr);
    EXPECT_NE(filler->gameObject(), toy);
    EXPECT_EQ(filler->tileKind, Enums::TileKind::Dot);
    // The basket stays.
    EXPECT_NE(At<Basket>(1, 0), nullptr);
}

TEST_F(BasketTest, TheLastToyBroughtInWithTheLastMoveWinsTheLevel) {
    Build({"GBRY", "YtGB", "GkBR"}, 1, 0);
    board->moveCount = 0;
    Inside(board).AutomaticMatch(true);
    driver.advanceSeconds(2.0);
    EXPECT_EQ(board->toyCount, 0);
    EXPECT_EQ(board->status, GameStatus::Success);
}

TEST_F(BasketTest, AToyStillFlyingWhenTheMovesRunOutLosesOnlyOnceItLands) {
    // Two toys to bring in, one caught with the last move: the loss waits for it.
    Build({"GBRY", "YtGB", "GkBR"}, 2, 0);
    board->moveCount = 0;
    Inside(board).AutomaticMatch(true);
    driver.advanceSeconds(0.6); // the turn is over, the toy still in the air
    EXPECT_EQ(board->status, GameStatus::Play);
    driver.advanceSeconds(2.0);
    EXPECT_EQ(board->toyCount, 1);
    EXPECT_EQ(board->status, GameStatus::Fail);
}

// ---- A real slide into a basket ---------------------------------------------------------------

// The board seen by a camera at 100 pixels per unit, read by the touch reader.
class BasketSlideTest : public BasketTest {
protected:
    BasketSlideTest() {
        MakeBoardCamera(Platform::Vector2(0.0f, 0.0f));
        driver.setFrameSeconds(0.02);
        GameObject::Create("Input")->AddComponent<InputTouch::InputManager>()->range = 0.2f;
    }
    static Platform::Vector2 Screen(float x, float y) { return {540.0f + x * 100.0f, 960.0f + y * 100.0f}; }
    // Press on (x, y), then drag along the row to toX, a tenth of a cell a frame.
    void DragRow(float x, float y, float toX) {
        Platform::ScriptedInput::Press(Screen(x, y));
        driver.advance(1);
        const int steps = static_cast<int>((toX - x) * 10.0f);
        for (int i = 1; i <= steps; ++i) {
            Platform::ScriptedInput::Move(Screen(x + static_cast<float>(i) * 0.1f, y));
            driver.advance(1);
        }
        Platform::ScriptedInput::Release(Screen(toX, y));
        driver.advance(1);
    }
};

TEST_F(BasketSlideTest, AToySlidNextToItsBasketLeavesFromItsNewCellAndNothingElseGoes) {
    Build({"GBRY", "tOGk", "YGBR"}, 1, 0);
    board->grassCount = 1; // the level plays on
    for (const auto& entry : board->currentDots) entry->setLayer(6);
    board->layerM = 1 << 6;
    const GameObject* orange = board->matchArray(1, 1).get();
    const GameObject* green = board->matchArray(2, 1).get();

    // Two cells right: the toy stands beside the basket and the run snaps
    // with the finger still down.
    DragRow(0.0f, 1.0f, 2.5f);
    // The turn is over (and the board not yet shuffled for want of moves).
    driver.advanceSeconds(0.4);
    EXPECT_EQ(board->matchArray(0, 1).get(), orange);
    EXPECT_EQ(board->matchArray(1, 1).get(), green);
    Dot* filler = PieceAt(*board, 2, 1);
    ASSERT_NE(filler, nullptr);
    EXPECT_EQ(filler->dotType, Enums::DotType::Red); // fell from above
    EXPECT_EQ(board->moveCount, 9);
    driver.advanceSeconds(0.3);
    EXPECT_EQ(board->toyCount, 0);
}

} // namespace
} // namespace Ostrel::Testing
