// Labels: the rich-text subset, fitting text into the rect, drawing, the
// soft shadow and the localised-string binding.

#include "platform/text/Font.h"
#include "platform/text/LocalizationSettings.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizeStringEvent.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Shadow.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

using namespace Ostrel::Platform;

namespace {

// Checks text all the way from markup to pixels: parsing tags into runs, fitting lines and font
// size to a rect, measuring, drawing with colours and a shadow, and following the selected locale.
// One helper puts a label on a canvas and another counts the pixels of a hue on the drawn surface.
// Measurements are read from the label straight after a setter, whereas pixel checks need a new
// draw first. The localisation test relies on the binding pushing text as soon as its arguments or
// the locale change.
class LabelTest : public Ostrel::Testing::UiTest {
protected:
    Label* label(const std::string& text, Vector2 size, float fontSize = 40) {
        auto* l = element("label", canvas(), {0, 0}, size)->gameObject()->AddComponent<Label>();
        l->setText(text);
        l->setFontSize(fontSize);
        return l;
    }
    // Pixels in a surface rectangle with the hue of `c` (each channel on or off), not dark.
    int countIn(int x0, int y0, int x1, int y1, Color c) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Color p = backend().pixelColor(x, y);
                // A channel of the pixel counts as on above 0.4. For red, an edge pixel of (0.5,
                // 0, 0) matches, (0.3, 0, 0) is too faint, and white fails because its green and
                // blue are on.
                const bool match = (c.r > 0.5f) == (p.r > 0.4f) && (c.g > 0.5f) == (p.g > 0.4f) && (c.b > 0.5f) == (p.b > 0.4f);
                // The brightness test matters only for a colour with no channel on, such as black;
                // for the others a match already means one channel above 0.4.
                if (match && (p.r + p.g + p.b) > 0.4f) ++n;
            }
        }
        return n;
    }
};

TEST_F(LabelTest, RichTextTagsMakeRunsAndAnythingElseStaysText) {
    struct Row {
        const char* text;
        std::vector<TextRun> runs;
    };
    const Color redish = Color::FromBytes(255, 0, 0);
    // Each run lists its text, its own colour if a tag set one, whether it is bold, and its size.
    // Sizes start from the 40 passed to Parse: 50% gives 20, which equals the run before it, so
    // "s" and "h" join, and +10 gives 50. The last two digits of an eight-digit colour are its
    // alpha, 80 hex being 128. Unknown tags and bad colours stay as text, while a stray closing
    // tag that is known disappears.
    const Row rows[] = {
        {"plain", {{"plain", std::nullopt, false, 40}}},
        {"a <b>bold</b> b", {{"a ", std::nullopt, false, 40}, {"bold", std::nullopt, true, 40}, {" b", std::nullopt, false, 40}}},
        {"<color=#FF0000>red</color>!", {{"red", redish, false, 40}, {"!", std::nullopt, false, 40}}},
        {"<size=20>s</size><size=50%>h</size><size=+10>p</size>",
         {{"sh", std::nullopt, false, 20}, {"p", std::nullopt, false, 50}}}, // equal neighbours join
        {"<color=#00FF0080><b>x</b></color>", {{"x", Color::FromBytes(0, 255, 0, 128), true, 40}}},
        {"1 <3 2", {{"1 <3 2", std::nullopt, false, 40}}},
        {"<i>no</i>", {{"<i>no</i>", std::nullopt, false, 40}}},
        {"<color=nonsense>x", {{"<color=nonsense>x", std::nullopt, false, 40}}},
        {"</b>stray", {{"stray", std::nullopt, false, 40}}},
    };
    for (const Row& row : rows) EXPECT_EQ(RichText::Parse(row.text, 40, false), row.runs) << row.text;
    EXPECT_EQ(RichText::Parse("<b>x</b>", 40, false, false).front().text, "<b>x</b>") << "rich text off";
    // Strip drops the tags and keeps the text between them; the three-digit colour form is
    // recognised as well.
    EXPECT_EQ(RichText::Strip("<b>Level</b> <color=#fff>5</color>"), "Level 5");
}

