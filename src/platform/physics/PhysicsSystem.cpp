#include "platform/physics/PhysicsSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SafeCall.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PointerPressListener.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TriggerListener.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <tuple>

namespace Ostrel::Platform {
namespace {


// Where a collider is drawn: its renderer's place, then its own creation.
std::tuple<int, int, std::uint64_t, std::uint64_t> drawKey(const Collider2D* c) {
    const SpriteRenderer* r = c->gameObject() ? c->gameObject()->GetComponentInParent<SpriteRenderer>() : nullptr;
    if (!r) return {0, 0, c->GetInstanceID(), c->GetInstanceID()};
    return {r->sortingLayerIndex(), r->sortingOrder(), r->GetInstanceID(), c->GetInstanceID()};
}

// The listening components of an object, in order; `known` (when given)
// remembers, by the engine's record of each concrete type, where the
// Listener part of such a component sits (or that it has none): within one
// concrete type that place never changes, so one cast a type serves every
// component of it, on each of the hundreds of contacts a step reports.
// Most objects have a few listeners: those stay on the stack.
template <class Listener>
class Listeners {
public:
    template <class Places>
    Listeners(GameObject* go, Places* known) {
        if (!go) return;
        for (const auto& c : go->components()) {
            if (!c->isActiveAndEnabled()) continue;
            Listener* l = nullptr;
            if (known) {
                const detail::ComponentType* type = &c->componentType();
                const auto address = reinterpret_cast<std::uintptr_t>(type);
                auto& slot = known->slots[((address >> 3) ^ (address >> 9)) % known->slots.size()];
                if (slot.type != type) {
                    auto it = known->all.find(type);
                    if (it == known->all.end()) it = known->all.emplace(type, placeIn(c.get())).first;
                    slot = {type, it->second};
                }
                if (slot.place == kNone) continue;
                l = std::launder(reinterpret_cast<Listener*>(reinterpret_cast<char*>(c.get()) + slot.place));
            } else {
                l = dynamic_cast<Listener*>(c.get());
                if (!l) continue;
            }
            if (count_ < kInline) inline_[count_] = l;
            else more_.push_back(l);
            ++count_;
        }
    }
    std::size_t size() const { return count_; }
    Listener* operator[](std::size_t i) const { return i < kInline ? inline_[i] : more_[i - kInline]; }

private:
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    static constexpr std::size_t kInline = 8;
    static std::ptrdiff_t placeIn(Component* c) {
        auto* l = dynamic_cast<Listener*>(c);
        return l ? reinterpret_cast<char*>(l) - reinterpret_cast<char*>(c) : kNone;
    }
    Listener* inline_[kInline];
    std::size_t count_ = 0;
    std::vector<Listener*> more_;
};

} // namespace

PhysicsSystem::PhysicsSystem(Engine& engine) {
    engine.system<InputSystem>(); // its snapshot must come before the presses
    engine.onStage(FrameStage::FixedStep, [this] { fixedStep(); });
    engine.onStage(FrameStage::Input, [this] { pointerStage(); });
}

// ---- Registration ----------------------------------------------------------------------

void PhysicsSystem::colliderEnabled(Collider2D* collider) {
    if (collider->registered_) return;
    collider->registered_ = true;
    collider->sweepChanged_ = true;
    collider->colliderIndex_ = colliders_.size();
    colliders_.push_back(collider);
    collider->sweepIndex_ = sweep_.size();
    sweep_.push_back({collider, {}, {}, 0, false, false});
}

void PhysicsSystem::colliderDisabled(Collider2D* collider) {
    if (collider->registered_) {
        collider->registered_ = false;
        // Left as a hole too, closed when holes make half the list or at the next step.
        colliders_[collider->colliderIndex_] = nullptr;
        if (++colliderHoles_ * 2 > colliders_.size()) closeColliderHoles();
        // Left as a hole, closed at the next step (a board's pieces go by the hundred).
        sweep_[collider->sweepIndex_].collider = nullptr;
        sweepHoles_ = true;
    }
    if (pressed_ == collider) pressed_ = nullptr;
    if (collider->contactKeys_.empty()) return;
    // Its own contacts, in key order (as a walk through every contact meets them).
    std::vector<Key> ended = collider->contactKeys_;
    std::sort(ended.begin(), ended.end());
    for (const Key& key : ended) {
        auto it = contacts_.find(key);
        if (it == contacts_.end()) continue; // ended by an earlier exit callback
        Contact contact = it->second;
        eraseContact(it);
        deliver(Phase::Exit, contact.a, contact.b);
    }
}

namespace {
void forgetContact(std::vector<std::pair<std::uint64_t, std::uint64_t>>& keys,
                   const std::pair<std::uint64_t, std::uint64_t>& key) {
    auto it = std::find(keys.begin(), keys.end(), key);
    if (it == keys.end()) return;
    *it = keys.back();
    keys.pop_back();
}
} // namespace

void PhysicsSystem::closeColliderHoles() {
    if (colliderHoles_ == 0) return;
    std::erase(colliders_, nullptr);
    for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->colliderIndex_ = i;
    colliderHoles_ = 0;
}

void PhysicsSystem::eraseContact(std::map<Key, Contact>::iterator at) {
    forgetContact(at->second.a->contactKeys_, at->first);
    forgetContact(at->second.b->contactKeys_, at->first);
    contacts_.erase(at);
}

void PhysicsSystem::bodyEnabled(Rigidbody2D* body) {
    if (std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) bodies_.push_back(body);
}

void PhysicsSystem::bodyDisabled(Rigidbody2D* body) { std::erase(bodies_, body); }

// ---- Queries ----------------------------------------------------------------------------

bool PhysicsSystem::drawnAbove(const Collider2D* a, const Collider2D* b) { return drawKey(a) > drawKey(b); }

bool PhysicsSystem::queryable(const Collider2D* c, int layerMask) const {
    if (!c->isActiveAndEnabled()) return false;
    if (!queriesHitTriggers && c->isTrigger()) return false;
    return LayerMask(layerMask).contains(c->layer());
}

std::vector<Collider2D*> PhysicsSystem::overlapPoint(Vector2 point, int layerMask) const {
    std::vector<Collider2D*> found;
    for (Collider2D* c : colliders_) {
        if (c && queryable(c, layerMask) && c->OverlapPoint(point)) found.push_back(c);
    }
    std::stable_sort(found.begin(), found.end(), drawnAbove);
    return found;
}

std::vector<Collider2D*> PhysicsSystem::overlapShape(const Shape2D& shape, int layerMask) const {
    std::vector<Collider2D*> found;
    for (Collider2D* c : colliders_) {
        if (c && queryable(c, layerMask) && c->worldShape().overlaps(shape)) found.push_back(c);
    }
    std::stable_sort(found.begin(), found.end(), drawnAbove);
    return found;
}

std::vector<RaycastHit2D> PhysicsSystem::raycast(Vector2 origin, Vector2 direction, float distance,
                                                 int layerMask) const {
    std::vector<RaycastHit2D> hits;
    if (!(distance >= 0.0f)) distance = 0.0f;
    if (direction.sqrMagnitude() < 1e-12f) {
        for (Collider2D* c : overlapPoint(origin, layerMask)) hits.push_back({c, origin, Vector2::zero(), 0.0f, 0.0f});
        return hits;
    }
    const Vector2 dir = direction.normalized();
    for (Collider2D* c : colliders_) {
        if (!c || !queryable(c, layerMask)) continue;
        float d = 0.0f;
        Vector2 normal{};
        if (!c->worldShape().raycast(origin, dir, distance, d, normal)) continue;
        float fraction = distance > 0.0f && std::isfinite(distance) ? d / distance : 0.0f;
        hits.push_back({c, origin + dir * d, normal, d, fraction});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return drawnAbove(a.collider, b.collider);
    });
    return hits;
}

