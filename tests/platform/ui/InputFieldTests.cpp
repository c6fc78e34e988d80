// The one-line text field.

#include "platform/input/Key.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

using namespace Ostrel::Platform;

namespace {

// Checks a text field from focus to the end of an edit: what typing puts in, how Return, Escape
// and a press elsewhere finish it, and what is filtered out. The fixture builds a field with a
// text label and a placeholder, and its listeners append to three lists, so a test can compare
// both the number and the order of notifications. Scripted keys need a frame to arrive, while
// HandleText acts at once.
class InputFieldTest : public Ostrel::Testing::UiTest {
protected:
    InputFieldTest() {
        auto* c = canvas();
        auto* box = image("field", c, {0, 0}, {500, 80});
        field = box->gameObject()->AddComponent<InputField>();
        text = element("text", box, {0, 0}, {480, 60})->gameObject()->AddComponent<Label>();
        placeholder = element("hint", box, {0, 0}, {480, 60})->gameObject()->AddComponent<Label>();
        placeholder->setText("Your name");
        field->setTextComponent(text);
        field->setPlaceholder(placeholder);
        // A caret that does not blink stays visible, so the label's text can be compared exactly,
        // caret included.
        field->setCaretBlinkRate(0);
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
        field->onSubmit.AddListener([this](const std::string& t) { submitted.push_back(t); });
    }
    // The engine goes after this fixture's lists: a focused field ends its
    // edit when it is torn down, and must not reach them then.
    ~InputFieldTest() override {
        field->onValueChanged.RemoveAllListeners();
        field->onEndEdit.RemoveAllListeners();
        field->onSubmit.RemoveAllListeners();
    }
    InputField* field = nullptr;
    Label* text = nullptr;
    Label* placeholder = nullptr;
    std::vector<std::string> changes, ended, submitted;
    const Vector2 centre{540, 960};
};

TEST_F(InputFieldTest, AClickFocusesItAndTypedTextGoesIn) {
    EXPECT_FALSE(field->isFocused());
    ScriptedInput::Type("ignored");
    driver.advance(1);
    EXPECT_TRUE(field->text().empty()) << "typing before focus goes nowhere";
    tap(centre);
    ASSERT_TRUE(field->isFocused());
    // The three letters arrive within one frame and so make a single change; the "ignored" typed
    // earlier is not replayed once the field has focus.
    ScriptedInput::Type("Ada");
    driver.advance(1);
    ScriptedInput::Type("ş\n");
    driver.advance(1);
    EXPECT_EQ(field->text(), "Adaş") << "line breaks are dropped";
    EXPECT_EQ(text->text(), "Adaş|") << "with the caret at its end";
    EXPECT_FALSE(placeholder->enabled());
    ScriptedInput::KeyDown(Key::Backspace);
    driver.advance(1);
    // Lets go of the key so that it is not still held during the frames that follow.
    ScriptedInput::KeyUp(Key::Backspace);
    EXPECT_EQ(field->text(), "Ada") << "a two-byte letter goes as one";
    ScriptedInput::KeyDown(Key::Return);
    driver.advance(1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(submitted, (std::vector<std::string>{"Ada"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"Ada"}));
    EXPECT_EQ(changes, (std::vector<std::string>{"Ada", "Adaş", "Ada"})) << "one change per frame's typing";
}

TEST_F(InputFieldTest, EscapePutsBackTheTextAndAPressElsewhereEndsTheEdit) {
    // Gives the starting text without adding to changes; taking focus afterwards makes "Bob" the
    // text that Escape returns to.
    field->SetTextWithoutNotify("Bob");
    tap(centre);
    field->HandleText("by");
    EXPECT_EQ(field->text(), "Bobby");
    ScriptedInput::KeyDown(Key::Escape);
    driver.advance(1);
    EXPECT_EQ(field->text(), "Bob");
    EXPECT_FALSE(field->isFocused());

    tap(centre);
    field->HandleText("!");
    tap({50, 50}); // outside
    EXPECT_FALSE(field->isFocused());
    // Only the latest entry is compared, so what the edit ended by Escape reported is left open.
    EXPECT_EQ(ended.back(), "Bob!");
    EXPECT_TRUE(submitted.empty());
}

TEST_F(InputFieldTest, TheCharacterLimitAndControlCharactersAreHeld) {
    field->setCharacterLimit(5);
    tap(centre);
    field->HandleText("abc\tdefgh");
    // The tab is dropped before the limit counts: "abc" leaves room for "de". Had it used up a
    // place, the result would be "abcd".
    EXPECT_EQ(field->text(), "abcde");
    field->HandleText("x");
    EXPECT_EQ(field->text(), "abcde");
    field->setText("<b>hi</b>");
    // The limit also cuts text set by code, here after five characters, in the middle of what
    // looks like markup.
    EXPECT_EQ(field->text(), "<b>hi");
    // The caret is added to the label alone and is not part of the field's text or its limit.
    EXPECT_EQ(text->text(), "<b>hi|");
    EXPECT_FALSE(text->richText()) << "typed text is never read as tags";
}

} // namespace
