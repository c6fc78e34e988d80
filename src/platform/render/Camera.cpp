/*
 * Converts points between world, viewport, screen and drawing surface. A world point is first
 * turned into the camera's local axes by the inverse rotation, then scaled by the half-size of the
 * view; the way back reverses this. Screen conversions go through viewport coordinates, so the
 * projection maths sits in the viewport functions. The surface pair uses orthographicSize_ in
 * either mode. Enabling a camera puts it in RenderSystem's list, which main() searches.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderSystem.h"

#include <cmath>

namespace Ostrel::Platform {

Camera* Camera::main() {
    // Tested first so that a call without an engine gives null instead of reaching
    // Engine::current().
    if (!Engine::exists()) return nullptr;
    auto* system = Engine::current().findSystem<RenderSystem>();
    if (!system) return nullptr;
    const auto& cameras = system->cameras();
    for (Camera* camera : cameras) {
        if (camera->gameObject()->CompareTag("MainCamera")) return camera;
    }
    return cameras.empty() ? nullptr : cameras.front();
}

float Camera::aspect() const {
    // A set aspect of zero or less is ignored and the screen's is used.
    if (aspect_ && *aspect_ > 0.0f) return *aspect_;
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

Vector3 Camera::viewportToWorld(float vx, float vy, float distance) const {
    float halfHeight = orthographic_ ? orthographicSize_
                                     : distance * std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    float halfWidth = halfHeight * aspect();
    // Moves the viewport centre to 0 and scales to world units. With size 5 and aspect 2 the
    // half-width is 10, so viewport (1, 0.5) becomes local (10, 0, distance).
    Vector3 local{(vx - 0.5f) * 2.0f * halfWidth, (vy - 0.5f) * 2.0f * halfHeight, distance};
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const { return viewportToWorld(viewport.x, viewport.y, viewport.z); }

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 local = transform()->rotation().inverse() * (world - transform()->position());
    float halfHeight = orthographic_ ? orthographicSize_
                                     : local.z * std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    float halfWidth = halfHeight * aspect();
    // In perspective, a point level with the camera has a half-height of 0; it maps to the view's
    // centre instead of dividing by zero. A point behind the camera has a negative half-height, so
    // its x and y come out mirrored; the negative z tells the caller.
    if (halfHeight == 0.0f || halfWidth == 0.0f) return {0.5f, 0.5f, local.z};
    return {local.x / (2.0f * halfWidth) + 0.5f, local.y / (2.0f * halfHeight) + 0.5f, local.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    Vector3 viewport = ScreenToViewportPoint(screen);
    // The ray starts on the near plane in both modes; the z of the screen point has no effect.
    Vector3 origin = viewportToWorld(viewport.x, viewport.y, near_);
    if (orthographic_) return {origin, (transform()->rotation() * Vector3::forward()).normalized()};
    // Needs near_ above 0: at 0 the origin is the camera's own position and gives no direction.
    return {origin, (origin - transform()->position()).normalized()};
}

Vector2 Camera::WorldToSurface(Vector3 world, int surfaceWidth, int surfaceHeight) const {
    Vector3 local = transform()->rotation().inverse() * (world - transform()->position());
    float ppu = PixelsPerUnit(surfaceHeight);
    // Surface y grows downwards, so local y is subtracted. On an 800 x 600 surface with size 5
    // there are 60 pixels per unit, and local (1, 1) lands at (460, 240).
    return {static_cast<float>(surfaceWidth) * 0.5f + local.x * ppu,
            static_cast<float>(surfaceHeight) * 0.5f - local.y * ppu};
}

Vector3 Camera::SurfaceToWorld(Vector2 surface, int surfaceWidth, int surfaceHeight) const {
    float ppu = PixelsPerUnit(surfaceHeight);
    // Depth is not recoverable from a surface point, so the result lies in the camera's own plane:
    // an unrotated camera at z -10 gives points at z -10.
    Vector3 local{(surface.x - static_cast<float>(surfaceWidth) * 0.5f) / ppu,
                  (static_cast<float>(surfaceHeight) * 0.5f - surface.y) / ppu, 0.0f};
    return transform()->position() + transform()->rotation() * local;
}

float Camera::PixelsPerUnit(int surfaceHeight) const {
    // The floor keeps a zero or negative size from dividing by zero or flipping the picture.
    float size = orthographicSize_ > 1e-6f ? orthographicSize_ : 1e-6f;
    return static_cast<float>(surfaceHeight) / (2.0f * size);
}

float Camera::rollDegrees() const { return transform()->eulerAngles().z; }

void Camera::OnEnable() { Engine::current().system<RenderSystem>().add(this); }

void Camera::OnDisable() {
    if (auto* system = Engine::current().findSystem<RenderSystem>()) system->remove(this);
}

} // namespace Ostrel::Platform
