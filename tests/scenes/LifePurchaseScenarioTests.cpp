// A life bought from the top bar's "+" on the main menu: the pre-level panel
// that follows is for the player's next level, and its Play launches that
// level with the bought life.

#include "MenuScenarioTest.h"
#include "board/Board.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "progression/LevelManager.h"
#include "scenes/GameScene.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <string>

namespace Ostrel::Testing {
namespace {

class LifePurchaseScenario : public MenuScenarioTest {};

TEST_F(LifePurchaseScenario, ALifeBoughtFromTheTopBarOpensThePreLevelPanelForTheNextLevel) {
    // Ten levels done (level 11 is next), two lives left.
    ASSERT_NO_FATAL_FAILURE(startAsReturningPlayer({{"life", Platform::FieldValue(2)}}));
    auto* ui = Platform::Object::FindObjectOfType<UserInterface::UIManager>();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->lifePlusButton->gameObject()->activeInHierarchy());

    press(ui->lifePlusButton->gameObject());
    seconds(0.5);
    ASSERT_TRUE(ui->moreLivesPanel->activeInHierarchy());
    press(Under(ui->moreLivesPanel->transform(), "BuyButton"));
    ASSERT_TRUE(waitFor([&] { return ui->levelPanel->activeInHierarchy(); }, 3)) << "the pre-level panel follows";
    seconds(0.5);
    EXPECT_FLOAT_EQ(ui->moreLivesPanel->transform()->localScale().x, 0.0f) << "the more-lives panel has closed";
    EXPECT_EQ(ui->levelPanelLevelText->text(), "Level 11");
    EXPECT_EQ(ui->lifeText->text(), "3");

    press(Under(ui->levelPanel->transform(), "PlayButton"));
    ASSERT_TRUE(waitFor([] { return Scenes::GameScene::CurrentBoard() != nullptr; }, 10));
    auto* levels = Platform::Object::FindObjectOfType<Level::LevelManager>(true);
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->currentLevel, 10) << "the next level is played, not level 1";
    EXPECT_EQ(storedDocument(generalPath()).at("life"), Platform::FieldValue(2)) << "the bought life is spent on it";
}

} // namespace
} // namespace Ostrel::Testing
