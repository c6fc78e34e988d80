#include "foundation/FingerFollow.h"

#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace Ostrel::InputTouch {

using Platform::Input;
using Platform::TouchPhase;
using Platform::Vector3;

void FingerFollow::Update() {
    Platform::CircleCollider2D* collider = col.get();
    if (Input::GetMouseButtonDown(0) && collider) collider->setEnabled(true);
    if (Input::GetMouseButtonUp(0) && collider) collider->setEnabled(false);
    if (Input::touchCount() == 1 && collider) {
        TouchPhase phase = Input::GetTouch(0).phase;
        if (phase == TouchPhase::Began) collider->setEnabled(true);
        if (phase == TouchPhase::Ended) collider->setEnabled(false);
    }
    // The touch reader resets the input state in the release frame; when it
    // ran first this component never sees the release, so a pointer that is
    // no longer down switches the collider off too.
    if (collider && !Input::GetMouseButton(0) && Input::touchCount() == 0) collider->setEnabled(false);

    Platform::Camera* camera = Platform::Camera::main();
    if (!camera) return;
    Vector3 screen = Input::mousePosition();
    // The world plane z = 0 as the camera sees it.
    screen.z = -camera->transform()->position().z;
    Vector3 world = camera->ScreenToWorldPoint(screen);
    Platform::Transform* self = transform();
    self->setPosition(Vector3(world.x, world.y, self->position().z));
}

} // namespace Ostrel::InputTouch
