/*
 * Turns SDL events and timed script steps into one queue of InputEvents, and once a frame folds
 * that queue into the state the readers report. HandleSdlEvent translates and queues; snapshot()
 * clears the one-frame flags, adds the due script steps and applies events until one has to wait.
 * The apply functions return false for "wait", and must do so before changing any state, because
 * the same event is applied again next frame. The readers check isReset() first, so a reset hides
 * the state without altering it.
 */
#include "platform/input/InputSystem.h"

#include "platform/core/DrawGeneration.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"

#include <SDL.h>

#include <algorithm>

namespace Ostrel::Platform {

namespace {
// Scripted steps due within this much of a frame's real time are fed in that
// frame, so a step at an exact multiple of the frame time lands where a
// script's author expects.
constexpr double kDueSlack = 1e-6;

// Shared by the whole process, since both SetPointerSpace and HandleSdlEvent are static. Zero in
// both means no explicit space is set.
int pointerSpaceWidth = 0;
int pointerSpaceHeight = 0;

std::size_t keyIndex(Key key) { return static_cast<std::size_t>(key); }

Key keyFromSdl(SDL_Keycode code) {
    // The three range cases need Key to list A to Z, Alpha0 to Alpha9 and F1 to F12 consecutively
    // and in order: SDLK_c is SDLK_a + 2, so it becomes the enumerator two after Key::A.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(keyIndex(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(keyIndex(Key::Alpha0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(keyIndex(Key::F1) + (code - SDLK_F1));
    switch (code) {
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    default: return Key::None;
    }
}

// A button without a mapping gives -1, which HandleSdlEvent drops before it can be queued.
int buttonFromSdl(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
    }
}

// The size of the space SDL reports this window's pointer coordinates in.
Vector2 pointerSpace(Uint32 windowId) {
    if (pointerSpaceWidth > 0 && pointerSpaceHeight > 0) {
        return {static_cast<float>(pointerSpaceWidth), static_cast<float>(pointerSpaceHeight)};
    }
    // The window can be looked up only while SDL's video subsystem is running. Failing that, the
    // Screen size is used, which makes toScreen's scale 1.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            if (w > 0 && h > 0) return {static_cast<float>(w), static_cast<float>(h)};
        }
    }
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// Top-left coordinates in `space` to screen pixels, origin bottom-left.
Vector2 toScreen(float x, float y, Vector2 space) {
    // Scales, then flips y. With a space 600 high and a Screen 1200 high, y = 150 from the top
    // becomes 1200 - 150 * 1200 / 600 = 900 from the bottom.
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    return {x * w / space.x, h - y * h / space.y};
}
} // namespace

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
    // The callback holds this object's address, so the object must stay in place for as long as
    // the engine may run the stage.
    engine_.onStage(FrameStage::Input, [this] { snapshot(); });
}

// ---- Sources -------------------------------------------------------------------

void InputSystem::HandleSdlEvent(const SDL_Event& e) {
    if (!Engine::exists()) return;
    InputEvent event;
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        event.kind = InputEvent::Kind::PointerMove;
        event.position = toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                                  pointerSpace(e.motion.windowID));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) return;
        event.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
        event.button = buttonFromSdl(e.button.button);
        if (event.button < 0) return;
        event.position = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                                  pointerSpace(e.button.windowID));
        break;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
        // SDL marks the wheel as flipped when the system's scrolling is reversed; the sign change
        // restores the usual direction. The precise values keep fractions of a notch.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        event.kind = InputEvent::Kind::Scroll;
        event.position = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
        event.kind = e.type == SDL_FINGERDOWN   ? InputEvent::Kind::FingerDown
                     : e.type == SDL_FINGERUP ? InputEvent::Kind::FingerUp
                                              : InputEvent::Kind::FingerMove;
        event.finger = static_cast<std::int64_t>(e.tfinger.fingerId);
        Vector2 space = pointerSpace(e.tfinger.windowID);
        // Finger coordinates run from 0 to 1. Multiplying by the space cancels toScreen's
        // division, so x = 0.25 on a Screen 1080 wide gives 270 whatever the space is.
        event.position = toScreen(e.tfinger.x * space.x, e.tfinger.y * space.y, space);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is not a new press. Repeated characters still reach text fields through
        // SDL_TEXTINPUT.
        if (e.key.repeat) return;
        event.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        event.key = keyFromSdl(e.key.keysym.sym);
        if (event.key == Key::None) return;
        break;
    case SDL_TEXTINPUT:
        event.kind = InputEvent::Kind::Text;
        event.text = e.text.text;
        break;
    default:
        return;
    }
    Engine::current().system<InputSystem>().queue(std::move(event));
}

