#pragma once
// EventTrigger: pointer events of an object handed to listeners, for
// operations a screen binds to a press or release of an element without a
// component of its own (a tab icon that shrinks while held):
//   trigger->onPointerDown.AddPersistentListener(tabs, &ButtonController::OnPointerDown, icon);
// Each list is a UiEvent, so bindings made on an object template follow its
// copies. A trigger takes presses and clicks (whether or not a list has
// listeners), so put it on the button's own object, not on a child of it,
// or the child's trigger takes the button's clicks; it takes no drags, so a
// drag that starts on it still moves a scroll view above it.

#include "platform/core/Component.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiEvent.h"

namespace Ostrel::Platform {

class EventTrigger : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public PointerEnterHandler,
                     public PointerExitHandler {
public:
    // ---- Events ----------------------------------------------------------------
    UiEvent<PointerEventData&> onPointerDown;
    UiEvent<PointerEventData&> onPointerUp;
    UiEvent<PointerEventData&> onPointerClick;
    UiEvent<PointerEventData&> onPointerEnter;
    UiEvent<PointerEventData&> onPointerExit;

    EventTrigger() = default;
    EventTrigger(const EventTrigger&) = default;

    void OnPointerDown(PointerEventData& data) override { onPointerDown.Invoke(data); }
    void OnPointerUp(PointerEventData& data) override { onPointerUp.Invoke(data); }
    void OnPointerClick(PointerEventData& data) override { onPointerClick.Invoke(data); }
    void OnPointerEnter(PointerEventData& data) override { onPointerEnter.Invoke(data); }
    void OnPointerExit(PointerEventData& data) override { onPointerExit.Invoke(data); }
};

} // namespace Ostrel::Platform
