/*
 * Keeps an on/off flag and the enabled state of its graphic in step; clicks go through setIsOn(),
 * so they notify.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"

namespace Ostrel::Platform {

void Toggle::setIsOn(bool on) {
    // Stops a listener that sets the same value again from raising the event endlessly.
    if (isOn_ == on) return;
    isOn_ = on;
    showGraphic();
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showGraphic();
}

void Toggle::setGraphic(Graphic* graphic) {
    graphic_ = graphic;
    showGraphic();
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic_.get()) g->setEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != 0 || !IsInteractable()) return;
    setIsOn(!isOn_);
}

} // namespace Ostrel::Platform
