#pragma once
// Tween: a handle to one running tween, and the ways to start one.
//
// A tween changes one property over time and reports through callbacks:
//     Tween::Move(piece->transform(), {3, 4, 0}, 0.1f)
//         .SetEase(Ease::InCubic)
//         .OnComplete([this] { SetLineSnap(); });
// Rules (see TweenOptions, TweenSystem and TweenCore for the details):
// - Tweens run on game time unless set to real time (SetUpdate); delayed
//   calls run on real time unless set to game time.
// - The default ease is OutQuad; punches and shakes default to Linear.
// - The start value is read when the tween starts (after its delay); a
//   from-tween sets its start value at once.
// - At the end the exact end value is set, then OnComplete runs; punches and
//   shakes end exactly on the value they started from.
// - Killing leaves the property where it is and runs no OnComplete (unless
//   Kill(true)). KillTarget kills every tween of a target, nested ones too.
// - The shortcuts target what they change (the Transform, the renderer, the
//   camera); once that object is freed its tweens stop without touching it.
// - Handles are cheap to copy; a handle to a finished or killed tween is
//   harmless (IsActive() is false and every operation does nothing).
// Transform shortcuts work on world position unless named Local; rotations
// on Euler angles (degrees); punches and shakes on the local position,
// scale and angles (they are offsets). Shortcuts of other modules (the
// interface's images, labels, rects, sliders) are built on To(...) with
// SetTarget(component), which gives them the same safety.

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenOptions.h"
#include "platform/tween/TweenShapes.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Ostrel::Platform {

class Transform;
class SpriteRenderer;
class Camera;

enum class RotateMode {
    Fast,          // each axis the short way (at most 180 degrees)
    FastBeyond360, // straight to the given angles, a full turn stays a full turn
    WorldAxisAdd,  // adds the given angles to the current ones
    LocalAxisAdd,  // adds the given angles to the current local ones
};

// Punch: see TweenShapes for the formula.
struct PunchOptions {
    int vibrato = 10;        // oscillations per second of duration
    float elasticity = 1.0f; // 0..1: how far the back-swings cross the start
    bool snapping = false;   // whole numbers only
};

// Shake: see TweenShapes for the formula.
struct ShakeOptions {
    int vibrato = 10;          // turning points per second of duration
    float randomness = 90.0f;  // degrees 0..180 a turn may stray from straight back
    bool fadeOut = true;       // the strength falls to nothing over the shake
    bool snapping = false;
};

class Tween : public TweenOptions<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenOptions(std::move(core)) {}

    // ---- Any property ------------------------------------------------------------
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
    static Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                       float duration, PunchOptions options = {});
    static Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                       Vector3 strength, ShakeOptions options = {});
    // A value of its own from `from` to `to`, handed to onValue every step.
    static Tween Virtual(float from, float to, float duration, std::function<void(float)> onValue);
    // Runs `call` after `seconds` of real time (SetUpdate(UpdateType::Game)
    // for game time). Killing it without completing drops the call.
    static Tween DelayedCall(float seconds, std::function<void()> call);

    // ---- Transform: position ---------------------------------------------------
    static Tween Move(Transform* transform, Vector3 end, float duration);
    static Tween MoveX(Transform* transform, float endX, float duration);
    static Tween MoveY(Transform* transform, float endY, float duration);
    static Tween LocalMove(Transform* transform, Vector3 end, float duration);
    static Tween LocalMoveX(Transform* transform, float endX, float duration);
    static Tween LocalMoveY(Transform* transform, float endY, float duration);
    // Moves by `by`, adding each step's change to the position as it is then,
    // so moves by and other changes of the position add up.
    static Tween MoveBy(Transform* transform, Vector3 by, float duration);
    static Tween Jump(Transform* transform, Vector3 end, float jumpPower, int jumps, float duration);
    static Tween LocalJump(Transform* transform, Vector3 end, float jumpPower, int jumps, float duration);
    // Through the waypoints from where it stands.
    static Tween Path(Transform* transform, std::vector<Vector3> waypoints, float duration,
                      PathType type = PathType::Linear);
    static Tween LocalPath(Transform* transform, std::vector<Vector3> waypoints, float duration,
                           PathType type = PathType::Linear);

    // ---- Transform: scale and rotation ------------------------------------------
    static Tween Scale(Transform* transform, Vector3 end, float duration);
    static Tween Scale(Transform* transform, float end, float duration); // every axis
    static Tween ScaleX(Transform* transform, float end, float duration);
    static Tween ScaleY(Transform* transform, float end, float duration);
    static Tween Rotate(Transform* transform, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* transform, Vector3 endEuler, float duration,
                             RotateMode mode = RotateMode::Fast);

    // ---- Transform: punch and shake (around where it is; end there) ---------------
    static Tween PunchPosition(Transform* transform, Vector3 punch, float duration, PunchOptions options = {});
    static Tween PunchScale(Transform* transform, Vector3 punch, float duration, PunchOptions options = {});
    static Tween PunchRotation(Transform* transform, Vector3 punch, float duration, PunchOptions options = {});
    static Tween ShakePosition(Transform* transform, float duration, Vector3 strength, ShakeOptions options = {});
    static Tween ShakePosition(Transform* transform, float duration, float strength, ShakeOptions options = {}); // x, y
    static Tween ShakeRotation(Transform* transform, float duration, Vector3 strength, ShakeOptions options = {});
    static Tween ShakeRotation(Transform* transform, float duration, float strength, ShakeOptions options = {}); // z
    static Tween ShakeScale(Transform* transform, float duration, Vector3 strength, ShakeOptions options = {});
    static Tween ShakeScale(Transform* transform, float duration, float strength, ShakeOptions options = {}); // x, y

    // ---- Sprites and the camera ---------------------------------------------------
    static Tween Fade(SpriteRenderer* sprite, float endAlpha, float duration);
    static Tween ColorTo(SpriteRenderer* sprite, Color end, float duration);
    static Tween OrthoSize(Camera* camera, float end, float duration);

    // ---- From-tweens and value options --------------------------------------------
    // From(): runs from the given end to the current value; From(v): from v
    // to the given end. Either sets the start value at once. A float From on a
    // vector tween means every axis (colour: the alpha). Only for property
    // tweens (To and the move, scale, rotate, fade and colour shortcuts).
    Tween& From();
    Tween& From(float from);
    Tween& From(Vector2 from);
    Tween& From(Vector3 from);
    Tween& From(Color from);
    // The end is an offset from the start value. Call before From().
    Tween& SetRelative(bool relative = true);
    // Whole numbers only.
    Tween& SetSnapping(bool snapping = true);

    // ---- Every tween ----------------------------------------------------------------
    // Targets are compared by address; an Object target as the Object.
    static int KillTarget(Object* target, bool complete = false);
    static int KillTarget(const void* target, bool complete = false);
    static int KillById(std::string_view id, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(Object* target);
    static bool IsTweening(const void* target);
    static int PlayingCount();
    // Preallocates room; tweens are never limited.
    static void SetCapacity(int tweens, int sequences);

private:
    template <class T>
    Tween& fromValue(T from);
};

} // namespace Ostrel::Platform
