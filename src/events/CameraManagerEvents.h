#pragma once
// CameraManagerEvents: the static events of CameraManager, which derives from this struct (so
// CameraManager::X and CameraManagerEvents::X name one event).

#include "platform/core/Vector3.h"
#include "platform/event/Event.h"

namespace Ostrel::Cam {

// What the game camera needs of a level to frame it: the level's camera
// values and its height in rows, copied from the level asset (whose defaults
// are the designed ones; LevelSO::CameraFraming).
struct LevelCamera {
    float camAnchor = 0.0f;
    float camX = 0.0f;
    float camY = 0.0f;
    float swCamAnchor = 0.0f;
    float swCamX = 0.0f;
    float swCamY = 0.0f;
    int height = 0;
};

struct CameraManagerEvents {
    // ---- Events -------------------------------------------------------------
    // All handled here, attached while enabled. The two queries answer with
    // the last manager attached; raisers expect the scene's manager to listen.
    // The board, when it has built a level.
    using GameSetGameSceneCamera = Platform::Event<void(const LevelCamera* level)>;
    static inline GameSetGameSceneCamera OnSetGameSceneCamera;
    // The scene loader, after loading "MainMenu".
    using GameSetMainSceneCamera = Platform::Event<void()>;
    static inline GameSetMainSceneCamera OnSetMainSceneCamera;
    // The joker effects and the booster placement fly things from here.
    using GameCamereCenterPos = Platform::Event<Platform::Vector3()>;
    static inline GameCamereCenterPos OnCamereCenterPos;
    // The interface, when it arranges its panels.
    using GameAspectRatio = Platform::Event<float()>;
    static inline GameAspectRatio OnAspectRatio;
};

} // namespace Ostrel::Cam
