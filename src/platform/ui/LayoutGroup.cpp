/*
 * Shared arithmetic for layout groups: it stores the totals a group works out, finds where its
 * block of children starts, and turns edge distances into pivot positions.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace Ostrel::Platform {

RectTransform* LayoutGroup::ownRect() const { return GetComponent<RectTransform>(); }

std::vector<RectTransform*> LayoutGroup::children() const { return LayoutUtility::LayoutChildren(ownRect()); }

void LayoutGroup::setLayoutInput(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    // axis indexes two-element arrays, so it must be 0 or 1.
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::alignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment_);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::startOffset(int axis, float requiredSpace) const {
    const float required = requiredSpace + (axis == 0 ? padding_.horizontal() : padding_.vertical());
    const RectTransform* own = ownRect();
    const float available = own ? (axis == 0 ? own->rect().width : own->rect().height) : 0.0f;
    // With width 400, padding 10 on both sides and 300 required, 80 are left over; centred, the
    // block starts at 10 + 40 = 50.
    const float surplus = available - required;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * alignmentOnAxis(axis);
}

void LayoutGroup::setChildAlongAxis(RectTransform* child, int axis, float position, float size) {
    if (!child) return;
    const Vector2 pivot = child->pivot();
    if (axis == 0) {
        // position counts from the parent's edge, as startOffset already includes padding.
        // Position 10, size 100 and pivot 0.5 give 60 across and, with y pointing up, -60 down.
        child->setDriven(0, 0.0f, size, position + size * pivot.x);
    } else {
        child->setDriven(1, 1.0f, size, -position - size * (1.0f - pivot.y));
    }
}

void LayoutGroup::setChildAlongAxis(RectTransform* child, int axis, float position) {
    // Needed here as well, because the size is read before the other overload can check.
    if (!child) return;
    const Vector2 size = child->sizeDelta();
    setChildAlongAxis(child, axis, position, axis == 0 ? size.x : size.y);
}

} // namespace Ostrel::Platform
