#pragma once
// RewardSlot: one reward shown in a slot of a reward panel, a layout's item
// or a flying copy. The slot is a picture whose child 0 is the amount label
// and whose child 1 a timer badge with its label as child 0: timed kinds
// show the badge ("30m", "1h"), the others the amount ("500" for coins,
// "x2" otherwise). Missing children are skipped.

#include "rewards/RewardSO.h"
#include "rewards/RewardText.h"

namespace Ostrel::Platform {
class GameObject;
}

namespace Ostrel::Rewards {

class RewardSlot {
public:
    RewardSlot() = delete;

    static void Show(Platform::GameObject* slot, RewardText::Reward reward, const RewardSO& pictures);
};

} // namespace Ostrel::Rewards
