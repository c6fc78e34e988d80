/*
 * Holds one process-wide vector of layer names, where a name's position is its place in the
 * drawing order. Lookups are linear searches over it, and Declare or ResetToDefault replaces its
 * contents, so an index obtained earlier may then mean another layer.
 */
#include "platform/render/SortingLayers.h"

#include <algorithm>

namespace Ostrel::Platform {
namespace {
std::vector<std::string> defaultLayers() { return {"Default", "Tile", "Dot", "Effect", "UI"}; }
std::vector<std::string>& layers() {
    static std::vector<std::string> names = defaultLayers();
    return names;
}
} // namespace

void SortingLayers::Declare(std::vector<std::string> namesInOrder) {
    std::vector<std::string> unique;
    for (auto& name : namesInOrder) {
        // The first occurrence fixes the position: {"A", "B", "A"} becomes {"A", "B"}.
        if (std::find(unique.begin(), unique.end(), name) == unique.end()) unique.push_back(std::move(name));
    }
    if (unique.empty()) unique.push_back("Default");
    layers() = std::move(unique);
}

int SortingLayers::IndexOf(std::string_view name) {
    const auto& names = layers();
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) return static_cast<int>(it - names.begin());
    // After Declare({"Back", "Default"}), an unknown name gets 1; without "Default" in the list it
    // gets 0.
    auto fallback = std::find(names.begin(), names.end(), "Default");
    return fallback != names.end() ? static_cast<int>(fallback - names.begin()) : 0;
}

bool SortingLayers::IsDeclared(std::string_view name) {
    const auto& names = layers();
    return std::find(names.begin(), names.end(), name) != names.end();
}

const std::vector<std::string>& SortingLayers::Names() { return layers(); }

void SortingLayers::ResetToDefault() { layers() = defaultLayers(); }

} // namespace Ostrel::Platform
