// The game side of the purchase crash test, run as a process of its own:
//   ostrel_purchase_crash_child DATA STORE buy POINT
//   ostrel_purchase_crash_child DATA STORE restart
// Both start the managers that credit a chest over the SQLite store in STORE
// with the player's files (account, sandbox purchases) in DATA. "buy" waits
// for the new player's defaults to land, buys "ducktreasure" in the sandbox
// store and kills itself with SIGKILL at POINT: "answer" right after the
// store answered the purchase, or a number k: once k of the chest's item
// writes have landed in the store (before the game hears of the k-th).
// "restart" runs until every unfinished purchase is delivered and exits 0
// (1 when one is left). The signed-in player's id is kept in DATA/uid.
// (Its file name keeps it out of the test program's own sources.)

#include "backend/DataBaseManager.h"
#include "backend/FireBaseInit.h"
#include "backend/TimeManager.h"
#include "backend/UserManager.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudBackend.h"
#include "platform/cloud/SqliteDocumentStore.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/AppConfig.h"
#include "platform/device/AssetFolder.h"
#include "platform/device/Purchasing.h"
#include "platform/device/SandboxStore.h"
#include "platform/prefs/DataFolder.h"
#include "progression/IAPManager.h"
#include "progression/JokerManager.h"
#include "progression/ShopManager.h"
#include "support/CrashChild.h"
#include "support/CrashingStore.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

using namespace Ostrel;
using namespace Ostrel::Platform;

namespace {

constexpr std::chrono::seconds kBound{20};

bool IsGrantWrite(const DocumentWrite& write) {
    for (const auto& [field, value] : write.fields) {
        if (field.ends_with("Grants")) return true;
    }
    return false;
}

// The sandbox store, killed right after it answered a purchase.
class CrashingPurchaseStore : public SandboxStore {
public:
    void Purchase(const std::string& productId, PurchaseDone) override {
        SandboxStore::Purchase(productId, [](PurchaseResult) { Testing::CrashNow(); });
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::filesystem::path data = argv[1];
    const std::string mode = argv[3];
    const bool buying = mode == "buy";
    if (buying && argc != 5) return 2;
    const std::string point = buying ? argv[4] : "";
    const int killAfter = buying && point != "answer" ? std::stoi(point) : -1;

    Log::SetEcho(false);
    Engine engine({.seed = 7});
    FrameDriver driver(engine);
    DataFolder::Set(data);
    AppConfig::UseFilesForTests(AssetFolder::Path("config/game.json"), {});
    Purchasing::UseStore(buying && point == "answer" ? std::make_shared<CrashingPurchaseStore>() : nullptr);
    auto sqlite = Testing::UseCrashingStore(data, argv[2], killAfter, IsGrantWrite);
    auto& auth = Testing::SignInChild(data);

    auto frames = [&](int count) { Testing::ChildFrames(driver, *sqlite, count); };

    // The sign-in (already done) and the managers that credit a chest, on
    // before the data layer reads the record.
    Testing::StartSignIn(auth);
    GameObject* managers = GameObject::Create("Managers");
    auto* time = GameObject::Create("TimeManager", managers->transform())->AddComponent<TimeManager>();
    // No server time: no tick runs the timers down.
    TaskSource<std::string> never;
    time->serverTimeRequest = [never] { return never.GetTask(); };
    GameObject::Create("UserManager", managers->transform())->AddComponent<User::UserManager>();
    GameObject::Create("JokerManager", managers->transform())->AddComponent<Joker::JokerManager>();
    auto* shop = GameObject::Create("ShopManager", managers->transform())->AddComponent<Shop::ShopManager>();
    auto* iap = GameObject::Create("IAPManager", managers->transform())->AddComponent<IAPManager>();
    iap->shop = shop;
    bool recordRead = false;
    DataBaseManager::OnDataLoaded.attach(&recordRead, [&](const FieldMap&) { recordRead = true; });
    GameObject::Create("Backend")->AddComponent<DataBaseManager>();

    for (int i = 0; i < 600 && !recordRead; ++i) frames(1);
    if (!recordRead) return 3;
    // The new player's defaults (the jokers' a second late) land first.
    frames(180);

    if (buying) {
        if (!Purchasing::IsInitialized()) return 3;
        iap->BuyProduct("ducktreasure");
        frames(600);
        return 4; // never killed
    }
    for (int i = 0; i < 600 && (iap->PendingDeliveries() > 0 || !Purchasing::Unfinished().empty()); ++i) frames(1);
    const bool delivered = iap->PendingDeliveries() == 0 && Purchasing::Unfinished().empty();
    sqlite->WaitForIdle(kBound);
    MainThread::Drain();
    CloudBackend::ShutdownDefault();
    return delivered ? 0 : 1;
}
