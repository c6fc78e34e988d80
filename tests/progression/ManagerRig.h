#pragma once
// ManagerRig: the managers that credit grants (lives and unlimited lives,
// the wallet, the shop's timed items, the boosters) on a data layer stub,
// loaded with an existing player's record. The server time never answers,
// so no tick runs unless a test drives TimerCalculate itself. The booster
// manager has its two bars.

#include "backend/DataBaseManager.h"
#include "backend/FieldWriteStub.h"
#include "backend/TimeManager.h"
#include "backend/UserManager.h"
#include "foundation/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Task.h"
#include "platform/device/Reachability.h"
#include "progression/BoosterBars.h"
#include "progression/BoosterManager.h"
#include "progression/ShopManager.h"
#include "support/EngineTest.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Ostrel::Testing {

class ManagerRig : public EngineTest {
protected:
    ManagerRig() {
        Platform::Reachability::SetOffline(false);
        GameManager::GameManager::instance = nullptr;
    }
    ~ManagerRig() override {
        Platform::Reachability::SetOffline(false);
        GameManager::GameManager::instance = nullptr;
    }

    // An existing player: 3 of 5 lives, 2000 coins, no stars, stocks of 3
    // and the given unlimited seconds.
    static Platform::FieldMap Player(int tlife = 0, int tbbb = 0, int tbb = 0, int tbr = 0) {
        return {{"general/life", 3},
                {"general/uld", std::int64_t{1'750'000'000}},
                {"general/maxlife", 5},
                {"general/tlife", tlife},
                {"general/ulsd", std::int64_t{1'750'000'000}},
                {"general/lllt", std::int64_t{1'750'000'000}},
                {"general/gs", ""},
                {"general/coin", 2000},
                {"general/star", 0},
                {"general/motivation", 50},
                {"general/upn", "Ada"},
                {"general/upp", ""},
                {"general/creatin_date", std::int64_t{1'700'000'000}},
                {"general/pl", "Android"},
                {"booster/ubbc", 3},
                {"booster/ubc", 3},
                {"booster/urc", 3},
                {"booster/tbbb", tbbb},
                {"booster/tbb", tbb},
                {"booster/tbr", tbr}};
    }

    // The managers switched on in the game's order, then the record read.
    void make(const Platform::FieldMap& record = Player()) {
        Platform::GameObject* managers = Platform::GameObject::Create("Managers");
        time = Platform::GameObject::Create("TimeManager", managers->transform())->AddComponent<TimeManager>();
        time->serverTimeRequest = [this] { return serverTime.GetTask(); };
        user = Platform::GameObject::Create("UserManager", managers->transform())->AddComponent<User::UserManager>();
        shop = Platform::GameObject::Create("ShopManager", managers->transform())->AddComponent<Shop::ShopManager>();
        boosters = Platform::GameObject::Create("BoosterManager", managers->transform())
                       ->AddComponent<Booster::BoosterManager>();
        bars = GiveBars(*boosters);
        DataBaseManager::OnDataLoaded.raise(record);
        driver.advance(2);
        store.writes.clear();
    }

    // The game manager's error panels, so the panels a failure opens show.
    struct Panels {
        Platform::GameObject* network;
        Platform::GameObject* noInternet;
    };
    Panels errorPanels() {
        Platform::GameObject* host = Platform::GameObject::Create("GameManager");
        host->SetActive(false);
        auto* manager = host->AddComponent<GameManager::GameManager>();
        Panels panels{Platform::GameObject::Create("NetworkPanel"), Platform::GameObject::Create("NoInternetPanel")};
        panels.network->SetActive(false);
        panels.noInternet->SetActive(false);
        manager->errorPanel = Platform::GameObject::Create("ErrorPanel");
        manager->networkPanel = panels.network;
        manager->noInternetPanel = panels.noInternet;
        GameManager::GameManager::instance = manager;
        return panels;
    }

    std::optional<std::int64_t> last(const std::string& key) const {
        const auto values = store.valuesOf(key);
        if (values.empty() || !values.back().IsInteger()) return std::nullopt;
        return values.back().AsInteger();
    }

    FieldWriteStub store;
    Platform::TaskSource<std::string> serverTime;

public:
    TimeManager* time = nullptr;
    User::UserManager* user = nullptr;
    Shop::ShopManager* shop = nullptr;
    Booster::BoosterManager* boosters = nullptr;
    BoosterBars bars;
};

} // namespace Ostrel::Testing
