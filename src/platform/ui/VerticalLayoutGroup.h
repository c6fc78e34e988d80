#pragma once
// VerticalLayoutGroup: children one below the other, top to bottom.

#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace Ostrel::Platform {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
    VerticalLayoutGroup(const VerticalLayoutGroup&) = default;

    void calculateLayoutInput(int axis) override { calculateAlongAxis(axis); }
    void setLayout(int axis) override { setChildrenAlongAxis(axis); }
};

} // namespace Ostrel::Platform
