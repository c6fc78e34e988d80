// The menu side on its built canvases with the screen manager running: the
// event icons unlocking with the player's level, the area lesson and the
// notification prompt holding the menu for a second, the side pages and
// the event popups opening and closing.

#include "events/DailySpinEvents.h"
#include "events/ItemDeliveryManagerEvents.h"
#include "events/MainMenuEvents.h"
#include "events/SettingsManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "events/StableRewardEvents.h"
#include "events/TicketManagerEvents.h"
#include "events/TutorialManagerEvents.h"
#include "events/UserManagerEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/device/ExternalUrl.h"
#include "platform/render/SortingLayers.h"
#include "platform/text/LocalizationSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "progression/LevelManager.h"
#include "scenes/GameCanvas.h"
#include "scenes/MenuCanvas.h"
#include "support/EngineTest.h"
#include "support/EventSpy.h"
#include "ui/MainMenu.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Ostrel::Testing {
namespace {
using namespace Platform;
using UserInterface::UIManager;

class MenuScreens : public EngineTest {
protected:
    explicit MenuScreens(int width = 1080, int height = 1920) {
        driver.setFrameSeconds(1.0 / 60.0);
        Screen::setSize(width, height);
        SortingLayers::ResetToDefault();
        LocalizationSettings::SetSelectedLocale("en");
        Level::LevelManager::onSetLevelCount.attach(this, [this] { return levelCount; });
        User::UserManagerEvents::OnGetCurrentStarCount.attach(this, [this] { return stars; });
        DailySpinEvents::OnCanSpinAgainAndTimeLeft.attach(this, [this] { return spinAvailable; });
        SettingsManagerEvents::OnGetNotifacationData.attach(this, [this] { return notifications; });
        GameObject* holder = GameObject::Create("Interface");
        holder->SetActive(false);
        ui = holder->AddComponent<UIManager>();
        menu = holder->AddComponent<MainMenu::MainMenu>();
        menu->setEnabled(false);
        Scenes::MenuCanvas::Build(ui, menu, holder->transform());
        Scenes::GameCanvas::Build(ui, menu, nullptr, holder->transform());
        holder->SetActive(true);
        driver.advance(2);
    }
    ~MenuScreens() override {
        Level::LevelManager::onSetLevelCount.detachAll(this);
        User::UserManagerEvents::OnGetCurrentStarCount.detachAll(this);
        DailySpinEvents::OnCanSpinAgainAndTimeLeft.detachAll(this);
        SettingsManagerEvents::OnGetNotifacationData.detachAll(this);
        Screen::setSize(1080, 1920);
    }
    // The menu side shown with the next level N.
    void ShowMenuAt(int next) {
        levelCount = next - 1;
        UIManager::onMainMenu.raise(true);
    }
    std::vector<bool> MenuButtons() const {
        std::vector<bool> on;
        for (Button* b : {ui->shopButtons.get(), ui->leaderBoardButtons.get(), ui->mainButtons.get(),
                          ui->teamButtons.get(), ui->settingsButton.get(), ui->playButton.get(), ui->areaButton.get()}) {
            on.push_back(b->interactable());
        }
        return on;
    }
    static std::vector<bool> All(bool on) { return std::vector<bool>(7, on); }
    static bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }

    int levelCount = 0;
    int stars = 0;
    bool spinAvailable = false;
    int notifications = 1;
    UIManager* ui = nullptr;
    MainMenu::MainMenu* menu = nullptr;
};

// ---- The event icons ----------------------------------------------------------------

struct GateCase {
    int next;
    bool spinAvailable;
    bool wheel, track, ticket; // unlocked
    bool lesson;               // the wheel's lesson asked for
};
void PrintTo(const GateCase& c, std::ostream* out) { *out << "N = " << c.next << (c.spinAvailable ? " with a spin" : ""); }

class IconGate : public MenuScreens, public ::testing::WithParamInterface<GateCase> {};

