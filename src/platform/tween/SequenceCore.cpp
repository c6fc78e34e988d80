/*
 * Keeps the entries sorted by time while the sequence is built, then moves them all to one shared
 * time on each step. The building calls check the entry, insert it in order and keep end_ and the
 * inherited duration equal. Once started, startup() settles the length, and apply() turns loop
 * time into sequence time and hands each entry to drive(), which fires a callback or sends a child
 * to its local time. Rewinding, death and release are passed down to the children.
 */
#include "platform/tween/SequenceCore.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace Ostrel::Platform::detail {

SequenceCore::SequenceCore() : TweenCore(Kind::Sequence) { ease = Ease::Linear; }

// The first problem found is the one logged. The null test has to come before the tests that
// dereference the tween.
bool SequenceCore::accepts(const std::shared_ptr<TweenCore>& tween, const char* what) {
    const char* problem = nullptr;
    if (started()) problem = "the sequence has started";
    else if (!alive()) problem = "the sequence is dead";
    else if (!tween) problem = "the tween is empty";
    else if (!tween->alive()) problem = "the tween is dead";
    else if (tween->started()) problem = "the tween has started playing on its own";
    else if (tween->parent()) problem = "the tween is in a sequence already";
    else if (isDescendantOf(tween.get())) problem = "a sequence cannot contain itself";
    if (!problem) return true;
    Log::Warning(std::string("Sequence ") + what + " ignored: " + problem);
    return false;
}

bool SequenceCore::place(double at, const std::shared_ptr<TweenCore>& tween) {
    // Without the cut to one loop, fullDuration() below would give no finite end for the sequence.
    if (tween->infinite()) {
        Log::Warning("a tween without end plays once inside a sequence");
        tween->loops = 1;
    }
    tween->setParent(this);
    at = std::max(0.0, at);
    // upper_bound goes past equal times, so entries at the same time keep the order in which they
    // were placed: with entries at 0, 0.3 and 0.3, a new one at 0.3 goes last.
    auto pos = std::upper_bound(entries_.begin(), entries_.end(), at,
                                [](double t, const Entry& e) { return t < e.at; });
    Entry entry;
    entry.at = at;
    entry.tween = tween;
    entries_.insert(pos, std::move(entry));
    lastPlaced_ = at;
    end_ = std::max(end_, at + tween->fullDuration());
    duration = end_;
    return true;
}

// Callbacks move along with tweens, and lastPlaced_ moves too, so a later Join still meets the
// same tween. Entries at 0 and 0.5 with end 0.8, shifted by 0.2, become 0.2 and 0.7 with end 1.0.
void SequenceCore::shift(double seconds) {
    for (Entry& e : entries_) e.at += seconds;
    end_ += seconds;
    lastPlaced_ += seconds;
    duration = end_;
}

bool SequenceCore::append(const std::shared_ptr<TweenCore>& tween) {
    return accepts(tween, "Append") && place(end_, tween);
}

bool SequenceCore::join(const std::shared_ptr<TweenCore>& tween) {
    return accepts(tween, "Join") && place(lastPlaced_, tween);
}

bool SequenceCore::insert(double at, const std::shared_ptr<TweenCore>& tween) {
    return accepts(tween, "Insert") && place(at, tween);
}

bool SequenceCore::prepend(const std::shared_ptr<TweenCore>& tween) {
    if (!accepts(tween, "Prepend")) return false;
    // Cut to one loop before the shift, which needs a finite length.
    if (tween->infinite()) tween->loops = 1;
    shift(tween->fullDuration());
    return place(0.0, tween);
}

bool SequenceCore::appendInterval(double seconds) {
    if (started()) {
        Log::Warning("Sequence AppendInterval ignored: the sequence has started");
        return false;
    }
    // lastPlaced_ stays as it is, so a Join after an interval starts with the tween before the
    // gap. A negative interval counts as 0.
    end_ += std::max(0.0, seconds);
    duration = end_;
    return true;
}

bool SequenceCore::prependInterval(double seconds) {
    if (started()) {
        Log::Warning("Sequence PrependInterval ignored: the sequence has started");
        return false;
    }
    shift(std::max(0.0, seconds));
    return true;
}

