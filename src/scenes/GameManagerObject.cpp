#include "scenes/GameManagerObject.h"

#include "backend/AdminManager.h"
#include "backend/AppleManager.h"
#include "backend/DataBaseManager.h"
#include "backend/DeviceManager.h"
#include "backend/GoogleSheetsReadData.h"
#include "backend/NotificationManager.h"
#include "backend/TimeManager.h"
#include "backend/UserActivity.h"
#include "backend/UserManager.h"
#include "board/BoardTemplates.h"
#include "foundation/GameInitializer.h"
#include "platform/device/AssetFolder.h"
#include "progression/IAPManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "progression/JokerManager.h"
#include "progression/BoosterManager.h"
#include "progression/LevelManager.h"
#include "progression/MissionManager.h"
#include "progression/ShopManager.h"
#include "rewards/StableReward.h"
#include "rewards/TicketManager.h"
#include "foundation/GameManager.h"
#include "foundation/HapticManager.h"
#include "foundation/LocalizationManager.h"
#include "foundation/SoundCatalogue.h"
#include "scenes/MenuMusic.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scenes/AreaView.h"
#include "scenes/BoosterBar.h"
#include "scenes/GameCanvas.h"
#include "scenes/GameScenes.h"
#include "scenes/GoalSlots.h"
#include "scenes/LevelTreeMapObject.h"
#include "progression/LevelTreeManager.h"
#include "scenes/MenuCanvas.h"
#include "scenes/RewardScreens.h"
#include "scenes/SceneWidgets.h"
#include "ui/MainMenu.h"
#include "ui/SettingsManager.h"
#include "scenes/TutorialLayer.h"
#include "ui/UIManager.h"

