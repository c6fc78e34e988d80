#pragma once
// SortingLayers: the named drawing layers, back to front, in the order they
// were declared.
//
// The default order is "Default", "Tile", "Dot", "Effect", "UI"; the game
// declares its own at start. A renderer on a name that is not declared draws
// on "Default" (IndexOf answers the index of "Default", or 0 when the game's
// list has no "Default"). The list is process-wide, like the project setting
// it stands for; ResetToDefault brings back the default order (tests).

#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Platform {

class SortingLayers {
public:
    // Replaces the order; an empty list or duplicate names keep the first of each.
    static void Declare(std::vector<std::string> namesInOrder);
    static int IndexOf(std::string_view name);
    static bool IsDeclared(std::string_view name);
    static const std::vector<std::string>& Names();
    static void ResetToDefault();
};

} // namespace Ostrel::Platform
