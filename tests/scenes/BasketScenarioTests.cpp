// A toy delivered as a player delivers it: on level 13 started on its own
// (seeded), a finger drags a toy's column towards the basket at its foot
// through the input layer. The toy drops in while the finger is still
// down, its picture flies into the basket and the toy goal counts once it
// lands; the toy's cell fills again, the turn spends one move and the board
// comes back to rest with no ghost copy left.

#include "BoardMoves.h"
#include "SceneStoreTest.h"
#include "board/Board.h"
#include "events/BoardEvents.h"
#include "events/PopUpManagerEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/ScriptedInput.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Board::Board;
using Ostrel::Enums::GameType;
using Ostrel::Enums::TileKind;
using Ostrel::Testing::EventSpy;

namespace BoardMoves = Ostrel::Testing::BoardMoves;

namespace {

constexpr int kToyLevel = 13;
// How long the toy's picture flies into its basket, in frames of 1/60 s.
constexpr int kFlightFrames = 39; // 0.65 s

// A toy, the one basket of its column below it with only sliding pieces
// between, the cell the finger presses and how far it drags (cells, down
// is negative): past the point where the toy stands one cell above the
// basket.
struct Delivery {
    Vector2Int toy, basket, pressed;
    float drag;
};

class BasketScenario : public Ostrel::Testing::SceneStoreTest {
protected:
    BasketScenario() { signIn(); }

    // The first toy from the left (and from the bottom) that can be
    // dragged down onto the one basket of its column.
    static std::optional<Delivery> FindDelivery(const Board& board) {
        const int w = board.levelSO->width, h = board.levelSO->height;
        for (int x = 0; x < w; ++x) {
            std::vector<int> baskets;
            for (int y = 0; y < h; ++y)
                if (board.spaceEnum(x, y) == TileKind::Basket) baskets.push_back(y);
            if (baskets.size() != 1) continue;
            for (int y = baskets.front() + 1; y < h; ++y) {
                const auto* piece = board.matchArray(x, y) ? board.matchArray(x, y)->GetComponent<Dot>() : nullptr;
                if (!piece || piece->tileKind != TileKind::Toy) continue;
                const auto stretch = BoardMoves::StretchThrough(board, {x, y}, true);
                if (stretch.empty() || stretch.front().y != baskets.front() + 1) continue;
                // Pressed away from the toy: the run's top cell (its bottom one
                // when the toy is on top).
                const Vector2Int pressed = stretch.back().y != y ? stretch.back() : stretch.front();
                return Delivery{{x, y}, {x, baskets.front()}, pressed, -float(y - baskets.front() - 1) - 0.5f};
            }
        }
        return std::nullopt;
    }

    static std::size_t LiveCopiesOf(const std::string& name) {
        const Scene* scene = &SceneManager::GetActiveScene();
        std::size_t count = 0;
        for (GameObject* object : Engine::current().liveObjects())
            if (object->scene() == scene && object->name() == name + "(Clone)") ++count;
        return count;
    }
};

TEST_F(BasketScenario, a_toy_dragged_over_its_basket_drops_in_flies_home_and_its_cell_refills) {
    Board* board = startOnLevel(kToyLevel);
    ASSERT_NE(board, nullptr);
    frames(150);
    ASSERT_EQ(board->gameType, GameType::Wait);
    const auto delivery = FindDelivery(*board);
    ASSERT_TRUE(delivery) << "level 13 has a toy above a basket in its column";
    const Ref<GameObject> toy = board->matchArray(delivery->toy.x, delivery->toy.y);
    const int movesBefore = board->moveCount;
    const int toysBefore = board->toyCount;
    ASSERT_GT(toysBefore, 0);

    EventSpy flights(Ostrel::PopUp::PopUpManagerEvents::onSnapToyAnim);
    EventSpy arrivals(Ostrel::Board::BoardEvents::onGameCheckToy);
    int frame = 0, entered = -1, counted = -1;
    const auto tick = [&] {
        frames(1);
        ++frame;
        if (entered < 0 && flights.count() > 0) entered = frame;
        if (counted < 0 && board->toyCount < toysBefore) counted = frame;
    };

    // The finger presses, drags the column down in twelve frames, rests
    // and only then lifts.
    const Vector2 start = BoardMoves::ScreenOf(float(delivery->pressed.x), float(delivery->pressed.y));
    const Vector2 end = BoardMoves::ScreenOf(float(delivery->pressed.x), float(delivery->pressed.y) + delivery->drag);
    ScriptedInput::Press(start);
    tick();
    tick();
    for (int i = 1; i <= 12; ++i) {
        const float t = float(i) / 12.0f;
        ScriptedInput::Move({start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
        tick();
    }
    tick();
    tick();
    ASSERT_GT(entered, 0) << "the toy has entered its basket";
    EXPECT_EQ(board->gameType, GameType::Play) << "the run snaps as the toy drops in";
    EXPECT_EQ(LiveCopiesOf("SnapToy"), 1u) << "the toy's picture is on its way";
    ScriptedInput::Release(end);
    const int released = frame;
    EXPECT_LT(entered, released) << "the toy entered with the finger still down";

    ASSERT_EQ(flights.count(), 1u) << "one toy entered";
    const auto& [snapVec, startVec] = flights.last();
    EXPECT_EQ(snapVec, Vector2(float(delivery->basket.x), float(delivery->basket.y))) << "it flies to the basket";
    EXPECT_FLOAT_EQ(startVec.x, float(delivery->toy.x));
    EXPECT_GT(startVec.y, float(delivery->basket.y)) << "from where the finger brought it";
    EXPECT_LE(startVec.y, float(delivery->basket.y) + 1.0f) << "within one cell of the basket";

    while (board->gameType != GameType::Wait && frame < 60 * 20) tick();
    ASSERT_EQ(board->gameType, GameType::Wait) << "the turn ends";
    while (counted < 0 && frame < entered + 2 * kFlightFrames) tick();

    ASSERT_GT(counted, 0) << "the toy goal counts";
    EXPECT_NEAR(counted - entered, kFlightFrames, 2) << "the goal counts when the toy lands, not as it enters";
    ASSERT_EQ(arrivals.count(), 1u) << "the toy lands once";
    EXPECT_EQ(std::get<0>(arrivals.last()),
              Vector3(float(delivery->basket.x), float(delivery->basket.y), 0.0f));
    EXPECT_EQ(board->toyCount, toysBefore - 1);
    EXPECT_EQ(LiveCopiesOf("SnapToy"), 0u) << "the flying picture is gone once it lands";

    frames(60);
    EXPECT_EQ(board->gameType, GameType::Wait);
    EXPECT_EQ(board->moveCount, movesBefore - 1) << "the slide spends one move";
    EXPECT_EQ(board->toyCount, toysBefore - 1) << "only the one toy counted";
    EXPECT_FALSE(toy) << "the toy has left the board";
    EXPECT_EQ(board->spaceEnum(delivery->basket.x, delivery->basket.y), TileKind::Basket) << "the basket stays";
    EXPECT_TRUE(BoardMoves::EmptyCells(*board).empty()) << "every cell, the toy's too, holds a piece again";
    EXPECT_EQ(BoardMoves::GhostsLeft(), 0u) << "no ghost copy of the slide is left";
}

} // namespace
