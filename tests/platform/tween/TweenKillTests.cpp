// Killing tweens: by handle, target and id; from callbacks; with the target gone.

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Testing::EngineTest;

namespace {

// Ends tweens in the different ways open to a caller and checks what is left: the value, the
// handle, the count of playing tweens and the callbacks that ran. A plain kill stops at the
// current value, while a kill with completion first writes the end value and runs OnComplete.
// Tweens can also be reached in groups, by target or id, or stopped because their target was
// destroyed. The handles outlive their tweens, so the tests go on asking them after the end.
class TweenKill : public EngineTest {
protected:
    Transform* make(const char* name = "piece") { return GameObject::Create(name)->transform(); }
};

TEST_F(TweenKill, KillingLeavesTheValueWhereItIsAndRunsOnlyOnKill) {
    Transform* t = make();
    std::vector<std::string> calls;
    Tween tween = Tween::MoveX(t, 1.0f, 0.5f)
                      .OnComplete([&] { calls.push_back("complete"); })
                      .OnKill([&] { calls.push_back("kill"); });
    driver.advance(10);
    const float where = t->position().x;
    // Makes sure the tween was really under way; otherwise standing still afterwards would prove
    // nothing.
    ASSERT_GT(where, 0.0f);
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(calls, (std::vector<std::string>{"kill"}));
    driver.advance(30);
    EXPECT_EQ(t->position().x, where);
    tween.Kill();
    tween.Kill(true);
    EXPECT_EQ(calls.size(), 1u) << "a dead tween ignores further kills";
}

TEST_F(TweenKill, KillWithCompleteSetsTheEndAndRunsOnComplete) {
    Transform* moving = make("moving");
    Transform* waiting = make("waiting");
    waiting->setPosition({2.0f, 0.0f, 0.0f});
    std::vector<std::string> calls;
    // The callback reads the position itself, which shows that the end value is written before
    // OnComplete runs.
    Tween a = Tween::MoveX(moving, 1.0f, 0.5f).OnComplete([&] { calls.push_back("a done at " + std::to_string(moving->position().x)); });
    // Relative to a start that is read late: the delay has not passed, so completing must first
    // read 2 and then add 5.
    Tween b = Tween::MoveX(waiting, 5.0f, 0.5f).SetDelay(1.0f).SetRelative().OnComplete([&] { calls.push_back("b done"); });
    driver.advance(3);
    a.Kill(true);
    b.Complete();
    EXPECT_EQ(moving->position().x, 1.0f);
    EXPECT_EQ(waiting->position().x, 7.0f) << "still in its delay: reads its start, then sets the end";
    EXPECT_EQ(calls, (std::vector<std::string>{"a done at 1.000000", "b done"}));
}

TEST_F(TweenKill, KillingATargetKillsEveryTweenOfItNestedOnesToo) {
    Transform* piece = make("piece");
    Transform* other = make("other");
    Tween move = Tween::MoveX(piece, 1.0f, 1.0f);
    Tween scale = Tween::Scale(piece, 2.0f, 1.0f);
    Tween elsewhere = Tween::MoveX(other, 1.0f, 1.0f);
    Tween nested = Tween::MoveY(piece, 3.0f, 0.5f);
    Tween sibling = Tween::MoveY(other, 3.0f, 0.5f);
    Sequence seq = Sequence::Create().Append(nested).Append(sibling);
    driver.advance(6);
    EXPECT_TRUE(Tween::IsTweening(piece));
    // Counts move, scale and the nested one. The sibling in the same sequence belongs to the other
    // object and plays on.
    EXPECT_EQ(Tween::KillTarget(piece), 3);
    EXPECT_FALSE(Tween::IsTweening(piece));
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(nested.IsActive());
    EXPECT_TRUE(elsewhere.IsActive());
    EXPECT_TRUE(seq.IsActive()) << "the sequence plays on without the killed tween";
    const Vector3 stoodAt = piece->position();
    driver.advanceSeconds(1.0);
    EXPECT_EQ(piece->position(), stoodAt);
    // x comes from the tween on its own and y from the sibling, so both survived the kill.
    EXPECT_EQ(other->position(), (Vector3{1.0f, 3.0f, 0.0f}));
}

TEST_F(TweenKill, KillingByIdReachesOnlyThatId) {
    Transform* a = make("a");
    Transform* b = make("b");
    Tween::Scale(a, 2.0f, 0.5f).SetId("Mission");
    Tween::Scale(b, 2.0f, 0.5f).SetId("Other");
    Tween::Scale(a, 2.0f, 0.5f);
    // The id decides, not the target: the third tween also scales a but carries no id, so it
    // stays.
    EXPECT_EQ(Tween::KillById("Mission"), 1);
    EXPECT_EQ(Tween::KillById(""), 0) << "tweens without an id have none";
    EXPECT_EQ(Tween::PlayingCount(), 2);
    EXPECT_EQ(Tween::KillAll(), 2);
    EXPECT_EQ(Tween::PlayingCount(), 0);
}

TEST_F(TweenKill, CallbacksMayKillAndStartTweensDuringTheStage) {
    Transform* t = make();
    std::vector<std::string> calls;
    // Declared empty and assigned further down, so that the callback made before it can capture it
    // by reference.
    Tween later;
    // Tweens step in the order they were made, so the three creations here must keep their order:
    // one before the tween that completes and one after it.
    Tween earlier = Tween::MoveY(t, 5.0f, 1.0f).OnUpdate([&] { calls.push_back("earlier"); });
    Tween first = Tween::MoveX(t, 1.0f, 0.05f).OnComplete([&] {
        calls.push_back("first done");
        earlier.Kill();
        later.Kill();
        Tween::Scale(t, 3.0f, 0.05f).OnStart([&] { calls.push_back("new starts"); });
    });
    later = Tween::MoveY(t, -5.0f, 1.0f).OnUpdate([&] { calls.push_back("later"); });
    driver.advance(2);
    calls.clear();
    driver.advance(1); // 0.05 s: first completes between the other two
    // The earlier one had its turn before it was killed and is therefore still in the list. The
    // later one is killed before its turn comes.
    EXPECT_EQ(calls, (std::vector<std::string>{"earlier", "first done"})) << "a tween killed in the stage does not step";
    calls.clear();
    driver.advance(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"new starts"})) << "a tween made in the stage steps from the next one";
    driver.advance(3);
    EXPECT_EQ(t->localScale(), (Vector3{3.0f, 3.0f, 3.0f}));
}

