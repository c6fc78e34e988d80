/*
 * Forwards each builder call on a sequence handle to the SequenceCore it shares, and registers new
 * cores with the TweenSystem. A call on an empty handle, or on one whose core is of another kind,
 * does nothing and still returns the handle, so a chain goes on without checks. The bool a core
 * returns is dropped here, so a rejected entry shows up only as the core's log warning.
 */
#include "platform/tween/Sequence.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/SequenceCore.h"
#include "platform/tween/TweenSystem.h"

namespace Ostrel::Platform {
namespace {
// The kind is checked before the cast because the handle holds its core as a plain TweenCore; null
// stands for both an empty handle and a core that is no sequence.
detail::SequenceCore* seq(const std::shared_ptr<detail::TweenCore>& core) {
    return core && core->kind() == detail::TweenCore::Kind::Sequence ? static_cast<detail::SequenceCore*>(core.get())
                                                                     : nullptr;
}
} // namespace

Sequence Sequence::Create() {
    Sequence s;
    s.core_ = std::make_shared<detail::SequenceCore>();
    // Registered while still empty: entries come later through the shared core, which accepts them
    // until it has started.
    Engine::current().system<TweenSystem>().add(s.core_);
    return s;
}

Sequence& Sequence::Append(const Tween& tween) {
    if (auto* s = seq(core_)) s->append(tween.core());
    return *this;
}
Sequence& Sequence::Append(const Sequence& sequence) {
    if (auto* s = seq(core_)) s->append(sequence.core());
    return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
    if (auto* s = seq(core_)) s->join(tween.core());
    return *this;
}
Sequence& Sequence::Join(const Sequence& sequence) {
    if (auto* s = seq(core_)) s->join(sequence.core());
    return *this;
}
Sequence& Sequence::Insert(float at, const Tween& tween) {
    if (auto* s = seq(core_)) s->insert(at, tween.core());
    return *this;
}
Sequence& Sequence::Insert(float at, const Sequence& sequence) {
    if (auto* s = seq(core_)) s->insert(at, sequence.core());
    return *this;
}
Sequence& Sequence::Prepend(const Tween& tween) {
    if (auto* s = seq(core_)) s->prepend(tween.core());
    return *this;
}
Sequence& Sequence::Prepend(const Sequence& sequence) {
    if (auto* s = seq(core_)) s->prepend(sequence.core());
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = seq(core_)) s->appendInterval(seconds);
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = seq(core_)) s->prependInterval(seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* s = seq(core_)) s->appendCallback(std::move(callback));
    return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    if (auto* s = seq(core_)) s->insertCallback(at, std::move(callback));
    return *this;
}

} // namespace Ostrel::Platform
