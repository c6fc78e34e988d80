#pragma once
// RewardScreens: the rewards as the menu scene sets them up: the picture
// catalogue every reward display reads, the prize wheel's panel with its
// lights and the shared reward panel, the login calendar's days and
// bonuses, and the layer the won items fly across to their counters (a
// kind without a counter of its own flies to the Play button). The managers
// go on the managers' holder, which is kept across scene loads.

#include "rewards/RewardSO.h"

#include "platform/core/Vector2.h"

namespace Ostrel::Platform {
class RectTransform;
class Transform;
}
namespace Ostrel::UserInterface {
class UIManager;
}
class DailySpin;
class ItemDeliveryManager;
class UserRewardsManager;

namespace Ostrel::Scenes {

class RewardScreens {
public:
    RewardScreens() = delete;

    // One picture per Items value; chests by their separator's index.
    static RewardSO Pictures();
    // A reward slot: the picture, its amount (child 0) and its timer badge
    // (child 1, its label child 0), centred at `at`.
    static Platform::RectTransform* Slot(Platform::Transform* parent, Platform::Vector2 at, float size);

    struct Parts {
        DailySpin* wheel = nullptr;
        UserRewardsManager* calendar = nullptr;
        ItemDeliveryManager* delivery = nullptr;
    };
    static Parts Build(UserInterface::UIManager* ui, Platform::Transform* managers);
};

} // namespace Ostrel::Scenes
