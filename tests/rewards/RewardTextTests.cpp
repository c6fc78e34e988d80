// The reward texts of the wheel, the ticket steps and the area chests: what
// a text pays, what a single-picture display shows, which chest a text of
// several pieces shows, and the labels of the amounts.

#include "rewards/RewardText.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace Ostrel;
using Enums::Items;
using Ostrel::Platform::LogType;
using Ostrel::Rewards::RewardText;
using Reward = RewardText::Reward;

namespace {

TEST(RewardText, IsReadIntoTheRewardsItPays) {
    struct Case {
        const char* text;
        std::vector<Reward> rewards;
        int chest;
        int errors;
    };
    const std::vector<Case> cases = {
        {"13,500-7,1-1,3600", {{Items::Coin, 500}, {Items::BoosterBigBomb, 1}, {Items::TimeLife, 3600}}, 0, 0},
        // A lone last part pays nothing and is logged.
        {"13,500-7,1-1,3600,9", {{Items::Coin, 500}, {Items::BoosterBigBomb, 1}, {Items::TimeLife, 3600}}, 0, 1},
        {"a,5", {}, -1, 1},
        {"13,0+7,1", {{Items::BoosterBigBomb, 1}}, 1, 0}, // amount 0: neither granted nor shown
        {"13,-5", {}, 0, 2}, // no negative amounts: "13," and a lone "5"
        {"17,5!7,2", {{Items::BoosterBigBomb, 2}}, 2, 1}, // no such item
        {"-1,5", {{Items::TimeLife, 5}}, 0, 0}, // '-' separates: never a negative type
        {"14,3?15,20:16,4", {{Items::Key, 3}, {Items::Orange, 20}, {Items::Star, 4}}, 3, 0},
        // Pairs joined by commas within one piece.
        {"2,1,13,100", {{Items::JokerHammer, 1}, {Items::Coin, 100}}, -1, 0},
        {"--13,50--", {{Items::Coin, 50}}, 0, 0},
        {"", {}, -1, 0},
        {"13,99999999999", {}, -1, 1}, // beyond 32 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Testing::LogCapture log;
        EXPECT_EQ(RewardText::Parse(c.text), c.rewards);
        EXPECT_EQ(RewardText::ChestIndex(c.text), c.chest);
        EXPECT_EQ(log.count(LogType::Error), c.errors);
    }
}

TEST(RewardText, ASingleDisplayShowsOnlyOnePairOfNumbers) {
    struct Case {
        const char* text;
        std::optional<Reward> shown;
        bool chest;
    };
    const std::vector<Case> cases = {
        {"13,500", Reward{Items::Coin, 500}, false},
        {"1,1800", Reward{Items::TimeLife, 1800}, false},
        {"13,0", Reward{Items::Coin, 0}, false}, // shown, though it pays nothing
        {"2,1-13,100", std::nullopt, true},
        {"13,500,7", std::nullopt, false},
        {"x,500", std::nullopt, false},
        {"17,1", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Testing::LogCapture log;
        EXPECT_EQ(RewardText::Single(c.text), c.shown);
        EXPECT_EQ(RewardText::IsChest(c.text), c.chest);
    }
    // A type outside the items is refused loudly, not shown as some picture.
    Testing::LogCapture log;
    EXPECT_FALSE(RewardText::Single("-17,1"));
    EXPECT_EQ(log.count(LogType::Error, "Invalid reward type"), 1);
}

TEST(RewardText, FormattedRewardsReadBackTheSame) {
    const std::vector<std::vector<Reward>> lists = {
        {},
        {{Items::Coin, 500}},
        {{Items::JokerHammer, 1}, {Items::BoosterRocketTime, 900}, {Items::Star, 16}},
    };
    for (const auto& rewards : lists) EXPECT_EQ(RewardText::Parse(RewardText::Format(rewards)), rewards);
    EXPECT_EQ(RewardText::Format({{Items::JokerHammer, 1}, {Items::Coin, 100}}), "2,1-13,100");
}

TEST(RewardText, AmountsAreLabelledByKind) {
    struct Case {
        Reward reward;
        const char* label;
        bool timed;
    };
    const std::vector<Case> cases = {
        {{Items::Coin, 500}, "500", false},
        {{Items::BoosterBigBomb, 1}, "x1", false},
        {{Items::TimeLife, 3600}, "1h", true},
        {{Items::BoosterBombTime, 1800}, "30m", true},
        {{Items::BoosterBigBombTime, 900}, "15m", true},
        {{Items::BoosterRocketTime, 7200}, "2h", true},
        {{Items::Key, 3}, "x3", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RewardText::Label(c.reward), c.label);
        EXPECT_EQ(RewardText::IsTimed(c.reward.type), c.timed);
    }
}

} // namespace
