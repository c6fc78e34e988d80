#pragma once
// HapticManager: turns a named haptic cue into a vibration pattern on the
// phone. The board, the board effects and the meta-game's panels raise
// OnHaptic; this is the only component that vibrates. Desktops stay silent,
// and there is no user setting for it.
//
// A pattern is pulses and waits: a pulse asks the vibrator for that many
// milliseconds and returns at once (a new pulse replaces one still running);
// a wait is game time from the previous pulse. Patterns with waits run as
// routines of this component, so several interleave, a time scale of 0
// pauses them at their next wait, and deactivating the object stops them.

#include "events/HapticManagerEvents.h"
#include "platform/core/Component.h"
#include "shared/Enums.h"

#include <cstdint>
#include <functional>
#include <span>

namespace Ostrel::Haptic {

class HapticManager : public Platform::Component, public HapticManagerEvents {
public:
    // ---- Device -------------------------------------------------------------
    // Whether this is a phone and where pulses go. Defaults to the platform
    // (Application::IsMobilePlatform, Vibration::Vibrate); tests put a phone
    // double here to record the pulses.
    struct Device {
        std::function<bool()> isMobilePlatform;
        std::function<void(std::int64_t milliseconds)> vibrate;
        static Device Platform();
    };
    void setDevice(Device device) { device_ = std::move(device); }

    // One step of a pattern: a pulse (milliseconds > 0) or a wait (seconds).
    struct Step {
        std::int64_t milliseconds = 0;
        float seconds = 0.0f;
    };

    // ---- Operations ---------------------------------------------------------
    // Plays the cue's pattern; nothing on a desktop or for an unknown cue.
    void SetHaptic(Enums::HapticTypes hapticTypes);
    // The cue's steps; empty for an unknown cue.
    static std::span<const Step> PatternOf(Enums::HapticTypes hapticTypes);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Routine PlayPattern(std::span<const Step> pattern);
    void Pulse(std::int64_t milliseconds);

    Device device_ = Device::Platform();
};

} // namespace Ostrel::Haptic
