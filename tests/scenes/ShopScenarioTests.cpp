// The shop in the real menu scene, pressed through the input layer: the shop
// tab opens the shop page, and a coin pack's button asks the store for its
// product.

#include "SceneStoreTest.h"
#include "foundation/GameManager.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/device/Purchasing.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GameScenes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Ostrel::Testing {
namespace {

using Platform::GameObject;
using Platform::RectTransform;
using Platform::ScriptedInput;

class ShopScenario : public SceneStoreTest {
protected:
    // A returning player past the first levels (which start by themselves)
    // with 2000 coins, on the main menu.
    static std::string generalPath() {
        return "users/" + Platform::CloudAuth::DefaultInstance().CurrentUserId() + "/general/general";
    }
    void startAsReturningPlayer() {
        Platform::PlayerPrefs::SetInt("gameCount", 1);
        signIn();
        auto write = Platform::CloudStore::DefaultInstance().Document(generalPath()).SetAsync(
            {{"uml", Platform::FieldValue(10)}, {"coin", Platform::FieldValue(2000)}});
        settle();
        ASSERT_TRUE(write.IsSucceeded()) << write.Error();
        Platform::SceneManager::LoadScene(Scenes::GameScenes::First());
        ASSERT_TRUE(waitFor(menuOpen, 10));
        seconds(1.0);
    }
};

TEST_F(ShopScenario, TheShopTabOpensTheShopAndACoinPackAsksTheStoreForItsProduct) {
    std::vector<std::string> asked;
    Scenes::GameScenes::SetShopPurchase([&asked](const std::string& productId) { asked.push_back(productId); });
    ASSERT_NO_FATAL_FAILURE(startAsReturningPlayer());

    auto* ui = Platform::Object::FindObjectOfType<UserInterface::UIManager>();
    ASSERT_NE(ui, nullptr);
    ASSERT_FALSE(ui->shopMenu->activeInHierarchy());
    press(ui->shopButtons->gameObject());
    seconds(0.6); // the page moves in and its entries slide home
    ASSERT_TRUE(ui->shopMenu->activeInHierarchy());
    EXPECT_FLOAT_EQ(RectTransform::Of(ui->shopMenu.get())->anchoredPosition().x, 0.0f);
    EXPECT_TRUE(asked.empty()) << "opening the shop buys nothing";

    press(Under(ui->shopMenu->transform(), "5000coins"));
    EXPECT_EQ(asked, std::vector<std::string>{"5000coins"});
    Scenes::GameScenes::SetShopPurchase({});
}

// Without a hook the pack is bought from the test store: the coin counter
// shows the 5000 more and the player's record holds them.
TEST_F(ShopScenario, BuyingACoinPackFromTheTestStoreAddsItsCoins) {
    Scenes::GameScenes::SetShopPurchase({});
    Platform::Purchasing::UseStore(nullptr);
    ASSERT_NO_FATAL_FAILURE(startAsReturningPlayer());
    const std::string general = generalPath();

    auto* ui = Platform::Object::FindObjectOfType<UserInterface::UIManager>();
    ASSERT_NE(ui, nullptr);
    press(ui->shopButtons->gameObject());
    seconds(0.6);
    press(Under(ui->shopMenu->transform(), "5000coins"));
    ASSERT_TRUE(waitFor([&] { return ui->coinText && ui->coinText->text() == "7000"; }, 5))
        << (ui->coinText ? ui->coinText->text() : std::string("no coin label"));
    settle();
    auto stored = Platform::CloudStore::DefaultInstance().Document(general).GetSnapshotAsync();
    settle();
    ASSERT_TRUE(stored.IsSucceeded()) << stored.Error();
    EXPECT_EQ(stored.Result().ToDictionary().at("coin"), Platform::FieldValue(7000));
    Platform::Purchasing::UseStore(nullptr);
}

} // namespace
} // namespace Ostrel::Testing
