/*
 * Keeps an element's anchors, pivot, anchored position and size in step with the local position of
 * its Transform. The placement setters first fold in a move made on the Transform itself, then
 * change their fields and write the new pivot position back; written_ remembers that position,
 * which is how the next outside move is noticed. Reads of world values re-place the chain of
 * parents first, because writing one element does not write its children. Driven values from
 * layout groups change only the fields, and a later placement writes them out.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/DrawGeneration.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutSource.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Shadow.h"

#include <cmath>
#include <vector>

namespace Ostrel::Platform {
namespace {

// Takes a separate fraction for x and y, as the pivot has one for each axis.
Vector2 lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
Vector2 mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
// The tolerance keeps float rounding in a stored position from passing for a move.
bool differs(Vector2 a, Vector2 b) { return std::fabs(a.x - b.x) > 1e-4f || std::fabs(a.y - b.y) > 1e-4f; }

// Held through a setter: a placement that changed bumps the drawing count
// (setting what is already there leaves the screen still).
class PlacementChange {
public:
    // Reading anchoredPosition() folds in a pending move of the Transform, so that move is already
    // part of before_ and does not count as a change made by the setter.
    explicit PlacementChange(const RectTransform& rect) : rect_(rect), before_(values()) {}
    ~PlacementChange() {
        if (values() != before_) DrawGeneration::bump();
    }
    PlacementChange(const PlacementChange&) = delete;
    PlacementChange& operator=(const PlacementChange&) = delete;

private:
    std::array<Vector2, 5> values() const {
        return {rect_.anchorMin(), rect_.anchorMax(), rect_.pivot(), rect_.anchoredPosition(), rect_.sizeDelta()};
    }
    // Must stay declared above before_: members are initialised in this order, and values() reads
    // through rect_.
    const RectTransform& rect_;
    std::array<Vector2, 5> before_;
};

} // namespace

RectTransform* RectTransform::Create(std::string name, Component* parent) {
    GameObject* object = GameObject::Create(std::move(name), parent ? parent->transform() : nullptr);
    auto* rt = object->AddComponent<RectTransform>();
    rt->writeTransform();
    return rt;
}

RectTransform* RectTransform::Of(GameObject* object) {
    if (!object) return nullptr;
    if (auto* rt = object->GetComponent<RectTransform>()) return rt;
    auto* rt = object->AddComponent<RectTransform>();
    // Nothing has been written yet, so the object's earlier local x and y are not taken over but
    // replaced by the default placement; z is kept.
    rt->writeTransform();
    return rt;
}

// ---- Placement ---------------------------------------------------------------------

void RectTransform::setAnchorMin(Vector2 anchor) {
    // Declared first and named, so it lives to the end of the setter and compares after the new
    // values are in.
    const PlacementChange guard(*this);
    takeOverTransform();
    anchorMin_ = anchor;
    writeTransform();
}

void RectTransform::setAnchorMax(Vector2 anchor) {
    const PlacementChange guard(*this);
    takeOverTransform();
    anchorMax_ = anchor;
    writeTransform();
}

void RectTransform::setAnchors(Vector2 min, Vector2 max) {
    const PlacementChange guard(*this);
    takeOverTransform();
    anchorMin_ = min;
    anchorMax_ = max;
    writeTransform();
}

// The anchored position is kept, so the rectangle shifts around it: with both anchors at one point
// and width 100, going from pivot 0.5 to 0 moves the left edge from 50 left of the pivot position
// onto it.
void RectTransform::setPivot(Vector2 pivot) {
    const PlacementChange guard(*this);
    takeOverTransform();
    pivot_ = pivot;
    writeTransform();
}

// Although const, this may update the mutable anchoredPosition_ and written_ when the Transform
// was moved.
Vector2 RectTransform::anchoredPosition() const {
    takeOverTransform();
    return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(Vector2 position) {
    const PlacementChange guard(*this);
    takeOverTransform();
    anchoredPosition_ = position;
    writeTransform();
}

void RectTransform::setSizeDelta(Vector2 size) {
    const PlacementChange guard(*this);
    takeOverTransform();
    sizeDelta_ = size;
    writeTransform();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - mul(sizeDelta_, pivot_); }

// Moves the lower-left corner and leaves the upper-right one in place. With anchored position 10,
// sizeDelta 100 and pivot 0.5 the offsets are -40 and 60; setting the min to -20 is a change of
// 20, giving sizeDelta 80 and position 20, so the max is still 20 + 40 = 60.
void RectTransform::setOffsetMin(Vector2 offset) {
    const PlacementChange guard(*this);
    const Vector2 change = offset - offsetMin();
    takeOverTransform();
    sizeDelta_ -= change;
    anchoredPosition_ += mul(change, Vector2::one() - pivot_);
    writeTransform();
}

Vector2 RectTransform::offsetMax() const { return anchoredPosition() + mul(sizeDelta_, Vector2::one() - pivot_); }

// The mirror case: the position moves by the pivot's share of the change, which keeps offsetMin
// where it was.
void RectTransform::setOffsetMax(Vector2 offset) {
    const PlacementChange guard(*this);
    const Vector2 change = offset - offsetMax();
    takeOverTransform();
    sizeDelta_ += change;
    anchoredPosition_ += mul(change, pivot_);
    writeTransform();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const PlacementChange guard(*this);
    const Vector2 parent = parentSize();
    takeOverTransform();
    if (axis == Axis::Horizontal) {
        // sizeDelta is what the anchor span does not cover, so it can be negative: size 200 with
        // anchors 0 to 1 in a parent 300 wide gives -100.
        sizeDelta_.x = size - (anchorMax_.x - anchorMin_.x) * parent.x;
    } else {
        sizeDelta_.y = size - (anchorMax_.y - anchorMin_.y) * parent.y;
    }
    writeTransform();
}

void RectTransform::place(Vector2 anchorAndPivot, Vector2 anchoredPosition, Vector2 size) {
    const PlacementChange guard(*this);
    takeOverTransform();
    anchorMin_ = anchorMax_ = pivot_ = anchorAndPivot;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = size;
    writeTransform();
}

void RectTransform::stretchToParent() {
    const PlacementChange guard(*this);
    takeOverTransform();
    anchorMin_ = Vector2::zero();
    anchorMax_ = Vector2::one();
    anchoredPosition_ = Vector2::zero();
    sizeDelta_ = Vector2::zero();
    writeTransform();
}

// ---- The computed rectangle ---------------------------------------------------------------

RectTransform* RectTransform::parentRectTransform() const {
    Transform* t = transform();
    Transform* parent = t ? t->parent() : nullptr;
    return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::parentSize() const {
    const RectTransform* parent = parentRectTransform();
    return parent ? parent->rect().size() : Vector2::zero();
}

// Calls parentSize(), which calls the parent's rect(), and so on up to an element without a parent
// RectTransform. Only the fields are used, so the size is current even when the Transforms are
// not.
Rect RectTransform::rect() const {
    const Vector2 size = sizeIn(parentSize());
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    refreshChain();
    const Rect r = rect();
    Transform* t = transform();
    return {t->TransformPoint({r.xMin(), r.yMin(), 0.0f}), t->TransformPoint({r.xMin(), r.yMax(), 0.0f}),
            t->TransformPoint({r.xMax(), r.yMax(), 0.0f}), t->TransformPoint({r.xMax(), r.yMin(), 0.0f})};
}

Vector3 RectTransform::position() const {
    refreshChain();
    return transform()->position();
}

void RectTransform::setPosition(Vector3 screen) {
    refreshChain();
    transform()->setPosition(screen);
    // The refresh above brought written_ up to date, so the difference found here is just this
    // move. It does nothing for an element placed by its canvas.
    takeOverTransform();
}

Vector3 RectTransform::TransformPoint(Vector2 local) const {
    refreshChain();
    return transform()->TransformPoint(Vector3(local.x, local.y, 0.0f));
}

Vector2 RectTransform::InverseTransformPoint(Vector3 screen) const {
    refreshChain();
    return Vector2(transform()->InverseTransformPoint(screen));
}

// ---- Layout pass -------------------------------------------------------------------------

void RectTransform::setDriven(int axis, float anchor, float size, float anchoredPosition) {
    // Folds in a pending move on both axes before one is overwritten; the other axis keeps its
    // part.
    takeOverTransform();
    auto on = [axis](const Vector2& v) { return axis == 0 ? v.x : v.y; };
    // Groups drive their children on every pass, so the count is bumped only when a value differs.
    if (on(anchorMin_) != anchor || on(anchorMax_) != anchor || on(sizeDelta_) != size ||
        on(anchoredPosition_) != anchoredPosition) {
        DrawGeneration::bump();
    }
    if (axis == 0) {
        anchorMin_.x = anchorMax_.x = anchor;
        sizeDelta_.x = size;
        anchoredPosition_.x = anchoredPosition;
    } else {
        anchorMin_.y = anchorMax_.y = anchor;
        sizeDelta_.y = size;
        anchoredPosition_.y = anchoredPosition;
    }
}

// Keeps sizeDelta while the anchors collapse to one point, so on this axis sizeDelta becomes the
// whole size.
void RectTransform::setDriven(int axis, float anchor, float anchoredPosition) {
    setDriven(axis, anchor, axis == 0 ? sizeDelta_.x : sizeDelta_.y, anchoredPosition);
}

const UiParts& RectTransform::parts() const {
    GameObject* go = gameObject();
    const auto& components = go->components();
    const std::shared_ptr<detail::Anchor> none;
    const std::shared_ptr<detail::Anchor>& last = components.empty() ? none : components.back()->anchor();
    // Both halves are needed: removing a component from the middle leaves the last one unchanged,
    // and swapping the last one for another leaves the count unchanged.
    if (components.size() == partsCount_ && last == partsLast_) return parts_;
    // Cleared first, because the null checks below would otherwise keep pointers to components
    // that are gone.
    parts_ = {};
    for (const auto& c : components) {
        Component* raw = c.get();
        // The tests are not exclusive, since one component can be both a graphic and a layout
        // source. For the single pointers the first of its kind in component order wins, and
        // disabled ones are recorded too, so callers check that themselves.
        if (auto* g = dynamic_cast<Graphic*>(raw)) parts_.graphics.push_back(g);
        if (auto* source = dynamic_cast<LayoutSource*>(raw)) parts_.sources.emplace_back(raw, source);
        if (!parts_.group) parts_.group = dynamic_cast<LayoutGroup*>(raw);
        if (!parts_.fitter) parts_.fitter = dynamic_cast<ContentSizeFitter*>(raw);
        if (!parts_.element) parts_.element = dynamic_cast<LayoutElement*>(raw);
        if (!parts_.mask) parts_.mask = dynamic_cast<RectMask2D*>(raw);
        if (!parts_.canvas) parts_.canvas = dynamic_cast<Canvas*>(raw);
        if (!parts_.shadow) parts_.shadow = dynamic_cast<Shadow*>(raw);
    }
    partsCount_ = components.size();
    partsLast_ = last;
    return parts_;
}

void RectTransform::takeOverTransform() const {
    // Before the first write there is no position to compare with, and a canvas-placed object's
    // position does not come from its anchors.
    if (!hasWritten_ || placedByCanvas_) return;
    Transform* t = transform();
    if (!t) return;
    const Vector2 now(t->localPosition());
    if (differs(now, written_)) {
        // With written_ at x 10 and the Transform now at 25, the anchored position gains 15.
        // Updating written_ next keeps the same move from being added twice.
        anchoredPosition_ += now - written_;
        written_ = now;
    }
}

void RectTransform::applyPlacement(Vector2 parentSize, Vector2 parentPivot) {
    if (placedByCanvas_) return;
    Transform* t = transform();
    if (!t) return;
    // Has to come before the new position is worked out, or the write below would undo a move made
    // on the Transform.
    takeOverTransform();
    const Vector2 parentMin = -mul(parentPivot, parentSize);
    // For a parent 400 wide with pivot 0.5, parentMin.x is -200; anchors and pivot at 1 put the
    // anchor point at 200, and an anchored x of -10 gives local x 190.
    const Vector2 anchorPoint = parentMin + mul(parentSize, lerp(anchorMin_, anchorMax_, pivot_));
    const Vector2 local = anchorPoint + anchoredPosition_;
    const Vector3 old = t->localPosition();
    // The first placement is always written; later ones only when they differ beyond the
    // tolerance. The Transform's own z is kept.
    if (!hasWritten_ || differs(local, Vector2(old))) t->setLocalPosition({local.x, local.y, old.z});
    written_ = local;
    hasWritten_ = true;
}

void RectTransform::writeTransform() {
    const RectTransform* parent = parentRectTransform();
    applyPlacement(parent ? parent->rect().size() : Vector2::zero(), parent ? parent->pivot() : Vector2::zero());
}

void RectTransform::refreshChain() const {
    std::vector<RectTransform*> chain;
    // The chain starts with this element, so it is never empty and back() is the topmost
    // RectTransform. It ends at the first parent object without one.
    for (auto* rt = const_cast<RectTransform*>(this); rt; rt = rt->parentRectTransform()) chain.push_back(rt);
    // A root canvas first takes its place on the screen of the moment.
    if (auto* canvas = chain.back()->GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) canvas->placeOnScreen();
    // From the top down: each parent's size is final before its children are placed.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->writeTransform();
}

} // namespace Ostrel::Platform
