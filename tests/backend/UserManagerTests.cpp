// The user record and wallet: loading and a new player's defaults, the wallet
// protocol with overlapping and failing writes, the welcome balance, the
// motivation and game-series rules, the start step, the creation date, the
// user name and the administrator's coin control.

#include "backend/UserManager.h"

#include "backend/AdminManager.h"
#include "backend/BackendTest.h"
#include "backend/DataBaseManager.h"
#include "backend/DeviceManager.h"
#include "backend/FieldWriteStub.h"
#include "backend/TimeManager.h"
#include "foundation/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/device/Application.h"
#include "platform/device/Reachability.h"
#include "platform/ui/Label.h"
#include "platform/ui/InputField.h"
#include "support/EngineTest.h"
#include "support/EventSpy.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using Ostrel::Admin::AdminManager;
using Ostrel::GameManager::GameManager;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::InputField;
using Ostrel::Platform::LogType;
using Ostrel::Platform::Reachability;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::EventSpy;
using Ostrel::Testing::FieldWriteStub;
using Ostrel::User::UserManager;
using Ostrel::UserInterface::UIManager;

namespace {

// The wallet table and the queued-subtraction test look for this text in the error log, so a
// change to the manager's wording has to be made here as well. It says that the amount to be taken
// is more than the coins held.
const char* kCoinRefusal = "Hata: Çıkarılmak istenen miktar mevcut coin miktarından daha fazla.";
const char* kStarRefusal = "Hata: Çıkarılmak istenen miktar mevcut star miktarından daha fazla.";

// Unpacks the one-element argument tuple of each recorded call, in call order, so a whole run of
// openings (true) and closings (false) can be compared with a plain list.
std::vector<bool> Overlay(const EventSpy<UIManager::GameControlDataLoadPanel>& spy) {
    std::vector<bool> out;
    for (const auto& [on] : spy.calls()) out.push_back(on);
    return out;
}

// Shared setup for the tests that run the manager against a stubbed store. Reachability and
// GameManager::instance are static and outlive a test, so both are reset before and after; a test
// that ends offline would otherwise change the next one.
class UserManagerTest : public EngineTest {
protected:
    UserManagerTest() {
        Reachability::SetOffline(false);
        GameManager::instance = nullptr;
    }
    ~UserManagerTest() override {
        Reachability::SetOffline(false);
        GameManager::instance = nullptr;
    }

    // The manager, loaded with `record` and past its start step.
    UserManager* make(const FieldMap& record) {
        GameObject* go = GameObject::Create("UserManager");
        UserManager* user = go->AddComponent<UserManager>();
        // The component has to exist before the record is raised, or its handler would not be
        // there to hear it. The frames come after the record because the start step works on
        // loaded values: a stored motivation of 20 becomes 15 only if it was read first.
        DataBaseManager::OnDataLoaded.raise(record);
        driver.advance(2);
        return user;
    }

