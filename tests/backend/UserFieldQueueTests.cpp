// The writes of one user-record field go out one at a time, each computed
// from the value confirmed when it is sent.

#include "backend/FieldWriteStub.h"
#include "backend/UserFieldQueue.h"
#include "platform/core/GameObject.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using Ostrel::Backend::UserFieldQueue;
using Ostrel::Platform::Component;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::GameObject;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::FieldWriteStub;

namespace {

// A stock kept the way the managers keep theirs: memory changes only when
// its write succeeds.
class StockHolder : public Component {
public:
    std::int64_t stock = 3;
    std::vector<bool> answers;
    // The lambda reads stock each time it is called, so the queue sees the holder's current value
    // and not a copy from construction. Both strings together form the key the tests look up,
    // "joker/uhc".
    UserFieldQueue queue{*this, "joker", "uhc", [this] { return stock; }};

    void Add(int amount) {
        // The amount is captured by value because the change may run long after Add has returned,
        // once earlier writes are answered.
        queue.Push([amount](std::int64_t confirmed) { return std::optional<std::int64_t>(confirmed + amount); },
                   [this](bool ok, std::int64_t written) {
                       answers.push_back(ok);
                       // Takes the written value as a whole instead of adding the amount again, so
                       // memory equals what the store accepted.
                       if (ok) stock = written;
                   });
    }
};

class UserFieldQueueTest : public EngineTest {
protected:
    FieldWriteStub store;
    StockHolder* holder = GameObject::Create("Holder")->AddComponent<StockHolder>();
};

TEST_F(UserFieldQueueTest, OverlappingChangesAllCountAndGoOutOneAtATime) {
    // Holding the answers keeps the first write in flight while the other two changes queue up
    // behind it.
    store.hold = true;
    holder->Add(5);
    holder->Add(-1);
    holder->Add(2);
    driver.advance(2);
    // Only the first is in flight; the others wait for its answer.
    ASSERT_EQ(store.count("joker/uhc"), 1);
    EXPECT_EQ(store.valuesOf("joker/uhc")[0], FieldValue(8));
    // Each round answers one write, then runs frames so that its completion arrives and the next
    // change can be sent.
    for (int i = 0; i < 3; ++i) {
        store.releaseNext();
        driver.advance(2);
    }
    // Each value builds on the one before: 3 + 5 = 8, 8 - 1 = 7, 7 + 2 = 9. Computed from the
    // stock at the time of each Add, they would have been 8, 2 and 5.
    EXPECT_EQ(store.valuesOf("joker/uhc"), (std::vector<FieldValue>{8, 7, 9}));
    EXPECT_EQ(holder->stock, 9);
    EXPECT_EQ(store.stored.at("joker/uhc"), FieldValue(9));
}

TEST_F(UserFieldQueueTest, AFailedWriteLeavesMemoryAndTheNextChangeBuildsOnTheConfirmedValue) {
    store.hold = true;
    holder->Add(5);
    holder->Add(1);
    driver.advance(2);
    store.releaseNext(false);
    driver.advance(2);
    EXPECT_EQ(holder->stock, 3);
    store.releaseNext();
    driver.advance(2);
    // The 8 was sent but refused, so the second change starts from 3 again and sends 3 + 1 = 4,
    // not 9.
    EXPECT_EQ(store.valuesOf("joker/uhc"), (std::vector<FieldValue>{8, 4}));
    EXPECT_EQ(holder->stock, 4);
    EXPECT_EQ(holder->answers, (std::vector<bool>{false, true}));
}

TEST_F(UserFieldQueueTest, SkippedChangesWriteNothingAndAnswersAfterTheOwnerIsGoneAreDropped) {
    // An empty optional means there is nothing to write. The queue is idle again as soon as Push
    // returns, with no frame run, and a null completion is accepted here.
    holder->queue.Push([](std::int64_t) { return std::optional<std::int64_t>(); }, nullptr);
    EXPECT_FALSE(holder->queue.Busy());
    EXPECT_EQ(store.count("joker/uhc"), 0);

    store.hold = true;
    holder->Add(1);
    // An assertion, because the rest only means something if a write is still unanswered when the
    // owner is destroyed.
    ASSERT_TRUE(holder->queue.Busy());
    Ostrel::Platform::Object::Destroy(holder->gameObject());
    driver.advance(2);
    store.releaseAll();
    driver.advance(3); // no completion reaches the destroyed holder
    SUCCEED();
}

// Stands outside the fixture so that no write stub exists, and therefore builds its own engine
// before creating the object.
TEST(UserFieldQueueAlone, WithNoDataLayerNothingIsWrittenAndTheChangeFails) {
    Ostrel::Platform::Engine engine({.seed = 1});
    auto* holder = GameObject::Create("Holder")->AddComponent<StockHolder>();
    holder->Add(1);
    holder->Add(1);
    // Both answers are there without running a frame, so the first failure does not leave the
    // second change waiting.
    EXPECT_EQ(holder->answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(holder->stock, 3);
    EXPECT_FALSE(holder->queue.Busy());
}

} // namespace

// ===== Once-only grants =====

class OnceGrantTest : public UserFieldQueueTest {
protected:
    // "landed", "known" or "failed" per push, in answer order.
    std::vector<std::string> outcomes;

