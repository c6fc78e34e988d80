/*
 * Moves two objects along looping tween paths around the midpoint they had at the start. Each
 * tween update also calls Step, which picks the front object from the shared isObjectAGrowing flag
 * and sets its scale and drawing order.
 */
#include "pieces/OrbitAnimation.h"

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

#include <algorithm>

using namespace Ostrel::Platform;

std::vector<Vector3> OrbitAnimation::CreateOrbitPath(Vector3 c, float r, bool clockwise) {
    const float q = clockwise ? r : -r;
    return {{c.x + r, c.y, c.z}, {c.x, c.y, c.z + q}, {c.x - r, c.y, c.z}, {c.x, c.y, c.z - q}};
}

void OrbitAnimation::Start() {
    if (!objectA || !objectB) return;
    const Vector3 m = (objectA->transform()->position() + objectB->transform()->position()) * 0.5f;
    AnimateOrbit(objectA.get(), CreateOrbitPath(m, orbitRadius, true), orbitDuration);
    // Flipping both the radius sign and the direction mirrors x but keeps z: around the origin
    // with radius 2, B starts at x -2 and A at x 2.
    AnimateOrbit(objectB.get(), CreateOrbitPath(m, -orbitRadius, false), orbitDuration);
}

void OrbitAnimation::AnimateOrbit(GameObject* obj, std::vector<Vector3> path, float duration) {
    if (!obj) return;
    Ref<GameObject> self(obj);
    Tween::Path(obj->transform(), std::move(path), duration)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart)
        .OnUpdate([this, self] {
            // The tween repeats without end, so the object may be gone by a later update.
            if (self) Step(self.get());
        });
}

void OrbitAnimation::Step(GameObject* obj) {
    if (!objectA || !objectB) return;
    const Vector3 mid = (objectA->transform()->position() + objectB->transform()->position()) * 0.5f;
    if (Vector3::Distance(obj->transform()->position(), mid) < kCrossing) isObjectAGrowing = !isObjectAGrowing;
    // The comparison gives the two objects opposite answers, so just one is in front for a given
    // flag value.
    const bool front = (obj == objectA.get()) == isObjectAGrowing;
    const Vector3 target = front ? maxScale : minScale;
    // A 0.02 s frame moves a scale of 0.5 towards 1.0 to 0.51; the clamp stops a very long frame
    // from overshooting.
    const float t = std::clamp(Time::deltaTime(), 0.0f, 1.0f);
    Transform* transform = obj->transform();
    transform->setLocalScale(transform->localScale() + (target - transform->localScale()) * t);
    if (auto* sprite = obj->GetComponent<SpriteRenderer>()) sprite->setSortingOrder(front ? kFrontOrder : kBackOrder);
}