    // An existing player with every key this manager reads.
    static FieldMap Player(int coin, int star, int motivation = 50, std::string series = "") {
        // The creation date is part of the record because its presence is what keeps the manager
        // from writing a new one. The default motivation of 50 is above zero, so a start with it
        // writes once; tests that count writes take that into account.
        return {{"general/gs", series},       {"general/coin", coin},        {"general/star", star},
                {"general/motivation", motivation}, {"general/upn", "Ada"},  {"general/upp", ""},
                {"general/creatin_date", std::int64_t{1'700'000'000}}, {"general/pl", "Android"}};
    }

    // The game manager's error panels, so the no-internet panel can be seen.
    struct Panels {
        GameObject* errorPanel;
        GameObject* noInternet;
    };
    // The host is switched off before the component goes on and the instance is set by hand, so
    // nothing here rests on the game manager's own start-up. Both panels begin hidden, which means
    // a visible one later was opened by the operation under test.
    Panels errorPanels() {
        GameObject* host = GameObject::Create("GameManager");
        host->SetActive(false);
        GameManager* manager = host->AddComponent<GameManager>();
        Panels panels{GameObject::Create("ErrorPanel"), GameObject::Create("NoInternetPanel")};
        panels.errorPanel->SetActive(false);
        panels.noInternet->SetActive(false);
        manager->errorPanel = panels.errorPanel;
        manager->noInternetPanel = panels.noInternet;
        GameManager::instance = manager;
        return panels;
    }

    // Answers the manager's writes and keeps them for inspection: `stored` has what succeeded,
    // while count() and valuesOf() include failed attempts too. Tests that loop over rows declare
    // another stub inside the loop, so each row starts with empty lists.
    FieldWriteStub store;
};

// ===== Loading =====

TEST_F(UserManagerTest, NewPlayerGetsEveryDefaultAndTheWelcomeBalance) {
    // The spies are attached before the manager loads, since the counters are first raised while
    // the record is handled.
    EventSpy coinText(UIManager::OnCoinText);
    EventSpy starText(UIManager::OnStarText);
    EventSpy overlay(UIManager::OnControlDataLoadPanel);
    UserManager* user = make(FieldMap{});

    const std::pair<const char*, FieldValue> defaults[] = {
        {"general/gs", ""},         {"general/coin", 2000}, {"general/star", 0}, {"general/upn", ""},
        {"general/upp", ""},        {"general/pl", "Android"},
    };
    for (const auto& [key, value] : defaults) {
        // An ASSERT rather than an EXPECT, so the lookup in the next step is never made for a key
        // that was not written.
        ASSERT_TRUE(store.stored.contains(key)) << key;
        EXPECT_EQ(store.stored.at(key), value) << key;
    }
    // Written at load (5), then the start rule takes 5 off and writes 0.
    EXPECT_EQ(store.valuesOf("general/motivation"), (std::vector<FieldValue>{5, 0}));
    EXPECT_EQ(user->coinCount, 2000);
    EXPECT_EQ(user->starCount, 0);
    EXPECT_EQ(coinText.last(), std::make_tuple(2000));
    EXPECT_EQ(starText.last(), std::make_tuple(0));
    EXPECT_EQ(overlay.count(), 0u); // the welcome does not hold the player

    // The creation date is the fetched server time, once.
    driver.advanceSeconds(5.0);
    // Time passing is not enough to produce a date; the manager waits for a fetch. The second
    // fetch, 500 seconds later, must then leave the first value in place.
    EXPECT_EQ(store.count("general/creatin_date"), 0);
    TimeManager::OnServerTimeFetched.raise(1'750'000'000);
    driver.advance(2);
    EXPECT_EQ(store.stored.at("general/creatin_date"), FieldValue(std::int64_t{1'750'000'000}));
    TimeManager::OnServerTimeFetched.raise(1'750'000'500);
    driver.advance(2);
    EXPECT_EQ(store.count("general/creatin_date"), 1);
}

// The creation date used to be the clock before its first fetch.
TEST_F(UserManagerTest, FailedCreationDateIsWrittenWithTheNextFetchedTime) {
    store.failKey("general/creatin_date");
    make(FieldMap{});
    TimeManager::OnServerTimeFetched.raise(1'750'000'000);
    driver.advance(2);
    EXPECT_FALSE(store.stored.contains("general/creatin_date"));
    store.clearFailures();
    TimeManager::OnServerTimeFetched.raise(1'750'000'900);
    driver.advance(2);
    // The value is that of the second fetch, 1'750'000'900, and not the earlier time kept back for
    // a retry.
    EXPECT_EQ(store.stored.at("general/creatin_date"), FieldValue(std::int64_t{1'750'000'900}));
}

TEST_F(UserManagerTest, ExistingPlayerIsReadWithoutWritingDefaults) {
    EventSpy coinText(UIManager::OnCoinText);
    UserManager* user = make(Player(1234, 17, 40, "0,1"));
    EXPECT_EQ(user->coinCount, 1234);
    EXPECT_EQ(user->starCount, 17);
    EXPECT_EQ(user->_userName, "Ada");
    EXPECT_EQ(coinText.last(), std::make_tuple(1234));
    // Motivation is left out of this list on purpose: the start rule changes it for existing
    // players too, here from 40 to 35.
    for (const char* key : {"general/gs", "general/coin", "general/star", "general/upn", "general/upp",
                            "general/creatin_date", "general/pl"}) {
        EXPECT_EQ(store.count(key), 0) << key;
    }
    // A fetched time must not replace the date that came with the record.
    TimeManager::OnServerTimeFetched.raise(1'750'000'000);
    driver.advance(2);
    EXPECT_EQ(store.count("general/creatin_date"), 0);
}

// A streak is the run of equal results at the end of the series: 1 counts as a win and 0 as a
// loss. For "0,1,1" the last two entries are 1, so there are 2 wins and no losses. A series that
// ends in another value, such as 2, has neither.
TEST_F(UserManagerTest, StoredSeriesIsParsedAndItsStreaksCounted) {
    struct Row {
        const char* text;
        std::vector<int> series;
        int wins;
        int losses;
    };
    // Pieces that are not whole numbers are dropped and the rest keep their order. Blanks and a
    // leading plus are accepted, and empty pieces are skipped. 2147483648 is one more than an int
    // can hold, so it is dropped too and not wrapped to a negative number.
    const Row rows[] = {
        {"1,0,x,2", {1, 0, 2}, 0, 0},  {"0,1,1", {0, 1, 1}, 2, 0},      {"1,0,0", {1, 0, 0}, 0, 2},
        {"", {}, 0, 0},                {" 1, 1 ,+1", {1, 1, 1}, 3, 0},   {"2147483648,1", {1}, 1, 0},
        {",,0", {0}, 0, 1},            {"-1,0", {-1, 0}, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        FieldWriteStub rowStore;
        UserManager* user = make(Player(0, 0, 0, row.text));
        EXPECT_EQ(user->gameSeries, row.series);
        EXPECT_EQ(user->winSeries, row.wins);
        EXPECT_EQ(user->loseSeries, row.losses);
        // Reading does not tidy the store: "1,0,x,2" stays as it was, although memory holds only
        // three entries.
        EXPECT_EQ(rowStore.count("general/gs"), 0);
        // The events are static, so a manager left over from this row would also hear the next
        // row's record. The extra frame lets the destruction take effect.
        GameObject::Destroy(user->gameObject());
        driver.advance(1);
    }
}

// ===== Wallet =====

TEST_F(UserManagerTest, WalletOperationsFollowTheProtocol) {
    // Each operation stands for one static event of the manager. The NoVisual forms change the
    // balance in the same way but must leave the counter event silent.
    enum class Op { AddCoins, AddCoinsNoVisual, SubtractCoins, AddStar, AddStarNoVisual, SubtractStar };
    struct Row {
        const char* name;
        Op op;
        int amount;
        // Makes both balance keys fail and takes the device offline for the row.
        bool fails;
        int coins; // after
        int stars; // after
        // Empty means that no successful write is expected: the operation was either refused
        // before it reached the store or failed there.
        std::optional<std::pair<const char*, int>> written;
        // Empty means the counter event must not be raised at all. That differs from 0, which is
        // expected when the whole balance is spent.
        std::optional<int> coinCounter;
        std::optional<int> starCounter;
        // An operation that reaches the store opens the overlay and closes it again, also when the
        // write fails. A refused one never opens it, so its list is empty.
        std::vector<bool> overlay;
        const char* logged; // at info level, or the error text
        bool error;
    };
    // Every row starts with 500 coins and 10 stars.
    const Row rows[] = {
        {"coins added", Op::AddCoins, 100, false, 600, 10, {{"general/coin", 600}}, 600, {}, {true, false}, "Coin Added", false},
        {"coins added without the counter", Op::AddCoinsNoVisual, 250, false, 750, 10, {{"general/coin", 750}}, {}, {}, {true, false}, "Coin Added", false},
        {"coins subtracted", Op::SubtractCoins, 200, false, 300, 10, {{"general/coin", 300}}, 300, {}, {true, false}, "Coin Sub - 200", false},
        {"exactly the balance passes", Op::SubtractCoins, 500, false, 0, 10, {{"general/coin", 0}}, 0, {}, {true, false}, "Coin Sub - 500", false},
        {"more than the balance is refused", Op::SubtractCoins, 501, false, 500, 10, {}, {}, {}, {}, kCoinRefusal, true},
        {"stars added", Op::AddStar, 3, false, 500, 13, {{"general/star", 13}}, {}, 13, {true, false}, "Star Added", false},
        {"stars added without the counter", Op::AddStarNoVisual, 1, false, 500, 11, {{"general/star", 11}}, {}, {}, {true, false}, "Star Added", false},
        {"stars subtracted", Op::SubtractStar, 10, false, 500, 0, {{"general/star", 0}}, {}, 0, {true, false}, "Star Sub", false},
        {"more stars than held are refused", Op::SubtractStar, 11, false, 500, 10, {}, {}, {}, {}, kStarRefusal, true},
        // A negative amount would turn a purchase into a grant.
        {"a negative add is refused", Op::AddCoins, -5, false, 500, 10, {}, {}, {}, {}, "negative amount", true},
        {"a negative subtraction is refused", Op::SubtractCoins, -5, false, 500, 10, {}, {}, {}, {}, "negative amount", true},
        {"a negative star subtraction is refused", Op::SubtractStar, -1, false, 500, 10, {}, {}, {}, {}, "negative amount", true},
        {"a failed write keeps the balance", Op::AddCoins, 100, true, 500, 10, {}, {}, {}, {true, false}, "Failed to update General Coin", true},
        {"a failed star write keeps the balance", Op::SubtractStar, 5, true, 500, 10, {}, {}, {}, {true, false}, "Failed to update General Star", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FieldWriteStub rowStore;
        Reachability::SetOffline(row.fails); // so the no-internet panel stays up to be seen
        Panels panels = errorPanels();
        UserManager* user = make(Player(500, 10));
        // The spies, the cleared log and the write count all come after loading. Loading raises
        // counters and writes fields of its own, and those must not be counted as the operation's.
        EventSpy coinText(UIManager::OnCoinText);
        EventSpy starText(UIManager::OnStarText);
        EventSpy overlay(UIManager::OnControlDataLoadPanel);
        log.clear();
        const std::size_t before = rowStore.writes.size();
        // The failure is set up after loading so that it strikes the wallet write alone.
        if (row.fails) {
            rowStore.failKey("general/coin");
            rowStore.failKey("general/star");
        }
        switch (row.op) {
        case Op::AddCoins: UserManager::OnAddCoins.raise(row.amount); break;
        case Op::AddCoinsNoVisual: UserManager::OnAddCoinsNoVisual.raise(row.amount); break;
        case Op::SubtractCoins: UserManager::OnSubtractCoins.raise(row.amount); break;
        case Op::AddStar: UserManager::OnAddStar.raise(row.amount); break;
        case Op::AddStarNoVisual: UserManager::OnAddStarNoVisual.raise(row.amount); break;
        case Op::SubtractStar: UserManager::OnSubtractStar.raise(row.amount); break;
        }
        // Memory changes only once the store has answered.
        EXPECT_EQ(user->coinCount, 500);
        EXPECT_EQ(user->starCount, 10);
        driver.advance(2);

        EXPECT_EQ(user->coinCount, row.coins);
        EXPECT_EQ(user->starCount, row.stars);
        EXPECT_EQ(UserManager::OnGetCurrentCoinCount.raise(), row.coins);
        EXPECT_EQ(UserManager::OnGetCurrentStarCount.raise(), row.stars);
        if (row.written) {
            // One more write than before, so an operation touches its own balance and nothing
            // else.
            ASSERT_EQ(rowStore.writes.size(), before + 1);
            EXPECT_EQ(rowStore.stored.at(row.written->first), FieldValue(row.written->second));
        } else if (!row.fails) {
            // Reached by refused rows, which must not even attempt a write. Failing rows do
            // attempt one, so this check does not apply to them.
            EXPECT_EQ(rowStore.writes.size(), before);
        }
        EXPECT_EQ(coinText.count(), row.coinCounter ? 1u : 0u);
        if (row.coinCounter) EXPECT_EQ(coinText.last(), std::make_tuple(*row.coinCounter));
        EXPECT_EQ(starText.count(), row.starCounter ? 1u : 0u);
        if (row.starCounter) EXPECT_EQ(starText.last(), std::make_tuple(*row.starCounter));
        EXPECT_EQ(Overlay(overlay), row.overlay);
        EXPECT_EQ(log.count(row.error ? LogType::Error : LogType::Info, row.logged), 1);
        // A refusal is logged as an error but is no connection problem, so it leaves this panel
        // hidden; it shows for the failing rows only.
        EXPECT_EQ(panels.noInternet->activeSelf(), row.fails);

        GameObject::Destroy(user->gameObject());
        driver.advance(1);
        Reachability::SetOffline(false);
    }
}

// Two grants that overlapped used to carry the balance of their own start,
// so the later write lost the earlier grant in the store.
TEST_F(UserManagerTest, OverlappingWritesOfOneBalanceBothCount) {
    UserManager* user = make(Player(100, 10));
    EventSpy overlay(UIManager::OnControlDataLoadPanel);
    // While held, writes stay unanswered until the test releases them, which keeps the first grant
    // open as the others arrive.
    store.hold = true;
    UserManager::OnAddCoins.raise(50);          // a chest sale
    UserManager::OnAddCoinsNoVisual.raise(30);  // a level's coins, meanwhile
    UserManager::OnAddStarNoVisual.raise(1);    // another balance goes its own way
    driver.advance(2);
    // Only the first grant, 100 + 50, has been sent. The second waits for the answer because its
    // total depends on it. The star write has already gone out, since each balance has its own
    // queue.
    EXPECT_EQ(store.valuesOf("general/coin"), (std::vector<FieldValue>{150}));
    EXPECT_EQ(store.count("general/star"), 1);
    EXPECT_TRUE(user->HasPendingCoinWrite());

    store.releaseAll();
    driver.advance(2);
    EXPECT_EQ(user->coinCount, 150);
    EXPECT_EQ(user->starCount, 11);
    // The answer confirms 150 and at once lets the next change go out, worked out from that
    // confirmed value: 150 + 30 = 180. Memory still shows 150, as the new write is itself held.
    EXPECT_EQ(store.valuesOf("general/coin"), (std::vector<FieldValue>{150, 180}));
    store.releaseAll();
    driver.advance(2);
    EXPECT_EQ(user->coinCount, 180);
    EXPECT_EQ(store.stored.at("general/coin"), FieldValue(180));
    EXPECT_FALSE(user->HasPendingCoinWrite());
    // Each operation opens and closes the overlay once. All three openings come first, so a queued
    // change opens it when it is raised and not when its own write begins.
    EXPECT_EQ(Overlay(overlay), (std::vector<bool>{true, true, true, false, false, false}));
}

// A queued change is kept as a difference and not as a ready total. The first write, 100 + 50 =
// 150, fails, so the confirmed balance stays 100 and the second sends 100 + 30 = 130. A total
// fixed at the start would have stored 180 and granted the lost 50.
TEST_F(UserManagerTest, WriteAfterAFailureStartsFromTheConfirmedBalance) {
    UserManager* user = make(Player(100, 10));
    store.hold = true;
    UserManager::OnAddCoins.raise(50);
    UserManager::OnAddCoins.raise(30);
    store.releaseNext(false);
    driver.advance(2);
    EXPECT_EQ(user->coinCount, 100);
    EXPECT_EQ(store.valuesOf("general/coin"), (std::vector<FieldValue>{150, 130}));
    store.releaseAll();
    driver.advance(2);
    EXPECT_EQ(user->coinCount, 130);
    EXPECT_EQ(store.stored.at("general/coin"), FieldValue(130));
}

// A subtraction is checked against the balance less what is already on its way out. After the
// first 60 only 40 of the 100 are free, so the second 60 is refused while the 40 passes and leaves
// 0. The refusal comes within the raise, before a frame has run.
TEST_F(UserManagerTest, QueuedSubtractionsAreSpokenForBeforeTheyAreStored) {
    UserManager* user = make(Player(100, 10));
    store.hold = true;
    UserManager::OnSubtractCoins.raise(60);
    UserManager::OnSubtractCoins.raise(60); // would take the balance below zero
    EXPECT_EQ(log.count(LogType::Error, kCoinRefusal), 1);
    UserManager::OnSubtractCoins.raise(40);
    store.releaseAll();
    driver.advance(2);
    // A second release is needed because the queued write reaches the store only after the first
    // has been answered.
    store.releaseAll();
    driver.advance(2);
    EXPECT_EQ(user->coinCount, 0);
    EXPECT_EQ(store.valuesOf("general/coin"), (std::vector<FieldValue>{40, 0}));
}

// A purchase hands its goods over only once the coins are paid: the payer
// hears the write's outcome, or a refusal at once.
TEST_F(UserManagerTest, APurchaseLearnsWhetherItsCoinsWerePaid) {
    UserManager* user = make(Player(1000, 10));
    EventSpy overlay(UIManager::OnControlDataLoadPanel);
    std::vector<bool> outcomes;
    // Collects the answers in the order they arrive, so the list shows both what each payer was
    // told and when.
    auto record = [&outcomes](bool paid) { outcomes.push_back(paid); };
    store.hold = true;
    UserManager::OnSpendCoins.raise(900, record);
    UserManager::OnSpendCoins.raise(900, record); // the first one already spoke for the coins
    UserManager::OnSpendCoins.raise(-5, record);
    // The first payment has no entry yet, as its write is still held. Both entries belong to the
    // later two calls.
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false})) << "refusals are told at once";
    EXPECT_TRUE(user->HasPendingCoinWrite());
    store.releaseNext(false);
    driver.advance(2);
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(user->coinCount, 1000) << "a failed payment takes nothing";
    // The failed payment no longer ties up its 900, so the same amount is accepted now and leaves
    // 1000 - 900 = 100.
    UserManager::OnSpendCoins.raise(900, record);
    store.releaseAll();
    driver.advance(2);
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(user->coinCount, 100);
    // Two pairs for the two payments that reached the store; the refused calls add nothing.
    EXPECT_EQ(Overlay(overlay), (std::vector<bool>{true, false, true, false})) << "every opening is closed";
}

// A renovation pays its stars and records what they bought in one write of
// the "general" document: both land, or neither.
TEST_F(UserManagerTest, AStarSpendCarriesTheFieldItBoughtInOneWrite) {
    UserManager* user = make(Player(1000, 3));
    std::vector<bool> outcomes;
    auto record = [&outcomes](bool paid) { outcomes.push_back(paid); };
    // The field is named without its document: "ap" ends up as "general/ap". Four stars are asked
    // for and three are held, so no batch may be sent.
    UserManager::OnSpendStarsWithField.raise(4, "ap", "0-1100000000", record);
    EXPECT_EQ(outcomes, (std::vector<bool>{false})) << "too few stars: refused at once";
    EXPECT_TRUE(store.batches.empty());

    // Only the star key is made to fail, yet the field bought with it must stay unwritten as well.
    // Two separate writes would have stored the progress without payment.
    store.failKey("general/star");
    UserManager::OnSpendStarsWithField.raise(2, "ap", "0-1100000000", record);
    driver.advance(3);
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false}));
    EXPECT_EQ(user->starCount, 3);
    EXPECT_EQ(store.stored.count("general/ap"), 0u) << "the failed write took the progress with it";

    store.clearFailures();
    // Spending exactly what is held is allowed, 3 of 3, and leaves 0.
    UserManager::OnSpendStarsWithField.raise(3, "ap", "0-1110000000", record);
    driver.advance(3);
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(user->starCount, 0);
    ASSERT_FALSE(store.batches.empty());
    // Both keys in the same batch are the proof that they travelled together; the stored values
    // alone would look the same after two separate writes.
    EXPECT_EQ(store.batches.back(), (std::vector<std::string>{"general/ap", "general/star"}));
    EXPECT_EQ(store.stored.at("general/ap").AsText(), "0-1110000000");
    EXPECT_EQ(store.stored.at("general/star").AsInteger(), 0);
}

// A failed first write of the welcome balance used to leave the key missing
// for the run, and the next grant then stored the grant alone.
TEST_F(UserManagerTest, WelcomeBalanceIsRetriedAndLaterChangesWaitForIt) {
    store.failKey("general/coin");
    Reachability::SetOffline(true);
    UserManager* user = make(FieldMap{});
    // The welcome balance counts in memory only once the store has confirmed it, so a failed write
    // leaves 0.
    EXPECT_EQ(user->coinCount, 0);
    EXPECT_EQ(store.count("general/coin"), 1);

    UserManager::OnAddCoins.raise(100);
    driver.advanceSeconds(12.0);
    EXPECT_EQ(store.count("general/coin"), 1); // offline: no retry, the grant waits

    store.clearFailures();
    Reachability::SetOffline(false);
    driver.advanceSeconds(5.5);
    // The attempts in order: the failed welcome, its retry once the connection is back, then the
    // waiting grant on top, 2000 + 100. Had the grant gone first, it would have been worked out
    // from 0 and stored as 100.
    EXPECT_EQ(store.valuesOf("general/coin"), (std::vector<FieldValue>{2000, 2000, 2100}));
    EXPECT_EQ(user->coinCount, 2100);
    EXPECT_EQ(store.stored.at("general/coin"), FieldValue(2100));
}

TEST_F(UserManagerTest, AdministratorResetBecomesTheConfirmedBalance) {
    UserManager* user = make(Player(7777, 40));
    GameManager::OnResetValue.raise("general", "coin", FieldValue(2000));
    GameManager::OnResetValue.raise("general", "star", FieldValue(0));
    // The reset takes effect within the raise, without a frame or a write answer in between.
    EXPECT_EQ(user->coinCount, 2000);
    EXPECT_EQ(user->starCount, 0);
    UserManager::OnAddCoins.raise(5);
    driver.advance(2);
    // The grant builds on the reset value, 2000 + 5, and not on the 7777 that was loaded.
    EXPECT_EQ(store.stored.at("general/coin"), FieldValue(2005));
}

// The coin control used to grant to anyone who reached it.
TEST_F(UserManagerTest, AdminCoinsOnlyForAnAdministrator) {
    UserManager* user = make(Player(100, 0));
    // With no handler attached to the administrator query the answer counts as no, so the grant is
    // refused with a warning.
    user->AdminAdCoin();
    driver.advance(2);
    EXPECT_EQ(store.count("general/coin"), 0);
    EXPECT_EQ(user->coinCount, 100);
    EXPECT_EQ(log.count(LogType::Warning, "AdminAdCoin refused"), 1);

    bool admin = false;
    // The handler reads `admin` by reference, so the same one can first answer no and later yes.
    AdminManager::OnIsSignedInAdmin.attach(this, [&admin] { return admin; });
    user->AdminAdCoin();
    driver.advance(2);
    EXPECT_EQ(store.count("general/coin"), 0);
    admin = true;
    user->AdminAdCoin();
    driver.advance(2);
    EXPECT_EQ(user->coinCount, 10100);
    // The event is static and the handler refers to a local variable, so it has to be detached
    // before the test ends.
    AdminManager::OnIsSignedInAdmin.detachAll(this);
}

// ===== Motivation =====

TEST_F(UserManagerTest, MotivationMovesWithResultsWithinItsBounds) {
    struct Row {
        int start;
        int count;
        int result;
    };
    // A count of 0 takes 10 off, 1 adds 5, and the other counts tried here leave the value alone;
    // the result is then kept within 0 to 100. So 3 - 10 = -7 becomes 0, and 98 + 5 = 103 becomes
    // 100. The last two rows show that a value already out of range is pulled back even without a
    // change.
    const Row rows[] = {
        {3, 0, 0}, {50, 0, 40}, {98, 1, 100}, {50, 1, 55}, {100, 1, 100}, {50, 7, 50}, {120, 2, 100}, {-4, 2, 0},
    };
    // A stored motivation of 0 makes the start step write nothing, so the total at the end counts
    // the rows alone.
    UserManager* user = make(Player(0, 0, 0));
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.start << " with " << row.count);
        user->motivation = row.start;
        UserManager::OnUpdateMotivation.raise(row.count);
        EXPECT_EQ(UserManager::OnGetMotivation.raise(), row.result);
        EXPECT_EQ(store.valuesOf("general/motivation").back(), FieldValue(row.result));
    }
    // One write for each result, also where the value did not move, as with 100 staying 100.
    EXPECT_EQ(store.count("general/motivation"), static_cast<int>(std::size(rows)));
}

TEST_F(UserManagerTest, EachStartTakesFiveOffAndANewDayStartsAgainAtFive) {
    struct Row {
        int stored;
        std::vector<FieldValue> written;
    };
    // The start rule stops at 0, so 3 becomes 0 and not -2. A value that is already 0 causes no
    // write at all.
    const Row rows[] = {{3, {0}}, {0, {}}, {20, {15}}, {5, {0}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        FieldWriteStub rowStore;
        UserManager* user = make(Player(0, 0, row.stored, "1,0"));
        EXPECT_EQ(rowStore.valuesOf("general/motivation"), row.written);
        GameObject::Destroy(user->gameObject());
        driver.advance(1);
    }

    FieldWriteStub dayStore;
    UserManager* user = make(Player(0, 0, 20, "1,0,0"));
    UserManager::OnNewDayGameSeries.raise();
    // The 15 is the start step's 20 - 5; the 5 is set by the new day, whatever the value was. The
    // same event empties the series, stores it as an empty text and clears the streak of 2 losses
    // that "1,0,0" had given.
    EXPECT_EQ(dayStore.valuesOf("general/motivation"), (std::vector<FieldValue>{15, 5}));
    EXPECT_EQ(dayStore.valuesOf("general/gs"), (std::vector<FieldValue>{""}));
    EXPECT_TRUE(user->gameSeries.empty());
    EXPECT_EQ(user->loseSeries, 0);
    EXPECT_EQ(user->motivation, 5);
}

// ===== Game series =====

TEST_F(UserManagerTest, SeriesChangesWriteTheWholeSeries) {
    UserManager* user = make(Player(0, 0, 0, ""));
    UserManager::OnLastIndexChangeGameSeries.raise(1); // nothing to change: "" all the same
    UserManager::OnInsertIntoGameSeries.raise(0);
    UserManager::OnLastIndexChangeGameSeries.raise(1);
    UserManager::OnInsertIntoGameSeries.raise(0);
    UserManager::OnInsertIntoGameSeries.raise(0);
    UserManager::OnLastIndexChangeGameSeries.raise(2);
    // Each change stores the full list as text. Inserting appends, and a last-index change
    // replaces the final entry: "1,0,0" becomes "1,0,2". On an empty series there is no entry to
    // replace, but the write is still made.
    EXPECT_EQ(store.valuesOf("general/gs"), (std::vector<FieldValue>{"", "0", "1", "1,0", "1,0,0", "1,0,2"}));
    UserManager::OnUpdateWinLoseSeries.raise();
    // The series ends in 2, which is neither a win nor a loss, so both streaks are 0. Changing
    // that entry back to 0 gives "1,0,0" and a losing streak of 2.
    EXPECT_EQ(user->winSeries, 0);
    EXPECT_EQ(user->loseSeries, 0);
    UserManager::OnLastIndexChangeGameSeries.raise(0);
    UserManager::OnUpdateWinLoseSeries.raise();
    EXPECT_EQ(user->loseSeries, 2);
}

// ===== Start step and profile =====

TEST_F(UserManagerTest, StartStepChecksTheVersionAndStampsIt) {
    EventSpy version(DataBaseManager::OnDBFetchVersion);
    EventSpy session(DataBaseManager::onDBUserStartSession);
    // Attached before the manager is made because the start step asks for the current lives and
    // passes the number on with the session event. It is detached straight afterwards, as the
    // event is static.
    TimeManager::onCurrentLife.attach(this, [] { return 4; });
    UserManager* user = make(Player(0, 0, 0));
    TimeManager::onCurrentLife.detachAll(this);
    const std::string current = Ostrel::Platform::Application::Version();
    EXPECT_EQ(user->gameVersion, current);
    EXPECT_EQ(version.last(), std::make_tuple(current));
    EXPECT_EQ(session.last(), std::make_tuple(4));
    EXPECT_EQ(store.stored.at("settings/bv"), FieldValue(current));
    EXPECT_EQ(log.count(LogType::Info, "Game version: " + current), 1);
}

TEST_F(UserManagerTest, SavedUserNameIsStoredAndClosesThePanel) {
    UserManager* user = make(Player(0, 0, 0));
    GameObject* panel = GameObject::Create("InputPanel");
    InputField* field = panel->AddComponent<InputField>();
    user->inputPanel = panel;
    user->userNameInputField = field;

    // The field is still empty, so the click is logged and neither writes nor renames.
    user->OnSaveButtonClicked();
    driver.advance(2);
    EXPECT_EQ(log.count(LogType::Info, "Input field is empty."), 1);
    EXPECT_EQ(store.count("general/upn"), 0);

    field->setText("Deniz");
    user->OnSaveButtonClicked();
    driver.advance(2);
    EXPECT_EQ(store.stored.at("general/upn"), FieldValue("Deniz"));
    EXPECT_EQ(user->_userName, "Deniz");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(UserManager::OnSetInputPanelOpen.raise());
}

TEST_F(UserManagerTest, DisabledManagerAnswersNothing) {
    UserManager* user = make(Player(300, 3));
    user->setEnabled(false);
    // The answer is 0 although 300 coins were loaded: a disabled manager no longer replies to
    // queries. The grant that follows is dropped without a write.
    EXPECT_EQ(UserManager::OnGetCurrentCoinCount.raise(), 0);
    UserManager::OnAddCoins.raise(10);
    driver.advance(2);
    EXPECT_EQ(store.count("general/coin"), 0);
}

} // namespace

// ===== With the data layer and the embedded store =====

namespace {

using Ostrel::Testing::BackendTest;
using Ostrel::Testing::StartRig;

// Runs the manager with the real data layer in place of the write stub. Nothing can be held or
// released here, so the test waits with until() and reads the outcome back from the store with
// peek().
class UserRecordFlowTest : public BackendTest {};

// A new data folder: the record the store ends up with matches every
// confirmed value in memory, also across overlapping wallet writes and a
// spent life.
TEST_F(UserRecordFlowTest, NewPlayerRecordInTheStoreMatchesMemory) {
    const std::string uid = signIn();
    StartRig r = buildStartRig();
    // The managers are added before the record is awaited so that they are there to hear it.
    UserManager* user = r.managers->AddComponent<UserManager>();
    TimeManager* time = r.managers->AddComponent<TimeManager>();
    time->timeToRestoreLife = 1800.0f;
    r.managers->AddComponent<DeviceManager>();
    ASSERT_TRUE(until([&] { return !r.probe->records.empty(); })) << "the record was never broadcast";
    // Two waits in one: the server time is needed for the creation date, and the coin queue has to
    // be empty before the welcome balance can be compared.
    ASSERT_TRUE(until([&] { return time->HasServerTime() && !user->HasPendingCoinWrite(); }, 300));
    // The wait above covers the coin write only; this leaves time for the other fields, which have
    // no such query here.
    seconds(2.0);

    const std::string general = "users/" + uid + "/general/general";
    // Reads the document afresh on each call, so later checks see later writes. A field that is
    // absent gives an empty value, which makes the comparison fail instead of following a null
    // pointer.
    auto stored = [&](const char* field) {
        const auto document = peek(general);
        const FieldValue* value = document.Find(field);
        return value ? *value : FieldValue();
    };
    EXPECT_EQ(stored("coin"), FieldValue(user->coinCount));
    EXPECT_EQ(user->coinCount, 2000);
    EXPECT_EQ(stored("star"), FieldValue(0));
    EXPECT_EQ(stored("life"), FieldValue(time->currentLifes));
    EXPECT_EQ(time->currentLifes, 5);
    EXPECT_EQ(stored("maxlife"), FieldValue(5));
    EXPECT_EQ(stored("pl"), FieldValue("Android"));
    ASSERT_TRUE(stored("creatin_date").IsInteger());
    EXPECT_GT(stored("creatin_date").AsInteger(), 1'600'000'000); // a real server time, not year 1
    const auto settings = peek("users/" + uid + "/settings/settings");
    EXPECT_TRUE(settings.Find("dm") != nullptr);

    // Raised without a frame in between, so the second grant arrives while the first is still
    // being written. Both must count, 2000 + 100 + 100 = 2200, while the life goes from 5 to 4 in
    // the same document.
    UserManager::OnAddCoins.raise(100);
    UserManager::OnAddCoinsNoVisual.raise(100);
    TimeManager::onLifeDecrease.raise();
    ASSERT_TRUE(until([&] { return !user->HasPendingCoinWrite() && time->currentLifes == 4; }, 300));
    seconds(1.0);
    EXPECT_EQ(user->coinCount, 2200);
    EXPECT_EQ(stored("coin"), FieldValue(2200));
    EXPECT_EQ(stored("life"), FieldValue(4));
}

} // namespace
