// The interface canvases of both sides drawn headless on the tallest and the
// shortest phone shapes and on a desktop window: everything the player must
// reach stays on screen, the bars hold to their edges, and each screen is
// saved as a picture to look at.

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "platform/render/SortingLayers.h"
#include "platform/text/LocalizationSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "scenes/GameCanvas.h"
#include "scenes/MenuCanvas.h"
#include "support/CaseName.h"
#include "support/EngineTest.h"
#include "ui/MainMenu.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace Ostrel::Platform;
using Ostrel::MainMenu::MainMenu;
using Ostrel::Scenes::GameCanvas;
using Ostrel::Scenes::MenuCanvas;
using Ostrel::UserInterface::UIManager;

namespace {

// Builds the menu and game canvases for each of three screen shapes and measures their parts in
// screen pixels. The fixture sets the screen size before it builds, because the layout follows
// from it. A test then shows one side, switches on the parts it needs, advances a frame so the
// layout settles, saves a picture and compares rectangles. The two managers hold references only,
// with their own behaviour off, until the last test enables the screen manager and reads the log
// for errors.
struct Shape {
    const char* name;
    int width;
    int height;
};

// googletest finds this through the namespace of Shape and prints the name and size in failure
// messages instead of raw bytes.
void PrintTo(const Shape& s, std::ostream* out) { *out << s.name << " (" << s.width << " x " << s.height << ")"; }

class InterfaceCanvas : public Ostrel::Testing::EngineTest, public ::testing::WithParamInterface<Shape> {
protected:
    InterfaceCanvas() {
        const Shape shape = GetParam();
        // Must come before the canvases are built. The size is shared state, so the destructor
        // sets it back to 1080 x 1920 for the tests that follow.
        Screen::setSize(shape.width, shape.height);
        SortingLayers::ResetToDefault();
        // A fixed language keeps the label texts, and with them the pictures, the same whatever
        // locale an earlier test selected.
        LocalizationSettings::SetSelectedLocale("en");
        backend = std::make_unique<SoftwareRenderBackend>(shape.width, shape.height);

        // The screen manager is only the holder of the references here: its
        // own behaviour stays off.
        GameObject* holder = GameObject::Create("Interface");
        ui = holder->AddComponent<UIManager>();
        // Switched off before the first frame, so its set-up cannot move or hide parts the tests
        // want to measure as built.
        ui->setEnabled(false);
        menu = holder->AddComponent<MainMenu>();
        menu->setEnabled(false);
        // The builders also fill in the reference members of ui and menu, through which the tests
        // reach the parts.
        menuCanvas = MenuCanvas::Build(ui, menu, holder->transform()).canvas;
        gameCanvas = GameCanvas::Build(ui, menu, nullptr, holder->transform());
        // One frame for the first layout; rectangles read earlier might not be placed yet.
        driver.advance(1);
    }
    ~InterfaceCanvas() override { Screen::setSize(1080, 1920); }

    void showMenuSide() {
        // The other side is hidden first, so a picture never mixes the two.
        ui->gameCanvas->gameObject()->SetActive(false);
        ui->canvas->gameObject()->SetActive(true);
    }
    void showGameSide() {
        ui->canvas->gameObject()->SetActive(false);
        ui->gameCanvas->gameObject()->SetActive(true);
    }

    // The rectangle lies wholly on screen (screen pixels, a pixel of slack).
    void expectOnScreen(Component* element, const std::string& what) {
        // A null reference is reported under its label here. The ASSERT leaves only this helper,
        // so the other parts of a list are still checked.
        ASSERT_NE(element, nullptr) << what;
        auto* rect = element->gameObject()->GetComponent<RectTransform>();
        ASSERT_NE(rect, nullptr) << what;
        // Corners run from bottom left through top left and top right to bottom right, in pixels
        // with y growing upward. The other helpers rely on this order too.
        const auto corners = rect->GetWorldCorners();
        const float w = float(GetParam().width), h = float(GetParam().height);
        for (const Vector3& c : corners) {
            EXPECT_TRUE(c.x >= -1 && c.x <= w + 1 && c.y >= -1 && c.y <= h + 1)
                << what << " has a corner at (" << c.x << ", " << c.y << ") off a " << w << " x " << h << " screen";
        }
    }
    // Distance in screen pixels from the element's top to the screen's top
    // and from its bottom to the screen's bottom.
    float gapToTop(Component* element) {
        auto corners = element->gameObject()->GetComponent<RectTransform>()->GetWorldCorners();
        // With y growing upward, a top edge at 1880 on a screen 1920 high leaves a gap of 40.
        return float(GetParam().height) - corners[1].y;
    }
    float gapToBottom(Component* element) {
        return element->gameObject()->GetComponent<RectTransform>()->GetWorldCorners()[0].y;
    }
    // Turns canvas units into screen pixels, so one limit such as 80 * scale() holds for all the
    // shapes.
    float scale() { return ui->canvas->scaleFactor(); }