TEST_P(IconGate, TheIconsUnlockAtTheirLevelsAndTheWheelLessonIsAskedOnce) {
    const GateCase c = GetParam();
    spinAvailable = c.spinAvailable;
    EventSpy lesson(UserInterface::TutorialManagerEvents::OnEventTutorial);
    ShowMenuAt(c.next);
    driver.advanceSeconds(2.0);
    ShowMenuAt(c.next); // the menu shown again at the same level
    driver.advanceSeconds(2.0);

    EXPECT_EQ(!Shown(ui->spinLock), c.wheel);
    EXPECT_EQ(Shown(ui->spinDate), c.wheel);
    EXPECT_EQ(Shown(ui->spinIconTextHolder), c.wheel);
    EXPECT_EQ(ui->spinButton->interactable(), c.wheel);
    EXPECT_EQ(ui->spinBG->color().a == 1.0f, c.wheel);
    EXPECT_EQ(Shown(ui->stableIcon), c.track);
    EXPECT_EQ(!Shown(ui->stabeLock), c.track);
    EXPECT_EQ(Shown(ui->stableDate), c.track);
    EXPECT_EQ(!Shown(ui->ticketLock), c.ticket);
    EXPECT_EQ(Shown(ui->ticketDate), c.ticket);
    EXPECT_EQ(ui->ticketButton->interactable(), c.ticket);
    EXPECT_EQ(ui->ticketBG->color().a == 1.0f, c.ticket);
    EXPECT_EQ(lesson.count(), c.lesson ? 1u : 0u);
    if (c.lesson) EXPECT_EQ(std::get<0>(lesson.last()), Enums::TutorialType::TutorialSpin);
}

INSTANTIATE_TEST_SUITE_P(Levels, IconGate,
                         ::testing::Values(GateCase{21, true, false, false, false, false},
                                           GateCase{22, true, true, false, false, true},
                                           GateCase{22, false, true, false, false, false},
                                           GateCase{23, true, true, false, false, false},
                                           GateCase{24, false, true, false, false, false},
                                           GateCase{25, false, true, true, false, false},
                                           GateCase{99, true, true, true, false, false},
                                           GateCase{100, false, true, true, true, false}));

// Until a lesson listens, the wheel's step gives the menu back at once.
TEST_F(MenuScreens, TheWheelStepWithoutALessonLeavesNothingLocked) {
    spinAvailable = true;
    ShowMenuAt(22);
    driver.advanceSeconds(0.5);
    EXPECT_FALSE(ui->spinButton->interactable());
    EXPECT_TRUE(Shown(ui->spinNotification));
    driver.advanceSeconds(1.2);
    EXPECT_EQ(MenuButtons(), All(true));
    EXPECT_TRUE(ui->spinClosedButton->interactable());
    EXPECT_TRUE(ui->spinButton->interactable());
    EXPECT_FALSE(Shown(ui->maskPanel));
    EXPECT_TRUE(ui->_isEventTutorial);
}

// ---- The area lesson and the notification prompt ----------------------------------------

TEST_F(MenuScreens, TheAreaLessonWaitsForThreeStarsAndHoldsTheMaskForASecond) {
    stars = 2;
    ShowMenuAt(4);
    driver.advanceSeconds(1.5);
    EXPECT_FALSE(ui->_isAreaTutorial);
    EXPECT_EQ(MenuButtons(), All(true));

    stars = 3;
    EventSpy lesson(UserInterface::TutorialManagerEvents::OnAreaTutorial);
    ShowMenuAt(4);
    driver.advanceSeconds(0.5);
    EXPECT_TRUE(Shown(ui->maskPanel));
    UIManager::onMaskPanel.raise(false); // a board or delivery event meanwhile
    EXPECT_TRUE(Shown(ui->maskPanel));
    driver.advanceSeconds(0.6);
    EXPECT_FALSE(Shown(ui->maskPanel));
    std::vector<bool> onlyArea = All(false);
    onlyArea.back() = true;
    EXPECT_EQ(MenuButtons(), onlyArea);
    EXPECT_EQ(lesson.count(), 1u);
    UIManager::onMaskPanel.raise(true); // the mask answers again
    EXPECT_TRUE(Shown(ui->maskPanel));
}

