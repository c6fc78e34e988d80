// Trigger contacts: enter, stay and exit at fixed steps, to both objects.

#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/TriggerListener.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Testing::EngineTest;

namespace {

// One log for all objects, so the order of entries is the order of the calls. The fixture empties
// it before each test.
std::vector<std::string> journal;

// Records every contact call as "object phase other@fixed step".
struct Recorder : Component, TriggerListener {
    // Optional hook, run after the entry is logged and while the contact pass is still going, so a
    // test can change colliders in the middle of it.
    std::function<void(Collider2D*)> onEnter;
    void OnTriggerEnter2D(Collider2D* other) override {
        note("enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay2D(Collider2D* other) override { note("stay", other); }
    void OnTriggerExit2D(Collider2D* other) override { note("exit", other); }
    void note(const char* phase, Collider2D* other) {
        // Adding 0.5 before the cast rounds to the nearest step. Without it a time a hair under
        // 0.06 would be logged as step 2 instead of 3.
        journal.push_back(gameObject()->name() + " " + phase + " " + other->gameObject()->name() + "@" +
                          std::to_string(static_cast<int>(Time::fixedTime() / 0.02f + 0.5f)));
    }
};

// Records what FixedUpdate saw, to pin the order within a fixed step.
struct FixedProbe : Component {
    // Uses the same rounding as Recorder, so the stamps of both can be compared.
    void FixedUpdate() override { journal.push_back("fixed@" + std::to_string(static_cast<int>(Time::fixedTime() / 0.02f + 0.5f))); }
};

class Triggers : public EngineTest {
protected:
    Triggers() {
        journal.clear();
        driver.setFrameSeconds(0.02); // one fixed step per frame
    }
    // Makes a box of 1 by 1. With listening false the object still takes part in contacts but logs
    // nothing of its own.
    BoxCollider2D* box(const char* name, Vector3 at, bool trigger, bool listening = true) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(at);
        auto* c = go->AddComponent<BoxCollider2D>();
        c->setIsTrigger(trigger);
        if (listening) go->AddComponent<Recorder>();
        return c;
    }
};

TEST_F(Triggers, AContactEntersStaysAndExitsOnFixedStepsToBothSides) {
    auto* border = box("border", {0.0f, 0.0f, 0.0f}, true);
    auto* piece = box("piece", {5.0f, 0.0f, 0.0f}, false);
    driver.advance(2);
    EXPECT_TRUE(journal.empty());
    // Centres 0.8 apart overlap, since the half widths add up to 1; at 1.5 they do not. The first
    // two steps were 0 and 1, so contact begins at 2, and the exit at 5 is not repeated in the
    // step after it.
    piece->transform()->setPosition({0.8f, 0.0f, 0.0f});
    driver.advance(3);
    piece->transform()->setPosition({1.5f, 0.0f, 0.0f});
    driver.advance(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"border enter piece@2", "piece enter border@2", "border stay piece@3",
                                                 "piece stay border@3", "border stay piece@4", "piece stay border@4",
                                                 "border exit piece@5", "piece exit border@5"}));
    (void)border;
}

TEST_F(Triggers, TheContactPassComesAfterFixedUpdateInTheSameStep) {
    // Created before the boxes, yet silent at step 0. From step 1 on, its entry comes before the
    // stays of the same step.
    GameObject::Create("probe")->AddComponent<FixedProbe>();
    box("a", {0.0f, 0.0f, 0.0f}, true);
    box("b", {0.5f, 0.0f, 0.0f}, true);
    driver.advance(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"a enter b@0", "b enter a@0", "fixed@1", "a stay b@1", "b stay a@1",
                                                 "fixed@2", "a stay b@2", "b stay a@2"}))
        << "the probe starts in the first frame, after that frame's fixed step";
}

// Two overlapping solids lack a trigger, and the trigger box and circle on "both" share one
// object, so neither pair qualifies. That object is put at x = 20 to keep its trigger away from
// the solids. The contact count also rules out contacts that exist without being reported.
TEST_F(Triggers, OnlyPairsWithATriggerOnSeparateObjectsMakeContacts) {
    box("solid a", {0.0f, 0.0f, 0.0f}, false);
    box("solid b", {0.2f, 0.0f, 0.0f}, false);
    GameObject* both = GameObject::Create("both");
    both->AddComponent<Recorder>();
    both->AddComponent<BoxCollider2D>()->setIsTrigger(true);
    both->transform()->setPosition({20.0f, 0.0f, 0.0f});
    both->AddComponent<CircleCollider2D>();
    driver.advance(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(engine.system<PhysicsSystem>().contactCount(), 0u);
}

TEST_F(Triggers, TouchingEdgesOfNeighboursCount) {
    box("left tile", {0.0f, 0.0f, 0.0f}, true);
    box("right tile", {1.0f, 0.0f, 0.0f}, true);
    // The first two boxes share the edge x = 0.5 and count as touching. This one starts at 1.51, a
    // gap of 0.01 from the second box's edge at 1.5, and does not.
    box("far tile", {2.01f, 0.0f, 0.0f}, true);
    driver.advance(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"left tile enter right tile@0", "right tile enter left tile@0"}));
}

