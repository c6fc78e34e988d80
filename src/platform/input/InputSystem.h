#pragma once
// InputSystem: the frame's input snapshot, taken once a frame at the Input
// stage from the events queued since the previous one.
//
// Sources queue raw events: the window pump hands every SDL event to
// HandleSdlEvent, the scripted source (ScriptedInput) queues pointer steps at
// given seconds. The snapshot applies the queued events in arrival order and
// then everything reads from it until the next frame's snapshot.
//
// Several events in one frame. A button, key or finger changes state at
// most once per snapshot: when a queued event would undo a change already
// made in this snapshot (an up after a down of the same button, a down after
// an up, a finger lifting in the frame it touched), the snapshot stops there
// and that event and every later one wait for the next frame. So a press and
// release that arrive together read as pressed (and held) on one frame and
// released on the next: no tap is ever lost and "held" is always true in the
// frame a press is seen, which the board's gesture reading relies on.
//
// Pointer and touches. Buttons 0 (primary), 1 (secondary), 2 (middle).
// Positions are screen pixels with the origin at the bottom-left (Screen).
// The first finger to touch an empty screen also drives the primary pointer:
// it presses, moves and releases button 0 and the pointer position. SDL's own
// mouse events synthesised from touches, and touches synthesised from the
// mouse, are ignored, so nothing is counted twice. The mouse never makes
// touches: touchCount() is 0 on a desktop.
//
// Axes. "Mouse X" / "Mouse Y": the movement of the mouse (or scripted
// pointer) during the frame, in screen pixels x 0.1 (the usual mouse
// sensitivity), y up; fingers do not move these axes (a touch reports its own
// deltaPosition), so a drag on a touch screen is not counted twice by code
// that reads both. "Mouse ScrollWheel": wheel notches this frame, y.
// "Horizontal" / "Vertical": -1, 0 or 1 from the arrow keys and A/D, W/S.
// An unknown axis name reads 0 and logs one error per name.
//
// Reset. resetAxes() (Input::ResetInputAxes) makes everything read as
// released and zero for the rest of the frame it is called in; called before
// a frame's snapshot (in a fixed step, or between frames) it covers that
// frame. The pointer position still reads true. Real state carries on
// underneath: a button still held reads held again the next frame, without
// a new press; a press or release that happened inside the reset frame is
// not reported.
//
// Mouse coordinates. SDL reports mouse positions in window coordinates;
// they are scaled to Screen's pixels with the window's size (looked up from
// the event's window) unless SetPointerSpace names the coordinate space
// explicitly (for a renderer that maps events to a logical size itself).
// Fingers come normalised to the window and are scaled the same way.
//
// Scripted steps are due by real time since the engine started
// (Time.realtimeSinceStartup), so a time scale of 0 does not hold them back;
// a step is fed at the first frame whose real time has reached its seconds.

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/input/Touch.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace Ostrel::Platform {

class Engine;

class InputSystem {
public:
    static constexpr int buttonCount = 5;
    // Screen pixels of mouse movement per unit of "Mouse X" / "Mouse Y".
    static constexpr float mouseSensitivity = 0.1f;

    explicit InputSystem(Engine& engine);
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // ---- Sources ------------------------------------------------------------
    // Queues what an SDL event means for input (mouse, finger, key, text,
    // wheel); every other event is ignored. Does nothing without an engine.
    static void HandleSdlEvent(const SDL_Event& event);
    // The size of the space SDL reports mouse coordinates in; (0, 0), the
    // default, means the event's window size.
    static void SetPointerSpace(int width, int height);
    void queue(InputEvent event);
    // A step of the primary pointer at `seconds` of real time, at a point of
    // the 1080 x 1920 reference with the origin top-left; converted to the
    // screen when it is fed, so a later screen size is honoured.
    void schedule(double seconds, InputEvent::Kind kind, Vector2 reference);
    std::size_t pendingSteps() const { return scheduled_.size(); }
    // Reference pixels (top-left origin) to screen pixels (bottom-left).
    static Vector2 ReferenceToScreen(Vector2 reference);

    // ---- The snapshot --------------------------------------------------------
    bool buttonDown(int button) const;
    bool buttonHeld(int button) const;
    bool buttonUp(int button) const;
    Vector3 pointerPosition() const { return {pointer_.x, pointer_.y, 0.0f}; }
    Vector2 scrollDelta() const;
    int touchCount() const;
    // A copy of touch `index` in touching order; an out-of-range index logs
    // an error and gives a default Touch.
    Touch touch(int index) const;
    bool keyDown(Key key) const;
    bool keyHeld(Key key) const;
    bool keyUp(Key key) const;
    bool anyKeyDown() const;
    bool anyKey() const;
    const std::string& text() const;
    float axis(std::string_view name);
    void resetAxes();
    bool isReset() const;

private:
    struct Button {
        bool held = false;
        bool down = false; // this snapshot
        bool up = false;
    };
    struct TouchState {
        std::int64_t finger = 0;
        int id = 0;
        Vector2 position;
        Vector2 startOfFrame;
        bool began = false;
        bool ended = false;
    };
    struct Scheduled {
        double seconds;
        std::uint64_t order;
        InputEvent::Kind kind;
        Vector2 reference;
    };

    void snapshot();
    void beginSnapshot();
    void feedScheduled();
    bool apply(const InputEvent& event);
    bool applyButton(int button, bool down);
    bool applyFinger(const InputEvent& event);
    TouchState* findTouch(std::int64_t finger, bool includeEnded);
    bool hasLiveTouch() const;
    int freeTouchId() const;
    std::int64_t currentFrame() const;

    Engine& engine_;
    std::deque<InputEvent> queue_;
    std::vector<Scheduled> scheduled_; // sorted by (seconds, order)
    std::uint64_t scheduleOrder_ = 0;

    std::array<Button, buttonCount> buttons_{};
    Vector2 pointer_;
    Vector2 mouseDelta_;
    Vector2 scroll_;
    std::vector<TouchState> touches_;
    std::optional<std::int64_t> primaryFinger_;
    std::bitset<static_cast<std::size_t>(Key::Count)> keysHeld_;
    std::bitset<static_cast<std::size_t>(Key::Count)> keysDown_;
    std::bitset<static_cast<std::size_t>(Key::Count)> keysUp_;
    std::string text_;
    float snapshotDeltaTime_ = 0.0f;
    std::int64_t resetFrame_ = -1;
    std::set<std::string, std::less<>> unknownAxes_;
};

} // namespace Ostrel::Platform
