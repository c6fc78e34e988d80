#pragma once
// Slider: a value between minValue and maxValue (0 and 1 by default) that
// the player drags, shown by a fill rect and a handle.
//
// Setting the value clamps it to the range (and rounds it with
// wholeNumbers); the listeners hear only actual changes. The fill rect is
// anchored from the start of the range to the value (or, when it carries an
// Image of the Filled type, keeps its anchors and gets the fill amount); the
// handle is anchored at the value. Pressing and dragging set the value from
// the pointer's place along the fill area (the handle's or fill rect's
// parent, else the slider itself), from the first pixel of movement.

#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace Ostrel::Platform {

class RectTransform;

class Slider : public Selectable, public DragHandler, public InitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // ---- Events ------------------------------------------------------------------
    UiEvent<float> onValueChanged;

    Slider() = default;
    Slider(const Slider&) = default;

    // ---- Value ---------------------------------------------------------------------
    float value() const { return value_; }
    void setValue(float value) { set(value, true); }
    void SetValueWithoutNotify(float value) { set(value, false); }
    float normalizedValue() const;
    void setNormalizedValue(float normalized);
    float minValue() const { return min_; }
    void setMinValue(float v);
    float maxValue() const { return max_; }
    void setMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);
    Direction direction() const { return direction_; }
    void setDirection(Direction direction);

    // ---- Parts -----------------------------------------------------------------------
    RectTransform* fillRect() const { return fillRect_.get(); }
    void setFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return handleRect_.get(); }
    void setHandleRect(RectTransform* rect);

    // ---- Pointer -----------------------------------------------------------------------
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;

protected:
    void OnEnable() override;

private:
    void set(float value, bool notify);
    float clamped(float value) const;
    void updateVisuals();
    void followPointer(const PointerEventData& data);
    int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

    float value_ = 0.0f;
    float min_ = 0.0f;
    float max_ = 1.0f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
};

} // namespace Ostrel::Platform