namespace Ostrel::Scenes {
using namespace Platform;
using GameManager::GameManager;

namespace {
constexpr const char* kTable = "UI";
constexpr int kCanvasOrder = 100; // above every screen of both scenes
} // namespace

GameManagerObject::Parts GameManagerObject::Create() {
    Parts parts;
    GameObject* root = GameObject::Create("GameManager");
    GameManager* manager = root->AddComponent<GameManager>();
    parts.manager = manager;
    // Chosen at start, before the record is read.
    root->AddComponent<LocalizationManager>();
    root->AddComponent<GameInitializer>();

    // The managers that serve both scenes.
    GameObject* managers = GameObject::Create("Managers", root->transform());
    Sound::SoundCatalogue::Create(managers->transform());
    GameObject::Create("HapticManager", managers->transform())->AddComponent<Haptic::HapticManager>();
    parts.managers = managers->transform();
    auto* admin = GameObject::Create("AdminManager", managers->transform())->AddComponent<Admin::AdminManager>();
    auto* time = GameObject::Create("TimeManager", managers->transform())->AddComponent<TimeManager>();
    time->maxLives = 5;
    time->timeToRestoreLife = 1800.0f;
    GameObject::Create("UserManager", managers->transform())->AddComponent<User::UserManager>();
    GameObject::Create("DeviceManager", managers->transform())->AddComponent<DeviceManager>();
    GameObject::Create("UserActivity", managers->transform())->AddComponent<User::ActivityRange::UserActivity>();
    auto* levels = GameObject::Create("LevelManager", managers->transform())->AddComponent<Level::LevelManager>();
    auto* jokers = GameObject::Create("JokerManager", managers->transform())->AddComponent<Joker::JokerManager>();
    BoardTemplates::Register();
    levels->LoadLevels(AssetFolder::Path("levels"));
    auto* shop = GameObject::Create("ShopManager", managers->transform())->AddComponent<Shop::ShopManager>();
    auto* boosters = GameObject::Create("BoosterManager", managers->transform())->AddComponent<Booster::BoosterManager>();
    BoosterBar::Assign(*boosters);
    // The level's goals on screen; its slots are built with the game canvas.
    auto* missions =
        GameObject::Create("MissionManager", managers->transform())->AddComponent<MissionSystem::MissionManager>();
    GoalSlots::Assign(*missions);
    // Store purchases; the shop page registers its buttons and price labels.
    auto* purchases = GameObject::Create("IAPManager", managers->transform())->AddComponent<IAPManager>();
    purchases->shop = shop;
    // The settings panel's account and notification buttons reach these two;
    // the telemetry forms post whatever rows they are handed.
    GameObject::Create("AppleManager", managers->transform())->AddComponent<AppleManager>();
    GameObject::Create("NotificationManager", managers->transform())->AddComponent<NotificationManager>();
    GameObject::Create("GoogleSheetsReadData", managers->transform())->AddComponent<GoogleSheetsReadData>();
    // The weekly reward track and the ticket event; their widgets are built
    // with the menu canvas.
    GameObject::Create("StableReward", managers->transform())->AddComponent<StableReward>();
    GameObject::Create("TicketManager", managers->transform())->AddComponent<TicketManager>();

    // The backend host: the data layer reads the record once it is switched on.
    GameObject* backend = GameObject::Create("Backend", root->transform());
    GameObject::Create("DataBaseManager", backend->transform())->AddComponent<DataBaseManager>();
    parts.backend = backend->transform();

    // The manager's own canvas.
    Canvas* canvas = Canvas::Create("GameManagerCanvas");
    canvas->setSortingLayerName("UI");
    canvas->setSortingOrder(kCanvasOrder);
    parts.canvas = canvas->transform();
    GameObject* privacy = SceneWidgets::Card("PrivacyPolicyPanel", canvas->transform(), "icon_shield", "privacyTitle", "privacyText", 820);
    SceneWidgets::TextButton("AcceptButton", privacy->transform()->Find("Panel"), kTable, "privacyAccept", {0, -290},
                             {460, 140}, [manager] { manager->AgreePrivacyPolicy(); });

    RectTransform* errorFrame = RectTransform::Create("ErrorPanel", canvas->transform());
    errorFrame->stretchToParent();
    errorFrame->gameObject()->SetActive(false);
    GameObject* network = SceneWidgets::Card("NetworkPanel", errorFrame->transform(), "icon_no_signal", "networkTitle", "networkText", 720);
    GameObject* server = SceneWidgets::Card("ServerPanel", errorFrame->transform(), "icon_server", "serverTitle", "serverText", 820);
    // The player closes the server message; the network panels close
    // themselves when the connection is back.
    SceneWidgets::TextButton("OkButton", server->transform()->Find("Panel"), kTable, "ok", {0, -290}, {460, 140},
                             [manager] { manager->CloseServerPanel(); });
    GameObject* noInternet = SceneWidgets::Card("NoInternetPanel", errorFrame->transform(), "icon_no_signal", "noInternetTitle",
                                  "noInternetText", 720);
    GameObject* loading = GameObject::Create("LoadingPanel", canvas->transform());
    loading->SetActive(false);

    GameObject* areaHolder = GameObject::Create("AreaHolder");
    GameObject* levelTreeMap = GameObject::Create("LevelTreeMap");
    LevelTreeManager* tree = LevelTreeMapObject::Build(levelTreeMap, static_cast<int>(levels->levels.size()));

    // The interface of both scenes, made once and kept for the run, with the
    // main-menu items it shows when start-up ends; a later copy of the menu
    // scene finds it in place (its own manager goes).
    GameObject* mainMenu = nullptr;
    if (!GameManager::instance) {
        GameObject* interface = GameObject::Create("Interface");
        Object::DontDestroyOnLoad(interface);
        auto* ui = interface->AddComponent<UserInterface::UIManager>();
        ui->developerOverlays = GameScenes::DeveloperTools();
        auto* menu = interface->AddComponent<MainMenu::MainMenu>();
        // The switches of both scenes, kept with the interface.
        interface->AddComponent<Settings::SettingsManager>();
        parts.menu = menu;
        // A shop entry buys through the store purchases of the live managers
        // (tests may put their own hook in).
        ShopPages::BuyProduct buy = GameScenes::ShopPurchase();
        if (!buy) {
            buy = [](const std::string& productId) {
                if (auto* store = Object::FindObjectOfType<IAPManager>()) store->BuyProduct(productId);
            };
        }
        MenuCanvas::Built menuCanvas = MenuCanvas::Build(ui, menu, interface->transform(), boosters, shop, buy);
        parts.shopEntries = menuCanvas.shopEntries;
        admin->settingTestArea = menuCanvas.settingTestArea;
        for (const ShopPages::Entry& entry : parts.shopEntries) {
            std::vector<Label*> prices;
            for (const auto& label : entry.priceTexts) prices.push_back(label.get());
            purchases->RegisterProduct(entry.productId, entry.button.get(), prices);
        }
        GameCanvas::Build(ui, menu, levels, interface->transform(), jokers, boosters, missions);
        AreaView::Build(ui, areaHolder, managers->transform());
        RewardScreens::Build(ui, managers->transform());
        TutorialLayer::WireButtons(ui);
        // The drum shows while the level-tree panel is open; a later copy of
        // the map (destroyed at once) never shows.
        if (ui->levelTreePanel) tree->levelTreePanel = ui->levelTreePanel->gameObject();
        mainMenu = GameObject::Create("MainMenuItems", interface->transform());
        mainMenu->SetActive(false);
        mainMenu->AddComponent<MenuMusic>()->menu = menu;
        parts.mainMenu = mainMenu->transform();
    }

    manager->managers = managers;
    manager->backendHolder = backend;
    manager->areaHolder = areaHolder;
    manager->levelTreeMap = levelTreeMap;
    manager->canvas = canvas->gameObject();
    manager->privacyPolicyPanel = privacy;
    if (mainMenu) manager->mainMenuItems = {mainMenu};
    manager->errorPanel = errorFrame->gameObject();
    manager->networkPanel = network;
    manager->serverPanel = server;
    manager->noInternetPanel = noInternet;
    manager->leoadingPanel = loading;
    return parts;
}

} // namespace Ostrel::Scenes
