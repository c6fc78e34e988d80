// Deferred destruction, Refs, object templates and instantiation.

#include "platform/core/ObjectTemplates.h"
#include "platform/core/Ref.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Testing::EngineTest;

namespace {

// Checks that destroying objects takes effect at the end of a frame, and that objects built from
// named templates are deep copies. Mortal components append their teardown hooks to the shared
// journal, which the DestroyTest constructor empties, while Refs show whether an object still
// exists after driver.advance has run some frames. TemplateTest builds on that fixture and
// registers a small tree whose Refs point at itself, at its child and at an outside object, so a
// copy shows which of them were redirected.
std::vector<std::string> journal;

struct Mortal : Component {
    // Set after AddComponent returns, which is early enough because the two teardown hooks are its
    // readers.
    std::string id;
    void OnDisable() override { journal.push_back(id + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(id + ".OnDestroy"); }
};

class DestroyTest : public EngineTest {
protected:
    // The journal outlives a single test, so entries left by an earlier one would break the exact
    // comparisons below.
    DestroyTest() { journal.clear(); }
};

TEST_F(DestroyTest, DestructionWaitsForTheEndOfTheFrame) {
    struct Killer : Component {
        Ref<GameObject> victim;
        bool sawVictimAfterDestroy = false;
        bool foundVictim = false;
        void Update() override {
            if (!victim) return;
            Object::Destroy(victim.get());
            Object::Destroy(victim.get()); // twice is harmless
            // Both reads come after the Destroy calls in the same Update, and both must still see
            // the victim, because it is removed when the frame ends.
            sawVictimAfterDestroy = static_cast<bool>(victim);
            foundVictim = GameObject::Find("victim") != nullptr;
        }
    };
    GameObject* victim = GameObject::Create("victim");
    auto* mortal = victim->AddComponent<Mortal>();
    mortal->id = "v";
    // Taken before the frame runs: afterwards the raw pointers above dangle, and the Refs are what
    // can still be asked.
    Ref<GameObject> ref = victim;
    Ref<Mortal> componentRef = mortal;
    auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
    killer->victim = victim;
    driver.advance(1);
    EXPECT_TRUE(killer->sawVictimAfterDestroy);
    EXPECT_TRUE(killer->foundVictim);
    EXPECT_FALSE(ref) << "freed at the end of the frame";
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(ref, nullptr);
    // One pair of entries despite two Destroy calls.
    EXPECT_EQ(journal, (std::vector<std::string>{"v.OnDisable", "v.OnDestroy"}));
}

TEST_F(DestroyTest, DelayedDestructionCountsGameTime) {
    GameObject* go = GameObject::Create("later");
    Ref<GameObject> ref = go;
    Object::Destroy(go, 0.5f);
    // 29 frames are 29/60 = 0.483 s, short of the delay.
    driver.advance(29);
    EXPECT_TRUE(ref);
    driver.advance(1);
    EXPECT_FALSE(ref) << "0.5 s at 60 frames a second is 30 frames";
}

TEST_F(DestroyTest, DestroyingAParentTakesTheSubtreeAndDestroyingAComponentOnlyIt) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root->transform());
    auto* m = child->AddComponent<Mortal>();
    m->id = "child";
    Ref<GameObject> childRef = child;
    auto* lone = GameObject::Create("lone");
    auto* part = lone->AddComponent<Mortal>();
    part->id = "part";
    Ref<Mortal> partRef = part;

