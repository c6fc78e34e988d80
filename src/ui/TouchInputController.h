#pragma once
// TouchInputController: closes the area chest's info panel at the next press
// anywhere, mouse or finger, so the panel never needs a close button.

#include "platform/core/Component.h"

class TouchInputController : public Ostrel::Platform::Component {
public:
    void Update() override;
};
