// The area chests' reward texts ("13,500-7,1-1,3600": pieces "type,amount"
// joined by any of the chest separators), read as the area chest reads them.
// The rewards read are printed back as a chest text and must read back the
// same, under the same chest picture as any text joined by '-'.

#include "FuzzSupport.h"

#include "rewards/RewardText.h"

#include <string>
#include <vector>

using namespace Ostrel;
using Rewards::RewardText;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = Fuzz::Text(data, size);
    (void)RewardText::ChestIndex(text);
    (void)RewardText::IsChest(text);
    const std::vector<RewardText::Reward> rewards = RewardText::Parse(text);
    for (const auto& reward : rewards) {
        Fuzz::Expect(reward.amount > 0, "a reward of no amount was kept", text);
        Fuzz::Expect(!RewardText::Label(reward).empty(), "a reward without a label", text);
    }
    const std::string printed = RewardText::Format(rewards);
    Fuzz::Expect(RewardText::Parse(printed) == rewards, "rewards printed back read otherwise: " + printed, text);
    if (rewards.size() > 1) {
        Fuzz::Expect(RewardText::IsChest(printed), "a printed text of several rewards is no chest", text);
        Fuzz::Expect(RewardText::ChestIndex(printed) == RewardText::ChestIndex("1,1-1,1"),
                     "a printed chest text picks another chest", text);
    }
    return 0;
}