    void shot(const std::string& screen) {
        engine.system<RenderSystem>().drawFrame(*backend);
        const std::string folder = "/tmp/ostrel-interface";
        std::filesystem::create_directories(folder);
        // Screen and shape make up the name, as in menu-9x21.png, so the shapes do not overwrite
        // each other's pictures. A picture that cannot be saved fails the test.
        EXPECT_TRUE(backend->savePng(folder + "/" + screen + "-" + GetParam().name + ".png"));
    }
    // Shows one popup by its object, draws it, checks the listed parts and hides it again.
    void popup(GameObject* panel, const std::string& screen) {
        ASSERT_NE(panel, nullptr) << screen;
        panel->SetActive(true);
        // The panel was hidden until now and needs a frame to lay itself out before it is
        // measured.
        driver.advance(1);
        // A popup with a child named Panel is measured by that child, any other by its own
        // rectangle.
        expectOnScreen(panel->transform()->Find("Panel") ? panel->transform()->Find("Panel") : panel->transform(),
                       screen + " panel");
        for (Button* button : panel->GetComponentsInChildren<Button>()) {
            // A list's rows scroll: its view stands on screen, not each row.
            Component* shown = button;
            // Climbs all the way to the root without stopping at the first hit, so with nested
            // scroll views the outermost one is measured.
            for (Transform* up = button->transform()->parent(); up; up = up->parent()) {
                if (auto* scroll = up->gameObject()->GetComponent<ScrollRect>()) shown = scroll;
            }
            expectOnScreen(shown, screen + " button " + button->gameObject()->name());
        }
        shot(screen);
        // Hidden again so that it does not show up in the next popup's picture.
        panel->SetActive(false);
    }

    std::unique_ptr<SoftwareRenderBackend> backend;
    UIManager* ui = nullptr;
    MainMenu* menu = nullptr;
    Canvas* menuCanvas = nullptr;
    Canvas* gameCanvas = nullptr;
};

TEST_P(InterfaceCanvas, the_main_page_keeps_its_counters_at_the_top_and_play_and_tabs_at_the_bottom) {
    showMenuSide();
    driver.advance(1);
    shot("menu");
    for (Component* part : std::initializer_list<Component*>{
             ui->lifeText.get(), ui->timeText.get(), ui->lifePlusButton.get(), ui->coinText.get(), ui->starText.get(),
             ui->playButton.get(), ui->levelText.get(), ui->areaButton.get(), ui->shopButtons.get(),
             ui->leaderBoardButtons.get(), ui->mainButtons.get(), ui->teamButtons.get(), ui->settingsButton.get()}) {
        // The label is chosen before the check, so a null part is never asked for its name.
        expectOnScreen(part, part ? part->gameObject()->name() : "a missing part");
    }
    // Anchored to their edges: on a tall phone they do not drift to the middle.
    EXPECT_LT(gapToTop(ui->menuTopHolder.get()), 80 * scale());
    EXPECT_LT(gapToBottom(ui->mainButtons.get()), 160 * scale());
    EXPECT_LT(gapToBottom(ui->playButton.get()), 500 * scale());
    // The Play button stands clear above the tab bar.
    EXPECT_GT(gapToBottom(ui->playButton.get()), gapToBottom(ui->mainButtons.get()) +
                                                      ui->mainButtons->gameObject()->GetComponent<RectTransform>()->rect().height * scale());
}

TEST_P(InterfaceCanvas, the_menu_popups_fit_with_all_their_buttons) {
    showMenuSide();
    ui->mainShadow->gameObject()->SetActive(true);
    popup(ui->levelPanel.get(), "level-panel");
    popup(ui->moreLivesPanel.get(), "more-lives");
    popup(ui->comingSoonLevelPanel.get(), "coming-soon");
    // Both managers must hold the same label, or a level text set through one would not appear on
    // the panel shown by the other.
    EXPECT_EQ(menu->levelText.get(), ui->levelPanelLevelText.get());
}

// Each pair of rectangles apart (screen pixels, a pixel of slack).
void ExpectApart(const std::vector<Button*>& buttons, const std::string& screen) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const auto a = buttons[i]->GetComponent<RectTransform>()->GetWorldCorners();
        // Starts after i, so each pair is compared once and no button with itself.
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            const auto b = buttons[j]->GetComponent<RectTransform>()->GetWorldCorners();
            // Corner 0 is the bottom left and corner 2 the top right. A gap along one axis is
            // enough: with a ending at x = 300, b may start at 299 and still pass, but not at 298.
            const bool apart = a[2].x <= b[0].x + 1 || b[2].x <= a[0].x + 1 || a[2].y <= b[0].y + 1 ||
                               b[2].y <= a[0].y + 1;
            EXPECT_TRUE(apart) << screen << ": " << buttons[i]->gameObject()->name() << " overlaps "
                               << buttons[j]->gameObject()->name();
        }
    }
}

