#pragma once
// OrbitAnimation: two sprites circling their common midpoint in the x-z
// plane, in opposite phase: seen from the camera they swing past each other,
// the one in front growing and drawn over the other.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

#include <vector>

class OrbitAnimation : public Ostrel::Platform::Component {
public:
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> objectA, objectB; // each with a sprite (scene)
    float orbitRadius = 2.0f;
    float orbitDuration = 2.0f; // seconds a turn
    Ostrel::Platform::Vector3 minScale{0.5f, 0.5f, 0.5f};
    Ostrel::Platform::Vector3 maxScale{1.0f, 1.0f, 1.0f};
    bool isObjectAGrowing = true;

    static constexpr int kFrontOrder = 51;
    static constexpr int kBackOrder = 50;
    static constexpr float kCrossing = 0.1f; // distance from the midpoint that swaps the front

    // The four corners of the orbit about center: right, near, left, far.
    static std::vector<Ostrel::Platform::Vector3> CreateOrbitPath(Ostrel::Platform::Vector3 center, float radius,
                                                                  bool clockwise);
    void AnimateOrbit(Ostrel::Platform::GameObject* obj, std::vector<Ostrel::Platform::Vector3> path, float duration);

protected:
    void Start() override;

private:
    void Step(Ostrel::Platform::GameObject* obj);
};