void InputSystem::SetPointerSpace(int width, int height) {
    // Both sizes are kept or both cleared: (800, 0) stores (0, 0) and so returns to the window
    // lookup.
    pointerSpaceWidth = width > 0 && height > 0 ? width : 0;
    pointerSpaceHeight = width > 0 && height > 0 ? height : 0;
}

void InputSystem::queue(InputEvent event) { queue_.push_back(std::move(event)); }

void InputSystem::schedule(double seconds, InputEvent::Kind kind, Vector2 reference) {
    Scheduled step{seconds, scheduleOrder_++, kind, reference};
    // The new step has the highest order so far, so it goes behind steps with the same time. With
    // steps at 1.0 and 2.0 queued, another at 1.0 lands between them, which keeps a press ahead of
    // a release scheduled after it for the same second.
    auto at = std::upper_bound(scheduled_.begin(), scheduled_.end(), step, [](const Scheduled& a, const Scheduled& b) {
        return a.seconds < b.seconds || (a.seconds == b.seconds && a.order < b.order);
    });
    scheduled_.insert(at, step);
}

Vector2 InputSystem::ReferenceToScreen(Vector2 reference) {
    return toScreen(reference.x, reference.y,
                    {static_cast<float>(Screen::referenceWidth), static_cast<float>(Screen::referenceHeight)});
}

// ---- The snapshot ----------------------------------------------------------------

void InputSystem::snapshot() {
    // The flags must be cleared before anything is applied: an event held back last frame was
    // blocked by one of them, and now passes. Each snapshot with a non-empty queue therefore makes
    // progress.
    beginSnapshot();
    feedScheduled();
    std::size_t applied = 0;
    while (applied < queue_.size() && apply(queue_[applied])) ++applied;
    if (applied > 0) DrawGeneration::bump(); // input arrived: the frame draws
    // Events from the first blocked one onward stay at the front, ahead of whatever arrives later.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
}

void InputSystem::beginSnapshot() {
    for (Button& b : buttons_) b.down = b.up = false;
    keysDown_.reset();
    keysUp_.reset();
    text_.clear();
    scroll_ = {};
    mouseDelta_ = {};
    // A lifted touch stays in the list for the rest of its snapshot so that readers can see its
    // Ended phase, and is removed here, at the start of the next one.
    std::erase_if(touches_, [](const TouchState& t) { return t.ended; });
    for (TouchState& t : touches_) {
        t.began = false;
        t.startOfFrame = t.position;
    }
    snapshotDeltaTime_ = engine_.clock().unscaledDeltaTime;
}

void InputSystem::feedScheduled() {
    const double now = engine_.clock().realtime;
    std::size_t due = 0;
    // The list is sorted by time, so the first step not yet due ends the search. Due steps join
    // the back of the queue, behind events already waiting.
    while (due < scheduled_.size() && scheduled_[due].seconds <= now + kDueSlack) {
        InputEvent event;
        event.kind = scheduled_[due].kind;
        event.button = 0;
        event.position = ReferenceToScreen(scheduled_[due].reference);
        queue_.push_back(std::move(event));
        ++due;
    }
    scheduled_.erase(scheduled_.begin(), scheduled_.begin() + static_cast<std::ptrdiff_t>(due));
}

