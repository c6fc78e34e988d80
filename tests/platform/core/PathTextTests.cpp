// Paths as error texts show them: cut in the middle past the limit.

#include "platform/core/PathText.h"

#include <gtest/gtest.h>

#include <string>

using Ostrel::Platform::PathText;

namespace {

// Pins refusals that echoed a path of any length whole into the message.
TEST(PathTextTest, ALongPathKeepsItsBeginningAndItsFileNameAroundAnEllipsis) {
    const std::string folder = "/home/player/" + std::string(300, 'd');
    const std::string path = folder + "/level001.json";
    const std::string shown = PathText::Short(path);
    EXPECT_EQ(shown.size(), PathText::kDefaultLimit);
    EXPECT_EQ(shown.rfind("/home/player/ddd", 0), 0u) << shown;
    EXPECT_TRUE(shown.ends_with("ddd/level001.json")) << shown;
    EXPECT_NE(shown.find("d...d"), std::string::npos) << shown;

    EXPECT_EQ(PathText::Short("/tmp/a.json"), "/tmp/a.json");
    const std::string exact(PathText::kDefaultLimit, 'p');
    EXPECT_EQ(PathText::Short(exact), exact);
    EXPECT_EQ(PathText::Short(exact + "p", 10), "ppp...pppp");
}

TEST(PathTextTest, TheCutNeverSplitsAUtf8Character) {
    std::string path;
    for (int i = 0; i < 100; ++i) path += "\xC3\xA9"; // é, two bytes each
    const std::string shown = PathText::Short(path, 20);
    EXPECT_LE(shown.size(), 20u);
    const auto dots = shown.find("...");
    ASSERT_NE(dots, std::string::npos);
    EXPECT_EQ(dots % 2, 0u) << shown;                         // whole characters before
    EXPECT_EQ((shown.size() - dots - 3) % 2, 0u) << shown;    // and after
    EXPECT_EQ(static_cast<unsigned char>(shown[dots + 3]), 0xC3u);
}

} // namespace