TEST_P(InterfaceCanvas, the_shop_page_shows_every_entry_between_the_bars_apart_from_each_other) {
    showMenuSide();
    ui->shopMenu->SetActive(true);
    // Brings the page to the middle by hand, as the screen manager that would slide it in is off.
    RectTransform::Of(ui->shopMenu.get())->setAnchoredPosition({0, 0});
    driver.advance(1);
    shot("shop");
    // The first child holds the nine entries; the other buttons of the page are covered by the
    // last loop.
    Transform* entries = ui->shopMenu->transform()->GetChild(0);
    std::vector<Button*> buttons = entries->gameObject()->GetComponentsInChildren<Button>();
    // An ASSERT, because with an empty list the loops below would pass without checking anything.
    ASSERT_EQ(buttons.size(), 9u);
    // The upper edge of the tab bar in pixels: its bottom gap plus its scaled height.
    const float tabTop = gapToBottom(ui->mainButtons.get()) +
                         ui->mainButtons->gameObject()->GetComponent<RectTransform>()->rect().height * scale();
    // The lower edge of the top bar. For instance, a height of 1920, a gap of 40 and a bar of 150
    // pixels give 1730.
    const float topBarBottom = float(GetParam().height) - gapToTop(ui->menuTopHolder.get()) -
                               ui->menuTopHolder->rect().height * scale();
    for (Button* button : buttons) {
        expectOnScreen(button, "shop entry " + button->gameObject()->name());
        EXPECT_GT(gapToBottom(button), tabTop) << button->gameObject()->name() << " stands clear of the tab bar";
        // Screen height minus the top gap gives back the y of the button's top edge, which has to
        // stay below the bar with one pixel of slack.
        EXPECT_LT(float(GetParam().height) - gapToTop(button), topBarBottom + 1)
            << button->gameObject()->name() << " stands under the top bar";
    }
    ExpectApart(buttons, "shop");
    for (Button* button : ui->shopMenu->GetComponentsInChildren<Button>()) {
        // Buttons hidden themselves or by a parent are passed over; a player cannot press them.
        if (button->gameObject()->activeInHierarchy()) expectOnScreen(button, "shop button " + button->gameObject()->name());
    }
}

TEST_P(InterfaceCanvas, the_large_shop_lists_all_nine_in_its_scroll_view) {
    showMenuSide();
    ui->largeShopMenu->gameObject()->SetActive(true);
    driver.advance(1);
    shot("large-shop");
    Transform* view = ui->largeShopMenu->transform()->GetChild(0);
    expectOnScreen(view->gameObject()->GetComponent<RectTransform>(), "the scroll view");
    // Goes through the view's first child to the content below it. A changed nesting in the
    // builder has to be followed here.
    std::vector<Button*> entries = view->GetChild(0)->GetChild(0)->gameObject()->GetComponentsInChildren<Button>();
    ASSERT_EQ(entries.size(), 9u);
    // The entries scroll, so they are counted and kept apart from each other, while only the view
    // around them has to lie on screen.
    ExpectApart(entries, "large shop");
    expectOnScreen(ui->largeShopCoinText.get(), "the large shop's coins");
    ui->largeShopMenu->gameObject()->SetActive(false);
}

TEST_P(InterfaceCanvas, the_shop_popups_fit_with_all_their_buttons) {
    showMenuSide();
    popup(ui->moreItemPanel.get(), "more-item");
    // Looked up by name below the menu canvas, so the name given by the builder has to stay the
    // same.
    popup(menuCanvas->transform()->Find("PurchaseFailedPanel")->gameObject(), "purchase-failed");
}

