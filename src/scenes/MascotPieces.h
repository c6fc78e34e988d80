#pragma once
// MascotPieces: the mascot of the level's screen as a scene holds it: its
// body, blue mask and two hands under a DuckController with an animator
// that plays it idle, cheering ("Win") and in its lesson pose ("isTutorial");
// and the orange count that pops up beside it on the board.

#include "platform/core/Vector2.h"

#include <memory>

namespace Ostrel::Platform {
class AnimatorController;
class GameObject;
class RectTransform;
class Transform;
} // namespace Ostrel::Platform

namespace Ostrel::Scenes {

class MascotPieces {
public:
    MascotPieces() = delete;

    // The mascot under `parent`, anchored at the bottom centre, at `at`.
    static Platform::RectTransform* Build(Platform::Transform* parent, Platform::Vector2 at, Platform::Vector2 size);
    // The mascot's states: "Idle" (looping), "Win" (back to idle when done)
    // and "Tutorial" (looping while "isTutorial" is set).
    static std::shared_ptr<Platform::AnimatorController> Poses();
    // The template of the orange count the board pops up ("x3"), made once.
    static Platform::GameObject* OrangeCount();
};

} // namespace Ostrel::Scenes
