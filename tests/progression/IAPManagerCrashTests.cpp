// A purchase's goods arrive exactly once however the game dies: a child
// process (PurchaseCrashChild.cc) buys "ducktreasure" in the sandbox store
// and is killed with SIGKILL right after the store's answer, or once k of
// the chest's ten item writes have landed; a restart on the same files then
// leaves every item in the record once and the purchase finished.

#include "platform/cloud/SqliteDocumentStore.h"
#include "platform/core/MainThread.h"
#include "platform/device/SandboxStore.h"
#include "platform/prefs/DataFolder.h"
#include "support/ChildProcess.h"
#include "support/StoredRecord.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace Ostrel::Testing {
namespace {

using Platform::FieldValue;

int RunChild(std::vector<std::string> args) { return Testing::RunChild(OSTREL_PURCHASE_CRASH_CHILD, std::move(args)); }

// Each key of chest 2 with its value once on a new player: the defaults
// (3 of each joker, no timers, 2000 coins) plus the chest.
const std::map<std::string, std::int64_t> kOnce = {
    {"joker/uhc", 5},        {"joker/uvrc", 5},       {"joker/uhrc", 5},      {"joker/ushufflec", 5},
    {"joker/usc", 5},        {"booster/tbbb", 43200}, {"booster/tbb", 43200}, {"booster/tbr", 43200},
    {"general/tlife", 3600}, {"general/coin", 12000}};
// The item number of each key in the chest's grant order.
const std::vector<std::string> kOrder = {"joker/uhc",    "joker/uvrc",  "joker/uhrc",  "joker/ushufflec",
                                         "joker/usc",    "booster/tbbb", "booster/tbb", "booster/tbr",
                                         "general/tlife", "general/coin"};

TEST(PurchaseCrash, every_item_lands_once_and_the_purchase_is_finished_whatever_point_the_game_dies_at) {
    std::vector<std::string> points = {"answer"};
    for (int k = 0; k <= 10; ++k) points.push_back(std::to_string(k));
    for (const std::string& point : points) {
        SCOPED_TRACE("killed at " + point);
        TempFolder data("ostrel-purchase-data");
        TempFolder storeFolder("ostrel-purchase-store");
        const std::string dataPath = data.path().string();
        const std::string storePath = storeFolder.path().string();

        const int bought = RunChild({dataPath, storePath, "buy", point});
        ASSERT_TRUE(WIFSIGNALED(bought) && WTERMSIG(bought) == SIGKILL) << "status " << bought;
        Platform::DataFolder::Set(data.path());
        const auto unfinished = Platform::SandboxStore().Unfinished();
        ASSERT_EQ(unfinished.size(), 1u) << "the store kept the purchase";
        const std::string txn = unfinished[0].transactionId;

        const int restarted = RunChild({dataPath, storePath, "restart"});
        ASSERT_TRUE(WIFEXITED(restarted) && WEXITSTATUS(restarted) == 0) << "status " << restarted;
        EXPECT_TRUE(Platform::SandboxStore().Unfinished().empty());
        Platform::DataFolder::Set({});

        const StoredRecord record(data.path(), storeFolder.path());
        ASSERT_FALSE(record.uid().empty());
        auto field = [&record](const std::string& key) { return record.field(key); };
        for (std::size_t n = 0; n < kOrder.size(); ++n) {
            const std::string& key = kOrder[n];
            EXPECT_EQ(field(key), std::optional<FieldValue>(FieldValue(kOnce.at(key)))) << key;
            const auto grants = field(key + "Grants");
            ASSERT_TRUE(grants && grants->IsText()) << key;
            EXPECT_EQ(grants->AsText(), txn + "/" + std::to_string(n)) << key;
        }
    }
}

} // namespace
} // namespace Ostrel::Testing
