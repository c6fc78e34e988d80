// Animator states, clips and transitions under the fixed-step driver (1/60 s).

#include "support/EngineTest.h"

#include "platform/core/Time.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

using namespace Ostrel::Platform;

namespace {
// Sets a trigger from Update, as game code does.
class TriggerOnUpdate : public Component {
public:
    // Handed to SetTrigger as it stands, so a test sets it before raising fire.
    std::string trigger;
    // Works once: Update clears it after use, so one raise gives one SetTrigger call however many
    // frames follow.
    bool fire = false;

protected:
    void Update() override {
        // The Animator is looked up on the same object and used without a null check, so this
        // component belongs only on an object that already has one.
        if (fire) GetComponent<Animator>()->SetTrigger(trigger);
        fire = false;
    }
};
} // namespace

class AnimatorTest : public Ostrel::Testing::EngineTest {
protected:
    // Builds the scene shared by the tests: a parent that moves, a child that fades and switches
    // off, and a controller whose states lead Idle to Hit and back, and to Open and back from
    // anywhere.
    AnimatorTest() {
        object = GameObject::Create("animated");
        child = GameObject::Create("Glow", object->transform());
        sprite = child->AddComponent<SpriteRenderer>();
        // Idle: still. Hit: 0.5 s move, colour fade, then back to Idle. Spin: loops.
        idle = std::make_shared<AnimationClip>("Idle", 1.0f, true);
        // A single key holds x at 0 for the whole clip, so returning to Idle visibly undoes the
        // move that Hit made.
        idle->position("", {{0.0f, Vector3(0, 0, 0)}});
        hit = std::make_shared<AnimationClip>("Hit", 0.5f);
        // x covers 2 units in 0.5 s and alpha falls from 1 to 0 in the same time, so at 0.25 s
        // they stand at 1 and 0.5. The active flag has no value in between: it holds true until
        // its key at 0.35 s.
        hit->position("", {{0.0f, Vector3(0, 0, 0)}, {0.5f, Vector3(2, 0, 0)}})
            .color("Glow", {{0.0f, Color::white()}, {0.5f, Color(1, 1, 1, 0)}})
            .active("Glow", {{0.0f, true}, {0.35f, false}});
        controller = std::make_shared<AnimatorController>();
        // The rules read from, to, condition. No entry state is named; the tests expect Idle, the
        // first one added. Open has no clip, so it is left through its bool and not through a
        // clip's end.
        controller->addState("Idle", idle)
            .addState("Hit", hit)
            .addState("Open", nullptr)
            .onTrigger("Idle", "Hit", "Hit")
            .onClipEnd("Hit", "Idle")
            .onBool(AnimatorController::AnyState, "Open", "isOpen", true)
            .onBool("Open", "Idle", "isOpen", false);
        // The controller is set after the component is added, and no frame runs in between, so the
        // first advance of a test already plays Idle.
        animator = object->AddComponent<Animator>();
        animator->setController(controller);
    }

    // Raw pointers that the fixture does not delete; the clips and the controller below are shared
    // pointers, held here as well as handed on.
    GameObject* object;
    GameObject* child;
    SpriteRenderer* sprite;
    std::shared_ptr<AnimationClip> idle, hit;
    std::shared_ptr<AnimatorController> controller;
    Animator* animator;
};

// The trigger is raised from inside a frame, not between frames as in the tests below, so this
// checks that the animator evaluates its transitions after components have had their Update.
TEST_F(AnimatorTest, starts_in_the_entry_state_and_a_trigger_moves_it_in_the_same_frame) {
    driver.advance(3);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    auto* setter = object->AddComponent<TriggerOnUpdate>();
    setter->trigger = "Hit";
    setter->fire = true;
    driver.advance(1);
    EXPECT_EQ(animator->currentStateName(), "Hit");
    // Entering a state must not also advance it: a step of 1/60 s here would skip the clip's pose
    // at 0.
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.0f) << "the new state's first pose shows in the frame of the trigger";
    EXPECT_FALSE(animator->IsTriggerSet("Hit")) << "the transition used the trigger up";
}

TEST_F(AnimatorTest, a_clip_interpolates_numbers_steps_flags_and_ends_into_the_next_state) {
    animator->SetTrigger("Hit");
    driver.advance(1); // entered at t = 0
    // 15 steps of 1/60 s give t = 0.25, half of the clip: x = 2 * 0.5 = 1 and alpha = 1 - 0.5 =
    // 0.5.
    driver.advance(15); // t = 0.25
    EXPECT_NEAR(object->transform()->localPosition().x, 1.0f, 1e-3f);
    EXPECT_NEAR(sprite->color().a, 0.5f, 1e-3f);
    EXPECT_TRUE(child->activeSelf());
    driver.advance(9); // t = 0.4: past the active key at 0.35
    EXPECT_FALSE(child->activeSelf());
    // 15 + 9 + 6 = 30 steps, exactly 0.5 s. The same frame must leave Hit and also apply Idle's
    // pose, or x would still read 2.
    driver.advance(6); // t = 0.5: the end; the exit-time transition fires at the end
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_NEAR(object->transform()->localPosition().x, 0.0f, 1e-4f) << "Idle's pose";
}

