#include "foundation/CameraManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Screen.h"
#include "platform/tween/Tween.h"

namespace Ostrel::Cam {

using Platform::Camera;
using Platform::Log;
using Platform::Mathf;
using Platform::Screen;
using Platform::Tween;
using Platform::Vector3;

namespace {
// Above this aspect ratio a screen counts as wide (wider than 1:2).
constexpr float wideAspect = 0.5f;
// Screens wider than this many pixels get one more unit of view.
constexpr float largeScreenWidth = 1500.0f;
// Levels this tall or taller get one more unit of view on wide screens.
constexpr int tallLevelHeight = 10;
// Where the board slides in from, and the camera's distance from it.
constexpr float slideStartX = -10.0f;
constexpr float cameraZ = -1.0f;
constexpr float slideSeconds = 0.5f;
constexpr float rotationSeconds = 0.1f;
constexpr float mainMenuSize = 4.7f;
} // namespace

void CameraManager::Awake() { FindCamera(); }

void CameraManager::OnEnable() {
    OnSetGameSceneCamera.attach(this, &CameraManager::SetGameSceneCamera);
    OnSetMainSceneCamera.attach(this, &CameraManager::SetMainScene);
    OnCamereCenterPos.attach(this, &CameraManager::CameraCenterPos);
    OnAspectRatio.attach(this, &CameraManager::GetAspectRatio);
}

void CameraManager::Start() { ReadScreen(); }

void CameraManager::OnDisable() {
    OnSetGameSceneCamera.detach(this, &CameraManager::SetGameSceneCamera);
    OnSetMainSceneCamera.detach(this, &CameraManager::SetMainScene);
    OnCamereCenterPos.detach(this, &CameraManager::CameraCenterPos);
    OnAspectRatio.detach(this, &CameraManager::GetAspectRatio);
}

// The board may frame its level in its own start, before this manager's:
// the width is then read at that first use, and still only once.
void CameraManager::ReadScreen() {
    if (screenRead_) return;
    screenRead_ = true;
    screenY = static_cast<float>(Screen::width());
}

void CameraManager::SetGameSceneCamera(const LevelCamera* level) {
    if (!level) {
        Log::Warning("CameraManager: no level to frame; the camera stays where it is");
        return;
    }
    ReadScreen();
    float size = level->camAnchor;
    float x = level->camX;
    float y = level->camY;
    if (GetAspectRatio() > wideAspect) {
        size = level->swCamAnchor;
        x = level->swCamX;
        y = level->swCamY;
        if (screenY > largeScreenWidth) {
            size += 1.0f;
            y -= 0.5f;
        }
        if (level->height >= tallLevelHeight) {
            size += 1.0f;
            y += 0.25f;
        }
    }
    if (CameraAnchor* anchor = FindAnchor()) anchor->OrthographicSize(size);

    // A slide still running from an earlier framing must not pull the camera
    // away from this one.
    Tween::KillTarget(transform());
    transform()->setPosition({slideStartX, y, cameraZ});
    Tween::LocalRotate(transform(), Vector3::zero(), rotationSeconds);
    Tween::MoveX(transform(), x, slideSeconds);
}

void CameraManager::SetMainScene() {
    if (CameraAnchor* anchor = FindAnchor()) anchor->OrthographicSize(mainMenuSize);
    Tween::KillTarget(transform());
    transform()->setPosition({0.0f, 0.0f, cameraZ});
}

float CameraManager::GetAspectRatio() {
    const Camera* camera = FindCamera();
    const float aspect = camera ? camera->aspect()
                                : static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    return Mathf::Round(aspect * 1000.0f) / 1000.0f;
}

Vector3 CameraManager::CameraCenterPos() {
    if (Camera* main = Camera::main()) cam = main;
    Camera* camera = FindCamera();
    if (!camera) {
        Log::Warning("CameraManager: no camera; the centre is this object's position");
        return transform()->position();
    }
    return camera->ViewportToWorldPoint({0.5f, 0.5f, camera->nearClipPlane()});
}

Camera* CameraManager::FindCamera() {
    if (!cam) cam = Camera::main();
    if (!cam) cam = GetComponentInChildren<Camera>();
    return cam.get();
}

CameraAnchor* CameraManager::FindAnchor() {
    if (!cameraAnchor) cameraAnchor = GetComponentInChildren<CameraAnchor>();
    if (!cameraAnchor) Log::Warning("CameraManager: no camera anchor; the view size stays as it is");
    return cameraAnchor.get();
}

} // namespace Ostrel::Cam
