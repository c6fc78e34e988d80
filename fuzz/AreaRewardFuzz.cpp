// The area chests' reward texts ("13,500-7,1-1,3600": pieces "type,amount"
// joined by any of the chest separators). The rewards read are printed back
// as a chest text and must read back the same.

#include "FuzzSupport.h"

#include "ui/AreaRewardController.h"

#include <string>
#include <vector>

using namespace Ostrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = Fuzz::Text(data, size);
    const std::vector<AreaRewardController::Reward> rewards = AreaRewardController::ParseRewards(text);
    (void)AreaRewardController::ChestIndex(text);
    std::string printed;
    for (const auto& reward : rewards) {
        Fuzz::Expect(reward.second > 0, "a reward of no amount was kept", text);
        Fuzz::Expect(!AreaRewardController::RewardLabel(reward).empty(), "a reward without a label", text);
        if (!printed.empty()) printed += '-';
        printed += std::to_string(static_cast<int>(reward.first)) + "," + std::to_string(reward.second);
    }
    Fuzz::Expect(AreaRewardController::ParseRewards(printed) == rewards,
                 "rewards printed back read otherwise: " + printed, text);
    if (rewards.size() > 1) {
        Fuzz::Expect(AreaRewardController::ChestIndex(printed) == AreaRewardController::ChestIndex("1,1-1,1"),
                     "a printed chest text picks another chest", text);
    }
    return 0;
}
