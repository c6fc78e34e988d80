// Administrators: the fetch from gameupdates/admin, the list with the ids set
// in the scene, the settings test area, and the developer tools that refuse
// anybody the store does not list.

#include "BackendTest.h"

#include "backend/AdminManager.h"
#include "backend/DataBaseManager.h"
#include "foundation/GameManager.h"
#include "support/CaseName.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Ostrel::Admin::AdminManager;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::LogType;
using Ostrel::Testing::BackendTest;
using Ostrel::Testing::EventSpy;
using Ostrel::Testing::ScriptedStore;
using Ostrel::Testing::StartRig;
using GameManagerComponent = Ostrel::GameManager::GameManager;

namespace {

// An id that differs from the signed-in one, for lists that name somebody else.
constexpr const char* kOther = "OtherUserAAAAAAAAAAAAAAAAAAA";

class AdminManagerTest : public BackendTest {
protected:
    // Starts the chain and waits for the administrator fetch 1.1 s after the
    // broadcast.
    StartRig startAndFetch(std::vector<std::string> presetIds = {}) {
        StartRig r = buildStartRig();
        // The scene's ids go in before any frame is run here, so the fetch finds them in place and
        // has to add to them, not replace them.
        r.admin->adminIDs = std::move(presetIds);
        EXPECT_TRUE(until([&] { return !r.probe->records.empty(); }));
        // The fetch ends with one of these two lines, so a sum of 1 means it is over, whether it
        // worked or failed. The tests then check which of the two it was.
        EXPECT_TRUE(until([&] { return log.count(LogType::Info, "Admin IDs fetched successfully.") +
                                           log.count(LogType::Error, "Failed to fetch admin IDs.") == 1; }, 200));
        return r;
    }

