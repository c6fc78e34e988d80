// A claim of rewards pays once: its state and the claim are stored in one
// write before anything is granted, every item goes out as a once-only
// grant, the claim is cleared when all have landed, and a start that finds
// a claim still pending grants it again without paying anything twice.

#include "rewards/RewardsFixture.h"
#include "events/ShopManagerEvents.h"
#include "platform/core/GameObject.h"
#include "rewards/PendingClaim.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace Ostrel;
using Enums::Items;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::GameObject;
using Ostrel::Rewards::PendingClaim;
using Reward = Ostrel::Rewards::RewardText::Reward;

namespace {

// What the prize below pays.
const std::map<Items, int> kPrizePaid = {{Items::Coin, 500}, {Items::JokerHammer, 1}};
const std::map<Items, int> kNothingPaid;

class Claimant : public Platform::Component {
public:
    PendingClaim claim{*this, "spin", "claim"};
};

class PendingClaimTest : public Testing::EngineTest {
protected:
    // A fresh run on the record the last one left.
    Claimant* start() {
        GameObject* host = GameObject::Create("Claimant");
        Claimant* claimant = host->AddComponent<Claimant>();
        FieldMap record(writes.stored.begin(), writes.stored.end());
        claimant->claim.Load(record);
        return claimant;
    }
    std::optional<bool> lastStored, lastGranted;
    PendingClaim::Done storedInto() {
        return [this](bool ok) { lastStored = ok; };
    }
    PendingClaim::Done grantedInto() {
        return [this](bool ok) { lastGranted = ok; };
    }
    std::string storedText(const std::string& key) {
        auto found = writes.stored.find(key);
        return found == writes.stored.end() ? "<none>" : found->second.AsText();
    }

