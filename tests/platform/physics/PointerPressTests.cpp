// Pointer presses on colliders in the world.

#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PointerPressListener.h"
#include "platform/render/Camera.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Testing::EngineTest;

namespace {

// Shared by all listeners, so it shows the order of calls across objects. It outlives each test,
// which is why the fixture clears it.
std::vector<std::string> presses;

// Logs each call as "name phase", so one comparison checks who was told, what and in which order.
struct LevelStep : Component, PointerPressListener {
    void OnMouseDown() override { presses.push_back(gameObject()->name() + " down"); }
    void OnMouseUp() override { presses.push_back(gameObject()->name() + " up"); }
    void OnMouseUpAsButton() override { presses.push_back(gameObject()->name() + " click"); }
};

// Provides a tagged main camera at z = -10, in front of the objects at z = 0. Tests name world
// points and convert them with screenOf, so none depends on the size of the screen.
class PointerPress : public EngineTest {
protected:
    PointerPress() {
        presses.clear();
        SortingLayers::ResetToDefault();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform()->setPosition({0.0f, 0.0f, -10.0f});
        camera = cam->AddComponent<Camera>();
    }
    // The order number decides who is in front where two steps overlap.
    GameObject* step(const char* name, Vector3 at, int order) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(at);
        go->AddComponent<BoxCollider2D>();
        go->AddComponent<SpriteRenderer>()->setSortingOrder(order);
        go->AddComponent<LevelStep>();
        return go;
    }
    Vector2 screenOf(Vector3 world) const { return camera->WorldToScreenPoint(world); }
    Camera* camera = nullptr;
};

TEST_F(PointerPress, APressReachesTheTopmostColliderUnderThePointer) {
    step("lower", {1.0f, 2.0f, 0.0f}, 1);
    step("upper", {1.2f, 2.0f, 0.0f}, 2);
    step("elsewhere", {-3.0f, 0.0f, 0.0f}, 9);
    // At x = 1.1 the pointer is over both boxes, which span 0.5 to 1.5 and 0.7 to 1.7. Only the
    // front one hears it; the press does not pass through, and order 9 does not help a step that
    // is not under the pointer.
    ScriptedInput::Press(screenOf({1.1f, 2.1f, 0.0f}));
    // Scripted input is seen when a frame runs, so each press, move or release is followed by one.
    driver.advance(1);
    EXPECT_EQ(presses, (std::vector<std::string>{"upper down"}));
    ScriptedInput::Release(screenOf({1.1f, 2.1f, 0.0f}));
    driver.advance(1);
    EXPECT_EQ(presses, (std::vector<std::string>{"upper down", "upper up", "upper click"}));
}

TEST_F(PointerPress, AReleaseElsewhereIsNoClickAndAPressOnNothingIsNothing) {
    step("step", {0.0f, 0.0f, 0.0f}, 0);
    ScriptedInput::Press(screenOf({0.0f, 0.0f, 0.0f}));
    driver.advance(1);
    // The step spans -0.5 to 0.5, so (3, 3) is well off it. It still hears the release because it
    // took the press, but a click also needs the pointer to be over it then.
    ScriptedInput::Move(screenOf({3.0f, 3.0f, 0.0f}));
    driver.advance(1);
    ScriptedInput::Release(screenOf({3.0f, 3.0f, 0.0f}));
    driver.advance(1);
    EXPECT_EQ(presses, (std::vector<std::string>{"step down", "step up"}));
    presses.clear();
    ScriptedInput::Press(screenOf({3.0f, 3.0f, 0.0f}));
    driver.advance(1);
    ScriptedInput::Release(screenOf({3.0f, 3.0f, 0.0f}));
    driver.advance(1);
    EXPECT_TRUE(presses.empty());
}

TEST_F(PointerPress, APressTheInterfaceTookOrWithoutACameraReachesNoCollider) {
    step("step", {0.0f, 0.0f, 0.0f}, 0);
    bool overInterface = true;
    // The blocker reads the flag by reference, so changing it later changes the answer. A blocked
    // press is never taken, which is why its release is silent too.
    engine.system<PhysicsSystem>().setPressBlocker([&] { return overInterface; });
    ScriptedInput::Press(screenOf({0.0f, 0.0f, 0.0f}));
    driver.advance(1);
    ScriptedInput::Release(screenOf({0.0f, 0.0f, 0.0f}));
    driver.advance(1);
    EXPECT_TRUE(presses.empty());
    overInterface = false;
    // The blocker now lets presses through, leaving the disabled camera as the only thing that can
    // stop this one.
    camera->setEnabled(false);
    ScriptedInput::Press(screenOf({0.0f, 0.0f, 0.0f}));
    driver.advance(1);
    EXPECT_TRUE(presses.empty());
}

TEST_F(PointerPress, ADisabledListenerHearsNothing) {
    GameObject* go = step("step", {0.0f, 0.0f, 0.0f}, 0);
    // Only the listener is off; the collider is still there to be hit.
    go->GetComponent<LevelStep>()->setEnabled(false);
    ScriptedInput::Press(screenOf({0.0f, 0.0f, 0.0f}));
    driver.advance(1);
    EXPECT_TRUE(presses.empty());
}

} // namespace
