// Claims killed at random moments: a child process (ClaimKillChild.cc)
// turns the prize wheel, claims a calendar day and its bonus, a weekly
// track step and a silver ticket, and is killed with SIGKILL after a
// seeded random delay, wherever it is then (between frames, inside a
// write). A restart on the same files leaves each claim stored with all
// its items or none of them, and nothing paid twice. (A program of its
// own, labelled "kill", so that its minute of runs can be left out.)

#include "rewards/TicketManager.h"
#include "support/ChildProcess.h"
#include "support/StoredRecord.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace Ostrel::Testing {
namespace {

using Platform::FieldValue;

int RunChild(std::vector<std::string> args) { return Testing::RunChild(OSTREL_CLAIM_KILL_CHILD, std::move(args)); }

std::int64_t Whole(const std::optional<FieldValue>& value) {
    if (!value) return 0;
    if (value->IsInteger()) return value->AsInteger();
    if (value->IsDouble()) return static_cast<std::int64_t>(value->AsDouble());
    return 0;
}

struct Outcome {
    bool turned, day, bonus, step, ticket;
    int count() const { return turned + day + bonus + step + ticket; }
};

// Checks the record a killed run and its restart left; returns which claims it holds.
Outcome CheckRecord(const TempFolder& data, const TempFolder& store) {
    std::int64_t base = -1;
    std::ifstream(data.path() / "coins") >> base;
    EXPECT_GE(base, 0);
    const StoredRecord record(data.path(), store.path());
    EXPECT_FALSE(record.uid().empty());
    auto field = [&record](const std::string& key) { return record.field(key); };
    Outcome got{};
    got.turned = Whole(field("spin/lstk")) != 0;
    got.day = Whole(field("reward/day")) == 6;
    got.bonus = Whole(field("reward/week")) == 1;
    const std::int64_t step = Whole(field("reward/srs"));
    const std::int64_t progress = Whole(field("reward/srp"));
    EXPECT_TRUE((step == 0 && progress == 15) || (step == 1 && progress == 5)) << step << " " << progress;
    got.step = step == 1;
    const std::string flags = field("ticket/st").value_or(FieldValue("")).AsText();
    const std::string silver = TicketManager::FlagAt(flags, 0);
    EXPECT_TRUE(silver == "0" || silver == "1") << flags;
    got.ticket = silver == "1";
    // Each claim's every item, once.
    EXPECT_EQ(Whole(field("general/coin")),
              base + 100 * got.turned + 5 * got.day + 5 * got.bonus + 100 * got.step + 50 * got.ticket);
    EXPECT_EQ(Whole(field("joker/uhc")), 3 + (got.turned ? 1 : 0));
    EXPECT_EQ(Whole(field("booster/ubbc")), 3 + (got.day ? 1 : 0));
    const std::int64_t lives = Whole(field("general/tlife"));
    if (got.bonus) {
        EXPECT_GT(lives, 3000);
        EXPECT_LE(lives, 3600);
    } else {
        EXPECT_EQ(lives, 0);
    }
    for (const char* pending : {"spin/claim", "reward/calendar", "reward/srclaim", "ticket/claim"}) {
        const auto value = field(pending);
        EXPECT_TRUE(!value || (value->IsText() && value->AsText().empty())) << pending << " still pending";
    }
    return got;
}

TEST(ClaimKill, claims_killed_at_random_moments_are_stored_whole_or_not_at_all_and_never_paid_twice) {
    // A whole run first: how long the claims take on this machine.
    std::int64_t claimMicroseconds = 0;
    {
        TempFolder data("ostrel-kill-data");
        TempFolder store("ostrel-kill-store");
        const int whole = RunChild({data.path().string(), store.path().string(), "claim", "-1"});
        ASSERT_TRUE(WIFEXITED(whole) && WEXITSTATUS(whole) == 0) << "status " << whole;
        std::ifstream(data.path() / "claimus") >> claimMicroseconds;
        ASSERT_GT(claimMicroseconds, 0);
        const Outcome all = CheckRecord(data, store);
        ASSERT_EQ(all.count(), 5) << "a run that is not killed stores every claim";
    }

    constexpr int kRuns = 100;
    std::mt19937_64 random(20261227);
    // A little past the claims' end, so that some runs die after the last write.
    std::uniform_int_distribution<std::int64_t> delay(0, claimMicroseconds + claimMicroseconds / 10);
    std::set<int> seen;
    bool partial = false;
    for (int run = 0; run < kRuns; ++run) {
        const std::int64_t microseconds = delay(random);
        SCOPED_TRACE("run " + std::to_string(run) + ": killed after " + std::to_string(microseconds) + " us");
        TempFolder data("ostrel-kill-data");
        TempFolder store("ostrel-kill-store");
        const int claimed = RunChild({data.path().string(), store.path().string(), "claim", std::to_string(microseconds)});
        ASSERT_TRUE(WIFSIGNALED(claimed) && WTERMSIG(claimed) == SIGKILL) << "status " << claimed;
        const int restarted = RunChild({data.path().string(), store.path().string(), "restart"});
        ASSERT_TRUE(WIFEXITED(restarted) && WEXITSTATUS(restarted) == 0) << "status " << restarted;
        const Outcome got = CheckRecord(data, store);
        seen.insert(got.count());
        partial = partial || (got.count() > 0 && got.count() < 5);
        if (HasFailure()) break;
    }
    // The kills fell among the claims, not only before or after them.
    EXPECT_TRUE(partial);
    EXPECT_GE(seen.size(), 3u);
}

} // namespace
} // namespace Ostrel::Testing
