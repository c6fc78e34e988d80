// The access rules as the store enforces them for the signed-in user: each
// row is one operation against a store holding a few records, with the
// verdict; a refused write must leave the store as it was.

#include "CloudTestSupport.h"

#include "platform/cloud/AccessRules.h"

#include <functional>

namespace Ostrel::Testing {
namespace {

// The user ids sit at namespace scope, so the lambdas of the case table can use them without a
// capture and the fixture can build paths from them.
const std::string me = "MeMeMeMeMeMeMeMeMeMeMeMeMeMe";
const std::string other = "OtherOtherOtherOtherOtherOth";
// The name gives no rights. This user is an administrator because the fixture enters the id in the
// gameupdates/admin document.
const std::string admin = "AdminAdminAdminAdminAdminAdm";

// Fixture with a small store that already holds records of several owners. Tests act through `db`
// as the user named in `userId`, and look past the rules through `backend`. Both hand out tasks,
// which have to be settled before their outcome is read.
class AccessRulesTest : public StoreTest {
protected:
    AccessRulesTest() {
        // Records of another user have to exist, so that the refusals are about ownership and not
        // about a missing document.
        put("users/" + other + "/general/general", {{"coin", 10}});
        put("games/theirs", {{"userID", other}, {"lvl", 3}});
        // Belongs to the signed-in user and starts with an empty list, to which the spending case
        // adds its first entry.
        put("games/mine", {{"userID", me}, {"lvl", 1}, {"Spendings", FieldArray{}}});
        put("levels/00001", {{"mC", 25}});
        // Only the first entry makes an administrator. The two numbers are there to show that they
        // do not: user "12345" matches `numeric` digit for digit and is still refused.
        put("gameupdates/admin", {{admin, admin}, {"count", 1}, {"numeric", 12345}});
    }

