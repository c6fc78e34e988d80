// The area behind the real menu scene, pressed through the input layer: won
// stars build an item, and the last item of an area brings its chest, which
// opens, is claimed and leads to the next area.

#include "MenuScenarioTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui/AreaManager.h"
#include "ui/AreaRewardController.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

namespace Ostrel::Testing {
namespace {

using Platform::FieldValue;
using Platform::GameObject;

class AreaScenario : public MenuScenarioTest {
protected:
    Platform::FieldMap storedGeneral() {
        settle();
        auto stored = Platform::CloudStore::DefaultInstance().Document(generalPath()).GetSnapshotAsync();
        settle();
        EXPECT_TRUE(stored.IsSucceeded()) << stored.Error();
        return stored.IsSucceeded() ? stored.Result().ToDictionary() : Platform::FieldMap{};
    }
    GameObject* buildButton(AreaManager* area, int item) {
        return area->_instantiatedAreaStar->transform()->GetChild(item)->gameObject();
    }
    bool itemShown(AreaManager* area, int item) {
        return area->_instantiatedArea->transform()->GetChild(item)->gameObject()->activeSelf();
    }
    // Opens the view and builds the area's last item (9); the chest comes out.
    void buildLastItem(UserInterface::UIManager* ui, AreaManager* area, AreaRewardController* chest) {
        press(ui->areaButton->gameObject());
        seconds(0.5);
        press(buildButton(area, 9));
        ASSERT_TRUE(waitFor([&] { return chest->openButton->gameObject()->activeInHierarchy(); }, 6));
    }
    // Opens and claims the chest, up to the next-chapter button.
    void openAndClaim(AreaManager* area, AreaRewardController* chest) {
        seconds(0.2);
        press(chest->openButton->gameObject());
        ASSERT_TRUE(waitFor([&] { return chest->claimButton->gameObject()->activeInHierarchy(); }, 3));
        press(chest->claimButton->gameObject());
        ASSERT_TRUE(waitFor([&] { return area->nextChapterButton->gameObject()->activeInHierarchy(); }, 4));
        seconds(0.5);
    }
};

TEST_F(AreaScenario, ThreeStarsBuildTheFirstItem) {
    ASSERT_NO_FATAL_FAILURE(startAsReturningPlayer({{"star", FieldValue(3)}}));
    auto* area = Platform::Object::FindObjectOfType<AreaManager>();
    auto* ui = Platform::Object::FindObjectOfType<UserInterface::UIManager>();
    ASSERT_TRUE(area && ui);
    ASSERT_TRUE(area->_instantiatedArea) << "the first area is the page's backdrop";
    EXPECT_TRUE(area->notificationIcon->gameObject()->activeSelf()) << "three stars pay for an offer";
    EXPECT_FALSE(itemShown(area, 1));
    // The event icons' columns leave the room with the frame's sides.
    ASSERT_TRUE(ui->eventLeftSide && ui->eventRightSide);
    auto* left = ui->eventLeftSide->GetComponent<Platform::RectTransform>();
    auto* right = ui->eventRightSide->GetComponent<Platform::RectTransform>();
    const Platform::Vector2 leftAt = left->anchoredPosition();
    const Platform::Vector2 rightAt = right->anchoredPosition();

    press(ui->areaButton->gameObject());
    seconds(0.5);
    ASSERT_TRUE(buildButton(area, 1)->activeInHierarchy());
    seconds(0.5);
    EXPECT_LT(left->anchoredPosition().x, leftAt.x - 1000.0f) << "the left icons are off the room";
    EXPECT_GT(right->anchoredPosition().x, rightAt.x + 1000.0f) << "the right icons are off the room";
    press(buildButton(area, 1));
    seconds(3.0);
    EXPECT_EQ(left->anchoredPosition(), leftAt) << "back beside the page once the view closes";
    EXPECT_EQ(right->anchoredPosition(), rightAt);
    EXPECT_TRUE(itemShown(area, 1));
    EXPECT_EQ(ui->starText->text(), "2");
    const Platform::FieldMap general = storedGeneral();
    EXPECT_EQ(general.at("ap"), FieldValue("0-1100000000"));
    EXPECT_EQ(general.at("star"), FieldValue(2));
    EXPECT_FALSE(area->areaStarHolder->gameObject()->activeSelf()) << "the view closes after the build";
}

TEST_F(AreaScenario, TheLastItemOpensTheChestAndTheNextChapterFollows) {
    ASSERT_NO_FATAL_FAILURE(startAsReturningPlayer({{"star", FieldValue(4)}, {"ap", FieldValue("0-1111111110")}}));
    auto* area = Platform::Object::FindObjectOfType<AreaManager>();
    auto* chest = Platform::Object::FindObjectOfType<AreaRewardController>();
    auto* ui = Platform::Object::FindObjectOfType<UserInterface::UIManager>();
    ASSERT_TRUE(area && chest && ui);

    ASSERT_NO_FATAL_FAILURE(buildLastItem(ui, area, chest));
    EXPECT_TRUE(itemShown(area, 9));
    // Granted before it is opened: the chest's coins are in the record.
    EXPECT_EQ(storedGeneral().at("coin"), FieldValue(2300));
    ASSERT_NO_FATAL_FAILURE(openAndClaim(area, chest));
    EXPECT_FALSE(chest->mask->activeSelf()) << "the claim's mask is down";
    press(area->nextChapterButton->gameObject());
    seconds(1.0);
    EXPECT_EQ(area->areaNo, 1);
    EXPECT_TRUE(itemShown(area, 0));
    EXPECT_FALSE(itemShown(area, 1));
    const Platform::FieldMap general = storedGeneral();
    EXPECT_EQ(general.at("ap"), FieldValue("1-1000000000"));
    EXPECT_EQ(general.at("coin"), FieldValue(2300)) << "granted once";
}

// The chest over the area button shows what the area's chest holds; the
// next press anywhere puts the bubble away.
TEST_F(AreaScenario, TheChestShowsItsRewardsUntilTheNextPress) {
    ASSERT_NO_FATAL_FAILURE(startAsReturningPlayer({{"star", FieldValue(0)}}));
    auto* chest = Platform::Object::FindObjectOfType<AreaRewardController>();
    auto* ui = Platform::Object::FindObjectOfType<UserInterface::UIManager>();
    ASSERT_TRUE(chest && ui && chest->chestSprite);

    press(chest->chestSprite->gameObject());
    ASSERT_TRUE(chest->_infoPanel) << "the bubble opens";
    Platform::Transform* panel = chest->_infoPanel->transform();
    // Area 1's chest: coins, a hammer and a bomb, in the three-reward layout.
    Platform::Transform* layout = panel->GetChild(3);
    EXPECT_TRUE(layout->gameObject()->activeSelf());
    EXPECT_FALSE(panel->GetChild(1)->gameObject()->activeSelf()) << "the plain caption gives way";
    EXPECT_EQ(layout->GetChild(1)->GetChild(0)->GetComponent<Platform::Label>()->text(), "300");
    EXPECT_EQ(layout->GetChild(2)->GetChild(0)->GetComponent<Platform::Label>()->text(), "x1");

    press(ui->starText->gameObject());
    EXPECT_FALSE(chest->_infoPanel) << "a press anywhere puts it away";
}

// The last area: its chest is the game's last, the next-chapter button says
// all is done, and the area button afterwards tells more areas are coming.
TEST_F(AreaScenario, TheLastAreaEndsWithAllDoneAndComingSoon) {
    ASSERT_NO_FATAL_FAILURE(startAsReturningPlayer({{"star", FieldValue(5)}, {"ap", FieldValue("2-1111111110")}}));
    auto* area = Platform::Object::FindObjectOfType<AreaManager>();
    auto* chest = Platform::Object::FindObjectOfType<AreaRewardController>();
    auto* ui = Platform::Object::FindObjectOfType<UserInterface::UIManager>();
    ASSERT_TRUE(area && chest && ui);
    ASSERT_EQ(area->areaNo, 2);
    const Platform::Vector2 topBarAt = ui->menuTopHolder->anchoredPosition();

    ASSERT_NO_FATAL_FAILURE(buildLastItem(ui, area, chest));
    ASSERT_NO_FATAL_FAILURE(openAndClaim(area, chest));
    EXPECT_TRUE(area->doneText->gameObject()->activeSelf());
    EXPECT_FALSE(area->nextChapterText->gameObject()->activeSelf());
    EXPECT_FALSE(area->notificationIcon->gameObject()->activeSelf());

    press(area->nextChapterButton->gameObject());
    seconds(1.0);
    EXPECT_EQ(area->areaNo, 2) << "no area follows the last";
    EXPECT_EQ(storedGeneral().at("ap"), FieldValue("2-1111111111"));
    EXPECT_FALSE(area->areaStarHolder->gameObject()->activeSelf());
    EXPECT_EQ(ui->menuTopHolder->anchoredPosition(), topBarAt) << "the frame is back in its place";

    press(ui->areaButton->gameObject());
    seconds(0.5);
    EXPECT_TRUE(ui->areaComingSoonPanel->activeInHierarchy());
    EXPECT_FALSE(area->areaStarHolder->gameObject()->activeSelf()) << "the finished area's view stays shut";
}

} // namespace
} // namespace Ostrel::Testing
