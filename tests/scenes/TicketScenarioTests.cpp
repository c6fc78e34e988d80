// The ticket event on the real menu scene: a returning player with keys
// opens the ticket panel, the keys open the first steps (stored together
// with the keys left), and a press on an open step's silver reward stores
// its flag and pays it once.

#include "MenuScenarioTest.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/render/Sprite.h"
#include "rewards/TicketManager.h"
#include "scenes/TicketPanel.h"
#include "platform/ui/ScrollRect.h"
#include "ui/UIManager.h"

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

// A refused press opens the information popup over its button, one at a
// time: a step still locked says so, or shows what its chest holds; an open
// gold step without the pass asks for the pass; a claimed step says it is
// claimed. The opening's connectors are full up to the steps open and the
// frame stands round the step counted next, which the list scrolls to.
TEST_F(TicketScenarioTest, ARefusedPressShowsItsReasonInAPopupAndTheOpenStepsConnectorsAreFull) {
    signIn();
    Platform::PlayerPrefs::SetInt("gameCount", 1);
    auto seeded = Platform::CloudStore::DefaultInstance().Document(ticketPath()).SetAsync(
        {{"tkey", Platform::FieldValue(4)}, {"ts", Platform::FieldValue(0)}});
    settle();
    ASSERT_TRUE(seeded.IsSucceeded());
    startAsReturningPlayer();
    seconds(2.5);
    auto* panel = Platform::Object::FindObjectOfType<Scenes::TicketPanel>(true);
    ASSERT_NE(panel, nullptr);
    showPanel(panel->rows[0].rect->gameObject());
    TicketManager::OnUpdateTicketEvent.raise();
    seconds(6.0); // the counting, the connectors and the frame
    auto* manager = Platform::Object::FindObjectOfType<TicketManager>(true);
    ASSERT_EQ(manager->ticketStep, 4);
    for (int step = 0; step < 6; ++step) {
        const auto& row = panel->rows[step];
        EXPECT_EQ(row.connector->fillAmount(), step < 4 ? 1.0f : 0.0f) << "connector " << step;
        EXPECT_EQ(row.star->sprite(), step < 4 ? panel->greenStarSprite : panel->greyStarSprite) << "star " << step;
        EXPECT_EQ(row.frame->gameObject()->activeSelf(), step == 4) << "frame " << step;
    }
    EXPECT_EQ(panel->rows[4].frameFills.front()->fillAmount(), 1.0f) << "the frame has run round";
    {
        // The list has scrolled to the framed step: it stands inside the view.
        auto* screens = Platform::Object::FindObjectOfType<UserInterface::UIManager>(true);
        const auto view = Platform::RectTransform::Of(screens->ticketScrollRect->gameObject())->GetWorldCorners();
        const float framed = panel->rows[4].rect->position().y;
        EXPECT_GT(framed, view[0].y);
        EXPECT_LT(framed, view[2].y);
        const float last = panel->rows.back().rect->position().y;
        EXPECT_LT(last, view[0].y) << "the last step stands below, to scroll to";
    }

    // The popup's shown content, by its name.
    auto shownContent = [&]() -> std::string {
        if (panel->ticketInfoList.size() != 1 || !panel->ticketInfoList.front()) return "<popups: " + std::to_string(panel->ticketInfoList.size()) + ">";
        Platform::Transform* popup = panel->ticketInfoList.front()->transform();
        std::string shown;
        for (int i = 0; i <= Scenes::TicketPanel::kInfoGoldPass && i < popup->childCount(); ++i) {
            if (popup->GetChild(i)->gameObject()->activeSelf()) shown += (shown.empty() ? "" : "+") + popup->GetChild(i)->gameObject()->name();
        }
        return shown;
    };
    struct Case {
        int step;
        bool silver;
        const char* content;
    };
    const Case cases[] = {
        {10, true, "Locked"},   // a step the keys have not opened
        {2, false, "GoldPass"}, // open, but gold without the pass
        {6, false, "Layout3"},  // locked: the chest's three rewards show
        {20, false, "GoldPass"},
    };
    for (const Case& c : cases) {
        auto& side = c.silver ? panel->rows[c.step].silver : panel->rows[c.step].gold;
        side.button->onClick.Invoke();
        frames(10);
        EXPECT_EQ(shownContent(), c.content) << "step " << c.step;
        Platform::GameObject* popup = panel->ticketInfoList.empty() ? nullptr : panel->ticketInfoList.front().get();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->transform()->parent(), panel->rows[c.step].rect->transform()) << "over its own row";
        EXPECT_EQ(popup->transform()->localScale(), Platform::Vector3::one()) << "grown in";
    }
    // The chest's slots show its rewards: coins, a bomb and a rocket.
    panel->rows[6].gold.button->onClick.Invoke();
    frames(10);
    Platform::Transform* layout = panel->ticketInfoList.front()->transform()->Find("Layout3");
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->childCount(), 4);
    const std::vector<std::size_t> kinds{13, 8, 9};
    for (int k = 0; k < 3; ++k) {
        auto* slot = layout->GetChild(k + 1)->GetComponent<Platform::Image>();
        EXPECT_TRUE(slot->gameObject()->activeSelf());
        EXPECT_EQ(slot->sprite(), panel->rewardSprites[kinds[k]]) << "slot " << k;
    }
    // A press on the popup closes it.
    panel->ticketInfoList.front()->GetComponent<Platform::Button>()->onClick.Invoke();
    frames(2);
    EXPECT_TRUE(panel->ticketInfoList.empty());

    // A claimed step says so; the step's button takes a finger's press
    // (its face once took none).
    press(panel->rows[3].silver.button->gameObject());
    seconds(2.0);
    ASSERT_EQ(TicketManager::FlagAt(storedDocument(ticketPath())["st"].AsText(), 3), "1");
    press(panel->rows[3].silver.button->gameObject());
    frames(10);
    EXPECT_EQ(shownContent(), "Claimed");
    // A press on the popup closes it.
    press(panel->ticketInfoList.front().get());
    EXPECT_TRUE(panel->ticketInfoList.empty());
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
