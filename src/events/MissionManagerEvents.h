#pragma once
// MissionManagerEvents: the events of MissionManager, the goal panel and its
// counters. The manager itself is not built yet; until it attaches, a raise
// finds no handler and does nothing.

#include "platform/core/Vector3.h"
#include "platform/event/Event.h"
#include "shared/Enums.h"

#include <vector>

namespace Ostrel::MissionSystem {

struct MissionManagerEvents {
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
    // Resets the delay that staggers the goal icons; raised after each fall.
    using GameSceneToCanvasDelay = Platform::Event<void()>;
    static inline GameSceneToCanvasDelay onSceneToCanvasDelay;
    // A goal met at world point target: its icon flies to the counter, which
    // then shows count.
    using GameLevelMissionInfo = Platform::Event<void(Platform::Vector3 target, Enums::Missiontype mission, int count)>;
    static inline GameLevelMissionInfo onLevelMissionInfo;
};

} // namespace Ostrel::MissionSystem
