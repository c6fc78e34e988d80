#pragma once
// ShiftedColors: one cyclic rotation of a run: what each run cell holds after
// the slide and the board cell its content came from.

#include "platform/core/Vector2Int.h"
#include "shared/Enums.h"

#include <vector>

class ShiftedColors {
public:
    std::vector<Ostrel::Enums::DotType> colors;
    std::vector<Ostrel::Platform::Vector2Int> orgins;
};
