#pragma once
// SmartDropDigest: everything the smart drop decided and kept after a
// snapshot, as one text: potentials, tallies, cards, choices, runs, the
// snapshot as it was left, the scores, the log and the random draws. Two
// models agree exactly when their digests are equal; the first differing
// line tells where.

#include "pieces/SmartDropModel.h"

#include <string>
#include <vector>

class SmartDropDigest {
public:
    // What the outlet saw, gathered by Watch.
    struct Heard {
        std::vector<std::string> lines;
    };
    // Points the model's outlet at `heard` (raises, placements, debug texts).
    static void Watch(SmartDropModel& model, Heard& heard);

    static std::string Of(const SmartDropModel& model, const Heard& heard);
    // "" when equal, else the first differing lines of the two.
    static std::string FirstDifference(const std::string& a, const std::string& b);
};
