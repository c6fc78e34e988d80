#pragma once
// LayoutElement: sizes set by hand for the layout group that holds this
// element, overriding what its label or image would ask for. Values below 0
// are unset. With ignoreLayout the group leaves the element out entirely
// (it keeps its own placement).

#include "platform/core/Component.h"
#include "platform/core/DrawGeneration.h"
#include "platform/ui/LayoutSource.h"

namespace Ostrel::Platform {

class LayoutElement : public Component, public LayoutSource {
public:
    LayoutElement() = default;
    LayoutElement(const LayoutElement&) = default;

    bool ignoreLayout() const { return ignoreLayout_; }
    void setIgnoreLayout(bool on) { DrawGeneration::set(ignoreLayout_, on); }
    float minWidth() const { return min_[0]; }
    void setMinWidth(float v) { DrawGeneration::set(min_[0], v); }
    float minHeight() const { return min_[1]; }
    void setMinHeight(float v) { DrawGeneration::set(min_[1], v); }
    float preferredWidth() const { return preferred_[0]; }
    void setPreferredWidth(float v) { DrawGeneration::set(preferred_[0], v); }
    float preferredHeight() const { return preferred_[1]; }
    void setPreferredHeight(float v) { DrawGeneration::set(preferred_[1], v); }
    float flexibleWidth() const { return flexible_[0]; }
    void setFlexibleWidth(float v) { DrawGeneration::set(flexible_[0], v); }
    float flexibleHeight() const { return flexible_[1]; }
    void setFlexibleHeight(float v) { DrawGeneration::set(flexible_[1], v); }
    // 1 by default: above labels and images.
    void setLayoutPriority(int priority) { DrawGeneration::set(priority_, priority); }

    float minSize(int axis) const override { return min_[axis]; }
    float preferredSize(int axis) const override { return preferred_[axis]; }
    float flexibleSize(int axis) const override { return flexible_[axis]; }
    int layoutPriority() const override { return priority_; }

private:
    bool ignoreLayout_ = false;
    float min_[2] = {-1.0f, -1.0f};
    float preferred_[2] = {-1.0f, -1.0f};
    float flexible_[2] = {-1.0f, -1.0f};
    int priority_ = 1;
};

} // namespace Ostrel::Platform
