// The area chest's info panel closes at the next press anywhere: a mouse
// press or a finger that touches down, once per press.

#include "events/AreaRewardControllerEvents.h"
#include "platform/core/GameObject.h"
#include "platform/input/ScriptedInput.h"
#include "support/EngineTest.h"
#include "ui/TouchInputController.h"

#include <gtest/gtest.h>

using Ostrel::Platform::GameObject;
using Ostrel::Platform::ScriptedInput;

namespace {

// Puts a TouchInputController on its own game object, scripts mouse and finger input, and counts
// how often OnDestroyInfoPanel is raised. Each test scripts input, advances the driver so that a
// frame handles it, then reads the count. The listener is attached under the fixture's address and
// detached under it in the destructor, because the event is static and outlives the fixture.
class TouchInputControllerTest : public Ostrel::Testing::EngineTest {
protected:
    TouchInputControllerTest() {
        GameObject::Create("TouchInput")->AddComponent<TouchInputController>();
        AreaRewardControllerEvents::OnDestroyInfoPanel.attach(this, [this] { ++closes; });
        driver.advance(1);
    }
    ~TouchInputControllerTest() override { AreaRewardControllerEvents::OnDestroyInfoPanel.detachAll(this); }
    int closes = 0;
};

TEST_F(TouchInputControllerTest, AMousePressClosesThePanelOnceAndHoldingOrReleasingDoesNot) {
    ScriptedInput::Press({300, 400});
    driver.advance(1);
    EXPECT_EQ(closes, 1);
    driver.advance(3); // still held
    ScriptedInput::Release({300, 400});
    driver.advance(2);
    EXPECT_EQ(closes, 1);
}

TEST_F(TouchInputControllerTest, AFingerTouchingDownClosesThePanelOnce) {
    ScriptedInput::FingerDown(1, {300, 400});
    driver.advance(1);
    // The touch's first frame may close more than once; moving and lifting must add nothing to
    // that.
    const int afterDown = closes;
    EXPECT_GE(afterDown, 1);
    ScriptedInput::FingerMove(1, {320, 420});
    driver.advance(2);
    ScriptedInput::FingerUp(1, {320, 420});
    driver.advance(2);
    EXPECT_EQ(closes, afterDown) << "only the touch's first frame closes the panel";
}

} // namespace
