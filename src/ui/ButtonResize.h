#pragma once
// ButtonResize: a button that shrinks while pressed and comes back on
// release with a soft tap and the button sound; a button that cannot be
// pressed stays as it is.

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"
#include "platform/ui/EventHandlers.h"

namespace Ostrel::UserInterface {

class ButtonResize : public Platform::Component, public Platform::PointerDownHandler, public Platform::PointerUpHandler {
public:
    Platform::Vector3 normalScale{1.0f, 1.0f, 1.0f};
    Platform::Vector3 pressedScale{0.9f, 0.9f, 0.9f};

    void OnPointerDown(Platform::PointerEventData& data) override;
    void OnPointerUp(Platform::PointerEventData& data) override;

private:
    bool Pressable() const;
};

} // namespace Ostrel::UserInterface
