/*
 * Measures and places children in a line. calculateAlongAxis() stores the group's totals through
 * setLayoutInput(), and setChildrenAlongAxis() reads them back, so it must run after the measuring
 * of the same axis. Along the line sizes and gaps add up; across it the largest child decides.
 * Both steps take their figures from childSizes(), which keeps them in agreement.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include "platform/core/Mathf.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace Ostrel::Platform {

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::childSizes(const RectTransform* child,
                                                                                        int axis) const {
    ChildSizes sizes{};
    // A child whose size the group does not control counts with its current size as both minimum
    // and preferred, so its slot never shrinks below it.
    if (!control_[axis]) {
        sizes.min = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
        sizes.preferred = sizes.min;
        sizes.flexible = 0.0f;
    } else {
        sizes.min = LayoutUtility::GetMinSize(child, axis);
        sizes.preferred = LayoutUtility::GetPreferredSize(child, axis);
        sizes.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Expanding gives each child a weight of at least 1, so it shares in spare room even when it
    // asks for none.
    if (expand_[axis]) sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

void HorizontalOrVerticalLayoutGroup::calculateAlongAxis(int axis) {
    const float combinedPadding = axis == 0 ? padding_.horizontal() : padding_.vertical();
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    // True when this axis is not the one the children follow each other on: axis 0 of a vertical
    // group, axis 1 of a horizontal one.
    const bool across = vertical_ != (axis == 1);
    const auto kids = children();
    for (const RectTransform* child : kids) {
        const ChildSizes s = childSizes(child, axis);
        if (across) {
            totalMin = std::max(s.min + combinedPadding, totalMin);
            totalPreferred = std::max(s.preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + spacing_;
            totalPreferred += s.preferred + spacing_;
            totalFlexible += s.flexible;
        }
    }
    if (!across && !kids.empty()) {
        // The loop added a gap per child, one too many: three children of 50 with spacing 10 come
        // to 180, less 10 is 170.
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    setLayoutInput(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::setChildrenAlongAxis(int axis) {
    const RectTransform* own = ownRect();
    if (!own) return;
    const float size = axis == 0 ? own->rect().width : own->rect().height;
    const float alignment = alignmentOnAxis(axis);
    const bool across = vertical_ != (axis == 1);
    const float innerSize = size - (axis == 0 ? padding_.horizontal() : padding_.vertical());
    const auto kids = children();

    if (across) {
        for (RectTransform* child : kids) {
            const ChildSizes s = childSizes(child, axis);
            // A flexible child fills the inner size, another stops at its preferred size, and
            // neither goes below its minimum. With 80 inside, minimum 20 and preferred 50, the
            // results are 80 and 50; a minimum of 100 would overflow the padding.
            const float required = std::clamp(innerSize, s.min, std::max(s.min, s.flexible > 0 ? size : s.preferred));
            const float start = startOffset(axis, required);
            if (control_[axis]) {
                setChildAlongAxis(child, axis, start, required);
            } else {
                const float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
                // The child keeps its size and is aligned inside its slot: a child of 50 in a slot
                // of 80 at alignment 0.5 moves by 15.
                setChildAlongAxis(child, axis, start + (required - own) * alignment);
            }
        }
        return;
    }

    float position = axis == 0 ? padding_.left : padding_.top;
    float flexibleMultiplier = 0.0f;
    const float totalMin = minSize(axis);
    const float totalPreferred = preferredSize(axis);
    const float totalFlexible = flexibleSize(axis);
    const float surplus = size - totalPreferred;
    // Spare room goes to the children by weight, or, when no child is flexible, the whole line is
    // aligned in it. A size of 300 with 240 preferred and weights 1 and 2 gives 20 per unit, so 20
    // and 40 extra.
    if (surplus > 0.0f) {
        if (totalFlexible == 0.0f) {
            position = startOffset(axis, totalPreferred - (axis == 0 ? padding_.horizontal() : padding_.vertical()));
        } else if (totalFlexible > 0.0f) {
            flexibleMultiplier = surplus / totalFlexible;
        }
    }
    float minMaxLerp = 0.0f;
    // Between minimum and preferred all children grow by the same fraction: totals of 100 and 200
    // in a size of 150 give 0.5. Below the minimum it stays 0 and the line overflows. The test
    // avoids dividing by zero.
    if (totalMin != totalPreferred) minMaxLerp = Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
    for (RectTransform* child : kids) {
        const ChildSizes s = childSizes(child, axis);
        float childSize = Mathf::LerpUnclamped(s.min, s.preferred, minMaxLerp);
        childSize += s.flexible * flexibleMultiplier;
        if (control_[axis]) {
            setChildAlongAxis(child, axis, position, childSize);
        } else {
            const float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
            setChildAlongAxis(child, axis, position + (childSize - own) * alignment);
        }
        // Advances by the slot, not by the child's own size, so a child of uncontrolled size does
        // not shift its neighbours.
        position += childSize + spacing_;
    }
}

} // namespace Ostrel::Platform