    // Filled by each test from signIn, before it writes documents that name this id.
    std::string uid;
};

TEST_F(AdminManagerTest, every_text_value_of_the_admin_document_is_added_and_other_values_are_skipped) {
    uid = signIn();
    // The ids are the values; the field names carry no meaning here. The boolean and the number
    // have to be skipped without stopping the two texts after them from being added.
    put("gameupdates/admin", {{"b", true}, {"n", 7}, {"o", kOther}, {"x", uid}});
    EventSpy added(AdminManager::OnAddAdmin);
    StartRig r = startAndFetch({"Preset"});

    // The preset id raises no event: the list ends with three entries, but two were announced.
    ASSERT_EQ(added.count(), 2u);
    EXPECT_EQ(std::get<0>(added.calls()[0]), kOther);
    EXPECT_EQ(std::get<0>(added.calls()[1]), uid);
    EXPECT_EQ(r.admin->adminIDs, (std::vector<std::string>{"Preset", kOther, uid}));
    EXPECT_TRUE(r.testArea->activeSelf());
    EXPECT_TRUE(AdminManager::OnIsSignedInAdmin.raise());
}

TEST_F(AdminManagerTest, an_id_fetched_twice_stands_twice_and_the_test_area_stays_open) {
    uid = signIn();
    put("gameupdates/admin", {{"a", uid}, {"b", uid}});
    StartRig r = startAndFetch();
    EXPECT_EQ(r.admin->adminIDs, (std::vector<std::string>{uid, uid}));
    EXPECT_TRUE(r.testArea->activeSelf());

    // A second fetch appends its results again without looking for duplicates, so two entries
    // become 2 + 2 = 4. That size is also how the wait knows the fetch is done.
    r.data->FetchAdminStart();
    ASSERT_TRUE(until([&] { return r.admin->adminIDs.size() == 4; }, 30));
    // Asking again with four matching entries must leave the area open; a check that toggled it
    // for each match would shut it.
    AdminManager::OnCheckAdminAndActivateSettings.raise();
    EXPECT_TRUE(r.testArea->activeSelf());
}

TEST_F(AdminManagerTest, a_missing_admin_document_is_no_failure_and_a_failed_fetch_keeps_the_list) {
    uid = signIn();
    StartRig r = startAndFetch({"Preset"});
    // A document that is not there gives a warning and still counts as a successful fetch of no
    // ids.
    EXPECT_EQ(log.count(LogType::Warning, "Document does not exist."), 1);
    EXPECT_EQ(log.count(LogType::Info, "Admin IDs fetched successfully."), 1);
    EXPECT_EQ(r.admin->adminIDs, std::vector<std::string>{"Preset"});

    store->fail(ScriptedStore::Kind::Read, "gameupdates/admin");
    r.data->FetchAdminStart();
    ASSERT_TRUE(until([&] { return log.count(LogType::Error, "Failed to fetch admin IDs.") == 1; }, 30));
    EXPECT_EQ(r.admin->adminIDs, std::vector<std::string>{"Preset"});
    // "Preset" is not the signed-in id, so a list that is not empty does not open the area by
    // itself.
    EXPECT_FALSE(r.testArea->activeSelf());
}

// ===== Who counts as an administrator =====

struct Listing {
    const char* what;
    bool presetInScene;   // the signed-in id set in the scene
    const char* storeId;  // the id gameupdates/admin lists: "me", "other" or nullptr
    // Expected state of the settings test area, which an id from either source opens.
    bool testArea;
    // Whether developer tools may run, which takes a listing by the store.
    bool operations;
};

// GoogleTest finds this through argument lookup and prints a failing case in words instead of raw
// bytes.
void PrintTo(const Listing& c, std::ostream* out) {
    *out << c.what << ": " << (c.presetInScene ? "set" : "not set") << " in the scene, store lists "
         << (c.storeId ? c.storeId : "nobody") << ", test area " << (c.testArea ? "open" : "shut") << ", operations "
         << (c.operations ? "allowed" : "refused");
}

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's own.
class AdminListingTest : public AdminManagerTest, public ::testing::WithParamInterface<Listing> {};

TEST_P(AdminListingTest, the_test_area_and_the_developer_tools_follow_the_lists) {
    const Listing& c = GetParam();
    uid = signIn();
    if (c.storeId) {
        // The table is built before anybody signs in, so "me" stands in for an id known only now.
        const std::string id = std::string(c.storeId) == "me" ? uid : kOther;
        put("gameupdates/admin", {{id, id}});
    }
    StartRig r = startAndFetch(c.presetInScene ? std::vector<std::string>{uid} : std::vector<std::string>{});
    // The interface asks when it starts.
    AdminManager::OnCheckAdminAndActivateSettings.raise();
    EXPECT_EQ(r.testArea->activeSelf(), c.testArea) << c.what;
    EXPECT_EQ(AdminManager::OnIsSignedInAdmin.raise(), c.operations) << c.what;

    // The level jump writes only for an administrator the store lists.
    r.manager->TestLevel();
    // Gives a write time to arrive, so that a missing value below means a refusal and not a write
    // still under way.
    frames(5);
    const auto general = peek("users/" + uid + "/general/general");
    const FieldValue* uml = general.Find("uml");
    if (c.operations) {
        // Find answers null for a missing field, so this must stop the test before the value is
        // read.
        ASSERT_NE(uml, nullptr) << c.what;
        EXPECT_EQ(*uml, FieldValue(55)) << c.what;
    } else {
        EXPECT_EQ(uml, nullptr) << c.what;
        EXPECT_EQ(log.count(LogType::Warning, "TestLevel refused"), 1) << c.what;
    }
}

// The second row tells the two rights apart: an id set in the scene opens the test area but leaves
// the operations refused.
INSTANTIATE_TEST_SUITE_P(Cases, AdminListingTest,
                         ::testing::Values(Listing{"nobody listed", false, nullptr, false, false},
                                           Listing{"set in the scene only", true, nullptr, true, false},
                                           Listing{"listed by the store", false, "me", true, true},
                                           Listing{"someone else listed", false, "other", false, false}),
                         Ostrel::Testing::CaseNames(&Listing::what));

TEST_F(AdminManagerTest, the_developer_reset_refuses_a_player_who_is_not_an_administrator) {
    uid = signIn();
    // A value to lose: had the reset gone through, the 90 would not be expected to survive.
    put("users/" + uid + "/general/general", {{"coin", 90}});
    StartRig r = startAndFetch({uid}); // set in the scene, but not listed by the store
    EventSpy reset(GameManagerComponent::OnResetData);
    r.manager->ResetData();
    frames(5);
    EXPECT_EQ(reset.count(), 0u);
    EXPECT_EQ(*peek("users/" + uid + "/general/general").Find("coin"), FieldValue(90));
    EXPECT_EQ(log.count(LogType::Warning, "ResetData refused"), 1);
}

} // namespace