TEST_F(MenuScreens, TheAreaStepWithoutALessonGivesTheMenuBack) {
    stars = 3;
    ShowMenuAt(4);
    driver.advanceSeconds(1.2);
    EXPECT_TRUE(ui->_isAreaTutorial);
    EXPECT_EQ(MenuButtons(), All(true));
}

TEST_F(MenuScreens, LevelTenOffersNotificationsOnlyWhileTheyAreOff) {
    for (int stored : {1, 0}) {
        SCOPED_TRACE(stored);
        notifications = stored;
        log.clear();
        ShowMenuAt(10);
        EXPECT_EQ(log.count(LogType::Warning, "data : " + std::to_string(stored)), 1);
        driver.advanceSeconds(0.5);
        EXPECT_EQ(Shown(ui->maskPanel), stored == 0);
        EXPECT_FALSE(Shown(ui->pushNotifacationPanel));
        driver.advanceSeconds(0.6);
        EXPECT_EQ(Shown(ui->pushNotifacationPanel), stored == 0);
        EXPECT_FALSE(Shown(ui->maskPanel));
        EXPECT_EQ(MenuButtons(), All(true));
    }
    ui->ClosePushNotifacation();
    EXPECT_FALSE(Shown(ui->pushNotifacationPanel));
    ShowMenuAt(10); // once a run
    driver.advanceSeconds(1.2);
    EXPECT_FALSE(Shown(ui->pushNotifacationPanel));
}

// ---- Pages ------------------------------------------------------------------------------

struct PageCase {
    const char* name;
    std::function<void(UIManager&)> select;
    std::optional<float> shop;
    float leaderBoard, main, teams, settings;
};

void ExpectPages(const UIManager& ui, const PageCase& c, float w) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(ui.leaderBoardPanel->anchoredPosition().x, c.leaderBoard * w);
    EXPECT_FLOAT_EQ(ui.menuDownHolder->anchoredPosition().x, c.main * w);
    EXPECT_FLOAT_EQ(ui.teamsPanel->anchoredPosition().x, c.teams * w);
    EXPECT_FLOAT_EQ(ui.mainSettings->anchoredPosition().x, c.settings * w);
    if (c.shop) EXPECT_FLOAT_EQ(RectTransform::Of(ui.shopMenu.get())->anchoredPosition().x, *c.shop * w);
}

std::vector<PageCase> PageCases() {
    return {
        {"teams", [](UIManager& u) { u.SelectTeams(); }, -1, -2, -1, 0, 1},
        {"leader board", [](UIManager& u) { u.SelectLeaderBoard(); }, -1, 0, -1, 1, 2},
        {"settings", [](UIManager& u) { u.SetMainSettings(true); }, -1, -3, -2, -1, 0},
        {"settings asked off", [](UIManager& u) { u.SetMainSettings(false); }, -1, -3, -2, -1, 0},
        {"shop", [](UIManager& u) { u.SetShopMenu(true); }, 0, 1, 2, 3, 4},
        {"main", [](UIManager& u) { u.SelectMain(false); }, -1, -1, 0, 1, 2},
    };
}

class PageWidths : public MenuScreens, public ::testing::WithParamInterface<int> {
protected:
    PageWidths() : MenuScreens(GetParam(), 2400) {}
};

