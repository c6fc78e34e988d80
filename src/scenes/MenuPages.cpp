/*
 * Builds the menu's side pages and tab bar in code, where creation order matters: later steps find
 * a tab's label and icon by child position. BuildPages slots its pages in at a given sibling
 * index. BuildTabs creates the tabs, hands them and the highlight to a ButtonController, then sets
 * the opening look by hand. PressAndLock registers a button with such a controller and forwards
 * its pointer events there.
 */
#include "scenes/MenuPages.h"

#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "scenes/SceneWidgets.h"
#include "ui/ButtonController.h"

#include <string>

namespace Ostrel::Scenes {
using namespace Platform;
using W = SceneWidgets;

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};
// The tabs are laid out in the controller's units (icons rise 240 to 300
// when selected) and shown at this scale, so a risen icon stays under Play.
constexpr float kTabScale = 0.6f;
// Dividing by the scale cancels it: 210 / 0.6 = 350 holder units. Tabs are 330 wide, so neighbours
// keep a gap of 20 units, 12 on screen.
constexpr float kTabSpacing = 210.0f / kTabScale; // on screen 210 apart
constexpr float kIconSize = 300.0f;
// Scale of an unselected icon: 300 * 0.5 * 0.6 gives 90 on screen, against 171 for the selected
// main tab at 0.95.
constexpr float kResting = 0.5f;
constexpr float kMiddleSelected = 0.95f;

// A page of its own that says what it will hold.
RectTransform* InfoPage(const std::string& name, Transform* parent, const std::string& art,
                        const std::string& titleEntry, const std::string& textEntry) {
    RectTransform* page = W::Fill(name, parent);
    RectTransform* column = W::Anchored("Column", page->transform(), kCentre, {0, 60}, {900, 1000});
    Image* header = W::Sliced("TitleBar", column->transform(), "panel_header", {0, 380}, {720, 150});
    Label* title = W::Text("Title", header->transform(), "UI", titleEntry, {0, 6}, {640, 110}, 62, true);
    title->setColor(Color::white());
    title->gameObject()->AddComponent<Shadow>()->setOffset({0, -4});
    Image* card = W::Panel("Card", column->transform(), {0, -40}, {860, 620}, W::PanelColor());
    W::Picture(art, card->transform(), {0, 110}, {260, 260});
    Label* line = W::Text("Text", card->transform(), "UI", textEntry, {0, -160}, {760, 160}, 46);
    line->setColor(W::TextColor());
    return page;
}
} // namespace

MenuPages::Pages MenuPages::BuildPages(Transform* parent, int index) {
    Pages pages;
    pages.leaderBoard = InfoPage("LeaderBoardPanel", parent, "icon_trophy", "leaderBoardTitle", "leaderBoardText");
    pages.teams = InfoPage("TeamsPanel", parent, "icon_team", "teamsTitle", "teamsText");
    pages.settings = W::Fill("MainSettings", parent);
    // The index rises by one per page: from 3, the leader board lands at 3, the teams at 4 and the
    // settings at 5.
    for (RectTransform* page : {pages.leaderBoard, pages.teams, pages.settings}) {
        page->transform()->SetSiblingIndex(index++);
    }
    return pages;
}

