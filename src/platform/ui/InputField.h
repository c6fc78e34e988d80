#pragma once
// InputField: a one-line text field.
//
// A click focuses it (it becomes the event system's selected object); while
// focused it takes the text typed this frame (Input::inputString, the
// platform's text input: SDL text events on the desktop, the on-screen
// keyboard on a phone, started and stopped with the focus), Backspace
// removes the last character, Return submits and ends the edit, Escape
// puts back the text from before the edit and ends it. A press elsewhere
// ends the edit too. HandleText / HandleBackspace do the same from code.
//
// Line breaks and control characters are dropped; characterLimit (0: none)
// caps the number of characters. The text shows in textComponent (as plain
// text, never as rich text) with a blinking caret at its end while focused;
// the placeholder graphic shows while the text is empty.
//
// onValueChanged hears every change of the text, onEndEdit the text when an
// edit ends (also by Escape), onSubmit the text when Return ends it.

#include "platform/core/DrawGeneration.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

#include <string>

namespace Ostrel::Platform {

class Graphic;
class Label;

class InputField : public Selectable,
                   public PointerClickHandler,
                   public SelectHandler,
                   public DeselectHandler,
                   public UpdateSelectedHandler {
public:
    // ---- Events ----------------------------------------------------------------
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onSubmit;

    InputField() = default;
    InputField(const InputField& other);

    // ---- Text ----------------------------------------------------------------------
    const std::string& text() const { return text_; }
    void setText(std::string text);
    void SetTextWithoutNotify(std::string text);
    int characterLimit() const { return characterLimit_; }
    void setCharacterLimit(int limit) { DrawGeneration::set(characterLimit_, limit < 0 ? 0 : limit); }

    // ---- Parts -----------------------------------------------------------------------
    Label* textComponent() const { return textComponent_.get(); }
    void setTextComponent(Label* label);
    Graphic* placeholder() const { return placeholder_.get(); }
    void setPlaceholder(Graphic* graphic);

    // ---- Editing -----------------------------------------------------------------------
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Typed text (UTF-8) at the end of the field, while focused.
    void HandleText(const std::string& typed);
    void HandleBackspace();
    void Submit();
    void Cancel();
    // Seconds of one caret on-off cycle (0.85 s by default); 0 keeps it shown.
    float caretBlinkRate() const { return caretBlinkRate_; }
    void setCaretBlinkRate(float seconds) { DrawGeneration::set(caretBlinkRate_, seconds); }

    // ---- Events from the event system -----------------------------------------------------
    void OnPointerClick(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected() override;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    // Drops what a one-line field cannot hold; `count` characters are there already.
    std::string clean(const std::string& typed, std::size_t count) const;
    void changeText(std::string text, bool notify);
    void show();

    std::string text_;
    std::string beforeEdit_;
    int characterLimit_ = 0;
    Ref<Label> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
    float caretBlinkRate_ = 0.85f;
    double focusTime_ = 0.0;
};

} // namespace Ostrel::Platform