TEST_F(TweenKill, ATweenMayKillOrCompleteItselfFromItsOwnCallbacks) {
    Transform* a = make("a");
    Transform* b = make("b");
    int updatesA = 0;
    int completesA = 0;
    int completesB = 0;
    Tween ta;
    // Killed from its second update, the tween gets no third one in the ten frames and does not
    // complete.
    ta = Tween::MoveX(a, 1.0f, 1.0f).OnUpdate([&] {
        if (++updatesA == 2) ta.Kill();
    }).OnComplete([&] { ++completesA; });
    Tween tb;
    // Completing from inside its own update must run OnComplete once; the step that is still in
    // progress may not run it again.
    tb = Tween::MoveX(b, 1.0f, 1.0f).OnUpdate([&] { tb.Kill(true); }).OnComplete([&] { ++completesB; });
    driver.advance(10);
    EXPECT_EQ(updatesA, 2);
    EXPECT_EQ(completesA, 0);
    EXPECT_EQ(completesB, 1);
    EXPECT_EQ(b->position().x, 1.0f);
}

// Destroys its object from inside a frame, so the tweens meet a target that is marked for
// destruction but not yet freed.
struct Doomed : Component {
    void Update() override { Object::Destroy(gameObject()); }
};

TEST_F(TweenKill, ATweenOfADestroyedObjectStopsWithoutTouchingItOrCallingBack) {
    GameObject* go = GameObject::Create("piece");
    Transform* t = go->transform();
    auto* sprite = go->AddComponent<Component>();
    int callbacks = 0;
    Tween move = Tween::MoveX(t, 1.0f, 1.0f)
                     .OnUpdate([&] { ++callbacks; })
                     .OnComplete([&] { ++callbacks; })
                     .OnKill([&] { ++callbacks; });
    // A generic tween reaches the component through a raw pointer; its target keeps it safe.
    float value = 0.0f;
    // The setter reads the component on each write, and the factor 0 keeps that out of the value.
    // A step after the object was freed would read freed memory, so the tween has to stop together
    // with its target.
    Tween custom = Tween::To([&value] { return value; }, [sprite, &value](float v) { value = v + 0.0f * sprite->enabled(); },
                             1.0f, 1.0f)
                       .SetTarget(sprite);
    driver.advance(2);
    EXPECT_EQ(callbacks, 2);
    go->AddComponent<Doomed>();
    driver.advance(1); // destroyed at the end of this frame; the tweens still ran in it
    EXPECT_EQ(callbacks, 3);
    EXPECT_TRUE(move.IsActive() == false) << "the target is freed";
    driver.advance(5);
    EXPECT_EQ(callbacks, 3) << "killed silently: no update, completion or kill callback";
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(custom.IsActive());
    EXPECT_EQ(Tween::PlayingCount(), 0);
    // Losing a target is an ordinary end for a tween and leaves no warning.
    EXPECT_EQ(log.count(LogType::Warning), 0);
}

