#pragma once
// CameraAnchor: keeps the visible width of the camera on its object the same
// whatever the screen's aspect, so a board framed on one phone fits every
// other. The camera's own sizes are vertical; this component holds the
// horizontal ones and recomputes the camera whenever the aspect changes.
//
// Needs a camera on its object: one is added when the object has none.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

class CameraAnchor : public Ostrel::Platform::Component {
public:
    // ---- Fields -------------------------------------------------------------
    // The camera on the same object; looked up when missing.
    Ostrel::Platform::Ref<Ostrel::Platform::Camera> m_camera;
    // The aspect (width / height) last applied; 0 until the first adjustment.
    float lastAspect = 0.0f;
    // Horizontal field of view in degrees, for a perspective camera.
    float m_fieldOfView = 60.0f;
    // Half-width of the view in world units, for an orthographic camera.
    float m_orthographicSize = 5.0f;

    // ---- Properties ---------------------------------------------------------
    // Setting a different value stores it and refreshes the camera at once;
    // setting the current value leaves the camera alone.
    float FieldOfView() const { return m_fieldOfView; }
    void FieldOfView(float value);
    float OrthographicSize() const { return m_orthographicSize; }
    void OrthographicSize(float value);

    // ---- Operations ---------------------------------------------------------
    // Sets the camera's vertical field of view and half-height for an aspect
    // of `aspect` (width / height) and remembers it in lastAspect.
    void AdjustCamera(float aspect);

protected:
    void Awake() override;
    void OnEnable() override;
    // Follows aspect changes (a resized window, a rotated phone) every frame.
    void Update() override;

private:
    Ostrel::Platform::Camera* FindCamera();
    void Refresh();
};
