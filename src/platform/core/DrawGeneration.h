#pragma once
// DrawGeneration: a count that grows with every change to what a frame
// draws, so a frame that would draw what the last one did can be skipped.
//
// Everything a frame's picture depends on bumps it when it changes: the
// transforms, objects made, switched on or off and destroyed, components
// added or switched, scene loads, the screen's size, input that arrived,
// and every drawing property of the renderers, the camera, the masks and
// the interface's elements, layouts and canvases. Whatever draws from the
// passing time (live particles, a colour fading, a blinking caret) bumps it
// while it draws, so the next frame draws too. Readers compare the count
// they saw last with the current one; the value itself means nothing.

#include <atomic>
#include <cstdint>
#include <utility>

namespace Ostrel::Platform {

class DrawGeneration {
public:
    static void bump() { count_.fetch_add(1, std::memory_order_relaxed); }
    static std::uint64_t current() { return count_.load(std::memory_order_relaxed); }
    // A drawing property's setter: stores the value and bumps the count,
    // unless the value is the one already held (code that sets the same
    // value every frame keeps the screen still).
    template <class Field, class Value>
    static void set(Field& field, Value&& value) {
        if (field == value) return;
        field = std::forward<Value>(value);
        bump();
    }

private:
    static inline std::atomic<std::uint64_t> count_{1};
};

} // namespace Ostrel::Platform
