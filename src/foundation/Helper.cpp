/*
 * Each function works from its arguments alone and calls none of the others, so a change to one
 * reaches only its own callers.
 */
#include "foundation/Helper.h"

#include "platform/core/GameObject.h"

#include <cmath>

using Ostrel::Platform::GameObject;
using Ostrel::Platform::Log;
using Ostrel::Platform::Vector2Int;

std::string Helper::ConvertSecondsToMinuteOrHour(int seconds) {
    if (seconds < 0) {
        Log::Warning("Input seconds cannot be negative!");
        return {};
    }
    // The switch of unit is exact: 3599 gives "59m" and 3600 gives "1h".
    if (seconds >= 3600) return std::to_string(seconds / 3600) + "h";
    return std::to_string(seconds / 60) + "m";
}

int Helper::GetChestIndex(char separator) {
    switch (separator) {
    case '-': return 0;
    case '+': return 1;
    case '!': return 2;
    case '?': return 3;
    case ':': return 4;
    default: return -1;
    }
}

bool Helper::IsNearlyInteger(float value, float tolerance) {
    // With a tolerance of 0.1, 2.05 passes but 2.95 does not, although it is just as close to 3.
    return std::fabs(value - std::trunc(value)) < tolerance;
}

std::vector<int> Helper::CalculateXGrowth(const std::vector<Vector2Int>& cells) {
    std::vector<int> starts;
    for (std::size_t i = 1; i < cells.size(); ++i) {
        // For x values 0, 0, 1, 1, 2 the result is 2 and 4; the first column's start at 0 is left
        // out.
        if (cells[i].x != cells[i - 1].x) starts.push_back(static_cast<int>(i));
    }
    return starts;
}

Vector2Int Helper::FindSmallestVector(const std::vector<Vector2Int>& cells) {
    if (cells.empty()) return Vector2Int::zero();
    Vector2Int smallest = cells.front();
    for (const Vector2Int& cell : cells) {
        if (cell.x < smallest.x || (cell.x == smallest.x && cell.y < smallest.y)) smallest = cell;
    }
    return smallest;
}

int Helper::FindLargestInt(const std::vector<int>& numbers) {
    if (numbers.empty()) return 0;
    // Starting from the first element instead of 0 keeps all-negative lists right: -5, -2 gives
    // -2.
    int largest = numbers.front();
    for (int n : numbers) {
        if (n > largest) largest = n;
    }
    return largest;
}

int Helper::GetActiveChildCount(const GameObject* object) {
    if (!object) return 0;
    int count = 0;
    for (const GameObject* child : object->children()) {
        if (child && child->activeSelf()) ++count;
    }
    return count;
}
