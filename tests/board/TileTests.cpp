// Tiles: bubbles, gradients, masks, shine and layers.

#include "board/BoardFixture.h"
#include "board/Tile.h"
#include "events/JokerManagerEvents.h"
#include "foundation/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

namespace Ostrel::Testing {
namespace {

using Board::Board;
using Enums::Movement;
using Platform::GameObject;
using Platform::Vector3;

// Checks tiles by raising the static events of the board and the joker manager and reading the
// tiles' own fields afterwards. No board is built: MakeTile instantiates the template, gives it a
// cell and a bubble count, and from then on a test reaches the tile through event arguments such
// as its x and y. GiveSounds, SoundSwitch and AnyPlaying work together to make a break sound
// observable. The sound handler is static state shared between tests, so the fixture removes its
// own when it ends.
class TileTest : public BoardTest {
protected:
    // OnSetSound is static and outlives the fixture, so a handler left attached would go on
    // answering in later tests.
    ~TileTest() override { Sound::SoundManager::OnSetSound.detachAll(this); }

    // A tile of the game's template on cell (x, y), placed as the board does.
    Tile* MakeTile(int x, int y, int bubbles = 0) {
        GameObject* object = Platform::Object::Instantiate(
            Platform::ObjectTemplates::Get("SquareTile1"),
            Vector3{static_cast<float>(x), static_cast<float>(y), 0}, Platform::Quaternion::identity());
        auto* tile = object->GetComponent<Tile>();
        // The board pointer is null because these tests drive the tile through static events
        // alone.
        tile->Site(nullptr, x, y);
        tile->SetBubble(bubbles);
        return tile;
    }

    // Two break sounds with a clip each, so that a play can be seen.
    void GiveSounds(Tile* tile) {
        // The clip is 8000 silent samples at a rate of 8000, about one second, so a source started
        // by a hit is still playing when the test looks right after it.
        auto clip = Platform::AudioClip::Create("pop", 1, 8000, std::vector<float>(8000, 0.0f));
        for (int i = 0; i < 2; ++i) {
            auto* source = GameObject::Create("Pop", tile->transform())->AddComponent<Platform::AudioSource>();
            source->setClip(clip);
            tile->bubbleAudioSources.push_back(source);
        }
    }
    static bool AnyPlaying(Tile* tile) {
        for (auto& source : tile->bubbleAudioSources) {
            if (source->isPlaying()) return true;
        }
        return false;
    }
    void SoundSwitch(bool on) {
        // Detaching first makes a second call replace the answer instead of adding a second
        // handler beside the old one.
        Sound::SoundManager::OnSetSound.detachAll(this);
        // Music is answered with true either way; only the answer for effects follows the switch.
        Sound::SoundManager::OnSetSound.attach(this, [on](bool isMusic) { return isMusic ? true : on; });
    }
};

// The picture index is the layer count less one: 3 layers show picture 2, then 2 show 1 and 1
// shows 0. The goal event stays silent until the count reaches 0.
TEST_F(TileTest, ThreeHitsPeelThreeBubbleLayersAndOnlyTheLastReportsTheGoal) {
    Tile* tile = MakeTile(2, 4, 3);
    EventSpy goal(Board::OnCheckBubble);
    ASSERT_EQ(tile->bubbles.size(), 3u);
    EXPECT_TRUE(tile->isBubble);
    EXPECT_TRUE(tile->bubbleHolder->activeSelf());
    EXPECT_EQ(tile->bubbleGlass->sprite(), tile->bubbles[2]);

    const std::pair<int, int> shown[] = {{2, 1}, {1, 0}}; // layers left, picture index
    for (const auto& [left, picture] : shown) {
        Board::OnCleanBubbleIfSizeMatches.raise(2, 4);
        EXPECT_EQ(tile->bubbleCount, left);
        EXPECT_EQ(tile->bubbleGlass->sprite(), tile->bubbles[static_cast<std::size_t>(picture)]);
        EXPECT_EQ(goal.count(), 0u);
    }
    Board::OnCleanBubbleIfSizeMatches.raise(2, 4);
    EXPECT_EQ(tile->bubbleCount, 0);
    EXPECT_FALSE(tile->isBubble);
    EXPECT_FALSE(tile->bubbleHolder->activeSelf());
    ASSERT_EQ(goal.count(), 1u);
    EXPECT_EQ(std::get<0>(goal.last()), (Vector3{2, 4, 0}));

    Board::OnCleanBubbleIfSizeMatches.raise(2, 4); // a fourth hit does nothing
    EXPECT_EQ(tile->bubbleCount, 0);
    EXPECT_EQ(goal.count(), 1u);
}

// The two bubbled tiles share x and differ only in y, so a handler that compared one coordinate
// would be caught.
TEST_F(TileTest, AHitReachesOnlyTheTileOfItsCellAndOnlyWhileItHasBubbles) {
    Tile* target = MakeTile(1, 1, 2);
    Tile* other = MakeTile(1, 2, 2);
    Tile* bare = MakeTile(3, 3, 0);
    // With the switch on, the silence of the bare tile can only come from its having no bubbles.
    SoundSwitch(true);
    GiveSounds(bare);
    Board::OnCleanBubbleIfSizeMatches.raise(1, 1);
    EXPECT_EQ(target->bubbleCount, 1);
    EXPECT_EQ(other->bubbleCount, 2);
    Board::OnCleanBubbleIfSizeMatches.raise(3, 3);
    EXPECT_EQ(bare->bubbleCount, 0);
    EXPECT_FALSE(AnyPlaying(bare)); // nothing breaks, nothing plays
}

TEST_F(TileTest, BubbleBreakSoundsHonourTheSoundSwitch) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "sound on" : "sound off");
        SoundSwitch(on);
        Tile* tile = MakeTile(0, 0, 2);
        GiveSounds(tile);
        Board::OnCleanBubbleIfSizeMatches.raise(0, 0);
        EXPECT_EQ(AnyPlaying(tile), on);
        // With the sound off no source plays, so the pitch range is checked only in the second
        // pass.
        for (auto& source : tile->bubbleAudioSources) {
            if (source->isPlaying()) {
                EXPECT_GE(source->pitch(), 0.75f);
                EXPECT_LE(source->pitch(), 1.0f);
            }
        }
        // Both passes use cell (0, 0); the first tile has to be gone before the next hit is raised
        // there.
        Platform::Object::Destroy(tile->gameObject());
        driver.advance(1);
    }
}

