#pragma once
// SequenceCore: a timeline of tweens, intervals and callbacks. Game code
// reaches it through Sequence.
//
// Placement: Append puts a tween at the end of what is there (the end of the
// last appended tween, interval or callback), Join at the start of the last
// tween placed, Insert at a time; Prepend and PrependInterval push everything
// later. A tween occupies its delay plus all of its loops; a tween without end
// plays once inside a sequence. The sequence lasts until its last entry ends.
// Playing: the sequence's own ease (Linear by default) warps its time; its
// children then move to that time in placement order (in reverse order when
// the time goes backwards, as in a yoyo loop). A child reads its start
// values when the sequence first reaches it; a restart loop puts every child
// back to its start (last placed first) before playing again. A callback runs
// once per loop when the time passes it, forwards or backwards.
// Entries are fixed once the sequence has started.

#include "platform/tween/TweenCore.h"

#include <functional>
#include <memory>
#include <vector>

namespace Ostrel::Platform::detail {

class SequenceCore : public TweenCore {
public:
    SequenceCore();

    // Each returns false (and logs why) when the entry cannot be added.
    bool append(const std::shared_ptr<TweenCore>& tween);
    bool join(const std::shared_ptr<TweenCore>& tween);
    bool insert(double at, const std::shared_ptr<TweenCore>& tween);
    bool prepend(const std::shared_ptr<TweenCore>& tween);
    bool appendInterval(double seconds);
    bool prependInterval(double seconds);
    bool insertCallback(double at, std::function<void()> callback);
    bool appendCallback(std::function<void()> callback) { return insertCallback(end_, std::move(callback)); }

    double end() const { return end_; }
    // Children first (depth first), for kills by target or id.
    template <class F>
    void forEachChild(F&& visit) const {
        for (const Entry& e : entries_) {
            if (!e.tween) continue;
            visit(e.tween);
            if (e.tween->kind() == Kind::Sequence) static_cast<SequenceCore*>(e.tween.get())->forEachChild(visit);
        }
    }

    void release() override;

protected:
    void startup() override;
    void apply(double loopTime, bool backwards, int loopIndex) override;
    void rewound() override;
    void died(bool silently) override;

private:
    struct Entry {
        double at = 0.0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        bool fired = false;
    };

    bool accepts(const std::shared_ptr<TweenCore>& tween, const char* what);
    bool place(double at, const std::shared_ptr<TweenCore>& tween);
    void shift(double seconds);
    void drive(Entry& entry, double s, bool forward, bool atEnd);

    std::vector<Entry> entries_;
    double end_ = 0.0;
    double lastPlaced_ = 0.0;
    double sequenceTime_ = 0.0;
    int loopSeen_ = -1;
};

} // namespace Ostrel::Platform::detail
