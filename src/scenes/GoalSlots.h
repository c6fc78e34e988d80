#pragma once
// GoalSlots: the scene side of the level's goals: the five slot layouts of
// the goal panel (one to five slots, each a picture, its count and a done
// mark), the matching rows of the level-beginning panel, the goal
// pictures, and the templates of the flying copy (picture, shadow) and of
// its hit burst.

#include "shared/Enums.h"

#include <string>

namespace Ostrel::Platform {
class RectTransform;
}

namespace Ostrel::MissionSystem {
class MissionManager;
}


namespace Ostrel::Scenes {

class GoalSlots {
public:
    GoalSlots() = delete;

    static constexpr int kLayouts = 5;

    // The art file (under assets/art, without ".svg") of a goal kind's picture.
    static std::string ArtOf(Enums::Missiontype kind);
    // The layouts under the goal panel's child 1 (its child 0 is the title).
    static void BuildPanel(Platform::RectTransform* missionPanel, MissionSystem::MissionManager* missions);
    // The beginning panel's rows: row k for k + 1 goals.
    static void BuildBeginningRows(Platform::RectTransform* goalRows);
    // The goal pictures and the flying copy's template.
    static void Assign(MissionSystem::MissionManager& missions);
};

} // namespace Ostrel::Scenes
