#pragma once
// Component: behaviour attached to a game object.
//
// Lifecycle hooks, in order (each is optional):
//   Awake      once, when its object is first active in hierarchy (even while
//              the component itself is disabled)
//   OnEnable   each time it becomes enabled and active in hierarchy
//   Start      once, at step 3 of the first frame after it was first enabled,
//              before its first Update
//   Update, LateUpdate, FixedUpdate   while enabled and active, in the order
//              components were first enabled
//   OnDisable  each time it stops being enabled and active
//   OnDestroy  once, when destroyed, if it was ever awoken
// A component also owns its routines and its delayed calls by name.

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Platform {

class GameObject;
class Transform;
class Engine;

namespace detail {
// What the engine knows of a component's concrete type. The Update flags
// start true and are cleared the first time the base (empty) hook runs, so
// types that do not override a hook cost nothing per frame after that.
struct ComponentType {
    const char* name = "";
    Component* (*clone)(const Component&) = nullptr;
    bool hasUpdate = true;
    bool hasLateUpdate = true;
    bool hasFixedUpdate = true;
};
} // namespace detail

class Component : public Object {
public:
    Component();
    Component(const Component& other);
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return onEnabled_ && !destroyed_; }

    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // ---- Routines ---------------------------------------------------------
    // Runs the routine synchronously up to its first wait. On an inactive
    // object nothing starts (a warning is logged) and the handle is done.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // ---- Delayed and repeating calls by name (game time) ------------------
    // Run at step 5 of a later frame; a delay of 0 means the next step 5.
    // Cancelled when this component is destroyed, not when it is disabled.
    void Invoke(std::string name, float delay, std::function<void()> call);
    // First call after `delay`, then every `rate` seconds (at most once a frame).
    void InvokeRepeating(std::string name, float delay, float rate, std::function<void()> call);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

    const detail::ComponentType& componentType() const { return *type_; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { type_->hasUpdate = false; }
    virtual void LateUpdate() { type_->hasLateUpdate = false; }
    virtual void FixedUpdate() { type_->hasFixedUpdate = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Engine;
    friend class GameObject;

    GameObject* gameObject_ = nullptr;
    detail::ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool onEnabled_ = false;   // OnEnable ran and OnDisable has not since
    bool everEnabled_ = false; // registered in the per-frame lists
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;   // torn down; freed at the end of the frame
    int routineCount_ = 0;
    int invokeCount_ = 0;
};

} // namespace Ostrel::Platform

// GameObject completes the component templates above.
#include "platform/core/GameObject.h"