// ---- The fixed step ------------------------------------------------------------------------

void PhysicsSystem::fixedStep() {
    closeColliderHoles();
    const float dt = Engine::fixedDeltaTime;
    const auto bodies = bodies_;
    for (Rigidbody2D* b : bodies) {
        if (b->isActiveAndEnabled()) b->integrate(dt, gravity);
    }

    findContacts();
    const auto& current = found_;
    // Both are in key order: one walk finds the contacts that ended.
    std::vector<Key> ended;
    auto next = current.begin();
    for (const auto& [key, contact] : contacts_) {
        while (next != current.end() && next->first < key) ++next;
        if (next == current.end() || next->first != key) ended.push_back(key);
    }
    for (const Key& key : ended) {
        auto it = contacts_.find(key);
        if (it == contacts_.end()) continue;
        Contact contact = it->second;
        eraseContact(it);
        deliver(Phase::Exit, contact.a, contact.b);
    }
    auto hint = contacts_.begin();
    for (const auto& [key, contact] : current) {
        // A callback earlier in this pass may have switched one of them off.
        if (!contact.a->isActiveAndEnabled() || !contact.b->isActiveAndEnabled()) continue;
        hint = contacts_.lower_bound(key);
        const bool isNew = hint == contacts_.end() || hint->first != key;
        if (isNew) {
            contacts_.emplace_hint(hint, key, contact);
            contact.a->contactKeys_.push_back(key);
            contact.b->contactKeys_.push_back(key);
        }
        deliver(isNew ? Phase::Enter : Phase::Stay, contact.a, contact.b);
    }
}