bool SequenceCore::insertCallback(double at, std::function<void()> callback) {
    if (started()) {
        Log::Warning("Sequence callback ignored: the sequence has started");
        return false;
    }
    at = std::max(0.0, at);
    auto pos = std::upper_bound(entries_.begin(), entries_.end(), at,
                                [](double t, const Entry& e) { return t < e.at; });
    Entry entry;
    entry.at = at;
    entry.callback = std::move(callback);
    entries_.insert(pos, std::move(entry));
    // A callback beyond the end lengthens the sequence, but leaves lastPlaced_ alone: Join lines
    // up with tweens only.
    end_ = std::max(end_, at);
    duration = end_;
    return true;
}

void SequenceCore::startup() {
    for (const Entry& e : entries_) {
        // Measured again because a child's options may have changed since it was placed; the end
        // can only grow here.
        if (e.tween) end_ = std::max(end_, e.at + e.tween->fullDuration());
    }
    duration = end_;
    sequenceTime_ = 0.0;
    loopSeen_ = -1;
}

void SequenceCore::rewound() {
    // Last placed first, so that children sharing a property unwind correctly: after moves 0 to 1
    // and 1 to 3, the second puts back 1, then the first puts back 0.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->tween) it->tween->rewind();
        it->fired = false;
    }
    sequenceTime_ = 0.0;
    loopSeen_ = -1;
}

void SequenceCore::apply(double loopTime, bool backwards, int loopIndex) {
    // The clamp keeps an ease that overshoots, such as OutBack, from driving children past either
    // end.
    const double s = std::clamp(static_cast<double>(progress(loopTime, backwards)) * duration, 0.0, duration);
    const bool atEnd = s >= duration;
    if (loopIndex != loopSeen_) {
        // A yoyo loop skips the rewind, since its way back plays the children from where they are.
        // On the first loop loopSeen_ is still -1 and there is nothing to undo.
        if (loopSeen_ >= 0 && loopType != LoopType::Yoyo) {
            // A new loop from the top: every child back to its start, last placed first.
            for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
                if (it->tween) it->tween->rewind();
                if (!alive()) return;
            }
            // With the time at 0, the first step of the new loop counts as forward for any s.
            sequenceTime_ = 0.0;
        }
        for (Entry& e : entries_) e.fired = false;
        loopSeen_ = loopIndex;
    }
    const bool forward = s >= sequenceTime_;
    sequenceTime_ = s;
    const std::size_t n = entries_.size();
    for (std::size_t k = 0; k < n; ++k) {
        Entry& entry = entries_[forward ? k : n - 1 - k];
        drive(entry, s, forward, atEnd);
        // A callback or child may have killed this sequence, so the rest of the entries are left
        // alone.
        if (!alive()) return;
    }
}

void SequenceCore::drive(Entry& entry, double s, bool forward, bool atEnd) {
    if (!entry.tween) {
        if (entry.fired || !entry.callback) return;
        if (forward ? s >= entry.at : s <= entry.at) {
            // Set before the call, so the entry already counts as fired while its callback runs.
            entry.fired = true;
            fire(entry.callback, "sequence callback");
        }
        return;
    }
    TweenCore& t = *entry.tween;
    if (!t.alive()) return;
    double local = s - entry.at;
    if (local < 0.0) {
        // The time is before this child's place, so it goes back to its start once. reachedEnd()
        // covers a finished child whose position is still 0.
        if (t.started() && (t.position() > 0.0 || t.reachedEnd())) t.rewind();
        return;
    }
    // Holds a child at its end once the time has passed it: placed at 1.0 and lasting 0.5, at s =
    // 2.0 it gets 0.5 and not 1.0.
    local = std::min(local, t.fullDuration());
    // A child exactly at its start waits for a later step before it reads its start values. At the
    // end of the sequence no later time comes, so a zero-length child placed there must play now.
    if (!t.started() && local <= 0.0 && !atEnd) return;
    if (t.started() && t.position() == local) return;
    t.goTo(local);
}

void SequenceCore::died(bool silently) {
    for (Entry& e : entries_) {
        if (!e.tween || !e.tween->alive()) continue;
        if (silently) e.tween->killSilently();
        else e.tween->kill(false);
    }
}

void SequenceCore::release() {
    TweenCore::release();
    for (Entry& e : entries_) {
        if (e.tween) e.tween->release();
        // The entries themselves stay; drive() skips an empty callback.
        e.callback = nullptr;
    }
}

} // namespace Ostrel::Platform::detail
