#pragma once
// LayoutUtility: the sizes an element asks its layout group for, gathered
// from its LayoutSource components (see LayoutSource for the rules).
// Preferred is never below min. Only enabled components on an active object
// have a say.

#include <vector>

namespace Ostrel::Platform {

class RectTransform;

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetMinWidth(const RectTransform* rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
    static float GetMinHeight(const RectTransform* rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }

    // The children a layout group arranges: direct children that are active
    // and have a RectTransform, in sibling order, without those whose
    // LayoutElement ignores layout.
    static std::vector<RectTransform*> LayoutChildren(const RectTransform* parent);
};

} // namespace Ostrel::Platform
