#pragma once
// AreaRewardControllerEvents: the events of AreaRewardController, the reward
// chest of a finished area. AreaRewardController derives from this struct.

#include "platform/event/Event.h"

struct AreaRewardControllerEvents {
    // ---- Events -------------------------------------------------------------
    // The area whose chest the area button shows (its picture follows the text).
    using GameAssignChestSpriteToArea = Ostrel::Platform::Event<void(int index)>;
    static inline GameAssignChestSpriteToArea OnAssignChestSpriteToArea;
    // An area is complete: its chest is granted and presented.
    using GameDistributeAreaReward = Ostrel::Platform::Event<void(int index)>;
    static inline GameDistributeAreaReward OnDistributeAreaReward;
    // Any press: the chest's info panel closes.
    using GameDestroyInfoPanel = Ostrel::Platform::Event<void()>;
    static inline GameDestroyInfoPanel OnDestroyInfoPanel;
};
