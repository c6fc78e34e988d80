#pragma once
// Object: the identity every game object and component shares.
//
// An object is reached through Ref<T> handles. Each object owns an anchor
// that its Refs share; when the object is freed (at the end of the frame in
// which it was destroyed) the anchor is cleared and every Ref reads as empty.
// Copying an object (only object-template instantiation does) gives the copy
// a new identity; see Ref for how references inside a copied tree follow it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ostrel::Platform {

class Object;
class GameObject;
class Component;
class Transform;
struct Vector3;
struct Quaternion;

namespace detail {
struct Anchor {
    Object* object = nullptr;
};
} // namespace detail

class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // Unique for the run, in creation order.
    std::uint64_t GetInstanceID() const { return id_; }
    // Set once Destroy has been asked for; the object lives until the frame ends.
    bool isDestroyRequested() const { return destroyRequested_; }

    // ---- Destruction and instantiation ------------------------------------
    // Takes effect at the end of the frame in which `delay` seconds of game
    // time have passed (0: this frame). Destroying twice is harmless.
    static void Destroy(Object* object, float delay = 0.0f);
    // Keeps a root object (or the root of the given object) across scene loads.
    static void DontDestroyOnLoad(Object* object);

    // Deep copy of a template or of a live object; see GameObject.h.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                                   Transform* parent = nullptr);
    template <class T>
    static T* Instantiate(const T* originalComponent, Transform* parent = nullptr);
    template <class T>
    static T* Instantiate(const T* originalComponent, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);

    // ---- Finding -------------------------------------------------------------
    // Components of type T on loaded objects, in creation order; by default
    // only on objects active in hierarchy. Templates are never found.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }

protected:
    friend class Engine;
    friend class GameObject;
    void markDestroyRequested() { destroyRequested_ = true; }

private:
    std::shared_ptr<detail::Anchor> anchor_;
    std::string name_;
    std::uint64_t id_;
    bool destroyRequested_ = false;
};

namespace detail {
// While an object tree is being copied, the anchors of the originals map to
// the anchors of their copies, so that Refs copied inside the tree point into
// the new tree. Outside a copy the map is empty and Refs copy as they are.
class CloneMap {
public:
    static std::shared_ptr<Anchor> remap(const std::shared_ptr<Anchor>& original);
    // The anchor prepared for the copy of `original`, if one was prepared.
    static std::shared_ptr<Anchor> anchorFor(const Object* original);
    static void prepare(const Object* original, std::shared_ptr<Anchor> copy);
    static bool active();
    static void begin();
    static void end();
};
} // namespace detail

} // namespace Ostrel::Platform
