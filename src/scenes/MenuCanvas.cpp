#include "scenes/MenuCanvas.h"

#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizeStringEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "progression/ShopManager.h"
#include "scenes/BoosterBar.h"
#include "scenes/EventIcons.h"
#include "scenes/MenuPages.h"
#include "scenes/SceneWidgets.h"
#include "scenes/SettingsPage.h"
#include "scenes/ShopPages.h"
#include "scenes/StableTrackPanel.h"
#include "scenes/TicketPanel.h"
#include "ui/MainMenu.h"
#include "ui/SettingsManager.h"
#include "ui/UIManager.h"

namespace Ostrel::Scenes {
using namespace Platform;
using UserInterface::UIManager;
using W = SceneWidgets;

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr float kTopBarHeight = 190.0f;
constexpr float kTabBarHeight = 230.0f;
// Keeps the counters clear of a phone's notch and rounded corners.
constexpr float kTopInset = 36.0f;
// The screen manager lifts the top bar to this height on the shorter
// phones (9:16); the bar is built there on every shape, and made taller by
// as much below, so the counters keep their place under the inset.
constexpr float kTopBarLift = 50.0f;
static_assert(MenuCanvas::kTitleFromTop == kTopBarHeight + 2 * kTopInset + 120);
constexpr float kPillWidth = 250.0f;
constexpr float kRestingScale = 1.35f;
constexpr float kPillSpacing = 350.0f;

// A holder kept for a page or popup another screen fills; hidden.
RectTransform* Holder(const std::string& name, Transform* parent) {
    RectTransform* rect = W::Fill(name, parent);
    rect->gameObject()->SetActive(false);
    return rect;
}

// A counter pill of the top bar: the pill, its icon on the left end and the
// number in the middle.
struct Counter {
    RectTransform* pill;
    Image* icon;
    Label* value;
};

Counter MakeCounter(const std::string& name, Transform* parent, Vector2 at, const std::string& icon,
                    const std::string& initial) {
    Counter c{};
    Image* pill = W::Sliced(name, parent, "bar_top", at, {kPillWidth, 90});
    c.pill = pill->rectTransform();
    c.icon = W::Picture(icon, c.pill->transform(), {-kPillWidth * 0.5f + 8, 2}, {116, 116});
    c.value = W::Caption("Text", c.pill->transform(), initial, {8, 2}, {150, 76}, 48);
    return c;
}
} // namespace

