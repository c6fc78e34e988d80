#pragma once
// Helper: small stateless functions that the board, the smart drop, the board
// effects and the meta-game's panels share. Nothing here throws; empty input
// gets a plain default (see each function).

#include "platform/core/Log.h"
#include "platform/core/Vector2Int.h"

#include <string>
#include <utility>
#include <vector>

namespace Ostrel::Platform {
class GameObject;
}

class Helper {
public:
    Helper() = delete;

    // ---- Texts of the meta-game ------------------------------------------
    // Countdown label of chests and rewards: "{hours}h" from an hour up,
    // "{minutes}m" below, both truncated (5399 -> "1h", 59 -> "0m").
    // Negative seconds log a warning and give "".
    static std::string ConvertSecondsToMinuteOrHour(int seconds);
    // Chest picture of a reward-text separator: '-' 0, '+' 1, '!' 2, '?' 3,
    // ':' 4; anything else -1.
    static int GetChestIndex(char separator);

    // ---- Grid queries ------------------------------------------------------
    // Distance to the value truncated towards zero, so for a positive value
    // the zone is [k, k + tolerance): the slide tick relies on that.
    static bool IsNearlyInteger(float value, float tolerance);
    // Indices i >= 1 at which cell i starts a new column (its x differs from
    // cell i - 1's): the column starts of a list sorted by column.
    static std::vector<int> CalculateXGrowth(const std::vector<Ostrel::Platform::Vector2Int>& cells);
    // Smallest x, ties by smallest y; (0, 0) for no cells.
    static Ostrel::Platform::Vector2Int FindSmallestVector(const std::vector<Ostrel::Platform::Vector2Int>& cells);
    // 0 for no numbers.
    static int FindLargestInt(const std::vector<int>& numbers);

    // ---- Piece and object queries ------------------------------------------
    // The first piece with the highest dotValue: a later one wins only with a
    // strictly higher value. No list, an empty one or one holding only
    // missing pieces gives nullptr; missing entries are passed over.
    template <class DotT>
    static DotT* GetHighestValueDot(const std::vector<DotT*>* pieces);
    template <class DotT>
    static DotT* GetHighestValueDot(const std::vector<DotT*>& pieces) { return GetHighestValueDot(&pieces); }
    // Direct children whose own active flag is set (the parent's state is
    // not considered); 0 for no object.
    static int GetActiveChildCount(const Ostrel::Platform::GameObject* object);

    // ---- List queries ------------------------------------------------------
    // n / 2 for an odd count, n / 2 - 1 for an even one; no list or an empty
    // one logs and gives -1.
    template <class T>
    static int FindMiddleElementIndex(const std::vector<T>* list);
    template <class T>
    static int FindMiddleElementIndex(const std::vector<T>& list) { return FindMiddleElementIndex(&list); }
    // The item met most often; a tie goes to the one that appeared first.
    // T{} for an empty list (DotType::Blue for piece colours).
    template <class T>
    static T FindMostFrequentItem(const std::vector<T>& list);
};

// ---------------------------------------------------------------------------

template <class DotT>
DotT* Helper::GetHighestValueDot(const std::vector<DotT*>* pieces) {
    if (!pieces) return nullptr;
    DotT* best = nullptr;
    for (DotT* piece : *pieces) {
        if (!piece) continue;
        if (!best || piece->dotValue > best->dotValue) best = piece;
    }
    return best;
}

template <class T>
int Helper::FindMiddleElementIndex(const std::vector<T>* list) {
    if (!list || list->empty()) {
        Ostrel::Platform::Log::Info("Liste boş ya da null.");
        return -1;
    }
    const int n = static_cast<int>(list->size());
    return n % 2 == 0 ? n / 2 - 1 : n / 2;
}

template <class T>
T Helper::FindMostFrequentItem(const std::vector<T>& list) {
    // Insertion-ordered counts, so that ties keep the first appearance.
    std::vector<std::pair<T, int>> counts;
    for (const T& item : list) {
        bool found = false;
        for (auto& entry : counts) {
            if (entry.first == item) {
                ++entry.second;
                found = true;
                break;
            }
        }
        if (!found) counts.emplace_back(item, 1);
    }
    T best{};
    int bestCount = 0;
    for (const auto& [item, count] : counts) {
        if (count > bestCount) {
            best = item;
            bestCount = count;
        }
    }
    return best;
}
