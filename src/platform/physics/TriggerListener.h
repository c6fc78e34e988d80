#pragma once
// TriggerListener: what a component implements to hear trigger contacts of
// the colliders on its object. A component inherits it beside Component:
//     class Border : public Component, public TriggerListener { ... };
//
// A contact is a pair of overlapping colliders, at least one a trigger, both
// enabled on active objects (no body needed). The physics step after the
// FixedUpdates of a fixed step finds the contacts:
//   OnTriggerEnter2D  on the first fixed step of a contact
//   OnTriggerStay2D   on each later fixed step while it lasts
//   OnTriggerExit2D   on the first fixed step it no longer overlaps; at once
//                     (inside the change) when a collider of it is disabled,
//                     its object deactivated or destroyed, while both
//                     colliders still exist
// Every enabled listener component on each collider's object hears it, with
// the other collider. A listener may change, enable, disable or destroy
// colliders from these calls; contacts that end that way report their exit
// at once and skip any later call of the same step.

namespace Ostrel::Platform {

class Collider2D;

class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    virtual void OnTriggerEnter2D(Collider2D* other) { (void)other; }
    virtual void OnTriggerStay2D(Collider2D* other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D* other) { (void)other; }
};

} // namespace Ostrel::Platform
