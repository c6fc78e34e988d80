// The scripted input source: file format, frame timing, coordinates.

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "support/EngineTest.h"
#include "InputTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Ostrel::Platform;
using namespace Ostrel::Testing;

namespace {

// Gives each test one script file in the temporary directory, written on demand and deleted
// afterwards.
class ScriptTest : public EngineTest {
protected:
    ~ScriptTest() override {
        // The error_code overload reports failure without throwing. Some tests never write the
        // file, and an exception leaving a destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

    std::filesystem::path write(const std::string& text) {
        // Binary mode keeps line ends exactly as the test gives them. The stream is a temporary,
        // so it is flushed and closed at the end of this statement, before a caller opens the
        // path.
        std::ofstream(path_, std::ios::binary) << text;
        return path_;
    }

    // The test's name keeps the files of different tests apart. It can be read here because the
    // fixture is constructed while its test is already current.
    std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                  ("ostrel-input-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
};

TEST_F(ScriptTest, StepsReachThePointerAtTheFirstFrameWhoseRealTimeHasComeDue) {
    // At 60 frames a second, 0.1 s is frame 6, 0.2 s frame 12, 0.3 s frame 18;
    // 0.205 s has not come due at frame 12 (0.2 s) and waits for frame 13.
    ASSERT_EQ(ScriptedInput::LoadFile(write("# a drag upwards\n"
                                            "0.1 down 540 960\n"
                                            "\n"
                                            "0.205 move 540 860   # 100 px up\n"
                                            "0.3 up 540 860\n")),
              std::nullopt);
    // Entry i of the record belongs to frame i + 1, so record[11] below is frame 12; framesWhere
    // makes the same shift.
    auto record = recordPointer(driver, 24);
    // Turns a pointer to a PointerFrame flag into the predicate framesWhere expects.
    auto field = [](auto member) { return [member](const PointerFrame& f) { return f.*member; }; };
    EXPECT_EQ(framesWhere(record, field(&PointerFrame::down)), std::vector<int>{6});
    EXPECT_EQ(framesWhere(record, field(&PointerFrame::up)), std::vector<int>{18});
    std::vector<int> held;
    // Held runs from the press at frame 6 through frame 17; the release frame, 18, already reads
    // as not held.
    for (int f = 6; f < 18; ++f) held.push_back(f);
    EXPECT_EQ(framesWhere(record, field(&PointerFrame::held)), held);
    EXPECT_EQ(record[11].position, (Vector3{540, 960, 0})) << "frame 12";
    EXPECT_EQ(record[12].position, (Vector3{540, 1060, 0})) << "frame 13: 100 px up on screen";
}

TEST_F(ScriptTest, ScriptedStepsRunOnRealTimeSoATimeScaleOfZeroDoesNotHoldThemBack) {
    Time::setTimeScale(0.0f);
    // 0.05 s of real time is frame 3 at 60 frames a second, while scaled time would stay at zero
    // and never reach it.
    ScriptedInput::Schedule(0.05, ScriptedInput::Action::Down, 100, 100);
    auto record = recordPointer(driver, 3);
    EXPECT_EQ(framesWhere(record, [](const PointerFrame& f) { return f.down; }), std::vector<int>{3});
}

TEST_F(ScriptTest, ReferencePointsWithATopLeftOriginBecomeScreenPixelsWithABottomLeftOrigin) {
    struct Case {
        int screenWidth, screenHeight;
        float x, y;
        Vector3 expected;
    };
    // Script points refer to a 1080x1920 sheet, and each axis scales by itself. On the 2160x1920
    // screen, x = 270 becomes 270 * 2160 / 1080 = 540, while y = 1440 flips to 1920 - 1440 = 480.
    const std::vector<Case> cases = {
        {1080, 1920, 0, 0, {0, 1920, 0}},          // top-left corner
        {1080, 1920, 1080, 1920, {1080, 0, 0}},    // bottom-right corner
        {1080, 1920, 540, 480, {540, 1440, 0}},    // a quarter down
        {540, 960, 540, 480, {270, 720, 0}},       // half-size window: scaled
        {2160, 1920, 270, 1440, {540, 480, 0}},    // a wider screen: x scales alone
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so the former size is back before the next case sets its
        // own.
        ScreenSize screen(c.screenWidth, c.screenHeight);
        // A step scheduled for the present moment is already due, so the single frame below plays
        // it.
        ScriptedInput::Schedule(Time::realtimeSinceStartupAsDouble(), ScriptedInput::Action::Move, c.x, c.y);
        driver.advance(1);
        EXPECT_EQ(Input::mousePosition(), c.expected)
            << "(" << c.x << ", " << c.y << ") on " << c.screenWidth << "x" << c.screenHeight;
    }
}

TEST_F(ScriptTest, AMalformedLineRefusesTheWholeScriptAndNamesTheLine) {
    // Pairs a bad line with a phrase its error must contain.
    const std::vector<std::pair<std::string, std::string>> badLines = {
        {"soon down 10 10", "not a time"},
        {"-1 down 10 10", "not a time"},
        {"nan down 10 10", "not a time"},
        {"0.5 tap 10 10", "unknown action \"tap\""},
        {"0.5 DOWN 10 10", "unknown action"},
        {"0.5 down 10", "found 3"},
        {"0.5 down 10 10 10", "found 5"},
        {"0.5 down ten 10", "not an x coordinate"},
        {"0.5 down 10 10px", "not a y coordinate"},
        // Finite as a double but past a float's range: the pointer would stand at infinity.
        {"0.5 down 5401e39 10", "not an x coordinate"},
        {"0.5 move 10 -3.5e38", "not a y coordinate"},
    };
    for (const auto& [line, why] : badLines) {
        // The bad line is the third, after a valid step and a comment and before another valid
        // step. This shows that comments count as lines and that good steps on either side are
        // dropped too.
        auto error = ScriptedInput::LoadFile(write("0.1 down 1 1\n# fine so far\n" + line + "\n0.9 up 1 1\n"));
        ASSERT_TRUE(error.has_value()) << line;
        EXPECT_NE(error->find(path_.string() + ":3:"), std::string::npos) << *error;
        EXPECT_NE(error->find(why), std::string::npos) << *error;
        EXPECT_EQ(engine.system<InputSystem>().pendingSteps(), 0u) << "nothing of a refused script is played";
    }
    // Sixty frames reach 1 s, past the 0.9 s release, so a step leaked from any of the refused
    // scripts would show up here.
    auto record = recordPointer(driver, 60);
    EXPECT_TRUE(framesWhere(record, [](const PointerFrame& f) { return f.down || f.up; }).empty());
}

TEST_F(ScriptTest, AMissingFileIsAClearError) {
    auto error = ScriptedInput::LoadFile("/nonexistent/ostrel/input.txt");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("/nonexistent/ostrel/input.txt"), std::string::npos);
}

TEST_F(ScriptTest, ParseAcceptsCommentsWindowsLineEndsAndStepsOutOfTimeOrder) {
    std::vector<ScriptedInput::Step> steps;
    ASSERT_EQ(ScriptedInput::Parse("  # header\r\n0.5 up 3 4\r\n\t0.25\tdown 1.5 2 # tap\r\n", "s", steps),
              std::nullopt);
    ASSERT_EQ(steps.size(), 2u);
    // Parse keeps the order of the file, so the earlier step sits second; sorting by time happens
    // after scheduling.
    EXPECT_EQ(steps[1].seconds, 0.25);
    EXPECT_EQ(steps[1].action, ScriptedInput::Action::Down);
    EXPECT_EQ(steps[1].x, 1.5f);
    // Out of order in the file, played in time order.
    for (const auto& s : steps) ScriptedInput::Schedule(s.seconds, s.action, s.x, s.y);
    // The press at 0.25 s falls on frame 15 and the release at 0.5 s on frame 30, so 40 frames
    // cover both.
    auto record = recordPointer(driver, 40);
    EXPECT_EQ(framesWhere(record, [](const PointerFrame& f) { return f.down; }), std::vector<int>{15});
    EXPECT_EQ(framesWhere(record, [](const PointerFrame& f) { return f.up; }), std::vector<int>{30});
}

TEST_F(ScriptTest, StepsDueInTheSameFrameKeepEveryTapAcrossConsecutiveFrames) {
    // Two taps between two frames: each press is seen (and held) on its own
    // frame and each release on the next one.
    ASSERT_EQ(ScriptedInput::LoadFile(write("0.01 down 10 10\n0.011 up 10 10\n0.012 down 20 20\n0.013 up 20 20\n")),
              std::nullopt);
    // All four times lie before the first frame's end at about 0.0167 s, so all are due at once
    // and are spread over frames 1 to 4.
    auto record = recordPointer(driver, 6);
    EXPECT_EQ(framesWhere(record, [](const PointerFrame& f) { return f.down; }), (std::vector<int>{1, 3}));
    EXPECT_EQ(framesWhere(record, [](const PointerFrame& f) { return f.held; }), (std::vector<int>{1, 3}));
    EXPECT_EQ(framesWhere(record, [](const PointerFrame& f) { return f.up; }), (std::vector<int>{2, 4}));
    // The second tap's position waits along with its press: frame 3 reads y = 1920 - 20 = 1900.
    EXPECT_EQ(record[2].position, (Vector3{20, 1900, 0}));
}

} // namespace
