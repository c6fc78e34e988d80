#pragma once
// ClockRotater: the ticket event's clock hand, turning once every 2 s for as
// long as the clock shows.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace Ostrel::UserInterface {

class ClockRotater : public Platform::Component {
public:
    Platform::Ref<Platform::Transform> ticketClockLine; // the hand (scene)

    static constexpr float kTurnSeconds = 2.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Tween _turning;
};

} // namespace Ostrel::UserInterface
