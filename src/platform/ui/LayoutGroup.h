#pragma once
// LayoutGroup: a component that places the children of its element.
//
// A layout pass works axis by axis, as the widths decide the heights of
// wrapped text: first every group works out the sizes it needs across the
// whole tree from the leaves up (calculateLayoutInput), then sizes and
// places its children from the root down (setLayout); then the same for
// the vertical axis. The pass runs at the start of every frame, before
// drawing, and on LayoutRebuilder::ForceRebuildLayoutImmediate; a child
// added now is placed before anything reads it in the next frame.
//
// A placed child is anchored at its parent's top-left corner (anchors
// (0, 1)); its own pivot is kept. Padding is inside the group's rect;
// childAlignment places the children as a block when they need less room
// than there is (UpperLeft .. LowerRight).

#include "platform/core/Component.h"
#include "platform/core/DrawGeneration.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/LayoutSource.h"
#include "platform/ui/RectOffset.h"

#include <vector>

namespace Ostrel::Platform {

class RectTransform;

class LayoutGroup : public Component, public LayoutSource {
public:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;

    // ---- Settings ---------------------------------------------------------------
    const RectOffset& padding() const { return padding_; }
    void setPadding(RectOffset padding) { DrawGeneration::set(padding_, padding); }
    TextAnchor childAlignment() const { return childAlignment_; }
    void setChildAlignment(TextAnchor alignment) { DrawGeneration::set(childAlignment_, alignment); }

    // ---- What the group needs (after calculateLayoutInput) -------------------------
    float minSize(int axis) const override { return totalMin_[axis]; }
    float preferredSize(int axis) const override { return totalPreferred_[axis]; }
    float flexibleSize(int axis) const override { return totalFlexible_[axis]; }

    // ---- Layout pass -------------------------------------------------------------------
    virtual void calculateLayoutInput(int axis) = 0;
    virtual void setLayout(int axis) = 0;

protected:
    RectTransform* ownRect() const;
    std::vector<RectTransform*> children() const;
    void setLayoutInput(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // 0, 0.5 or 1: where the children's block sits along the axis (vertical: 0 top).
    float alignmentOnAxis(int axis) const;
    // Where a block of `requiredSpace` (without padding) starts along the axis.
    float startOffset(int axis, float requiredSpace) const;
    // Anchors the child at the top-left and puts it `position` from the
    // padding edge along the axis, `size` long.
    static void setChildAlongAxis(RectTransform* child, int axis, float position, float size);
    static void setChildAlongAxis(RectTransform* child, int axis, float position);

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;

private:
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

} // namespace Ostrel::Platform
