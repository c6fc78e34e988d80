// A claim pays once however the game dies: a child process
// (EventClaimCrashChild.cc) claims the weekly track's first step and the ticket
// event's first silver reward and is killed with SIGKILL once k writes have
// landed; a restart on the same files then leaves each claim stored with
// all its coins or not at all, and nothing paid twice.

#include "rewards/TicketManager.h"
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

int RunChild(std::vector<std::string> args) { return Testing::RunChild(OSTREL_EVENT_CLAIM_CHILD, std::move(args)); }

TEST(EventClaimCrash, each_claim_is_stored_with_all_its_coins_or_not_at_all_whatever_point_the_game_dies_at) {
    bool reachedTheEnd = false;
    for (int k = 0; k < 40 && !reachedTheEnd; ++k) {
        SCOPED_TRACE("killed after " + std::to_string(k) + " writes");
        TempFolder data("ostrel-reward-data");
        TempFolder storeFolder("ostrel-reward-store");
        const std::string dataPath = data.path().string();
        const std::string storePath = storeFolder.path().string();
        const int claimed = RunChild({dataPath, storePath, "claim", std::to_string(k)});
        if (WIFEXITED(claimed) && WEXITSTATUS(claimed) == 4) {
            reachedTheEnd = true; // every write landed: the run was whole
        } else {
            ASSERT_TRUE(WIFSIGNALED(claimed) && WTERMSIG(claimed) == SIGKILL) << "status " << claimed;
        }
        const int restarted = RunChild({dataPath, storePath, "restart"});
        ASSERT_TRUE(WIFEXITED(restarted) && WEXITSTATUS(restarted) == 0) << "status " << restarted;

        std::int64_t base = -1;
        std::ifstream(data.path() / "coins") >> base;
        ASSERT_GE(base, 0);
        const StoredRecord record(data.path(), storeFolder.path());
        ASSERT_FALSE(record.uid().empty());
        auto field = [&](const std::string& group, const std::string& name) {
            return record.field(group + "/" + name);
        };
        const std::int64_t step = field("reward", "srs").value_or(FieldValue(-1)).AsInteger();
        const std::int64_t progress = field("reward", "srp").value_or(FieldValue(-1)).AsInteger();
        const std::string flags = field("ticket", "st").value_or(FieldValue("")).AsText();
        const std::int64_t coins = field("general", "coin").value_or(FieldValue(-1)).AsInteger();
        // The track: not claimed (15 oranges on step 0) or claimed (5 left on step 1).
        EXPECT_TRUE((step == 0 && progress == 15) || (step == 1 && progress == 5)) << step << " " << progress;
        const std::string silver = TicketManager::FlagAt(flags, 0);
        EXPECT_TRUE(silver == "0" || silver == "1") << flags;
        EXPECT_EQ(coins, base + (step == 1 ? 100 : 0) + (silver == "1" ? 50 : 0));
        EXPECT_EQ(field("reward", "srclaim").value_or(FieldValue("")).AsText(), "");
        EXPECT_EQ(field("ticket", "claim").value_or(FieldValue("")).AsText(), "");
        if (reachedTheEnd) {
            EXPECT_EQ(step, 1);
            EXPECT_EQ(silver, "1");
        }
    }
    EXPECT_TRUE(reachedTheEnd);
}

} // namespace
} // namespace Ostrel::Testing
