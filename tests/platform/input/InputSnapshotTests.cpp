// The frame's input snapshot: SDL events, touches, keys, axes and the reset.

#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "support/EngineTest.h"
#include "InputTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Ostrel::Platform;
using namespace Ostrel::Testing;

namespace {

// Zeroing the event first matters because SDL_Event is a union: fields not set here then read as
// zero instead of stack garbage. A `which` of 0 stands for an ordinary mouse, while
// SDL_TOUCH_MOUSEID marks an event SDL made from a touch. Coordinates are window pixels counted
// down from the top.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Unlike the mouse helpers, x and y here are fractions of the window from 0 to 1, with y growing
// downwards. The default device 1 stands for an ordinary touch screen; SDL_MOUSE_TOUCHID marks a
// touch that SDL made from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A nonzero `repeat` marks the event as keyboard auto-repeat rather than a fresh press.
SDL_Event key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    return e;
}

using InputTest = EngineTest;

TEST_F(InputTest, MouseEventsBecomeScreenPixelsWithTheOriginAtTheBottomLeft) {
    // No window exists, so mouse coordinates are taken to be screen pixels.
    InputSystem::HandleSdlEvent(mouseMotion(100, 20));
    InputSystem::HandleSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 20));
    // Events change what Input reads at the next frame, so every check in these tests follows an
    // advance.
    driver.advance(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The screen is 1920 pixels high, so 20 pixels below the top becomes 1920 - 20 = 1900 above
    // the bottom.
    EXPECT_EQ(Input::mousePosition(), (Vector3{100, 1900, 0}));
    EXPECT_EQ(Input::touchCount(), 0) << "the mouse makes no touches";
    driver.advance(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    InputSystem::HandleSdlEvent(mouseButton(SDL_MOUSEBUTTONUP, 100, 20));
    driver.advance(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, SetPointerSpaceScalesWindowCoordinatesToTheScreen) {
    // The pointer space is half the 1080x1920 screen each way, so (270, 240) doubles to (540, 480)
    // from the top, and the flip gives y = 1920 - 480 = 1440.
    InputSystem::SetPointerSpace(540, 960);
    InputSystem::HandleSdlEvent(mouseMotion(270, 240));
    driver.advance(1);
    // The frame has already converted the position, so clearing the space here does not alter the
    // value checked below. The setting is static, and leaving it would scale the mouse in later
    // tests.
    InputSystem::SetPointerSpace(0, 0);
    EXPECT_EQ(Input::mousePosition(), (Vector3{540, 1440, 0}));
}

TEST_F(InputTest, MouseButtonsMapToPrimarySecondaryAndMiddle) {
    InputSystem::HandleSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0, 0, SDL_BUTTON_RIGHT));
    InputSystem::HandleSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0, 0, SDL_BUTTON_MIDDLE));
    driver.advance(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(2));
    EXPECT_TRUE(Input::anyKeyDown()) << "a mouse button counts as any key";
}