TEST_F(Triggers, DisablingOrDestroyingAColliderEndsItsContactsAtOnce) {
    auto* a = box("a", {0.0f, 0.0f, 0.0f}, true);
    auto* b = box("b", {0.5f, 0.0f, 0.0f}, false);
    auto* c = box("c", {-0.5f, 0.0f, 0.0f}, false);
    driver.advance(1);
    journal.clear();
    // No step runs before the check, so the exit must be reported from inside this call. It
    // carries step 1 because the first frame has already moved the fixed time on.
    b->setEnabled(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"a exit b@1", "b exit a@1"}))
        << "reported inside the change, while both still exist (b's listener is still enabled)";
    journal.clear();
    // Destruction waits for the end of the frame, so the pair gets one more stay at step 1 before
    // its exit.
    Object::Destroy(c->gameObject());
    driver.advance(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a stay c@1", "c stay a@1", "a exit c@2", "c exit a@2"}))
        << "c lives to the end of the frame; its exit comes in the tear-down, before anything is freed";
    journal.clear();
    driver.advance(2);
    EXPECT_TRUE(journal.empty());
    // Switching on is not reported at once as switching off is: the enter comes with the next
    // contact pass, at step 4.
    b->setEnabled(true);
    driver.advance(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a enter b@4", "b enter a@4"}));
    (void)a;
}

TEST_F(Triggers, DeactivatingAnObjectEndsItsContacts) {
    box("a", {0.0f, 0.0f, 0.0f}, true);
    // Has no recorder, so the only entry is the one from "a", which must be told although the
    // change was made on the other object.
    auto* b = box("b", {0.5f, 0.0f, 0.0f}, false, false);
    driver.advance(1);
    journal.clear();
    b->gameObject()->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"a exit b@1"}));
}

TEST_F(Triggers, ContactsFollowAParentsMoveAndChangesOfSizeAndKind) {
    // Colliders that rest keep their last answer between steps; each of these
    // changes must still be seen at the next step.
    BoxCollider2D* border = box("border", {0.0f, 0.0f, 0.0f}, true);
    GameObject* carrier = GameObject::Create("carrier");
    carrier->transform()->setPosition({5.0f, 0.0f, 0.0f});
    BoxCollider2D* piece = box("piece", {5.0f, 0.0f, 0.0f}, false);
    // The piece keeps its world position and so sits at the carrier's origin; from here it goes
    // wherever the carrier goes.
    piece->transform()->SetParent(carrier->transform());
    driver.advance(1);
    // One change and the exact entries it must cause. The cases form a chain: each starts from the
    // contact left by the one before and runs one step, so the stamps count up from 1 and the
    // order matters.
    struct Case {
        const char* change;
        std::function<void()> make;
        std::vector<std::string> expected;
    };
    // With the border's edge at x = 0.5, the shrunken piece at 0.8 starts at 0.75 and lets go.
    // Scaled by 3 it spans -0.7 to 2.3 and never stops overlapping, so a stay is expected and not
    // an exit with a new enter. Clearing the trigger flag ends the contact although the shapes
    // still overlap, because neither side is a trigger any more.
    const std::vector<Case> cases = {
        {"the parent carries the piece onto the border",
         [&] { carrier->transform()->setPosition({0.8f, 0.0f, 0.0f}); },
         {"border enter piece@1", "piece enter border@1"}},
        {"the piece shrinks off the border's edge", [&] { piece->setSize({0.1f, 0.1f}); },
         {"border exit piece@2", "piece exit border@2"}},
        {"it grows back", [&] { piece->setSize({1.0f, 1.0f}); }, {"border enter piece@3", "piece enter border@3"}},
        {"the parent grows it further", [&] { carrier->transform()->setLocalScale({3.0f, 3.0f, 1.0f}); },
         {"border stay piece@4", "piece stay border@4"}},
        {"the border stops being a trigger", [&] { border->setIsTrigger(false); },
         {"border exit piece@5", "piece exit border@5"}},
        {"and becomes one again", [&] { border->setIsTrigger(true); }, {"border enter piece@6", "piece enter border@6"}},
    };
    for (const Case& c : cases) {
        // Emptied before the change, not after, so entries made inside the change itself are
        // compared too.
        journal.clear();
        c.make();
        driver.advance(1);
        EXPECT_EQ(journal, c.expected) << c.change;
    }
}

TEST_F(Triggers, AListenerMaySwitchCollidersOffDuringThePass) {
    auto* hub = box("hub", {0.0f, 0.0f, 0.0f}, true);
    auto* left = box("left", {-0.5f, 0.0f, 0.0f}, false);
    auto* right = box("right", {0.5f, 0.0f, 0.0f}, false);
    // The left pair is reported first, so this switches "right" off before its own pair is
    // reached. The pass has to check again whether a collider is enabled instead of trusting what
    // it gathered at the start.
    hub->gameObject()->GetComponent<Recorder>()->onEnter = [&](Collider2D*) { right->setEnabled(false); };
    driver.advance(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"hub enter left@0", "left enter hub@0"}))
        << "the right contact never began, so it neither enters nor exits";
    (void)left;
    // A second step shows that the dropped pair leaves nothing behind: no late enter or exit for
    // "right", only the stay with "left".
    journal.clear();
    driver.advance(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"hub stay left@1", "left stay hub@1"}));
}

} // namespace
