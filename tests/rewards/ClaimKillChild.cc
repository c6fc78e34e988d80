// The game side of the claims' kill test, run as a process of its own:
//   ostrel_claim_kill_child DATA STORE claim MICROSECONDS
//   ostrel_claim_kill_child DATA STORE restart
// Both start the wallet, the items' owners, the prize wheel, the login
// calendar, the weekly track and the ticket event over the SQLite store in
// STORE with the player's account in DATA. "claim" seeds a new player's
// store (every wheel segment 100 coins and a hammer; days 0 to 5 of the
// calendar claimed yesterday; each track step 10 oranges for 100 coins;
// each silver ticket 50 coins), wins 15 oranges and 2 keys, opens the
// ticket panel, then turns the wheel, claims the calendar's day 6 and its
// first bonus, the track's first step (its reward panel closed after) and
// the first silver ticket, one after the other. A thread kills the process
// with SIGKILL MICROSECONDS after the claims began, wherever it is, also
// inside a write; a negative
// number kills nothing and writes the claims' run time to DATA/claimus.
// "restart" runs until no claim is pending and exits 0 (1 when one stays).
// DATA/uid keeps the player's id, DATA/coins the coins held before the
// claims. (Its file name keeps it out of the test program's own sources.)

#include "backend/DataBaseManager.h"
#include "backend/TimeManager.h"
#include "backend/UserManager.h"
#include "events/StableRewardEvents.h"
#include "events/TicketManagerEvents.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/cloud/CloudStore.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/AppConfig.h"
#include "platform/device/AssetFolder.h"
#include "platform/prefs/DataFolder.h"
#include "progression/BoosterManager.h"
#include "progression/JokerManager.h"
#include "progression/ShopManager.h"
#include "rewards/DailySpin.h"
#include "rewards/StableReward.h"
#include "rewards/TicketManager.h"
#include "rewards/UserRewardsManager.h"
#include "support/CrashChild.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

using namespace Ostrel;
using namespace Ostrel::Platform;

namespace {

constexpr std::chrono::seconds kBound = Testing::CrashingStore::kBound;
// 2026-05-05 10:00:00 UTC.
constexpr std::int64_t kNow = 1777975200;

void Seed(SqliteDocumentStore& sqlite, const std::string& path, FieldMap fields) {
    (void)sqlite.Write(StoreCaller::Operator(), DocumentWrite{WriteKind::Set, path, std::move(fields)});
    sqlite.WaitForIdle(kBound);
}

FieldMap Numbered(int count, const std::string& text) {
    FieldMap fields;
    for (int k = 1; k <= count; ++k) {
        char key[16];
        std::snprintf(key, sizeof key, "%02d", k);
        fields[key] = FieldValue(text);
    }
    return fields;
}

} // namespace

