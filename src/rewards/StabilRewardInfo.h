#pragma once
// StabilRewardInfo: one step of the weekly reward track, as read from its
// step text: the items it pays, in text order, and the oranges it asks for.

#include "shared/Enums.h"

#include <memory>
#include <vector>

namespace Ostrel::Platform {
class Sprite;
}

struct RewardItem {
    Ostrel::Enums::Items type = Ostrel::Enums::Items::Life;
    int rewardAmount = 0;
    // The item's picture from the reward catalogue; none outside it.
    std::shared_ptr<Ostrel::Platform::Sprite> sprite;
};

struct StabilRewardInfo {
    std::vector<RewardItem> rewards;
    int requiredItem = 0;
};
