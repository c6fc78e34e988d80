// Objects, components, the lifecycle and activation.

#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Testing::EngineTest;

namespace {

// Records which lifecycle hooks run, when and in what order, as objects are created, switched on
// and off, reparented and searched for. Probe components append "id.Hook" entries to the shared
// journal, and the tests compare it with exact lists, often clearing it first to drop the entries
// of the setup. The probe helper passes an id through nextProbeId, because hooks may already run
// inside AddComponent. Frames pass when a test calls driver.advance, so Start and the updates
// appear after that.
std::vector<std::string> journal;
// Must be set before a Probe is built, since its id is copied from here during construction; a
// later assignment would miss the Awake entry.
std::string nextProbeId;

struct Probe : Component {
    std::string id = nextProbeId; // known before Awake runs inside AddComponent
    void Awake() override { journal.push_back(id + ".Awake"); }
    void OnEnable() override { journal.push_back(id + ".OnEnable"); }
    void Start() override { journal.push_back(id + ".Start"); }
    void Update() override { journal.push_back(id + ".Update"); }
    void LateUpdate() override { journal.push_back(id + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(id + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(id + ".OnDestroy"); }
};

// The id stays behind in nextProbeId, so a Probe added without this helper would take the last one
// used.
Probe* probe(GameObject* go, std::string id) {
    nextProbeId = std::move(id);
    return go->AddComponent<Probe>();
}

class LifecycleTest : public EngineTest {
protected:
    LifecycleTest() { journal.clear(); }
};

TEST_F(LifecycleTest, HooksRunInOrderAcrossTheFirstFrames) {
    GameObject* go = GameObject::Create("a");
    journal.clear();
    probe(go, "a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"})) << "inside AddComponent";
    journal.clear();
    // Start comes once, ahead of the first Update, so the second frame adds just Update and
    // LateUpdate.
    driver.advance(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ADisabledComponentAwakesButNeitherEnablesNorStarts) {
    GameObject* holder = GameObject::Create("holder");
    holder->SetActive(false);
    // On an inactive object even Awake is put off, which leaves time to disable the component
    // before any hook runs.
    auto* p = probe(holder, "p");
    p->setEnabled(false);
    EXPECT_TRUE(journal.empty()) << "nothing runs on an inactive object";
    holder->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake"}));
    driver.advance(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake"}));
    p->setEnabled(true);
    driver.advance(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, SwitchingAHolderOnEnablesEverythingBelowDepthFirstInChildOrder) {
    GameObject* root = GameObject::Create("root");
    root->SetActive(false);
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* a1 = GameObject::Create("a1", a->transform());
    GameObject* b = GameObject::Create("b", root->transform());
    probe(root, "root");
    probe(a, "a");
    probe(a1, "a1");
    probe(b, "b");
    // An object finishes both Awake and OnEnable before the next one is visited, so a hook in root
    // cannot count on its children being awake yet.
    root->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"root.Awake", "root.OnEnable", "a.Awake", "a.OnEnable", "a1.Awake",
                                                 "a1.OnEnable", "b.Awake", "b.OnEnable"}));
    journal.clear();
    root->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"root.OnDisable", "a.OnDisable", "a1.OnDisable", "b.OnDisable"}));
    EXPECT_FALSE(a1->activeInHierarchy());
    // SetActive on the root leaves the child's own flag alone; the hierarchy value also takes the
    // parents into account.
    EXPECT_TRUE(a1->activeSelf());
}

TEST_F(LifecycleTest, AChildSwitchedOffStaysOffWhenItsParentComesBack) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root->transform());
    probe(child, "c");
    child->SetActive(false);
    root->SetActive(false);
    journal.clear();
    root->SetActive(true);
    // The child's own switch is still off, so turning the parent on runs no hook on it.
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDisables) {
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* go = GameObject::Create("go");
    probe(go, "go");
    journal.clear();
    go->transform()->SetParent(off->transform());
    EXPECT_EQ(journal, (std::vector<std::string>{"go.OnDisable"}));
    EXPECT_FALSE(go->activeInHierarchy());
}

TEST_F(LifecycleTest, UpdatesRunInTheOrderComponentsWereFirstEnabled) {
    GameObject* late = GameObject::Create("late");
    late->SetActive(false);
    // Added first but on an inactive object, so it is enabled after "early"; ordering by creation
    // would put it in front.
    probe(late, "late");
    probe(GameObject::Create("early"), "early");
    late->SetActive(true);
    driver.advance(1);
    journal.clear();
    driver.advance(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"early.Update", "late.Update", "early.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, AComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            probe(gameObject(), "spawned");
        }
    };
    GameObject::Create("s")->AddComponent<Spawner>();
    driver.advance(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"spawned.Awake", "spawned.OnEnable"}))
        << "no Update or LateUpdate before Start";
}

TEST_F(LifecycleTest, NamesTagsLayersAndComponentLookups) {
    GameObject* go = GameObject::Create("Board");
    go->setTag("Mask");
    go->setLayer(8);
    auto* p = probe(go, "p");
    EXPECT_EQ(go->name(), "Board");
    EXPECT_TRUE(go->CompareTag("Mask"));
    EXPECT_TRUE(p->CompareTag("Mask"));
    EXPECT_EQ(go->layer(), 8);
    EXPECT_EQ(go->GetComponent<Probe>(), p);
    EXPECT_EQ(p->GetComponent<Transform>(), go->transform());
    // Two, because the Transform counts as a component beside the Probe.
    EXPECT_EQ(go->GetComponents<Component>().size(), 2u);

    GameObject* child = GameObject::Create("Child", go->transform());
    auto* q = probe(child, "q");
    // The search begins at the object itself, so the child's own probe is found before its
    // parent's.
    EXPECT_EQ(child->GetComponentInParent<Probe>(), q);
    EXPECT_EQ(go->GetComponentsInChildren<Probe>().size(), 2u);
    child->SetActive(false);
    EXPECT_EQ(go->GetComponentsInChildren<Probe>().size(), 1u);
    EXPECT_EQ(go->GetComponentsInChildren<Probe>(true).size(), 2u);
}

TEST_F(LifecycleTest, FindSeesOnlyActiveObjectsAndFollowsPaths) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel", canvas->transform());
    GameObject::Create("Button", panel->transform());
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    // A bare name also matches an object below the root, while a path is followed from Canvas
    // down.
    EXPECT_EQ(GameObject::Find("Panel"), panel);
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Button")->name(), "Button");
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::Find("Nope"), nullptr);
    EXPECT_NE(Object::FindObjectOfType<Transform>(), nullptr);
}

TEST_F(LifecycleTest, ExceptionsInHooksAreLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("t")->AddComponent<Thrower>();
    // Added after the thrower, so its Update comes later in the same frame and shows that the
    // exception did not cut the frame short; two logged exceptions show that the thrower is still
    // called in the next.
    probe(GameObject::Create("after"), "after");
    driver.advance(2);
    EXPECT_EQ(log.count(LogType::Exception, "boom"), 2);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "after.Update"), journal.end());
}

} // namespace