    // Everything the store holds, to show a refused write changed nothing.
    std::string everything() {
        // Exports from the backend, not through `db`, so the snapshot takes in other users'
        // records whoever is signed in at the moment.
        auto task = backend->Export("");
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this
        // function returns a string.
        EXPECT_TRUE(settle(*backend, task));
        std::string all;
        // One line per document with its path and all its fields, so a changed, added or removed
        // document changes the text. Comparing two snapshots relies on the export listing
        // unchanged documents in the same order.
        for (const auto& document : task.Result()) all += document.path + "=" + FieldValue(document.fields).ToText() + "\n";
        return all;
    }
};

// One row of the write table. The operation is kept as a function and not run while the table is
// built, because the user has to be set and the snapshot taken first.
struct WriteCase {
    const char* what;
    std::string user;
    std::function<Task<void>(CloudStore&)> write;
    bool allowed;
    const char* fragment; // of the refusal
};

TEST_F(AccessRulesTest, writes_are_allowed_or_refused_as_the_rules_say) {
    // The rows share one store and run in this order, so an allowed write is still there for the
    // rows after it. Each allowed row must therefore write something that is new at that point.
    // The refused rows come in pairs with allowed ones where it matters: the same AdminSetAsync on
    // levels/00002 fails for a plain user and succeeds for an administrator, while an
    // administrator's plain SetAsync fails too.
    const std::vector<WriteCase> cases = {
        {"own user record", me, [](CloudStore& db) { return db.Document("users/" + me + "/general/general").MergeAsync({{"coin", 1}}); }, true, ""},
        {"own user document", me, [](CloudStore& db) { return db.Document("users/" + me).SetAsync({{"x", 1}}); }, true, ""},
        {"another user's record", me, [](CloudStore& db) { return db.Document("users/" + other + "/general/general").MergeAsync({{"coin", 99999}}); }, false, "belongs to another user"},
        {"another user's document", me, [](CloudStore& db) { return db.Document("users/" + other).SetAsync({{"x", 1}}); }, false, "belongs to another user"},
        {"nobody signed in", "", [](CloudStore& db) { return db.Document("users/" + me + "/general/general").MergeAsync({{"coin", 1}}); }, false, "nobody is signed in"},
        {"a new play record with the own id", me, [](CloudStore& db) { return db.Document("games/new1").MergeAsync({{"userID", me}}); }, true, ""},
        {"a field of the own play record", me, [](CloudStore& db) { return db.Document("games/mine").MergeAsync({{"status", "S"}}); }, true, ""},
        {"a spending on the own play record", me, [](CloudStore& db) { return db.Document("games/mine").ArrayUnionAsync("Spendings", {"1--hammer 3"}); }, true, ""},
        {"a whole error record with the own id", me, [](CloudStore& db) { return db.Document("errors/e1").SetAsync({{"userID", me}, {"errorReport", "Error: x"}}); }, true, ""},
        {"a session record with the own id", me, [](CloudStore& db) { return db.Document("sessions/s1").MergeAsync({{"userID", me}, {"gc", 0}}); }, true, ""},
        {"a forged play record", me, [](CloudStore& db) { return db.Document("games/forged").SetAsync({{"userID", other}, {"lvl", 1}}); }, false, "must carry the signed-in user's id"},
        {"a play record without an id", me, [](CloudStore& db) { return db.Document("games/anon").MergeAsync({{"lvl", 1}}); }, false, "must carry the signed-in user's id"},
        {"a play record id as a number", me, [](CloudStore& db) { return db.Document("sessions/n").SetAsync({{"userID", 42}}); }, false, "must carry the signed-in user's id"},
        {"taking over another's play record", me, [](CloudStore& db) { return db.Document("games/theirs").MergeAsync({{"userID", me}}); }, false, "belongs to another user"},
        {"rewriting another's play record", me, [](CloudStore& db) { return db.Document("games/theirs").SetAsync({{"userID", me}}); }, false, "belongs to another user"},
        {"dropping the id from the own record", me, [](CloudStore& db) { return db.Document("games/mine").SetAsync({{"lvl", 2}}); }, false, "must carry the signed-in user's id"},
        {"a spending on another's record", me, [](CloudStore& db) { return db.Document("games/theirs").ArrayUnionAsync("Spendings", {"x"}); }, false, "belongs to another user"},
        {"below a play record", me, [](CloudStore& db) { return db.Document("games/mine/more/m").SetAsync({{"userID", me}}); }, false, "no sub-collections"},
        {"a level document", me, [](CloudStore& db) { return db.Document("levels/00001").MergeAsync({{"mC", 99}}); }, false, "is configuration and read-only"},
        {"the version gate", me, [](CloudStore& db) { return db.Document("gameupdates/version").SetAsync({{"currentAndroidVersion", ""}}); }, false, "read-only"},
        {"the login calendar", me, [](CloudStore& db) { return db.Document("userrewards/monthly1").MergeAsync({{"day01", "x"}}); }, false, "read-only"},
        {"the activity ranges", me, [](CloudStore& db) { return db.Document("activity_score_ranges/activity_score_ranges").MergeAsync({{"a", 1}}); }, false, "read-only"},
        {"making oneself administrator", me, [](CloudStore& db) { return db.Document("gameupdates/admin").MergeAsync({{me, me}}); }, false, "read-only"},
        {"an administrator's plain write to configuration", admin, [](CloudStore& db) { return db.Document("levels/00002").SetAsync({{"mC", 25}}); }, false, "read-only"},
        {"the developer tools' write by a non-administrator", me, [](CloudStore& db) { return db.Document("levels/00002").AdminSetAsync({{"mC", 25}}); }, false, "only administrators"},
        {"the developer tools' write by a number in the admin list", "12345", [](CloudStore& db) { return db.Document("levels/00002").AdminSetAsync({{"mC", 25}}); }, false, "only administrators"},
        {"the developer tools' write by an administrator", admin, [](CloudStore& db) { return db.Document("levels/00002").AdminSetAsync({{"dS", 50}, {"mC", 25}, {"lD", 0}}); }, true, ""},
        {"an administrator merging configuration", admin, [](CloudStore& db) { return db.Document("gameupdates/events").AdminMergeAsync({{"srdate", "2030:01:06 10:00"}}); }, true, ""},
        {"an administrator changing the admin list", admin, [](CloudStore& db) { return db.Document("gameupdates/admin").AdminMergeAsync({{me, me}}); }, false, "only through the store tool"},
        {"an administrator writing another user's record", admin, [](CloudStore& db) { return db.Document("users/" + other + "/general/general").AdminMergeAsync({{"coin", 1}}); }, false, "belongs to another user"},
        {"an unknown collection", me, [](CloudStore& db) { return db.Document("cheats/x").SetAsync({{"a", 1}}); }, false, "nothing may be stored"},
    };
    for (const auto& c : cases) {
        // Set before the operation is started, since this is the user `db` acts for.
        userId = c.user;
        // Taken anew for each row, because earlier allowed rows have changed the store.
        std::string before = everything();
        Task<void> task = c.write(*db);
        // An unfinished task has neither succeeded nor failed, so the verdict below would mean
        // nothing.
        ASSERT_TRUE(settle(*backend, task)) << c.what;
        if (c.allowed) {
            EXPECT_TRUE(task.IsSucceeded()) << c.what << ": " << task.Error();
            // Success alone is not enough: the write must also have reached the store.
            EXPECT_NE(everything(), before) << c.what;
        } else {
            // Stops the test on a write that wrongly went through, since the checks below read an
            // error that would not exist.
            ASSERT_TRUE(task.IsFaulted()) << c.what;
            // rfind with position 0 looks only at the start of the text, so this asks whether the
            // error begins with the prefix.
            EXPECT_EQ(task.Error().rfind("permission-denied: ", 0), 0u) << c.what << ": " << task.Error();
            // The fragment tells the refusals apart. Without it a row could pass because some
            // other rule turned the write down first.
            EXPECT_NE(task.Error().find(c.fragment), std::string::npos) << c.what << ": " << task.Error();
            // A write that was refused but partly carried out would show up as a difference here.
            EXPECT_EQ(everything(), before) << c.what;
        }
    }
}

TEST_F(AccessRulesTest, reads_are_allowed_or_refused_as_the_rules_say) {
    // One read and its verdict. `query` chooses between listing the collection at `path` and
    // fetching the single document there, because the rules can differ: a user may read the own
    // record but not list all users.
    struct Probe {
        const char* what;
        std::string user;
        bool query;
        std::string path;
        bool allowed;
    };
    // The verdict is about permission, not about existence: the own record and the event
    // sub-collection are not among the fixture's documents, yet reading them succeeds.
    // Configuration is open even before sign-in. Play records are closed to reading even for their
    // owner, who may write them.
    const std::vector<Probe> probes = {
        {"own record", me, false, "users/" + me + "/general/general", true},
        {"own group", me, true, "users/" + me + "/general", true},
        {"another user's record", me, false, "users/" + other + "/general/general", false},
        {"another user's group", me, true, "users/" + other + "/general", false},
        {"the list of users", me, true, "users", false},
        {"own record while nobody is signed in", "", false, "users/" + me + "/general/general", false},
        {"a level", me, false, "levels/00001", true},
        {"a level before sign-in", "", false, "levels/00001", true},
        {"every level", me, true, "levels", true},
        {"the admin list", me, false, "gameupdates/admin", true},
        {"an event sub-collection", me, true, "gameupdates/events/spinevent", true},
        {"the login calendar", me, false, "userrewards/monthly1", true},
        {"the activity ranges", me, false, "activity_score_ranges/activity_score_ranges", true},
        {"an own play record", me, false, "games/mine", false},
        {"every play record", me, true, "games", false},
        {"the error records", me, true, "errors", false},
        {"an unknown collection", me, true, "cheats", false},
    };
    for (const auto& p : probes) {
        userId = p.user;
        // Left without a value here, as both branches below set it.
        bool succeeded;
        std::string error;
        // Each task lives only inside its branch, so its outcome and message are copied out for
        // the shared checks.
        if (p.query) {
            auto task = db->Collection(p.path).GetSnapshotAsync();
            ASSERT_TRUE(settle(*backend, task)) << p.what;
            succeeded = task.IsSucceeded();
            error = task.Error();
        } else {
            auto task = db->Document(p.path).GetSnapshotAsync();
            ASSERT_TRUE(settle(*backend, task)) << p.what;
            succeeded = task.IsSucceeded();
            error = task.Error();
        }
        EXPECT_EQ(succeeded, p.allowed) << p.what << ": " << error;
        if (!p.allowed) {
            // Reads are checked for the kind of error only; the table names no reason as the one
            // for writes does.
            EXPECT_EQ(error.rfind("permission-denied: ", 0), 0u) << p.what << ": " << error;
        }
    }
}

TEST_F(AccessRulesTest, the_administrators_are_the_text_values_of_the_admin_document) {
    // Mixes text values with a number and an array. The keys play no part: what counts is the
    // value, and only where it is text directly in the document.
    FieldMap adminDocument{{"a", "id-one"}, {"b", 7}, {"c", FieldArray{"id-three"}}, {"d", "id-two"}, {"e", ""}};
    // `a` and `d` qualify and are expected in that order, while the number under `b` is skipped
    // and not turned into text.
    EXPECT_EQ(AccessRules::AdministratorIds(adminDocument), (std::vector<std::string>{"id-one", "id-two"}));
    EXPECT_TRUE(AccessRules::IsAdministrator(adminDocument, "id-two"));
    // This id does appear in the document, but inside an array, and nested text gives no rights.
    EXPECT_FALSE(AccessRules::IsAdministrator(adminDocument, "id-three"));
    EXPECT_FALSE(AccessRules::IsAdministrator(adminDocument, ""));
}

TEST_F(AccessRulesTest, the_store_tool_is_bound_by_no_rule) {
    // The same change that the write table refuses even to an administrator. The operator caller
    // goes straight to the backend and is let through, which is how a first administrator can be
    // entered.
    auto task = backend->Write(StoreCaller::Operator(), DocumentWrite{WriteKind::Merge, "gameupdates/admin", {{me, me}}, false});
    ASSERT_TRUE(settle(*backend, task));
    EXPECT_TRUE(task.IsSucceeded()) << task.Error();
    // The fixture did not list this user as an administrator. The write below can only succeed
    // because the rules see the entry just merged.
    userId = me;
    // A configuration write of the kind the table refuses to this very user as long as the admin
    // document does not hold the id.
    auto write = db->Document("levels/00009").AdminSetAsync({{"mC", 20}});
    ASSERT_TRUE(settle(*backend, write));
    EXPECT_TRUE(write.IsSucceeded()) << write.Error();
}

} // namespace
} // namespace Ostrel::Testing
