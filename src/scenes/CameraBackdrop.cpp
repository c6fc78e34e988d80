/*
 * Once a frame, after the Update calls, centres its object on the main camera and scales the
 * sprite evenly to cover the view.
 */
#include "scenes/CameraBackdrop.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

using namespace Ostrel::Platform;

void CameraBackdrop::LateUpdate() {
    Camera* camera = Camera::main();
    auto* renderer = GetComponent<SpriteRenderer>();
    if (!camera || !renderer || !renderer->sprite()) return;
    const Vector3 at = camera->transform()->position();
    transform()->setPosition({at.x, at.y, 0});
    const Vector2 size = renderer->sprite()->size();
    const float height = camera->orthographicSize() * 2.0f;
    const float width = height * camera->aspect();
    if (size.x <= 0 || size.y <= 0) return;
    // The larger ratio covers both axes: a 10 by 20 view over a 10 by 10 sprite gives 2, spilling
    // over sideways.
    const float scale = std::max(width / size.x, height / size.y);
    transform()->setLocalScale({scale, scale, 1});
}
