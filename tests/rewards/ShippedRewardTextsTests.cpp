// Every reward text the game ships reads cleanly with the readers that pay
// it: the wheel's segments, the ticket steps, the area chests and the login
// calendar's days, and each one pays something.

#include "rewards/RewardText.h"
#include "rewards/UserRewardsManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace Ostrel;
using Ostrel::Platform::LogType;
using Ostrel::Rewards::RewardText;

namespace {

// Loads the shipped JSON and puts its reward texts through the static readers the game pays with.
// Shipped opens a document, Collection steps down to one table in it, and each test walks its
// tables entry by entry. Each text is read under its own LogCapture, so one that logs an error
// fails even when it still yields a reward. No manager object is created and the tests share no
// state.
nlohmann::json Shipped(const std::string& file) {
    const char* env = std::getenv("OSTREL_ASSET_DIR");
    // Unset or empty, the variable falls back to "assets" relative to the working directory.
    const std::filesystem::path path = std::filesystem::path(env && *env ? env : "assets") / "config" / "store" / file;
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    return nlohmann::json::parse(in);
}

// at() throws on a missing key, so a renamed collection fails the test instead of passing with
// nothing read. The result points into the document, which must outlive it.
const nlohmann::json& Collection(const nlohmann::json& document, const char* sub, const char* name) {
    return document.at("__collections").at(sub).at(name);
}

TEST(ShippedRewardTexts, EveryWheelTicketAndChestTextPaysWhatItShows) {
    const nlohmann::json updates = Shipped("gameupdates.json");
    const nlohmann::json& events = updates.at("events");
    struct Set {
        const char* what;
        const nlohmann::json& texts;
        // 0 leaves the size unchecked.
        std::size_t count;
    };
    const Set sets[] = {
        {"wheel", Collection(events, "spinevent", "spin"), 8},
        {"silver tickets", Collection(events, "betaevent", "betasilver"), 31},
        {"gold tickets", Collection(events, "betaevent", "betagold"), 31},
        {"area chests", Collection(updates.at("areaRewards"), "rewards", "areaRewards"), 0},
    };
    for (const Set& set : sets) {
        SCOPED_TRACE(set.what);
        if (set.count) EXPECT_EQ(set.texts.size(), set.count);
        for (const auto& [key, value] : set.texts.items()) {
            SCOPED_TRACE(key);
            Testing::LogCapture log;
            const std::string text = value.get<std::string>();
            const auto rewards = RewardText::Parse(text);
            EXPECT_FALSE(rewards.empty());
            EXPECT_EQ(log.count(LogType::Error), 0);
            // A single picture shows exactly what pays; a chest shows its pieces.
            if (!RewardText::IsChest(text)) {
                // Guards the dereference below, which needs a value.
                ASSERT_TRUE(RewardText::Single(text));
                EXPECT_EQ(rewards, std::vector<RewardText::Reward>{*RewardText::Single(text)});
            } else {
                EXPECT_GE(RewardText::ChestIndex(text), 0);
            }
        }
    }
    // Months in order, for the calendar's month after month.
    std::string order = events.at("monthorder").get<std::string>();
    // NextMonth takes the order without its commas; after month 12 it has to wrap to month 1.
    std::erase(order, ',');
    EXPECT_EQ(UserRewardsManager::NextMonth(order, 12), 1);
}

TEST(ShippedRewardTexts, EveryCalendarDayAndBonusHoldsOneDigitPerKindAndPays) {
    const nlohmann::json table = Shipped("userrewards.json").at("monthly1");
    for (int n = 1; n <= 32; ++n) {
        char key[8];
        std::snprintf(key, sizeof key, "day%02d", n);
        SCOPED_TRACE(key);
        ASSERT_TRUE(table.contains(key));
        std::string codes = table.at(key).get<std::string>();
        std::erase(codes, ',');
        // Without commas each character is one kind's amount: "0,2,1" becomes "021". A two-digit
        // amount would read as two kinds and shift those behind it.
        EXPECT_LE(codes.size(), static_cast<std::size_t>(RewardText::kItemKinds));
        for (char c : codes) EXPECT_TRUE(c >= '0' && c <= '9') << c;
        Testing::LogCapture log;
        EXPECT_FALSE(UserRewardsManager::RewardsOf(codes).empty());
        EXPECT_EQ(log.count(LogType::Error), 0);
    }
}

} // namespace
