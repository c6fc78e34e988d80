#pragma once
// PhysicsSystem: the colliders and bodies of the engine, their queries, the
// fixed-step work and the pointer presses. Created on first use (the first
// collider or body enabled, or the first query).
//
// Each fixed step, at the FixedStep stage (after every FixedUpdate): bodies
// integrate in the order they were enabled (Rigidbody2D), then the trigger
// pass runs (TriggerListener): first the exits of contacts that ended, then
// the enters of new contacts and the stays of lasting ones, each group in
// pair order (the older collider's creation first, then the other's).
// At the Input stage, after the input snapshot (the input system is created
// first, so its snapshot runs first): pointer presses (PointerPressListener).
// Colliders of one object never touch each other.

#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/physics/RaycastHit2D.h"
#include "platform/physics/Shape2D.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Ostrel::Platform {

class Engine;
class Collider2D;
class Rigidbody2D;
namespace detail {
struct ComponentType;
}

class PhysicsSystem {
public:
    explicit PhysicsSystem(Engine& engine);
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // ---- Registration (Collider2D, Rigidbody2D) ------------------------------------
    void colliderEnabled(Collider2D* collider);
    // Ends the collider's contacts at once, reporting their exits.
    void colliderDisabled(Collider2D* collider);
    void bodyEnabled(Rigidbody2D* body);
    void bodyDisabled(Rigidbody2D* body);

    // ---- Queries (Physics2D) -----------------------------------------------------------
    std::vector<Collider2D*> overlapPoint(Vector2 point, int layerMask) const;
    std::vector<Collider2D*> overlapShape(const Shape2D& shape, int layerMask) const;
    std::vector<RaycastHit2D> raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) const;
    // True when `a` is drawn above `b` (the topmost rule of Physics2D).
    static bool drawnAbove(const Collider2D* a, const Collider2D* b);

    // ---- Settings ------------------------------------------------------------------------
    Vector2 gravity{0.0f, -9.81f};
    bool queriesHitTriggers = true;
    // Asked on each press; true drops it (the interface took it). The app sets
    // EventSystem::IsPointerOverGameObject here, with the event system created
    // before this system so that its pass of the frame runs first.
    void setPressBlocker(std::function<bool()> blocked) { pressBlocker_ = std::move(blocked); }

    // ---- Stages ----------------------------------------------------------------------------
    void fixedStep();
    void pointerStage();
    std::size_t contactCount() const { return contacts_.size(); }
    std::size_t colliderCount() const { return colliders_.size() - colliderHoles_; }

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    struct Contact {
        Collider2D* a; // the older of the two
        Collider2D* b;
    };
    enum class Phase { Enter, Stay, Exit };

    bool queryable(const Collider2D* c, int layerMask) const;
    // The contacts of this step, in key order, into found_.
    void findContacts();
    void eraseContact(std::map<Key, Contact>::iterator at);
    void closeColliderHoles();
    void deliver(Phase phase, Collider2D* a, Collider2D* b);
    void deliverPress(Collider2D* collider, int which);

    // In order of registration; a switched-off collider leaves a null hole
    // (its place is known, so no search), closed now and then in one pass.
    std::vector<Collider2D*> colliders_;
    std::size_t colliderHoles_ = 0;
    // The broad phase, kept between steps: every registered collider with
    // its bounds of the last step, in order of its left edge. A step takes
    // the bounds again (each collider keeps its shape while its transform
    // rests) and re-sorts by insertion, which costs little when only a few
    // things moved. Pairs of colliders that both stayed as they were keep
    // their last answer (a lasting contact stays, no contact stays none);
    // only the colliders that moved, turned on or changed are tested again.
    struct SweepEntry {
        Collider2D* collider; // null: switched off since the last step
        Vector2 min;
        Vector2 max;
        std::uint64_t measures; // the collider's count of measured shapes when taken
        bool active;
        bool trigger;
    };
    std::vector<SweepEntry> sweep_;
    bool sweepHoles_ = false;
    std::vector<std::pair<Key, Contact>> found_; // findContacts' answer, reused
    std::vector<Rigidbody2D*> bodies_;
    std::map<Key, Contact> contacts_;
    // Where components of a type hold their trigger listener (or that they
    // have none): asked once a type, since every contact reaches every
    // component of both objects each step. A few slots by the type's address
    // answer before the map does.
    struct ListenerPlaces {
        struct Slot {
            const detail::ComponentType* type = nullptr;
            std::ptrdiff_t place = 0;
        };
        std::array<Slot, 64> slots{};
        std::unordered_map<const detail::ComponentType*, std::ptrdiff_t> all;
    };
    ListenerPlaces triggerListenerTypes_;
    Ref<Collider2D> pressed_;
    std::function<bool()> pressBlocker_;
};

} // namespace Ostrel::Platform
