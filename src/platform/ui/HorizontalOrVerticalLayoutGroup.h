#pragma once
// HorizontalOrVerticalLayoutGroup: children in one row or one column, with
// `spacing` between them.
//
// Along the row (or column): each child takes its min size, grows towards
// its preferred size as room allows, and shares what is left beyond all
// preferred sizes by its flexible size; with force-expand every child counts
// as at least 1 flexible. When no child is flexible, the block is placed by
// childAlignment. Across: a child takes the group's inner size, limited to
// its preferred size unless flexible.
//
// childControlWidth / Height: the group sets the children's sizes from
// their layout sizes; without it a child keeps its own size (sizeDelta) and
// only its position is set (the default for both: off, as for hand-made
// rows of buttons). childForceExpandWidth / Height: on by default.

#include "platform/core/DrawGeneration.h"
#include "platform/ui/LayoutGroup.h"

namespace Ostrel::Platform {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

    float spacing() const { return spacing_; }
    void setSpacing(float spacing) { DrawGeneration::set(spacing_, spacing); }
    bool childControlWidth() const { return control_[0]; }
    void setChildControlWidth(bool on) { DrawGeneration::set(control_[0], on); }
    bool childControlHeight() const { return control_[1]; }
    void setChildControlHeight(bool on) { DrawGeneration::set(control_[1], on); }
    bool childForceExpandWidth() const { return expand_[0]; }
    void setChildForceExpandWidth(bool on) { DrawGeneration::set(expand_[0], on); }
    bool childForceExpandHeight() const { return expand_[1]; }
    void setChildForceExpandHeight(bool on) { DrawGeneration::set(expand_[1], on); }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void calculateAlongAxis(int axis);
    void setChildrenAlongAxis(int axis);

private:
    struct ChildSizes {
        float min, preferred, flexible;
    };
    ChildSizes childSizes(const RectTransform* child, int axis) const;

    bool vertical_ = false;
    float spacing_ = 0.0f;
    bool control_[2] = {false, false};
    bool expand_[2] = {true, true};
};

} // namespace Ostrel::Platform
