// The ticket event on the real menu scene: a returning player with keys
// opens the ticket panel, the keys open the first steps (stored together
// with the keys left), and a press on an open step's silver reward stores
// its flag and pays it once.

#include "MenuScenarioTest.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "rewards/TicketManager.h"
#include "scenes/TicketPanel.h"

#include <gtest/gtest.h>

namespace Ostrel::Testing {
namespace {

class TicketScenarioTest : public MenuScenarioTest {
protected:
    static std::string ticketPath() {
        return "users/" + Platform::CloudAuth::DefaultInstance().CurrentUserId() + "/ticket/ticket";
    }
    // The panel's content shown as the screen manager's popup shows it.
    static void showPanel(Platform::GameObject* row) {
        for (Platform::Transform* at = row->transform(); at; at = at->parent()) at->gameObject()->SetActive(true);
    }
};

TEST_F(TicketScenarioTest, KeysOpenTheFirstStepsAndAnOpenStepPaysItsSilverRewardOnce) {
    signIn();
    Platform::PlayerPrefs::SetInt("gameCount", 1);
    auto seeded = Platform::CloudStore::DefaultInstance().Document(ticketPath()).SetAsync({{"tkey", Platform::FieldValue(4)}, {"ts", Platform::FieldValue(0)}});
    settle();
    ASSERT_TRUE(seeded.IsSucceeded());
    startAsReturningPlayer();
    seconds(2.5); // the reward texts have arrived

    TicketManager::OnUpdateTicketEvent.raise();
    seconds(1.0);
    Platform::FieldMap ticket = storedDocument(ticketPath());
    // The shipped requirements: one key for each of the first five steps.
    EXPECT_EQ(ticket["ts"].AsInteger(), 4);
    EXPECT_EQ(ticket["tkey"].AsInteger(), 0);

    auto* panel = Platform::Object::FindObjectOfType<Scenes::TicketPanel>(true);
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->rows.empty());
    Platform::GameObject* row = panel->rows[0].rect->gameObject();
    showPanel(row);
    frames(2);
    Platform::GameObject* silver = Under(row->transform(), "SilverTicket");
    ASSERT_NE(silver, nullptr);
    // Open and unclaimed: its claim badge shows.
    EXPECT_TRUE(Under(silver->transform(), "booster_badge")->activeSelf());

    const std::int64_t coins = storedDocument(generalPath())["coin"].AsInteger();
    // The panel's popup belongs to the screen manager; its button is pressed
    // as the event system presses it.
    Platform::Button* button = silver->GetComponent<Platform::Button>();
    button->onClick.Invoke();
    button->onClick.Invoke(); // a second press meanwhile
    seconds(2.0);
    ticket = storedDocument(ticketPath());
    EXPECT_EQ(TicketManager::FlagAt(ticket["st"].AsText(), 0), "1");
    EXPECT_EQ(ticket["claim"].AsText(), "");
    EXPECT_EQ(storedDocument(generalPath())["coin"].AsInteger(), coins + 50);
    EXPECT_TRUE(Under(silver->transform(), "icon_check")->activeSelf());
}

TEST_F(TicketScenarioTest, TheGoldPassButtonBuysThePassInTheStoreAndOnlyThenStoresIt) {
    startAsReturningPlayer();
    seconds(2.5);
    EXPECT_EQ(storedDocument(ticketPath())["ga"].AsInteger(), 0);
    auto* panel = Platform::Object::FindObjectOfType<Scenes::TicketPanel>(true);
    ASSERT_NE(panel, nullptr);
    Platform::GameObject* buy = Under(panel->transform()->root(), "BuyGoldTicketButton");
    ASSERT_NE(buy, nullptr);
    buy->GetComponent<Platform::Button>()->onClick.Invoke();
    seconds(3.0);
    EXPECT_EQ(storedDocument(ticketPath())["ga"].AsInteger(), 1);
    EXPECT_TRUE(Platform::Object::FindObjectOfType<TicketManager>(true)->isActivated);
}

} // namespace
} // namespace Ostrel::Testing
