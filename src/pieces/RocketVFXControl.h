#pragma once
// RocketVFXControl: a rocket's trail that flies across the board and is
// gone: a horizontal one to world x = 2 x height, a vertical one to world
// y = 2 x width, each in 4 s (the board's sizes cross over, as the effect's
// templates were laid out).

#include "platform/core/Component.h"
#include "shared/Enums.h"

class RocketVFXControl : public Ostrel::Platform::Component {
public:
    Ostrel::Enums::RocketType rocketType = Ostrel::Enums::RocketType::Horizontal; // (scene)
    int width = 0;
    int height = 0;

    static constexpr float kFlight = 4.0f; // seconds

protected:
    void Start() override;
};
