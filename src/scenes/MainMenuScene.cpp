#include "scenes/MainMenuScene.h"

#include "backend/FireBaseInit.h"
#include "foundation/CameraAnchor.h"
#include "foundation/CameraManager.h"
#include "foundation/GameManager.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "ui/ScreenToCanvas.h"
#include "scenes/GameManagerObject.h"
#include "scenes/GameScenes.h"
#include "scenes/TutorialLayer.h"
#include "ui/MainMenu.h"

namespace Ostrel::Scenes {
using namespace Platform;

namespace {
GameManagerObject::Parts BuildScene() {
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
    // The menu's lessons ask where an interface element stands in the world.
    cameraObject->AddComponent<UserInterface::ScreenToCanvas>()->cam = camera;

    GameManagerObject::Parts parts = GameManagerObject::Create();
    // The menu's lessons: the area and the prize wheel.
    if (GameScenes::Lessons()) TutorialLayer::BuildMenu();
    return parts;
}
} // namespace

void MainMenuScene::Build() { BuildScene(); }

void MainMenuScene::BuildStartingOnLevel(int level) {
    // What the start scene leaves behind: the player is signed in already,
    // and the data layer reads them through this for the whole run.
    GameObject* signIn = GameObject::Create("FireBaseInit");
    auto* init = signIn->AddComponent<FireBaseInit>();
    init->_isStart = true;
    init->auth = &CloudAuth::DefaultInstance();
    Object::DontDestroyOnLoad(signIn);

    GameManagerObject::Parts parts = BuildScene();
    parts.manager->privacyPolicyPanel = nullptr;
    if (parts.menu) parts.menu->developmentLevel = level - 1;
}

} // namespace Ostrel::Scenes
