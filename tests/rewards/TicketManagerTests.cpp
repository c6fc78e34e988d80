// The ticket event: keys won on levels open its steps in order when the
// panel opens (the step and the keys left stored together), an open step's
// silver reward and, with the gold pass, its gold reward are each claimed
// once through one write before their grants, and the gold pass is a store
// product whose purchase alone stores it.

#include "rewards/TicketManager.h"

#include "events/AdminManagerEvents.h"
#include "events/DailySpinEvents.h"
#include "events/DataBaseManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "platform/device/Purchasing.h"
#include "platform/device/ScriptedPurchaseStore.h"
#include "progression/IAPManager.h"
#include "progression/ShopManager.h"
#include "rewards/PendingClaim.h"
#include "rewards/RewardRig.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Ostrel;
using Enums::Items;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::GameObject;
using Ostrel::Rewards::PendingClaim;
using Ostrel::UserInterface::UIManagerEvents;
using Info = TicketManager::TicketInfo;

namespace {

// Silver step k pays (k + 1) x 10 coins; gold step k 100 coins and a hammer.
FieldMap Texts() {
    // The reader has to cope with the comma after the year: the countdown test expects 10:00 on 31
    // December 2026 from this text.
    FieldMap data{{"betaeventdate", FieldValue("2026,:12:31 10:00")}};
    for (int k = 0; k < TicketManager::kSteps; ++k) {
        char silver[32], gold[32];
        std::snprintf(silver, sizeof silver, "betasilver/%02d", k + 1);
        std::snprintf(gold, sizeof gold, "betagold/%02d", k + 1);
        // Keys count from 01 while steps count from 0, so step 2 is "betasilver/03" and pays 30
        // coins. In both texts 13 is the coin and 2 the hammer, and "-" separates two rewards.
        data[silver] = FieldValue("13," + std::to_string((k + 1) * 10));
        data[gold] = FieldValue("13,100-2,1");
    }
    return data;
}

// Builds a stored claim text from zero-based steps: Flags({1}) is NoClaims() with its second digit
// set, "0-1-0-...".
std::string Flags(std::initializer_list<int> claimed) {
    std::string flags = TicketManager::NoClaims();
    for (int step : claimed) flags = TicketManager::SetIndexToOne(flags, step);
    return flags;
}

class TicketManagerTest : public Testing::RewardRig {
protected:
    // Plays a restart of the game: the old manager goes, the store keeps its fields, and the new
    // manager gets the record before the game data. With texts false the reward texts stay unknown
    // until the test raises them itself.
    TicketManager* start(bool texts = true) {
        if (ticket) Platform::Object::Destroy(ticket->gameObject());
        driver.advance();
        ticket = GameObject::Create("TicketManager")->AddComponent<TicketManager>();
        DataBaseManagerEvents::OnDataLoaded.raise(record());
        if (texts) DataBaseManagerEvents::OnGameDataLoaded.raise(Texts());
        driver.advance(3);
        return ticket;
    }
    // Writes the fields straight into the store, so it has to run before start(), which hands the
    // record to the manager. step is the number of open steps: 3 means that steps 0, 1 and 2 are
    // open.
    void player(int keys, int step, std::string silver = TicketManager::NoClaims(),
                std::string gold = TicketManager::NoClaims(), int pass = 0) {
        seed({{"ticket/tkey", keys}, {"ticket/ts", step}, {"ticket/st", silver}, {"ticket/gt", gold}, {"ticket/ga", pass}});
    }
    // Opens the panel and gives its write three frames to land; with store.hold set the write is
    // still in flight on return.
    void open() {
        TicketManager::OnUpdateTicketEvent.raise();
        driver.advance(3);
    }
    // Longer than the wait in open(), since a claim goes through several stages: its write, its
    // grants and the write that clears ticket/claim.
    void settle() { driver.advance(6); }

