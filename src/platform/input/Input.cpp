/*
 * Forwards static input queries to the current engine's InputSystem, so callers need no engine
 * reference. Nothing is stored here: each call finds the system anew and hands back what its
 * snapshot holds, or a neutral value when there is no engine.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace Ostrel::Platform {

namespace {
// The null result is what lets each reader below fall back to false, zero or an empty value;
// Engine::current() is reached only after exists() holds.
InputSystem* system() { return Engine::exists() ? &Engine::current().system<InputSystem>() : nullptr; }
} // namespace

bool Input::GetMouseButtonDown(int button) { return system() && system()->buttonDown(button); }
bool Input::GetMouseButton(int button) { return system() && system()->buttonHeld(button); }
bool Input::GetMouseButtonUp(int button) { return system() && system()->buttonUp(button); }
Vector3 Input::mousePosition() { return system() ? system()->pointerPosition() : Vector3{}; }
Vector2 Input::mouseScrollDelta() { return system() ? system()->scrollDelta() : Vector2{}; }

int Input::touchCount() { return system() ? system()->touchCount() : 0; }
Touch Input::GetTouch(int index) { return system() ? system()->touch(index) : Touch{}; }

bool Input::GetKeyDown(Key key) { return system() && system()->keyDown(key); }
bool Input::GetKey(Key key) { return system() && system()->keyHeld(key); }
bool Input::GetKeyUp(Key key) { return system() && system()->keyUp(key); }
bool Input::anyKeyDown() { return system() && system()->anyKeyDown(); }
bool Input::anyKey() { return system() && system()->anyKey(); }
const std::string& Input::inputString() {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return system() ? system()->text() : none;
}

float Input::GetAxis(std::string_view axisName) { return system() ? system()->axis(axisName) : 0.0f; }
void Input::ResetInputAxes() {
    if (InputSystem* s = system()) s->resetAxes();
}

} // namespace Ostrel::Platform
