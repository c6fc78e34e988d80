// The document store's semantics through the game's API on a real SQLite
// file: reads, queries, merge-set, whole-document set, array union, value
// types and the order of writes.

#include "CloudTestSupport.h"

#include "platform/cloud/FieldCodec.h"

#include <cmath>
#include <limits>

namespace Ostrel::Testing {
namespace {

class DocumentStoreTest : public StoreTest {
protected:
    // Builds the reference step by step from db on each call, so a test that calls reopen() does
    // not go on using one made before it. The result names the same path as the text
    // "users/<id>/general/general".
    DocumentReference general() const {
        return db->Collection("users").Document(userId).Collection("general").Document("general");
    }
};

// Absence is an answer and not an error: the task succeeds, and the snapshot still carries the id
// and path that were asked for. Callers have to test Exists() rather than IsFaulted() to notice a
// missing document.
TEST_F(DocumentStoreTest, a_missing_document_reads_as_not_existing_with_no_fields) {
    const auto& task = await(general().GetSnapshotAsync());
    ASSERT_TRUE(task.IsSucceeded()) << task.Error();
    EXPECT_FALSE(task.Result().Exists());
    EXPECT_TRUE(task.Result().ToDictionary().empty());
    EXPECT_EQ(task.Result().Id(), "general");
    EXPECT_EQ(task.Result().Path(), "users/" + userId + "/general/general");
}

TEST_F(DocumentStoreTest, merge_set_creates_the_document_and_keeps_its_other_fields) {
    ASSERT_TRUE(await(general().MergeAsync({{"coin", 2000}})).IsSucceeded());
    ASSERT_TRUE(await(general().MergeAsync({{"star", 3}})).IsSucceeded());
    // Overwrites one field of two. The document goes from {coin 2000} to {coin 2000, star 3} to
    // {coin 1500, star 3}; comparing the whole map also catches stray fields.
    ASSERT_TRUE(await(general().MergeAsync({{"coin", 1500}})).IsSucceeded());

    const auto& read = await(general().GetSnapshotAsync());
    ASSERT_TRUE(read.Result().Exists());
    EXPECT_EQ(read.Result().ToDictionary(), (FieldMap{{"coin", 1500}, {"star", 3}}));
}

// Merging works on top-level fields only. {a 1, b 2} followed by {c 3} leaves {c 3} and not three
// keys, so a caller that wants to keep the other entries of a nested map must send them again.
TEST_F(DocumentStoreTest, merge_replaces_a_map_field_whole) {
    ASSERT_TRUE(await(general().MergeAsync({{"m", FieldMap{{"a", 1}, {"b", 2}}}})).IsSucceeded());
    ASSERT_TRUE(await(general().MergeAsync({{"m", FieldMap{{"c", 3}}}})).IsSucceeded());
    EXPECT_EQ(peek(general().Path()).ToDictionary(), (FieldMap{{"m", FieldMap{{"c", 3}}}}));
}

TEST_F(DocumentStoreTest, set_replaces_the_whole_document) {
    ASSERT_TRUE(await(general().MergeAsync({{"coin", 2000}, {"star", 3}})).IsSucceeded());
    // Unlike a merge, this drops coin and star, although neither is mentioned in the new fields.
    ASSERT_TRUE(await(general().SetAsync({{"life", 5}})).IsSucceeded());
    EXPECT_EQ(peek(general().Path()).ToDictionary(), (FieldMap{{"life", 5}}));
}

TEST_F(DocumentStoreTest, array_union_adds_each_new_value_once_in_order) {
    ASSERT_TRUE(await(general().SetAsync({{"Spendings", FieldArray{"10--hammer 3"}}})).IsSucceeded());
    // Duplicates are skipped both against the stored array and within the argument list.
    // "10--hammer 3" is already stored and the second "11--slide 2" repeats the first, so only two
    // of the four values are appended.
    ASSERT_TRUE(await(general().ArrayUnionAsync("Spendings", {"11--slide 2", "10--hammer 3", "11--slide 2", "12--bomb 1"})).IsSucceeded());
    // 1 and 1.0 are different values; "1" is text.
    ASSERT_TRUE(await(general().ArrayUnionAsync("Spendings", {1, 1.0, "1", 1})).IsSucceeded());

    // The second union adds 1, 1.0 and "1" and drops its last 1, which gives six elements in order
    // of first appearance.
    FieldArray expected{"10--hammer 3", "11--slide 2", "12--bomb 1", 1, 1.0, "1"};
    EXPECT_EQ(peek(general().Path()).ToDictionary().at("Spendings"), FieldValue(expected));
}

// The old value 7 is discarded, not kept as a first element, and the repeated "a" is still stored
// once. A field that does not exist starts from an empty array.
TEST_F(DocumentStoreTest, array_union_turns_a_missing_or_non_array_field_into_an_array) {
    ASSERT_TRUE(await(general().SetAsync({{"n", 7}})).IsSucceeded());
    ASSERT_TRUE(await(general().ArrayUnionAsync("n", {"a", "a"})).IsSucceeded());
    ASSERT_TRUE(await(general().ArrayUnionAsync("fresh", {"b"})).IsSucceeded());
    EXPECT_EQ(peek(general().Path()).ToDictionary(), (FieldMap{{"n", FieldArray{"a"}}, {"fresh", FieldArray{"b"}}}));
}

// A union differs from a merge here: it needs an existing document, so code that may run before
// the first write has to create the document first.
TEST_F(DocumentStoreTest, array_union_on_a_missing_document_fails_and_creates_nothing) {
    const auto& task = await(general().ArrayUnionAsync("Spendings", {"x"}));
    ASSERT_TRUE(task.IsFaulted());
    // rfind with start position 0 can only match at the beginning, so this checks that the error
    // starts with the code; the text after it is left open.
    EXPECT_EQ(task.Error().rfind("not-found: ", 0), 0u) << task.Error();
    EXPECT_FALSE(peek(general().Path()).Exists());
}

TEST_F(DocumentStoreTest, a_query_lists_every_document_of_the_collection_only_in_id_order) {
    auto user = db->Collection("users").Document(userId);
    ASSERT_TRUE(await(user.Collection("general").Document("general").MergeAsync({{"coin", 1}})).IsSucceeded());
    ASSERT_TRUE(await(user.Collection("general").Document("extra").MergeAsync({{"coin", 2}, {"star", 9}})).IsSucceeded());
    // Not part of users/<id>/general: a sub-collection below one of its
    // documents, and a sibling collection whose name starts the same.
    ASSERT_TRUE(await(user.Collection("general").Document("general").Collection("deep").Document("d").MergeAsync({{"x", 1}})).IsSucceeded());
    ASSERT_TRUE(await(user.Collection("general2").Document("general2").MergeAsync({{"x", 1}})).IsSucceeded());

    const auto& query = await(user.Collection("general").GetSnapshotAsync());
    ASSERT_TRUE(query.IsSucceeded()) << query.Error();
    ASSERT_EQ(query.Result().Count(), 2u);
    // "general" was written first but is listed second, so the order comes from the ids and not
    // from the time of writing.
    EXPECT_EQ(query.Result().Documents()[0].Id(), "extra");
    EXPECT_EQ(query.Result().Documents()[1].Id(), "general");
    EXPECT_TRUE(query.Result().Documents()[0].Exists());
    EXPECT_EQ(query.Result().Documents()[0].ToDictionary(), (FieldMap{{"coin", 2}, {"star", 9}}));

    // A collection without documents gives a successful, empty result, just as a missing document
    // reads without an error.
    const auto& empty = await(user.Collection("ticket").GetSnapshotAsync());
    ASSERT_TRUE(empty.IsSucceeded());
    EXPECT_EQ(empty.Result().Count(), 0u);
}

TEST_F(DocumentStoreTest, every_value_type_comes_back_as_its_store_type) {
    // "written" and "read" are separate because some types widen on the way in: a 32-bit integer
    // comes back as 64-bit, and a vector of strings as a FieldArray.
    struct Case {
        const char* field;
        FieldValue written;
        FieldType readType;
        FieldValue read;
    };
    // Plain doubles never compare NaN equal to itself. The comparison below works because
    // FieldValue treats two NaNs as equal.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The rows aim at lossy or fragile conversions. The largest 64-bit integer would be rounded if
    // it passed through a double, 2.0 would turn into an integer if its type were dropped, and the
    // quotes, backslash and SQL in the text must come back as plain characters.
    const std::vector<Case> cases = {
        {"null", FieldValue(), FieldType::Null, FieldValue()},
        {"bool", true, FieldType::Bool, true},
        {"int32", std::int32_t{-21}, FieldType::Integer, std::int64_t{-21}},
        {"int64", std::int64_t{1'700'000'000'123}, FieldType::Integer, std::int64_t{1'700'000'000'123}},
        {"int64max", std::numeric_limits<std::int64_t>::max(), FieldType::Integer, std::numeric_limits<std::int64_t>::max()},
        {"integralDouble", 2.0, FieldType::Double, 2.0},
        {"double", 0.1, FieldType::Double, 0.1},
        {"nan", nan, FieldType::Double, nan},
        {"infinity", -std::numeric_limits<double>::infinity(), FieldType::Double, -std::numeric_limits<double>::infinity()},
        {"text", "día \"uno\" \\ 'x'; DROP TABLE documents; --", FieldType::Text, "día \"uno\" \\ 'x'; DROP TABLE documents; --"},
        {"empty", "", FieldType::Text, ""},
        {"texts", std::vector<std::string>{"a", "b"}, FieldType::Array, FieldArray{"a", "b"}},
        {"nested", FieldMap{{"list", FieldArray{1, FieldMap{{"k", 2.5}}}}}, FieldType::Map, FieldMap{{"list", FieldArray{1, FieldMap{{"k", 2.5}}}}}},
    };
    FieldMap fields;
    // All rows become fields of one document. Their names must be unique, since emplace silently
    // ignores a second entry with the same name.
    for (const auto& c : cases) fields.emplace(c.field, c.written);
    ASSERT_TRUE(await(general().SetAsync(fields)).IsSucceeded());

    reopen(); // from the file, not from anything kept in memory
    auto stored = await(general().GetSnapshotAsync()).Result();
    for (const auto& c : cases) {
        const FieldValue* value = stored.Find(c.field);
        // Also covers the null row: a stored null must be found as a value of type Null, which is
        // different from a field that is absent.
        ASSERT_NE(value, nullptr) << c.field;
        EXPECT_EQ(value->Type(), c.readType) << c.field;
        EXPECT_EQ(*value, c.read) << c.field;
    }
    EXPECT_EQ(stored.Find("int32")->AsInteger(), -21);
}

TEST_F(DocumentStoreTest, writes_made_in_one_frame_apply_in_the_order_made) {
    // Many writes to one document, mixing the kinds, sent without waiting;
    // a read sent in the middle sees exactly the writes made before it.
    std::vector<Task<void>> writes;
    // A model of the document kept in step with the writes. Each branch below applies to it the
    // effect that the matching store call should have.
    FieldMap expected;
    Task<DocumentSnapshot> middle;
    FieldMap expectedMiddle;
    for (int i = 0; i < 300; ++i) {
        // Tested before the multiple-of-7 rule, so i = 0 is a whole-document set. That creates the
        // document, which the first union, at i = 7, needs in order to succeed. Each later set
        // (50, 100 and so on) wipes the fields gathered so far, so a write applied on the wrong
        // side of it would show.
        if (i % 50 == 0) {
            writes.push_back(general().SetAsync({{"base", i}}));
            expected = {{"base", i}};
        } else if (i % 7 == 0) {
            writes.push_back(general().ArrayUnionAsync("seen", {i % 3}));
            // Repeats the union rule by hand. i = 7, 14 and 21 add 1, 2 and 0, and i = 28 adds
            // nothing because 1 is already there. After a set the field is gone, so the array
            // starts empty again.
            FieldArray seen = expected.contains("seen") ? expected.at("seen").AsArray() : FieldArray{};
            if (std::find(seen.begin(), seen.end(), FieldValue(i % 3)) == seen.end()) seen.push_back(i % 3);
            expected.insert_or_assign("seen", FieldValue(seen));
        } else {
            writes.push_back(general().MergeAsync({{"last", i}, {"f" + std::to_string(i % 5), i}}));
            expected.insert_or_assign("last", i);
            expected.insert_or_assign("f" + std::to_string(i % 5), i);
        }
        // The read is sent right after write 149, and write 150 replaces the whole document. The
        // snapshot must therefore hold base 100 and last 149; one write too many would show base
        // 150 and nothing else.
        if (i == 149) {
            middle = general().GetSnapshotAsync();
            expectedMiddle = expected;
        }
    }
    // Waiting starts only after all 300 writes and the read have been sent. Settling inside the
    // loop above would put the operations in order one by one and prove nothing about the queue.
    for (const auto& write : writes) {
        ASSERT_TRUE(settle(*backend, write));
        ASSERT_TRUE(write.IsSucceeded()) << write.Error();
    }
    ASSERT_TRUE(settle(*backend, middle));
    EXPECT_EQ(middle.Result().ToDictionary(), expectedMiddle);
    EXPECT_EQ(peek(general().Path()).ToDictionary(), expected);
}

TEST_F(DocumentStoreTest, a_snapshot_is_a_copy_that_later_writes_leave_alone) {
    ASSERT_TRUE(await(general().MergeAsync({{"coin", 1}})).IsSucceeded());
    // Held by value across the second merge, so the check looks at the snapshot taken earlier and
    // not at a new read.
    DocumentSnapshot before = await(general().GetSnapshotAsync()).Result();
    ASSERT_TRUE(await(general().MergeAsync({{"coin", 2}})).IsSucceeded());
    EXPECT_EQ(before.ToDictionary().at("coin"), FieldValue(1));
}

TEST_F(DocumentStoreTest, bad_paths_and_fields_fail_with_a_clear_error_and_write_nothing) {
    struct Case {
        const char* what;
        // The operation is started while the table is being filled, so all rows are already under
        // way when the loop begins to settle them.
        Task<void> task;
        const char* fragment;
    };
    FieldMap deep{{"v", 1}};
    // The innermost map plus 25 wrappings gives 26 levels, clearly over the limit of 20 instead of
    // right at its edge.
    for (int i = 0; i < 25; ++i) deep = FieldMap{{"v", deep}};
    // 0xC3 opens a two-byte UTF-8 sequence whose second byte is not there.
    std::string invalidUtf8 = "a\xC3";
    std::vector<Case> cases;
    cases.push_back({"a collection path", db->Document("users").SetAsync({{"a", 1}}), "does not name a document"});
    cases.push_back({"an empty segment", db->Document("users//general/general").SetAsync({{"a", 1}}), "segment is empty"});
    cases.push_back({"a dot-dot segment", db->Document("users/../x").SetAsync({{"a", 1}}), "\"..\""});
    cases.push_back({"a reserved segment", db->Document("users/__x__").SetAsync({{"a", 1}}), "reserved"});
    cases.push_back({"an empty field name", general().MergeAsync({{"", 1}}), "field name is empty"});
    cases.push_back({"a reserved field name", general().MergeAsync({{"__collections", 1}}), "reserved"});
    cases.push_back({"text that is not UTF-8", general().MergeAsync({{"t", invalidUtf8}}), "not valid UTF-8"});
    cases.push_back({"values nested too deep", general().MergeAsync({{"deep", deep}}), "nested more than 20"});
    // The text alone uses up the full limit, so the field name and the encoding around it push the
    // document over.
    cases.push_back({"a document over 1 MiB", general().SetAsync({{"big", std::string(FieldCodec::MaxDocumentBytes, 'x')}}), "larger than 1 MiB"});
    for (auto& c : cases) {
        ASSERT_TRUE(settle(*backend, c.task)) << c.what;
        ASSERT_TRUE(c.task.IsFaulted()) << c.what;
        // The prefix pins the error code for every row, while the fragment below pins the reason.
        // Without the fragment a row could pass by being refused for some other fault.
        EXPECT_EQ(c.task.Error().rfind("invalid-argument: ", 0), 0u) << c.what << ": " << c.task.Error();
        EXPECT_NE(c.task.Error().find(c.fragment), std::string::npos) << c.what << ": " << c.task.Error();
    }
    // Five of the rows aimed at this document, and none of them may have created it.
    EXPECT_FALSE(peek(general().Path()).Exists());

    // users/<id> has two segments and so names a document. Asking for it as a collection is
    // reported through the task, like the bad document paths above.
    const auto& query = await(db->Collection("users/" + userId).GetSnapshotAsync());
    ASSERT_TRUE(query.IsFaulted());
    EXPECT_NE(query.Error().find("does not name a collection"), std::string::npos) << query.Error();
}

TEST_F(DocumentStoreTest, the_user_record_reads_back_as_the_game_reads_it_at_start) {
    // Written as the managers write it: one 32-bit field at a time into
    // users/<id>/<group>/<group>; read back group by group with a query.
    const std::vector<std::string> groups = {"general", "settings", "booster", "joker", "reward", "ticket", "spin"};
    auto user = db->Collection("users").Document(userId);
    std::vector<Task<void>> writes;
    for (const auto& group : groups) {
        writes.push_back(user.Collection(group).Document(group).MergeAsync({{"a", std::int32_t{3}}}));
        writes.push_back(user.Collection(group).Document(group).MergeAsync({{"b", "0-0-0"}}));
    }
    // Settles every write before the first query. Both fields of a group go to the same document,
    // so the second merge must add "b" without losing "a".
    for (const auto& w : writes) ASSERT_TRUE(settle(*backend, w) && w.IsSucceeded()) << w.Error();

    std::map<std::string, FieldValue> record;
    // Flattens the groups into keys such as "spin/a". Prefixing the group keeps the equally named
    // fields apart; without it the seven groups would collapse into two entries.
    for (const auto& group : groups) {
        const auto& query = await(user.Collection(group).GetSnapshotAsync());
        ASSERT_TRUE(query.IsSucceeded()) << query.Error();
        for (const auto& document : query.Result()) {
            for (const auto& [name, value] : document.ToDictionary()) record[group + "/" + name] = value;
        }
    }
    // Seven groups with two fields each.
    EXPECT_EQ(record.size(), 14u);
    EXPECT_TRUE(record.at("spin/a").IsInteger());
    EXPECT_EQ(record.at("spin/a").AsInteger(), 3);
    EXPECT_EQ(record.at("ticket/b").AsText(), "0-0-0");
}

} // namespace
} // namespace Ostrel::Testing
