// The timed events' reward texts: wheel segments and ticket steps
// ("13,500-7,1": "type,amount" pieces joined by the chest separators), the
// weekly track's steps ("Coin,50,5": item, amount, oranges), and the login
// calendar's codes and month order. Rewards read are printed back and must
// read back the same; amounts and kinds stay in their ranges.

#include "FuzzSupport.h"

#include "rewards/RewardText.h"
#include "rewards/StableReward.h"
#include "rewards/UserRewardsManager.h"

#include <string>
#include <vector>

using namespace Ostrel;
using Rewards::RewardText;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = Fuzz::Text(data, size);

    const auto rewards = RewardText::Parse(text);
    for (const auto& reward : rewards) {
        Fuzz::Expect(RewardText::IsKnownType(static_cast<int>(reward.type)), "an unknown kind was kept", text);
        Fuzz::Expect(reward.amount > 0, "a reward of no amount was kept", text);
        Fuzz::Expect(!RewardText::Label(reward).empty(), "a reward without a label", text);
    }
    const std::string printed = RewardText::Format(rewards);
    Fuzz::Expect(RewardText::Parse(printed) == rewards, "rewards printed back read otherwise: " + printed, text);
    if (const auto single = RewardText::Single(text))
        Fuzz::Expect(RewardText::IsKnownType(static_cast<int>(single->type)), "a single reward of unknown kind", text);
    (void)RewardText::ChestIndex(text);

    const StabilRewardInfo step = StableReward::ParseStep(text);
    Fuzz::Expect(step.requiredItem >= 0, "a step asking for fewer than no oranges", text);

    for (const auto& reward : UserRewardsManager::RewardsOf(text))
        Fuzz::Expect(RewardText::IsKnownType(static_cast<int>(reward.type)), "a calendar code of unknown kind", text);
    (void)UserRewardsManager::NextMonth(text, 1);
    return 0;
}
