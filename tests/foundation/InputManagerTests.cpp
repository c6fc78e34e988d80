// Touch input gestures: the gesture stream of press, drag, axis lock, tap and
// release as the board hears it, the freezes, the interface-image filter and
// the finger collider.

#include "foundation/InputManager.h"

#include "board/Board.h"
#include "foundation/FingerFollow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shared/Constans.h"
#include "support/EngineTest.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

using Ostrel::Board::Board;
using Ostrel::Enums::Direction;
using Ostrel::Enums::GameType;
using Ostrel::Enums::Movement;
using Ostrel::InputTouch::FingerFollow;
using Ostrel::InputTouch::InputManager;
using namespace Ostrel::Platform;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::EventSpy;

namespace {

// A 1080 x 1920 screen seen by an orthographic camera at 100 pixels per world
// unit with world (0, 0) at the centre; frames of 0.02 s, so the 0.03 s sample
// is taken every second drag frame and the 0.05 s sample every third.
class InputManagerTest : public EngineTest {
protected:
    InputManagerTest() {
        Screen::setSize(1080, 1920);
        driver.setFrameSeconds(0.02);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        Camera* camera = cam->AddComponent<Camera>();
        camera->setOrthographic(true);
        camera->setOrthographicSize(9.6f);
        camera->setAspect(1080.0f / 1920.0f);
        cam->transform()->setPosition(Vector3(0, 0, -10));
        input = GameObject::Create("Input")->AddComponent<InputManager>();
        input->range = 0.2f;
        boardType.answerWith([this] { return board; });
    }
    ~InputManagerTest() override { Time::setTimeScale(1.0f); }

    static Vector2 screen(Vector2 world) { return {540.0f + world.x * 100.0f, 960.0f + world.y * 100.0f}; }
    void press(Vector2 world) {
        ScriptedInput::Press(screen(world));
        driver.advance(1);
    }
    void moveTo(Vector2 world) {
        ScriptedInput::Move(screen(world));
        driver.advance(1);
    }
    void release(Vector2 world) {
        ScriptedInput::Release(screen(world));
        driver.advance(1);
    }
    // An image covering the screen centre, optionally tagged.
    Image* imageAtCentre(const std::string& name, std::optional<std::string> tag = std::nullopt) {
        if (!canvas) canvas = Canvas::Create("Canvas");
        RectTransform* rt = RectTransform::Create(name, canvas);
        rt->place({0.5f, 0.5f}, {0, 0}, {400, 400});
        if (tag) rt->gameObject()->setTag(*tag);
        return rt->gameObject()->AddComponent<Image>();
    }

