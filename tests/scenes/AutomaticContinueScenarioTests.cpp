// The automatic continue of a new player's first levels: the level starts
// behind the curtain without the pre-level panel, which never shows over the
// level while the curtain lifts.

#include "SceneStoreTest.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

namespace Ostrel::Testing {
namespace {

class AutomaticContinueScenario : public SceneStoreTest {};

TEST_F(AutomaticContinueScenario, ANewPlayersFirstLevelStartsWithoutThePreLevelPanelShowingThroughTheCurtain) {
    Platform::PlayerPrefs::SetInt("gameCount", 1);
    signIn();
    Platform::SceneManager::LoadScene(Scenes::GameScenes::First());
    auto* ui = Platform::Object::FindObjectOfType<UserInterface::UIManager>(true);
    ASSERT_TRUE(waitFor([&] {
        ui = Platform::Object::FindObjectOfType<UserInterface::UIManager>(true);
        return ui && ui->sceneLoadPanel && ui->sceneLoadPanel->gameObject()->activeInHierarchy();
    }, 15)) << "the first level's curtain";
    // From the curtain's coming down to well after it has lifted.
    bool lifted = false;
    for (int i = 0; i < 60 * 6; ++i) {
        frames(1);
        const bool curtain = ui->sceneLoadPanel->gameObject()->activeInHierarchy();
        lifted = lifted || !curtain;
        const bool panel = ui->levelPanel->activeInHierarchy() && ui->levelPanel->transform()->localScale().x > 0.0f;
        ASSERT_FALSE(panel) << "the pre-level panel shows at frame " << i << (curtain ? " behind the curtain" : "");
    }
    EXPECT_TRUE(lifted);
    EXPECT_NE(Scenes::GameScene::CurrentBoard(), nullptr);
}

} // namespace
} // namespace Ostrel::Testing
