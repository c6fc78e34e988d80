#pragma once
// EventSystem: turns the pointer into interface events and tells the world
// when the pointer is over the interface.
//
// An engine system; it runs at the Input stage of every frame, right after
// the input snapshot and before Start and Update: it runs the canvases'
// layout pass, raycasts the primary pointer (mouse button 0, which is also
// the first finger on a touch screen), and sends:
//   enter / exit   to the objects from the topmost hit up its parents, as
//                  the pointer comes onto and leaves them;
//   down           when pressed, to the first object from the topmost hit
//                  up that takes it (that object, or else the first that
//                  takes clicks, becomes the pressed object);
//   up             to the pressed object when released;
//   click          when released over the object that took the press,
//                  unless a drag started meanwhile;
//   drag           begin / drag / end to the first object from the
//                  pressed hit up that takes drags, once the pointer has
//                  moved pixelDragThreshold (10) pixels from the press; a
//                  press that turns into a drag of another object gets its
//                  up at once and no click (a button in a scroll list);
//   scroll         wheel movement to the first taker under the pointer.
// Only enabled components on active objects take events. A control that
// is not interactable still takes its events (and ignores them), so a press
// on it never falls through to what lies below.
//
// IsPointerOverGameObject() is true while the pointer is over any raycast
// target of a shown canvas (as of this frame's pass); the world's input
// (gestures, collider presses) checks it and ignores a press the interface
// took.
//
// Selection: one object at a time takes the keyboard (SetSelectedGameObject);
// a press elsewhere deselects it. The selected object's UpdateSelectedHandler
// runs every frame after the pointer events.

#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"

#include <functional>
#include <vector>

namespace Ostrel::Platform {

class Engine;
class GameObject;

class EventSystem {
public:
    explicit EventSystem(Engine& engine);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem& current();

    // ---- The pointer over the interface -----------------------------------------
    static bool IsPointerOverGameObject();
    // Touch ids name the same primary pointer here: the interface follows one pointer.
    static bool IsPointerOverGameObject(int pointerId);
    // Every hit under a screen point, topmost first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screen);
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;

    // ---- Settings ---------------------------------------------------------------------
    float pixelDragThreshold() const { return dragThreshold_; }
    void setPixelDragThreshold(float pixels) { dragThreshold_ = pixels; }
    // Off: no pointer events at all (the pointer still reports what it is over).
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

    // ---- Selection -----------------------------------------------------------------------
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* object);

    // ---- State --------------------------------------------------------------------------
    const PointerEventData& pointer() const { return pointer_; }

    // ---- Sending events (also for tests and custom controls) -----------------------------
    // Calls `call` on every enabled component of `object` that is a H; true when there was one.
    template <class H>
    static bool Execute(GameObject* object, const std::function<void(H&)>& call);
    // The first object from `object` up its parents with an enabled H; null when none.
    template <class H>
    static GameObject* GetEventHandler(GameObject* object);
    // Execute on GetEventHandler<H>(object); answers that object.
    template <class H>
    static GameObject* ExecuteHierarchy(GameObject* object, const std::function<void(H&)>& call);

    // The frame's work (Input stage).
    void process();

private:
    void processPress(GameObject* over);
    void processRelease(GameObject* over);
    void processDrag();
    void handleEnterExit(GameObject* newEnter);

    Engine& engine_;
    PointerEventData pointer_;
    bool hasPosition_ = false;
    bool overUi_ = false;
    bool enabled_ = true;
    float dragThreshold_ = 10.0f;
    Ref<GameObject> selected_;
};

} // namespace Ostrel::Platform

#include "platform/core/Component.h"

namespace Ostrel::Platform {

template <class H>
bool EventSystem::Execute(GameObject* object, const std::function<void(H&)>& call) {
    if (!object || !object->activeInHierarchy()) return false;
    // The handlers are gathered first: a handler may add or remove components.
    std::vector<Ref<Component>> takers;
    for (const auto& c : object->components()) {
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) takers.emplace_back(c.get());
    }
    for (auto& taker : takers) {
        Component* c = taker.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        call(*dynamic_cast<H*>(c));
    }
    return !takers.empty();
}

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* object) {
    for (GameObject* go = object; go; go = go->parentObject()) {
        if (!go->activeInHierarchy()) continue;
        for (const auto& c : go->components()) {
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return go;
        }
    }
    return nullptr;
}

template <class H>
GameObject* EventSystem::ExecuteHierarchy(GameObject* object, const std::function<void(H&)>& call) {
    GameObject* handler = GetEventHandler<H>(object);
    if (handler) Execute<H>(handler, call);
    return handler;
}

} // namespace Ostrel::Platform