// Applies one event; false when it must wait for the next snapshot.
bool InputSystem::apply(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
    case Kind::PointerDown:
    case Kind::PointerUp:
        // Returning true consumes the event without effect. Returning false here would block the
        // queue for good, as no later snapshot could accept it.
        if (event.button < 0 || event.button >= buttonCount) return true;
        // The button decides before the pointer moves, so a release that has to wait does not
        // shift the position during the press frame.
        if (!applyButton(event.button, event.kind == Kind::PointerDown)) return false;
        pointer_ = event.position;
        return true;
    case Kind::PointerMove:
        // Moves add up over the frame: x going 100, 130, 120 gives 20, which "Mouse X" reads as
        // 2.0. Button events set the pointer without adding to this sum.
        mouseDelta_ += event.position - pointer_;
        pointer_ = event.position;
        return true;
    case Kind::FingerDown:
    case Kind::FingerMove:
    case Kind::FingerUp:
        return applyFinger(event);
    case Kind::KeyDown:
    case Kind::KeyUp: {
        const std::size_t k = keyIndex(event.key);
        if (event.key == Key::None || k >= keyIndex(Key::Count)) return true;
        if (event.kind == Kind::KeyDown) {
            // A key released in this snapshot cannot go down again until the next one, or both
            // edges would show in one frame.
            if (keysUp_[k]) return false;
            // A down for a key already held is consumed and raises no new edge.
            if (!keysHeld_[k]) keysHeld_[k] = keysDown_[k] = true;
        } else {
            if (keysDown_[k]) return false;
            if (keysHeld_[k]) {
                keysHeld_[k] = false;
                keysUp_[k] = true;
            }
        }
        return true;
    }
    case Kind::Text:
        text_ += event.text;
        return true;
    case Kind::Scroll:
        scroll_ += event.position;
        return true;
    }
    return true;
}

// Returns false when the opposite edge was already recorded in this snapshot. A down while held,
// or an up while not held, changes nothing and returns true.
bool InputSystem::applyButton(int button, bool down) {
    Button& b = buttons_[static_cast<std::size_t>(button)];
    if (down) {
        if (b.up) return false;
        if (!b.held) b.held = b.down = true;
    } else {
        if (b.down) return false;
        if (b.held) {
            b.held = false;
            b.up = true;
        }
    }
    return true;
}

bool InputSystem::applyFinger(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    if (event.kind == Kind::FingerDown) {
        // A finger still down makes this a duplicate, which is consumed. One that ended in this
        // snapshot makes the event wait until its old entry is removed, so a finger never has two
        // entries.
        if (TouchState* known = findTouch(event.finger, true)) return !known->ended;
        // Only a finger that finds no live touch becomes primary. If the primary lifts while a
        // second finger stays down, the second does not take over.
        const bool primary = !hasLiveTouch();
        // Checked before the touch is added. Otherwise the retry next frame would find the finger
        // already known and be consumed, and button 0 would never be pressed.
        if (primary && buttons_[0].up) return false;
        TouchState t;
        t.finger = event.finger;
        t.id = freeTouchId();
        t.position = t.startOfFrame = event.position;
        t.began = true;
        touches_.push_back(t);
        if (primary) {
            primaryFinger_ = event.finger;
            applyButton(0, true);
            pointer_ = event.position;
        }
        return true;
    }
    // Moves and lifts of a finger that is unknown or has already ended are consumed without
    // effect.
    TouchState* t = findTouch(event.finger, false);
    if (!t) return true;
    const bool primary = primaryFinger_ && *primaryFinger_ == event.finger;
    if (event.kind == Kind::FingerMove) {
        t->position = event.position;
        if (primary) pointer_ = event.position;
        return true;
    }
    // The lift waits while the touch, or the button press it drives, is new in this snapshot.
    // Nothing has been changed yet, and applyButton below can no longer refuse the release.
    if (t->began || (primary && buttons_[0].down)) return false;
    t->position = event.position;
    t->ended = true;
    if (primary) {
        pointer_ = event.position;
        applyButton(0, false);
        primaryFinger_.reset();
    }
    return true;
}

InputSystem::TouchState* InputSystem::findTouch(std::int64_t finger, bool includeEnded) {
    for (TouchState& t : touches_) {
        if (t.finger == finger && (includeEnded || !t.ended)) return &t;
    }
    return nullptr;
}

bool InputSystem::hasLiveTouch() const {
    return std::any_of(touches_.begin(), touches_.end(), [](const TouchState& t) { return !t.ended; });
}

// Gives the lowest number not in use, counting touches that ended this frame: with ids 0 and 2
// listed, the next finger gets 1. The loop ends because the list is finite.
int InputSystem::freeTouchId() const {
    for (int id = 0;; ++id) {
        if (std::none_of(touches_.begin(), touches_.end(), [id](const TouchState& t) { return t.id == id; })) return id;
    }
}

std::int64_t InputSystem::currentFrame() const { return engine_.clock().frameCount; }

// ---- Reading ------------------------------------------------------------------------

