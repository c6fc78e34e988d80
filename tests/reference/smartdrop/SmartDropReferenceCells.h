#pragma once
// Small cell and kind helpers the reference's steps share.

#include "platform/core/Vector2Int.h"
#include "shared/Enums.h"

#include <algorithm>
#include <vector>

namespace SmartDropReferenceCells {

using Ostrel::Enums::DotType;
using Ostrel::Platform::Vector2Int;

inline bool Contains(const std::vector<Vector2Int>& list, Vector2Int c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

inline void AddOnce(std::vector<Vector2Int>& list, Vector2Int c) {
    if (!Contains(list, c)) list.push_back(c);
}

// Blue .. Yellow: the colours that make groups.
inline bool IsPlain(DotType t) { return Ostrel::Enums::ToInt(t) >= 0 && Ostrel::Enums::ToInt(t) <= 5; }

// The special pieces beside a group, by kind: each sets its flag and leaves
// its cell, the last one found of a kind winning.
struct Beside {
    bool& bomb;
    Vector2Int& bombPos;
    bool& horRocket;
    Vector2Int& horRocketPos;
    bool& verRocket;
    Vector2Int& verRocketPos;
    bool& bigBomb;
    Vector2Int& bigBombPos;

    void Take(const std::vector<Vector2Int>& cells, const std::vector<DotType>& kinds) const {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (kinds[i] == DotType::Bomb) {
                bomb = true;
                bombPos = cells[i];
            } else if (kinds[i] == DotType::HorRocket) {
                horRocket = true;
                horRocketPos = cells[i];
            } else if (kinds[i] == DotType::VerRocket) {
                verRocket = true;
                verRocketPos = cells[i];
            } else if (kinds[i] == DotType::BigBomb) {
                bigBomb = true;
                bigBombPos = cells[i];
            }
        }
    }
};

} // namespace SmartDropReferenceCells
