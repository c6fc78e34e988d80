#pragma once
// Potential: one slide that would match, with the board cells of the pieces
// that would form the group, in the order the search found them. The board
// hints the largest one.

#include "platform/core/Vector2Int.h"
#include "shared/Enums.h"

#include <vector>

class Potential {
public:
    Ostrel::Platform::Vector2Int originPos; // the run cell the group was found from
    Ostrel::Enums::DotType color = Ostrel::Enums::DotType::Blue;
    std::vector<Ostrel::Platform::Vector2Int> neighbors;

    friend bool operator==(const Potential&, const Potential&) = default;
};
