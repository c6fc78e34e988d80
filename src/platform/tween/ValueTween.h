#pragma once
// ValueTween<T>: a tween of one property (float, Vector2, Vector3, Color)
// through a getter and a setter. Game code reaches it through Tween.
//
// Start value: read from the getter when the delay has passed (a from-tween
// fixes it at once). End value: as given, or start + given when relative.
// Value at progress e (after the ease): start + (end - start) * e, exactly
// the start at e = 0 and exactly the end at e = 1; an incremental loop k adds
// k * (end - start) to both. Snapping rounds every component to a whole number.
// Modes:
//   To        the plain interpolation above
//   Blend     adds each step's change of the offset to the property as it is
//             then, so several blending moves (and other code) add up
//   Shortest  Euler angles: each axis turns the short way (at most 180
//             degrees); at the end the angles are set exactly as given

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/tween/TweenCore.h"

#include <cmath>
#include <functional>
#include <utility>

namespace Ostrel::Platform::detail {

// Arithmetic of the tweened value types.
inline float tweenAdd(float a, float b) { return a + b; }
inline Vector2 tweenAdd(Vector2 a, Vector2 b) { return a + b; }
inline Vector3 tweenAdd(Vector3 a, Vector3 b) { return a + b; }
inline Color tweenAdd(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline float tweenSub(float a, float b) { return a - b; }
inline Vector2 tweenSub(Vector2 a, Vector2 b) { return a - b; }
inline Vector3 tweenSub(Vector3 a, Vector3 b) { return a - b; }
inline Color tweenSub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline float tweenScale(float a, float s) { return a * s; }
inline Vector2 tweenScale(Vector2 a, float s) { return a * s; }
inline Vector3 tweenScale(Vector3 a, float s) { return a * s; }
inline Color tweenScale(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
inline float tweenSnap(float a) { return std::nearbyint(a); }
inline Vector2 tweenSnap(Vector2 a) { return {std::nearbyint(a.x), std::nearbyint(a.y)}; }
inline Vector3 tweenSnap(Vector3 a) { return {std::nearbyint(a.x), std::nearbyint(a.y), std::nearbyint(a.z)}; }
inline Color tweenSnap(Color a) { return a; }
inline float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}
inline float tweenShortest(float d) { return wrapDegrees(d); }
inline Vector2 tweenShortest(Vector2 d) { return {wrapDegrees(d.x), wrapDegrees(d.y)}; }
inline Vector3 tweenShortest(Vector3 d) { return {wrapDegrees(d.x), wrapDegrees(d.y), wrapDegrees(d.z)}; }
inline Color tweenShortest(Color d) { return d; }
inline Vector3 tweenFromUniform(float v, Vector3) { return {v, v, v}; }
inline Vector2 tweenFromUniform(float v, Vector2) { return {v, v}; }
inline Color tweenFromUniform(float v, Color c) { return c.withAlpha(v); }
inline float tweenFromUniform(float v, float) { return v; }

enum class ValueMode { To, Blend, Shortest };

template <class T>
class ValueTween : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(Getter g, Setter s, T endValue, double seconds, ValueMode m = ValueMode::To)
        : TweenCore(Kind::Value), getter(std::move(g)), setter(std::move(s)), given(endValue), mode(m) {
        duration = seconds;
    }

    Getter getter;
    Setter setter;
    T given;
    ValueMode mode;

    // ---- From-tweens ------------------------------------------------------------
    // From(): runs from the given end (relative: current + given) to the
    // current value. From(v): runs from v to the given end. Either sets the
    // start value at once; SetRelative afterwards re-applies it.
    void applyFromSwap() {
        fromKind_ = FromKind::Swap;
        fromCurrent_ = getter();
        resolveFrom();
    }
    void applyFromValue(T from) {
        fromKind_ = FromKind::Value;
        fromCurrent_ = getter();
        fromValue_ = from;
        resolveFrom();
    }
    bool isFrom() const { return fromKind_ != FromKind::None; }
    void resolveFrom() {
        if (fromKind_ == FromKind::None || started()) return;
        if (fromKind_ == FromKind::Swap) {
            start_ = relative ? tweenAdd(fromCurrent_, given) : given;
            exactEnd_ = fromCurrent_;
        } else {
            start_ = fromValue_;
            exactEnd_ = relative ? tweenAdd(fromCurrent_, given) : given;
        }
        settle();
        set(start_);
    }

    void release() override {
        TweenCore::release();
        getter = nullptr;
        setter = nullptr;
    }

protected:
    void startup() override {
        if (mode == ValueMode::Blend) {
            change_ = given;
            offset_ = tweenScale(given, 0.0f);
            return;
        }
        if (fromKind_ != FromKind::None) return;
        start_ = getter();
        exactEnd_ = relative ? tweenAdd(start_, given) : given;
        settle();
    }

    void apply(double loopTime, bool backwards, int loopIndex) override {
        const float e = progress(loopTime, backwards);
        const int k = loopType == LoopType::Incremental ? loopIndex : 0;
        if (mode == ValueMode::Blend) {
            T offset = tweenScale(change_, static_cast<float>(k) + e);
            T now = getter();
            set(tweenAdd(now, tweenSub(offset, offset_)));
            offset_ = offset;
            return;
        }
        T base = k == 0 ? start_ : tweenAdd(start_, tweenScale(change_, static_cast<float>(k)));
        T value;
        if (e <= 0.0f) value = base;
        else if (e == 1.0f) value = k == 0 ? exactEnd_ : tweenAdd(base, change_);
        else value = tweenAdd(base, tweenScale(change_, e));
        set(value);
    }

private:
    enum class FromKind { None, Swap, Value };

    void settle() {
        T delta = tweenSub(exactEnd_, start_);
        change_ = mode == ValueMode::Shortest ? tweenShortest(delta) : delta;
    }
    void set(T v) { setter(snapping ? tweenSnap(v) : v); }

    T start_{};
    T exactEnd_{};
    T change_{};
    T offset_{};
    FromKind fromKind_ = FromKind::None;
    T fromCurrent_{};
    T fromValue_{};
};

} // namespace Ostrel::Platform::detail
