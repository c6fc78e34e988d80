#pragma once
// Ref<T>: a non-owning handle to a game object or component.
//
// A Ref knows whether its object still exists: once the object is freed
// (destruction is deferred to the end of the frame), get() is null and the
// Ref tests false. Refs are the only way objects point at each other.
// Copying a Ref while an object tree is being instantiated re-points a Ref
// into the original tree at the matching object of the copy.

#include "platform/core/Object.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace Ostrel::Platform {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : anchor_(object ? object->Object::anchor() : nullptr) {}
    Ref(const Ref& other) : anchor_(detail::CloneMap::remap(other.anchor_)) {}
    Ref(Ref&& other) noexcept = default;
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : anchor_(detail::CloneMap::remap(other.anchor())) {}

    Ref& operator=(const Ref& other) {
        anchor_ = detail::CloneMap::remap(other.anchor_);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept = default;
    Ref& operator=(T* object) {
        anchor_ = object ? object->Object::anchor() : nullptr;
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        anchor_.reset();
        return *this;
    }

    T* get() const {
        if (!anchor_ || !anchor_->object) return nullptr;
        return static_cast<T*>(anchor_->object);
    }
    // The existence test: false once the object is gone (or never was).
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }

private:
    std::shared_ptr<detail::Anchor> anchor_;
};

} // namespace Ostrel::Platform
