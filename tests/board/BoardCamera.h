#pragma once
// BoardCamera: a 1080 x 1920 screen and a main camera seeing the board at 100
// pixels per unit around `centre`, so a test can press on board cells.

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/render/Camera.h"

namespace Ostrel::Testing {

inline Platform::Camera* MakeBoardCamera(Platform::Vector2 centre) {
    Platform::Screen::setSize(1080, 1920);
    Platform::GameObject* cam = Platform::GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    auto* camera = cam->AddComponent<Platform::Camera>();
    camera->setOrthographic(true);
    camera->setOrthographicSize(9.6f);
    camera->setAspect(1080.0f / 1920.0f);
    cam->transform()->setPosition(Platform::Vector3(centre.x, centre.y, -10.0f));
    return camera;
}

} // namespace Ostrel::Testing
