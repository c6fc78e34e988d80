/*
 * Turns reward texts into typed amounts and back. Pieces cuts a text at the separators, Parse and
 * Single cut a piece at its commas and send the parts through ParseInt, and Format writes the form
 * that Parse reads. Nothing is kept between calls.
 */
#include "rewards/RewardText.h"

#include "foundation/Helper.h"
#include "platform/core/Log.h"

#include <charconv>
#include <cstring>

namespace Ostrel::Rewards {

using Enums::Items;
using Platform::Log;

namespace {
// Keeps empty parts, also at the ends: "2," gives "2" and "", and an empty text gives one empty
// part. Pieces drops the empty ones itself; Parse needs them kept so that types and amounts stay
// paired.
std::vector<std::string> Split(std::string_view text, const char* separators) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (std::strchr(separators, c)) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}
} // namespace

std::optional<int> RewardText::ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The parser stops at the first character it cannot use, so "3a" yields 3 with ptr short of
    // the end, and the last test rejects it. A number too large for int is reported in ec.
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

std::vector<std::string> RewardText::Pieces(std::string_view text) {
    std::vector<std::string> pieces;
    for (std::string& piece : Split(text, kSeparators)) {
        if (!piece.empty()) pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::vector<RewardText::Reward> RewardText::Parse(std::string_view text) {
    std::vector<Reward> rewards;
    for (const std::string& piece : Pieces(text)) {
        const std::vector<std::string> parts = Split(piece, ",");
        // Steps by pairs: "13,500,2,1" gives two rewards, while "13,500,2" gives the first and
        // then logs the lone 2. A bad pair loses only itself, not the rest of the piece.
        for (std::size_t i = 0; i < parts.size(); i += 2) {
            if (i + 1 >= parts.size()) {
                Log::Error("Reward data is incomplete or malformed.");
                break;
            }
            const auto type = ParseInt(parts[i]);
            const auto amount = ParseInt(parts[i + 1]);
            if (!type || !amount) {
                Log::Error("Invalid reward data: " + parts[i] + ", " + parts[i + 1]);
                continue;
            }
            if (*amount <= 0) continue;
            // A type beyond the items would pick a picture and an owner that do not exist.
            if (!IsKnownType(*type)) {
                Log::Error("Invalid reward type: " + parts[i]);
                continue;
            }
            rewards.push_back({static_cast<Items>(*type), *amount});
        }
    }
    return rewards;
}

std::optional<RewardText::Reward> RewardText::Single(std::string_view text) {
    const std::vector<std::string> pieces = Pieces(text);
    if (pieces.size() != 1) return std::nullopt;
    const std::vector<std::string> parts = Split(pieces[0], ",");
    if (parts.size() != 2) return std::nullopt;
    const auto type = ParseInt(parts[0]);
    const auto amount = ParseInt(parts[1]);
    if (!type || !amount) return std::nullopt;
    if (!IsKnownType(*type)) {
        Log::Error("Invalid reward type: " + parts[0]);
        return std::nullopt;
    }
    return Reward{static_cast<Items>(*type), *amount};
}

int RewardText::ChestIndex(std::string_view text) {
    for (char c : text) {
        // Only the first separator counts, so "13,500+2,1-3,1" takes its picture from '+'.
        if (std::strchr(kSeparators, c)) return Helper::GetChestIndex(c);
    }
    return -1;
}

std::string RewardText::Format(const std::vector<Reward>& rewards) {
    std::string text;
    for (const Reward& reward : rewards) {
        // Joining with a separator instead of a comma makes two or more rewards count as a chest
        // in IsChest.
        if (!text.empty()) text += '-';
        text += std::to_string(static_cast<int>(reward.type)) + "," + std::to_string(reward.amount);
    }
    return text;
}

bool RewardText::IsTimed(Items type) {
    return type == Items::TimeLife || type == Items::BoosterBigBombTime || type == Items::BoosterBombTime ||
           type == Items::BoosterRocketTime;
}

std::string RewardText::Label(Reward reward) {
    if (IsTimed(reward.type)) return Helper::ConvertSecondsToMinuteOrHour(reward.amount);
    if (reward.type == Items::Coin) return std::to_string(reward.amount);
    return "x" + std::to_string(reward.amount);
}

} // namespace Ostrel::Rewards
