// The level tree map in the real menu scene, pressed through the input
// layer: the map button opens the drum over the main page, a drag turns it,
// a tap on a played step opens that level's pre-level panel, and the level
// it launches shows no drum.

#include "SceneStoreTest.h"
#include "foundation/GameManager.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progression/LevelStep.h"
#include "progression/LevelTreeManager.h"
#include "scenes/GameScene.h"
#include "scenes/GameScenes.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Ostrel::Testing {
namespace {

using Platform::GameObject;
using Platform::RectTransform;
using Platform::ScriptedInput;

class LevelTreeScenario : public SceneStoreTest {
protected:
    // A returning player with 10 levels done, on the main menu.
    void startAsReturningPlayer() {
        Platform::PlayerPrefs::SetInt("gameCount", 1);
        signIn();
        const std::string general =
            "users/" + Platform::CloudAuth::DefaultInstance().CurrentUserId() + "/general/general";
        auto write = Platform::CloudStore::DefaultInstance().Document(general).SetAsync({{"uml", Platform::FieldValue(10)}});
        settle();
        ASSERT_TRUE(write.IsSucceeded()) << write.Error();
        Platform::SceneManager::LoadScene(Scenes::GameScenes::First());
        ASSERT_TRUE(waitFor(menuOpen, 10));
        seconds(1.0);
    }
    void tap(Platform::Vector2 at) {
        ScriptedInput::Press(at);
        frames(2);
        ScriptedInput::Release(at);
        frames(2);
    }
};

TEST_F(LevelTreeScenario, TheMapTurnsByDragAndAPlayedStepOpensItsLevel) {
    ASSERT_NO_FATAL_FAILURE(startAsReturningPlayer());
    auto* ui = Platform::Object::FindObjectOfType<UserInterface::UIManager>();
    auto* tree = Platform::Object::FindObjectOfType<LevelTreeManager>();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(tree->IsTreeShown());

    press(Under(ui->menuDownHolder->transform(), "LevelTreeButton"));
    seconds(0.3);
    ASSERT_TRUE(tree->IsTreeShown());
    EXPECT_FALSE(ui->menuDownHolder->gameObject()->activeSelf());
    EXPECT_EQ(tree->CharacterStep(), 10);
    const float aligned = tree->levelHolder->localEulerAngles().x;

    // A drag up on the drum's edge turns it 5 degrees per 10 pixels.
    const Platform::Vector2 from{40.0f, 700.0f};
    ScriptedInput::Press(from);
    frames(1);
    for (int i = 1; i <= 10; ++i) {
        ScriptedInput::Move({from.x, from.y + 20.0f * float(i)});
        frames(1);
    }
    ScriptedInput::Release({from.x, from.y + 200.0f});
    frames(3);
    EXPECT_NEAR(tree->levelHolder->localEulerAngles().x - aligned, 100.0f, 0.01f);

    // A played step in view, clear of the interface.
    Platform::Camera* camera = Platform::Camera::main();
    ASSERT_NE(camera, nullptr);
    LevelStep* chosen = nullptr;
    Platform::Vector2 at;
    for (int i = 0; i < tree->levelHolder->childCount() && !chosen; ++i) {
        GameObject* step = tree->levelHolder->GetChild(i)->gameObject();
        auto* level = step->GetComponent<LevelStep>();
        if (!step->activeInHierarchy() || level->levelNo >= 10) continue;
        const Platform::Vector3 s = camera->WorldToScreenPoint(step->transform()->position());
        if (s.y < 500.0f || s.y > 1300.0f) continue;
        if (!Platform::EventSystem::RaycastAll({s.x, s.y}).empty()) continue;
        chosen = level;
        at = {s.x, s.y};
    }
    ASSERT_NE(chosen, nullptr);
    tap(at);
    seconds(0.5);
    ASSERT_TRUE(ui->levelPanel->activeInHierarchy());
    EXPECT_EQ(ui->levelPanelLevelText->text(), "Level " + std::to_string(chosen->levelNo + 1));

    // Launched, the level shows no drum.
    press(Under(ui->levelPanel->transform(), "PlayButton"));
    ASSERT_TRUE(waitFor([] { return Scenes::GameScene::CurrentBoard() != nullptr; }, 10));
    EXPECT_FALSE(GameManager::GameManager::instance->levelTreeMap->activeSelf());
    EXPECT_FALSE(tree->IsTreeShown() && tree->gameObject()->activeInHierarchy());
}

} // namespace
} // namespace Ostrel::Testing
