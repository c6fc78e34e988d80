#pragma once
// ObjectTemplates: the registry of named object templates.
//
// A template is an inactive object tree built once by code (under
// src/scenes) the first time it is asked for; it lives as long as the engine,
// across scene loads. Instantiate deep-copies it into the live scene.

#include <functional>
#include <string>
#include <string_view>

namespace Ostrel::Platform {

class GameObject;

class ObjectTemplates {
public:
    // The builder creates the template's root with GameObject::Create (and
    // its children under it) and returns the root.
    using Builder = std::function<GameObject*()>;

    static void Register(std::string name, Builder builder);
    static bool Has(std::string_view name);
    // Builds on first use; null (and an error logged) for an unknown name.
    static GameObject* Get(std::string_view name);
};

} // namespace Ostrel::Platform
