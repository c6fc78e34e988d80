/*
 * Translates between layer names and numbers through one process-wide table of 32 strings. Lookups
 * and changes all reach it through names(), and both GetMask overloads share maskOf.
 */
#include "platform/physics/LayerMask.h"

#include "platform/core/Log.h"

#include <array>

namespace Ostrel::Platform {
namespace {
std::array<std::string, LayerMask::layerCount>& names() {
    // Built on first use, so it is ready even for callers that run during static initialisation.
    static std::array<std::string, LayerMask::layerCount> table = [] {
        std::array<std::string, LayerMask::layerCount> t;
        t[0] = "Default";
        return t;
    }();
    return table;
}

template <class Names>
int maskOf(const Names& list) {
    int mask = 0;
    for (const auto& name : list) {
        int layer = LayerMask::NameToLayer(name);
        // The shift is unsigned so that layer 31 can reach the top bit; layers 0 and 3 together
        // give 1 | 8 = 9.
        if (layer >= 0) mask |= static_cast<int>(1u << layer);
    }
    return mask;
}
} // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> list) { return maskOf(list); }
int LayerMask::GetMask(const std::vector<std::string>& list) { return maskOf(list); }

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& table = names();
    for (int i = 0; i < layerCount; ++i) {
        // When two layers share a name, the lower number wins.
        if (table[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= layerCount) return {};
    return names()[static_cast<std::size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= layerCount) {
        Log::Error("LayerMask::SetLayerName: layer " + std::to_string(layer) + " is not 0..31");
        return;
    }
    names()[static_cast<std::size_t>(layer)] = std::move(name);
}

void LayerMask::ResetToDefault() {
    auto& table = names();
    for (auto& n : table) n.clear();
    table[0] = "Default";
}

} // namespace Ostrel::Platform
