// Developer log lines in colour: each operation wraps the message in its
// colour's tag, at info level, and tells the hooks where it was called.

#include "foundation/OstrelDebug.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Ostrel::Platform::Log;
using Ostrel::Platform::LogType;
using Ostrel::Testing::LogCapture;

namespace {

// Calls each colour operation of OstrelDebug with the same short message and compares the one
// captured line with the tag it must carry, then checks the recorded origin of a line. The table
// drives one loop, so a new colour needs just one more row. Log's echo is off while the captures
// collect the lines.
TEST(OstrelDebugTest, EachColourWrapsTheMessageInItsTagAtInfoLevel) {
    struct Case {
        std::function<void(std::string_view)> log;
        const char* line;
    };
    const std::vector<Case> cases = {
        {[](std::string_view m) { OstrelDebug::LogRed(m); }, "<color=red>abc</color>"},
        {[](std::string_view m) { OstrelDebug::LogBlue(m); }, "<color=blue>abc</color>"},
        {[](std::string_view m) { OstrelDebug::LogGreen(m); }, "<color=green>abc</color>"},
        {[](std::string_view m) { OstrelDebug::LogOrange(m); }, "<color=orange>abc</color>"},
        {[](std::string_view m) { OstrelDebug::LogPurple(m); }, "<color=purple>abc</color>"},
        {[](std::string_view m) { OstrelDebug::LogYellow(m); }, "<color=yellow>abc</color>"},
        {[](std::string_view m) { OstrelDebug::LogBlack(m); }, "<color=black>abc</color>"},
        {[](std::string_view m) { OstrelDebug::LogWhite(m); }, "<color=white>abc</color>"},
        {[](std::string_view m) { OstrelDebug::Log(m, "#00ff00"); }, "<color=#00ff00>abc</color>"},
    };
    Log::SetEcho(false);
    for (const Case& c : cases) {
        // A fresh capture for each row starts empty, so the size of 1 proves that this one call
        // logged exactly one line.
        LogCapture capture;
        c.log("abc");
        auto messages = capture.messages();
        ASSERT_EQ(messages.size(), 1u) << c.line;
        EXPECT_EQ(messages[0].type, LogType::Info);
        EXPECT_EQ(messages[0].text, c.line);
    }
    Log::SetEcho(true);
}

TEST(OstrelDebugTest, TheLineNamesItsCallerNotTheLogger) {
    Log::SetEcho(false);
    LogCapture capture;
    OstrelDebug::LogBlue("here");
    // Echo comes back on before the first ASSERT, because a failed ASSERT leaves the test at once
    // and would skip it.
    Log::SetEcho(true);
    ASSERT_EQ(capture.messages().size(), 1u);
    // A search, not an equality check, since the origin may hold more than the bare file name.
    EXPECT_NE(capture.messages()[0].origin.find("OstrelDebugTests.cpp"), std::string::npos)
        << capture.messages()[0].origin;
}

} // namespace
