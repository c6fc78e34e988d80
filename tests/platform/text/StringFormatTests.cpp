// Positional arguments in localised texts.

#include "platform/text/StringFormat.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using namespace Ostrel::Platform;

namespace {

// Runs a table of patterns through the formatter and compares both the text and the number of
// warnings, so a placeholder that cannot be filled is kept as written and also reported.
TEST(StringFormatTest, PlaceholdersTakeTheirArgumentsAndTyposStayVisible) {
    // Echo is off while rows that expect warnings run, and goes back on at the end so that later
    // tests do not inherit it.
    Log::SetEcho(false);
    Ostrel::Testing::LogCapture log;
    struct Row {
        const char* pattern;
        std::vector<std::string> arguments;
        const char* expected;
        int warnings;
    };
    // An index past the arguments, a name or a missing closing brace leaves the text unchanged
    // with one warning. Doubled braces become literal ones, and a format after the colon is
    // dropped: {0:N0} writes 1200 without a separator.
    const Row rows[] = {
        {"Level {0}", {"5"}, "Level 5", 0},
        {"{1} of {0}", {"a", "b"}, "b of a", 0},
        {"{0}{0}", {"x"}, "xx", 0},
        {"{{0}} is {0}", {"7"}, "{0} is 7", 0},
        {"{0:N0} coins", {"1200"}, "1200 coins", 0},
        {"{ 1 }", {"a", "b"}, "b", 0},
        {"no placeholders", {"a"}, "no placeholders", 0},
        {"{2} left", {"a"}, "{2} left", 1},
        {"{name}", {"a"}, "{name}", 1},
        {"cut {0", {"a"}, "cut {0", 1},
        {"", {}, "", 0},
    };
    for (const Row& row : rows) {
        // Cleared per row, so the count below belongs to this pattern alone.
        log.clear();
        EXPECT_EQ(StringFormat::Format(row.pattern, row.arguments), row.expected) << row.pattern;
        EXPECT_EQ(log.count(LogType::Warning), row.warnings) << row.pattern;
    }
    Log::SetEcho(true);
}

TEST(StringFormatTest, ArgumentsAreWrittenAsTheGameWritesNumbers) {
    EXPECT_EQ(StringFormat::FormatWith("{0}/{1}/{2}/{3}/{4}", 5, -3, 0.5f, 2.0f, true), "5/-3/0.5/2/True");
    EXPECT_EQ(StringFormat::FormatWith("{0} {1}", std::string("a"), "b"), "a b");
    EXPECT_EQ(StringFormat::ToText(0.1f), "0.1");
    // Negative zero loses its sign.
    EXPECT_EQ(StringFormat::ToText(-0.0f), "0");
    // Too large for 32 bits, so a narrowing on the way would change the digits.
    EXPECT_EQ(StringFormat::ToText(static_cast<long long>(9000000000LL)), "9000000000");
}

} // namespace
