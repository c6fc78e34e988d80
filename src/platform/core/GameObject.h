#pragma once
// GameObject: a node of the scene: a Transform, a name, a tag, a layer, an
// active flag and components.
//
// Active in hierarchy = its own flag and every parent's (and, for the objects
// of a scene that is still being built, the scene's activation). Switching a
// holder on runs Awake and OnEnable of every component below it, depth
// first, in child order; switching it off runs OnDisable in the same order
// and stops the routines of every component below it.
// Objects of the template registry are never active in hierarchy.

#include "platform/core/Component.h"
#include "platform/core/DrawGeneration.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Ostrel::Platform {

class Scene;

class GameObject : public Object {
public:
    ~GameObject() override;

    // A new, active object in the scene that is being built or the active
    // scene (a template while a template is being built), under `parent`.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    // The first active object with that name, in creation order; a name with
    // '/' is a path from a root ("Canvas/Panel/Button").
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    Transform* transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    const std::string& tag() const { return tag_; }
    // A tag may make a camera the main one.
    void setTag(std::string tag) { DrawGeneration::set(tag_, std::move(tag)); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool isTemplate() const { return isTemplate_; }
    Scene* scene() const;

    // ---- Components -------------------------------------------------------
    // Awake and OnEnable run inside the call when the object is active.
    template <class T>
    T* AddComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The objects of the direct children, in child order.
    std::vector<GameObject*> children() const;
    GameObject* parentObject() const;

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend class SceneManager;

    explicit GameObject(std::string name);
    void attachComponent(Component* component, detail::ComponentType* type);
    template <class T>
    static detail::ComponentType* typeOf();

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool torn_ = false; // torn down, freed at the end of the frame
    Scene* scene_ = nullptr; // for roots; children follow their root
};

template <class T>
detail::ComponentType* GameObject::typeOf() {
    static detail::ComponentType type{
        typeid(T).name(),
        [](const Component& original) -> Component* {
            if constexpr (std::is_copy_constructible_v<T>) {
                return new T(static_cast<const T&>(original));
            } else {
                return nullptr;
            }
        }};
    return &type;
}

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    T* component = new T();
    attachComponent(component, typeOf<T>());
    return component;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    }
    return found;
}

} // namespace Ostrel::Platform

#include "platform/core/Engine.h"

namespace Ostrel::Platform {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (GameObject* child : children()) {
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return found;
    for (T* t : GetComponents<T>()) found.push_back(t);
    for (GameObject* child : children()) {
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) found.push_back(t);
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->parentObject()) {
        if (auto* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

template <class T>
T* Object::Instantiate(const T* originalComponent, Transform* parent) {
    if (!originalComponent) return nullptr;
    GameObject* copy = Instantiate(originalComponent->gameObject(), parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}
template <class T>
T* Object::Instantiate(const T* originalComponent, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!originalComponent) return nullptr;
    GameObject* copy = Instantiate(originalComponent->gameObject(), position, rotation, parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
    for (GameObject* go : Engine::current().liveObjects()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    for (GameObject* go : Engine::current().liveObjects()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (T* t : go->GetComponents<T>()) found.push_back(t);
    }
    return found;
}

} // namespace Ostrel::Platform

// Users of GameObject reach its transform's members.
#include "platform/core/Transform.h"
