// Eggs and generators on a board: an egg counts the moment it is hit and
// cracks open after the board's staggered delay; a generator stays put,
// counts each hit after its own delay, and every generator closes when the
// goal is met, after which no hit counts.

#include "board/BoardFixture.h"
#include "events/BoardEvents.h"
#include "events/MissionManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "pieces/Egg.h"
#include "pieces/Generator.h"
#include "pieces/SmartDrop.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Ostrel::Testing {
namespace {

using Enums::GameType;
using Enums::Missiontype;
using Enums::SpecialBombType;
using Platform::GameObject;
using Platform::Object;
using Platform::Ref;
using Platform::Vector2Int;

using HitSpy = EventSpy<Board::BoardEvents::GameGenerateWashMachineHit>;
using SoundSpy = EventSpy<Sound::SoundManagerEvents::GameMissionSFX>;
using WashSpy = EventSpy<Sound::SoundManagerEvents::GameGeneratorWashSFX>;

// The mission is the first value of this event, so sounds for other missions in the same pass are
// left out of the count.
int SoundsOf(const SoundSpy& sounds, Missiontype mission) {
    int n = 0;
    for (const auto& call : sounds.calls()) n += std::get<0>(call) == mission ? 1 : 0;
    return n;
}

class EggGeneratorTest : public BoardTest {
protected:
    EggGeneratorTest() {
        GameObject::Create("SmartDrop")->AddComponent<SmartDrop>();
        // Short frames, so that hits a hundredth of a second apart land in
        // different frames.
        driver.setFrameSeconds(0.0005);
    }

    // The board open to play with the given goals; past its start-up steps
    // and the generators' start of animation.
    Board::Board* Ready(const std::vector<std::string>& rows, int eggs, int generatorHits) {
        // The goals are written to the level before the board is built from it, so the board
        // starts with them. A goal of 0 means the level doesn't ask for that kind.
        auto asset = LevelFrom(rows);
        asset->seaBallCount = eggs;
        asset->generatorWashMachineCount = generatorHits;
        asset->grassCount = 1; // a goal nothing counts: the level stays open
        // The start-up at ordinary frames; the test's own frames after it.
        const double frame = driver.frameSeconds();
        // At 0.0005 s a frame, the first second alone would take 2000 frames; at this rate it
        // takes 60.
        driver.setFrameSeconds(1.0 / 60.0);
        Board::Board* board = BuildBoard(asset);
        board->moveCount = 10;
        // Generators start animating after about one second plus a delay of up to kMaxStartDelay.
        // The extra 0.1 s puts the board past the latest start.
        driver.advanceSeconds(1.0 + Generator::kMaxStartDelay + 0.1);
        board->gameType = GameType::Wait;
        driver.setFrameSeconds(frame);
        return board;
    }

    template <class T>
    static T& At(Board::Board& board, int x, int y) {
        // The cast gives null when the piece is of another type, and the throw then fails the test
        // at once with a clear reason instead of letting it go on with a null reference.
        T* piece = dynamic_cast<T*>(PieceAt(board, x, y));
        if (!piece) throw std::logic_error("no such piece at the cell");
        return *piece;
    }

    // Starts one matching pass and returns before any frame has run, so a test can check what
    // counts at once and then play on to see what is delayed.
    static void Pass(Board::Board& board) {
        board.gameType = GameType::Play;
        Inside(board).AutomaticMatch(false);
    }
    static void Hit(Board::Board& board, Vector2Int cell) { Inside(board).ActionDot(cell, false); }

