#pragma once
// ScrollRect: a scroll view: content larger than its viewport, dragged
// vertically and/or horizontally.
//
// The viewport (the scroll rect's own element unless set) clips the content:
// it gets a RectMask2D when it has none. Dragging moves the content with the
// pointer. movementType:
//   Clamped       the content never leaves the viewport: the view stops at
//                 the first and last row;
//   Elastic       it can be pulled past an end with growing resistance and
//                 springs back over `elasticity` seconds (0.1) when let go;
//   Unrestricted  no limits.
// With inertia the content keeps moving after release at the drag's speed,
// slowing by decelerationRate per second (0.135: to 13.5% after one
// second), and stops below 1 unit per second. The wheel scrolls by
// scrollSensitivity units per notch. Movement after release runs in
// LateUpdate on unscaled time, so a paused game still scrolls.
//
// normalizedPosition: 0 at the left / bottom end, 1 at the right / top end
// (a vertical list shows its first rows at 1). Content no larger than the
// viewport reads 0 (or 1 when it sits above the viewport's start).
// onValueChanged hears the normalised position whenever the content moves.

#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiEvent.h"

#include "platform/core/Component.h"

namespace Ostrel::Platform {

class RectTransform;

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    // ---- Events ----------------------------------------------------------------
    UiEvent<Vector2> onValueChanged;

    ScrollRect() = default;
    ScrollRect(const ScrollRect&) = default;

    // ---- Parts -----------------------------------------------------------------------
    RectTransform* content() const { return content_.get(); }
    void setContent(RectTransform* content) { content_ = content; }
    // The scroll rect's own element unless set.
    RectTransform* viewport() const;
    void setViewport(RectTransform* viewport);

    // ---- Settings ----------------------------------------------------------------------
    bool horizontal() const { return horizontal_; }
    void setHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void setVertical(bool on) { vertical_ = on; }
    MovementType movementType() const { return movementType_; }
    void setMovementType(MovementType type) { movementType_ = type; }
    float elasticity() const { return elasticity_; }
    void setElasticity(float seconds) { elasticity_ = seconds; }
    bool inertia() const { return inertia_; }
    void setInertia(bool on) { inertia_ = on; }
    float decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(float rate) { decelerationRate_ = rate; }
    float scrollSensitivity() const { return scrollSensitivity_; }
    void setScrollSensitivity(float units) { scrollSensitivity_ = units; }

    // ---- Position ------------------------------------------------------------------------
    Vector2 velocity() const { return velocity_; }
    void setVelocity(Vector2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = Vector2::zero(); }
    bool isDragging() const { return dragging_; }
    Vector2 normalizedPosition();
    void setNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() { return normalizedPosition(0); }
    void setHorizontalNormalizedPosition(float value) { setNormalizedPosition(value, 0); }
    float verticalNormalizedPosition() { return normalizedPosition(1); }
    void setVerticalNormalizedPosition(float value) { setNormalizedPosition(value, 1); }

    // ---- Pointer -------------------------------------------------------------------------
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    // Content and view in the viewport's own space, the content grown to the
    // view's size when smaller (about its pivot).
    void updateBounds();
    Vector2 calculateOffset(Vector2 delta) const;
    float normalizedPosition(int axis);
    void setNormalizedPosition(float value, int axis);
    void setContentAnchoredPosition(Vector2 position);
    Vector2 localPointer(const PointerEventData& data) const;
    void notifyIfMoved();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 1.0f;

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Bounds view_;
    Bounds contentBounds_;
    Vector2 prevPosition_;
    Bounds prevView_;
    Bounds prevContent_;
    bool havePrev_ = false;
};

} // namespace Ostrel::Platform
