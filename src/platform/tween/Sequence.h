#pragma once
// Sequence: a handle to a timeline of tweens, intervals and callbacks that
// plays as one tween (loops, ease, delay, callbacks, kill).
//     Sequence::Create()
//         .Append(Tween::Move(hammer, up, 0.3f))
//         .Join(Tween::Rotate(hammer, {0, 0, 30}, 0.3f))
//         .AppendInterval(0.1f)
//         .AppendCallback([] { Strike(); });
// Placement and playing rules: see SequenceCore. In short: Append at the end,
// Join alongside the last placed tween, Insert at a time, Prepend before
// everything; a tween's delay and loops are part of its place; a tween
// without end plays once inside; a child reads its start values when the
// sequence reaches it. Build a sequence completely before it first plays (it
// starts at the next tween stage) and before nesting it in another; set a
// tween's options before adding it. Added tweens are played by the sequence
// only; their handles still answer IsActive and can kill them (the rest of
// the sequence plays on). Children play on the sequence's clock (its
// SetUpdate), whatever their own says. A sequence's default ease is Linear.

#include "platform/tween/Tween.h"
#include "platform/tween/TweenOptions.h"

#include <functional>
#include <memory>

namespace Ostrel::Platform {

class Sequence : public TweenOptions<Sequence> {
public:
    Sequence() = default;

    // A new, empty sequence, playing from the next tween stage.
    static Sequence Create();

    // ---- Placing entries ------------------------------------------------------------
    Sequence& Append(const Tween& tween);
    Sequence& Append(const Sequence& sequence);
    Sequence& Join(const Tween& tween);
    Sequence& Join(const Sequence& sequence);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& Insert(float atSeconds, const Sequence& sequence);
    Sequence& Prepend(const Tween& tween);
    Sequence& Prepend(const Sequence& sequence);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    // The same sequence as a plain tween handle (to keep with other tweens).
    operator Tween() const { return Tween(core_); }
};

} // namespace Ostrel::Platform
