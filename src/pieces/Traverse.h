#pragma once
// Traverse: one movable run of a column or a row, the cells a slide moves
// together. The colour cards overwrite entries of `colors` with candidate
// and chosen colours while a refill is being decided.

#include "platform/core/Vector2Int.h"
#include "shared/Enums.h"

#include <vector>

class Traverse {
public:
    std::vector<Ostrel::Platform::Vector2Int> positions; // bottom to top, or left to right
    std::vector<Ostrel::Enums::DotType> colors;          // the piece kind in each cell
    bool isEntry = false;                                // the run holds a cell
};