    // Exactly one outcome is recorded per answered push. The "known" path leaves the stock alone,
    // since that grant has already been counted.
    void Grant(const std::string& id, int amount) {
        holder->queue.PushOnce(
            id, [amount](std::int64_t confirmed) { return std::optional<std::int64_t>(confirmed + amount); },
            [this](bool ok, std::int64_t written) {
                outcomes.push_back(ok ? "landed" : "failed");
                if (ok) holder->stock = written;
            },
            [this] { outcomes.push_back("known"); });
    }
};

TEST_F(OnceGrantTest, AGrantWritesItsValueAndItsIdInOneWriteAndCountsOnce) {
    Grant("t1/0", 2);
    driver.advance(2);
    ASSERT_EQ(store.batches.size(), 1u);
    EXPECT_EQ(store.batches[0], (std::vector<std::string>{"joker/uhc", "joker/uhcGrants"}));
    EXPECT_EQ(store.stored.at("joker/uhc"), FieldValue(5));
    EXPECT_EQ(store.stored.at("joker/uhcGrants"), FieldValue("t1/0"));

    // Asked again: answered inside the call, nothing written.
    Grant("t1/0", 2);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"landed", "known"}));
    driver.advance(2);
    // Writes are counted per field: the single batch holds two, the value and the id list, and the
    // repeated grant adds none.
    EXPECT_EQ(store.writes.size(), 2u);
    EXPECT_EQ(holder->stock, 5);
    EXPECT_TRUE(holder->queue.HasGrant("t1/0"));
}

TEST_F(OnceGrantTest, TheSameGrantQueuedTwiceLandsOnceAndPlainChangesStillCount) {
    store.hold = true;
    Grant("t1/0", 2);
    holder->Add(1);
    Grant("t1/0", 2);
    Grant("t2/0", 10);
    // Four rounds for four pushes, though only three of them send a write: 3 + 2 = 5, then 5 + 1 =
    // 6, then 6 + 10 = 16. The repeated "t1/0" is found to be known when its turn comes, as the
    // first one has landed by then.
    for (int i = 0; i < 4; ++i) {
        store.releaseNext();
        driver.advance(2);
    }
    EXPECT_EQ(outcomes, (std::vector<std::string>{"landed", "known", "landed"}));
    EXPECT_EQ(holder->stock, 3 + 2 + 1 + 10);
    EXPECT_EQ(store.stored.at("joker/uhcGrants"), FieldValue("t1/0,t2/0"));
    // The plain change wrote the stock alone.
    EXPECT_EQ(store.count("joker/uhc"), 3);
    EXPECT_EQ(store.count("joker/uhcGrants"), 2);
}

TEST_F(OnceGrantTest, AFailedGrantIsNotListedAndMayBeMadeAgain) {
    // Failing the value's key is enough to fail the grant, and its id must then stay off the list,
    // or the second attempt would be answered "known" and the player would lose the 2.
    store.failKey("joker/uhc");
    Grant("t1/0", 2);
    driver.advance(2);
    store.clearFailures();
    Grant("t1/0", 2);
    driver.advance(2);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failed", "landed"}));
    EXPECT_EQ(holder->stock, 5);
}

TEST_F(OnceGrantTest, TheListComesFromTheRecordAndKeepsTheLastSixteen) {
    // The stored list is text with commas between the ids, so "b" is recognised although this
    // queue never granted it.
    holder->queue.LoadGrants({{"joker/uhcGrants", "a,b"}, {"joker/uhc", 3}});
    Grant("b", 2);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"known"}));

    for (int i = 0; i < 20; ++i) Grant("g" + std::to_string(i), 1);
    // Grants go out one after another, so twenty of them need many frames; 60 allows three for
    // each.
    driver.advance(60);
    ASSERT_EQ(outcomes.size(), 21u);
    EXPECT_EQ(holder->stock, 3 + 20);
    std::string expected;
    // With "a", "b" and g0 to g19 there are 22 ids in order of arrival. Keeping sixteen drops the
    // six oldest, "a", "b" and g0 to g3, so the list starts at g4.
    for (int i = 4; i < 20; ++i) expected += (i == 4 ? "" : ",") + ("g" + std::to_string(i));
    EXPECT_EQ(store.stored.at("joker/uhcGrants"), FieldValue(expected));
    // Dropped from the list: no longer recognised.
    EXPECT_FALSE(holder->queue.HasGrant("g3"));
    EXPECT_TRUE(holder->queue.HasGrant("g4"));
}
