#pragma once
// LevelTuningSeed: the uniform starting values of the level tuning documents
// that the developer tools reset: "levels"/00002 to "levels"/00060, each
// replaced whole by {"dS": 50, "mC": 25, "lD": 0} (so "cC" goes). Level 1 is
// left alone. Written only through the administrators' entry point, by the
// game's FirestoreLevelInitializer and by `ostrel-store seed-level-tuning`.

#include "platform/cloud/FieldValue.h"

#include <cstdio>
#include <string>
#include <vector>

class LevelTuningSeed {
public:
    LevelTuningSeed() = delete;

    static constexpr const char* Collection = "levels";
    static constexpr int FirstLevel = 2;
    static constexpr int LastLevel = 60;

    // "00002" to "00060", in order.
    static std::vector<std::string> DocumentIds() {
        std::vector<std::string> ids;
        for (int level = FirstLevel; level <= LastLevel; ++level) {
            char id[8];
            std::snprintf(id, sizeof id, "%05d", level);
            ids.emplace_back(id);
        }
        return ids;
    }

    static Ostrel::Platform::FieldMap Fields() { return {{"dS", 50}, {"mC", 25}, {"lD", 0}}; }
};
