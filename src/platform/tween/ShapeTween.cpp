/*
 * Reads the start value once through the getter in startup(), then on each apply() computes a
 * point on the chosen curve and writes it through set(). The public fields must be filled in
 * before startup, which derives the end point and the path from them.
 */
#include "platform/tween/ShapeTween.h"

#include "platform/tween/ValueTween.h"

#include <algorithm>

namespace Ostrel::Platform::detail {

ShapeTween::ShapeTween(Shape s, Getter g, Setter st, double seconds)
    : TweenCore(Kind::Shape), shape(s), getter(std::move(g)), setter(std::move(st)) {
    duration = seconds;
    ease = Ease::Linear;
}

void ShapeTween::release() {
    TweenCore::release();
    getter = nullptr;
    setter = nullptr;
}

void ShapeTween::startup() {
    start_ = getter();
    switch (shape) {
    case Shape::Punch:
    case Shape::Shake: end_ = start_; break;
    case Shape::Jump: end_ = relative ? start_ + amount : amount; break;
    case Shape::Path:
        path_.clear();
        path_.push_back(start_);
        for (Vector3 w : waypoints) path_.push_back(relative ? start_ + w : w);
        lengths_ = TweenShapes::PathLengths(path_);
        // path_ holds at least the start, so this is valid with no waypoints: the path then ends
        // where it began.
        end_ = path_.back();
        break;
    }
}

void ShapeTween::apply(double loopTime, bool backwards, int loopIndex) {
    const float e = progress(loopTime, backwards);
    const float linear = std::clamp(duration > 0.0 ? static_cast<float>(loopTime / duration) : 1.0f, 0.0f, 1.0f);
    // Time without the ease, mirrored when running backwards: 0.25 of the way through gives 0.75.
    // Only jumps use it, next to the eased e.
    const float t = backwards ? 1.0f - linear : linear;
    switch (shape) {
    case Shape::Punch:
        set(e >= 1.0f || e <= 0.0f ? start_
                                   : start_ + TweenShapes::PunchOffset(amount, e, static_cast<float>(duration),
                                                                       vibrato, elasticity));
        return;
    case Shape::Shake:
        set(e >= 1.0f || e <= 0.0f ? start_ : start_ + TweenShapes::ShakeOffset(shakePoints, e));
        return;
    case Shape::Jump:
    case Shape::Path: {
        const int k = loopType == LoopType::Incremental ? loopIndex : 0;
        // Each incremental loop starts where the last one ended: from 0 to 2, loop index 2 adds 4
        // and runs from 4 to 6.
        const Vector3 shift = (end_ - start_) * static_cast<float>(k);
        Vector3 v;
        if (shape == Shape::Jump) {
            // Returns end_ itself, so rounding in the curve cannot leave the jump beside its
            // target.
            v = t >= 1.0f && e >= 1.0f ? end_ : TweenShapes::Jump(start_, end_, jumpPower, jumps, e, t);
        } else {
            v = TweenShapes::PathPoint(path_, lengths_, pathType, e);
        }
        set(v + shift);
        return;
    }
    }
}

void ShapeTween::set(Vector3 v) { setter(snapping ? tweenSnap(v) : v); }

} // namespace Ostrel::Platform::detail
