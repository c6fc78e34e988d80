// The area behind the real menu scene, pressed through the input layer: won
// stars build an item, and the last item of an area brings its chest, which
// opens, is claimed and leads to the next area.

#include "MenuScenarioTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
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
};

TEST_F(AreaScenario, ThreeStarsBuildTheFirstItem) {
    ASSERT_NO_FATAL_FAILURE(startAsReturningPlayer({{"star", FieldValue(3)}}));
    auto* area = Platform::Object::FindObjectOfType<AreaManager>();
    auto* ui = Platform::Object::FindObjectOfType<UserInterface::UIManager>();
    ASSERT_TRUE(area && ui);
    ASSERT_TRUE(area->_instantiatedArea) << "the first area is the page's backdrop";
    EXPECT_TRUE(area->notificationIcon->gameObject()->activeSelf()) << "three stars pay for an offer";
    EXPECT_FALSE(itemShown(area, 1));

    press(ui->areaButton->gameObject());
    seconds(0.5);
    ASSERT_TRUE(buildButton(area, 1)->activeInHierarchy());
    press(buildButton(area, 1));
    seconds(3.0);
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

    press(ui->areaButton->gameObject());
    seconds(0.5);
    press(buildButton(area, 9));
    ASSERT_TRUE(waitFor([&] { return chest->openButton->gameObject()->activeInHierarchy(); }, 6));
    EXPECT_TRUE(itemShown(area, 9));
    // Granted before it is opened: the chest's coins are in the record.
    EXPECT_EQ(storedGeneral().at("coin"), FieldValue(2300));
    seconds(0.2);
    press(chest->openButton->gameObject());
    ASSERT_TRUE(waitFor([&] { return chest->claimButton->gameObject()->activeInHierarchy(); }, 3));
    press(chest->claimButton->gameObject());
    ASSERT_TRUE(waitFor([&] { return area->nextChapterButton->gameObject()->activeInHierarchy(); }, 4));
    seconds(0.5);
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

} // namespace
} // namespace Ostrel::Testing
