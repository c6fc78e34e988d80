#pragma once
// ObjectRotatorEvents: the events of ObjectRotator, a spinning coin of the
// interface. Nothing in the game raises them yet.

#include "platform/event/Event.h"

namespace Ostrel::UserInterface {

struct ObjectRotatorEvents {
    // ---- Events -------------------------------------------------------------
    // Starts the spin of every enabled coin.
    using GameRawCoinRotater = Platform::Event<void()>;
    static inline GameRawCoinRotater OnRawCoinRotater;
};

} // namespace Ostrel::UserInterface