int main(int argc, char** argv) {
    const auto args = Testing::StartChild(argc, argv);
    if (!args) return 2;
    const auto& [data, store, claiming, killAfterMicroseconds] = *args;

    Engine engine({.seed = 7});
    FrameDriver driver(engine);
    // Every write counts as landed: the kill comes from the clock here.
    auto sqlite = Testing::UseCrashingStore(data, store, -1, [](const DocumentWrite&) { return false; });
    auto frames = [&](int count) { Testing::ChildFrames(driver, *sqlite, count); };
    if (claiming) {
        Task<int> seeded = CloudStore::DefaultInstance().SeedMissingDefaults(AssetFolder::Path("config/store"));
        for (int i = 0; i < 600 && !seeded.IsCompleted(); ++i) frames(1);
        Seed(*sqlite, "gameupdates/events/spinevent/spin", Numbered(8, "13,100-2,1"));
        Seed(*sqlite, "gameupdates/events/stableRewards/stableRewards", Numbered(StableReward::kSteps, "Coin,100,10"));
        Seed(*sqlite, "gameupdates/events/betaevent/betasilver", Numbered(TicketManager::kSteps, "13,50"));
    }
    auto& auth = Testing::SignInChild(data);
    if (claiming) {
        Seed(*sqlite, "users/" + auth.CurrentUserId() + "/reward/reward",
             {{"day", FieldValue(5)}, {"dd", FieldValue(kNow - 86400)}, {"week", FieldValue(0)}, {"month", FieldValue(1)}});
    }

    Testing::StartSignIn(auth);
    GameObject* managers = GameObject::Create("Managers");
    User::UserManager* user = Testing::StartWallet(managers->transform(), kNow);
    auto* wheel = GameObject::Create("DailySpin", managers->transform())->AddComponent<DailySpin>();
    auto* calendar = GameObject::Create("UserRewardsManager", managers->transform())->AddComponent<UserRewardsManager>();
    auto* track = GameObject::Create("StableReward", managers->transform())->AddComponent<StableReward>();
    auto* ticket = GameObject::Create("TicketManager", managers->transform())->AddComponent<TicketManager>();
    if (!Testing::StartDataLayer(frames)) return 3;
    // The track and the ticket ask for their texts when they wake, before
    // the data layer is there.
    DataBaseManager::OnUserLoadGameUpdatesData.raise("events", "stableRewards");
    DataBaseManager::OnUserLoadGameUpdatesData.raise("events", "betaevent");
    // The defaults, the clock, the texts and the table; then the track
    // hears of the first server time as the activity record tells it.
    frames(120);
    StableRewardEvents::OnResetStableEvent.raise(std::chrono::sys_seconds{});
    frames(120);
    auto settled = [&] { return wheel->Ready() && calendar->Ready() && track->Ready() && !ticket->Claiming(); };
    if (!claiming) {
        for (int i = 0; i < 600 && !settled(); ++i) frames(1);
        const bool done = settled();
        sqlite->WaitForIdle(kBound);
        MainThread::Drain();
        CloudBackend::ShutdownDefault();
        return done ? 0 : 1;
    }
    auto report = [&] {
        std::fprintf(stderr, "settled: wheel %d calendar %d track %d ticket %d\n", wheel->Ready(), calendar->Ready(),
                     track->Ready(), !ticket->Claiming());
    };
    if (!settled()) {
        report();
        return 6;
    }
    StableRewardEvents::OnSetStableRewardProgress.raise(15);
    TicketManagerEvents::OnAddTicketKey.raise();
    TicketManagerEvents::OnAddTicketKey.raise();
    frames(30);
    TicketManagerEvents::OnUpdateTicketEvent.raise();
    frames(30);
    std::ofstream(data / "coins") << user->coinCount;

    const auto began = std::chrono::steady_clock::now();
    if (killAfterMicroseconds >= 0) {
        std::thread([killAfterMicroseconds] {
            std::this_thread::sleep_for(std::chrono::microseconds{killAfterMicroseconds});
            Testing::CrashNow();
        }).detach();
    }
    wheel->CheckSpinAvailability();
    frames(60);
    calendar->DistributeRewards();
    frames(60);
    calendar->DistributeWeklyRewards();
    frames(60);
    StableRewardEvents::OnStableRewardDisplayAnim.raise();
    frames(60);
    // The player closes the step's reward panel.
    StableRewardEvents::OnStableAnimateToTarget.raise();
    frames(10);
    ticket->DistributeSilverTicket(0);
    for (int i = 0; i < 600 && !settled(); ++i) frames(1);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
    if (killAfterMicroseconds >= 0) {
        // Past the claims: the kill comes while the process idles.
        std::this_thread::sleep_for(std::chrono::microseconds{killAfterMicroseconds} + std::chrono::seconds{1});
        return 4;
    }
    std::ofstream(data / "claimus") << took.count();
    sqlite->WaitForIdle(kBound);
    MainThread::Drain();
    CloudBackend::ShutdownDefault();
    if (!settled()) report();
    return settled() ? 0 : 7;
}
