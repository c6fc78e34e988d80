/*
 * Keeps the playing tweens in one list and advances them once per Tweens stage. update steps the
 * top-level tweens by index, then compact drops the dead ones and those that have gained a parent.
 * Kill and count calls leave the list itself alone, so the indices stay valid while callbacks
 * start or kill tweens.
 */
#include "platform/tween/TweenSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/tween/SequenceCore.h"
#include "platform/tween/TweenCore.h"

#include <algorithm>

namespace Ostrel::Platform {

TweenSystem::TweenSystem(Engine& engine) {
    engine.onStage(FrameStage::Tweens, [this] { update(); });
}

TweenSystem::~TweenSystem() {
    // Another holder of the shared pointer may outlive this list; release makes a ValueTween drop
    // its getter and setter, with whatever they capture.
    for (auto& t : tweens_) t->release();
}

// Null is dropped here, so the loops can dereference without a check. Duplicates are not detected:
// a tween added twice would advance twice a frame.
void TweenSystem::add(std::shared_ptr<detail::TweenCore> tween) {
    if (tween) tweens_.push_back(std::move(tween));
}

void TweenSystem::reserve(int tweens, int sequences) {
    tweens_.reserve(tweens_.size() + static_cast<std::size_t>(std::max(0, tweens) + std::max(0, sequences)));
}

void TweenSystem::update() {
    // Both steps are read once, so every tween in this stage sees the same values.
    const double game = Time::deltaTime();
    const double real = Time::unscaledDeltaTime();
    updating_ = true;
    // Tweens added by callbacks land after `count` and wait for the next frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The list may grow (and move) during the step; the tween itself stays put.
        detail::TweenCore* t = tweens_[i].get();
        // Checked at each turn, because an earlier callback may have killed this tween or put it
        // into a sequence.
        if (!t->alive() || t->parent()) continue;
        t->advance(t->updateType == UpdateType::Real ? real : game);
    }
    updating_ = false;
    compact();
}

// Keeps the order of the survivors. A nested tween leaves the list without release, since its
// sequence still runs it.
void TweenSystem::compact() {
    auto gone = std::remove_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<detail::TweenCore>& t) {
        if (t->parent()) return true; // now owned by its sequence
        if (t->alive()) return false;
        t->release();
        return true;
    });
    tweens_.erase(gone, tweens_.end());
}

template <class Match>
int TweenSystem::killWhere(Match match, bool complete) {
    // Gather first: kill callbacks may start or kill tweens.
    std::vector<std::shared_ptr<detail::TweenCore>> doomed;
    for (const auto& t : tweens_) {
        if (!t->alive() || t->parent()) continue;
        if (match(*t)) {
            // The copied pointer keeps the tween in memory through the callbacks. A matching
            // sequence is taken whole, and its children are not examined.
            doomed.push_back(t);
        } else if (t->kind() == detail::TweenCore::Kind::Sequence) {
            static_cast<detail::SequenceCore*>(t.get())->forEachChild([&](const std::shared_ptr<detail::TweenCore>& c) {
                if (c->alive() && match(*c)) doomed.push_back(c);
            });
        }
    }
    int killed = 0;
    for (auto& t : doomed) {
        // An earlier kill in this loop may have ended this one too; it is then not counted.
        if (!t->alive()) continue;
        t->kill(complete);
        ++killed;
    }
    return killed;
}

int TweenSystem::killTarget(const void* target, bool complete) {
    if (!target) return 0;
    return killWhere([target](const detail::TweenCore& t) { return t.target == target; }, complete);
}

int TweenSystem::killId(std::string_view id, bool complete) {
    return killWhere([id](const detail::TweenCore& t) { return !t.id.empty() && t.id == id; }, complete);
}

int TweenSystem::killAll(bool complete) {
    return killWhere([](const detail::TweenCore&) { return true; }, complete);
}

int TweenSystem::countTarget(const void* target) const {
    if (!target) return 0;
    int n = 0;
    for (const auto& t : tweens_) {
        if (!t->alive() || t->parent()) continue;
        // Unlike killWhere, this counts a matching sequence and its matching children separately:
        // one sequence with two children on the target gives 3.
        if (t->target == target && !t->targetGone()) ++n;
        if (t->kind() == detail::TweenCore::Kind::Sequence) {
            static_cast<detail::SequenceCore*>(t.get())->forEachChild([&](const std::shared_ptr<detail::TweenCore>& c) {
                if (c->alive() && c->target == target && !c->targetGone()) ++n;
            });
        }
    }
    return n;
}

int TweenSystem::playingCount() const {
    int n = 0;
    for (const auto& t : tweens_) {
        if (t->alive() && !t->parent()) ++n;
    }
    return n;
}

} // namespace Ostrel::Platform