TEST_F(LabelTest, WrappedTextStaysInsideItsWidthAndBreaksBetweenWords) {
    auto* l = label("the quick brown fox jumps over the lazy dog", {300, 400});
    const TextLayout& layout = l->layoutFor({300, 400}, 1.0f);
    ASSERT_GE(layout.lines.size(), 3u);
    for (const auto& line : layout.lines) {
        EXPECT_LE(line.width, 300);
        // Must stop the test when it fails, because front() on an empty list is undefined.
        ASSERT_FALSE(line.pieces.empty());
        EXPECT_NE(line.pieces.front().text.front(), ' ') << "no line starts with the space it broke at";
    }
    // A word longer than the line is broken between its letters.
    l->setText("Supercalifragilisticexpialidocious");
    // The layout is asked for again after the text has changed instead of reading the earlier
    // reference.
    const TextLayout& broken = l->layoutFor({200, 400}, 1.0f);
    EXPECT_GE(broken.lines.size(), 2u);
    for (const auto& line : broken.lines) EXPECT_LE(line.width, 200);
    // Without wrapping it is one line, wider than the rect.
    l->setWrapping(false);
    EXPECT_EQ(l->layoutFor({200, 400}, 1.0f).lines.size(), 1u);
    // Explicit breaks always count.
    l->setText("one\ntwo\n\nfour");
    // Three breaks make four lines, the empty third one included. Wrapping is still off here, so
    // these lines come from the breaks alone.
    EXPECT_EQ(l->layoutFor({200, 400}, 1.0f).lines.size(), 4u);
}

TEST_F(LabelTest, AutoSizeFindsTheLargestSizeThatFits) {
    auto* l = label("Congratulations, you have finished the level", {400, 120});
    l->setAutoSize(true);
    l->setFontSizeMin(10);
    l->setFontSizeMax(80);
    // With auto size on, the size in use is searched for between the two limits, and the 40 given
    // by the helper does not count.
    const float size = l->renderedFontSize();
    EXPECT_GT(size, 10);
    EXPECT_LT(size, 80);
    const Vector2 fitted = l->textSize();
    EXPECT_LE(fitted.x, 400);
    EXPECT_LE(fitted.y, 120);
    // One pixel bigger no longer fits.
    l->setAutoSize(false);
    l->setFontSize(size + 1);
    // Only the height is compared: wrapping holds the lines to the width, so a size that is too
    // large shows up as extra or taller lines.
    EXPECT_GT(l->textSize().y, 120);

    // A short text grows to the largest size; one that fits nowhere takes the smallest.
    l->setAutoSize(true);
    l->setText("Go");
    // The limits set above still hold after auto size was switched off and on again, so the short
    // text stops at 80.
    EXPECT_FLOAT_EQ(l->renderedFontSize(), 80);
    l->setText(std::string(600, 'W'));
    EXPECT_FLOAT_EQ(l->renderedFontSize(), 10);
}

TEST_F(LabelTest, PreferredHeightFollowsTheWidthAndTheCanvasScale) {
    auto* l = label("a few words that will wrap onto more lines when narrow", {600, 100}, 30);
    const float wide = l->preferredHeight();
    // Only the width shrinks while the rect's height stays 100, so the growth in preferred height
    // comes from the extra lines.
    l->rectTransform()->setSizeDelta({200, 100});
    const float narrow = l->preferredHeight();
    EXPECT_GT(narrow, wide * 2);
    const float width = l->preferredWidth();
    // On a half-size screen the text is measured at half the pixels: the same interface size.
    Screen::setSize(540, 960);
    // The width is reported in interface units, so half the pixels must not halve it. The 5
    // percent allows for small differences when measuring at the smaller size.
    EXPECT_NEAR(l->preferredWidth(), width, width * 0.05f);
}

