#pragma once
// Camera: how the world maps to the screen.
//
// The camera sits at its transform's position and looks along its forward
// axis (+z when unrotated); its z rotation turns the view. Screen points are
// pixels with the origin at the bottom-left (Screen); viewport points are
// 0..1 of the screen; the z of a screen or viewport point is the distance
// in front of the camera, in world units. Defaults: orthographic, size 5,
// field of view 60 degrees, near 0.3, far 1000.
//
// Orthographic: orthographicSize is half the view's height in world units;
// the half-width is that times aspect. Perspective: fieldOfView is the
// vertical angle in degrees; at distance d the half-height is
// d * tan(fieldOfView / 2). Drawing always uses the orthographic mapping
// (the game is 2D); the conversions honour both.
//
// aspect is width / height of the screen (Screen::width() / height()) unless
// set; ResetAspect goes back to following the screen.
//
// main(): the first enabled camera on an active object tagged "MainCamera",
// else the first enabled camera, in creation order; null when there is none.

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/DrawGeneration.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

#include <optional>

namespace Ostrel::Platform {

struct Ray {
    Vector3 origin;
    Vector3 direction; // unit length
};

class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera&) = default;

    static Camera* main();

    // ---- Projection ------------------------------------------------------------
    bool orthographic() const { return orthographic_; }
    void setOrthographic(bool on) { DrawGeneration::set(orthographic_, on); }
    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float halfHeight) { DrawGeneration::set(orthographicSize_, halfHeight); }
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float verticalDegrees) { DrawGeneration::set(fieldOfView_, verticalDegrees); }
    float nearClipPlane() const { return near_; }
    void setNearClipPlane(float distance) { DrawGeneration::set(near_, distance); }
    float farClipPlane() const { return far_; }
    void setFarClipPlane(float distance) { DrawGeneration::set(far_, distance); }
    float aspect() const;
    void setAspect(float widthOverHeight) { DrawGeneration::set(aspect_, widthOverHeight); }
    void ResetAspect() { aspect_.reset(); }
    int pixelWidth() const;
    int pixelHeight() const;

    // The colour the frame is cleared to before the world is drawn.
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(Color color) { DrawGeneration::set(background_, color); }

    // ---- Conversions -------------------------------------------------------------
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the camera (orthographic: from the near plane) through a screen point.
    Ray ScreenPointToRay(Vector3 screen) const;

    // ---- Drawing -------------------------------------------------------------------
    // A world point (orthographic mapping) in pixels of a surface of that
    // size, top-left origin, y down, as the backend draws.
    Vector2 WorldToSurface(Vector3 world, int surfaceWidth, int surfaceHeight) const;
    Vector3 SurfaceToWorld(Vector2 surface, int surfaceWidth, int surfaceHeight) const;
    // Surface pixels per world unit (orthographic).
    float PixelsPerUnit(int surfaceHeight) const;
    // The camera's z rotation in degrees (the view turns the other way).
    float rollDegrees() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 viewportToWorld(float vx, float vy, float distance) const;

    bool orthographic_ = true;
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    std::optional<float> aspect_;
    Color background_ = Color::FromBytes(30, 36, 58);
};

} // namespace Ostrel::Platform
