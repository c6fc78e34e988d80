/*
 * Keeps one value inside a range, lays the fill and handle out from it, and turns pointer places
 * back into values. The value and range setters end in set(), which clamps, stores, updates the
 * parts and then notifies. A press or drag runs the other way: followPointer() makes a 0 to 1
 * proportion and hands it to setNormalizedValue().
 */
#include "platform/ui/Slider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace Ostrel::Platform {

float Slider::clamped(float value) const {
    // The bounds are sorted first, so a minimum of 10 with a maximum of 0 still clamps to 0 to 10.
    const float lo = std::fmin(min_, max_);
    const float hi = std::fmax(min_, max_);
    float v = Mathf::Clamp(value, lo, hi);
    if (wholeNumbers_) v = Mathf::Round(v);
    return v;
}

void Slider::set(float value, bool notify) {
    const float v = clamped(value);
    const bool changed = v != value_;
    value_ = v;
    // Needed even when the value is unchanged, as the range may have moved: 5 sits at 0.5 in 0 to
    // 10 but at 0.25 in 0 to 20.
    updateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0.0f;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::setNormalizedValue(float normalized) { setValue(Mathf::Lerp(min_, max_, normalized)); }

// The old value is not remembered. Going from 0..10 to 20..30 with value 5, minimum first, gives
// 10 (the range is briefly 10..20) and then 20, with an event each time.
void Slider::setMinValue(float v) {
    min_ = v;
    set(value_, true);
}

void Slider::setMaxValue(float v) {
    max_ = v;
    set(value_, true);
}

void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    set(value_, true);
}

void Slider::setDirection(Direction direction) {
    direction_ = direction;
    updateVisuals();
}

void Slider::setFillRect(RectTransform* rect) {
    fillRect_ = rect;
    updateVisuals();
}

void Slider::setHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    updateVisuals();
}

void Slider::updateVisuals() {
    const float n = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fillRect_.get()) {
        Image* image = fill->GetComponent<Image>();
        if (image && image->type() == Image::Type::Filled) {
            image->setFillAmount(n);
        } else {
            // Only the slider's own axis changes. At 0.25 the fill spans 0 to 0.25, or 0.75 to 1
            // when reversed.
            Vector2 min = fill->anchorMin();
            Vector2 max = fill->anchorMax();
            float& lo = a == 0 ? min.x : min.y;
            float& hi = a == 0 ? max.x : max.y;
            if (reversed()) {
                lo = 1.0f - n;
                hi = 1.0f;
            } else {
                lo = 0.0f;
                hi = n;
            }
            fill->setAnchors(min, max);
        }
    }
    if (RectTransform* handle = handleRect_.get()) {
        Vector2 min = handle->anchorMin();
        Vector2 max = handle->anchorMax();
        const float at = reversed() ? 1.0f - n : n;
        if (a == 0) {
            min.x = max.x = at;
        } else {
            min.y = max.y = at;
        }
        handle->setAnchors(min, max);
    }
}

void Slider::followPointer(const PointerEventData& data) {
    RectTransform* area = nullptr;
    if (RectTransform* handle = handleRect_.get()) area = handle->parentRectTransform();
    if (!area) {
        if (RectTransform* fill = fillRect_.get()) area = fill->parentRectTransform();
    }
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    const Rect r = area->rect();
    const Vector2 local = area->InverseTransformPoint(Vector3(data.position.x, data.position.y, 0.0f));
    const float length = axis() == 0 ? r.width : r.height;
    if (length <= 0.0f) return;
    // The rect need not start at 0: xMin -100, width 200 and local x -50 give 0.25, or 0.75 once
    // reversed.
    float n = Mathf::Clamp01(axis() == 0 ? (local.x - r.xMin()) / length : (local.y - r.yMin()) / length);
    if (reversed()) n = 1.0f - n;
    setNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (data.button != 0 || !IsInteractable()) return;
    followPointer(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (data.button != 0 || !IsInteractable()) return;
    followPointer(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

// Brings the stored value into range and places the parts without raising the event.
void Slider::OnEnable() {
    Selectable::OnEnable();
    set(value_, false);
}

} // namespace Ostrel::Platform
