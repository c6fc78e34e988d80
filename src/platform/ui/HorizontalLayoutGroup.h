/*
 * Fixes the shared base class to its horizontal case by constructing it with false, and forwards
 * each layout pass, with its axis, to the base's measuring and placing routines.
 */
#pragma once
// HorizontalLayoutGroup: children side by side, left to right.

#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace Ostrel::Platform {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
    HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;

    void calculateLayoutInput(int axis) override { calculateAlongAxis(axis); }
    void setLayout(int axis) override { setChildrenAlongAxis(axis); }
};

} // namespace Ostrel::Platform