// The template has three pictures, so 5 layers would ask for index 4 and, after one hit, 4 layers
// for index 3. Both show picture 2, while the count itself is not clamped and still falls one by
// one.
TEST_F(TileTest, MoreLayersThanPicturesShowTheLastPictureInsteadOfReadingPastTheList) {
    // Fault mended: the picture index came straight from the layer count.
    Tile* tile = MakeTile(0, 0, 5);
    EXPECT_EQ(tile->bubbleGlass->sprite(), tile->bubbles.back());
    Board::OnCleanBubbleIfSizeMatches.raise(0, 0);
    EXPECT_EQ(tile->bubbleCount, 4);
    EXPECT_EQ(tile->bubbleGlass->sprite(), tile->bubbles.back());
}

// The handlers add into one total passed by reference: 3 layers give 2, 1 layer gives 0, and a
// tile without bubbles gives 0 rather than -1, which would make the sum 1.
TEST_F(TileTest, ThePotentialTotalAddsEachTilesBubblesLessOne) {
    MakeTile(0, 0, 3);
    MakeTile(1, 0, 1);
    MakeTile(2, 0, 0);
    int total = 0;
    Board::OnCalculateTileCombinMission.raise(total);
    EXPECT_EQ(total, 2);
}

// The cells mirror each other, (2, 5) and (5, 2), so swapped coordinates would hide the wrong
// mask. Both are hidden before the event without a cell brings them back.
TEST_F(TileTest, TheMaskChildHidesForItsCellAndComesBackForEveryTile) {
    Tile* target = MakeTile(2, 5);
    Tile* other = MakeTile(5, 2);
    Board::onClosedMask.raise(2, 5);
    EXPECT_FALSE(target->childMask->activeSelf());
    EXPECT_TRUE(other->childMask->activeSelf());
    Board::onClosedMask.raise(5, 2);
    Board::onDeleteGhostDot.raise();
    EXPECT_TRUE(target->childMask->activeSelf());
    EXPECT_TRUE(other->childMask->activeSelf());
}