TEST_F(TweenKill, KillingTheTweensOfAnObjectInItsOnDestroyStopsThemWhereTheyStand) {
    struct Piece : Component {
        // The transform must still be reachable here, as it is the key by which the tweens are
        // found.
        void OnDestroy() override { Tween::KillTarget(transform()); }
    };
    GameObject* go = GameObject::Create("piece");
    go->AddComponent<Piece>();
    bool completed = false;
    Tween::Move(go->transform(), {4.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { completed = true; });
    driver.advance(3);
    Object::Destroy(go);
    // Twice the tween's length, so a tween that had survived would have completed by now.
    driver.advanceSeconds(2.0);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tween::PlayingCount(), 0);
}

TEST_F(TweenKill, AKilledDelayedCallNeverRunsAndACompletedOneRunsAtOnce) {
    int dropped = 0;
    int hurried = 0;
    Tween a = Tween::DelayedCall(0.1f, [&] { ++dropped; });
    Tween b = Tween::DelayedCall(3.0f, [&] { ++hurried; });
    driver.advance(2);
    // Two frames are still inside the 0.1 s delay, so the kill below really comes before the call.
    ASSERT_TRUE(a.IsActive());
    a.Kill();
    b.Kill(true);
    EXPECT_EQ(hurried, 1);
    // Goes past both delays: the dropped call would have come by now, and the hurried one would
    // have come a second time.
    driver.advanceSeconds(4.0);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(hurried, 1);
}

TEST_F(TweenKill, EmptyHandlesAndFailedShortcutsAreHarmless) {
    Tween none;
    EXPECT_FALSE(none.IsActive());
    // The setters hand back a handle even when there is no tween behind it, so a chain needs no
    // check in the middle.
    none.SetEase(Ease::InBack).SetLoops(3).OnComplete([] {}).Kill(true);
    // A shortcut without a transform logs an error and returns an empty handle, on which the
    // chained delay has no effect.
    Tween bad = Tween::Move(nullptr, Vector3::one(), 1.0f).SetDelay(1.0f);
    EXPECT_FALSE(bad);
    EXPECT_EQ(log.count(LogType::Error, "no transform"), 1);
    // Lets frames pass, so that anything wrongly registered by the failed shortcut would be
    // stepped.
    driver.advance(2);
}

} // namespace