void PhysicsSystem::findContacts() {
    if (sweepHoles_) {
        std::erase_if(sweep_, [](const SweepEntry& e) { return e.collider == nullptr; });
        sweepHoles_ = false;
    }
    float widest = 0.0f;
    for (SweepEntry& e : sweep_) {
        Collider2D* c = e.collider;
        const bool active = c->isActiveAndEnabled();
        const bool trigger = c->isTrigger();
        bool changed = active != e.active || trigger != e.trigger;
        e.active = active;
        e.trigger = trigger;
        if (active) {
            c->worldBounds(e.min, e.max); // measured again only when it moved
            changed = changed || c->measures_ != e.measures;
            e.measures = c->measures_;
            widest = std::max(widest, e.max.x - e.min.x);
        }
        c->sweepChanged_ = changed;
    }
    // Sweep along x: only boxes whose x ranges meet can touch. Only pairs with
    // a trigger in them count, so each changed collider is swept against the
    // boxes that start at most the widest box's width before it (a board
    // holds hundreds of plain colliders beside its triggers); a pair of two
    // changed colliders is tested once, from the first of them in the sweep.
    // Switched-off colliders sort to the end and take no part. The sort is
    // stable, so two colliders that stayed keep their order, and each pair is
    // tested the way round a full sweep tests it (the trigger, or the first
    // of two triggers, first): the answers are the full sweep's to the bit.
    auto before = [](const SweepEntry& a, const SweepEntry& b) {
        if (a.active != b.active) return a.active;
        return a.active && a.min.x < b.min.x;
    };
    for (std::size_t i = 1; i < sweep_.size(); ++i) {
        if (!before(sweep_[i], sweep_[i - 1])) continue;
        SweepEntry moving = sweep_[i];
        std::size_t j = i;
        for (; j > 0 && before(moving, sweep_[j - 1]); --j) sweep_[j] = sweep_[j - 1];
        sweep_[j] = moving;
    }
    for (std::size_t i = 0; i < sweep_.size(); ++i) sweep_[i].collider->sweepIndex_ = i;
    const auto end = std::find_if(sweep_.begin(), sweep_.end(), [](const SweepEntry& e) { return !e.active; });
    const std::vector<SweepEntry>& entries = sweep_;
    const std::size_t count = std::size_t(end - sweep_.begin());

    std::vector<std::pair<Key, Contact>>& found = found_;
    found.clear();
    // Lasting contacts of two colliders that stayed as they were still touch.
    for (const auto& entry : contacts_) {
        if (!entry.second.a->sweepChanged_ && !entry.second.b->sweepChanged_) found.push_back(entry);
    }
    const std::size_t kept = found.size();
    for (std::size_t i = 0; i < count; ++i) {
        const SweepEntry& a = entries[i];
        if (!a.collider->sweepChanged_) continue;
        const auto first = std::lower_bound(entries.begin(), entries.begin() + std::ptrdiff_t(count), a.min.x - widest,
                                            [](const SweepEntry& e, float x) { return e.min.x < x; });
        for (auto j = std::size_t(first - entries.begin()); j < count && entries[j].min.x <= a.max.x; ++j) {
            const SweepEntry& b = entries[j];
            if (j == i || b.max.x < a.min.x) continue;
            if (!a.trigger && !b.trigger) continue;
            if (b.collider->sweepChanged_ && j < i) continue; // tested from b
            if (a.collider->gameObject() == b.collider->gameObject()) continue;
            if (b.min.y > a.max.y || a.min.y > b.max.y) continue;
            const bool bFirst = !a.trigger || (b.trigger && j < i);
            const Collider2D* one = bFirst ? b.collider : a.collider;
            const Collider2D* other = bFirst ? a.collider : b.collider;
            if (!one->worldShape().overlaps(other->worldShape())) continue;
            Collider2D* older = a.collider;
            Collider2D* newer = b.collider;
            if (newer->GetInstanceID() < older->GetInstanceID()) std::swap(older, newer);
            found.push_back({{older->GetInstanceID(), newer->GetInstanceID()}, {older, newer}});
        }
    }
    auto byKey = [](const auto& x, const auto& y) { return x.first < y.first; };
    std::sort(found.begin() + std::ptrdiff_t(kept), found.end(), byKey);
    std::inplace_merge(found.begin(), found.begin() + std::ptrdiff_t(kept), found.end(), byKey);
}

