#pragma once
// PointerPressListener: what a component implements to hear the pointer
// pressing the collider on its object (a level step on the map, a world
// object that reacts to a tap). Inherit it beside Component.
//
// At the Input stage, right after the input snapshot, a press of the
// primary button (or first finger) is turned into a world point by the
// main camera; the topmost collider there (see Physics2D for "topmost";
// every layer, triggers included) is the pressed one, and every enabled
// listener on its object gets OnMouseDown. When the button is released,
// the listeners of the pressed collider get OnMouseUp, and
// OnMouseUpAsButton as well when the pointer is still over that collider.
// Nothing happens without a main camera, or when the press is blocked (the
// interface took it; see PhysicsSystem::setPressBlocker).

namespace Ostrel::Platform {

class PointerPressListener {
public:
    virtual ~PointerPressListener() = default;
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
};

} // namespace Ostrel::Platform
