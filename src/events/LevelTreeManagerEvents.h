#pragma once
// LevelTreeManagerEvents: the events of LevelTreeManager, the drum of level
// steps on the menu's level tree map, which derives from this struct.

#include "platform/core/Routine.h"
#include "platform/event/Event.h"

struct LevelTreeManagerEvents {
    // ---- Events -------------------------------------------------------------
    // Numbers and colours the steps for `level` completed levels, turns the
    // drum to the next level and stands the character on it (raised each
    // time the map opens).
    using GameAlignLevelTree = Ostrel::Platform::Event<void(int level)>;
    static inline GameAlignLevelTree OnAlignLevelTree;
    // The character's walk from step level - 1 to step `level` after a win;
    // the raiser runs the routine. Nothing raises it yet.
    using GameNextLevelStep = Ostrel::Platform::Event<Ostrel::Platform::Routine(int level)>;
    static inline GameNextLevelStep OnNextLevelStep;
};