    TicketManager* ticket = nullptr;
    // The spies listen from the fixture's construction, so they also catch what start() raises,
    // and their counts run on across restarts within a test.
    Testing::EventSpy<decltype(TicketManager::OnTicketInfo)> infos{TicketManager::OnTicketInfo};
    Testing::EventSpy<decltype(TicketManager::OnTicketClaimed)> claimed{TicketManager::OnTicketClaimed};
    Testing::EventSpy<decltype(UIManagerEvents::OnToggleGoldTicketPurchaseButton)> purchaseButton{
        UIManagerEvents::OnToggleGoldTicketPurchaseButton};
};

TEST_F(TicketManagerTest, ANewPlayerGetsEveryDefaultInOneWrite) {
    start();
    ASSERT_EQ(store.batches.size(), 1u);
    EXPECT_EQ(storedInt("ticket/tkey"), 0);
    EXPECT_EQ(storedInt("ticket/ts"), 0);
    EXPECT_EQ(storedInt("ticket/ga"), 0);
    EXPECT_EQ(storedText("ticket/st"), "0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0");
    EXPECT_EQ(storedText("ticket/gt"), storedText("ticket/st"));
    EXPECT_EQ(std::get<0>(purchaseButton.last()), true);
    // The next start reads them and writes nothing.
    start();
    // The batches were not cleared in between, so the 1 is still the first start's write.
    EXPECT_EQ(store.batches.size(), 1u);
}

TEST_F(TicketManagerTest, TheUnlockPassOpensEveryStepTheKeysCover) {
    // In the third case 1 key opens step 0, the 2 left cannot pay the 5 of step 1, and step 2
    // stays shut although it costs only 1. From step 29, 5 keys pay 2 + 2, leave 1 and reach 31,
    // the end of the track. With {0, -3, 2} the first two steps cost 1 each, which leaves nothing
    // for the third.
    struct Case {
        const char* name;
        std::vector<int> required;
        int keys;
        int step;
        int keysAfter;
        int stepAfter;
    };
    std::vector<int> twos(TicketManager::kSteps, 2);
    const Case cases[] = {
        {"3 keys for steps of 2", twos, 3, 0, 1, 1},
        {"keys equal to the requirement open it", twos, 2, 0, 0, 1},
        {"the pass stops at the first step it cannot pay", {1, 5, 1}, 3, 0, 2, 1},
        {"from a later step", twos, 5, 29, 1, 31},
        {"every step open: nothing changes", twos, 9, 31, 9, 31},
        {"a requirement below 1 counts as 1", {0, -3, 2}, 2, 0, 0, 2},
    };
    for (const Case& c : cases) {
        store.stored.clear();
        player(c.keys, c.step);
        start();
        // Set on the component, so it has to follow start(), which creates a new one for each
        // case.
        ticket->ticketRequiredKeys = c.required;
        // Drops what was recorded before the opening, so the single batch expected below is the
        // opening's own.
        store.batches.clear();
        open();
        EXPECT_EQ(storedInt("ticket/ts"), c.stepAfter) << c.name;
        EXPECT_EQ(storedInt("ticket/tkey"), c.keysAfter) << c.name;
        // Both in one write, also when nothing changed.
        ASSERT_EQ(store.batches.size(), 1u) << c.name;
        EXPECT_EQ(store.batches[0], (std::vector<std::string>{"ticket/tkey", "ticket/ts"})) << c.name;
        EXPECT_EQ(ticket->ticketStep, c.stepAfter) << c.name;
        EXPECT_EQ(ticket->keyCount, c.keysAfter) << c.name;
    }
}

TEST_F(TicketManagerTest, TheUnlockTakesEffectOnlyOnceStoredAndAKeyWonMeanwhileCountsOnce) {
    player(3, 0);
    start();
    ticket->ticketRequiredKeys.assign(TicketManager::kSteps, 2);
    // Refusing one key has to sink the whole write: neither the step nor the key count may move in
    // memory, or the two would disagree with the store.
    store.failKey("ticket/ts");
    open();
    EXPECT_EQ(ticket->ticketStep, 0);
    EXPECT_EQ(ticket->keyCount, 3);
    store.clearFailures();

    store.hold = true;
    open();
    TicketManager::OnAddTicketKey.raise(); // won while the pass is in flight
    driver.advance(2);
    // With hold still set, a write queued behind the released one is held in its turn, so one
    // release is not enough. The bound keeps a manager that goes on writing from hanging the test.
    for (int i = 0; i < 6 && store.heldCount() > 0; ++i) {
        store.releaseAll();
        driver.advance(3);
    }
    store.hold = false;
    settle();
    EXPECT_EQ(storedInt("ticket/ts"), 1);
    // 3 keys less 2 for step 0 leave 1, and the key won meanwhile makes 2. Those 2 would cover
    // step 1, but it stays shut until the panel opens again.
    EXPECT_EQ(storedInt("ticket/tkey"), 2);
    EXPECT_EQ(ticket->keyCount, 2);
}

TEST_F(TicketManagerTest, ARefusedPressShowsItsReasonAndWritesNothing) {
    // For gold the pass is asked about before the lock: step 5 is locked either way, yet without
    // the pass the answer is GoldPass.
    struct Case {
        const char* name;
        int step;
        bool silver;
        int pass;
        Info info;
    };
    const Case cases[] = {
        {"a locked silver step", 5, true, 0, Info::Locked},
        {"a locked gold step without the pass", 5, false, 0, Info::GoldPass},
        {"a locked gold step with the pass", 5, false, 1, Info::Locked},
        {"a claimed silver step", 1, true, 0, Info::Claimed},
        {"an open gold step without the pass", 0, false, 0, Info::GoldPass},
        {"a claimed gold step", 2, false, 1, Info::Claimed},
    };
    for (const Case& c : cases) {
        store.stored.clear();
        // Steps 0 to 2 are open, silver step 1 and gold step 2 are already claimed, and only the
        // pass changes from case to case.
        player(0, 3, Flags({1}), Flags({2}), c.pass);
        start();
        store.writes.clear();
        c.silver ? ticket->DistributeSilverTicket(c.step) : ticket->DistributeGoldTicket(c.step);
        settle();
        EXPECT_TRUE(store.writes.empty()) << c.name;
        ASSERT_GT(infos.count(), 0u) << c.name;
        EXPECT_EQ(std::get<0>(infos.last()), c.step) << c.name;
        EXPECT_EQ(std::get<2>(infos.last()), c.info) << c.name;
    }
}

TEST_F(TicketManagerTest, AClaimStoresItsFlagAndItselfBeforeItPaysOnce) {
    player(0, 3, TicketManager::NoClaims(), TicketManager::NoClaims(), 1);
    start();
    store.hold = true;
    ticket->DistributeGoldTicket(1);
    ticket->DistributeGoldTicket(1); // a double press
    // One claim in flight blocks both tracks, not just the step pressed. This press is dropped
    // rather than queued: the coins end at 100, without silver step 0's 10.
    ticket->DistributeSilverTicket(0); // another press meanwhile
    driver.advance(2);
    ASSERT_EQ(store.heldCount(), 1);
    EXPECT_TRUE(owners.paid.empty());
    ASSERT_EQ(store.batches.size(), 1u);
    // The flag and the pending claim share one write. A crash before it leaves the step claimable,
    // and a crash after it leaves a record from which the next start can pay.
    EXPECT_EQ(store.batches[0], (std::vector<std::string>{"ticket/claim", "ticket/gt"}));
    // Cleared before the release, so that the writes following the grants pass straight through.
    store.hold = false;
    store.releaseAll();
    settle();
    EXPECT_EQ(owners.paid[Items::Coin], 100);
    EXPECT_EQ(owners.paid[Items::JokerHammer], 1);
    EXPECT_EQ(storedText("ticket/gt"), Flags({1}));
    EXPECT_EQ(storedText("ticket/claim"), "");
    // One event for the claim, although it held two grants.
    EXPECT_EQ(claimed.count(), 1u);
    // Claimed: a second claim shows the claimed panel and pays nothing.
    ticket->DistributeGoldTicket(1);
    settle();
    EXPECT_EQ(std::get<2>(infos.last()), Info::Claimed);
    EXPECT_EQ(owners.paid[Items::Coin], 100);
}

TEST_F(TicketManagerTest, AFailedClaimWritePaysAndMarksNothing) {
    player(0, 3);
    start();
    store.failKey("ticket/st");
    ticket->DistributeSilverTicket(2);
    settle();
    EXPECT_TRUE(owners.paid.empty());
    // The flag in memory must stay unset as well, or the second press would be refused as already
    // claimed.
    EXPECT_EQ(ticket->silverTicketStep, TicketManager::NoClaims());
    EXPECT_EQ(claimed.count(), 0u);
    store.clearFailures();
    ticket->DistributeSilverTicket(2);
    settle();
    EXPECT_EQ(owners.paid[Items::Coin], 30);
    EXPECT_EQ(claimed.count(), 1u);
}

TEST_F(TicketManagerTest, NothingIsClaimedBeforeTheRewardTextsAndTheServerTimeArrive) {
    player(0, 3);
    start(false);
    // The first press lacks the texts, the second has them but no server time, and only the third
    // has both. A refused press must leave the flag unset, or the third would find the step
    // claimed.
    ticket->DistributeSilverTicket(0);
    settle();
    clockFetched = false;
    DataBaseManagerEvents::OnGameDataLoaded.raise(Texts());
    ticket->DistributeSilverTicket(0);
    settle();
    EXPECT_EQ(storedText("ticket/st"), TicketManager::NoClaims());
    EXPECT_TRUE(owners.paid.empty());
    clockFetched = true;
    ticket->DistributeSilverTicket(0);
    settle();
    EXPECT_EQ(owners.paid[Items::Coin], 10);
}

TEST_F(TicketManagerTest, AClaimPendingAtACrashPaysWhatHadNotLandedOnce) {
    // Silver step 0 is already flagged, as a claim's first write leaves it, so the payment can
    // come only from the pending claim.
    player(0, 3, Flags({0}));
    // The hammer is not in silver step 0's text, so its payment shows that the amounts come from
    // the stored claim and are not read again from the texts.
    const PendingClaim::Claim claim{"tks0.7", {{Items::Coin, 10}, {Items::JokerHammer, 1}}};
    seed({{"ticket/claim", PendingClaim::Encode(claim)}});
    // Grant 0 is the coins. Their owner confirms the id without paying, which lets the claim go on
    // to the hammer and then be cleared.
    owners.landed.insert(PendingClaim::GrantIdOf(claim.id, 0));
    start();
    settle();
    EXPECT_EQ(owners.paid[Items::Coin], 0);
    EXPECT_EQ(owners.paid[Items::JokerHammer], 1);
    EXPECT_EQ(storedText("ticket/claim"), "");
}

TEST_F(TicketManagerTest, KeysGrantedOnceAreCountedOnce) {
    player(4, 0);
    start();
    std::vector<bool> answers;
    for (int i = 0; i < 2; ++i) {
        // The repeated id has to be answered with true as well: the caller needs to know that the
        // keys are in, not that they were added just now. The count goes from 4 to 7 and stays
        // there.
        Shop::ShopManagerEvents::OnGrantItemOnce.raise(Items::Key, 3, "wheel1/0", [&](bool ok) { answers.push_back(ok); });
        settle();
    }
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(storedInt("ticket/tkey"), 7);
    start();
    // The id has to be remembered in the store, since this manager is a new one. No callback is
    // passed, so the grant must also work without one.
    Shop::ShopManagerEvents::OnGrantItemOnce.raise(Items::Key, 3, "wheel1/0", {});
    settle();
    EXPECT_EQ(storedInt("ticket/tkey"), 7);
}

TEST_F(TicketManagerTest, DeveloperKeysAreForDevelopmentBuildsAndAdministrators) {
#ifdef NDEBUG
    const bool development = false;
#else
    const bool development = true;
#endif
    // In a development build both rounds expect the 50 extra keys, 1 + 50 = 51; in a release build
    // only the administrator's round does.
    for (const bool admin : {false, true}) {
        store.stored.clear();
        player(1, 0);
        start();
        Admin::AdminManagerEvents::OnIsSignedInAdmin.attach(this, [admin] { return admin; });
        ticket->TestAddTicketKey();
        settle();
        // Detached within the round, so the next round's answer is the only one attached.
        Admin::AdminManagerEvents::OnIsSignedInAdmin.detachAll(this);
        EXPECT_EQ(storedInt("ticket/tkey"), development || admin ? 51 : 1) << "admin " << admin;
    }
}

TEST_F(TicketManagerTest, TheCountdownStopsAtZero) {
    Testing::EventSpy<decltype(UIManagerEvents::OnRefreshTicketEventDate)> dates{UIManagerEvents::OnRefreshTicketEventDate};
    // 26 hours before the event's end, hence "1d 2h". The second date lies four days past it,
    // where an unclamped difference would show negative numbers.
    now = At("2026:12:30 08:00");
    start();
    open();
    EXPECT_EQ(std::get<0>(dates.last()), "1d 2h");
    now = At("2027:01:04 08:00");
    open();
    EXPECT_EQ(std::get<0>(dates.last()), "0d 0h");
}

// The keys counted into the steps when the panel opens, second by second.
TEST_F(TicketManagerTest, OpeningThePanelCountsTheKeysIntoTheStepsItUnlocked) {
    player(5, 0);
    start();
    ticket->ticketRequiredKeys = std::vector<int>(TicketManager::kSteps, 2);
    Testing::EventSpy<decltype(TicketManager::OnTicketProgress)> progress{TicketManager::OnTicketProgress};
    open();
    driver.advanceSeconds(5.0);
    // Renders the progress events from index from on as "step:counted/required", so a later check
    // can pass over those already compared.
    auto shown = [&](std::size_t from) {
        std::vector<std::string> out;
        for (std::size_t i = from; i < progress.count(); ++i) {
            const auto& p = std::get<0>(progress.calls()[i]);
            out.push_back(std::to_string(p.step) + ":" + std::to_string(p.counted) + "/" + std::to_string(p.required));
        }
        return out;
    };
    // Five keys held before: steps 0 and 1 fill and the key left over shows
    // in step 2, as stored. (The counting once spent a key on each step's
    // empty start and ended on 1:2/2 with the key left unshown.)
    EXPECT_EQ(ticket->ticketStep, 2);
    EXPECT_EQ(ticket->keyCount, 1);
    EXPECT_EQ(shown(0), (std::vector<std::string>{"0:0/2", "0:1/2", "0:2/2", "1:0/2", "1:1/2", "1:2/2", "2:0/2", "2:1/2"}));
    // Nothing new to unlock: the key left is counted into step 2; an opening
    // stops the counting of the one before it.
    const std::size_t before = progress.count();
    open();
    open();
    driver.advanceSeconds(5.0);
    // The first opening gets no further than its 2:0/2. Had its counting gone on beside the second
    // one's, 2:1/2 would appear twice.
    EXPECT_EQ(shown(before), (std::vector<std::string>{"2:0/2", "2:0/2", "2:1/2"}));
}

// The opening's counting keeps the list on the step it counts, frames that
// step, and once the keys held before are counted in, fills the connectors
// of the steps they opened one by one and frames the step counted next.
TEST_F(TicketManagerTest, OpeningThePanelFillsTheConnectorsOfTheStepsItOpenedAndFramesTheNextStep) {
    player(5, 0);
    start();
    ticket->ticketRequiredKeys = std::vector<int>(TicketManager::kSteps, 2);
    using Move = TicketManager::FrameMove;
    std::vector<std::string> shown;
    auto record = [&](std::string what) { shown.push_back(std::move(what)); };
    // Only its address matters: it is the owner under which the handlers are attached and later
    // detached.
    int owner = 0;
    // The handlers hold references to this test's locals and the events outlive the test, so the
    // detaching at the end must be reached. Use EXPECT in this test rather than ASSERT, which
    // would return early and leave them attached.
    UIManagerEvents::OnFocusTicket.attach(&owner, [&](int row, auto, float delay) {
        record("focus " + std::to_string(row) + (delay > 0 ? " late" : ""));
    });
    TicketManager::OnTicketFrame.attach(&owner, [&](int row, Move move) {
        record(std::string(move == Move::Display ? "frame " : move == Move::Open ? "open " : "close ") + std::to_string(row));
    });
    TicketManager::OnTicketStepCounted.attach(&owner, [&](int step) { record("counted " + std::to_string(step)); });
    std::vector<int> connectorsWhenFilled;
    TicketManager::OnTicketConnectorFilled.attach(&owner, [&](int step) {
        record("connector " + std::to_string(step));
        // Taken at the moment of the event: the manager raises its count first, so a listener
        // already sees the filled connector included, 1 and then 2.
        connectorsWhenFilled.push_back(ticket->connectorsShown);
    });
    open();
    // Counting: the connectors show only the steps open before.
    EXPECT_EQ(ticket->ticketStep, 2);
    EXPECT_EQ(ticket->connectorsShown, 0);
    driver.advanceSeconds(5.0);
    // Steps 0 and 1 are counted, while step 2 is not, since it holds 1 of its 2 keys. The frame
    // closes on step 0 where it stood, and opens on step 2 only after both connectors are filled.
    EXPECT_EQ(shown, (std::vector<std::string>{"focus 0", "frame 0", "counted 0", "counted 1", "close 0", "connector 0",
                                               "focus 0 late", "connector 1", "focus 1 late", "focus 2 late", "open 2"}));
    EXPECT_EQ(connectorsWhenFilled, (std::vector<int>{1, 2}));
    EXPECT_EQ(ticket->connectorsShown, 2);
    UIManagerEvents::OnFocusTicket.detachAll(&owner);
    TicketManager::OnTicketFrame.detachAll(&owner);
    TicketManager::OnTicketStepCounted.detachAll(&owner);
    TicketManager::OnTicketConnectorFilled.detachAll(&owner);
}

// Puts a scripted store behind the purchasing layer for the length of a test.
class TicketGoldPassTest : public TicketManagerTest {
protected:
    // purchases is declared below but is already built here, as members are initialized before the
    // constructor's body runs.
    TicketGoldPassTest() { Platform::Purchasing::UseStore(purchases); }
    // The store is set for the whole process, so it is taken out again before purchases is
    // destroyed and the next test starts.
    ~TicketGoldPassTest() override { Platform::Purchasing::UseStore(nullptr); }
    std::shared_ptr<Platform::ScriptedPurchaseStore> purchases = std::make_shared<Platform::ScriptedPurchaseStore>();
};

TEST_F(TicketGoldPassTest, TheGoldPassIsStoredOnlyForAConfirmedPurchase) {
    Platform::StoreInitResult catalogue;
    Platform::Product pass;
    pass.id = TicketManager::kGoldPassProduct;
    pass.availableToPurchase = true;
    pass.metadata.localizedPriceString = "₺179,99";
    catalogue.products = {pass};
    // Answered before the IAPManager exists, so the product is known whenever it initializes the
    // store.
    purchases->AnswerInitializeWith(catalogue);
    // The purchase runs through the game's own ShopManager and IAPManager; only the store behind
    // them is scripted.
    GameObject::Create("ShopManager")->AddComponent<Shop::ShopManager>();
    GameObject::Create("IAPManager")->AddComponent<IAPManager>();
    Testing::EventSpy<decltype(TimeManagerEvents::OnUpdateMaxLife)> maxLife{TimeManagerEvents::OnUpdateMaxLife};
    Testing::EventSpy<decltype(DailySpinEvents::OnSpinTicketActiveted)> spin{DailySpinEvents::OnSpinTicketActiveted};
    player(0, 0);
    start();
    settle();

    ticket->BuyGoldTicket();
    // Gives the request time to reach the store; FinishPurchase has to find it waiting there,
    // which the assertion checks.
    driver.advance(2);
    ASSERT_TRUE(purchases->FinishPurchase(Platform::StoreFailure::UserCancelled));
    settle();
    EXPECT_EQ(storedInt("ticket/ga"), 0);
    EXPECT_FALSE(ticket->isActivated);

    // The cancelled attempt must not block this one.
    ticket->BuyGoldTicket();
    driver.advance(2);
    ASSERT_TRUE(purchases->FinishPurchase());
    settle();
    EXPECT_EQ(storedInt("ticket/ga"), 1);
    EXPECT_TRUE(ticket->isActivated);
    // The pass reaches beyond the ticket panel: storing it raises the life limit to 8, turns on
    // the spin ticket and hides the purchase button.
    EXPECT_EQ(std::get<0>(maxLife.last()), 8);
    EXPECT_EQ(std::get<0>(spin.last()), true);
    EXPECT_EQ(std::get<0>(purchaseButton.last()), false);
    // The purchase must also be completed with the store, since app stores deliver an unfinished
    // one again.
    EXPECT_TRUE(purchases->Unfinished().empty());
}

} // namespace
