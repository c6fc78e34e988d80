#pragma once
// RaycastResult: one interface object under a screen point. The raycast
// answers every hit, topmost first: by canvas (sorting layer, then sorting
// order, then the later-created canvas), then by draw order in the canvas.

#include "platform/core/Vector2.h"

namespace Ostrel::Platform {

class Canvas;
class GameObject;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    // The canvas the hit sorts with.
    const Canvas* canvas = nullptr;
    Vector2 screenPosition;
    int sortingLayer = 0;
    int sortingOrder = 0;
    // Draw order within the canvas (higher is nearer the top).
    int depth = 0;

    bool isValid() const { return gameObject != nullptr; }
};

} // namespace Ostrel::Platform
