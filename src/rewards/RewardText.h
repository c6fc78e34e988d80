#pragma once
// RewardText: the one reader of the reward texts of the game-wide data (the
// prize wheel's segments, the ticket event's steps, the area chests) and of
// the claims that wait in the user record.
//
// A text is one or more pieces joined by any of '-', '+', '?', ':', '!'
// (empty pieces dropped); a piece is pairs "type,amount" joined by commas,
// the type an Items number (0 to 16) and the amount a whole number (seconds
// for the timed kinds). A text of two or more pieces shows as a chest whose
// picture its first separator chooses.
//
// What pays and what shows come from the same reading: a pair that is not
// two numbers, a lone last part or a type outside the items is logged as an
// error and skipped; an amount of 0 or less is skipped quietly.

#include "shared/Enums.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Rewards {

class RewardText {
public:
    struct Reward {
        Enums::Items type;
        int amount;
        bool operator==(const Reward&) const = default;
    };

    static constexpr const char* kSeparators = "-+?:!";
    // Items values 0 to 16.
    static constexpr int kItemKinds = 17;

    RewardText() = delete;

    // The pieces in order, empty ones dropped.
    static std::vector<std::string> Pieces(std::string_view text);
    // The valid rewards of a whole text (or of one piece), in text order.
    static std::vector<Reward> Parse(std::string_view text);
    // The reward of a text that is one piece of exactly one pair of numbers
    // with a known type (its amount may be 0 or less); nothing otherwise.
    // What a single-picture display shows.
    static std::optional<Reward> Single(std::string_view text);
    // The chest picture of a text (its first separator), -1 without one.
    static int ChestIndex(std::string_view text);
    // Whether a display shows the text as a chest (two pieces or more).
    static bool IsChest(std::string_view text) { return Pieces(text).size() > 1; }

    // "13,500-2,1": what Parse reads back into the same rewards.
    static std::string Format(const std::vector<Reward>& rewards);

    // Unlimited lives and the three unlimited boosters, counted in seconds.
    static bool IsTimed(Enums::Items type);
    static bool IsKnownType(int type) { return type >= 0 && type < kItemKinds; }
    // The amount as shown: "1h" / "30m" for the timed kinds, "500" for
    // coins, "x1" otherwise.
    static std::string Label(Reward reward);
    // A whole decimal 32-bit number; nothing for "", "3a" or "x".
    static std::optional<int> ParseInt(std::string_view text);
};

} // namespace Ostrel::Rewards
