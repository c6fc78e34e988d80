/*
 * Creates, finds and switches scene objects, leaving the engine to own them and to act on changes.
 * Lookups by tag filter the engine's live objects, and family lookups go through the Transform,
 * which holds the parent and child links. Attaching a component or flipping the active flag stores
 * the new state first and then notifies the engine.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"

namespace Ostrel::Platform {

GameObject::GameObject(std::string name) { setName(std::move(name)); }

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::current().createObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view name) { return Engine::current().find(name); }

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* go : Engine::current().liveObjects()) {
        if (go->activeInHierarchy() && go->CompareTag(tag)) return go;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    for (GameObject* go : Engine::current().liveObjects()) {
        if (go->activeInHierarchy() && go->CompareTag(tag)) found.push_back(go);
    }
    return found;
}

void GameObject::SetActive(bool on) {
    // Setting the same value again returns here, so the engine hears only of real changes.
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    Engine::current().activationChanged(this);
}

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    out.reserve(transform_->children_.size());
    for (Transform* t : transform_->children_) out.push_back(t->gameObject());
    return out;
}

GameObject* GameObject::parentObject() const {
    return transform_->parent_ ? transform_->parent_->gameObject() : nullptr;
}

Scene* GameObject::scene() const {
    const Transform* r = transform_ ? transform_->root() : nullptr;
    // Only the root's scene_ counts, so a child needs no update when its root changes scene. An
    // object without a Transform yet falls back to its own field.
    return r ? r->gameObject()->scene_ : scene_;
}

void GameObject::attachComponent(Component* component, detail::ComponentType* type) {
    component->gameObject_ = this;
    component->type_ = type;
    // Takes ownership of the raw pointer. Owner and type are already set, because the engine may
    // run Awake inside componentAdded below.
    components_.emplace_back(component);
    if (!transform_) {
        if (auto* t = dynamic_cast<Transform*>(component)) transform_ = t;
    }
    if (Engine::exists()) Engine::current().componentAdded(component);
}

} // namespace Ostrel::Platform