TEST_F(InputTest, MouseEventsSdlMadeFromTouchesAreNotCountedTwice) {
    InputSystem::HandleSdlEvent(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    InputSystem::HandleSdlEvent(mouseMotion(999, 999, SDL_TOUCH_MOUSEID));
    InputSystem::HandleSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 999, 999, SDL_TOUCH_MOUSEID));
    driver.advance(1);
    // The finger lies at 0.5 * 1080 = 540 and 1920 - 0.25 * 1920 = 1440. Had the copied mouse
    // events been taken, the pointer would read (999, 921).
    EXPECT_EQ(Input::mousePosition(), (Vector3{540, 1440, 0})) << "the finger, not SDL's copy of it";
    // Touches SDL makes from the mouse are ignored as well.
    InputSystem::HandleSdlEvent(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
    driver.advance(1);
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, TheFirstFingerDrivesThePrimaryPointerAndASecondFingerOnlyCounts) {
    InputSystem::HandleSdlEvent(finger(SDL_FINGERDOWN, 11, 0.5f, 0.5f));
    driver.advance(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Input hands out its own small finger numbers, starting at 0, instead of SDL's id 11. The
    // number stays with the finger: the second one keeps 1 even after the first has gone.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Vector3{540, 960, 0}));

    InputSystem::HandleSdlEvent(finger(SDL_FINGERDOWN, 12, 0.25f, 0.75f));
    driver.advance(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "the second finger is not the pointer";
    EXPECT_EQ(Input::mousePosition(), (Vector3{540, 960, 0}));

    InputSystem::HandleSdlEvent(finger(SDL_FINGERMOTION, 12, 0.25f, 0.5f));
    driver.advance(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    // Moving from 0.75 to 0.5 of the height raises the finger from 480 to 960 pixels above the
    // bottom, hence +480.
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, (Vector2{0, 480}));
    EXPECT_EQ(Input::mousePosition(), (Vector3{540, 960, 0}));

    InputSystem::HandleSdlEvent(finger(SDL_FINGERUP, 11, 0.5f, 0.5f));
    driver.advance(1);
    ASSERT_EQ(Input::touchCount(), 2) << "a lifted finger is listed once more, as Ended";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    driver.advance(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "the remaining finger does not take the pointer over";

    InputSystem::HandleSdlEvent(finger(SDL_FINGERUP, 12, 0.25f, 0.5f));
    // Two frames are needed: the first still lists the finger as Ended, the second drops it.
    driver.advance(2);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, AFingerThatTouchesAndLiftsBetweenTwoFramesBeginsOnOneAndEndsOnTheNext) {
    InputSystem::HandleSdlEvent(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    // Both events arrive before a frame runs. If they were merged into one state the tap would
    // vanish, so the lift has to wait for the frame after the press.
    InputSystem::HandleSdlEvent(finger(SDL_FINGERUP, 3, 0.5f, 0.5f));
    driver.advance(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    driver.advance(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    driver.advance(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, KeysArePressedForOneFrameHeldUntilReleasedAndRepeatsAreIgnored) {
    InputSystem::HandleSdlEvent(key(SDL_KEYDOWN, SDLK_ESCAPE));
    InputSystem::HandleSdlEvent(key(SDL_KEYDOWN, SDLK_a));
    InputSystem::HandleSdlEvent(key(SDL_KEYDOWN, SDLK_7));
    driver.advance(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKeyDown(Key::A));
    EXPECT_TRUE(Input::GetKeyDown(Key::Alpha7));
    EXPECT_TRUE(Input::anyKeyDown());
    // Escape is still down from the first frame, and so are A and 7. The repeat must neither count
    // as a new press nor disturb the held state.
    InputSystem::HandleSdlEvent(key(SDL_KEYDOWN, SDLK_ESCAPE, 1));
    driver.advance(1);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape)) << "an auto-repeat is not a new press";
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    EXPECT_FALSE(Input::anyKeyDown());
    // anyKeyDown follows new presses while anyKey follows held keys, so the two disagree on a
    // frame where keys are merely kept down.
    EXPECT_TRUE(Input::anyKey());
    InputSystem::HandleSdlEvent(key(SDL_KEYUP, SDLK_ESCAPE));
    driver.advance(1);
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    // The release frame already reads as not held; GetKey and GetKeyUp are never both true for
    // this press.
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

TEST_F(InputTest, TypedTextIsReadForOneFrame) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // This letter takes two bytes in UTF-8, so the test also shows that text passes through whole
    // and not byte by byte.
    std::strcpy(e.text.text, "ş");
    InputSystem::HandleSdlEvent(e);
    // Scripted text joins the same frame's string after the SDL text, in order of arrival.
    ScriptedInput::Type("1");
    driver.advance(1);
    EXPECT_EQ(Input::inputString(), "ş1");
    driver.advance(1);
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, MouseYIsThisFramesUpwardMovementInPixelsTimesATenth) {
    // This first motion sets the starting position, so the next frame's movement is measured from
    // a known point. Its own axis value is not checked.
    InputSystem::HandleSdlEvent(mouseMotion(500, 1000));
    driver.advance(1);
    InputSystem::HandleSdlEvent(mouseMotion(500, 950));
    // Motions within one frame add up: y goes from 1000 to 900, giving 100 * 0.1 = 10, and x from
    // 500 to 510, giving 10 * 0.1 = 1.
    InputSystem::HandleSdlEvent(mouseMotion(510, 900)); // 100 px up, 10 right in all
    driver.advance(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 10.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
    driver.advance(1);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f) << "no movement, no axis";
    // A finger's drag moves the pointer but not the mouse axes.
    InputSystem::HandleSdlEvent(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    driver.advance(1);
    // The drag covers 480 pixels upwards, which would read as 48 on the axis if fingers fed it.
    InputSystem::HandleSdlEvent(finger(SDL_FINGERMOTION, 1, 0.5f, 0.25f));
    driver.advance(1);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{0, 480}));
}

TEST_F(InputTest, AnUnknownAxisReadsZeroAndIsReportedOnce) {
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    // Both reads return zero, but the error is logged for the first one alone, so polling a bad
    // name each frame does not flood the log.
    EXPECT_EQ(log.count(LogType::Error, "Jump"), 1);
}

// Calls ResetInputAxes in its Update of a chosen frame and notes what the
// pointer reads just before and after.
struct Resetter : Component {
    // The default of -1 keeps the reset from firing until a test picks a frame.
    std::int64_t atFrame = -1;
    // These two start at the opposite of what the test expects, so a reset that never ran fails
    // both checks instead of passing unnoticed.
    bool heldBefore = false;
    bool heldAfter = true;
    void Update() override {
        if (Time::frameCount() != atFrame) return;
        heldBefore = Input::GetMouseButton(0);
        Input::ResetInputAxes();
        heldAfter = Input::GetMouseButton(0);
    }
};

TEST_F(InputTest, ResetInputAxesReadsEverythingReleasedForTheRestOfTheFrame) {
    auto* resetter = GameObject::Create("resetter")->AddComponent<Resetter>();
    resetter->atFrame = 3;
    // Press and Move take screen pixels with the origin at the bottom left, as the position check
    // below shows. Schedule differs: it takes reference points from the top left.
    ScriptedInput::Press({100, 100});
    ScriptedInput::KeyDown(Key::Space);
    driver.advance(2);
    // The move is 200 pixels up in the very frame of the reset. Without the reset Mouse Y would
    // read 20, so the zero below proves the axis was cleared.
    ScriptedInput::Move({100, 300});
    driver.advance(1); // frame 3: the reset
    EXPECT_TRUE(resetter->heldBefore);
    EXPECT_FALSE(resetter->heldAfter);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
    EXPECT_EQ(Input::mousePosition(), (Vector3{100, 300, 0})) << "the position is not an axis";
    driver.advance(1);
    EXPECT_TRUE(Input::GetMouseButton(0)) << "still held underneath, so held again the next frame";
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "without a second press";
    EXPECT_TRUE(Input::GetKey(Key::Space));
}

TEST_F(InputTest, ResetInputAxesBetweenFramesCoversTheComingFrameOnly) {
    InputSystem::HandleSdlEvent(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    InputSystem::HandleSdlEvent(finger(SDL_FINGERDOWN, 2, 0.6f, 0.5f));
    driver.advance(1);
    // Called from outside a frame, the reset has no current frame to blank, so it is kept for the
    // next one. The touches are hidden for that frame, not lost, and both return on the frame
    // after.
    Input::ResetInputAxes();
    EXPECT_EQ(Input::touchCount(), 2) << "the frame already read is left as it was";
    driver.advance(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    driver.advance(1);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::GetMouseButton(0));
}

// findSystem looks without creating, so the precondition check does not itself bring the system
// into being.
TEST_F(InputTest, EventsQueuedBeforeAnyoneReadInputAreSnapshotOnTheFirstFrame) {
    // Nothing has asked for the input system yet; the window pump's first
    // event creates it, and the very next frame reads the press.
    ASSERT_EQ(engine.findSystem<InputSystem>(), nullptr);
    InputSystem::HandleSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    driver.advance(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

} // namespace
