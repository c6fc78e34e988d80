// The big bomb's colour explosions. Alone it draws every plain dot of the
// colour it picks into its effect, one dot per step, and ends a second after
// the last; merged with a bomb or a rocket it turns every bare dot of the
// board's most frequent colour into one, pauses, and sets them off one after
// another. Every such turn ends in exactly one refill, with or without the
// board effects service in the scene.

#include "board/BoardFixture.h"
#include "events/PopUpManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "pieces/BigBomb.h"
#include "pieces/SmartDrop.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Ostrel::Testing {
namespace {

using Enums::DotType;
using Enums::GameType;
using Enums::SpecialBombType;
using Enums::TileKind;
using Platform::GameObject;
using Platform::Ref;
using Platform::Vector2Int;
using PopUp::PopUpManagerEvents;
using Sound::SoundManagerEvents;

using Frame = std::int64_t;

// The frames in which an event was raised.
template <class EventType>
class FrameSpy;

template <class... Args>
class FrameSpy<Platform::Event<void(Args...)>> {
public:
    explicit FrameSpy(Platform::Event<void(Args...)>& event) : event_(event) {
        event_.attach(this, [this](Args...) { frames.push_back(Platform::Time::frameCount()); });
    }
    ~FrameSpy() { event_.detachAll(this); }
    FrameSpy(const FrameSpy&) = delete;
    FrameSpy& operator=(const FrameSpy&) = delete;

    std::vector<Frame> frames;

private:
    Platform::Event<void(Args...)>& event_;
};

template <class... Args>
FrameSpy(Platform::Event<void(Args...)>&) -> FrameSpy<Platform::Event<void(Args...)>>;

// Stands in for the board effects service: each big bomb gets an effect
// object at its cell, a centre with one child as the scene's has.
class FakeBigBombEffect {
public:
    FakeBigBombEffect() {
        PopUpManagerEvents::OnBigBombAnim.attach(this, [this](int x, int y) {
            GameObject* effect = GameObject::Create("BigBombEffect");
            effect->transform()->setPosition({static_cast<float>(x), static_cast<float>(y), 0.0f});
            GameObject::Create("Core", effect->transform());
            made.emplace_back(effect);
            return Ref<GameObject>(effect);
        });
    }
    ~FakeBigBombEffect() { PopUpManagerEvents::OnBigBombAnim.detachAll(this); }
    FakeBigBombEffect(const FakeBigBombEffect&) = delete;
    FakeBigBombEffect& operator=(const FakeBigBombEffect&) = delete;

    std::vector<Ref<GameObject>> made;
};

// Flying copies of removed dots in the scene (top-level ghost copies).
int CopiesInScene() {
    int n = 0;
    for (const Platform::Transform* t : Platform::Object::FindObjectsOfType<Platform::Transform>(true)) {
        if (!t->parent() && t->gameObject()->name().find("Ghost") != std::string::npos) ++n;
    }
    return n;
}

class BoardBigBombTest : public BoardTest {
protected:
    BoardBigBombTest() { GameObject::Create("SmartDrop")->AddComponent<SmartDrop>(); }

    // The board built and settled, ten moves left, open for a turn.
    Board::Board* Ready(std::shared_ptr<LevelSO> level) {
        level->grassCount = 1; // a goal nothing counts down: the level plays on
        Board::Board* board = BuildBoard(std::move(level));
        board->moveCount = 10;
        driver.advanceSeconds(1.1);
        board->gameType = GameType::Wait;
        return board;
    }

    // The turn a tap on the piece of cell starts, as the release hands it
    // to the board.
    void Tap(Board::Board& board, Vector2Int cell) {
        Dot* tapped = PieceAt(board, cell.x, cell.y);
        ASSERT_NE(tapped, nullptr);
        board.gameType = GameType::Play;
        auto inside = Inside(board);
        inside.firstDot = tapped;
        inside.firstDotStartPos = cell;
        inside.isLocking = true;
        inside.ChooseBomb(tapped);
    }

    // Until the turn gave the board back; false when it never did.
    bool RunToEndOfTurn(Board::Board& board) {
        return driver.runUntil(
            [&] { return board.gameType == GameType::Wait && Inside(board)._explosionsRunning == 0; }, 3000);
    }