TEST_P(PageWidths, EachSelectionSlidesThePagesToItsRow) {
    ShowMenuAt(5);
    const float w = float(GetParam());
    EXPECT_FLOAT_EQ(ui->screenWidth, w < 1300 ? 1080.0f : w);
    for (const PageCase& c : PageCases()) {
        c.select(*ui);
        driver.advanceSeconds(0.3);
        ExpectPages(*ui, c, ui->screenWidth);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, PageWidths, ::testing::Values(1080, 1300));

TEST_F(MenuScreens, OnlyTheMainTabsOwnPressClosesThePreLevelPanel) {
    EventSpy exit(MainMenu::MainMenuEvents::onExitPlayMenu);
    ui->SelectMain(false);
    EXPECT_EQ(exit.count(), 0u);
    ui->SelectMain(true);
    EXPECT_EQ(exit.count(), 1u);
    ui->SelectTeams();
    EXPECT_EQ(ui->CanvasOrder(), 300);
    ui->SelectMain(false);
    EXPECT_EQ(ui->CanvasOrder(), 100);
}

// ---- The ticket list's focus ---------------------------------------------------------------

TEST_F(MenuScreens, TheTicketListBringsTheAskedStepIntoView) {
    RectTransform* content = ui->contentPanel.get();
    auto* group = content->GetComponent<VerticalLayoutGroup>();
    group->setSpacing(20);
    RectTransform* view = ui->ticketScrollRect->GetComponent<RectTransform>();
    view->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    view->setSizeDelta({600, 800});
    ui->ticketScrollRect->gameObject()->transform()->parent()->gameObject()->SetActive(true);
    // The list as its layout makes it: ten steps of 200, 20 apart.
    content->setAnchors({0, 1}, {1, 1});
    content->setPivot({0.5f, 1});
    content->setSizeDelta({0, 10 * 220 - 20});
    std::vector<Ref<RectTransform>> steps;
    for (int i = 0; i < 10; ++i) {
        RectTransform* step = RectTransform::Create("Step", content->transform());
        step->setSizeDelta({600, 200});
        steps.push_back(step);
    }
    driver.advance(1);
    const struct {
        int index;
        std::optional<float> position; // none: left where it was
    } rows[] = {{0, 1.0f}, {9, 0.0f}, {4, std::nullopt}, {10, std::nullopt}, {-1, std::nullopt}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        ui->ticketScrollRect->setVerticalNormalizedPosition(0.5f);
        UIManager::OnFocusTicket.raise(row.index, steps, 0.5f);
        if (row.position) {
            EXPECT_NEAR(ui->ticketScrollRect->verticalNormalizedPosition(), *row.position, 1e-4);
        } else if (row.index == 4) {
            // p = 1 - (220 x 4 - 400) / (220 x 10 - 20 - 800) - 0.03
            EXPECT_NEAR(ui->ticketScrollRect->verticalNormalizedPosition(), 1.0f - 480.0f / 1380.0f - 0.03f, 1e-4);
        } else {
            EXPECT_FLOAT_EQ(ui->ticketScrollRect->verticalNormalizedPosition(), 0.5f);
        }
    }
}

// ---- Event popups -------------------------------------------------------------------------

TEST_F(MenuScreens, TheWheelPanelOpensAtSevenTenthsAndShrinksAwayInATenth) {
    Transform* panel = ui->spinPanel->transform();
    while (panel->childCount() < 6) RectTransform::Create("Part", panel);
    Transform* extra = panel->GetChild(5);
    extra->gameObject()->SetActive(false);
    EventSpy check(DailySpinEvents::OnCheckSpinAvailability);
    EventSpy lights(DailySpinEvents::OnClosedSpinLights);
    EventSpy fade(Sound::SoundManagerEvents::OnSceneMusicPass);
    EventSpy back(Sound::SoundManagerEvents::OnSetMainSFX);

    ui->CheckDailyRewardPanel(true);
    EXPECT_TRUE(ui->spinPanel->gameObject()->activeSelf());
    for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(panel->GetChild(i)->localScale().x, 0.7f) << i;
    EXPECT_TRUE(extra->gameObject()->activeSelf());
    EXPECT_EQ(check.calls(), (std::vector<std::tuple<bool>>{{true}}));
    EXPECT_EQ(fade.calls(), (std::vector<std::tuple<int, float>>{{1, 1.0f}}));
    EXPECT_EQ(ui->CanvasOrder(), 300);

    ui->CheckDailyRewardPanel(false);
    EXPECT_EQ(lights.count(), 1u);
    EXPECT_EQ(back.calls(), (std::vector<std::tuple<bool>>{{false}}));
    EXPECT_FALSE(extra->gameObject()->activeSelf());
    driver.advanceSeconds(0.05);
    EXPECT_TRUE(ui->spinPanel->gameObject()->activeSelf());
    driver.advanceSeconds(0.1);
    EXPECT_FALSE(ui->spinPanel->gameObject()->activeSelf());
    for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(panel->GetChild(i)->localScale().x, 0.0f) << i;
}

TEST_F(MenuScreens, TheTicketPanelRefreshesOnOpeningAndDeliversOnClosing) {
    EventSpy refresh(TicketManagerEvents::OnUpdateTicketEvent);
    int delivered = 0;
    ItemDeliveryManagerEvents::OnShowItemDelivery.attach(this, [&delivered](bool isEvent) -> Routine {
        EXPECT_TRUE(isEvent);
        ++delivered;
        co_return;
    });
    ui->CheckTicketPanel(true);
    EXPECT_EQ(refresh.count(), 1u);
    EXPECT_EQ(delivered, 0);
    EXPECT_TRUE(Shown(ui->ticketPanel));
    EXPECT_EQ(ui->CanvasOrder(), 300);
    ui->CheckTicketPanel(false);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(refresh.count(), 1u);
    EXPECT_FALSE(Shown(ui->ticketPanel));
    EXPECT_EQ(ui->CanvasOrder(), 100);
    ItemDeliveryManagerEvents::OnShowItemDelivery.detachAll(this);
}

TEST_F(MenuScreens, TheGoldTicketButtonTakesItsBoughtLookOnlyWhenSwitchedOff) {
    Button* gold = ui->buyGoldTicketButton.get();
    // The scene's button: its picture, the offer (child 0) and the bought look (children 1 and 2).
    Image* image = gold->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_GE(gold->transform()->childCount(), 3);
    const auto parts = [gold] {
        std::vector<bool> on;
        for (int i = 0; i < 3; ++i) on.push_back(gold->transform()->GetChild(i)->gameObject()->activeSelf());
        return on;
    };
    ui->OpenBuyTicketPanel(true);
    UIManager::OnToggleGoldTicketPurchaseButton.raise(true);
    driver.advanceSeconds(0.2);
    EXPECT_TRUE(gold->interactable());
    EXPECT_EQ(parts(), (std::vector<bool>{true, false, false}));
    EXPECT_FLOAT_EQ(image->color().a, 1.0f);

    UIManager::OnToggleGoldTicketPurchaseButton.raise(false);
    driver.advanceSeconds(0.2);
    EXPECT_FALSE(gold->interactable());
    EXPECT_EQ(parts(), (std::vector<bool>{false, true, true}));
    EXPECT_FLOAT_EQ(image->color().a, 0.5f);
    EXPECT_FALSE(ui->BuyTicketPanel->gameObject()->activeSelf());
}

TEST_F(MenuScreens, TheUpdateButtonOpensOnlyASecureAddress) {
    std::vector<std::string> opened;
    ExternalUrl::SetLauncherForTests([&opened](const std::vector<std::string>& argv, std::string*) {
        opened.push_back(argv.back());
        return true;
    });
    const struct {
        const char* url;
        bool opens;
        const char* error;
    } rows[] = {{"https://example.org/app", true, nullptr},
                {"http://example.org/app", false, "http"},
                {"", false, "URL is empty or null."}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.url);
        opened.clear();
        log.clear();
        UIManager::onCheckUpgradePanel.raise(false, row.url); // shown whatever it is told
        EXPECT_TRUE(Shown(ui->updatePanel));
        ui->updateButton->onClick.Invoke();
        ui->updateButton->onClick.Invoke(); // one address, however many presses
        EXPECT_EQ(opened.size(), row.opens ? 2u : 0u);
        if (row.error) EXPECT_EQ(log.count(LogType::Error, row.error), 2);
        EXPECT_EQ(ui->CanvasOrder(), 300);
    }
    ExternalUrl::SetLauncherForTests(nullptr);
}

TEST_F(MenuScreens, TheSharedRewardPanelsCloseLetsBothEventsGoOn) {
    EventSpy wheel(DailySpinEvents::OnEndSpinRewardAnimation);
    EventSpy track(StableRewardEvents::OnStableAnimateToTarget);
    UIManager::onMaskPanel.raise(true);
    ui->ClosedMainRewardPanel();
    EXPECT_EQ(wheel.count(), 1u);
    EXPECT_EQ(track.count(), 1u);
    EXPECT_FALSE(Shown(ui->maskPanel));
}

} // namespace
} // namespace Ostrel::Testing