MenuCanvas::Built MenuCanvas::Build(UIManager* ui, MainMenu::MainMenu* menu, Transform* parent,
                                    Booster::BoosterManager* boosters, Shop::ShopManager* shop,
                                    ShopPages::BuyProduct buyProduct) {
    Built built;
    Canvas* canvas = Canvas::Create("MenuCanvas", parent);
    canvas->setSortingLayerName("Dot");
    canvas->setSortingOrder(kSortingOrder);
    Transform* root = canvas->transform();

    // ---- The menu side -------------------------------------------------------------
    RectTransform* holder = W::Fill("MainMenuHolder", root);
    // The backdrop keeps the art's aspect and grows past the short edges
    // instead of stretching; windows wider than that see the art stretched
    // and shaded beside it.
    RectTransform* sides = W::Fill("BackgroundSides", holder->transform());
    auto* sidesImage = sides->gameObject()->AddComponent<Image>();
    sidesImage->setSprite(Sprite::Load("art/menu_background.svg", 100.0f));
    sidesImage->setColor(Color::FromBytes(200, 210, 235));
    sidesImage->setRaycastTarget(false);
    RectTransform* backdrop = W::Anchored("Background", holder->transform(), kCentre, {0, 0}, {1600, 2844});
    auto* backdropImage = backdrop->gameObject()->AddComponent<Image>();
    backdropImage->setSprite(Sprite::Load("art/menu_background.svg", 100.0f));
    backdropImage->setRaycastTarget(false);

    // Main page: mascot, level label, difficulty, Play and the area button.
    RectTransform* page = W::Fill("MenuDownHolder", holder->transform());
    RectTransform* rays = W::Anchored("Rays", page->transform(), kCentre, {0, 260}, {1000, 1000});
    auto* raysImage = rays->gameObject()->AddComponent<Image>();
    raysImage->setSprite(Sprite::Load("art/rays.svg", 100.0f));
    raysImage->setColor(Color(1, 1, 1, 0.35f));
    raysImage->setRaycastTarget(false);
    W::Picture("mascot", page->transform(), {0, 240}, {620, 620});

    // Play and the area button rest at 1.35 times their size: the screen
    // manager shrinks them to 0.55 behind the popups and brings them back.
    const Vector3 restingScale{kRestingScale, kRestingScale, 1};
    RectTransform* playRect = W::Anchored("PlayButton", page->transform(), {0.5f, 0}, {40, kTabBarHeight + 170},
                                 {560 / kRestingScale, 190 / kRestingScale});
    playRect->transform()->setLocalScale(restingScale);
    auto* playImage = playRect->gameObject()->AddComponent<Image>();
    playImage->setSprite(Sprite::Load("art/button_green.svg", 100.0f));
    playImage->setType(Image::Type::Sliced);
    playImage->setBorder({30, 30, 30, 30});
    Button* playButton = playRect->gameObject()->AddComponent<Button>();
    // Opens the pre-level panel of the next level.
    playButton->onClick.AddListener([menu] {
        if (menu) menu->MainStartGame();
    });
    // "Play" on the button; it glows while the popups open.
    Label* playText = W::Text("PlayText", playRect->transform(), "UI", "play", {0, 4}, {380, 110}, 64, true);
    playText->setColor(Color::white());
    auto* playGlow = playText->gameObject()->AddComponent<Shadow>();
    playGlow->setOffset({0, -3});
    playGlow->setColor(Color(0.16f, 0.42f, 0.12f, 0.8f));

    // Above it the level number, which rests at y 0 and rises 12 while the
    // difficulty label under it shows (it stays empty for plain levels).
    RectTransform* levelHolder = W::Anchored("LevelHolder", page->transform(), {0.5f, 0}, {40, kTabBarHeight + 352},
                                    {600, 100});
    Label* levelLabel = W::Text("LevelText", levelHolder->transform(), "UI", "level", {0, 0}, {600, 90}, 66, true);
    levelLabel->setColor(Color::FromBytes(46, 58, 140));
    levelLabel->gameObject()->AddComponent<Shadow>()->setColor(Color(1, 1, 1, 0.9f));
    levelLabel->gameObject()->GetComponent<LocalizeStringEvent>()->stringReference().SetArguments(1);
    RectTransform* difficultyRect = W::Anchored("LevelDifficultyText", levelHolder->transform(), kCentre, {0, -52},
                                       {600, 50});
    Label* difficultyText = difficultyRect->gameObject()->AddComponent<Label>();
    difficultyText->setFontSize(40);
    difficultyText->setBold(true);
    difficultyText->setAlignment(TextAnchor::MiddleCenter);
    difficultyText->setColor(Color::FromBytes(236, 64, 74));
    difficultyText->setRaycastTarget(false);
    difficultyRect->gameObject()->AddComponent<Shadow>()->setColor(Color(1, 1, 1, 0.9f));

    Button* areaButton = W::IconButton("AreaButton", page->transform(), "icon_area", {0, 0},
                                       {190 / kRestingScale, 190 / kRestingScale}, nullptr);
    RectTransform* areaRect = areaButton->gameObject()->GetComponent<RectTransform>();
    areaRect->transform()->setLocalScale(restingScale);
    areaRect->setAnchors({0.5f, 0}, {0.5f, 0});
    areaRect->setAnchoredPosition({-390, kTabBarHeight + 170});

    // Right of Play, the map: the level tree opens over the main page.
    Button* mapButton = W::IconButton("LevelTreeButton", page->transform(), "icon_map", {0, 0}, {190, 190}, [ui] {
        if (ui) ui->SetSettingsLevelTreeMenu(true);
    });
    RectTransform* mapRect = mapButton->gameObject()->GetComponent<RectTransform>();
    mapRect->setAnchors({0.5f, 0}, {0.5f, 0});
    mapRect->setAnchoredPosition({425, kTabBarHeight + 170});

    // Top bar: lives with the refill timer, coins, stars.
    RectTransform* top = W::Strip("MenuTopHolder", holder->transform(), 1,
                                  kTopBarHeight + 2 * (kTopInset + kTopBarLift), -kTopBarLift);
    const float iconX = -kPillWidth * 0.5f + 8;
    const float plusX = kPillWidth * 0.5f - 6;
    Counter lives = MakeCounter("Lives", top->transform(), {-kPillSpacing, 0}, "icon_life", "");
    Label* lifeText = W::Caption("LifeText", lives.icon->transform(), "5", {0, -4}, {100, 80}, 50);
    Image* infinity = W::Picture("icon_life_infinite", lives.pill->transform(), {iconX, 2}, {116, 116});
    infinity->gameObject()->SetActive(false);
    Label* timeText = lives.value;
    timeText->setFontSize(42);
    Label* fullText = W::Text("FullText", lives.pill->transform(), "UI", "full", {8, 2}, {150, 76}, 44, true);
    fullText->setColor(Color::white());
    fullText->gameObject()->AddComponent<Shadow>()->setOffset({0, -4});
    // A life bought here opens the pre-level panel: for the next level.
    Button* lifePlus = W::IconButton("LifePlusButton", lives.pill->transform(), "icon_plus", {plusX, 0}, {76, 76},
                                     [menu] {
                                         if (menu) menu->ChooseNextLevel();
                                         UIManager::OnSetMoreLivesPanel.raise(true);
                                     });
    Counter coins = MakeCounter("Coins", top->transform(), {0, 0}, "icon_coin", "0");
    W::IconButton("CoinPlusButton", coins.pill->transform(), "icon_plus", {plusX, 0}, {76, 76}, [ui] {
        if (ui) ui->SetShopMenu(true);
    });
    Counter stars = MakeCounter("Stars", top->transform(), {kPillSpacing, 0}, "icon_star", "0");

    // Bottom tab bar: shop, leader board, main, teams, settings.
    RectTransform* tabs = W::Strip("TabBar", holder->transform(), 0, kTabBarHeight + 40, -40);
    auto* tabImage = tabs->gameObject()->AddComponent<Image>();
    tabImage->setSprite(Sprite::Load("art/bar_bottom.svg", 100.0f));
    tabImage->setType(Image::Type::Sliced);
    tabImage->setBorder({30, 30, 30, 30});
    MenuPages::TabActions tabActions;
    tabActions.shop = [ui] {
        if (ui) ui->SetShopMenu(true);
    };
    tabActions.leaderBoard = [ui] {
        if (ui) ui->SelectLeaderBoard();
    };
    tabActions.main = [ui] {
        if (ui) ui->SelectMain(true);
    };
    tabActions.teams = [ui] {
        if (ui) ui->SelectTeams();
    };
    tabActions.settings = [ui] {
        if (ui) ui->SetMainSettings(true);
    };
    MenuPages::Tabs tabButtons = MenuPages::BuildTabs(tabs, 40, std::move(tabActions));
    Button* shopTab = tabButtons.shop;
    Button* boardTab = tabButtons.leaderBoard;
    Button* mainTab = tabButtons.main;
    Button* teamTab = tabButtons.teams;
    Button* settingsTab = tabButtons.settings;

    // The menu pages side by side with the main page, under the bars.
    MenuPages::Pages pages = MenuPages::BuildPages(holder->transform(), page->transform()->GetSiblingIndex() + 1);
    RectTransform* leaderBoard = pages.leaderBoard;
    RectTransform* teams = pages.teams;
    RectTransform* settingsPage = pages.settings;
    // The level tree: see-through to the drum in the world, with its title
    // under the top bar and a close control.
    RectTransform* levelTree = Holder("LevelTreePanel", holder->transform());
    W::TitleBar("TitleBar", levelTree->transform(), "levelTreeTitle", kTitleFromTop,
                [ui] {
                    if (ui) ui->SetSettingsLevelTreeMenu(false);
                });

    // Event icons: the two columns beside the main page.
    RectTransform* eventLeft = W::Anchored("EventLeftSide", page->transform(), {0, 1}, {110, -520}, {180, 600});
    auto* leftGroup = eventLeft->gameObject()->AddComponent<VerticalLayoutGroup>();
    RectTransform* eventRight = W::Anchored("EventRightSide", page->transform(), {1, 1}, {-110, -520}, {180, 600});
    auto* rightGroup = eventRight->gameObject()->AddComponent<VerticalLayoutGroup>();

    // Dims the main page behind the popups; light, as the popups bring
    // shades of their own.
    RectTransform* shadowRect = W::Shade("MainShadow", holder->transform());
    shadowRect->gameObject()->GetComponent<Image>()->setColor(Color(0.04f, 0.06f, 0.16f, 0.3f));
    shadowRect->gameObject()->AddComponent<Button>();
    shadowRect->gameObject()->SetActive(false);

    // ---- Popups of the menu side --------------------------------------------------------
    W::PopupParts level = W::Popup("LevelPanel", root, "level", {920, 1080}, [menu] {
        if (menu) menu->ExitPlayMenu();
    });
    level.title->gameObject()->GetComponent<LocalizeStringEvent>()->stringReference().SetArguments(1);
    Transform* levelBody = level.panel->transform();
    W::Text("Hint", levelBody, "UI", "boostersHint", {0, 270}, {800, 80}, 44, true);
    BoosterBar::Build(levelBody, {0, 60}, 260, 220, false, boosters);
    Button* levelPlay = W::ArtButton("PlayButton", levelBody, "button_green", "play", {0, -340}, {560, 180}, [menu] {
        if (menu) menu->PlayGame();
    });
    MenuPages::PressAndLock(tabButtons.controller, levelPlay);

    W::PopupParts comingSoon = W::Popup("ComingSoonLevelPanel", root, "comingSoonTitle", {900, 760}, [menu] {
        if (menu) menu->ExitPlayMenu();
    });
    W::Picture("icon_lock", comingSoon.panel->transform(), {0, 90}, {200, 200});
    W::Text("Text", comingSoon.panel->transform(), "UI", "comingSoonText", {0, -150}, {780, 160}, 44);
    W::PopupParts areaSoon = W::Popup("AreaComingSoonPanel", root, "comingSoonTitle", {900, 760}, nullptr);
    W::Picture("icon_area", areaSoon.panel->transform(), {0, 90}, {200, 200});
    W::Text("Text", areaSoon.panel->transform(), "UI", "areaComingSoonText", {0, -150}, {780, 160}, 44);
    areaSoon.close->onClick.AddListener([go = Ref<GameObject>(areaSoon.root->gameObject())] {
        if (go) go->SetActive(false);
    });

    W::PopupParts moreLives = W::Popup("MoreLivesPanel", root, "moreLivesTitle", {920, 1000}, [ui] {
        if (ui) ui->CloseMoreLivesPanel();
    });
    Transform* livesBody = moreLives.panel->transform();
    W::Picture("icon_broken_heart", livesBody, {0, 150}, {300, 300});
    Label* refillTime = W::Caption("LifesRefillTime", livesBody, "", {0, -70}, {800, 80}, 46);
    refillTime->setColor(W::TextColor());
    refillTime->gameObject()->GetComponent<Shadow>()->setEnabled(false);
    W::Text("Text", livesBody, "UI", "moreLivesText", {0, -160}, {800, 90}, 38);
    Button* buyLife = W::ArtButton("BuyButton", livesBody, "button_green", "", {0, -330}, {520, 170}, [ui] {
        if (ui) ui->BuyExtraLife();
    });
    W::Picture("icon_coin", buyLife->transform(), {-110, 4}, {110, 110});
    W::Caption("Price", buyLife->transform(), "900", {50, 6}, {240, 100}, 64);

    // The offer of three boosters or jokers, on either side: the screen
    // manager's own dimming layers darken what is under it, so its shade
    // only swallows presses (and the game side's coin holder shows through).
    W::PopupParts moreItem = W::Popup("MoreItemPanel", root, "moreItemTitle", {920, 1000}, [ui] {
        if (ui) ui->CloseMoreItemPanel();
    });
    moreItem.root->transform()->GetChild(0)->gameObject()->GetComponent<Image>()->setColor(Color(0, 0, 0, 0));
    Image* moreItemImg = W::Picture("icon_shop", moreItem.panel->transform(), {0, 150}, {260, 260});
    Label* moreItemInfo = W::Caption("InfoText", moreItem.panel->transform(), "", {0, -80}, {800, 120}, 40);
    moreItemInfo->setColor(W::TextColor());
    moreItemInfo->gameObject()->GetComponent<Shadow>()->setEnabled(false);
    moreItemInfo->setWrapping(true);
    Button* buyItem = W::ArtButton("BuyButton", moreItem.panel->transform(), "button_green", "", {0, -330}, {520, 170},
                                   [shop] {
                                       if (shop) shop->MoreItemBuyButtons();
                                   });
    W::Picture("icon_coin", buyItem->transform(), {-110, 4}, {110, 110});
    Label* moreItemPrice = W::Caption("Price", buyItem->transform(), "", {50, 6}, {240, 100}, 64);

    // ---- The shop's screens, over either side ----------------------------------------------
    // The shop page: see-through over the menu's backdrop (the screen manager
    // turns its own backdrop on over a level), its entries under child 0.
    // Each has a canvas of its own, which the screen manager sorts above the
    // end-of-level panels while the shop is open over a level.
    RectTransform* shopPage = Holder("ShopMenu", root);
    shopPage->gameObject()->AddComponent<Canvas>();
    shopPage->gameObject()->AddComponent<Image>()->setColor(Color::FromBytes(92, 120, 220));
    ShopPages::ShopPage shopParts = ShopPages::BuildShopPage(shopPage, buyProduct, built.shopEntries);
    shopParts.largeShopButton->onClick.AddListener([ui] {
        if (ui) ui->SetLargeShopMenu(true);
    });
    RectTransform* shopBottom = W::Strip("ShopMenuButtomIMG", shopPage->transform(), 0, 200, 0);
    Button* shopExitButton = W::IconButton("ShopMenuExitButton", shopPage->transform(), "icon_close", {0, 0},
                                           {120, 120}, [ui] {
                                               if (!ui) return;
                                               ui->SetShopActiveted(false);
                                               ui->ClosedShopButtonWithDuck();
                                           });
    RectTransform* shopExit = shopExitButton->gameObject()->GetComponent<RectTransform>();
    shopExit->setAnchors({1, 1}, {1, 1});
    shopExit->setAnchoredPosition({-90, -120});

    // The large shop: all nine in a scroll list, over the whole screen.
    RectTransform* largeShop = Holder("LargeShopMenu", root);
    largeShop->gameObject()->AddComponent<Canvas>();
    largeShop->gameObject()->AddComponent<Image>()->setColor(Color::FromBytes(92, 120, 220));
    ShopPages::LargeShop largeParts = ShopPages::BuildLargeShop(largeShop, buyProduct, built.shopEntries);
    largeParts.backButton->onClick.AddListener([ui] {
        if (ui) ui->SetLargeShopMenu(false);
    });

    // A store purchase that failed; its close control and OK button close it.
    const auto closeFailed = [shop] {
        if (shop) shop->SetPurchaseFailedPanel(false);
    };
    W::PopupParts failed = W::Popup("PurchaseFailedPanel", root, "purchaseFailedTitle", {900, 700}, closeFailed);
    W::Picture("icon_shop", failed.panel->transform(), {0, 120}, {200, 200});
    W::Text("Text", failed.panel->transform(), "UI", "purchaseFailedText", {0, -60}, {780, 150}, 42);
    W::ArtButton("OkButton", failed.panel->transform(), "button_green", "ok", {0, -230}, {420, 140}, closeFailed);

    // The update, notification and data-reset popups.
    W::PopupParts update = W::Popup("UpdatePanel", root, "updateTitle", {900, 760}, nullptr);
    Button* updateButton = W::ArtButton("UpdateButton", update.panel->transform(), "button_green", "update",
                                        {0, -230}, {460, 160}, nullptr);
    update.close->gameObject()->SetActive(false);
    // The notification prompt of level 10; the switch on the settings page
    // is where notifications are turned on.
    const auto closePush = [ui] {
        if (ui) ui->ClosePushNotifacation();
    };
    W::PopupParts pushPrompt = W::Popup("PushNotifacationPanel", root, "notificationTitle", {900, 760}, closePush);
    W::Picture("badge_dot", pushPrompt.panel->transform(), {0, 130}, {160, 160});
    W::Text("Text", pushPrompt.panel->transform(), "UI", "notificationText", {0, -60}, {780, 180}, 42);
    W::ArtButton("OkButton", pushPrompt.panel->transform(), "button_green", "ok", {0, -250}, {420, 140}, closePush);
    RectTransform* push = pushPrompt.root;
    W::PopupParts clearData = W::Popup("ClearDataPanel", root, "clearDataTitle", {900, 760}, [ui] {
        if (ui) ui->SetClearDataPanel(false);
    });
    Settings::SettingsManager* settings = ui ? ui->gameObject()->GetComponent<Settings::SettingsManager>() : nullptr;
    built.settingTestArea = SettingsPage::BuildPage(settingsPage, clearData.root, ui, settings);

    // The event icons and their panels' parts, filled by the event screens;
    // kept hidden until those screens come.
    RectTransform* eventParts = Holder("EventParts", root);
    Transform* parts = eventParts->transform();
    auto part = [parts](const std::string& name) { return W::Fill(name, parts); };
    auto partLabel = [parts](const std::string& name) { return W::Caption(name, parts, "", {0, 0}, {400, 60}, 36); };
    auto partImage = [&](const std::string& name) { return part(name)->gameObject()->AddComponent<Image>(); };
    auto partButton = [&](const std::string& name) { return part(name)->gameObject()->AddComponent<Button>(); };
    Label* nextDay = partLabel("NextDayText");
    Image* weeklySlider = partImage("WeklySlider");
    weeklySlider->setType(Image::Type::Filled);
    Label* nextTicket = partLabel("NextTicketDate");
    Label* buyTicketName = partLabel("BuyTicketPanelName");
    Label* buyTicketDate = partLabel("BuyTicketPanelDate");
    Label* stableRewardDate = partLabel("StableRewardDate");
    RectTransform* ticketView = part("TicketScrollRect");
    auto* ticketScroll = ticketView->gameObject()->AddComponent<ScrollRect>();
    RectTransform* ticketContent = W::Fill("ContentPanel", ticketView->transform());
    // As tall as its rows, hanging from the view's top, so the list scrolls.
    ticketContent->setAnchors({0, 1}, {1, 1});
    ticketContent->setPivot({0.5f, 1.0f});
    ticketContent->gameObject()->AddComponent<VerticalLayoutGroup>()->setChildForceExpandHeight(false);
    ticketContent->gameObject()->AddComponent<ContentSizeFitter>()->setVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    ticketScroll->setHorizontal(false);
    ticketScroll->setContent(ticketContent);
    Button* buyGoldTicket = partButton("BuyGoldTicketButton");

    // The event icons beside the main page and the frames of their panels.
    EventIcons::Build(leftGroup, rightGroup, root, ui);

    // ---- The screen manager's references -----------------------------------------------------
    if (ui) {
        W::Wire(ui->canvas, canvas);
        W::Wire(ui->menuDownHolder, page);
        W::Wire(ui->playRect, playRect);
        W::Wire(ui->areaRect, areaRect);
        W::Wire(ui->menuTopHolder, top);
        W::Wire(ui->mainMenuHolder, holder);
        W::Wire(ui->levelText, levelLabel);
        W::Wire(ui->LevelDifficultyText, difficultyText);
        W::Wire(ui->mainShadow, shadowRect);
        W::Wire(ui->playText, playText);
        W::Wire(ui->levelPanel, level.root);
        W::Wire(ui->comingSoonLevelPanel, comingSoon.root);
        W::Wire(ui->areaComingSoonPanel, areaSoon.root);
        W::Wire(ui->levelPanelLevelText, level.title);
        W::Wire(ui->leaderBoardPanel, leaderBoard);
        W::Wire(ui->teamsPanel, teams);
        W::Wire(ui->mainSettings, settingsPage);
        W::Wire(ui->shopMenu, shopPage);
        W::Wire(ui->shopMenuButtomIMG, shopBottom);
        W::Wire(ui->shopMenuExitButton, shopExit);
        W::Wire(ui->largeShopMenu, largeShop);
        W::Wire(ui->shopMenu25k, shopParts.entry25k);
        W::Wire(ui->shopMenu50k, shopParts.entry50k);
        W::Wire(ui->lifeText, lifeText);
        W::Wire(ui->timeText, timeText);
        W::Wire(ui->fullText, fullText);
        W::Wire(ui->infinityIMG, infinity);
        W::Wire(ui->lifePlusButton, lifePlus);
        W::Wire(ui->coinText, coins.value);
        W::Wire(ui->shopCoinText, shopParts.coinText);
        W::Wire(ui->largeShopCoinText, largeParts.coinText);
        W::Wire(ui->starText, stars.value);
        W::Wire(ui->moreLivesPanel, moreLives.root);
        W::Wire(ui->moreLivesNameText, moreLives.title);
        W::Wire(ui->lifesRefillTime, refillTime);
        W::Wire(ui->moreItemPanel, moreItem.root);
        W::Wire(ui->moreItemNameText, moreItem.title);
        W::Wire(ui->moreItemInfoText, moreItemInfo);
        W::Wire(ui->moreItemPriceText, moreItemPrice);
        W::Wire(ui->moreItemInfoImg, moreItemImg);
        W::Wire(ui->shopButtons, shopTab);
        W::Wire(ui->leaderBoardButtons, boardTab);
        W::Wire(ui->mainButtons, mainTab);
        W::Wire(ui->teamButtons, teamTab);
        W::Wire(ui->settingsButton, settingsTab);
        W::Wire(ui->playButton, playButton);
        W::Wire(ui->areaButton, areaButton);
        W::Wire(ui->eventLeftSide, leftGroup);
        W::Wire(ui->eventRightSide, rightGroup);
        W::Wire(ui->updatePanel, update.root);
        W::Wire(ui->updateButton, updateButton);
        W::Wire(ui->pushNotifacationPanel, push);
        W::Wire(ui->clearDataPanel, clearData.root);
        W::Wire(ui->clearDataNameText, clearData.title);
        W::Wire(ui->levelTreePanel, levelTree);
        ui->mainBackgrounds = {sides->gameObject(), backdrop->gameObject()};
        W::Wire(ui->nextDayText, nextDay);
        W::Wire(ui->weklySlider, weeklySlider);
        W::Wire(ui->nextTicketDate, nextTicket);
        W::Wire(ui->buyTicketPanelName, buyTicketName);
        W::Wire(ui->buyTicketPanelDate, buyTicketDate);
        W::Wire(ui->stableRewardDate, stableRewardDate);
        W::Wire(ui->ticketScrollRect, ticketScroll);
        W::Wire(ui->contentPanel, ticketContent);
        W::Wire(ui->buyGoldTicketButton, buyGoldTicket);
    }
    if (ui) {
        // The event panels' parts move into the frames the event icons open.
        auto into = [](Component* part, Transform* frame, Vector2 at, Vector2 size) {
            if (!part || !frame) return;
            RectTransform* rect = RectTransform::Of(part->gameObject());
            rect->transform()->SetParent(frame, false);
            rect->place(kCentre, at, size);
        };
        if (ui->ticketPanel) {
            Transform* frame = ui->ticketPanel->transform();
            W::Panel("Back", frame, {0, -60}, {980, 1500}, W::PanelColor())->transform()->SetSiblingIndex(1);
            into(ticketScroll, frame, {0, -40}, {920, 1200});
            into(nextTicket, frame, {0, 620}, {700, 70});
            into(buyGoldTicket, frame, {0, -720}, {460, 140});
            // The gold pass's button: child 0 its offer, children 1 and 2 the
            // bought look the screen manager shows once the pass is active.
            Transform* gold = buyGoldTicket->transform();
            auto* goldImage = buyGoldTicket->gameObject()->AddComponent<Image>();
            goldImage->setSprite(Sprite::Load("art/button_orange.svg", 100.0f));
            goldImage->setType(Image::Type::Sliced);
            goldImage->setBorder({30, 30, 30, 30});
            W::Text("Offer", gold, "UI", "ticketGoldBuy", {0, 4}, {420, 110}, 52, true)->setColor(Color::white());
            W::Picture("icon_check", gold, {-150, 4}, {90, 90})->gameObject()->SetActive(false);
            Label* active = W::Text("Active", gold, "UI", "ticketGoldActive", {40, 4}, {320, 110}, 46, true);
            active->setColor(Color::white());
            active->gameObject()->SetActive(false);
        }
        if (ui->BuyTicketPanel) {
            into(buyTicketName, ui->BuyTicketPanel->transform(), {0, 120}, {800, 80});
            into(buyTicketDate, ui->BuyTicketPanel->transform(), {0, 20}, {800, 70});
        }
        if (ui->dailyRewardPanel) {
            into(nextDay, ui->dailyRewardPanel->transform(), {0, -540}, {700, 70});
            // The month's bar: its fill on a track, so that an early day
            // reads as a bar just begun rather than a stray mark.
            Image* track = W::Sliced("WeklyTrack", ui->dailyRewardPanel->transform(), "ui_panel", {0, -610}, {720, 60});
            track->setColor(W::ShadeColor());
            into(weeklySlider, track->transform(), {0, 0}, {690, 32});
            weeklySlider->setColor(W::ButtonColor());
            weeklySlider->setFillMethod(Image::FillMethod::Horizontal);
        }
        if (ui->stableDate) {
            // The track's countdown takes the place of the pill's placeholder.
            if (Transform* placeholder = ui->stableDate->transform()->Find("Text")) placeholder->gameObject()->SetActive(false);
            into(stableRewardDate, ui->stableDate->transform(), {0, 2}, {180, 56});
        }
    }
    Button* ticketButton = ui ? ui->ticketButton.get() : nullptr;
    if (ticketButton || !ui) TicketPanel::Build(ticketContent->transform(), ticketButton, buyGoldTicket);
    if (ui && ui->stableIcon) StableTrackPanel::Build(ui->stableIcon->transform(), root);
    if (shop) W::Wire(shop->purchaseFailedPanel, failed.root);
    if (menu) menu->levelText = level.title;
    built.canvas = canvas;
    return built;
}

} // namespace Ostrel::Scenes
