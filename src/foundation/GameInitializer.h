#pragma once
// GameInitializer: starts the game-services initialisation when its object
// is created and only reports how it went; nothing in the game waits for it
// or depends on it.
//
// This desktop build has no online game services: unless another start is
// set, a local stand-in says so in the log and completes at a later frame,
// as a real service would.

#include "platform/core/Component.h"
#include "platform/core/Task.h"

#include <functional>

class GameInitializer : public Ostrel::Platform::Component {
public:
    using Initialize = std::function<Ostrel::Platform::Task<void>()>;

    // ---- Services ---------------------------------------------------------------------
    // Which initialisation Awake starts; set before the object is first active.
    void setInitialize(Initialize initialize) { initialize_ = std::move(initialize); }
    static Ostrel::Platform::Task<void> StandInServices();

protected:
    void Awake() override;

private:
    Initialize initialize_ = &GameInitializer::StandInServices;
};