TEST_F(LabelTest, AnotherFontCanBeSwappedInAtAnyTime) {
    auto* l = label("Typeface", {600, 100});
    const float sans = l->preferredWidth();
    // Needs the font file at this path on the machine that runs the tests.
    l->setFont(Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
    EXPECT_EQ(l->font()->name(), "DejaVuSansMono");
    EXPECT_NE(l->preferredWidth(), sans);
    // Passing null goes back to the default font, and the width measured first must return with
    // it.
    l->setFont(nullptr);
    EXPECT_EQ(l->font(), Font::Default());
    EXPECT_FLOAT_EQ(l->preferredWidth(), sans);
}

TEST_F(LabelTest, ALabelDrawsItsTextInItsColourAndRichRunsInTheirOwn) {
    auto* l = label("<color=#FF0000>RED</color> GGG", {600, 100}, 60);
    // The label's colour applies only to the run without a colour tag, here "GGG"; "RED" keeps the
    // colour of its tag.
    l->setColor(Color::green());
    l->setAlignment(TextAnchor::MiddleCenter);
    drawn();
    // The label spans x 240..840, y 910..1010.
    const int reds = countIn(240, 900, 840, 1020, Color::red());
    const int greens = countIn(240, 900, 840, 1020, Color::green());
    EXPECT_GT(reds, 300);
    EXPECT_GT(greens, 300);
    // The region ends at y 880, 30 above the label's top edge, so the tops of the letters cannot
    // fall into it.
    EXPECT_EQ(countIn(0, 0, 1080, 880, Color::green()), 0) << "nothing above the label";
    // Centred: about as much ink left of the middle as right of it.
    const int leftInk = countIn(240, 900, 540, 1020, Color::red()) + countIn(240, 900, 540, 1020, Color::green());
    const int rightInk = countIn(540, 900, 840, 1020, Color::red()) + countIn(540, 900, 840, 1020, Color::green());
    // The halves may differ by a quarter of all the ink, since different letters stand on each
    // side: with 1000 pixels in total, by up to 250.
    EXPECT_NEAR(leftInk, rightInk, (leftInk + rightInk) * 0.25f);

    // Fading the label fades the coloured run too.
    l->setAlpha(0.0f);
    drawn();
    EXPECT_EQ(countIn(240, 900, 840, 1020, Color::red()), 0);
}

TEST_F(LabelTest, ASoftShadowDrawsBelowAndBesideTheText) {
    auto* l = label("Shadow", {600, 100}, 60);
    l->setAlignment(TextAnchor::MiddleCenter);
    auto* shadow = l->gameObject()->AddComponent<Shadow>();
    shadow->setColor(Color::red());
    shadow->setOffset({12, -12});
    shadow->setSize(1);
    // Drawn without its shadow first: a count of zero shows that the letters themselves do not
    // pass as red, so the later count belongs to the shadow.
    shadow->setEnabled(false);
    drawn();
    EXPECT_EQ(countIn(240, 880, 860, 1040, Color::red()), 0);
    shadow->setEnabled(true);
    drawn();
    const int hard = countIn(240, 880, 860, 1040, Color::red());
    EXPECT_GT(hard, 200);
    shadow->setSize(3); // softer: spread wider, so it reaches further out
    drawn();
    int reach = 0;
    for (int y = 880; y < 1060; ++y) {
        for (int x = 230; x < 880; ++x) {
            // Counts from 0.05 red upwards, where countIn needs more than 0.4, so the faint rim of
            // the softened shadow is included. Pixels that also carry green are left out.
            if (backend().pixelColor(x, y).r > 0.05f && backend().pixelColor(x, y).g < 0.05f) ++reach;
        }
    }
    EXPECT_GT(reach, hard);
}

TEST_F(LabelTest, ABoundLabelFollowsTheLocaleAndItsArguments) {
    LocalizationSettings::SetSelectedLocale("en");
    auto* l = label("", {600, 100});
    auto* binding = l->gameObject()->AddComponent<LocalizeStringEvent>();
    binding->bindLabel(l);
    binding->setStringReference("UI", "level");
    binding->stringReference().SetArguments(1);
    EXPECT_EQ(l->text(), "Level 1");

    binding->stringReference().SetArguments(12);
    EXPECT_EQ(l->text(), "Level 12");
    LocalizationSettings::SetSelectedLocale("tr");
    // The new locale's text is filled with the argument already set, 12, without setting it again.
    EXPECT_EQ(l->text(), "Seviye 12");

    // A game-side listener hears each text too; while disabled nothing is handed on.
    std::vector<std::string> heard;
    binding->onUpdateString.AddListener([&](const std::string& t) { heard.push_back(t); });
    // Adding a listener sends it nothing by itself; this call hands out the current text and makes
    // the first entry, "Seviye 12".
    binding->RefreshString();
    binding->setEnabled(false);
    LocalizationSettings::SetSelectedLocale("en");
    EXPECT_EQ(l->text(), "Seviye 12");
    binding->setEnabled(true);
    // The locale changed while the binding was off, and enabling it catches up, which also gives
    // the listener its second and last entry.
    EXPECT_EQ(l->text(), "Level 12");
    EXPECT_EQ(heard, (std::vector<std::string>{"Seviye 12", "Level 12"}));
}

} // namespace