TEST_P(InterfaceCanvas, the_game_side_keeps_moves_goals_and_the_bottom_bar_on_screen) {
    showGameSide();
    // Switched on by hand so that its icon is part of the picture and of the layout that is
    // measured.
    ui->duck->SetActive(true);
    driver.advance(1);
    shot("game");
    for (Component* part : std::initializer_list<Component*>{ui->moveCountText.get(), ui->missisonPanel.get(),
                                                              ui->gamePanelCoinText.get(), ui->settings.get(),
                                                              ui->jokerHolder.get(), ui->duckIcon.get()}) {
        expectOnScreen(part, part ? part->gameObject()->name() : "a missing part");
    }
    // Loose limits in canvas units. They show that the counter belongs to the top edge and the
    // joker bar to the bottom one, without fixing exact places.
    EXPECT_LT(gapToTop(ui->moveCountText.get()), 330 * scale());
    EXPECT_LT(gapToBottom(ui->jokerHolder.get()), 160 * scale());

    // The settings fly-out, opened the way the screen manager does: each
    // button 170 above the last.
    ui->settingsOnOff->gameObject()->SetActive(true);
    // One step below the first button, as the loop adds 170 before placing: sound stands at 189,
    // music at 359 and restart at 529.
    float y = 19;
    for (auto* rect : {ui->soundRect.get(), ui->musicRect.get(), ui->restartRect.get()}) {
        y += 170;
        rect->gameObject()->SetActive(true);
        rect->setAnchoredPosition({-7, y});
        expectOnScreen(rect, rect->gameObject()->name() + " of the fly-out");
    }
    driver.advance(1);
    shot("settings");
}

TEST_P(InterfaceCanvas, the_end_of_level_panels_fit_with_all_their_buttons) {
    showGameSide();
    ui->winPanel->gameObject()->SetActive(true);
    ui->tapToContinuePanel->gameObject()->SetActive(true);
    driver.advance(1);
    expectOnScreen(ui->winPanelLogo.get(), "win banner");
    expectOnScreen(ui->tapToContinuePanel.get(), "tap to continue");
    shot("win");
    // The win panel goes before the other popups are drawn, or it would stay in their pictures.
    ui->winPanel->gameObject()->SetActive(false);

    ui->outOfMovesPanel->setColor(Color::white());
    popup(ui->contiuePanel.get(), "continue");
    expectOnScreen(ui->outOfMovesPanel.get(), "out-of-moves banner");
    popup(ui->successPanel.get(), "success");
    popup(ui->failPanel.get(), "fail");
    popup(ui->gameQuitPanel->gameObject(), "quit");
}

TEST_P(InterfaceCanvas, the_curtain_and_the_data_load_cover_the_whole_screen_above_everything) {
    showGameSide();
    // Gives the curtain an end-of-level panel to cover, which the order check below compares it
    // with.
    ui->failPanel->SetActive(true);
    ui->sceneLoadPanel->gameObject()->SetActive(true);
    driver.advance(1);
    shot("curtain");
    const auto corners = ui->sceneLoadPanel->GetWorldCorners();
    // Bottom left at or beyond the origin and top right at or beyond the full size means no strip
    // stays open. There is no pixel of slack here, unlike in expectOnScreen.
    EXPECT_LE(corners[0].x, 0);
    EXPECT_LE(corners[0].y, 0);
    EXPECT_GE(corners[2].x, float(GetParam().width));
    EXPECT_GE(corners[2].y, float(GetParam().height));
    expectOnScreen(ui->sceneLoadingIcon.get(), "curtain spinner");
    // The curtain's canvas sorts above the end-of-level panels'.
    auto* curtainCanvas = ui->sceneLoadPanel->gameObject()->GetComponentInParent<Canvas>();
    auto* failCanvas = ui->failPanel->GetComponentInParent<Canvas>();
    ASSERT_NE(curtainCanvas, nullptr);
    ASSERT_NE(failCanvas, nullptr);
    // Strictly greater, since equal orders would leave it open which of the two is drawn on top.
    EXPECT_GT(curtainCanvas->sortingCanvas()->sortingOrder(), failCanvas->sortingCanvas()->sortingOrder());
    // The curtain comes down first, otherwise it would hide the data-load panel in the second
    // picture.
    ui->sceneLoadPanel->gameObject()->SetActive(false);
    ui->dataLoadPanel->SetActive(true);
    driver.advance(1);
    expectOnScreen(ui->loadIMG->GetComponent<RectTransform>(), "data-load spinner");
    shot("data-load");
}