    InputManager* input = nullptr;
    Canvas* canvas = nullptr;
    GameType board = GameType::Wait;
    EventSpy<Board::SetGameType> boardType{Board::OnGameType};
    EventSpy<InputManager::UpdateEvent> updates{InputManager::OnUpdate};
    EventSpy<InputManager::MouseClickDown> downs{InputManager::OnMouseClickDown};
    EventSpy<InputManager::MouseClickOver> overs{InputManager::OnMouseClickOver};
    EventSpy<InputManager::MouseClickUp> ups{InputManager::OnMouseClickUp};
};

void expectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST_F(InputManagerTest, ADragToTheRightLocksHorizontalAndReleasesWithTheLastMovement) {
    press({0, 0});
    ASSERT_EQ(downs.count(), 1u);
    EXPECT_TRUE(input->isTouchProcessed);
    // The press frame already drags once: Free, and still a tap.
    ASSERT_EQ(overs.count(), 1u);
    EXPECT_EQ(std::get<2>(overs.last()), Direction::Free);
    EXPECT_TRUE(input->isTap);

    for (int i = 1; i <= 6; ++i) moveTo({0.1f * i, 0.01f * i});
    EXPECT_FALSE(input->isTap);
    EXPECT_EQ(input->directionType, Direction::Horizontal);
    EXPECT_EQ(input->movement, Movement::Right);
    EXPECT_FALSE(input->isVertical) << "locking horizontal closes the vertical axis";
    expectNear(std::get<0>(overs.last()), {0, 0});
    expectNear(std::get<1>(overs.last()), {0.6f, 0.06f});
    // Each report carries the axis as it stood before its own step.
    EXPECT_EQ(std::get<2>(overs.calls()[1]), Direction::Free);
    EXPECT_EQ(std::get<2>(overs.last()), Direction::Horizontal);

    // Still moving at the release: vel 1 and the movement since the last
    // 0.05 s sample (taken at 0.5, the pointer last dragged at 0.6); the
    // release frame itself does not drag.
    release({0.7f, 0.07f});
    ASSERT_EQ(ups.count(), 1u);
    auto [last, direction, vel, tap] = ups.last();
    EXPECT_EQ(direction, Direction::Horizontal);
    EXPECT_EQ(vel, 1.0f);
    EXPECT_FALSE(tap);
    expectNear(last, {0.1f, 0.01f});
    EXPECT_FALSE(input->isTouchProcessed);
    expectNear(input->currentPos, {0, 0});
    EXPECT_TRUE(input->isVertical && input->isHorizontal);
    EXPECT_EQ(input->movement, Movement::Right) << "movement survives the release";
}


// Which axis locks, and the sense, for straight drags of 0.1 a frame.
TEST_F(InputManagerTest, TheFirstAxisPastTheRangeLocksAndHorizontalWinsATie) {
    struct Case {
        const char* name;
        Vector2 step;
        Direction direction;
        Movement movement;
        float lastSign; // sign of the locked component of the release movement
    };
    const Case cases[] = {
        {"left", {-0.1f, 0.0f}, Direction::Horizontal, Movement::Left, -1.0f},
        {"down", {0.02f, -0.1f}, Direction::Vertical, Movement::Down, -1.0f},
        {"up", {0.0f, 0.1f}, Direction::Vertical, Movement::Top, 1.0f},
        {"diagonal", {0.1f, 0.1f}, Direction::Horizontal, Movement::Right, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputManager::OnResetMovemementValue.raise();
        press({0, 0});
        for (int i = 1; i <= 7; ++i) moveTo(c.step * float(i));
        EXPECT_EQ(input->directionType, c.direction);
        EXPECT_EQ(input->movement, c.movement);
        release(c.step * 7.0f);
        auto [last, direction, vel, tap] = ups.last();
        EXPECT_EQ(direction, c.direction);
        float locked = c.direction == Direction::Horizontal ? last.x : last.y;
        if (vel == 1.0f) EXPECT_GT(locked * c.lastSign, 0.0f);
    }
}

TEST_F(InputManagerTest, AnAxisOnceLockedStaysUntilTheRelease) {
    press({0, 0});
    for (int i = 1; i <= 3; ++i) moveTo({0.1f * i, 0});
    ASSERT_EQ(input->directionType, Direction::Horizontal);
    // Now far up: the vertical test is never passed again in this gesture.
    for (int i = 1; i <= 6; ++i) moveTo({0.3f, 0.3f * i});
    EXPECT_EQ(input->directionType, Direction::Horizontal);
    EXPECT_FALSE(input->isVertical);
    release({0.3f, 1.8f});
    EXPECT_TRUE(input->isVertical);
    // The next gesture may lock vertically.
    press({0, 0});
    EXPECT_EQ(input->directionType, Direction::Free);
    for (int i = 1; i <= 4; ++i) moveTo({0, -0.1f * i});
    EXPECT_EQ(input->directionType, Direction::Vertical);
    EXPECT_EQ(input->movement, Movement::Down);
}

TEST_F(InputManagerTest, APressHeldStillAndReleasedIsATapWithNoMovement) {
    press({1, 2});
    for (int i = 0; i < 5; ++i) driver.advance(1); // 0.12 s still: both samples taken
    release({1, 2});
    ASSERT_EQ(ups.count(), 1u);
    auto [last, direction, vel, tap] = ups.last();
    expectNear(last, {0, 0});
    EXPECT_EQ(direction, Direction::Free);
    EXPECT_EQ(vel, 0.0f);
    EXPECT_TRUE(tap);
}

TEST_F(InputManagerTest, AQuickTapComparesWithThePreviousSampleAndMeasuresFromTheOrigin) {
    // No 0.03 s sample in this gesture: the release is compared with the
    // sample left from before ((0, 0) here), so it reads as moving, and the
    // movement is measured from currentPos (0, 0): the pointer itself.
    press({1, 2});
    release({1, 2});
    ASSERT_EQ(ups.count(), 1u);
    auto [last, direction, vel, tap] = ups.last();
    EXPECT_EQ(vel, 1.0f);
    expectNear(last, {1, 2});
    EXPECT_TRUE(tap);
}

TEST_F(InputManagerTest, GoingATenthAwayAndBackIsNoLongerATap) {
    press({0, 0});
    moveTo({0, 0.12f});
    EXPECT_FALSE(input->isTap);
    moveTo({0, 0});
    EXPECT_FALSE(input->isTap) << "the latch holds until the release";
    release({0, 0});
    EXPECT_FALSE(std::get<3>(ups.last()));
    // The latch is cleared for the next gesture.
    press({0, 0});
    EXPECT_TRUE(input->isTap);
}

TEST_F(InputManagerTest, FingerHeldStillAfterADragReleasesWithoutMovement) {
    press({0, 0});
    for (int i = 1; i <= 4; ++i) moveTo({0.1f * i, 0});
    for (int i = 0; i < 4; ++i) driver.advance(1);
    release({0.4f, 0});
    auto [last, direction, vel, tap] = ups.last();
    EXPECT_EQ(vel, 0.0f);
    expectNear(last, {0, 0});
    EXPECT_EQ(direction, Direction::Horizontal);
}

TEST_F(InputManagerTest, ASecondFingerFreezesTheReaderAndTheGestureResumes) {
    ScriptedInput::FingerDown(0, screen({0, 0}));
    driver.advance(1);
    ASSERT_EQ(downs.count(), 1u);
    ScriptedInput::Move(screen({0.3f, 0}));
    driver.advance(1);
    float speedBefore = input->speed;
    std::size_t updatesBefore = updates.count(), oversBefore = overs.count();

    ScriptedInput::FingerDown(1, screen({-2, -2}));
    driver.advance(1);
    ScriptedInput::FingerMove(0, screen({1, 0}));
    driver.advance(1);
    EXPECT_EQ(updates.count(), updatesBefore);
    EXPECT_EQ(overs.count(), oversBefore);
    EXPECT_EQ(input->speed, speedBefore);
    EXPECT_TRUE(input->isTouchProcessed) << "the gesture stays taken";

    ScriptedInput::FingerUp(1, screen({-2, -2}));
    driver.advance(2);
    EXPECT_GT(updates.count(), updatesBefore);
    EXPECT_GT(overs.count(), oversBefore);
    EXPECT_EQ(downs.count(), 1u) << "no second press";
    ScriptedInput::FingerUp(0, screen({1, 0}));
    driver.advance(1);
    EXPECT_EQ(ups.count(), 1u) << "one release per gesture, also with a touch down in the release frame";
}

TEST_F(InputManagerTest, ABusyBoardStillGetsOnUpdateButNoPressDragOrRelease) {
    moveTo({0.5f, 0}); // a speed to keep
    float speedBefore = input->speed;
    board = GameType::Play;
    press({0, 0});
    moveTo({1, 0});
    release({1, 0});
    EXPECT_EQ(downs.count(), 0u);
    EXPECT_EQ(overs.count(), 0u);
    EXPECT_EQ(ups.count(), 0u);
    EXPECT_GE(updates.count(), 4u);
    EXPECT_EQ(input->speed, speedBefore);
    EXPECT_FALSE(input->isTouchProcessed);
    // OnUpdate carries the axis, speed and the 0.05 s sample.
    auto [direction, speed, finger] = updates.last();
    EXPECT_EQ(speed, speedBefore);
    expectNear(finger, input->currentPos);
}

TEST_F(InputManagerTest, WithoutABoardThePointerPathIsSkipped) {
    Board::OnGameType.detachAll(&boardType); // no handler on the query
    press({0, 0});
    release({0, 0});
    EXPECT_EQ(downs.count(), 0u);
    EXPECT_EQ(ups.count(), 0u);
    EXPECT_GE(updates.count(), 2u);
}

TEST_F(InputManagerTest, APressOverAnInterfaceImageIsNotTakenButDragAndReleaseStillReport) {
    imageAtCentre("panel");
    press({0, 0});
    EXPECT_EQ(downs.count(), 0u);
    EXPECT_FALSE(input->isTouchProcessed);
    moveTo({0.5f, 0});
    release({0.5f, 0});
    EXPECT_GE(overs.count(), 2u);
    EXPECT_EQ(ups.count(), 1u);
    // Away from the image the press is taken.
    press({3, 5});
    EXPECT_EQ(downs.count(), 1u);
}

TEST_F(InputManagerTest, TheTutorialFingerAloneDoesNotBlockAPress) {
    Image* finger = imageAtCentre("finger", std::string(Ostrel::Constans::TutorialFinger));
    press({0, 0});
    EXPECT_EQ(downs.count(), 1u);
    release({0, 0});
    // With a real image under the finger picture the press is ignored.
    imageAtCentre("panel");
    finger->transform()->SetAsLastSibling();
    press({0, 0});
    EXPECT_EQ(downs.count(), 1u);
}

TEST_F(InputManagerTest, APausedGameKeepsTheLastSpeed) {
    moveTo({0, 0});
    moveTo({1, 0});
    EXPECT_NEAR(input->speed, 100.0f / 0.02f, 1.0f);
    Time::setTimeScale(0.0f);
    moveTo({2, 0});
    EXPECT_NEAR(input->speed, 100.0f / 0.02f, 1.0f) << "no division by a zero frame time";
    EXPECT_TRUE(std::isfinite(input->speed));
}

TEST_F(InputManagerTest, TheBoardsEndOfTurnClearsTheMovementWhileEnabled) {
    press({0, 0});
    for (int i = 1; i <= 4; ++i) moveTo({0.1f * i, 0});
    release({0.4f, 0});
    ASSERT_EQ(input->movement, Movement::Right);
    input->setEnabled(false);
    InputManager::OnResetMovemementValue.raise();
    EXPECT_EQ(input->movement, Movement::Right);
    input->setEnabled(true);
    InputManager::OnResetMovemementValue.raise();
    EXPECT_EQ(input->movement, Movement::None);
}

TEST_F(InputManagerTest, FingerFollowKeepsItsColliderUnderThePressedPointer) {
    GameObject* go = GameObject::Create("Finger");
    go->transform()->setPosition(Vector3(0, 0, 3));
    auto* col = go->AddComponent<CircleCollider2D>();
    col->setRadius(0.3f);
    col->setEnabled(false);
    auto* follow = go->AddComponent<FingerFollow>();
    follow->col = col;

    press({1, 2});
    EXPECT_TRUE(col->enabled());
    Vector3 at = go->transform()->position();
    EXPECT_NEAR(at.x, 1.0f, 1e-4f);
    EXPECT_NEAR(at.y, 2.0f, 1e-4f);
    EXPECT_EQ(at.z, 3.0f) << "keeps its own depth";
    moveTo({-1, 0.5f});
    EXPECT_NEAR(go->transform()->position().x, -1.0f, 1e-4f);
    // The touch reader (updated first) resets the release frame's input.
    release({-1, 0.5f});
    EXPECT_FALSE(col->enabled());
    driver.advance(2);
    EXPECT_FALSE(col->enabled());
    press({0, 0});
    EXPECT_TRUE(col->enabled());
}

} // namespace