    static int CountOf(Board::Board& board, DotType type) {
        int n = 0;
        for (int x = 0; x < board.levelWidth(); ++x) {
            for (int y = 0; y < board.levelHeight(); ++y) {
                const Dot* piece = PieceAt(board, x, y);
                n += piece && piece->dotType == type ? 1 : 0;
            }
        }
        return n;
    }
};

// Neighbours red, red, red and blue: the big bomb at (3, 2) clears red; the
// first red in the scan, (0, 0), comes before it. Eight reds besides it.
const std::vector<std::string> kRedsBeforeTheBigBomb = {
    "GRBOPY",
    "RYGBOR",
    "OPRxRB",
    "YGBRGY",
    "RBOPRO",
};

// The big bomb at (0, 0), first in the scan, between blue and red; red wins
// with eight on the board.
const std::vector<std::string> kBigBombFirstInTheScan = {
    "GRBOPY",
    "RYGBOR",
    "OPRGRB",
    "RGBRGY",
    "xBOPRO",
};

TEST_F(BoardBigBombTest, TheLoneBigBombDrawsInItsColourOneDotPerStepAndEndsASecondAfterTheLast) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        Vector2Int bigBomb;
        int mostColorCount;
        Frame firstDot; // frames from the trigger to the first dot drawn in
        Frame step;     // frames between dots
    } cases[] = {
        // 2 s over the ten dots of the most frequent colour: 0.2 s a dot.
        {"other dots before it in the scan", kRedsBeforeTheBigBomb, {3, 2}, 10, 12, 12},
        // Its own cell still holds it in the first frame: one step is spent
        // there before it is found gone.
        {"first in the scan", kBigBombFirstInTheScan, {0, 0}, 10, 24, 12},
        // No potential check has counted a colour: taken as one, 2 s a dot.
        {"most frequent colour counted 0", kRedsBeforeTheBigBomb, {3, 2}, 0, 120, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBigBombEffect effects;
        Board::Board* board = Ready(LevelFrom(c.rows));
        ASSERT_EQ(CountOf(*board, DotType::Red), 8);
        Inside(board).mostColorCount = c.mostColorCount;
        FrameSpy drawn(SoundManagerEvents::OnWhooshSFX);
        FrameSpy blast(PopUpManagerEvents::OnBigBombVFX);
        const int copiesBefore = CopiesInScene();

        auto* bigBomb = static_cast<BigBomb*>(PieceAt(*board, c.bigBomb.x, c.bigBomb.y));
        board->gameType = GameType::Play;
        const Frame start = Platform::Time::frameCount();
        Inside(board).TriggerBigBomb(bigBomb);
        EXPECT_EQ(bigBomb->dotType, DotType::Red);
        ASSERT_EQ(effects.made.size(), 1u);
        const Ref<GameObject> effect = effects.made.front();

        ASSERT_TRUE(driver.runUntil([&] { return drawn.frames.size() == 8; }, 2000));
        driver.advance(2);
        EXPECT_EQ(CountOf(*board, DotType::Red), 0) << "every red went";
        EXPECT_GT(CopiesInScene(), copiesBefore) << "the last copies are still flying";
        ASSERT_TRUE(driver.runUntil([&] { return !blast.frames.empty(); }, 200));

        EXPECT_EQ(drawn.frames.front() - start, c.firstDot);
        for (std::size_t i = 1; i < drawn.frames.size(); ++i) {
            EXPECT_EQ(drawn.frames[i] - drawn.frames[i - 1], c.step) << "dot " << i;
        }
        EXPECT_EQ(blast.frames.front() - drawn.frames.back(), 60) << "1 s after the last dot";
        driver.advance(1);
        EXPECT_FALSE(effect) << "the effect goes with the blast";
        EXPECT_EQ(CopiesInScene(), copiesBefore) << "every copy arrived and went";

        ASSERT_TRUE(RunToEndOfTurn(*board));
        EXPECT_EQ(board->moveCount, 9) << "one refill spends the turn's move once";
        GameObject::Destroy(board->gameObject());
        driver.advance(1);
    }
}

