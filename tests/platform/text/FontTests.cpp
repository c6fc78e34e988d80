// Measuring and rasterising text with the system's typeface.

#include "platform/text/Font.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Ostrel::Platform;

namespace {

// Checks text widths, line metrics and rasterised bitmaps, mostly by comparing results with one
// another, so that exact glyph sizes do not matter. A font that cannot be loaded still has to
// measure text, but gives an empty bitmap.
TEST(FontTest, TheDefaultFontMeasuresAsTextLooks) {
    auto font = Font::Default();
    ASSERT_TRUE(font->usable()) << "DejaVu Sans must be installed (fonts-dejavu-core)";
    EXPECT_GT(font->measure("WWWW", 32, false), font->measure("iiii", 32, false));
    EXPECT_GT(font->measure("Level 10", 32, false), font->measure("Level 1", 32, false));
    EXPECT_GT(font->measure("Level", 64, false), font->measure("Level", 32, false));
    EXPECT_GE(font->measure("Level", 32, true), font->measure("Level", 32, false));
    EXPECT_EQ(font->measure("", 32, false), 0);
    const Font::Metrics m = font->metrics(32, false);
    EXPECT_GT(m.ascent, 20);
    EXPECT_GT(m.descent, 0);
    EXPECT_GE(m.lineSkip, m.ascent + m.descent);
    EXPECT_EQ(Font::Load(font->path()), Font::Load(font->path())) << "a font file is opened once";
}

TEST(FontTest, RasterisedTextIsAsWideAsMeasuredAndHasInk) {
    auto font = Font::Default();
    const Font::Bitmap bitmap = font->rasterise("Oyna", 40, false);
    ASSERT_FALSE(bitmap.empty());
    // One pixel of difference is allowed between the measured and the drawn width.
    EXPECT_NEAR(bitmap.width, font->measure("Oyna", 40, false), 1);
    EXPECT_GE(bitmap.height, font->metrics(40, false).ascent);
    // A peak above 200 of 255 means solid strokes, not just faint edges.
    EXPECT_GT(*std::max_element(bitmap.alpha.begin(), bitmap.alpha.end()), 200);
}

TEST(FontTest, AMissingFontFileIsReportedOnceAndStillMeasures) {
    // The error is expected, so it is kept off the console; the capture starts before Load so as
    // not to miss it.
    Log::SetEcho(false);
    Ostrel::Testing::LogCapture log;
    auto font = Font::Load("/nonexistent/NoSuchFont.ttf");
    EXPECT_FALSE(font->usable());
    EXPECT_GT(font->measure("abcd", 20, false), font->measure("ab", 20, false));
    EXPECT_TRUE(font->rasterise("abcd", 20, false).empty());
    // Further use of the broken font must not add a second error.
    font->measure("again", 20, false);
    EXPECT_EQ(log.count(LogType::Error, "NoSuchFont"), 1);
    Log::SetEcho(true);
}

} // namespace
