// The game's command line: what is accepted and what is refused.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Ostrel::App::CommandLine;

namespace {
// Parse answers an empty optional when it accepts the line and the refusal text otherwise, so
// tests assert false for success. The program name goes into slot 0 because a bare word counts as
// an unknown option, as the "headless" case below shows, yet this one passes.
std::optional<std::string> ParseArgs(std::vector<std::string> args, CommandLine& options) {
    args.insert(args.begin(), "ostrel");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so the insert has to come before this loop:
    // shifting the strings later would leave the pointers dangling. The array has no closing null
    // entry, which makes the count passed to Parse its only bound.
    for (auto& a : args) argv.push_back(a.data());
    return CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), options);
}
} // namespace

TEST(CommandLine, good_command_lines_set_their_options) {
    CommandLine o;
    ASSERT_FALSE(ParseArgs({"--headless", "--frames", "60", "--seed", "42", "--data-dir", "/tmp/d", "--input",
                            "steps.txt", "--screenshot", "shot.png", "--screenshot-frame", "30", "--level", "3",
                            "--dump-state", "state.json"},
                           o));
    EXPECT_EQ(o.level, 3);
    EXPECT_EQ(o.dumpState, "state.json");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 60);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.inputFile, "steps.txt");
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_EQ(o.screenshotFrame, 30);
    EXPECT_EQ(o.headlessFrames(), 60);

    CommandLine s;
    ASSERT_FALSE(ParseArgs({"--seconds=2.5", "--headless"}, s));
    EXPECT_DOUBLE_EQ(s.seconds, 2.5);
    // Seconds turn into frames at 60 a second: 2.5 * 60 = 150.
    EXPECT_EQ(s.headlessFrames(), 150);

    CommandLine none;
    ASSERT_FALSE(ParseArgs({}, none));
    EXPECT_FALSE(none.headless);
    // With neither --frames nor --seconds there is no count to answer, and -1 says so. Zero could
    // not serve as that mark, since --frames=0 is a valid request.
    EXPECT_EQ(none.headlessFrames(), -1);
    EXPECT_EQ(none.screenshotFrame, -1);
    EXPECT_TRUE(none.lessons) << "a player is guided";
    CommandLine free;
    ASSERT_FALSE(ParseArgs({"--no-lessons"}, free));
    EXPECT_FALSE(free.lessons);

    CommandLine help;
    ASSERT_FALSE(ParseArgs({"--help"}, help));
    EXPECT_TRUE(help.help);
    CommandLine last;
    // Both spellings, with a space and with an equals sign, write the same field, so the later one
    // wins whichever form it takes.
    ASSERT_FALSE(ParseArgs({"--frames", "3", "--frames=0"}, last));
    EXPECT_EQ(last.frames, 0) << "a repeated flag keeps its last value";
}

TEST(CommandLine, bad_command_lines_are_refused_with_a_message_that_names_the_problem) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Screenshot frames count from 1 up to the last frame of the run, so 0 is refused, and so is 6
    // in a run of 5. A length in seconds is converted first: 0.1 s gives 6 frames, so frame 7
    // comes too late. A bare --server-clock is refused in each build, while the malformed times
    // are tried only where NDEBUG is not defined.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option"},
        {{"headless"}, "unknown option"},
        {{"--frames"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "5x"}, "--frames"},
        {{"--frames", "99999999999999"}, "--frames"},
        {{"--seconds", "-2"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--frames", "5", "--seconds", "1"}, "cannot be used together"},
        {{"--seed", "-3"}, "--seed"},
        {{"--seed", "0x10"}, "--seed"},
        {{"--data-dir"}, "--data-dir"},
        {{"--data-dir="}, "--data-dir"},
        {{"--input"}, "--input"},
        {{"--screenshot"}, "--screenshot"},
        {{"--screenshot-frame", "3"}, "needs --screenshot"},
        {{"--screenshot", "a.png", "--screenshot-frame", "0"}, "--screenshot-frame"},
        {{"--screenshot", "a.png", "--frames", "5", "--screenshot-frame", "6"}, "after the last frame"},
        {{"--headless", "--seconds", "0.1", "--screenshot", "a.png", "--screenshot-frame", "7"}, "after the last frame"},
        {{"--headless=yes"}, "takes no value"},
        {{"--level"}, "--level"},
        {{"--level", "0"}, "--level"},
        {{"--level", "two"}, "--level"},
        {{"--dump-state"}, "--dump-state"},
        {{"--server-clock"}, "--server-clock"},
#ifndef NDEBUG
        {{"--server-clock", "2026-02-30 10:00:00"}, "--server-clock"},
        {{"--server-clock", "2026-05-05 24:00:00"}, "--server-clock"},
        {{"--server-clock", "2026-05-05T10:00:00"}, "--server-clock"},
        {{"--server-clock", "2026-5-5 10:00:00"}, "--server-clock"},
#endif
    };
    for (const Case& c : cases) {
        CommandLine o;
        auto error = ParseArgs(c.args, o);
        std::string joined;
        for (auto& a : c.args) joined += a + " ";
        // Has to stop the test here, because the next check dereferences the error.
        ASSERT_TRUE(error) << joined;
        EXPECT_NE(error->find(c.mentions), std::string::npos) << joined << "-> " << *error;
    }
}

TEST(CommandLine, the_usage_lists_every_option) {
    std::string usage = CommandLine::Usage();
    // --server-clock stands outside the NDEBUG guard here, so the usage has to name it in release
    // builds too.
    for (const char* flag : {"--headless", "--frames", "--seconds", "--seed", "--data-dir", "--input",
                             "--screenshot", "--screenshot-frame", "--level", "--dump-state", "--no-lessons", "--server-clock", "--help"}) {
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    }
}

#ifndef NDEBUG
TEST(CommandLine, the_server_clock_starts_at_the_utc_time_given) {
    struct Case {
        const char* time;
        std::int64_t unix;
    };
    // The rows check the epoch itself, a time within a day and a leap day. 2026-05-05 is day
    // 20578, so 20578 * 86400 + 14370 s (03:59:30) = 1777953570. The last row is one second short
    // of 1 March 2028, which fails if 29 February is not counted.
    const Case cases[] = {
        {"1970-01-01 00:00:00", 0},
        {"2026-05-05 03:59:30", 1777953570},
        {"2028-02-29 23:59:59", 1835481599},
    };
    for (const Case& c : cases) {
        CommandLine o;
        ASSERT_FALSE(ParseArgs({"--server-clock", c.time}, o)) << c.time;
        EXPECT_EQ(o.serverClock, c.unix) << c.time;
    }
}
#endif
