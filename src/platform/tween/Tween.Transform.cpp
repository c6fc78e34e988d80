// Tween: the Transform shortcuts.

#include "platform/tween/Tween.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/ShapeTween.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/ValueTween.h"

namespace Ostrel::Platform {
namespace {

// Guards each shortcut before a core is built: the transform is dereferenced at once for its
// anchor and again by the getter and setter. `what` names the shortcut in the log.
bool present(Transform* t, const char* what) {
    if (t) return true;
    Log::Error(std::string("Tween::") + what + ": no transform");
    return false;
}

template <class T>
Tween onTransform(Transform* t, std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
                  detail::ValueMode mode = detail::ValueMode::To) {
    auto core = std::make_shared<detail::ValueTween<T>>(std::move(getter), std::move(setter), end, duration, mode);
    // The target is set before the core is added, so the core is already tied to its transform
    // when the system first gets it.
    core->setTarget(static_cast<Object*>(t), t->anchor());
    Engine::current().system<TweenSystem>().add(core);
    return Tween(core);
}

// The ShapeTween counterpart of onTransform. `amount` means what the shape makes of it: a strength
// for punch and shake, the end for a jump, unused for a path. The core keeps its Linear ease
// unless the caller changes it.
Tween shapeOnTransform(Transform* t, detail::ShapeTween::Shape shape, std::function<Vector3()> getter,
                       std::function<void(Vector3)> setter, Vector3 amount, float duration) {
    auto core = std::make_shared<detail::ShapeTween>(shape, std::move(getter), std::move(setter), duration);
    core->amount = amount;
    core->setTarget(static_cast<Object*>(t), t->anchor());
    Engine::current().system<TweenSystem>().add(core);
    return Tween(core);
}

// Property access by name, so each shortcut reads as what it changes.
struct Position {
    // The returned functions hold the raw transform pointer and ask it anew on each call, so they
    // must not outlive it.
    static std::function<Vector3()> get(Transform* t) { return [t] { return t->position(); }; }
    static std::function<void(Vector3)> set(Transform* t) { return [t](Vector3 v) { t->setPosition(v); }; }
};
struct LocalPosition {
    static std::function<Vector3()> get(Transform* t) { return [t] { return t->localPosition(); }; }
    static std::function<void(Vector3)> set(Transform* t) { return [t](Vector3 v) { t->setLocalPosition(v); }; }
};
struct LocalScale {
    static std::function<Vector3()> get(Transform* t) { return [t] { return t->localScale(); }; }
    static std::function<void(Vector3)> set(Transform* t) { return [t](Vector3 v) { t->setLocalScale(v); }; }
};
struct Euler {
    static std::function<Vector3()> get(Transform* t) { return [t] { return t->eulerAngles(); }; }
    static std::function<void(Vector3)> set(Transform* t) { return [t](Vector3 v) { t->setEulerAngles(v); }; }
};
struct LocalEuler {
    static std::function<Vector3()> get(Transform* t) { return [t] { return t->localEulerAngles(); }; }
    static std::function<void(Vector3)> set(Transform* t) { return [t](Vector3 v) { t->setLocalEulerAngles(v); }; }
};

// One axis of a vector property; the other axes are read fresh each step,
// so tweens of different axes run side by side.
template <class P>
Tween axis(Transform* t, int index, float end, float duration) {
    // Built once and captured by value in the lambdas below, which run long after this function
    // has returned.
    auto get = P::get(t);
    auto set = P::set(t);
    // Any index other than 0 or 1 selects z, in the getter and the setter alike.
    return onTransform<float>(
        t, [get, index] { return index == 0 ? get().x : (index == 1 ? get().y : get().z); },
        [get, set, index](float v) {
            // With the position at (2, 7, 0), an x step to 3 writes (3, 7, 0); a y tween that has
            // moved 7 to 8 by the next step keeps its 8.
            Vector3 p = get();
            (index == 0 ? p.x : (index == 1 ? p.y : p.z)) = v;
            set(p);
        },
        end, duration);
}

// P chooses world or local angles, and the mode decides how `end` is read: as a target for the two
// Fast modes, as an amount to add for the two Add modes.
template <class P>
Tween rotate(Transform* t, Vector3 end, float duration, RotateMode mode) {
    switch (mode) {
    case RotateMode::Fast:
        // The only mode that asks the value tween for Shortest; FastBeyond360 passes the same end
        // with the default To.
        return onTransform<Vector3>(t, P::get(t), P::set(t), end, duration, detail::ValueMode::Shortest);
    case RotateMode::FastBeyond360: return onTransform<Vector3>(t, P::get(t), P::set(t), end, duration);
    case RotateMode::WorldAxisAdd:
        return onTransform<Vector3>(t, P::get(t), P::set(t), end, duration).SetRelative(true);
    case RotateMode::LocalAxisAdd:
        // Uses the local angles whatever P is, so Rotate with this mode drives the same property
        // as LocalRotate.
        return onTransform<Vector3>(t, LocalEuler::get(t), LocalEuler::set(t), end, duration).SetRelative(true);
    }
    // Reached only for a value outside the enumerators; the caller then gets an empty handle.
    return {};
}

// The core reads its start value when it starts, not here, and ends on that value. A second punch
// that starts while this one is running takes the displaced value as its own start.
Tween punch(Transform* t, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 amount,
            float duration, PunchOptions options) {
    Tween tween = shapeOnTransform(t, detail::ShapeTween::Shape::Punch, std::move(get), std::move(set), amount, duration);
    // The cast holds because shapeOnTransform always makes a ShapeTween. Setting fields after the
    // core was added works because a tween reads them only when it starts playing.
    auto* core = static_cast<detail::ShapeTween*>(tween.core().get());
    core->vibrato = options.vibrato;
    core->elasticity = options.elasticity;
    core->snapping = options.snapping;
    return tween;
}

Tween shake(Transform* t, std::function<Vector3()> get, std::function<void(Vector3)> set, float duration,
            Vector3 strength, ShakeOptions options) {
    Tween tween =
        shapeOnTransform(t, detail::ShapeTween::Shape::Shake, std::move(get), std::move(set), strength, duration);
    auto* core = static_cast<detail::ShapeTween*>(tween.core().get());
    core->vibrato = options.vibrato;
    core->snapping = options.snapping;
    // The points are worked out here from the strength and duration given, not at startup, so
    // changing `amount` or `vibrato` on the core later does not change the shake.
    core->shakePoints =
        TweenShapes::ShakePoints(strength, duration, options.vibrato, options.randomness, options.fadeOut);
    return tween;
}

// `duration` covers all the jumps together, not each one.
Tween jump(Transform* t, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float power,
           int jumps, float duration) {
    Tween tween = shapeOnTransform(t, detail::ShapeTween::Shape::Jump, std::move(get), std::move(set), end, duration);
    auto* core = static_cast<detail::ShapeTween*>(tween.core().get());
    core->jumpPower = power;
    core->jumps = jumps;
    // Replaces the Linear that the ShapeTween constructor sets, so a jump gets the usual default
    // ease of a tween. The arc also receives the uneased time.
    core->ease = Ease::OutQuad;
    return tween;
}

Tween path(Transform* t, std::function<Vector3()> get, std::function<void(Vector3)> set,
           std::vector<Vector3> waypoints, float duration, PathType type) {
    // A path has no single amount, so zero is passed; its end comes from the last waypoint at
    // startup.
    Tween tween = shapeOnTransform(t, detail::ShapeTween::Shape::Path, std::move(get), std::move(set), Vector3{}, duration);
    auto* core = static_cast<detail::ShapeTween*>(tween.core().get());
    // The start is not part of the list: startup puts it in front, so two waypoints give a path of
    // three points.
    core->waypoints = std::move(waypoints);
    core->pathType = type;
    // As for jumps, this puts the general default ease in place of the shape's Linear.
    core->ease = Ease::OutQuad;
    return tween;
}

} // namespace

// ---- Position -----------------------------------------------------------------------

Tween Tween::Move(Transform* t, Vector3 end, float duration) {
    // The transform's present position is not read here. The getter supplies the start when the
    // tween begins, so a move placed later in a sequence starts from where the earlier ones left
    // it.
    if (!present(t, "Move")) return {};
    return onTransform<Vector3>(t, Position::get(t), Position::set(t), end, duration);
}
Tween Tween::MoveX(Transform* t, float end, float duration) {
    // The null check comes first in the conditional, so the axis helper is entered only with a
    // transform.
    return present(t, "MoveX") ? axis<Position>(t, 0, end, duration) : Tween{};
}
Tween Tween::MoveY(Transform* t, float end, float duration) {
    return present(t, "MoveY") ? axis<Position>(t, 1, end, duration) : Tween{};
}
// Works in the parent's space, so the object still follows a parent that moves during the tween.
Tween Tween::LocalMove(Transform* t, Vector3 end, float duration) {
    if (!present(t, "LocalMove")) return {};
    return onTransform<Vector3>(t, LocalPosition::get(t), LocalPosition::set(t), end, duration);
}
Tween Tween::LocalMoveX(Transform* t, float end, float duration) {
    return present(t, "LocalMoveX") ? axis<LocalPosition>(t, 0, end, duration) : Tween{};
}
Tween Tween::LocalMoveY(Transform* t, float end, float duration) {
    return present(t, "LocalMoveY") ? axis<LocalPosition>(t, 1, end, duration) : Tween{};
}
Tween Tween::MoveBy(Transform* t, Vector3 by, float duration) {
    if (!present(t, "MoveBy")) return {};
    // `by` is an offset and not a target, hence Blend in place of the default To.
    return onTransform<Vector3>(t, Position::get(t), Position::set(t), by, duration, detail::ValueMode::Blend);
}
Tween Tween::Jump(Transform* t, Vector3 end, float power, int jumps, float duration) {
    if (!present(t, "Jump")) return {};
    // Only the property differs from LocalJump; both share the helper, so a change to the arc's
    // setup reaches both.
    return jump(t, Position::get(t), Position::set(t), end, power, jumps, duration);
}
Tween Tween::LocalJump(Transform* t, Vector3 end, float power, int jumps, float duration) {
    if (!present(t, "LocalJump")) return {};
    return jump(t, LocalPosition::get(t), LocalPosition::set(t), end, power, jumps, duration);
}
Tween Tween::Path(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type) {
    if (!present(t, "Path")) return {};
    // The list is taken by value and moved on through the helper into the core, so the tween owns
    // its points and the caller's vector may go away.
    return path(t, Position::get(t), Position::set(t), std::move(waypoints), duration, type);
}
Tween Tween::LocalPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type) {
    if (!present(t, "LocalPath")) return {};
    return path(t, LocalPosition::get(t), LocalPosition::set(t), std::move(waypoints), duration, type);
}