TEST_P(InterfaceCanvas, every_reference_of_the_screen_manager_is_assigned) {
    // The references the screen manager cannot do without, whatever screen shows.
    std::vector<std::pair<const char*, bool>> refs = {
        {"canvas", bool(ui->canvas)}, {"gameCanvas", bool(ui->gameCanvas)}, {"menuDownHolder", bool(ui->menuDownHolder)},
        {"mainMenuHolder", bool(ui->mainMenuHolder)}, {"levelPanel", bool(ui->levelPanel)},
        {"moreLivesPanel", bool(ui->moreLivesPanel)}, {"gameMenu", bool(ui->gameMenu)},
        {"moveCountText", bool(ui->moveCountText)}, {"winPanel", bool(ui->winPanel)},
        {"successPanel", bool(ui->successPanel)}, {"contiuePanel", bool(ui->contiuePanel)},
        {"failPanel", bool(ui->failPanel)}, {"gameQuitPanel", bool(ui->gameQuitPanel)},
        {"sceneLoadPanel", bool(ui->sceneLoadPanel)}, {"maskPanel", bool(ui->maskPanel)},
        {"dataLoadPanel", bool(ui->dataLoadPanel)}, {"loadIMG", bool(ui->loadIMG)}, {"duck", bool(ui->duck)},
        {"winAnimator", bool(ui->winAnimator)}, {"successHitVFX", bool(ui->successHitVFX)},
        {"eventLeftSide", bool(ui->eventLeftSide)}, {"ticketScrollRect", bool(ui->ticketScrollRect)},
        {"stableDate", bool(ui->stableDate)}, {"infinityIMG", bool(ui->infinityIMG)},
    };
    for (const auto& [name, assigned] : refs) EXPECT_TRUE(assigned) << name;
    // The developer overlays are built in every build (shown only with --dev).
    EXPECT_TRUE(ui->debugPanel);
    EXPECT_TRUE(ui->gameDecisionSlider);
    // The scene's popups start hidden.
    for (GameObject* hidden : {ui->levelPanel.get(), ui->moreLivesPanel.get(), ui->successPanel.get(),
                               ui->contiuePanel.get(), ui->failPanel.get(), ui->dataLoadPanel.get()}) {
        EXPECT_FALSE(hidden->activeSelf()) << hidden->name();
    }
}

// The side pages each brought to the middle as their tab does: every control
// on screen, between the top bar and the tab bar, none over another.
TEST_P(InterfaceCanvas, the_side_pages_keep_their_controls_between_the_bars) {
    showMenuSide();
    // Moves the main page far to the left, so its buttons neither appear in the pictures nor lie
    // under the side pages.
    ui->menuDownHolder->setAnchoredPosition({-10000, 0});
    const float topEdge = float(GetParam().height) - gapToTop(ui->menuTopHolder.get());
    // Measured once ahead of the loop, as moving the pages does not touch the bars.
    const float tabTop = gapToBottom(ui->mainButtons.get()) +
                         ui->mainButtons->gameObject()->GetComponent<RectTransform>()->rect().height * scale();
    const struct {
        RectTransform* page;
        const char* name;
    } pages[] = {{ui->leaderBoardPanel.get(), "leader-board"}, {ui->teamsPanel.get(), "teams"},
                 {ui->mainSettings.get(), "settings-page"}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        // Puts the page under test at the middle and parks the other two 10000 units to the right.
        for (const auto& other : pages) other.page->setAnchoredPosition({other.page == p.page ? 0.0f : 10000.0f, 0});
        // The administrator's tools show on this page for an administrator.
        for (Transform* t : p.page->gameObject()->GetComponentsInChildren<Transform>(true)) {
            if (t->gameObject()->name() == "SettingTestArea" || t->gameObject()->name() == "AppleSignOut" ||
                t->gameObject()->name() == "FacebookSignOut")
                t->gameObject()->SetActive(t->gameObject()->name() == "SettingTestArea");
        }
        driver.advance(1);
        shot(p.name);
        // Gathered after the switching and the frame that follows it, so the list and the places
        // fit the page as it is now shown.
        std::vector<Button*> buttons = p.page->gameObject()->GetComponentsInChildren<Button>();
        for (Button* button : buttons) {
            const std::string what = std::string(p.name) + " " + button->gameObject()->name();
            expectOnScreen(button, what);
            const auto corners = button->GetComponent<RectTransform>()->GetWorldCorners();
            EXPECT_GT(corners[0].y, tabTop - 1) << what << " stands clear of the tab bar";
            EXPECT_LT(corners[1].y, topEdge + 1) << what << " stands clear of the top bar";
        }
        ExpectApart(buttons, p.name);
    }
}