// Red ice with one layer at (1, 3), with two at (4, 0), a red colour box at
// (0, 1) away from every red dot; the big bomb at (2, 2) between reds.
TEST_F(BoardBigBombTest, TheLoneBigBombPeelsIceOnceAndLeavesBoxesAlone) {
    auto level = LevelFrom({
        "GBOPYG",
        "ORGYBP",
        "YRxRGO",
        "GBORBY",
        "BOYPRG",
    });
    const auto ice = [&](int x, int y, int layers) {
        DotInfo& cell = level->column(x)[static_cast<std::size_t>(y)];
        cell.breakableLevel = layers;
        cell.isLockBreakable = true;
    };
    ice(1, 3, 1);
    ice(4, 0, 2);
    level->column(0)[1].dotObject = Platform::ObjectTemplates::Get("ColorBoxRed");
    Board::Board* board = Ready(level);
    ASSERT_EQ(board->spaceEnum(1, 3), TileKind::Breakable);
    ASSERT_EQ(board->spaceEnum(0, 1), TileKind::ColorBox);
    Inside(board).mostColorCount = 10;
    GameObject* onceIced = board->matchArray(1, 3).get();
    Dot* twiceIced = PieceAt(*board, 4, 0);
    GameObject* colourBox = board->matchArray(0, 1).get();
    FrameSpy drawn(SoundManagerEvents::OnWhooshSFX);
    FrameSpy blast(PopUpManagerEvents::OnBigBombVFX);

    board->gameType = GameType::Play;
    Inside(board).TriggerBigBomb(PieceAt(*board, 2, 2));
    // The reds at (1, 2), (1, 3), (3, 1) and (3, 2) go; looked at before the
    // refill moves anything.
    ASSERT_TRUE(driver.runUntil([&] { return drawn.frames.size() == 4; }, 600));
    driver.advance(2);

    EXPECT_EQ(board->matchArray(1, 3).get(), nullptr) << "one layer of ice: peeled, then the dot drawn in";
    EXPECT_NE(onceIced, nullptr);
    ASSERT_EQ(PieceAt(*board, 4, 0), twiceIced) << "two layers of ice: the dot stays";
    EXPECT_EQ(twiceIced->breakableCount, 1);
    EXPECT_EQ(board->spaceEnum(4, 0), TileKind::Breakable);
    EXPECT_EQ(board->matchArray(0, 1).get(), colourBox) << "a red colour box is not the big bomb's to take";
    EXPECT_EQ(PieceAt(*board, 1, 2), nullptr);
    EXPECT_EQ(PieceAt(*board, 3, 1), nullptr);
    ASSERT_TRUE(driver.runUntil([&] { return !blast.frames.empty(); }, 200));
    EXPECT_EQ(drawn.frames.size(), 4u);
}

// Without the board effects service the copies fly to the big bomb's cell;
// the turn still runs to its one refill and leaves nothing behind.
TEST_F(BoardBigBombTest, WithoutTheEffectsServiceTheTappedBigBombStillEndsItsTurnOnce) {
    ASSERT_FALSE(PopUpManagerEvents::OnBigBombAnim.hasHandlers());
    Board::Board* board = Ready(LevelFrom(kRedsBeforeTheBigBomb));
    Inside(board).mostColorCount = 10;
    EventSpy<UserInterface::UIManagerEvents::GameMoveCountText> moves(UserInterface::UIManagerEvents::onMoveCountText);
    FrameSpy drawn(SoundManagerEvents::OnWhooshSFX);
    FrameSpy blast(PopUpManagerEvents::OnBigBombVFX);
    const int copiesBefore = CopiesInScene();

    Tap(*board, {3, 2});
    ASSERT_TRUE(driver.runUntil([&] { return drawn.frames.size() == 1; }, 100));
    driver.advance(1);
    EXPECT_GT(CopiesInScene(), copiesBefore);
    ASSERT_TRUE(driver.runUntil([&] { return !blast.frames.empty(); }, 600));
    EXPECT_EQ(drawn.frames.size(), 8u);
    EXPECT_EQ(CopiesInScene(), copiesBefore) << "no copy is left flying";
    EXPECT_EQ(Inside(board)._explosionsRunning, 0);

    ASSERT_TRUE(RunToEndOfTurn(*board));
    EXPECT_EQ(board->moveCount, 9);
    EXPECT_EQ(moves.count(), 1u) << "one refill spent one move";
    EXPECT_TRUE(Inside(board).allBombsList.empty());
    EXPECT_EQ(log.count(Platform::LogType::Exception), 0);
}

// Twelve bare greens, a green under a layer at (5, 1) and a green on ice at
// (0, 4); the tapped big bomb at (1, 1) touches the bomb at (2, 1). The last
// green in the scan lies far from the bomb, so no blast reaches it first.
const std::vector<std::string> kGreensAroundAMerge = {
    "GOGYGG",
    "GYBGOG",
    "GPGRGB",
    "BxbOYG",
    "GRGBGR",
};

// The same greens, the big bomb touching a column rocket.
const std::vector<std::string> kGreensAroundARocketMerge = {
    "GOGYGG",
    "GYBGOG",
    "GPGRGB",
    "BxvOYG",
    "GRGBGR",
};