TEST_F(TileTest, AGradientTurnsWithTheSlideAndNoneAddsNothing) {
    Tile* tile = MakeTile(3, 1);
    tile->tileGradient = GameObject::Create("Gradient");
    struct Case {
        Movement movement;
        bool added;
        Vector3 euler;
    };
    const Case cases[] = {{Movement::Left, true, {0, 180, 0}}, {Movement::Right, true, {0, 0, 0}},
                          {Movement::Top, true, {0, 0, 90}},   {Movement::Down, true, {0, 0, -90}},
                          {Movement::None, false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.movement));
        // A fresh list for each case keeps the size check to what this movement added.
        ObjectList gradients;
        Board::onTileGradient.raise(c.movement, 3, 1, gradients);
        Board::onTileGradient.raise(c.movement, 1, 3, gradients); // another cell: no tile there
        ASSERT_EQ(gradients.size(), c.added ? 1u : 0u);
        if (!c.added) continue;
        GameObject* gradient = gradients[0].get();
        EXPECT_EQ(gradient->transform()->parent(), tile->transform());
        EXPECT_EQ(gradient->transform()->position(), (Vector3{3, 1, 0}));
        const auto expected = Platform::Quaternion::Euler(c.euler);
        const auto actual = gradient->transform()->rotation();
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // compared with 1 instead of the components one by one.
        EXPECT_NEAR(std::abs(actual.x * expected.x + actual.y * expected.y + actual.z * expected.z +
                             actual.w * expected.w),
                    1.0f, 1e-4f);
    }
}

TEST_F(TileTest, ShineAndDefaultMaterialsAndLayersFollowTheirEvents) {
    Tile* tile = MakeTile(1, 1);
    Tile* other = MakeTile(2, 1);
    tile->shineMat = std::make_shared<Platform::Material>("shine", Platform::BlendMode::Additive);
    tile->defMat = Platform::Material::Default();
    // The other tile gets the same shine material, so its staying unchanged proves the cell check
    // and not a missing material.
    other->shineMat = tile->shineMat;
    Board::onTileShine.raise(1, 1);
    EXPECT_EQ(tile->spriteRenderer->material(), tile->shineMat);
    EXPECT_NE(other->spriteRenderer->material(), tile->shineMat);
    Board::onTileDefaultMat.raise(1, 1);
    EXPECT_EQ(tile->spriteRenderer->material(), tile->defMat);

    // This event names no cell; reading the layer from one tile and the order from the other shows
    // that it reaches both.
    Joker::JokerManagerEvents::OnSetTileLayer.raise("Dot", -1);
    EXPECT_EQ(tile->spriteRenderer->sortingLayerName(), "Dot");
    EXPECT_EQ(other->spriteRenderer->sortingOrder(), -1);
    Joker::JokerManagerEvents::OnSetTileLayer.raise("Default", -1);
    EXPECT_EQ(tile->spriteRenderer->sortingLayerName(), "Default");
}

TEST_F(TileTest, TheBubblePictureDrawsTenOrdersAbovePerRow) {
    // The base order is read from the template, so the test holds the step per row, 4 * 10 = 40,
    // and not a fixed number.
    const int base = Platform::ObjectTemplates::Get("SquareTile1")->GetComponent<Tile>()->bubbleGlass->sortingOrder();
    EXPECT_EQ(MakeTile(0, 4)->bubbleGlass->sortingOrder(), base + 40);
    EXPECT_EQ(MakeTile(0, 0)->bubbleGlass->sortingOrder(), base);
}

// The final count of 1, not 0, shows that enabling the tile restores its hearing without replaying
// the hit it missed.
TEST_F(TileTest, ADisabledTileHearsNothing) {
    Tile* tile = MakeTile(0, 0, 2);
    tile->setEnabled(false);
    Board::OnCleanBubbleIfSizeMatches.raise(0, 0);
    EXPECT_EQ(tile->bubbleCount, 2);
    tile->setEnabled(true);
    Board::OnCleanBubbleIfSizeMatches.raise(0, 0);
    EXPECT_EQ(tile->bubbleCount, 1);
}

} // namespace
} // namespace Ostrel::Testing
