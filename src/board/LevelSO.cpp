/*
 * Turns the sixteen separate column lists of a level into a grid addressed by cell. column() maps
 * a number to its list, so the other methods can loop over the fields, and AlignDots copies from
 * those lists into dots and dotsArray. Both are copies, so a later edit of a list shows up there
 * only after AlignDots runs again.
 */
#include "board/LevelSO.h"

#include "platform/core/Log.h"

#include <string>

using Ostrel::Platform::Log;

std::vector<DotInfo>& LevelSO::column(int k) {
    return const_cast<std::vector<DotInfo>&>(static_cast<const LevelSO*>(this)->column(k));
}

const std::vector<DotInfo>& LevelSO::column(int k) const {
    switch (k) {
    case 0: return dot0;
    case 1: return dot1;
    case 2: return dot2;
    case 3: return dot3;
    case 4: return dot4;
    case 5: return dot5;
    case 6: return dot6;
    case 7: return dot7;
    case 8: return dot8;
    case 9: return dot9;
    case 10: return dot10;
    case 11: return dot11;
    case 12: return dot12;
    case 13: return dot13;
    case 14: return dot14;
    case 15: return dot15;
    default: throw std::out_of_range("column list " + std::to_string(k) + " (0 to 15)");
    }
}

void LevelSO::AlignDots() {
    dots = Grid<std::optional<DotInfo>>(width, height);
    // Clearing all sixteen first keeps a narrower level from retaining columns of an earlier run.
    for (auto& list : dotsArray) list.clear();
    for (int k = 0; k < width && k < kMaxWidth; ++k) dotsArray[static_cast<std::size_t>(k)] = column(k);

    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // The width test comes first because column(x) throws from 16 on; such cells are
            // logged instead.
            if (x < kMaxWidth && y < static_cast<int>(column(x).size())) {
                dots(x, y) = column(x)[static_cast<std::size_t>(y)];
            } else {
                Log::Error("Index out of range: i=" + std::to_string(x) + ", j=" + std::to_string(y));
            }
        }
    }
}

void LevelSO::SaveLevel() {
    for (int pass = 0; pass < 9; ++pass) {
        // New records go behind the existing ones, so rows already designed keep their index.
        for (int k = 0; k < kMaxWidth; ++k) column(k).push_back(DotInfo{});
    }
    AlignDots();
}

void LevelSO::ToggleColor(int colorIndex, bool isEnabled) {
    if (colorIndex < 0 || colorIndex >= kColorDotCount) return;
    if (auto* dot = colorDots[static_cast<std::size_t>(colorIndex)].get()) dot->SetActive(isEnabled);
}
