/*
 * Maps a cue to a fixed table of steps and plays it through the device hooks. SetHaptic checks the
 * device, looks the cue up with PatternOf, then either pulses directly or starts PlayPattern as a
 * routine; both paths end in Pulse. The tables last as long as the program, so the span a waiting
 * routine holds stays valid.
 */
#include "foundation/HapticManager.h"

#include "platform/device/Application.h"
#include "platform/device/Vibration.h"

#include <algorithm>
#include <array>

namespace Ostrel::Haptic {

using Enums::HapticTypes;
using Platform::Routine;
using Platform::WaitForSeconds;

namespace {

using Step = HapticManager::Step;

// Each builder leaves the other field at zero, and zero milliseconds is how the player recognises
// a wait; ms(0) would therefore act as a wait of no length.
constexpr Step ms(std::int64_t milliseconds) { return {milliseconds, 0.0f}; }
constexpr Step wait(float seconds) { return {0, seconds}; }

// Opens with a wait, so its first pulse comes 0.2 s after the cue.
constexpr std::array decrease{wait(0.2f), ms(80), wait(0.1f), ms(30), wait(0.1f), ms(30)};
constexpr std::array bomb{ms(30), wait(0.15f), ms(80), wait(0.15f), ms(80)};
// Ends with its last wait, unlike every other pattern.
constexpr std::array rocket{ms(30), wait(0.15f), ms(30), wait(0.15f), ms(30), wait(0.15f), ms(30), wait(0.15f)};
constexpr std::array longPattern{ms(80), wait(0.1f), ms(50), wait(0.1f), ms(80), wait(0.1f),
                                 ms(50), wait(0.1f), ms(80), wait(0.1f), ms(50)};
constexpr std::array pulse30{ms(30)};
constexpr std::array pulse50{ms(50)};
constexpr std::array pulse60{ms(60)};
constexpr std::array pulse70{ms(70)};
constexpr std::array pulse80{ms(80)};
constexpr std::array pulse150{ms(150)};

} // namespace

HapticManager::Device HapticManager::Device::Platform() {
    return Device{
        [] { return Platform::Application::IsMobilePlatform(); },
        [](std::int64_t milliseconds) { Platform::Vibration::Vibrate(milliseconds); },
    };
}

std::span<const HapticManager::Step> HapticManager::PatternOf(HapticTypes hapticTypes) {
    switch (hapticTypes) {
    case HapticTypes::DecreaseHaptic: return decrease;
    case HapticTypes::SlideHaptic: return pulse30;
    case HapticTypes::NoMatchHaptic: return pulse150;
    case HapticTypes::BombHaptic: return bomb;
    case HapticTypes::RocketHaptic: return rocket;
    case HapticTypes::BigBombHaptic: return bomb;
    case HapticTypes::BigBombPlusHaptic: return pulse50;
    case HapticTypes::SpecialRocketHaptic: return pulse60;
    case HapticTypes::Soft: return pulse30;
    case HapticTypes::Heavy: return pulse70;
    case HapticTypes::Rigid: return pulse80;
    case HapticTypes::Long: return longPattern;
    }
    // The empty span contains no wait, so SetHaptic takes the direct path and loops over nothing.
    return {};
}

void HapticManager::OnEnable() { OnHaptic.attach(this, &HapticManager::SetHaptic); }

void HapticManager::OnDisable() { OnHaptic.detach(this, &HapticManager::SetHaptic); }

void HapticManager::SetHaptic(HapticTypes hapticTypes) {
    if (!device_.isMobilePlatform || !device_.isMobilePlatform()) return;
    const std::span<const Step> pattern = PatternOf(hapticTypes);
    // Patterns without waits finish inside the event call and need no routine.
    const bool hasWaits = std::any_of(pattern.begin(), pattern.end(), [](const Step& s) { return s.milliseconds == 0; });
    if (!hasWaits) {
        for (const Step& step : pattern) Pulse(step.milliseconds);
        return;
    }
    StartCoroutine(PlayPattern(pattern));
}

// For the bomb pattern this gives pulses of 30, 80 and 80 ms at about 0, 0.15 and 0.3 s of game
// time.
Routine HapticManager::PlayPattern(std::span<const Step> pattern) {
    for (const Step& step : pattern) {
        if (step.milliseconds > 0) {
            Pulse(step.milliseconds);
        } else {
            co_await WaitForSeconds{step.seconds};
        }
    }
}

void HapticManager::Pulse(std::int64_t milliseconds) {
    if (device_.vibrate) device_.vibrate(milliseconds);
}

} // namespace Ostrel::Haptic
