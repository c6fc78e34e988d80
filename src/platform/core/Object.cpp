#include "platform/core/Object.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <atomic>
#include <unordered_map>

namespace Ostrel::Platform {
namespace {
std::atomic<std::uint64_t> nextInstanceId{1};

struct CloneState {
    int depth = 0;
    std::unordered_map<const detail::Anchor*, std::shared_ptr<detail::Anchor>> anchors;
    std::unordered_map<const Object*, std::shared_ptr<detail::Anchor>> objects;
};
thread_local CloneState cloneState;
} // namespace

Object::Object() : anchor_(std::make_shared<detail::Anchor>()), id_(nextInstanceId++) {
    anchor_->object = this;
}

Object::Object(const Object& other) : name_(other.name_), id_(nextInstanceId++) {
    anchor_ = detail::CloneMap::anchorFor(&other);
    if (!anchor_) anchor_ = std::make_shared<detail::Anchor>();
    anchor_->object = this;
}

Object::~Object() {
    if (anchor_ && anchor_->object == this) anchor_->object = nullptr;
}

void Object::Destroy(Object* object, float delay) {
    if (!object || !Engine::exists()) return;
    Engine::current().destroy(object, delay);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!object || !Engine::exists()) return;
    Engine::current().dontDestroyOnLoad(object);
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent) {
    return Engine::current().instantiate(original, parent, nullptr, nullptr);
}

GameObject* Object::Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    return Engine::current().instantiate(original, parent, &position, &rotation);
}

namespace detail {

std::shared_ptr<Anchor> CloneMap::remap(const std::shared_ptr<Anchor>& original) {
    if (cloneState.depth == 0 || !original) return original;
    auto it = cloneState.anchors.find(original.get());
    return it == cloneState.anchors.end() ? original : it->second;
}

std::shared_ptr<Anchor> CloneMap::anchorFor(const Object* original) {
    if (cloneState.depth == 0) return nullptr;
    auto it = cloneState.objects.find(original);
    return it == cloneState.objects.end() ? nullptr : it->second;
}

void CloneMap::prepare(const Object* original, std::shared_ptr<Anchor> copy) {
    cloneState.anchors[original->anchor().get()] = copy;
    cloneState.objects[original] = std::move(copy);
}

bool CloneMap::active() { return cloneState.depth > 0; }

void CloneMap::begin() { ++cloneState.depth; }

void CloneMap::end() {
    if (--cloneState.depth == 0) {
        cloneState.anchors.clear();
        cloneState.objects.clear();
    }
}

} // namespace detail
} // namespace Ostrel::Platform
