#pragma once
// TweenSystem: runs every playing tween at the Tweens stage of the frame
// (step 7, after routines). Created on first use; tweens reach it through
// Engine::current().system<TweenSystem>().
//
// Rules:
// - Tweens run in the order they were created. A game-time tween advances by
//   Time::deltaTime (nothing at time scale 0), a real-time one by
//   Time::unscaledDeltaTime.
// - A tween created before the tween stage of a frame (in Update, a routine,
//   a delayed call) advances in that frame's stage; one created during the
//   stage (in another tween's callback) first advances in the next frame. So
//   a tween of d seconds gets exactly d seconds of steps wherever it was made.
// - Callbacks may kill any tween (themselves included) or start new ones
//   during the stage; dead tweens are dropped after the stage.
// - Kill by target or id reaches tweens nested in sequences too.
// - Capacity is unbounded; reserve() only preallocates.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace Ostrel::Platform {

class Engine;

namespace detail {
class TweenCore;
}

class TweenSystem {
public:
    explicit TweenSystem(Engine& engine);
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    void add(std::shared_ptr<detail::TweenCore> tween);
    void reserve(int tweens, int sequences);

    // Each answers how many tweens it killed.
    int killTarget(const void* target, bool complete);
    int killId(std::string_view id, bool complete);
    int killAll(bool complete);
    // Living tweens (top level and nested) of that target.
    int countTarget(const void* target) const;
    // Living top-level tweens and sequences.
    int playingCount() const;

    bool isUpdating() const { return updating_; }
    void update();

private:
    template <class Match>
    int killWhere(Match match, bool complete);
    void compact();

    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    bool updating_ = false;
};

} // namespace Ostrel::Platform