void PhysicsSystem::deliver(Phase phase, Collider2D* a, Collider2D* b) {
    auto tell = [this, phase](GameObject* go, Collider2D* other) {
        const Listeners<TriggerListener> listeners(go, &triggerListenerTypes_);
        for (std::size_t i = 0; i < listeners.size(); ++i) {
            TriggerListener* l = listeners[i];
            SafeCall("trigger callback", [&] {
                switch (phase) {
                case Phase::Enter: l->OnTriggerEnter2D(other); break;
                case Phase::Stay: l->OnTriggerStay2D(other); break;
                case Phase::Exit: l->OnTriggerExit2D(other); break;
                }
            });
        }
    };
    tell(a->gameObject(), b);
    tell(b->gameObject(), a);
}

// ---- Pointer presses ---------------------------------------------------------------------------

void PhysicsSystem::pointerStage() {
    if (Input::GetMouseButtonDown(0)) {
        pressed_ = nullptr;
        if (pressBlocker_ && pressBlocker_()) return;
        Camera* camera = Camera::main();
        if (!camera) return;
        Vector3 screen = Input::mousePosition();
        Vector2 world = camera->ScreenToWorldPoint({screen.x, screen.y, -camera->transform()->position().z});
        auto hits = overlapPoint(world, LayerMask::everything);
        if (hits.empty()) return;
        pressed_ = hits.front();
        deliverPress(hits.front(), 0);
    } else if (Input::GetMouseButtonUp(0) && pressed_) {
        Collider2D* pressed = pressed_.get();
        pressed_ = nullptr;
        deliverPress(pressed, 1);
        Camera* camera = Camera::main();
        if (!camera || !pressed->isActiveAndEnabled()) return;
        Vector3 screen = Input::mousePosition();
        Vector2 world = camera->ScreenToWorldPoint({screen.x, screen.y, -camera->transform()->position().z});
        auto hits = overlapPoint(world, LayerMask::everything);
        if (!hits.empty() && hits.front() == pressed) deliverPress(pressed, 2);
    }
}

void PhysicsSystem::deliverPress(Collider2D* collider, int which) {
    const Listeners<PointerPressListener> listeners(collider->gameObject(), static_cast<ListenerPlaces*>(nullptr));
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        PointerPressListener* l = listeners[i];
        SafeCall("pointer press callback", [&] {
            if (which == 0) l->OnMouseDown();
            else if (which == 1) l->OnMouseUp();
            else l->OnMouseUpAsButton();
        });
    }
}

} // namespace Ostrel::Platform
