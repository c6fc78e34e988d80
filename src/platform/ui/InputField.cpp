/*
 * Edits one line of text at its end and shows it through a label, with a placeholder while it is
 * empty. Selection or a click opens the edit, OnUpdateSelected feeds it the frame's typed text and
 * keys, and Submit, Cancel, deselection or disabling closes it. Changes to the text go through
 * changeText(), and show() alone turns the text and focus into what is visible.
 */
#include "platform/ui/InputField.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerEventData.h"

#include <SDL.h>

#include <cmath>

namespace Ostrel::Platform {
namespace {

// Counts UTF-8 characters by skipping continuation bytes, which have the form 10xxxxxx. An
// accented letter stored in two bytes counts once.
std::size_t codePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

void platformTextInput(bool on) {
    // Without SDL's video subsystem the request is skipped, so the field also works with no
    // window.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

} // namespace

// The state of an open edit (focused_, beforeEdit_, focusTime_) is not copied from the source.
InputField::InputField(const InputField& other)
    : Selectable(other),
      PointerClickHandler(other),
      SelectHandler(other),
      DeselectHandler(other),
      UpdateSelectedHandler(other),
      onValueChanged(other.onValueChanged),
      onEndEdit(other.onEndEdit),
      onSubmit(other.onSubmit),
      text_(other.text_),
      characterLimit_(other.characterLimit_),
      textComponent_(other.textComponent_),
      placeholder_(other.placeholder_),
      caretBlinkRate_(other.caretBlinkRate_) {}

// Filters text one UTF-8 character at a time, dropping control characters such as tabs and
// newlines. count is the number of characters already present: with a limit of 5 and 4 present,
// "ab" yields "a". A limit of zero or less means none.
std::string InputField::clean(const std::string& typed, std::size_t count) const {
    std::string out;
    for (std::size_t i = 0; i < typed.size();) {
        const unsigned char c = static_cast<unsigned char>(typed[i]);
        // The lead byte gives the length in bytes; a byte that fits no lead pattern is taken as
        // one.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A character cut off at the end of the input is dropped, not stored in part.
        if (i + n > typed.size()) break;
        const bool control = c < 0x20 || c == 0x7F;
        if (!control) {
            if (characterLimit_ > 0 && count >= static_cast<std::size_t>(characterLimit_)) break;
            out.append(typed, i, n);
            ++count;
        }
        i += n;
    }
    return out;
}

void InputField::changeText(std::string text, bool notify) {
    // Equal text ends here, so listeners hear only of real changes, and one that sets the same
    // text again does not loop.
    if (text == text_) return;
    text_ = std::move(text);
    show();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::setText(std::string text) { changeText(clean(text, 0), true); }

void InputField::SetTextWithoutNotify(std::string text) { changeText(clean(text, 0), false); }

void InputField::setTextComponent(Label* label) {
    textComponent_ = label;
    show();
}

void InputField::setPlaceholder(Graphic* graphic) {
    placeholder_ = graphic;
    show();
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    // Kept so that Cancel can bring back the text from before the edit.
    beforeEdit_ = text_;
    focusTime_ = Time::unscaledTimeAsDouble();
    platformTextInput(true);
    show();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before onEndEdit runs, so a listener that closes the field again returns at once and
    // the event is not repeated.
    focused_ = false;
    platformTextInput(false);
    show();
    onEndEdit.Invoke(text_);
}

void InputField::HandleText(const std::string& typed) {
    if (!focused_ || typed.empty()) return;
    // The existing characters are counted first, so the limit applies to the whole text.
    changeText(text_ + clean(typed, codePoints(text_)), true);
}

void InputField::HandleBackspace() {
    if (!focused_ || text_.empty()) return;
    // Steps back over continuation bytes to the start of the last character, so a two-byte letter
    // is removed whole.
    std::size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    changeText(text_.substr(0, end), true);
}

void InputField::Submit() {
    if (!focused_) return;
    // onSubmit comes before onEndEdit. A listener may move the selection, in which case the edit
    // is closed directly below, or not at all if it has already ended.
    onSubmit.Invoke(text_);
    if (auto* events = &EventSystem::current(); events->currentSelectedGameObject() == gameObject()) {
        events->SetSelectedGameObject(nullptr); // ends the edit through OnDeselect
    } else {
        DeactivateInputField();
    }
}

void InputField::Cancel() {
    if (!focused_) return;
    // Restored before the edit closes, so onEndEdit receives the old text.
    changeText(beforeEdit_, true);
    if (auto* events = &EventSystem::current(); events->currentSelectedGameObject() == gameObject()) {
        events->SetSelectedGameObject(nullptr);
    } else {
        DeactivateInputField();
    }
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (data.button != 0 || !IsInteractable()) return;
    EventSystem::current().SetSelectedGameObject(gameObject());
    // Selecting may already have opened the edit through OnSelect, and then this returns at once;
    // it matters when the field was selected but no longer being edited.
    ActivateInputField();
}

void InputField::OnSelect() { ActivateInputField(); }

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnUpdateSelected() {
    if (!focused_) return;
    // Text is taken before the keys, so characters arriving in the same frame as Return are part
    // of what is submitted.
    if (!Input::inputString().empty()) HandleText(Input::inputString());
    if (Input::GetKeyDown(Key::Backspace)) HandleBackspace();
    if (Input::GetKeyDown(Key::Return)) {
        Submit();
        return;
    }
    if (Input::GetKeyDown(Key::Escape)) Cancel();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Closes an open edit, which also stops platform text input and raises onEndEdit.
    if (focused_) DeactivateInputField();
}

// Refreshing each frame is what makes the caret blink.
void InputField::LateUpdate() { show(); }

void InputField::show() {
    if (Label* label = textComponent_.get()) {
        // Typed markup is shown as plain characters.
        label->setRichText(false);
        std::string shown = text_;
        if (focused_) {
            const double t = Time::unscaledTimeAsDouble() - focusTime_;
            // The caret shows for the first half of each period: at a rate of 1, on at 0.3 seconds
            // and off at 0.7. A rate of zero or less keeps it on. Time counts from the focus, so
            // it appears at once.
            const bool caretOn = caretBlinkRate_ <= 0.0f || std::fmod(t, caretBlinkRate_) < caretBlinkRate_ * 0.5;
            if (caretOn) shown += "|";
        }
        // The caret is only in the shown copy, never in text_. The comparison avoids setting the
        // label on frames where nothing changed.
        if (label->text() != shown) label->setText(std::move(shown));
    }
    if (Graphic* placeholder = placeholder_.get()) placeholder->setEnabled(text_.empty());
}

} // namespace Ostrel::Platform
