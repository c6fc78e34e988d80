#pragma once
// LevelManager: level progression and the cloud level data. Only its static
// events are declared so far.

#include "platform/event/Event.h"

namespace Ostrel::Level {

class LevelManager {
public:
    // ---- Events -------------------------------------------------------------
    // The developer tools wrote "general/uml": the level count becomes lvl.
    using GameResetLevelData = Platform::Event<void(int lvl)>;
    static inline GameResetLevelData OnResetLevelData;
};

} // namespace Ostrel::Level
