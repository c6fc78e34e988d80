/*
 * Scrolls a content element inside a viewport by drag, wheel, inertia and spring. updateBounds
 * measures both in the viewport's space into view_ and contentBounds_; calculateOffset then reads
 * those to tell how far a move would leave a gap, so bounds must be fresh before it runs. The
 * pointer handlers set the position directly, while LateUpdate handles coasting and spring-back,
 * samples drag speed, and finally calls notifyIfMoved. That last call also stores the previous
 * position from which the next frame's drag speed is taken.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Ostrel::Platform {
namespace {

// Compresses an overshoot so that it approaches viewSize without passing it: 100 units over in a
// 100-unit view gives (1 - 1 / 1.55) * 100, about 35.5. The sign of the input is kept, and an
// empty view returns 0 instead of dividing by zero.
float rubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(overStretching);
}

// A critically damped spring towards target (the usual game-engine smooth damp).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // Keeps omega finite when the smooth time is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // True when the step has gone past the target from either side; the spring then lands on it
    // and stops. The division needs a positive deltaTime, which LateUpdate checks.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = (output - target) / deltaTime;
    }
    return output;
}

float& axisOf(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float axisOf(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

bool sameBounds(Vector2 aMin, Vector2 aMax, Vector2 bMin, Vector2 bMax) { return aMin == bMin && aMax == bMax; }

} // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::setViewport(RectTransform* viewport) {
    viewport_ = viewport;
    if (RectTransform* v = this->viewport(); v && !v->GetComponent<RectMask2D>()) v->gameObject()->AddComponent<RectMask2D>();
}

void ScrollRect::OnEnable() {
    if (RectTransform* v = viewport(); v && !v->GetComponent<RectMask2D>()) v->gameObject()->AddComponent<RectMask2D>();
    // Makes the next notifyIfMoved just record a baseline, so enabling raises no event by itself.
    havePrev_ = false;
}

void ScrollRect::OnDisable() {
    // A drag cut short by disabling would otherwise still count as held on re-enable, and
    // LateUpdate would neither coast nor spring.
    dragging_ = false;
    velocity_ = Vector2::zero();
}

void ScrollRect::updateBounds() {
    RectTransform* view = viewport();
    RectTransform* content = content_.get();
    if (!view) return;
    const Rect vr = view->rect();
    view_ = {vr.min(), vr.max()};
    if (!content) {
        contentBounds_ = view_;
        return;
    }
    // Taking the extremes of the corners gives an upright box even when the content is turned or
    // scaled.
    const auto corners = content->GetWorldCorners();
    Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 hi{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (const Vector3& c : corners) {
        const Vector2 p = view->InverseTransformPoint(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Content smaller than the view behaves as if it were as large, about its pivot.
    const Vector2 pivot = content->pivot();
    // Content 60 high in a view of 100 with pivot y = 1 has 40 to spare: lo.y drops by 40 and hi.y
    // stays, which holds it at the top. Without this growth, small content would show a gap at one
    // end or both.
    const Vector2 excess = view_.size() - (hi - lo);
    if (excess.x > 0.0f) {
        lo.x -= excess.x * pivot.x;
        hi.x += excess.x * (1.0f - pivot.x);
    }
    if (excess.y > 0.0f) {
        lo.y -= excess.y * pivot.y;
        hi.y += excess.y * (1.0f - pivot.y);
    }
    contentBounds_ = {lo, hi};
}

Vector2 ScrollRect::calculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    Vector2 lo = contentBounds_.min;
    Vector2 hi = contentBounds_.max;
    if (horizontal_) {
        lo.x += delta.x;
        hi.x += delta.x;
        if (lo.x > view_.min.x) {
            offset.x = view_.min.x - lo.x;
        } else if (hi.x < view_.max.x) {
            offset.x = view_.max.x - hi.x;
        }
    }
    if (vertical_) {
        lo.y += delta.y;
        hi.y += delta.y;
        if (hi.y < view_.max.y) {
            offset.y = view_.max.y - hi.y;
        } else if (lo.y > view_.min.y) {
            offset.y = view_.min.y - lo.y;
        }
    }
    return offset;
}

void ScrollRect::setContentAnchoredPosition(Vector2 position) {
    RectTransform* content = content_.get();
    if (!content) return;
    const Vector2 now = content->anchoredPosition();
    if (!horizontal_) position.x = now.x;
    if (!vertical_) position.y = now.y;
    if (position != now) {
        content->setAnchoredPosition(position);
        updateBounds();
    }
}

Vector2 ScrollRect::localPointer(const PointerEventData& data) const {
    RectTransform* view = viewport();
    return view ? view->InverseTransformPoint(Vector3(data.position.x, data.position.y, 0.0f)) : data.position;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    if (data.button != 0) return;
    // A press on coasting content stops it even if no drag follows.
    velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (data.button != 0 || !isActiveAndEnabled() || !content_) return;
    updateBounds();
    // From where the finger went down, so the content stays under it (the
    // threshold's few pixels are not lost).
    PointerEventData pressed = data;
    pressed.position = data.pressPosition;
    pointerStart_ = localPointer(pressed);
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || data.button != 0 || !isActiveAndEnabled() || !content_) return;
    updateBounds();
    const Vector2 pointerDelta = localPointer(data) - pointerStart_;
    // Measured from the drag's start, not added to the last position, so the elastic resistance
    // below does not build on itself from event to event.
    Vector2 position = contentStart_ + pointerDelta;
    // The offset that would bring the content back into the view.
    const Vector2 offset = calculateOffset(position - content_->anchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        // position now rests at the edge; subtracting the softened offset lets it out again. In a
        // view of 100, an offset of -100 leaves the content about 35.5 past the edge.
        if (offset.x != 0.0f) position.x -= rubberDelta(offset.x, view_.size().x);
        if (offset.y != 0.0f) position.y -= rubberDelta(offset.y, view_.size().y);
    }
    setContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button != 0) return;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!isActiveAndEnabled() || !content_) return;
    updateBounds();
    Vector2 delta = data.scrollDelta;
    // Wheel notches move a vertical list vertically, a horizontal one sideways.
    delta.y *= -1.0f;
    if (vertical_ && !horizontal_) {
        // The stronger axis wins, so a sideways wheel still moves a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
    // Elastic content may overshoot here; LateUpdate springs it back.
    if (movementType_ == MovementType::Clamped) position += calculateOffset(position - content_->anchoredPosition());
    setContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.get();
    if (!content) return;
    updateBounds();
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = calculateOffset(Vector2::zero());
    if (dt > 0.0f && !dragging_ && (offset != Vector2::zero() || velocity_ != Vector2::zero())) {
        Vector2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = axisOf(velocity_, axis);
            // The spring takes over from inertia on an axis that is out of bounds, starting from
            // the present velocity so a fast release flows into it.
            if (movementType_ == MovementType::Elastic && axisOf(offset, axis) != 0.0f) {
                float speed = v;
                const float now = axisOf(content->anchoredPosition(), axis);
                axisOf(position, axis) = smoothDamp(now, now + axisOf(offset, axis), speed, elasticity_, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                v = speed;
            } else if (inertia_) {
                // Raising the rate to dt makes the slowdown independent of frame rate: two
                // half-second frames at 0.135 give about 0.367 * 0.367, the same 0.135.
                v *= std::pow(decelerationRate_, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
                axisOf(position, axis) += v * dt;
            } else {
                v = 0.0f;
            }
        }
        if (movementType_ == MovementType::Clamped) {
            const Vector2 clampOffset = calculateOffset(position - content->anchoredPosition());
            position += clampOffset;
            // Stopped by an end: no more speed that way.
            if (clampOffset.x != 0.0f) velocity_.x = 0.0f;
            if (clampOffset.y != 0.0f) velocity_.y = 0.0f;
        }
        setContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0.0f) {
        // prevPosition_ is the position stored last frame, so this has to come before
        // notifyIfMoved overwrites it.
        const Vector2 newVelocity = (content->anchoredPosition() - prevPosition_) / dt;
        // Smooths out jitter: a frame of 0.016 s takes 16% of the new speed, and frames of 0.1 s
        // or longer take it whole.
        velocity_ = Vector2::LerpUnclamped(velocity_, newVelocity, std::min(1.0f, dt * 10.0f));
    }
    notifyIfMoved();
}

void ScrollRect::notifyIfMoved() {
    RectTransform* content = content_.get();
    if (!content) return;
    const Vector2 position = content->anchoredPosition();
    const bool moved = !havePrev_ || position != prevPosition_ ||
                       !sameBounds(view_.min, view_.max, prevView_.min, prevView_.max) ||
                       !sameBounds(contentBounds_.min, contentBounds_.max, prevContent_.min, prevContent_.max);
    const bool first = !havePrev_;
    // Stored before the event, so a listener that moves the content is noticed on the next frame.
    prevPosition_ = position;
    prevView_ = view_;
    prevContent_ = contentBounds_;
    havePrev_ = true;
    if (moved && !first) onValueChanged.Invoke(normalizedPosition());
}

float ScrollRect::normalizedPosition(int axis) {
    updateBounds();
    const float contentSize = axisOf(contentBounds_.size(), axis);
    const float viewSize = axisOf(view_.size(), axis);
    const float viewMin = axisOf(view_.min, axis);
    const float contentMin = axisOf(contentBounds_.min, axis);
    if (contentSize <= viewSize + 1e-4f) return viewMin > contentMin ? 1.0f : 0.0f;
    // Content from -150 to 150 in a view from 0 to 100 gives 150 / 200 = 0.75.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

Vector2 ScrollRect::normalizedPosition() { return {normalizedPosition(0), normalizedPosition(1)}; }

void ScrollRect::setNormalizedPosition(Vector2 position) {
    setNormalizedPosition(position.x, 0);
    setNormalizedPosition(position.y, 1);
}

void ScrollRect::setNormalizedPosition(float value, int axis) {
    RectTransform* content = content_.get();
    if (!content) return;
    // The content's size may still be pending from a layout group.
    LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    updateBounds();
    const float hidden = axisOf(contentBounds_.size(), axis) - axisOf(view_.size(), axis);
    // With 200 hidden, a value of 1 puts the content's lower edge 200 before the view's, which
    // lines up the upper edges. The value is not clamped here.
    const float wantedMin = axisOf(view_.min, axis) - value * hidden;
    // The content's own space is the view's, so a shift of bounds is a shift of position.
    Vector2 position = content->anchoredPosition();
    const float change = wantedMin - axisOf(contentBounds_.min, axis);
    if (std::fabs(change) > 0.01f) {
        axisOf(position, axis) += change;
        // Written directly, not through setContentAnchoredPosition, so the call also works on an
        // axis with scrolling switched off.
        content->setAnchoredPosition(position);
        // Leftover speed would carry the content away from the requested place.
        axisOf(velocity_, axis) = 0.0f;
        updateBounds();
    }
}

} // namespace Ostrel::Platform