TEST_F(BoardBigBombTest, BigBombAndBombTurnEveryBareDotOfTheMostFrequentColourIntoABombAndSetThemOff) {
    auto level = LevelFrom(kGreensAroundAMerge);
    level->column(5)[1].breakableLevel = 1;
    level->column(0)[4].breakableLevel = 1;
    level->column(0)[4].isLockBreakable = true;
    FakeBigBombEffect effects;
    Board::Board* board = Ready(level);
    ASSERT_EQ(CountOf(*board, DotType::Green), 14);
    auto inside = Inside(board);
    inside.mostColorType = DotType::Green;
    inside.mostColorCount = 12;
    std::vector<Vector2Int> greens; // the bare ones, in scan order
    for (int x = 0; x < board->levelWidth(); ++x) {
        for (int y = 0; y < board->levelHeight(); ++y) {
            const Dot* piece = PieceAt(*board, x, y);
            if (piece && piece->dotType == DotType::Green && piece->breakableCount == 0) greens.push_back({x, y});
        }
    }
    ASSERT_EQ(greens.size(), 12u);
    EventSpy<UserInterface::UIManagerEvents::GameMoveCountText> moves(UserInterface::UIManagerEvents::onMoveCountText);
    FrameSpy converted(SoundManagerEvents::OnBigbombWhooshSFX);

    Tap(*board, {1, 1});
    ASSERT_EQ(inside.specialBombType, SpecialBombType::BigBombBomb);
    ASSERT_TRUE(driver.runUntil([&] { return converted.frames.size() == 12; }, 600));
    driver.advance(1);

    // The partner's cell first, then the greens in scan order.
    std::vector<Vector2Int> order{{2, 1}};
    order.insert(order.end(), greens.begin(), greens.end());
    std::vector<Ref<GameObject>> made;
    for (const Vector2Int cell : order) {
        const Dot* piece = PieceAt(*board, cell.x, cell.y);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->dotType, DotType::Bomb) << "cell (" << cell.x << "," << cell.y << ")";
        EXPECT_FALSE(std::any_of(board->currentDots.begin(), board->currentDots.end(),
                                 [&](const auto& entry) { return entry.get() == piece->gameObject(); }));
        made.emplace_back(piece->gameObject());
    }
    EXPECT_EQ(PieceAt(*board, 5, 1)->dotType, DotType::Green) << "a dot under a layer is not converted";
    EXPECT_EQ(PieceAt(*board, 0, 4)->dotType, DotType::Green) << "a dot on ice is not converted";
    EXPECT_EQ(inside.specialBombType, SpecialBombType::Null);

    // Each bomb goes in the frame it is set off.
    std::vector<Frame> wentAt(made.size(), -1);
    ASSERT_TRUE(driver.runUntil(
        [&] {
            bool all = true;
            for (std::size_t i = 0; i < made.size(); ++i) {
                if (!made[i] && wentAt[i] < 0) wentAt[i] = Platform::Time::frameCount();
                all = all && wentAt[i] >= 0;
            }
            return all;
        },
        300));
    EXPECT_EQ(wentAt.front() - converted.frames.back(), 30) << "a 0.5 s pause after the last conversion";
    for (std::size_t i = 1; i < wentAt.size(); ++i) EXPECT_EQ(wentAt[i] - wentAt[i - 1], 3) << "bomb " << i;

    ASSERT_TRUE(RunToEndOfTurn(*board));
    EXPECT_EQ(board->moveCount, 9);
    EXPECT_EQ(moves.count(), 1u) << "exactly one refill";
    EXPECT_TRUE(inside.allBombsList.empty());
    EXPECT_FALSE(log.anyContains("never went off")) << "every listed bomb handed its cell back";
    EXPECT_EQ(log.count(Platform::LogType::Exception), 0);
    EXPECT_TRUE(inside.checkBombList.empty());
    ASSERT_EQ(effects.made.size(), 1u);
    EXPECT_FALSE(effects.made.front());
}

TEST_F(BoardBigBombTest, BigBombAndRocketDrawEachRocketsAxisAndEndTheTurnOnce) {
    Board::Board* board = Ready(LevelFrom(kGreensAroundARocketMerge));
    Board::Board& b = *board;
    auto inside = Inside(b);
    inside.rnd.Reseed(20);
    inside.mostColorType = DotType::Green;
    inside.mostColorCount = 14;
    EventSpy<UserInterface::UIManagerEvents::GameMoveCountText> moves(UserInterface::UIManagerEvents::onMoveCountText);
    FrameSpy converted(SoundManagerEvents::OnBigbombWhooshSFX);

    Tap(b, {1, 1});
    ASSERT_EQ(inside.specialBombType, SpecialBombType::BigBombRocket);
    ASSERT_TRUE(driver.runUntil([&] { return converted.frames.size() == 14; }, 600));
    driver.advance(1);
    EXPECT_EQ(CountOf(b, DotType::Green), 0);
    const int rows = CountOf(b, DotType::HorRocket);
    const int columns = CountOf(b, DotType::VerRocket);
    EXPECT_EQ(rows + columns, 15) << "the partner and fourteen greens";
    EXPECT_GT(rows, 0);
    EXPECT_GT(columns, 0);

    ASSERT_TRUE(RunToEndOfTurn(b));
    EXPECT_EQ(b.moveCount, 9);
    EXPECT_EQ(moves.count(), 1u) << "exactly one refill";
    EXPECT_TRUE(inside.allBombsList.empty());
    EXPECT_FALSE(log.anyContains("never went off")) << "every listed rocket handed its cell back";
}

} // namespace
} // namespace Ostrel::Testing
