/*
 * Gives every object its id and anchor, and keeps the table that redirects references while a tree
 * is copied. A copy runs between begin and end: prepare registers a new anchor for an original,
 * the copy constructor adopts it through anchorFor, and remap swaps it into copied Refs. An
 * original must be prepared before it is copied, or its copy gets an unrelated anchor and Refs to
 * it keep naming the original. Destruction and instantiation are forwarded to the engine.
 */
#include "platform/core/Object.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Ostrel::Platform {
namespace {
std::atomic<std::uint64_t> nextInstanceId{1};

// The anchors of a copy by the address of an original (its anchor or
// itself): an open table kept between copies, so that a copy of a piece's
// template allocates nothing for its map and clearing it frees nothing.
class AnchorTable {
public:
    // Linear probing that stops at the key or at a null slot. The table is at most half full, so a
    // null slot is always reached, and its size is a power of two, so the mask wraps the index.
    const std::shared_ptr<detail::Anchor>* find(const void* key) const {
        if (!key || count_ == 0) return nullptr;
        for (std::size_t i = slot(key);; i = (i + 1) & (keys_.size() - 1)) {
            if (keys_[i] == key) return &values_[i];
            if (!keys_[i]) return nullptr;
        }
    }
    void assign(const void* key, std::shared_ptr<detail::Anchor> value) {
        if (!key) return;
        // Keeps the load at one half: 64 slots take 32 entries, and the 33rd doubles the table. It
        // must precede slot(), which needs a non-empty table.
        if ((count_ + 1) * 2 > keys_.size()) grow();
        std::size_t i = slot(key);
        while (keys_[i] && keys_[i] != key) i = (i + 1) & (keys_.size() - 1);
        if (!keys_[i]) {
            keys_[i] = key;
            used_.push_back(i);
            ++count_;
        }
        values_[i] = std::move(value);
    }
    // Visits only the slots in use, so the cost follows the size of the last copy and not the
    // table's capacity.
    void clear() {
        for (const std::size_t i : used_) {
            keys_[i] = nullptr;
            values_[i].reset();
        }
        used_.clear();
        count_ = 0;
    }

private:
    std::size_t slot(const void* key) const {
        // Pointers differ little in their lowest bits because of alignment, so the product's upper
        // half picks the slot.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(bits >> 32) & (keys_.size() - 1);
    }
    void grow() {
        std::vector<const void*> keys = std::move(keys_);
        std::vector<std::shared_ptr<detail::Anchor>> values = std::move(values_);
        keys_.assign(keys.empty() ? 64 : keys.size() * 2, nullptr);
        values_.clear();
        values_.resize(keys_.size());
        // The counters restart because assign rebuilds them, and each key is placed anew since its
        // slot depends on the table size.
        used_.clear();
        count_ = 0;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i]) assign(keys[i], std::move(values[i]));
        }
    }
    std::vector<const void*> keys_;
    std::vector<std::shared_ptr<detail::Anchor>> values_;
    std::vector<std::size_t> used_;
    std::size_t count_ = 0;
};

// Two keys lead to the same new anchor: Refs know only the original's anchor, while the copy
// constructor knows only the original's address.
struct CloneState {
    int depth = 0;
    AnchorTable anchors;
    AnchorTable objects;
};
// Being per thread, a copy in progress here does not redirect Refs copied on another thread.
thread_local CloneState cloneState;
} // namespace

Object::Object() : anchor_(std::make_shared<detail::Anchor>()), id_(nextInstanceId++) {
    anchor_->object = this;
}

// Refs copied earlier may already hold the prepared anchor; they start to resolve once it points
// here. A pending destroy request is not carried over to the copy.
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
    const auto* copy = cloneState.anchors.find(original.get());
    // An anchor not in the table belongs to something outside the copied tree, so the Ref keeps
    // pointing at the original.
    return copy ? *copy : original;
}

std::shared_ptr<Anchor> CloneMap::anchorFor(const Object* original) {
    if (cloneState.depth == 0) return nullptr;
    const auto* copy = cloneState.objects.find(original);
    return copy ? *copy : nullptr;
}

void CloneMap::prepare(const Object* original, std::shared_ptr<Anchor> copy) {
    cloneState.anchors.assign(original->anchor().get(), copy);
    cloneState.objects.assign(original, std::move(copy));
}

bool CloneMap::active() { return cloneState.depth > 0; }

void CloneMap::begin() { ++cloneState.depth; }

void CloneMap::end() {
    // Only the outermost end clears the tables, so a nested copy leaves the outer one's mappings
    // intact.
    if (--cloneState.depth == 0) {
        cloneState.anchors.clear();
        cloneState.objects.clear();
    }
}

} // namespace detail
} // namespace Ostrel::Platform