bool InputSystem::buttonDown(int button) const {
    return button >= 0 && button < buttonCount && !isReset() && buttons_[static_cast<std::size_t>(button)].down;
}
bool InputSystem::buttonHeld(int button) const {
    return button >= 0 && button < buttonCount && !isReset() && buttons_[static_cast<std::size_t>(button)].held;
}
bool InputSystem::buttonUp(int button) const {
    return button >= 0 && button < buttonCount && !isReset() && buttons_[static_cast<std::size_t>(button)].up;
}

Vector2 InputSystem::scrollDelta() const { return isReset() ? Vector2{} : scroll_; }

int InputSystem::touchCount() const { return isReset() ? 0 : static_cast<int>(touches_.size()); }

Touch InputSystem::touch(int index) const {
    // touchCount() is 0 during a reset, so every index is then out of range and logs the error,
    // even though touches may still be stored.
    if (index < 0 || index >= touchCount()) {
        Log::Error("Input.GetTouch: index " + std::to_string(index) + " out of range (" +
                   std::to_string(touchCount()) + " touches)");
        return {};
    }
    const TouchState& t = touches_[static_cast<std::size_t>(index)];
    Touch out;
    out.fingerId = t.id;
    out.position = t.position;
    out.deltaTime = snapshotDeltaTime_;
    // A new touch reports Began even if it also moved in this snapshot; its position is then the
    // latest one and deltaPosition keeps its default.
    if (t.began) {
        out.phase = TouchPhase::Began;
    } else {
        // Movement is measured from where the snapshot began: from (10, 10) to (13, 10) gives (3,
        // 0) and Moved. A finger that moves and lifts in one frame reports Ended with that
        // movement.
        out.deltaPosition = t.position - t.startOfFrame;
        out.phase = t.ended ? TouchPhase::Ended
                            : (out.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved);
    }
    return out;
}

// The bound keeps Key::Count and anything above it from indexing past the bitsets.
bool InputSystem::keyDown(Key key) const { return key < Key::Count && !isReset() && keysDown_[keyIndex(key)]; }
bool InputSystem::keyHeld(Key key) const { return key < Key::Count && !isReset() && keysHeld_[keyIndex(key)]; }
bool InputSystem::keyUp(Key key) const { return key < Key::Count && !isReset() && keysUp_[keyIndex(key)]; }

bool InputSystem::anyKeyDown() const {
    if (isReset()) return false;
    return keysDown_.any() || std::any_of(buttons_.begin(), buttons_.end(), [](const Button& b) { return b.down; });
}

bool InputSystem::anyKey() const {
    if (isReset()) return false;
    return keysHeld_.any() || std::any_of(buttons_.begin(), buttons_.end(), [](const Button& b) { return b.held; });
}

const std::string& InputSystem::text() const {
    // Static, because a reference to it is returned.
    static const std::string none;
    return isReset() ? none : text_;
}

float InputSystem::axis(std::string_view name) {
    // Two keys for the same direction count once, and opposite directions cancel: RightArrow with
    // D gives 1, D with LeftArrow gives 0. A reset needs no check here, as keyHeld makes it.
    auto held = [this](Key a, Key b) { return keyHeld(a) || keyHeld(b) ? 1.0f : 0.0f; };
    if (name == "Mouse X") return isReset() ? 0.0f : mouseDelta_.x * mouseSensitivity;
    if (name == "Mouse Y") return isReset() ? 0.0f : mouseDelta_.y * mouseSensitivity;
    if (name == "Mouse ScrollWheel") return scrollDelta().y;
    if (name == "Horizontal") return held(Key::RightArrow, Key::D) - held(Key::LeftArrow, Key::A);
    if (name == "Vertical") return held(Key::UpArrow, Key::W) - held(Key::DownArrow, Key::S);
    // insert() reports true only the first time a name is added, which limits the error to one per
    // name.
    if (unknownAxes_.insert(std::string(name)).second) {
        Log::Error("Input.GetAxis: no input axis named \"" + std::string(name) + "\"");
    }
    return 0.0f;
}

// Between frames the count still belongs to the finished frame: after frame 41 the reset is set
// for 42, while a call inside frame 42 sets 42 itself. It lapses without cleanup once the count
// moves on.
void InputSystem::resetAxes() { resetFrame_ = currentFrame() + (engine_.isInFrame() ? 0 : 1); }

bool InputSystem::isReset() const { return resetFrame_ == currentFrame(); }

} // namespace Ostrel::Platform
