// The game side of the weekly track's and the ticket event's crash test, run as a process of its own:
//   ostrel_event_claim_child DATA STORE claim K
//   ostrel_event_claim_child DATA STORE restart
// Both start the wallet, the weekly track and the ticket event over the
// SQLite store in STORE with the player's account in DATA. "claim" waits for
// a new player's defaults, stores 15 oranges and 2 keys, opens the ticket
// panel, then claims the track's first step (10 oranges: 100 coins) and the
// ticket's first silver reward (50 coins), and kills itself with SIGKILL
// once K writes have landed after the claims began (before the game hears of
// the K-th). "restart" runs until no claim is left pending and exits 0 (1
// when one is). The player's id is kept in DATA/uid, the coins held before
// the claims in DATA/coins. (Its file name keeps it out of the test
// program's own sources.)

#include "backend/DataBaseManager.h"
#include "backend/FireBaseInit.h"
#include "events/TimeManagerEvents.h"
#include "backend/UserManager.h"
#include "events/StableRewardEvents.h"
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
#include "platform/prefs/DataFolder.h"
#include "progression/ShopManager.h"
#include "rewards/StableReward.h"
#include "rewards/TicketManager.h"
#include "support/CrashChild.h"
#include "support/CrashingStore.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

using namespace Ostrel;
using namespace Ostrel::Platform;

namespace {

constexpr std::chrono::seconds kBound = Testing::CrashingStore::kBound;

// Step texts and ticket texts as the game-wide data delivers them.
FieldMap GameData() {
    FieldMap data{{"srdate", FieldValue("2030:01:06 10:00")}, {"betaeventdate", FieldValue("2030:01:06 10:00")}};
    for (int k = 1; k <= TicketManager::kSteps; ++k) {
        char key[32];
        if (k <= StableReward::kSteps) {
            std::snprintf(key, sizeof key, "stableRewards/%02d", k);
            data[key] = FieldValue("Coin,100,10");
        }
        std::snprintf(key, sizeof key, "betasilver/%02d", k);
        data[key] = FieldValue("13,50");
        std::snprintf(key, sizeof key, "betagold/%02d", k);
        data[key] = FieldValue("13,500");
    }
    return data;
}

} // namespace

int main(int argc, char** argv) {
    const auto args = Testing::StartChild(argc, argv);
    if (!args) return 2;
    const auto& [data, store, claiming, killAfter] = *args;

    Engine engine({.seed = 7});
    FrameDriver driver(engine);
    // Only the writes from the claims on are counted.
    bool armed = false;
    auto sqlite = Testing::UseCrashingStore(data, store, killAfter, [&armed](const DocumentWrite&) { return armed; });
    auto& auth = Testing::SignInChild(data);

    auto frames = [&](int count) { Testing::ChildFrames(driver, *sqlite, count); };

    Testing::StartSignIn(auth);
    GameObject* managers = GameObject::Create("Managers");
    // The server clock, fetched and standing still.
    int clockOwner = 0;
    TimeManagerEvents::OnServerTime.attach(&clockOwner, [] { return std::int64_t{1'900'000'000}; });
    TimeManagerEvents::OnHasServerTime.attach(&clockOwner, [] { return true; });
    auto* user = GameObject::Create("UserManager", managers->transform())->AddComponent<User::UserManager>();
    GameObject::Create("ShopManager", managers->transform())->AddComponent<Shop::ShopManager>();
    auto* track = GameObject::Create("StableReward", managers->transform())->AddComponent<StableReward>();
    auto* ticket = GameObject::Create("TicketManager", managers->transform())->AddComponent<TicketManager>();
    if (!Testing::StartDataLayer(frames)) return 3;
    DataBaseManager::OnGameDataLoaded.raise(GameData());
    // The first server time: the stored one stands for it here.
    StableRewardEvents::OnResetStableEvent.raise(std::chrono::sys_seconds{});
    frames(180);

    if (claiming) {
        StableRewardEvents::OnSetStableRewardProgress.raise(15);
        TicketManagerEvents::OnAddTicketKey.raise();
        TicketManagerEvents::OnAddTicketKey.raise();
        frames(30);
        TicketManagerEvents::OnUpdateTicketEvent.raise();
        frames(30);
        std::ofstream(data / "coins") << user->coinCount;
        armed = true;
        StableRewardEvents::OnStableRewardDisplayAnim.raise();
        ticket->DistributeSilverTicket(0);
        frames(600);
        return 4; // never killed: K is past the last write
    }
    for (int i = 0; i < 600 && (track->Ready() == false || ticket->Claiming()); ++i) frames(1);
    const bool settled = track->Ready() && !ticket->Claiming();
    sqlite->WaitForIdle(kBound);
    MainThread::Drain();
    CloudBackend::ShutdownDefault();
    return settled ? 0 : 1;
}
