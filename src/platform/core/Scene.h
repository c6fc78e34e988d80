#pragma once
// Scene: a named set of root objects. The engine always has the active scene
// and the persistent set of objects kept across scene loads.

#include <string>
#include <vector>

namespace Ostrel::Platform {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;

    std::string name_;
    std::vector<GameObject*> roots_;
    bool loaded_ = false;
    // False while the scene's builder runs: its objects wake together after.
    bool activated_ = true;
};

} // namespace Ostrel::Platform
