#include "scenes/MainMenuScene.h"

#include "foundation/CameraAnchor.h"
#include "foundation/CameraManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "scenes/GameManagerObject.h"

namespace Ostrel::Scenes {
using namespace Platform;

void MainMenuScene::Build() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->transform()->setPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->setBackgroundColor(Color::FromBytes(120, 182, 236));
    auto* anchor = cameraObject->AddComponent<CameraAnchor>();
    anchor->m_camera = camera;
    auto* cameraManager = cameraObject->AddComponent<Cam::CameraManager>();
    cameraManager->cam = camera;
    cameraManager->cameraAnchor = anchor;

    GameManagerObject::Create();
}

} // namespace Ostrel::Scenes
