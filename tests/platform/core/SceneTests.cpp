// Scenes: named builders, plain and asynchronous loads, persistence.

#include "platform/core/SceneManager.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Testing::EngineTest;

namespace {

// One list shared by the whole test file, in call order across objects. It outlives each test, so
// entries stay until something clears it.
std::vector<std::string> journal;

// Writes the object's name and the event to the journal, as in "Menu.Awake". The peer is sampled
// inside Awake because a look after the frame could not tell whether it was wired in time.
struct Named : Component {
    Ref<GameObject> peer;
    bool peerSeenInAwake = false;
    void Awake() override {
        peerSeenInAwake = static_cast<bool>(peer);
        journal.push_back(gameObject()->name() + ".Awake");
    }
    void OnDisable() override { journal.push_back(gameObject()->name() + ".OnDisable"); }
};

class SceneTest : public EngineTest {
protected:
    SceneTest() {
        journal.clear();
        // Registering only stores the builder; its objects appear when a load of that name is
        // carried out.
        SceneManager::RegisterScene("MainMenu", [] {
            GameObject* menu = GameObject::Create("Menu");
            auto* named = menu->AddComponent<Named>();
            // Wired after the component was added: still seen by its Awake.
            named->peer = GameObject::Create("Logo");
        });
        SceneManager::RegisterScene("GameScene", [] { GameObject::Create("Board")->AddComponent<Named>(); });
    }
};

TEST_F(SceneTest, APlainLoadReplacesTheSceneAtTheEndOfTheFrame) {
    GameObject* stray = GameObject::Create("Stray");
    stray->AddComponent<Named>();
    // The reference turns false once the object is destroyed, which the raw pointer cannot show.
    Ref<GameObject> strayRef = stray;
    // Drops whatever adding the component wrote, so the comparison at the end covers the load
    // alone.
    journal.clear();
    SceneManager::LoadScene("MainMenu");
    // The load is only requested so far; the builder has not run before the frame advances.
    EXPECT_EQ(GameObject::Find("Menu"), nullptr);
    driver.advance(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainMenu");
    EXPECT_FALSE(strayRef);
    auto* menu = GameObject::Find("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->GetComponent<Named>()->peerSeenInAwake) << "scene objects wake together after the build";
    // The old scene is disabled before the new one wakes. Logo carries no Named component, so it
    // adds no entry.
    EXPECT_EQ(journal, (std::vector<std::string>{"Stray.OnDisable", "Menu.Awake"}));
}

TEST_F(SceneTest, AnAsynchronousLoadFinishesOverFramesAndReportsDone) {
    AsyncOperation op = SceneManager::LoadSceneAsync("GameScene");
    EXPECT_FALSE(op.isDone());
    // The load takes two frames here: after the first there is neither a result nor a Board, after
    // the second both are there.
    driver.advance(1);
    EXPECT_FALSE(op.isDone());
    EXPECT_EQ(GameObject::Find("Board"), nullptr);
    driver.advance(1);
    EXPECT_TRUE(op.isDone());
    EXPECT_NE(GameObject::Find("Board"), nullptr);
}

TEST_F(SceneTest, ObjectsKeptAcrossLoadsSurviveAndReloadRebuilds) {
    GameObject* manager = GameObject::Create("GameManager");
    GameObject* canvas = GameObject::Create("Canvas", manager->transform());
    // Canvas is a child of GameManager, so marking the child must keep the parent as well.
    Object::DontDestroyOnLoad(canvas); // keeps its root
    SceneManager::LoadScene("GameScene");
    driver.advance(1);
    Ref<GameObject> firstBoard = GameObject::Find("Board");
    ASSERT_TRUE(firstBoard);
    SceneManager::ReloadActiveScene();
    driver.advance(1);
    // The reload destroys the first Board although the same scene is loaded again, and the Find
    // below returns a newly built one.
    EXPECT_FALSE(firstBoard);
    EXPECT_NE(GameObject::Find("Board"), nullptr);
    // Comparing pointers shows that these are the same objects, not rebuilt ones with equal names.
    EXPECT_EQ(GameObject::Find("GameManager"), manager);
    EXPECT_EQ(GameObject::Find("GameManager/Canvas"), canvas);
}

TEST_F(SceneTest, AnUnknownSceneIsAnErrorAndChangesNothing) {
    GameObject::Create("Keep");
    AsyncOperation op = SceneManager::LoadSceneAsync("Nowhere");
    driver.advance(2);
    // The operation ends even though the load failed, so code waiting on isDone goes on.
    EXPECT_TRUE(op.isDone()) << "a waiting routine is not left hanging";
    EXPECT_NE(GameObject::Find("Keep"), nullptr);
    EXPECT_EQ(log.count(LogType::Error, "Nowhere"), 1);
}

} // namespace
