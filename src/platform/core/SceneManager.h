#pragma once
// SceneManager: scenes are named builders ("MainMenu", "GameScene", the
// start scene) registered once by the scene wiring.
//
// Loading replaces every object not kept across scene loads: they are
// disabled (so handlers detach) and destroyed, then the builder runs with
// activation held back, and finally the new objects wake together (Awake and
// OnEnable, root by root, depth first). A plain load completes at the end of
// the frame it was asked in; an asynchronous load completes at the end of the
// next frame and then reports isDone.

#include "platform/core/AsyncOperation.h"
#include "platform/core/Scene.h"

#include <functional>
#include <string>
#include <string_view>

namespace Ostrel::Platform {

class SceneManager {
public:
    using Builder = std::function<void()>;

    static void RegisterScene(std::string name, Builder builder);
    static bool HasScene(std::string_view name);
    static void LoadScene(std::string_view name);
    static AsyncOperation LoadSceneAsync(std::string_view name);
    // Loads the active scene again.
    static void ReloadActiveScene();
    static Scene& GetActiveScene();
};

} // namespace Ostrel::Platform