// The event icons beside the main page, unlocked, and the popups they and
// the menu's onboarding open.
TEST_P(InterfaceCanvas, the_event_icons_and_the_onboarding_popups_fit) {
    showMenuSide();
    // The side pages out of view and the columns spaced for their two icons,
    // as the screen manager's set-up leaves them.
    for (RectTransform* page : {ui->leaderBoardPanel.get(), ui->teamsPanel.get(), ui->mainSettings.get()}) {
        // Parked to the right by hand, since the screen manager that would do it is still off.
        page->setAnchoredPosition({10000, 0});
    }
    ui->eventLeftSide->setSpacing(-800);
    ui->eventRightSide->setSpacing(-800);
    // Locks go off while dates, icons and the notification mark go on, which is the fullest state
    // of the columns and the hardest one to fit.
    for (GameObject* part : {ui->spinLock.get(), ui->ticketLock.get(), ui->stabeLock.get()}) part->SetActive(false);
    for (GameObject* part : {ui->spinDate.get(), ui->spinIconTextHolder.get(), ui->ticketDate.get(),
                             ui->stableDate.get(), ui->stableIcon.get(), ui->spinNotification.get()}) {
        part->SetActive(true);
    }
    driver.advance(1);
    shot("event-icons");
    // The dates are objects, not components, so their transform is passed. A null one becomes a
    // null entry, which expectOnScreen reports instead of the test crashing.
    for (Component* part : std::initializer_list<Component*>{ui->spinButton.get(), ui->ticketButton.get(),
                                                             ui->spinDate.get() ? ui->spinDate->transform() : nullptr,
                                                             ui->stableDate.get() ? ui->stableDate->transform() : nullptr}) {
        expectOnScreen(part, part ? part->gameObject()->name() : "a missing icon");
    }
    // The icons are compared with Play and the area button as well, because they share the main
    // page with them.
    ExpectApart({ui->spinButton.get(), ui->ticketButton.get(), ui->playButton.get(), ui->areaButton.get()}, "event icons");
    popup(ui->pushNotifacationPanel.get(), "notification-prompt");
    popup(ui->clearDataPanel.get(), "clear-data");
    popup(ui->updatePanel.get(), "update");
    // Tested before gameObject() is called, so an unassigned panel reaches popup as null and fails
    // there under its name.
    popup(ui->spinPanel ? ui->spinPanel->gameObject() : nullptr, "wheel-frame");
    popup(ui->ticketPanel.get(), "ticket-frame");
    popup(ui->dailyRewardPanel.get(), "calendar-frame");
}

// The screen manager switched on over the built canvases: its set-up finds
// every reference it needs, and the side switches and the curtain run clean.
TEST_P(InterfaceCanvas, the_screen_manager_runs_on_the_built_canvases_without_errors) {
    // Undoes the constructor's switch-off, so the set-up runs over finished canvases with all
    // references in place.
    ui->setEnabled(true);
    driver.advance(2);
    UIManager::onMainMenu.raise(true);
    UIManager::OnSceneLoadPanel.raise(true, false);
    // A full second lets the curtain's movement finish before the sides are switched beneath it.
    driver.advanceSeconds(1.0);
    UIManager::onMainMenu.raise(false);
    UIManager::onGameMenu.raise(true);
    UIManager::OnSceneLoadPanel.raise(false, false);
    driver.advanceSeconds(1.0);
    UIManager::onMoveCountText.raise(12);
    // Shows that the enabled manager really listens to its events; a quiet log alone would also
    // come from one that does nothing.
    EXPECT_EQ(ui->moveCountText->text(), "12");
    for (const auto& m : log.messages()) {
        // Warnings pass. Each error or exception becomes a failure of its own with its text, so
        // one run shows them all.
        if (m.type == LogType::Error || m.type == LogType::Exception) ADD_FAILURE() << m.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, InterfaceCanvas,
                         ::testing::Values(Shape{"9x16", 1080, 1920}, Shape{"9x21", 1080, 2520},
                                           Shape{"desktop", 1280, 720}),
                         Ostrel::Testing::CaseNames([](const Shape& s) {
                             const std::string name = s.name;
                             // Gives the cases the names phone_9x16, phone_9x21 and desktop. The
                             // pictures use the shape's plain name without the prefix.
                             return name[0] == '9' ? "phone_" + name : name;
                         }));

} // namespace
