#include "scenes/GameScenes.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/EventSystem.h"
#include "scenes/GameScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/StartScene.h"

namespace Ostrel::Scenes {
using namespace Platform;

void GameScenes::Register() {
    SceneManager::RegisterScene(StartScene::Name, &StartScene::Build);
    SceneManager::RegisterScene(MainMenuScene::Name, &MainMenuScene::Build);
    SceneManager::RegisterScene(GameScene::Name, &GameScene::Build);
    Engine& engine = Engine::current();
    engine.system<EventSystem>();
    engine.system<PhysicsSystem>().setPressBlocker([] { return EventSystem::IsPointerOverGameObject(); });
}

const char* GameScenes::First() { return StartScene::Name; }

} // namespace Ostrel::Scenes