MenuPages::Tabs MenuPages::BuildTabs(RectTransform* bar, float visibleBottom, TabActions actions) {
    Tabs tabs;
    // Scaled by 0.6, the width of 1800 covers 1080, the full canvas. The outermost tabs reach 2 *
    // 350 + 165 = 865 from the middle, inside the 900 of each half.
    RectTransform* holder = W::Anchored("MainButtons", bar->transform(), {0.5f, 0}, {0, visibleBottom}, {1800, 500});
    // With the pivot on its lower edge the holder shrinks towards visibleBottom, not towards its
    // own middle. The position is written again because it now refers to that pivot.
    holder->setPivot({0.5f, 0});
    holder->setAnchoredPosition({0, visibleBottom});
    holder->transform()->setLocalScale({kTabScale, kTabScale, 1});
    // The highlight, behind the tabs, under the main tab at first.
    Image* slide = W::Sliced("Slide", holder->transform(), "bar_top", {0, 0}, {320, 330});
    RectTransform* slideRect = slide->rectTransform();
    slideRect->setAnchors({0.5f, 0}, {0.5f, 0});
    slideRect->setAnchoredPosition({0, 175});
    slide->setColor(Color(1, 1, 1, 0.55f));
    slide->setRaycastTarget(false);

    // The label is created before the icon, which makes them children 0 and 1. The code below
    // picks them by those numbers, so a new child must come after both.
    const auto tab = [&](const std::string& name, const std::string& art, const std::string& entry, int column,
                         std::function<void()> onClick) {
        RectTransform* rect = W::Anchored(name, holder->transform(), {0.5f, 0}, {column * kTabSpacing, 0}, {330, 300});
        rect->setPivot({0.5f, 0});
        rect->setAnchoredPosition({column * kTabSpacing, 0});
        auto* hit = rect->gameObject()->AddComponent<Image>();
        hit->setColor(Color(1, 1, 1, 0)); // takes the presses, shows nothing
        auto* button = rect->gameObject()->AddComponent<Button>();
        // An empty std::function throws when called, so a tab without an action gets no listener.
        if (onClick) button->onClick.AddListener(std::move(onClick));
        RectTransform* labelRect = W::Anchored("Label", rect->transform(), {0.5f, 0}, {0, 60}, {330, 80});
        Label* label = W::Text("Text", labelRect->transform(), "UI", entry, {0, 0}, {330, 80}, 54, true);
        label->setColor(Color::white());
        label->gameObject()->AddComponent<Shadow>()->setOffset({0, -4});
        labelRect->gameObject()->SetActive(false);
        RectTransform* icon = W::Anchored("Icon", rect->transform(), {0.5f, 0}, {0, 83}, {kIconSize, kIconSize});
        auto* image = icon->gameObject()->AddComponent<Image>();
        image->setSprite(Sprite::Load("art/" + art + ".svg", 100.0f));
        image->setPreserveAspect(true);
        image->setRaycastTarget(false);
        icon->transform()->setLocalScale({kResting, kResting, 1});
        return button;
    };
    tabs.shop = tab("ShopButton", "icon_shop", "tabShop", -2, std::move(actions.shop));
    tabs.leaderBoard = tab("LeaderBoardButton", "icon_trophy", "tabLeaderBoard", -1, std::move(actions.leaderBoard));
    tabs.main = tab("MainButton", "icon_home", "tabMain", 0, std::move(actions.main));
    tabs.teams = tab("TeamButton", "icon_team", "tabTeams", 1, std::move(actions.teams));
    tabs.settings = tab("SettingsButton", "icon_settings", "tabSettings", 2, std::move(actions.settings));

    auto* controller = holder->gameObject()->AddComponent<UserInterface::ButtonController>();
    controller->mainButtons = {tabs.shop, tabs.leaderBoard, tabs.main, tabs.teams, tabs.settings};
    controller->shopButton = tabs.shop;
    controller->leaderButton = tabs.leaderBoard;
    controller->middleButton = tabs.main;
    controller->teamButton = tabs.teams;
    controller->settingsButton = tabs.settings;
    controller->slide = slideRect;
    tabs.controller = controller;

    // The main page shows first: its tab starts risen, the others resting
    // where the controller puts them.
    const struct {
        Button* tab;
        Vector2 at;
    } resting[] = {{tabs.shop, {25.6f, 83}}, {tabs.leaderBoard, {16.5f, 83}}, {tabs.teams, {-24, 83}},
                   {tabs.settings, {-19, 69.3f}}};
    // Offsets are in holder units: the shop icon's 25.6 to the right shows as about 15 on screen.
    // If the controller's resting places change, these must follow.
    for (const auto& r : resting) {
        RectTransform::Of(r.tab->transform()->GetChild(1)->gameObject())->setAnchoredPosition(r.at);
    }
    Transform* mainIcon = tabs.main->transform()->GetChild(1);
    // A rise of 300 holder units shows as 180 above visibleBottom. The look is set directly,
    // without a click, so the main tab's action does not run here.
    RectTransform::Of(mainIcon->gameObject())->setAnchoredPosition({0, 300});
    mainIcon->setLocalScale({kMiddleSelected, kMiddleSelected, 1});
    tabs.main->transform()->GetChild(0)->gameObject()->SetActive(true);
    return tabs;
}

// The one-second delay is stored on the controller, not per button. Call this once for a button: a
// second call would list it twice and add another pair of listeners. A null controller or button
// is ignored.
void MenuPages::PressAndLock(UserInterface::ButtonController* controller, Button* button) {
    if (!controller || !button) return;
    controller->buttons.push_back(button);
    controller->delay = 1.0f;
    Image* image = button->GetComponent<Image>();
    auto* trigger = button->gameObject()->AddComponent<EventTrigger>();
    // The handlers outlive this call, so they hold Ref handles and test the controller before
    // using it.
    Ref<Image> pressed(image);
    trigger->onPointerDown.AddListener([controller = Ref<UserInterface::ButtonController>(controller), pressed](PointerEventData&) {
        if (controller) controller->OnPointerDown(pressed.get());
    });
    trigger->onPointerUp.AddListener([controller = Ref<UserInterface::ButtonController>(controller), pressed](PointerEventData&) {
        if (controller) controller->OnPointerUp(pressed.get());
    });
}

} // namespace Ostrel::Scenes
