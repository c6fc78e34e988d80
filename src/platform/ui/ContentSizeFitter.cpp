/*
 * Asks LayoutUtility for the element's minimum or preferred size along one axis and applies it
 * through the RectTransform; an unconstrained axis, or an object without a RectTransform, is left
 * as it is.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace Ostrel::Platform {

void ContentSizeFitter::setLayout(int axis) {
    if (fit_[axis] == FitMode::Unconstrained) return;
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const float size = fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                                      : LayoutUtility::GetPreferredSize(rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

} // namespace Ostrel::Platform
