/*
 * Converts horizontal view sizes into the vertical ones the camera takes; enabling, an aspect
 * change and the setters all end in AdjustCamera.
 */
#include "foundation/CameraAnchor.h"

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"

#include <cmath>

using Ostrel::Platform::Camera;
using Ostrel::Platform::Mathf;

void CameraAnchor::Awake() {
    if (!GetComponent<Camera>()) gameObject()->AddComponent<Camera>();
    FindCamera();
}

void CameraAnchor::OnEnable() {
    if (Camera* camera = FindCamera()) AdjustCamera(camera->aspect());
}

void CameraAnchor::Update() {
    Camera* camera = m_camera.get();
    // Exact comparison is enough: lastAspect holds a copy of an earlier aspect, not a recomputed
    // value.
    if (camera && camera->aspect() != lastAspect) AdjustCamera(camera->aspect());
}

void CameraAnchor::FieldOfView(float value) {
    if (value == m_fieldOfView) return;
    m_fieldOfView = value;
    // Update reacts to the aspect alone, so without this a new angle would wait for the next
    // aspect change.
    Refresh();
}

void CameraAnchor::OrthographicSize(float value) {
    if (value == m_orthographicSize) return;
    m_orthographicSize = value;
    Refresh();
}

void CameraAnchor::AdjustCamera(float aspect) {
    lastAspect = aspect;
    Camera* camera = FindCamera();
    if (!camera) return;
    const float halfHorizontal = m_fieldOfView * 0.5f * Mathf::Deg2Rad;
    // The tangent scales with the aspect, the angle does not: 60 degrees at aspect 0.5 gives about
    // 98.2 vertically.
    camera->setFieldOfView(2.0f * std::atan(std::tan(halfHorizontal) / aspect) * Mathf::Rad2Deg);
    // Half-width 5 at aspect 0.5 gives half-height 10.
    camera->setOrthographicSize(m_orthographicSize / aspect);
}

Camera* CameraAnchor::FindCamera() {
    if (!m_camera) m_camera = GetComponent<Camera>();
    return m_camera.get();
}

void CameraAnchor::Refresh() {
    if (Camera* camera = FindCamera()) AdjustCamera(camera->aspect());
}
