// A claim is stored with all its items or not at all, and never paid twice,
// however the game dies: a child process (RewardClaimCrashChild.cc) turns
// the prize wheel and claims the calendar's day, and is killed with SIGKILL
// before or after each write of a claim or a grant; a restart on the same
// files then holds each claim with every item once, or neither.

#include "platform/cloud/SqliteDocumentStore.h"
#include "platform/core/MainThread.h"
#include "support/ChildProcess.h"
#include "support/StoredRecord.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace Ostrel::Testing {
namespace {

using Platform::FieldValue;

int RunChild(std::vector<std::string> args) { return Testing::RunChild(OSTREL_REWARD_CLAIM_CHILD, std::move(args)); }

std::int64_t Whole(const std::optional<FieldValue>& value) {
    if (!value) return 0;
    if (value->IsInteger()) return value->AsInteger();
    if (value->IsDouble()) return static_cast<std::int64_t>(value->AsDouble());
    return 0;
}

TEST(RewardClaimCrash, each_claim_is_stored_with_all_its_items_or_not_at_all_whenever_the_game_dies) {
    // The writes of the two claims: the turn, its coins, its hammer, its
    // clearing; the day, its coins, its clearing.
    constexpr int kWrites = 7;
    for (int point = 0; point < kWrites; ++point) {
        SCOPED_TRACE("killed after " + std::to_string(point) + " writes");
        TempFolder data("ostrel-claim-data");
        TempFolder storeFolder("ostrel-claim-store");
        const std::string dataPath = data.path().string();
        const std::string storePath = storeFolder.path().string();

        const int claimed = RunChild({dataPath, storePath, "claim", std::to_string(point)});
        ASSERT_TRUE(WIFSIGNALED(claimed) && WTERMSIG(claimed) == SIGKILL) << "status " << claimed;
        const int restarted = RunChild({dataPath, storePath, "restart"});
        ASSERT_TRUE(WIFEXITED(restarted) && WEXITSTATUS(restarted) == 0) << "status " << restarted;

        const StoredRecord record(data.path(), storeFolder.path());
        ASSERT_FALSE(record.uid().empty());
        auto field = [&record](const std::string& key) { return record.field(key); };
        const bool turned = Whole(field("spin/lstk")) != 0;
        const bool dayClaimed = Whole(field("reward/day")) == 0;
        // The turn is stored from the first write on, the day from the fifth.
        EXPECT_EQ(turned, point >= 1);
        EXPECT_EQ(dayClaimed, point >= 5);
        EXPECT_EQ(Whole(field("general/coin")), 2000 + (turned ? 100 : 0) + (dayClaimed ? 5 : 0));
        EXPECT_EQ(Whole(field("joker/uhc")), 3 + (turned ? 1 : 0));
        for (const char* pending : {"spin/claim", "reward/calendar"}) {
            const auto value = field(pending);
            EXPECT_TRUE(!value || (value->IsText() && value->AsText().empty())) << pending << " still pending";
        }
    }
}

} // namespace
} // namespace Ostrel::Testing
