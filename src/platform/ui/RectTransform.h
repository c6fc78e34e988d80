#pragma once
// RectTransform: where an interface element sits in its parent's rectangle.
//
// Every interface object carries one next to its Transform. The element's
// rectangle follows from its parent's:
//   size            = sizeDelta + (anchorMax - anchorMin) * parent size
//   anchor point    = parent rect min + parent size * lerp(anchorMin, anchorMax, pivot)
//   pivot position  = anchor point + anchoredPosition        (parent's space)
//   rect            = (-pivot * size, size)                  (own space)
// Anchors and pivot are fractions of a rectangle, (0, 0) its bottom-left;
// positions and sizes are interface units (canvas reference pixels), y up.
// The parent is the parent object's RectTransform; an element without one
// sits in a parent of size 0 at that parent's origin.
//
// The object's Transform carries the result: its local position is the
// pivot's position in the parent's space, so Transform::position() of an
// element on a screen canvas is its pivot in screen pixels (origin
// bottom-left). Local scale and z rotation (the Transform's) turn and scale
// the element about its pivot; sibling order is the Transform's child order,
// later siblings drawn on top. Moving the Transform itself (a move tween,
// setPosition) moves the anchored position with it: the change is taken over
// the next time the element is read or laid out.
//
// Layout groups and content size fitters drive the rectangles of the
// elements they control on every layout pass (at the start of each frame,
// before drawing, and on LayoutRebuilder::ForceRebuildLayoutImmediate), so
// values written to a driven element hold only until that pass. Everything
// else is exact at once: rect() and the world values follow the current
// anchors and parents whenever they are read.

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/ui/Rect.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ostrel::Platform {

class Canvas;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class LayoutSource;
class RectMask2D;
class Shadow;
class Transform;

// The interface components on one object, looked up once and again only
// when the object's components change, so the per-frame passes do not
// search components by type.
struct UiParts {
    std::vector<Graphic*> graphics;
    std::vector<std::pair<Component*, LayoutSource*>> sources;
    LayoutGroup* group = nullptr;
    ContentSizeFitter* fitter = nullptr;
    LayoutElement* element = nullptr;
    RectMask2D* mask = nullptr;
    Canvas* canvas = nullptr;
    Shadow* shadow = nullptr;
};

class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    // A new active object with a RectTransform under `parent`'s object (an
    // interface element, a canvas, a Transform), or a root without one.
    static RectTransform* Create(std::string name, Component* parent = nullptr);
    // The object's RectTransform, added when it has none.
    static RectTransform* Of(GameObject* object);

    // ---- Placement ---------------------------------------------------------
    Vector2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vector2 anchor);
    Vector2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vector2 anchor);
    // Both anchors at once (min, max).
    void setAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivot_; }
    void setPivot(Vector2 pivot);
    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 position);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vector2 size);
    // The lower-left corner relative to the lower-left anchor, and the
    // upper-right corner relative to the upper-right anchor.
    Vector2 offsetMin() const;
    void setOffsetMin(Vector2 offset);
    Vector2 offsetMax() const;
    void setOffsetMax(Vector2 offset);
    // Sets the size along one axis, keeping the anchors (and the pivot where it is).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors and pivot at (x, y), sizeDelta = size: a fixed-size element.
    void place(Vector2 anchorAndPivot, Vector2 anchoredPosition, Vector2 size);
    // Anchors (0, 0)-(1, 1) and zero offsets: fills the parent.
    void stretchToParent();

    // ---- The computed rectangle -----------------------------------------------
    Rect rect() const;
    // Parent's rect size (interface units); (0, 0) without a parent element.
    Vector2 parentSize() const;
    RectTransform* parentRectTransform() const;
    // Corners in screen pixels (origin bottom-left): bottom-left, top-left,
    // top-right, bottom-right, through every parent's position, rotation and scale.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The pivot in screen pixels.
    Vector3 position() const;
    void setPosition(Vector3 screen);
    // A point of this element's own space (origin at the pivot) in screen
    // pixels, and back.
    Vector3 TransformPoint(Vector2 local) const;
    Vector2 InverseTransformPoint(Vector3 screen) const;

    // ---- Layout pass (CanvasSystem, Canvas, layout groups) --------------------------
    // Takes over a move of the Transform, then writes the pivot position for
    // a parent of `parentSize` whose pivot is `parentPivot`.
    void applyPlacement(Vector2 parentSize, Vector2 parentPivot);
    // The root canvas places its own object (screen centre and scale).
    void setPlacedByCanvas(bool on) { placedByCanvas_ = on; }
    bool placedByCanvas() const { return placedByCanvas_; }
    // The rect size for a parent of that size.
    Vector2 sizeIn(Vector2 parentSize) const { return sizeDelta_ + span(parentSize); }
    // A layout group's placement of a child along one axis: anchors, size and
    // position together, left for the pass to write to the Transform.
    void setDriven(int axis, float anchor, float size, float anchoredPosition);
    void setDriven(int axis, float anchor, float anchoredPosition);
    const UiParts& parts() const;

private:
    Vector2 span(Vector2 parentSize) const {
        return {(anchorMax_.x - anchorMin_.x) * parentSize.x, (anchorMax_.y - anchorMin_.y) * parentSize.y};
    }
    // Folds a move of the Transform since the last write into the anchored position.
    void takeOverTransform() const;
    void writeTransform();
    // Re-places every element from the topmost one down to this, so the
    // Transforms hold the current layout before world values are read.
    void refreshChain() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100.0f, 100.0f};
    mutable Vector2 written_{};   // the local position last written to the Transform
    mutable bool hasWritten_ = false;
    bool placedByCanvas_ = false;

    // parts() is valid while the object's component list keeps this
    // signature: its length and its last component, known by its anchor
    // (held, so a new component can never come to look like the old one).
    mutable UiParts parts_;
    mutable std::size_t partsCount_ = 0;
    mutable std::shared_ptr<detail::Anchor> partsLast_;
};

} // namespace Ostrel::Platform