    // The journal below follows this call order: root's subtree first, then the single component.
    Object::Destroy(root);
    Object::Destroy(part);
    driver.advance(1);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(partRef);
    EXPECT_NE(lone->GetComponent<Transform>(), nullptr);
    EXPECT_EQ(lone->GetComponent<Mortal>(), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy", "part.OnDisable", "part.OnDestroy"}));
}

TEST_F(DestroyTest, ATransformCannotBeDestroyedAlone) {
    GameObject* go = GameObject::Create("go");
    // The request is refused with one logged error, and the object keeps its Transform after the
    // frame.
    Object::Destroy(go->transform());
    driver.advance(1);
    EXPECT_NE(go->transform(), nullptr);
    EXPECT_EQ(log.count(LogType::Error, "Transform"), 1);
}

// ---- Templates -------------------------------------------------------------------

struct Piece : Component {
    Ref<GameObject> self;
    Ref<Transform> marker;
    Ref<GameObject> outside;
    // References inside a container, which copying must redirect just like plain members.
    std::vector<Ref<Piece>> friends;
    int value = 0;
    int awakes = 0;
    void Awake() override { ++awakes; }
};

class TemplateTest : public DestroyTest {
protected:
    TemplateTest() {
        // The builder runs at the first Get, not here, so it sees the outsider that is assigned
        // after this call.
        ObjectTemplates::Register("Dot", [this] {
            GameObject* root = GameObject::Create("Dot");
            auto* piece = root->AddComponent<Piece>();
            piece->value = 7;
            piece->self = root;
            GameObject* marker = GameObject::Create("Marker", root->transform());
            // With the copy placed at (3, 4, 0), this offset puts its marker at (3, 4.5, 0).
            marker->transform()->setLocalPosition({0.0f, 0.5f, 0.0f});
            auto* inner = marker->AddComponent<Piece>();
            piece->marker = marker->transform();
            piece->outside = outsider;
            piece->friends = {inner};
            return root;
        });
        outsider = GameObject::Create("Outsider");
    }
    GameObject* outsider = nullptr;
};

TEST_F(TemplateTest, ATemplateIsBuiltOnceAndNeverWakes) {
    GameObject* t = ObjectTemplates::Get("Dot");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isTemplate());
    EXPECT_FALSE(t->activeInHierarchy());
    EXPECT_EQ(t->GetComponent<Piece>()->awakes, 0);
    EXPECT_EQ(ObjectTemplates::Get("Dot"), t);
    // Neither search reaches a template, by name or by type, even with true passed.
    EXPECT_EQ(GameObject::Find("Dot"), nullptr);
    EXPECT_EQ(Object::FindObjectOfType<Piece>(true), nullptr);
    EXPECT_EQ(ObjectTemplates::Get("Nope"), nullptr);
    EXPECT_EQ(log.count(LogType::Error, "Nope"), 1);
}

TEST_F(TemplateTest, InstantiateCopiesDeeplyAndRemapsReferencesInsideTheCopy) {
    GameObject* t = ObjectTemplates::Get("Dot");
    GameObject* parent = GameObject::Create("Board");
    // The parent sits off the origin so that a position taken as local would show: the copy would
    // land at x = 13 instead of 3.
    parent->transform()->setPosition({10.0f, 0.0f, 0.0f});
    GameObject* copy = Object::Instantiate(t, Vector3{3.0f, 4.0f, 0.0f}, Quaternion::identity(), parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_EQ(copy->transform()->position(), (Vector3{3.0f, 4.0f, 0.0f}));

    auto* piece = copy->GetComponent<Piece>();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->awakes, 1) << "Awake ran inside Instantiate";
    EXPECT_EQ(piece->value, 7);
    EXPECT_EQ(piece->self.get(), copy);
    GameObject* marker = copy->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(piece->marker.get(), marker->transform());
    EXPECT_EQ(piece->marker->position(), (Vector3{3.0f, 4.5f, 0.0f}));
    ASSERT_EQ(piece->friends.size(), 1u);
    EXPECT_EQ(piece->friends[0].get(), marker->GetComponent<Piece>()) << "a list of Refs is remapped too";
    EXPECT_EQ(piece->outside.get(), outsider) << "a reference outside the copied tree stays";
    EXPECT_EQ(t->GetComponent<Piece>()->self.get(), t) << "the template is untouched";
}

TEST_F(TemplateTest, InstantiatingALiveObjectCopiesItsState) {
    GameObject* live = Object::Instantiate(ObjectTemplates::Get("Dot"));
    live->GetComponent<Piece>()->value = 42;
    // activeSelf is part of the copied state, so the child is switched off before copying.
    live->transform()->GetChild(0)->gameObject()->SetActive(false);
    GameObject* copy = Object::Instantiate(live);
    EXPECT_EQ(copy->GetComponent<Piece>()->value, 42);
    EXPECT_FALSE(copy->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_NE(copy->GetInstanceID(), live->GetInstanceID());
    Piece* fromComponent = Object::Instantiate(live->GetComponent<Piece>());
    EXPECT_EQ(fromComponent->value, 42);
}

} // namespace
