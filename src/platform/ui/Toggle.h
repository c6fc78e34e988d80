#pragma once
// Toggle: an on/off control. A click flips it; setIsOn from code notifies
// the value-changed listeners when the value changes; SetIsOnWithoutNotify
// sets it silently (a switch showing a stored setting). The graphic, when
// set (a tick mark), is shown exactly while the toggle is on.

#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace Ostrel::Platform {

class Graphic;

class Toggle : public Selectable, public PointerClickHandler {
public:
    // ---- Events ------------------------------------------------------------------
    UiEvent<bool> onValueChanged;

    Toggle() = default;
    Toggle(const Toggle&) = default;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* graphic() const { return graphic_.get(); }
    void setGraphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& data) override;

private:
    void showGraphic();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
};

} // namespace Ostrel::Platform
