#pragma once
// MissionManager: the goal panel and its counters. Only its static events
// are declared so far.

#include "platform/event/Event.h"
#include "shared/Enums.h"

#include <vector>

namespace Ostrel::MissionSystem {

class MissionManager {
public:
    // ---- Events -------------------------------------------------------------
    // The goal panel gets index goal slots; slot k shows mission[k].
    using GameMission = Platform::Event<void(int index, std::vector<Enums::Missiontype> mission)>;
    static inline GameMission onMission;
    // The starting count of every goal counter, in the board's counter order.
    using GameLevelMission = Platform::Event<void(int blue, int green, int red, int orange, int purble, int yellow,
                                                  int breakable, int mobileBreakable, int egg, int box,
                                                  int specialBox, int toy, int letter, int grass, int washBash,
                                                  int bubble, int generatorMailBox, int blockMonster,
                                                  int monsterBlue)>;
    static inline GameLevelMission onLevelMission;
};

} // namespace Ostrel::MissionSystem
