#pragma once
// CameraManager: places the camera of the 2D scene. In the game scene it
// frames each level from the level asset's camera values (a tall phone and a
// wider screen have their own set) and slides the board in from the left; in
// the main menu it uses one fixed framing. It also answers the screen's
// aspect ratio and the world point at the centre of the screen.
//
// Sits on the object that carries the camera and drives that camera's
// CameraAnchor, whose OrthographicSize is the half-width of the view.

#include "events/CameraManagerEvents.h"
#include "foundation/CameraAnchor.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/render/Camera.h"


namespace Ostrel::Cam {

class CameraManager : public Platform::Component, public CameraManagerEvents {
public:
    // ---- Fields -------------------------------------------------------------
    // Set in the scene; when missing, the main camera (else the camera on this
    // object) is taken before its first use. The centre query replaces it by
    // the main camera each time.
    Platform::Ref<Platform::Camera> cam;
    // The anchor to drive; when missing, the one on this object or below.
    Platform::Ref<CameraAnchor> cameraAnchor;
    // The screen width in pixels, read once when the manager starts.
    float screenY = 0.0f;

    // ---- Framing --------------------------------------------------------------
    // The level's values for this screen: placed at x = -10 at once, then
    // sliding to its x in 0.5 s while the rotation returns to 0 in 0.1 s.
    void SetGameSceneCamera(const LevelCamera* level);
    // Half-width 4.7 at (0, 0, -1), at once.
    void SetMainScene();

    // ---- Queries ----------------------------------------------------------------
    // The camera's aspect (width / height) to three decimals, halves to even:
    // 0.5625 gives 0.562. The screen's aspect when the scene has no camera.
    float GetAspectRatio();
    // The world point at the centre of the view, on the near plane.
    Platform::Vector3 CameraCenterPos();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    Platform::Camera* FindCamera();
    CameraAnchor* FindAnchor();
    void ReadScreen();

    bool screenRead_ = false;
};

} // namespace Ostrel::Cam
