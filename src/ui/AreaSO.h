#pragma once
// AreaSO: the designer's star costs of the areas. One text per area, in area
// order; character k is the number of stars item k costs (1 to 9). Item 0 is
// the bare room, built from the start, so its digit is never read. The
// shipped value stands with the area art in src/scenes.

#include <string>
#include <vector>

struct AreaSO {
    std::vector<std::string> requiredStars;
};
