#pragma once
// LayoutRebuilder: runs the layout pass (see LayoutGroup) over an element
// and everything below it: sizes from the leaves up, then placement from
// the top down, horizontal first, then vertical. Inactive elements and
// disabled groups and fitters take no part.

#include <vector>

namespace Ostrel::Platform {

class RectTransform;

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    // The pass over elements listed parents before children (every active
    // element of a tree), without writing the Transforms: the caller places
    // them afterwards.
    static void Run(const std::vector<RectTransform*>& nodes);
};

} // namespace Ostrel::Platform