TEST_F(AnimatorTest, a_clip_end_transition_waits_for_the_whole_clip) {
    animator->SetTrigger("Hit");
    driver.advance(1);
    // 29 steps reach about 0.483 s, one step short of the end, so the next single frame is the one
    // that must change the state.
    driver.advance(29); // t = 29/60 < 0.5
    EXPECT_EQ(animator->currentStateName(), "Hit");
    driver.advance(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, bools_drive_transitions_from_any_state_and_back) {
    driver.advance(1);
    animator->SetBool("isOpen", true);
    driver.advance(1);
    EXPECT_EQ(animator->currentStateName(), "Open");
    // isOpen is still true, so the any-state rule keeps matching while Open is current.
    driver.advance(5);
    EXPECT_EQ(animator->currentStateName(), "Open") << "an any-state transition does not restart its own target";
    // False both opens the way from Open to Idle and stops the any-state rule, so Idle is not left
    // again at once.
    animator->SetBool("isOpen", false);
    driver.advance(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, a_trigger_waits_until_a_transition_can_use_it) {
    animator->SetBool("isOpen", true);
    driver.advance(1);
    animator->SetTrigger("Hit"); // Open has no transition on Hit
    driver.advance(3);
    // The trigger outlives frames in which no transition consumes it; it is a stored flag, not a
    // one-frame pulse.
    EXPECT_TRUE(animator->IsTriggerSet("Hit"));
    animator->SetBool("isOpen", false);
    driver.advance(1); // back to Idle
    driver.advance(1); // Idle -> Hit on the waiting trigger
    EXPECT_EQ(animator->currentStateName(), "Hit");
    EXPECT_FALSE(animator->IsTriggerSet("Hit"));
}

TEST_F(AnimatorTest, a_disabled_animator_freezes_and_game_time_scale_applies) {
    animator->SetTrigger("Hit");
    // The first frame enters Hit at t = 0 and the other six bring it to t = 0.1, so x is about
    // 0.4, well away from both ends of the move.
    driver.advance(7);
    float x = object->transform()->localPosition().x;
    animator->setEnabled(false);
    driver.advance(10);
    EXPECT_FLOAT_EQ(object->transform()->localPosition().x, x);
    animator->setEnabled(true);
    // The time scale is static state and not part of this animator, so the test puts it back to 1
    // at its end. The checks in between are EXPECTs, which do not return early and skip that.
    Time::setTimeScale(0.0f);
    driver.advance(10);
    EXPECT_FLOAT_EQ(object->transform()->localPosition().x, x) << "time scale 0 stops a game-time animator";
    animator->setUpdateUnscaled(true);
    // One unscaled step is enough: x grows by 4 units/s * 1/60 s, about 0.067.
    driver.advance(1);
    EXPECT_GT(object->transform()->localPosition().x, x);
    Time::setTimeScale(1.0f);
}

TEST_F(AnimatorTest, clip_events_fire_once_per_pass_and_unknown_parameters_warn_once) {
    int fired = 0;
    auto clip = std::make_shared<AnimationClip>("Blink", 0.5f, true);
    // The callback captures a local by reference, so no frame may play this clip after the test
    // body returns.
    clip->event(0.25f, [&](Animator&) { ++fired; });
    auto c = std::make_shared<AnimatorController>();
    c->addState("Blink", clip);
    animator->setController(c);
    // 60 steps play the 0.5 s loop twice, and the event time is crossed at 0.25 s and again at
    // 0.75 s.
    driver.advance(60); // one second: two loops
    EXPECT_EQ(fired, 2);

    // No transition of the new controller uses this name. The second call must stay silent, so
    // that game code setting it every frame would not flood the log.
    animator->SetTrigger("Nope");
    animator->SetTrigger("Nope");
    EXPECT_EQ(log.count(LogType::Warning, "Nope"), 1);
}

// There is no fixture here, so the test captures the log itself and turns echo off, then on again,
// around the errors it provokes.
TEST(AnimatorController, a_transition_that_could_fire_every_frame_is_refused) {
    Ostrel::Platform::Log::SetEcho(false);
    Ostrel::Testing::LogCapture log;
    AnimatorController c;
    c.addState("A", nullptr).addState("B", nullptr);
    // With neither a condition nor an exit time, nothing would ever hold this transition back.
    c.addTransition({"A", "B", {}, std::nullopt});
    // This one has an exit time, so it is refused for another reason: its target was never added
    // as a state. Each refusal logs one error.
    c.addTransition({"A", "Missing", {}, 1.0f});
    EXPECT_TRUE(c.transitions().empty());
    EXPECT_EQ(log.count(LogType::Error), 2);
    Ostrel::Platform::Log::SetEcho(true);
}

TEST(AnimationClip, sprite_keys_step_and_values_hold_outside_their_keys) {
    // Created before the first GameObject, since no fixture provides an engine here.
    Ostrel::Platform::Engine engine({.seed = 1});
    auto* go = GameObject::Create("x");
    auto* r = go->AddComponent<SpriteRenderer>();
    auto a = Sprite::WhiteSquare();
    auto b = Sprite::WhiteSquare();
    AnimationClip clip("swap", 1.0f);
    clip.sprite("", {{0.0f, a}, {0.5f, b}}).scale("", {{0.2f, Vector3(1, 1, 1)}, {0.6f, Vector3(3, 3, 1)}});
    // Sprites cannot be blended, so the first one holds right up to the second key, and a key
    // counts from its exact time on: 0.49 still gives a, 0.5 gives b.
    clip.sample(*go, 0.49f);
    EXPECT_EQ(r->sprite(), a);
    clip.sample(*go, 0.5f);
    EXPECT_EQ(r->sprite(), b);
    clip.sample(*go, 0.0f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f) << "before the first key: the first value";
    // Halfway between the keys at 0.2 and 0.6: (0.4 - 0.2) / 0.4 = 0.5, so the scale is 1 + 0.5 *
    // 2 = 2.
    clip.sample(*go, 0.4f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.0f);
    // Far past the clip's length of 1 s: sample keeps the last key's value and does not wrap
    // round.
    clip.sample(*go, 5.0f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 3.0f);
}
