/*
 * Works out how large an element asks to be by polling the layout sources held in its parts(), and
 * picks the children a layout group arranges. The three size getters share one lookup that differs
 * only in which source method it asks. No result is kept here, so every call reads the current
 * enabled state, priority and values of the components.
 */
#include "platform/ui/LayoutUtility.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutSource.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <limits>

namespace Ostrel::Platform {
namespace {

enum class Property { Min, Preferred, Flexible };

// Sources answering 40 at priority 0, 10 at priority 1 and 20 at priority 1 take best from 40 to
// 10 to 20: a higher priority replaces the value even with a smaller one.
float property(const RectTransform* rect, Property which, int axis, float fallback) {
    if (!rect || !rect->gameObject()->activeInHierarchy()) return fallback;
    int bestPriority = std::numeric_limits<int>::min();
    float best = fallback;
    for (const auto& [component, source] : rect->parts().sources) {
        if (!component->enabled() || component->isDestroyRequested()) continue;
        const float value = which == Property::Min         ? source->minSize(axis)
                            : which == Property::Preferred ? source->preferredSize(axis)
                                                           : source->flexibleSize(axis);
        // Skipped before its priority is read, so a high-priority source without a say cannot hide
        // a lower one. Zero counts as an answer.
        if (value < 0.0f) continue;
        const int priority = source->layoutPriority();
        if (priority > bestPriority) {
            bestPriority = priority;
            best = value;
        } else if (priority == bestPriority && value > best) {
            best = value;
        }
    }
    return best;
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) { return property(rect, Property::Min, axis, 0.0f); }

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    // The two values can come from different sources: min 80 with preferred 50 gives 80.
    return std::max(GetMinSize(rect, axis), property(rect, Property::Preferred, axis, 0.0f));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return property(rect, Property::Flexible, axis, 0.0f);
}

std::vector<RectTransform*> LayoutUtility::LayoutChildren(const RectTransform* parent) {
    std::vector<RectTransform*> children;
    Transform* t = parent ? parent->transform() : nullptr;
    if (!t) return children;
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (!child->activeInHierarchy()) continue;
        auto* rect = child->GetComponent<RectTransform>();
        if (!rect) continue;
        // A disabled LayoutElement loses its say, so its child is arranged again.
        if (auto* element = rect->parts().element; element && element->enabled() && element->ignoreLayout()) continue;
        children.push_back(rect);
    }
    return children;
}

} // namespace Ostrel::Platform
