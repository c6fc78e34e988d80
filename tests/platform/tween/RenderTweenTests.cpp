// The sprite and camera shortcuts.

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using namespace Ostrel::Platform;
using Ostrel::Testing::EngineTest;

namespace {

// Runs the tween shortcuts for sprites and cameras on real components inside the test engine. A
// tween is created on a component, the driver advances the frames that step it, and the test reads
// the value back from the component. Final values are compared exactly, so a tween has to write
// its end value itself and not merely come close.
class RenderTween : public EngineTest {};

TEST_F(RenderTween, FadeAndColourChangeASpriteAndEndExactly) {
    auto* sprite = GameObject::Create("generator")->AddComponent<SpriteRenderer>();
    sprite->setColor({0.2f, 0.4f, 0.6f, 1.0f});
    Tween::Fade(sprite, 0.2f, 0.25f);
    driver.advanceSeconds(0.25);
    EXPECT_EQ(sprite->color(), (Color{0.2f, 0.4f, 0.6f, 0.2f})) << "a fade changes only the alpha";
    // Starts from the colour the fade left behind, alpha 0.2 included, and has to bring alpha to
    // the target's as well.
    Tween::ColorTo(sprite, Color::red(), 0.1f).SetEase(Ease::Linear);
    driver.advanceSeconds(0.1);
    EXPECT_EQ(sprite->color(), Color::red());
}

TEST_F(RenderTween, AFadeFromZeroShowsAtOnceAsInvisible) {
    auto* sprite = GameObject::Create("duck light")->AddComponent<SpriteRenderer>();
    Sequence::Create()
        .Append(Tween::Fade(sprite, 1.0f, 0.2f).From(0.0f))
        .AppendInterval(0.8f)
        .Append(Tween::Fade(sprite, 0.0f, 0.1f));
    // Read before any frame has run: From writes its value while the sequence is being built, not
    // when the child starts.
    EXPECT_EQ(sprite->color().a, 0.0f);
    // The fade in ends at 0.2 and the interval lasts until 1.0, so 0.5 falls in the pause. The
    // next read, at 1.2, is past the end at 1.1.
    driver.advanceSeconds(0.5);
    EXPECT_EQ(sprite->color().a, 1.0f);
    driver.advanceSeconds(0.7);
    EXPECT_EQ(sprite->color().a, 0.0f);
}

TEST_F(RenderTween, TheCameraSizeTweensAndItsPositionShakesBack) {
    GameObject* go = GameObject::Create("Main Camera");
    // Set before the shake is made, as this is the position the shake has to return to.
    go->transform()->setPosition({0.0f, 0.0f, -10.0f});
    auto* camera = go->AddComponent<Camera>();
    Tween::OrthoSize(camera, 8.0f, 0.3f);
    Tween::ShakePosition(camera->transform(), 0.4f, 0.15f, {.vibrato = 10, .randomness = 75.0f});
    driver.advance(6);
    // Taken in the middle of the shake; without it, a shake that never moved the camera would pass
    // the last check.
    EXPECT_NE(camera->transform()->position(), (Vector3{0.0f, 0.0f, -10.0f}));
    driver.advanceSeconds(0.4);
    EXPECT_EQ(camera->orthographicSize(), 8.0f);
    EXPECT_EQ(camera->transform()->position(), (Vector3{0.0f, 0.0f, -10.0f}));
}

TEST_F(RenderTween, TweensOfADestroyedSpriteStop) {
    GameObject* go = GameObject::Create("copy");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    Tween fade = Tween::Fade(sprite, 0.0f, 1.0f);
    driver.advance(2);
    Object::Destroy(go);
    driver.advance(3);
    // Nobody killed the tween: destroying the owner of its target is enough to end it.
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(Tween::PlayingCount(), 0);
}

} // namespace