// ---- Scale and rotation --------------------------------------------------------------

Tween Tween::Scale(Transform* t, Vector3 end, float duration) {
    if (!present(t, "Scale")) return {};
    return onTransform<Vector3>(t, LocalScale::get(t), LocalScale::set(t), end, duration);
}
// Sets all three axes, z included, unlike the single-number ShakeScale. The null check is left to
// the vector overload.
Tween Tween::Scale(Transform* t, float end, float duration) { return Scale(t, Vector3{end, end, end}, duration); }
Tween Tween::ScaleX(Transform* t, float end, float duration) {
    return present(t, "ScaleX") ? axis<LocalScale>(t, 0, end, duration) : Tween{};
}
Tween Tween::ScaleY(Transform* t, float end, float duration) {
    return present(t, "ScaleY") ? axis<LocalScale>(t, 1, end, duration) : Tween{};
}
Tween Tween::Rotate(Transform* t, Vector3 end, float duration, RotateMode mode) {
    // The template argument is the whole difference from LocalRotate; the mode is handled in the
    // shared helper.
    return present(t, "Rotate") ? rotate<Euler>(t, end, duration, mode) : Tween{};
}
Tween Tween::LocalRotate(Transform* t, Vector3 end, float duration, RotateMode mode) {
    return present(t, "LocalRotate") ? rotate<LocalEuler>(t, end, duration, mode) : Tween{};
}

