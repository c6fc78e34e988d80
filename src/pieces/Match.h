#pragma once
// Match: the log of one helpful placement of a refill (inspection only).

#include "platform/core/Vector2Int.h"
#include "shared/Enums.h"

#include <vector>

class Match {
public:
    Ostrel::Platform::Vector2Int init; // the placeholder's cell
    Ostrel::Enums::DotType color = Ostrel::Enums::DotType::Blue;
    float point = 0.0f; // the chosen card's point
    std::vector<Ostrel::Platform::Vector2Int> neighbors; // the card's first smart match
    std::vector<Ostrel::Enums::DotType> types;           // what stands at those cells after placing
};
