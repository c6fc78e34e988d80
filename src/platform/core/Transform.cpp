/*
 * Keeps local values as the source and derives world values from them on demand. Local setters
 * mark the transform and its subtree; world queries go through refresh, which recomputes whatever
 * is marked. World setters convert into the parent's space and then use the local setters.
 * SetParent moves the object between a child list and its scene's root list, and can derive new
 * local values that keep its place.
 */
#include "platform/core/Transform.h"

#include "platform/core/DrawGeneration.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cstring>

namespace Ostrel::Platform {

// Parent, children and cached world values keep their defaults, so the copy starts as a marked
// root and its first world query computes them.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localEuler_(other.localEuler_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

// ---- World values ------------------------------------------------------------

namespace {
std::uint64_t lastWorldStamp = 0; // main thread only, as the tree is

// The same to the bit (so 0 and -0 differ, and a value is never rounded away).
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
} // namespace

void Transform::setLocalPosition(Vector3 local) {
    if (sameBits(local, localPosition_)) return;
    localPosition_ = local;
    markDirty();
}

void Transform::setLocalScale(Vector3 scale) {
    if (sameBits(scale, localScale_)) return;
    localScale_ = scale;
    markDirty();
}

void Transform::markDirty() {
    // Comes before the early return: a second change still counts for drawing, even if nobody has
    // queried the world values since the first.
    DrawGeneration::bump();
    if (dirty_) return; // and so is everything below
    dirty_ = true;
    for (Transform* child : children_) child->markDirty();
}

void Transform::refresh() const {
    if (!dirty_) return;
    if (!parent_) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    } else {
        // The parent must be current before its world values are read; the recursion stops at an
        // unmarked ancestor or the root. With a parent at x 10, scale 2 and no rotation, local x 3
        // gives 10 + 2 * 3 = 16.
        parent_->refresh();
        worldPosition_ = parent_->worldPosition_ +
                         parent_->worldRotation_ * Vector3::Scale(parent_->worldScale_, localPosition_);
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
    }
    worldStamp_ = ++lastWorldStamp;
    dirty_ = false;
}

Vector3 Transform::position() const {
    refresh();
    return worldPosition_;
}

void Transform::setPosition(Vector3 world) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    refresh();
    return worldRotation_;
}

void Transform::setRotation(Quaternion world) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    setLocalRotation(parent_ ? parent_->rotation().inverse() * world : world);
}

void Transform::setLocalRotation(Quaternion local) {
    const Vector3 euler = local.eulerAngles();
    // The angles are compared too, because different angles can give the same rotation and the
    // stored ones are replaced here by those read from the quaternion.
    if (sameBits(local, localRotation_) && sameBits(euler, localEuler_)) return;
    localRotation_ = local;
    localEuler_ = euler;
    markDirty();
}

Vector3 Transform::eulerAngles() const {
    // Without a parent the stored angles are returned, so a full turn stays 360; under a parent
    // they are worked out from the world rotation.
    return parent_ ? rotation().eulerAngles() : localEuler_;
}

void Transform::setEulerAngles(Vector3 degrees) {
    if (!parent_) {
        setLocalEulerAngles(degrees);
        return;
    }
    setRotation(Quaternion::Euler(degrees));
}

void Transform::setLocalEulerAngles(Vector3 degrees) {
    const Quaternion rotation = Quaternion::Euler(degrees);
    if (sameBits(degrees, localEuler_) && sameBits(rotation, localRotation_)) return;
    localEuler_ = degrees;
    localRotation_ = rotation;
    markDirty();
}

Vector3 Transform::lossyScale() const {
    refresh();
    return worldScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 d = rotation().inverse() * (world - position());
    Vector3 s = lossyScale();
    // An axis scaled to 0 cannot be inverted and gives 0. With position x 10, scale 2 and no
    // rotation, world x 14 gives 4 / 2 = 2.
    return {s.x != 0.0f ? d.x / s.x : 0.0f, s.y != 0.0f ? d.y / s.y : 0.0f, s.z != 0.0f ? d.z / s.z : 0.0f};
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view name) const {
    auto slash = name.find('/');
    std::string_view head = name.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject()->name() != head || child->gameObject()->isDestroyRequested()) continue;
        if (slash == std::string_view::npos) return child;
        // A failed path does not end the search: for "a/b", a second child named "a" is tried when
        // the first has no "b".
        if (Transform* deeper = child->Find(name.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

namespace {
std::vector<GameObject*>* rootListOf(const Transform* t) {
    Scene* scene = t->gameObject()->scene();
    return scene ? &const_cast<std::vector<GameObject*>&>(scene->GetRootGameObjects()) : nullptr;
}
} // namespace

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    if (auto* roots = rootListOf(this)) {
        auto it = std::find(roots->begin(), roots->end(), gameObject());
        return it == roots->end() ? 0 : static_cast<int>(it - roots->begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // Clamped after the erase, so the index counts places among the others: in A, B, C, moving
        // A to 2 gives B, C, A, and 3 is clamped to the same.
        int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + clamped, item);
    };
    DrawGeneration::bump();
    if (parent_) move(parent_->children_, this);
    else if (auto* roots = rootListOf(this)) move(*roots, gameObject());
}

void Transform::SetAsLastSibling() {
    int last = parent_ ? parent_->childCount() : (rootListOf(this) ? static_cast<int>(rootListOf(this)->size()) : 0);
    SetSiblingIndex(last);
}

// Each SetParent call takes the child out of children_, which ends the loop; a null parent skips
// both refusals there.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    GameObject* self = gameObject();
    // IsChildOf counts a transform as its own child, so parenting to itself is refused too. A
    // cycle would keep root() from ever ending.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: '" + newParent->gameObject()->name() + "' is below '" + self->name() +
                   "'; a transform cannot become its own descendant");
        return;
    }
    if (newParent && newParent->gameObject()->isTemplate() != self->isTemplate()) {
        Log::Error("SetParent: templates and live objects cannot be mixed ('" + self->name() + "')");
        return;
    }
    // Read before the links change, as these would otherwise be composed with the new parent.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();
    Scene* scene = self->scene();

    if (parent_) {
        std::erase(parent_->children_, this);
    } else if (scene) {
        std::erase(scene->roots_, self);
    }
    parent_ = newParent;
    // The new parent may already be marked, and later marking would stop there, so this subtree
    // must be marked as well.
    markDirty();
    if (newParent) {
        newParent->children_.push_back(this);
        self->scene_ = nullptr;
    } else {
        self->scene_ = scene;
        if (scene) scene->roots_.push_back(self);
    }
    if (worldPositionStays) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        // Divides out the new parent's scale on each axis: world 3 under parent 2 gives local 1.5.
        // Where the parent's scale is 0, the world value is taken as the local one.
        localScale_ = {ps.x != 0.0f ? worldScale.x / ps.x : worldScale.x, ps.y != 0.0f ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0.0f ? worldScale.z / ps.z : worldScale.z};
    }
    markDirty();
    if (Engine::exists()) Engine::current().activationChanged(self);
}

} // namespace Ostrel::Platform