    Testing::FieldWriteStub writes;
    Testing::OnceOwners owners;
    const std::vector<Reward> prize = {{Items::Coin, 500}, {Items::JokerHammer, 1}};
};

TEST_F(PendingClaimTest, StoresItsStateWithItselfThenGrantsEachItemThenClears) {
    Claimant* claimant = start();
    ASSERT_TRUE(claimant->claim.Start("spin-1700000000", FieldMap{{"lstk", FieldValue(std::int64_t{1700000000})}},
                                      prize, storedInto(), grantedInto()));
    // Nothing is granted before the one write of state and claim is confirmed.
    EXPECT_TRUE(owners.asked.empty());
    ASSERT_EQ(writes.batches.size(), 1u);
    EXPECT_EQ(writes.batches[0], (std::vector<std::string>{"spin/claim", "spin/lstk"}));
    EXPECT_EQ(writes.valuesOf("spin/claim").at(0).AsText(), "spin-1700000000|13,500-2,1");
    driver.advance(2);
    EXPECT_EQ(lastStored, true);
    EXPECT_EQ(owners.asked, (std::vector<std::string>{"spin-1700000000/0", "spin-1700000000/1"}));
    EXPECT_EQ(lastGranted, true);
    driver.advance(2);
    EXPECT_EQ(storedText("spin/claim"), "");
    EXPECT_FALSE(claimant->claim.Busy());
    EXPECT_EQ(owners.paid, kPrizePaid);
}

TEST_F(PendingClaimTest, AFailedClaimWriteGrantsNothingAndLeavesTheClaimFree) {
    Claimant* claimant = start();
    writes.failKey("spin/claim");
    ASSERT_TRUE(claimant->claim.Start("spin-1", {{"lstk", FieldValue(1)}}, prize, storedInto(), grantedInto()));
    driver.advance(3);
    EXPECT_EQ(lastStored, false);
    EXPECT_FALSE(lastGranted);
    EXPECT_TRUE(owners.asked.empty());
    EXPECT_FALSE(writes.stored.count("spin/lstk"));
    EXPECT_FALSE(claimant->claim.Busy());
    // The player may claim again once the store answers.
    writes.clearFailures();
    EXPECT_TRUE(claimant->claim.Start("spin-1", {{"lstk", FieldValue(1)}}, prize, storedInto(), grantedInto()));
    driver.advance(3);
    EXPECT_EQ(lastStored, true);
    EXPECT_EQ(owners.paid[Items::Coin], 500);
}

TEST_F(PendingClaimTest, ASecondClaimWhileOneIsOnItsWayIsRefused) {
    Claimant* claimant = start();
    writes.hold = true;
    ASSERT_TRUE(claimant->claim.Start("spin-1", {}, prize, storedInto()));
    for (const char* id : {"spin-1", "spin-2"}) EXPECT_FALSE(claimant->claim.Start(id, {}, prize, storedInto()));
    EXPECT_EQ(writes.batches.size(), 1u);
    writes.hold = false;
    writes.releaseAll();
    driver.advance(3);
    EXPECT_EQ(owners.paid[Items::Coin], 500);
}

TEST_F(PendingClaimTest, IdsThatCannotNameAGrantAreRefused) {
    Claimant* claimant = start();
    for (const char* id : {"", "day,3", "a|b"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(claimant->claim.Start(id, {}, prize, storedInto()));
    }
    EXPECT_TRUE(writes.batches.empty());
}

TEST_F(PendingClaimTest, AFailedGrantKeepsTheClaimPendingUntilItIsSentAgain) {
    Claimant* claimant = start();
    owners.failing = {Items::JokerHammer};
    ASSERT_TRUE(claimant->claim.Start("spin-7", {}, prize, storedInto(), grantedInto()));
    driver.advance(3);
    EXPECT_EQ(lastGranted, false);
    EXPECT_TRUE(claimant->claim.Busy());
    EXPECT_EQ(storedText("spin/claim"), "spin-7|13,500-2,1");
    EXPECT_FALSE(claimant->claim.Start("spin-8", {}, prize, storedInto()));
    owners.failing.clear();
    ASSERT_TRUE(claimant->claim.Resume(grantedInto()));
    driver.advance(3);
    EXPECT_EQ(lastGranted, true);
    EXPECT_EQ(storedText("spin/claim"), "");
    // The coins landed the first time: the second sending skips them.
    EXPECT_EQ(owners.paid, kPrizePaid);
}

// A crash at each moment of a claim: the next start on the same record has
// the claim stored with all its items, or not at all; nothing twice.
TEST_F(PendingClaimTest, ARestartAfterACrashAtAnyMomentPaysEachItemOnce) {
    struct Case {
        const char* moment;
        bool claimLanded;
        std::set<std::string> grantsLanded;
        std::map<Items, int> paidBefore;
    };
    const std::vector<Case> cases = {
        {"before the claim write landed", false, {}, {}},
        {"after the claim write, before any grant", true, {}, {}},
        {"after the first grant", true, {"spin-9/0"}, {{Items::Coin, 500}}},
        {"after every grant, before the clearing", true, {"spin-9/0", "spin-9/1"}, kPrizePaid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        writes.stored.clear();
        owners.landed = c.grantsLanded;
        owners.paid = c.paidBefore;
        if (c.claimLanded) {
            writes.stored["spin/lstk"] = FieldValue(9);
            writes.stored["spin/claim"] = FieldValue("spin-9|13,500-2,1");
        }
        Claimant* claimant = start();
        ASSERT_EQ(claimant->claim.Pending().has_value(), c.claimLanded);
        lastGranted.reset();
        EXPECT_EQ(claimant->claim.Resume(grantedInto()), c.claimLanded);
        // Every owner reads the same record first: the grants wait a frame.
        EXPECT_FALSE(lastGranted);
        driver.advance(3);
        EXPECT_EQ(owners.paid, c.claimLanded ? kPrizePaid : kNothingPaid);
        if (c.claimLanded) {
            EXPECT_EQ(storedText("spin/claim"), "");
        }
        EXPECT_FALSE(claimant->claim.Busy());
        GameObject::Destroy(claimant->gameObject());
        driver.advance(1);
    }
}

TEST_F(PendingClaimTest, TheStoredClaimReadsBack) {
    const PendingClaim::Claim claim{"reward-day-3", {{Items::TimeLife, 900}, {Items::Coin, 50}}};
    EXPECT_EQ(PendingClaim::Decode(PendingClaim::Encode(claim)), claim);
    EXPECT_EQ(PendingClaim::Decode("spin-1|"), (PendingClaim::Claim{"spin-1", {}}));
    for (const char* text : {"", "13,500", "|13,500", "a,b|13,500"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(PendingClaim::Decode(text));
    }
    // An unreadable field is logged and leaves nothing pending.
    GameObject* host = GameObject::Create("Claimant");
    Claimant* claimant = host->AddComponent<Claimant>();
    claimant->claim.Load(FieldMap{{"spin/claim", FieldValue("13,500")}});
    EXPECT_FALSE(claimant->claim.Pending());
    EXPECT_EQ(log.count(Platform::LogType::Error, "Unreadable pending claim"), 1);
    claimant->claim.Load(FieldMap{{"spin/claim", FieldValue("")}});
    EXPECT_FALSE(claimant->claim.Busy());
}

} // namespace