// ---- Punch and shake --------------------------------------------------------------------

Tween Tween::PunchPosition(Transform* t, Vector3 amount, float duration, PunchOptions options) {
    if (!present(t, "PunchPosition")) return {};
    // Punches the local position, so the object returns to its place under the parent even if the
    // parent has moved meanwhile.
    return punch(t, LocalPosition::get(t), LocalPosition::set(t), amount, duration, options);
}
Tween Tween::PunchScale(Transform* t, Vector3 amount, float duration, PunchOptions options) {
    if (!present(t, "PunchScale")) return {};
    // `amount` is added to the present scale and is not a factor: at scale 2, an offset of 0.5
    // gives 2.5, not 3.
    return punch(t, LocalScale::get(t), LocalScale::set(t), amount, duration, options);
}
Tween Tween::PunchRotation(Transform* t, Vector3 amount, float duration, PunchOptions options) {
    if (!present(t, "PunchRotation")) return {};
    // Local angles again, with `amount` added to each Euler angle as a plain number.
    return punch(t, LocalEuler::get(t), LocalEuler::set(t), amount, duration, options);
}
Tween Tween::ShakePosition(Transform* t, float duration, Vector3 strength, ShakeOptions options) {
    if (!present(t, "ShakePosition")) return {};
    return shake(t, LocalPosition::get(t), LocalPosition::set(t), duration, strength, options);
}
// Mind the order with two plain floats: the duration comes first, then the strength. z stays 0, so
// the shake keeps to the x and y axes: a strength of 3 becomes (3, 3, 0).
Tween Tween::ShakePosition(Transform* t, float duration, float strength, ShakeOptions options) {
    return ShakePosition(t, duration, Vector3{strength, strength, 0.0f}, options);
}
Tween Tween::ShakeRotation(Transform* t, float duration, Vector3 strength, ShakeOptions options) {
    if (!present(t, "ShakeRotation")) return {};
    // The strength is in the units of the Euler angles, one component for each angle.
    return shake(t, LocalEuler::get(t), LocalEuler::set(t), duration, strength, options);
}
Tween Tween::ShakeRotation(Transform* t, float duration, float strength, ShakeOptions options) {
    // A single number shakes the z angle alone: 5 becomes (0, 0, 5), which turns a flat sprite in
    // its own plane.
    return ShakeRotation(t, duration, Vector3{0.0f, 0.0f, strength}, options);
}
Tween Tween::ShakeScale(Transform* t, float duration, Vector3 strength, ShakeOptions options) {
    if (!present(t, "ShakeScale")) return {};
    // The shake's offsets are added to the local scale read at startup, and that scale is put back
    // at the end.
    return shake(t, LocalScale::get(t), LocalScale::set(t), duration, strength, options);
}
Tween Tween::ShakeScale(Transform* t, float duration, float strength, ShakeOptions options) {
    // z gets no strength, so the depth scale keeps its start value while x and y shake.
    return ShakeScale(t, duration, Vector3{strength, strength, 0.0f}, options);
}

} // namespace Ostrel::Platform
