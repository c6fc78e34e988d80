/*
 * Starts tweens on arbitrary properties and finds, adjusts or kills them afterwards. Each factory
 * wraps its getter and setter, or its delayed call, in a core, registers that core with the
 * engine's TweenSystem and returns a handle sharing it. From and SetRelative reach the typed core
 * through visitValue, since the handle holds just the base type. The kill and query functions ask
 * the TweenSystem and answer zero or false when there is no engine, whereas creating a tween and
 * SetCapacity need one.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/ShapeTween.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/ValueTween.h"

#include <type_traits>

namespace Ostrel::Platform {
namespace {

TweenSystem& tweens() { return Engine::current().system<TweenSystem>(); }

// A delayed call: a timeline with nothing to set.
class CallTween : public detail::TweenCore {
public:
    CallTween() : TweenCore(Kind::Call) {}

protected:
    // The timeline fires action itself at the end, so there is no value to apply here.
    void apply(double, bool, int) override {}
};

template <class T>
Tween make(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    // A failed creation gives an empty handle, on which chained options such as SetEase or
    // OnComplete do nothing.
    if (!getter || !setter) {
        Log::Error("Tween::To needs a getter and a setter");
        return {};
    }
    auto core = std::make_shared<detail::ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
    tweens().add(core);
    return Tween(core);
}

Tween makeShape(detail::ShapeTween::Shape shape, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                Vector3 amount, float duration) {
    if (!getter || !setter) {
        Log::Error("Tween::Punch and Tween::Shake need a getter and a setter");
        return {};
    }
    auto core = std::make_shared<detail::ShapeTween>(shape, std::move(getter), std::move(setter), duration);
    core->amount = amount;
    tweens().add(core);
    return Tween(core);
}

// Calls f with the value tween behind `core`, whatever its value type.
template <class F>
bool visitValue(detail::TweenCore* core, F&& f) {
    // True means that a matching type was found and f ran, not that f accepted the tween: the
    // comma drops its result. A further value type needs its own cast here, or From rejects it.
    if (!core || core->kind() != detail::TweenCore::Kind::Value) return false;
    if (auto* t = dynamic_cast<detail::ValueTween<float>*>(core)) return f(*t), true;
    if (auto* t = dynamic_cast<detail::ValueTween<Vector2>*>(core)) return f(*t), true;
    if (auto* t = dynamic_cast<detail::ValueTween<Vector3>*>(core)) return f(*t), true;
    if (auto* t = dynamic_cast<detail::ValueTween<Color>*>(core)) return f(*t), true;
    return false;
}

template <class T>
T convertFrom(float v, T current) {
    return detail::tweenFromUniform(v, current);
}
// A plain float picks the more specialised overload above, so this one handles vectors and
// colours. The branch is chosen at compile time because visitValue instantiates f for all four
// value types, including those the given value cannot convert to.
template <class T, class U>
T convertFrom(U v, T current) {
    if constexpr (std::is_same_v<T, U>) {
        return v;
    } else if constexpr (std::is_convertible_v<U, T>) {
        return T(v);
    } else {
        // fromValue still applies what is returned, so after a mismatch the tween starts from the
        // property's current value.
        Log::Error("Tween::From: the value does not fit the tween's property");
        return current;
    }
}

} // namespace

// ---- Any property ------------------------------------------------------------

Tween Tween::To(std::function<float()> g, std::function<void(float)> s, float end, float duration) {
    return make<float>(std::move(g), std::move(s), end, duration);
}
Tween Tween::To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float duration) {
    return make<Vector2>(std::move(g), std::move(s), end, duration);
}
Tween Tween::To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float duration) {
    return make<Vector3>(std::move(g), std::move(s), end, duration);
}
Tween Tween::To(std::function<Color()> g, std::function<void(Color)> s, Color end, float duration) {
    return make<Color>(std::move(g), std::move(s), end, duration);
}

Tween Tween::Punch(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 punch, float duration,
                   PunchOptions options) {
    Tween t = makeShape(detail::ShapeTween::Shape::Punch, std::move(g), std::move(s), punch, duration);
    // An empty handle gives a null pointer and skips the options; otherwise makeShape has just
    // built a ShapeTween, so the static cast holds.
    if (auto* core = static_cast<detail::ShapeTween*>(t.core().get())) {
        core->vibrato = options.vibrato;
        core->elasticity = options.elasticity;
        core->snapping = options.snapping;
    }
    return t;
}

Tween Tween::Shake(std::function<Vector3()> g, std::function<void(Vector3)> s, float duration, Vector3 strength,
                   ShakeOptions options) {
    Tween t = makeShape(detail::ShapeTween::Shape::Shake, std::move(g), std::move(s), strength, duration);
    if (auto* core = static_cast<detail::ShapeTween*>(t.core().get())) {
        core->vibrato = options.vibrato;
        core->snapping = options.snapping;
        core->shakePoints =
            TweenShapes::ShakePoints(strength, duration, options.vibrato, options.randomness, options.fadeOut);
    }
    return t;
}

Tween Tween::Virtual(float from, float to, float duration, std::function<void(float)> onValue) {
    // Getter and setter share this float on the heap because both outlive this call. It begins as
    // the start value, and each step stores the new value before handing it on.
    auto value = std::make_shared<float>(from);
    return make<float>([value] { return *value; },
                       [value, onValue = std::move(onValue)](float v) {
                           *value = v;
                           if (onValue) onValue(v);
                       },
                       to, duration);
}

Tween Tween::DelayedCall(float seconds, std::function<void()> call) {
    auto core = std::make_shared<CallTween>();
    // Zero, negative and NaN seconds all become 0, which fires the call on the first step. The
    // wait is the length of one loop, so 2 seconds with 3 loops runs the call once, after 6
    // seconds.
    core->duration = seconds > 0.0f ? seconds : 0.0;
    core->ease = Ease::Linear;
    core->updateType = UpdateType::Real;
    core->action = std::move(call);
    tweens().add(core);
    return Tween(core);
}

// ---- From-tweens and value options ----------------------------------------------

Tween& Tween::From() {
    bool ok = visitValue(core_.get(), [this](auto& t) {
        if (t.started() || t.mode == detail::ValueMode::Blend) {
            Log::Error("Tween::From: needs a property tween that has not started");
            return;
        }
        t.applyFromSwap();
    });
    // ok is also true when the lambda refused the tween and logged its own error, so this reports
    // just tweens without a property value. An empty handle stays silent.
    if (core_ && !ok) Log::Error("Tween::From: only property tweens run from a value");
    return *this;
}

template <class T>
Tween& Tween::fromValue(T from) {
    bool ok = visitValue(core_.get(), [from](auto& t) {
        if (t.started() || t.mode == detail::ValueMode::Blend) {
            Log::Error("Tween::From: needs a property tween that has not started");
            return;
        }
        // The getter runs right now, not when the tween starts, so the property must already be
        // readable when From is called.
        t.applyFromValue(convertFrom(from, t.getter()));
    });
    if (core_ && !ok) Log::Error("Tween::From: only property tweens run from a value");
    return *this;
}

Tween& Tween::From(float from) { return fromValue(from); }
Tween& Tween::From(Vector2 from) { return fromValue(from); }
Tween& Tween::From(Vector3 from) { return fromValue(from); }
Tween& Tween::From(Color from) { return fromValue(from); }

Tween& Tween::SetRelative(bool relative) {
    if (!core_) return *this;
    core_->relative = relative;
    visitValue(core_.get(), [](auto& t) {
        // A from-tween has already set its start value, so a change of the flag must be resolved
        // again; other tweens just keep the flag for later.
        if (t.isFrom()) t.resolveFrom();
    });
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    if (core_) core_->snapping = snapping;
    return *this;
}

// ---- Every tween ------------------------------------------------------------------

int Tween::KillTarget(Object* target, bool complete) {
    // The cast selects the other overload; without it this function would call itself forever. It
    // also keeps the Object's own address, the same one SetTarget(Object*) stores.
    return KillTarget(static_cast<const void*>(target), complete);
}
int Tween::KillTarget(const void* target, bool complete) {
    if (!Engine::exists()) return 0;
    return tweens().killTarget(target, complete);
}
int Tween::KillById(std::string_view id, bool complete) {
    if (!Engine::exists()) return 0;
    return tweens().killId(id, complete);
}
int Tween::KillAll(bool complete) {
    if (!Engine::exists()) return 0;
    return tweens().killAll(complete);
}
bool Tween::IsTweening(Object* target) { return IsTweening(static_cast<const void*>(target)); }
bool Tween::IsTweening(const void* target) {
    if (!Engine::exists()) return false;
    return tweens().countTarget(target) > 0;
}
int Tween::PlayingCount() {
    if (!Engine::exists()) return 0;
    return tweens().playingCount();
}
void Tween::SetCapacity(int tweenCount, int sequenceCount) { tweens().reserve(tweenCount, sequenceCount); }

} // namespace Ostrel::Platform
