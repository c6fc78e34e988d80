// Values, their text forms and stored forms, and paths.

#include "CloudTestSupport.h"

#include "platform/cloud/FieldCodec.h"
#include "platform/cloud/StorePath.h"

#include <cmath>
#include <limits>

namespace Ostrel::Testing {
namespace {

// The array union relies on this kind of equality to decide what is already present, so loosening
// it would merge values such as 1 and 1.0 that the store tests expect to stay apart.
TEST(FieldValue, equality_tells_types_apart_and_takes_nan_as_equal) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(FieldValue(1), FieldValue(1.0));
    EXPECT_NE(FieldValue(1), FieldValue("1"));
    EXPECT_NE(FieldValue(true), FieldValue(1));
    EXPECT_NE(FieldValue(), FieldValue(""));
    // The width of the C++ integer is not part of the value, unlike the difference between integer
    // and double.
    EXPECT_EQ(FieldValue(std::int32_t{5}), FieldValue(std::int64_t{5}));
    EXPECT_EQ(FieldValue(nan), FieldValue(nan));
    // Zeros of opposite sign are equal, as in ordinary floating-point comparison.
    EXPECT_EQ(FieldValue(0.0), FieldValue(-0.0));
    EXPECT_EQ(FieldValue(FieldArray{1, "a"}), FieldValue(FieldArray{1, "a"}));
    EXPECT_NE(FieldValue(FieldArray{1, "a"}), FieldValue(FieldArray{"a", 1}));
}

// The text form is for reading, not for storing, since it loses the type: 2.0 and the integer 2
// both give "2", and null gives the same empty text as "". Text stands bare on its own but is
// quoted inside an array or map.
TEST(FieldValue, the_text_form_of_each_type) {
    struct Case {
        FieldValue value;
        const char* text;
    };
    const std::vector<Case> cases = {
        {FieldValue(), ""},
        {true, "true"},
        {std::int64_t{-9'000'000'000}, "-9000000000"},
        {25, "25"},
        {1.5, "1.5"},
        {2.0, "2"},
        {0.1, "0.1"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {"2026:12:27 10:00", "2026:12:27 10:00"},
        {FieldArray{1, "a"}, "[1,\"a\"]"},
        {FieldMap{{"k", 2.5}}, "{\"k\":2.5}"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.ToText(), c.text);
}

// The accessors do not convert: even 2.0, which would fit, is refused as an integer.
TEST(FieldValue, reading_the_wrong_type_or_an_unsigned_too_large_throws) {
    EXPECT_THROW(FieldValue("25").AsInteger(), std::logic_error);
    EXPECT_THROW(FieldValue(25).AsDouble(), std::logic_error);
    EXPECT_THROW(FieldValue(2.0).AsInteger(), std::logic_error);
    // Fails on construction, before any accessor is called, so a number above the signed 64-bit
    // range cannot wrap to a negative one. INT64_MAX itself is still accepted.
    EXPECT_THROW(FieldValue(std::numeric_limits<std::uint64_t>::max()), std::out_of_range);
    EXPECT_EQ(FieldValue(std::uint64_t{INT64_MAX}).AsInteger(), INT64_MAX);
}

TEST(FieldCodec, stored_documents_keep_every_type_and_malformed_ones_are_refused) {
    FieldMap document{{"i", 2}, {"d", 2.0}, {"n", FieldValue()}, {"nan", std::numeric_limits<double>::quiet_NaN()},
                      {"a", FieldArray{FieldMap{{"x", false}}}}};
    std::string encoded = FieldCodec::EncodeDocument(document);
    FieldMap decoded;
    std::string error;
    ASSERT_TRUE(FieldCodec::DecodeDocument(encoded, decoded, error)) << error;
    EXPECT_EQ(decoded, document);
    // Checked on its own because 2.0 has no fraction and is the value most easily read back as an
    // integer.
    EXPECT_TRUE(decoded.at("d").IsDouble());

    // A stored field is an object with exactly one known type tag. The list breaks that with a
    // bare 5, two tags at once and the unknown tag "when", and breaks the values with 1.5 as an
    // integer, an integer beyond the signed 64-bit range, and cut-off text.
    for (const char* bad : {"", "[]", "{\"a\":5}", "{\"a\":{\"int\":1.5}}", "{\"a\":{\"text\":1}}", "{\"a\":{\"int\":1,\"text\":\"x\"}}",
                            "{\"a\":{\"double\":\"big\"}}", "{\"a\":{\"when\":1}}", "{\"a\":{\"int\":18446744073709551615}}", "{\"a\":"}) {
        FieldMap out;
        EXPECT_FALSE(FieldCodec::DecodeDocument(bad, out, error)) << bad;
    }
}

// The number of segments decides the kind: odd is a collection, even is a document.
// "users/u1/general" has three and is a collection, and one more segment makes it a document.
TEST(StorePath, paths_parse_into_documents_collections_or_errors) {
    struct Case {
        const char* text;
        bool valid;
        bool document;
        const char* parent;
        const char* id;
    };
    const std::vector<Case> cases = {
        {"users", true, false, "", "users"},
        {"users/u1", true, true, "users", "u1"},
        {"users/u1/general", true, false, "users/u1", "general"},
        {"users/u1/general/general", true, true, "users/u1/general", "general"},
        {"levels/00007", true, true, "levels", "00007"},
        {"a b/ü", true, true, "a b", "ü"},
        {"users/", false, false, "", ""},
        {"/users", false, false, "", ""},
        {"users//general", false, false, "", ""},
        {"users/..", false, false, "", ""},
        {"users/./x", false, false, "", ""},
        {"__users__", false, false, "", ""},
        {"users/\xFF", false, false, "", ""},
    };
    for (const auto& c : cases) {
        StorePath path = StorePath::Parse(c.text);
        EXPECT_EQ(path.IsValid(), c.valid) << c.text << ": " << path.Error();
        // The parent and id columns of invalid rows are placeholders that are not compared. An
        // invalid path must give a reason and be neither kind, so callers cannot mistake it for a
        // collection.
        if (!c.valid) {
            EXPECT_FALSE(path.Error().empty()) << c.text;
            EXPECT_FALSE(path.IsDocument() || path.IsCollection()) << c.text;
            continue;
        }
        EXPECT_EQ(path.IsDocument(), c.document) << c.text;
        EXPECT_EQ(path.IsCollection(), !c.document) << c.text;
        // A single segment such as "users" has a parent with empty text.
        EXPECT_EQ(path.Parent().Text(), c.parent) << c.text;
        EXPECT_EQ(path.Id(), c.id) << c.text;
    }
    // Child accepts several segments at once, so a collection can lead straight to a deeper
    // collection. An empty child gives an invalid path instead of returning the parent.
    EXPECT_EQ(StorePath::Parse("users").Child("u1/general").Text(), "users/u1/general");
    EXPECT_FALSE(StorePath::Parse("users").Child("").IsValid());
}

} // namespace
} // namespace Ostrel::Testing