    // Plays on until `seconds` have passed since `from` (a time of the game).
    void PlayUntil(double from, double seconds) {
        // Measures from a fixed start and not from the present moment, so several waits in a row
        // don't add up their frame rounding. If the limit runs out first, the wait simply ends and
        // the checks after it decide.
        driver.runUntil([&] { return Platform::Time::time() - from >= seconds; }, 100000);
    }
};

// ---- Eggs -----------------------------------------------------------------------------

// Blue row (0..2, 0) with eggs above its two ends.
const std::vector<std::string> kEggsOverMatch = {
    "GOPYR",
    "RYGOP",
    "OPRGY",
    "eRePG",
    "BBBRO",
};

// The match at the bottom hits both eggs in one pass. The goal drops from 5 to 3 immediately,
// while the breaking is spread out: the left egg after 0.01 s, the right one after 0.02 s.
TEST_F(EggGeneratorTest, EggsBesideAMatchCountAtOnceAndBreakOneAfterTheOther) {
    Board::Board* board = Ready(kEggsOverMatch, 5, 0);
    // A Ref turns false once its object is destroyed, so it can be tested after the egg has gone,
    // where a plain pointer couldn't.
    Ref<GameObject> left = PieceAt(*board, 0, 1)->gameObject();
    Ref<GameObject> right = PieceAt(*board, 2, 1)->gameObject();
    SoundSpy sounds(Sound::SoundManagerEvents::OnMissionSFX);

    // Taken before the pass, as the delays run from the hits.
    const double start = Platform::Time::time();
    Pass(*board);
    EXPECT_EQ(board->seaBallCount, 3) << "both eggs count the moment they are hit";
    EXPECT_TRUE(left && right) << "neither has broken yet";

    // Halfway between the two breaks at 0.01 and 0.02 s, so a frame of rounding either way can't
    // change the result.
    PlayUntil(start, 0.015);
    EXPECT_FALSE(left) << "the first egg breaks 0.01 s after the hit";
    EXPECT_TRUE(right) << "the second waits its longer delay";
    EXPECT_EQ(SoundsOf(sounds, Missiontype::Egg), 1);

    PlayUntil(start, 0.025);
    EXPECT_FALSE(right);
    EXPECT_EQ(SoundsOf(sounds, Missiontype::Egg), 2);
    EXPECT_EQ(board->seaBallCount, 3) << "breaking counts nothing more";
}

// An egg waiting to break is still on its cell and can be hit again, by a match and by blasts
// alike. However many hits it takes, it must lower the goal by one.
TEST_F(EggGeneratorTest, AnEggHitAgainWhileBreakingCountsOnce) {
    const struct {
        const char* name;
        bool match; // a neighbouring match before the blasts
        int blasts;
    } cases[] = {
        {"a match beside it, then a blast", true, 1},
        {"two blasts", false, 2},
        {"a match beside it, then two blasts", true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board::Board* board = Ready(kEggsOverMatch, 5, 0);
        Ref<GameObject> egg = PieceAt(*board, 0, 1)->gameObject();
        // Takes off the other egg in advance. With a match the start is 5 - 1 = 4 and the expected
        // count 3, for two eggs; with blasts alone it is 5 and 4, for one.
        const int before = board->seaBallCount - (c.match ? 1 : 0); // the match also reaches the other egg
        if (c.match) Pass(*board);
        for (int i = 0; i < c.blasts; ++i) Hit(*board, {0, 1});
        EXPECT_EQ(board->seaBallCount, before - 1);
        // Far longer than the egg's delay, so the egg has broken by now. The count is then
        // compared again, because neither the repeated hits nor the break itself may take off
        // more.
        driver.advanceSeconds(0.2);
        EXPECT_FALSE(egg);
        EXPECT_EQ(board->seaBallCount, before - 1);
        Object::Destroy(board->gameObject());
        driver.advance(1);
    }
}

// Three eggs in a row of the board's bottom.
const std::vector<std::string> kThreeEggs = {
    "GOPYR",
    "RYGOP",
    "OPRGY",
    "YROPG",
    "eeeRO",
};

// Three eggs are hit in one go and must break one per step, in the order they were hit. The step
// is 0.01 s, or 0.001 s when a big bomb is part of the merge.
TEST_F(EggGeneratorTest, EggsBreakAtTheDelayStepOfTheBlast) {
    const struct {
        const char* name;
        SpecialBombType blast;
        double step;
    } cases[] = {
        {"no merge", SpecialBombType::Null, 0.01},
        {"bomb and bomb", SpecialBombType::BombPlus, 0.01},
        {"a rocket and a rocket", SpecialBombType::RocketPlus, 0.01},
        {"big bomb and big bomb", SpecialBombType::BigBombPlus, 0.001},
        {"big bomb and bomb", SpecialBombType::BigBombBomb, 0.001},
        {"big bomb and rocket", SpecialBombType::BigBombRocket, 0.001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Twenty frames to a step whatever its length: 0.0005 s for the long step, 0.00005 s for
        // the short one. It has to come before Ready, which puts this value back after the
        // start-up.
        driver.setFrameSeconds(c.step / 20.0);
        Board::Board* board = Ready(kThreeEggs, 5, 0);
        Ref<GameObject> eggs[3] = {PieceAt(*board, 0, 0)->gameObject(), PieceAt(*board, 1, 0)->gameObject(),
                                   PieceAt(*board, 2, 0)->gameObject()};
        // Set before the hits, since each egg's delay is worked out from the current merge when it
        // is hit.
        Inside(*board).specialBombType = c.blast;
        const double start = Platform::Time::time();
        for (int x = 0; x < 3; ++x) Hit(*board, {x, 0});
        EXPECT_EQ(board->seaBallCount, 2);
        for (int broken = 1; broken <= 3; ++broken) {
            // Looks half a step after each break is due: with a step of 0.01 at 0.015, 0.025 and
            // 0.035 s. At each look, exactly the first `broken` eggs must be gone.
            PlayUntil(start, (broken + 0.5) * c.step);
            for (int i = 0; i < 3; ++i) EXPECT_EQ(!eggs[i], i < broken) << "egg " << i << " at step " << broken;
        }
        Object::Destroy(board->gameObject());
        driver.advance(1);
    }
}

TEST_F(EggGeneratorTest, AnEggOffersTakeDamageButOnlyTheBoardsHitBreaksIt) {
    Board::Board* board = Ready(kThreeEggs, 5, 0);
    auto& egg = At<Egg>(*board, 0, 0);
    // Called on the egg itself, past the board. It must neither lower the goal nor start the
    // break, so the count stays at 5.
    egg.TakeDamage(0.0f);
    // Ten times the usual delay, so a break wrongly started by the call would have shown by now.
    driver.advanceSeconds(0.1);
    EXPECT_FALSE(egg._isDestroyed);
    EXPECT_EQ(board->seaBallCount, 5);
    EXPECT_TRUE(Ref<GameObject>(egg.gameObject()));
}

// ---- Generators -------------------------------------------------------------------------

// Two generators, one on row 4 at the left, one on row 0 at the right.
const std::vector<std::string> kTwoGenerators = {
    "gOPYR",
    "RYGOP",
    "OPRGY",
    "YROPG",
    "GBRYg",
};

// The animators stay off for the first second, then come on within the random start delay, but
// only if the level has a generator goal. With a goal of 0 they are still off at the end.
TEST_F(EggGeneratorTest, GeneratorsStartAnimatingWithinTheStartDelayOfALevelWithTheirGoal) {
    for (int goal : {0, 3}) {
        SCOPED_TRACE(goal == 0 ? "no generator goal" : "a generator goal");
        // Builds the board directly, because Ready would already have played past the moments
        // checked here.
        auto asset = LevelFrom(kTwoGenerators);
        asset->generatorWashMachineCount = goal;
        Board::Board* board = BuildBoard(asset);
        auto& first = At<Generator>(*board, 0, 4);
        auto& second = At<Generator>(*board, 4, 0);
        driver.advanceSeconds(0.95);
        EXPECT_FALSE(first.anim->enabled());
        EXPECT_FALSE(second.anim->enabled());
        // Brings the total to one second plus the longest delay, with 0.02 s to spare, so both
        // generators must have started whatever delays they drew.
        driver.advanceSeconds(0.05 + Generator::kMaxStartDelay + 0.02);
        EXPECT_EQ(first.anim->enabled(), goal > 0);
        EXPECT_EQ(second.anim->enabled(), goal > 0);
        Object::Destroy(board->gameObject());
        driver.advance(1);
    }
}

TEST_F(EggGeneratorTest, EachGeneratorHitCountsAfterItsOwnDelayAndShakesTheGenerator) {
    Board::Board* board = Ready(kTwoGenerators, 0, 5);
    auto& generator = At<Generator>(*board, 4, 0);
    HitSpy hits(Board::BoardEvents::OnGenerateWashMachineHit);
    SoundSpy sounds(Sound::SoundManagerEvents::OnMissionSFX);

    const double start = Platform::Time::time();
    for (int i = 0; i < 3; ++i) Hit(*board, {4, 0});
    EXPECT_EQ(hits.count(), 0u) << "nothing counts before its delay";
    for (std::size_t counted = 1; counted <= 3; ++counted) {
        // Half a step after each hit is due: 0.015, 0.025 and 0.035 s.
        PlayUntil(start, (static_cast<double>(counted) + 0.5) * 0.01);
        EXPECT_EQ(hits.count(), counted);
        EXPECT_EQ(board->generatorWashMachineCount, 5 - static_cast<int>(counted));
    }
    EXPECT_EQ(SoundsOf(sounds, Missiontype::Generator), 3);
    // The event carries the position of the generator's midPoint, which is what a listener gets to
    // place its effect.
    const auto reported = std::get<0>(hits.last());
    const auto mid = generator.midPoint->position();
    EXPECT_FLOAT_EQ(reported.x, mid.x);
    EXPECT_FLOAT_EQ(reported.y, mid.y);
    EXPECT_TRUE(generator.anim->IsInState("Hit"));
    EXPECT_TRUE(Ref<GameObject>(generator.gameObject())) << "a generator keeps its cell";
    EXPECT_EQ(PieceAt(*board, 4, 0), &generator);
}

// A goal of 2 is met by the second hit at 0.02 s, while the third is due at 0.03 s. That one must
// check again when its delay ends: the count stays at 0 instead of going to -1, and only two
// events are raised.
TEST_F(EggGeneratorTest, MeetingTheGoalClosesEveryGeneratorAndLaterHitsCountNothing) {
    Board::Board* board = Ready(kTwoGenerators, 0, 2);
    auto& hitOne = At<Generator>(*board, 4, 0);
    auto& other = At<Generator>(*board, 0, 4);
    HitSpy hits(Board::BoardEvents::OnGenerateWashMachineHit);
    WashSpy wash(Sound::SoundManagerEvents::OnGeneratorWashSFX);

    // Three hits in one pass on a goal of two: the third still waits when
    // the second meets the goal.
    for (int i = 0; i < 3; ++i) Hit(*board, {4, 0});
    driver.advanceSeconds(0.1);
    EXPECT_EQ(hits.count(), 2u) << "the hit still waiting when the goal was met is ignored";
    EXPECT_EQ(board->generatorWashMachineCount, 0);
    // Meeting the goal reaches all generators, so the one that was never hit must also refuse
    // damage and play its End state.
    for (Generator* generator : {&hitOne, &other}) {
        EXPECT_FALSE(generator->_isDamageble);
        EXPECT_TRUE(generator->anim->IsInState("End"));
    }
    // Asserted because the next line reads the last call, which needs at least one.
    ASSERT_GE(wash.count(), 1u);
    EXPECT_FALSE(std::get<0>(wash.last())) << "the machines' loop stops";

    // The fade takes time, so the alpha is read only about 0.4 s after the hits.
    driver.advanceSeconds(0.3);
    EXPECT_NEAR(other.sprite->color().a, 0.2f, 1e-3f) << "a closed generator, even one never hit, fades";

    // Hits the generator that took no damage before, so it's the closing, and not an earlier hit,
    // that makes it ignore this one.
    Hit(*board, {0, 4});
    driver.advanceSeconds(0.1);
    EXPECT_EQ(hits.count(), 2u) << "a closed generator counts no more hits";
    EXPECT_TRUE(Ref<GameObject>(other.gameObject())) << "closed generators stay on the board";
}

// Sorting orders are ten times the row plus a fixed offset: 0 and 2 for the two pictures and 7 for
// the bubbles. Row 4 gives 40, 42 and 47, row 0 gives 0, 2 and 7, so the parts of one row stay
// below those of the row above.
TEST_F(EggGeneratorTest, AGeneratorDrawsItsPartsByItsRow) {
    Board::Board* board = Ready(kTwoGenerators, 0, 5);
    auto& top = At<Generator>(*board, 0, 4);
    auto& bottom = At<Generator>(*board, 4, 0);
    // Asserted because the checks below index both pictures.
    ASSERT_EQ(top.sprites.size(), 2u);
    EXPECT_EQ(top.sprites[0]->sortingOrder(), 40);
    EXPECT_EQ(top.sprites[1]->sortingOrder(), 42);
    EXPECT_EQ(top.loopBubbles->sortingOrder(), 47);
    EXPECT_EQ(bottom.sprites[0]->sortingOrder(), 0);
    EXPECT_EQ(bottom.sprites[1]->sortingOrder(), 2);
    EXPECT_EQ(bottom.loopBubbles->sortingOrder(), 7);

    // A hit brings the door forward until the board next sorts the piece.
    Hit(*board, {0, 4});
    // Hits count only after their delay, so the new order shows after a short wait. The pictures
    // move from 40 and 42 to 41 and 44, still under the bubbles at 47.
    driver.advanceSeconds(0.05);
    EXPECT_EQ(top.sprites[0]->sortingOrder(), 41);
    EXPECT_EQ(top.sprites[1]->sortingOrder(), 44);
    EXPECT_EQ(top.loopBubbles->sortingOrder(), 47);
    // Sorting by row again overwrites the raised values, so nothing else has to undo them.
    top.SetSpriteLayer(4);
    EXPECT_EQ(top.sprites[0]->sortingOrder(), 40);
    EXPECT_EQ(top.sprites[1]->sortingOrder(), 42);
}

// A missing particle system must be reported in the log without stopping the sorting of the
// pictures.
TEST_F(EggGeneratorTest, AGeneratorWithoutBubblesReportsItAndStillSortsItsPictures) {
    Board::Board* board = Ready(kTwoGenerators, 0, 5);
    auto& top = At<Generator>(*board, 0, 4);
    top.loopBubbles = nullptr;
    // The row passed in decides the order, not the cell: the piece stands on row 4, but 3 gives 30
    // and 32. These differ from its earlier 40 and 42, which shows that the call really did sort.
    top.SpriteLayers(3);
    EXPECT_EQ(top.sprites[0]->sortingOrder(), 30);
    EXPECT_EQ(top.sprites[1]->sortingOrder(), 32);
    EXPECT_TRUE(log.anyContains("no particle system is assigned"));
}

} // namespace
} // namespace Ostrel::Testing
