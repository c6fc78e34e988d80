#pragma once
// LayerMask: the 32 named object layers and bit masks of them.
//
// A GameObject's layer is a number 0..31; a mask has bit n set for layer n.
// Layer 0 is "Default"; every other name is the game's to give
// (SetLayerName), as a project's layer settings would, and stays for the
// process (ResetToDefault brings back the single "Default", for tests).
// Names are matched exactly; GetMask skips names that name no layer.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Platform {

class LayerMask {
public:
    static constexpr int layerCount = 32;
    static constexpr int everything = -1;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }
    constexpr bool contains(int layer) const { return layer >= 0 && layer < layerCount && ((value >> layer) & 1) != 0; }

    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);
    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // An empty name clears the layer's name. Out-of-range layers are refused (logged).
    static void SetLayerName(int layer, std::string name);
    static void ResetToDefault();

    int value = 0;
};

} // namespace Ostrel::Platform
