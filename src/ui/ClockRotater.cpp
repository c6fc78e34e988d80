#include "ui/ClockRotater.h"

#include "platform/core/Transform.h"

namespace Ostrel::UserInterface {
using namespace Platform;

void ClockRotater::OnEnable() {
    if (!ticketClockLine) return;
    // Clockwise, each turn going on from where the last one ended.
    _turning = Tween::LocalRotate(ticketClockLine.get(), {0.0f, 0.0f, -360.0f}, kTurnSeconds, RotateMode::LocalAxisAdd)
                   .SetEase(Ease::Linear)
                   .SetLoops(-1, LoopType::Incremental);
}

void ClockRotater::OnDisable() { _turning.Kill(); }

} // namespace Ostrel::UserInterface
