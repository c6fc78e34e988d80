// The game side of the reward claim crash test, run as a process of its own:
//   ostrel_reward_claim_child DATA STORE claim POINT
//   ostrel_reward_claim_child DATA STORE restart
// Both start the managers that pay a prize wheel turn and a calendar day
// over the SQLite store in STORE with the player's files in DATA; every
// wheel segment pays 100 coins and a hammer, the calendar's first day 5
// coins. "claim" turns the wheel, then claims the day, and kills itself with
// SIGKILL once POINT writes of a claim or a grant have landed (0: before
// the first), then claims the first weekly bonus. The player starts with
// days 0 to 5 claimed yesterday, so the day claimed is day 6 (a big bomb
// and 5 coins) and the bonus pays an hour of unlimited lives and 5 coins.
// "restart" runs a while on the same files and exits 0.
// (Its file name keeps it out of the test program's own sources.)

#include "backend/DataBaseManager.h"
#include "backend/FireBaseInit.h"
#include "backend/TimeManager.h"
#include "backend/UserManager.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudBackend.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/cloud/CloudStore.h"
#include "platform/cloud/SqliteDocumentStore.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/device/AppConfig.h"
#include "platform/device/AssetFolder.h"
#include "platform/prefs/DataFolder.h"
#include "progression/BoosterManager.h"
#include "progression/JokerManager.h"
#include "progression/ShopManager.h"
#include "rewards/DailySpin.h"
#include "rewards/UserRewardsManager.h"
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
// 2026-05-05 10:00:00 UTC.
constexpr std::int64_t kNow = 1777975200;

// A write that stores a claim, clears one or lands a grant.
bool IsClaimWrite(const DocumentWrite& write) {
    for (const auto& [field, value] : write.fields) {
        if (field == "claim" || field == "calendar" || field.ends_with("Grants")) return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    const auto args = Testing::StartChild(argc, argv);
    if (!args) return 2;
    const auto& [data, store, claiming, killAfter] = *args;

    Engine engine({.seed = 7});
    FrameDriver driver(engine);
    auto sqlite = Testing::UseCrashingStore(data, store, killAfter, IsClaimWrite);
    auto frames = [&](int count) { Testing::ChildFrames(driver, *sqlite, count); };
    if (claiming) {
        Task<int> seeded = CloudStore::DefaultInstance().SeedMissingDefaults(AssetFolder::Path("config/store"));
        for (int i = 0; i < 600 && !seeded.IsCompleted(); ++i) frames(1);
        FieldMap segments;
        for (int k = 1; k <= 8; ++k) segments["0" + std::to_string(k)] = FieldValue("13,100-2,1");
        (void)sqlite->Write(StoreCaller::Operator(), DocumentWrite{WriteKind::Set, "gameupdates/events/spinevent/spin", segments});
        sqlite->WaitForIdle(kBound);
    }
    auto& auth = Testing::SignInChild(data);
    if (claiming) {
        const FieldMap calendar{{"day", FieldValue(5)}, {"dd", FieldValue(kNow - 86400)}, {"week", FieldValue(0)},
                                {"month", FieldValue(1)}};
        const std::string path = "users/" + auth.CurrentUserId() + "/reward/reward";
        (void)sqlite->Write(StoreCaller::Operator(), DocumentWrite{WriteKind::Set, path, calendar});
        sqlite->WaitForIdle(kBound);
    }

    Testing::StartSignIn(auth);
    GameObject* managers = GameObject::Create("Managers");
    Testing::StartWallet(managers->transform(), kNow);
    auto* wheel = GameObject::Create("DailySpin", managers->transform())->AddComponent<DailySpin>();
    auto* calendar = GameObject::Create("UserRewardsManager", managers->transform())->AddComponent<UserRewardsManager>();
    if (!Testing::StartDataLayer(frames)) return 3;
    // The defaults (the jokers' a second late), the clock, the texts and the table.
    frames(240);
    if (!claiming) {
        sqlite->WaitForIdle(kBound);
        MainThread::Drain();
        CloudBackend::ShutdownDefault();
        return 0;
    }
    if (!wheel->Ready() || !calendar->Ready()) return 6;
    wheel->CheckSpinAvailability();
    frames(120);
    calendar->DistributeRewards();
    frames(120);
    calendar->DistributeWeklyRewards();
    frames(120);
    return 4; // never killed
}
