#pragma once
// RewardSO: the pictures of the rewards (by Items value) and of the chests,
// closed and open (by the chest text's first separator).

#include <memory>
#include <vector>

namespace Ostrel::Platform {
class Sprite;
}

struct RewardSO {
    std::vector<std::shared_ptr<Ostrel::Platform::Sprite>> rewardSprites;
    std::vector<std::shared_ptr<Ostrel::Platform::Sprite>> chestSprites;
    std::vector<std::shared_ptr<Ostrel::Platform::Sprite>> openChestSprites;
};
