#pragma once
// InputManagerEvents: the static events of InputManager, which derives from this struct (so
// InputManager::X and InputManagerEvents::X name one event).

#include "platform/core/Vector2.h"
#include "platform/event/Event.h"
#include "shared/Enums.h"

namespace Ostrel::InputTouch {

struct InputManagerEvents {
    // ---- Events -------------------------------------------------------------
    // Every frame before input is read, also while the board is busy.
    using UpdateEvent = Platform::Event<void(Enums::Direction, float, Platform::Vector2)>;
    static inline UpdateEvent OnUpdate;
    // A press taken by the reader.
    using MouseClickDown = Platform::Event<void()>;
    static inline MouseClickDown OnMouseClickDown;
    // Each drag step: start, current, and the axis and sense before this step.
    using MouseClickOver =
        Platform::Event<void(Platform::Vector2, Platform::Vector2, Enums::Direction, Enums::Movement)>;
    static inline MouseClickOver OnMouseClickOver;
    // The release: last movement, axis, 1 if still moving else 0, tap flag.
    using MouseClickUp = Platform::Event<void(Platform::Vector2, Enums::Direction, float, bool)>;
    static inline MouseClickUp OnMouseClickUp;
    // Every frame after all other per-frame work.
    using LateUpdateEvent = Platform::Event<void()>;
    static inline LateUpdateEvent OnLateUpdate;
    // Raised by the board when its turn ends; clears `movement`.
    using ResetMovemementValue = Platform::Event<void()>;
    static inline ResetMovemementValue OnResetMovemementValue;
};

} // namespace Ostrel::InputTouch
