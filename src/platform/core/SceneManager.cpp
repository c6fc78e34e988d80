/*
 * Forwards each call to the current Engine, which holds the scenes; nothing is stored here. Plain
 * and asynchronous loads share one engine call and differ in the operation state and flag passed.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"

namespace Ostrel::Platform {

void SceneManager::RegisterScene(std::string name, Builder builder) {
    Engine::current().registerScene(std::move(name), std::move(builder));
}

bool SceneManager::HasScene(std::string_view name) { return Engine::current().hasScene(name); }

void SceneManager::LoadScene(std::string_view name) { Engine::current().loadScene(name, nullptr, false); }

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name) {
    AsyncOperation operation;
    Engine::current().loadScene(name, operation.state(), true);
    return operation;
}

void SceneManager::ReloadActiveScene() {
    // Copied, so the name does not depend on the scene being replaced.
    std::string name = GetActiveScene().name();
    LoadScene(name);
}

Scene& SceneManager::GetActiveScene() { return Engine::current().activeScene(); }

} // namespace Ostrel::Platform
