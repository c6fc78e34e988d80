/*
 * Turns one pointer's state into handler calls, once per Input stage. process() refreshes the
 * shared pointer_ record, raycasts the canvases and runs the press, release, enter/exit, drag and
 * scroll steps in that order. The press stores its targets in the record, the drag and release
 * steps read them back, and the release clears them. Targets are held as Ref and fetched again
 * before use, since a handler may destroy objects between two calls.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/EventHandlers.h"

#include <algorithm>

namespace Ostrel::Platform {
namespace {

// Two presses on the same object within this many seconds count as a double click.
constexpr double doubleClickSeconds = 0.3;

// Tries each ancestor of a, starting with a itself, against the whole parent chain of b, so the
// first match is the nearest shared one. Two buttons in one panel give the panel; if b lies below
// a, the answer is a. Null means separate trees.
GameObject* commonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = x->parentObject()) {
        for (GameObject* y = b; y; y = y->parentObject()) {
            if (x == y) return x;
        }
    }
    return nullptr;
}

} // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
    // After the input snapshot: it is registered first.
    engine.system<InputSystem>();
    engine.onStage(FrameStage::Input, [this] { process(); });
}

EventSystem& EventSystem::current() { return Engine::current().system<EventSystem>(); }

bool EventSystem::IsPointerOverGameObject() {
    if (!Engine::exists()) return false;
    auto* self = Engine::current().findSystem<EventSystem>();
    // Reads the flag left by the last process() instead of raycasting again, so callers within one
    // frame agree.
    return self && self->overUi_;
}

bool EventSystem::IsPointerOverGameObject(int) { return IsPointerOverGameObject(); }

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) {
    if (!Engine::exists()) return {};
    auto* canvases = Engine::current().findSystem<CanvasSystem>();
    return canvases ? canvases->raycast(screen) : std::vector<RaycastResult>{};
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    results = RaycastAll(data.position);
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selected_.get() == object) return;
    // The old object is told while selected_ still names it, and the new one only after the
    // switch, so each handler sees itself as the current selection.
    if (GameObject* old = selected_.get()) Execute<DeselectHandler>(old, [](DeselectHandler& h) { h.OnDeselect(); });
    selected_ = object;
    if (object) Execute<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
}

void EventSystem::process() {
    auto* canvases = engine_.findSystem<CanvasSystem>();
    const Vector2 position(Input::mousePosition());
    // The first frame has no earlier position, so the delta stays zero instead of jumping from the
    // default position.
    pointer_.delta = hasPosition_ ? position - pointer_.position : Vector2::zero();
    pointer_.position = position;
    pointer_.scrollDelta = Input::mouseScrollDelta();
    hasPosition_ = true;

    const std::vector<RaycastResult> hits = canvases ? canvases->raycast(position) : std::vector<RaycastResult>{};
    pointer_.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    // Set before the enabled_ check, so IsPointerOverGameObject() keeps answering while events are
    // off.
    overUi_ = !hits.empty();
    if (!enabled_) return;
    GameObject* over = pointer_.pointerCurrentRaycast.gameObject;

    // Press comes before release: if both fall in one frame, the release still finds the targets
    // the press stored.
    if (Input::GetMouseButtonDown(0)) processPress(over);
    if (Input::GetMouseButtonUp(0)) processRelease(over);
    handleEnterExit(over);
    processDrag();
    if (pointer_.scrollDelta.sqrMagnitude() > 0.0f && over) {
        ExecuteHierarchy<ScrollHandler>(over, [this](ScrollHandler& h) { h.OnScroll(pointer_); });
    }
    if (GameObject* selected = selected_.get()) {
        Execute<UpdateSelectedHandler>(selected, [](UpdateSelectedHandler& h) { h.OnUpdateSelected(); });
    }
}

void EventSystem::processPress(GameObject* over) {
    PointerEventData& p = pointer_;
    p.eligibleForClick = true;
    p.delta = Vector2::zero();
    p.dragging = false;
    p.useDragThreshold = true;
    p.used = false;
    p.button = 0;
    p.pressPosition = p.position;
    p.pointerPressRaycast = p.pointerCurrentRaycast;

    // A press elsewhere takes the keyboard away from a selected text field.
    GameObject* selectable = GetEventHandler<SelectHandler>(over);
    // Compares the nearest SelectHandler at or above the hit, so pressing a child of the selected
    // object keeps the selection. A press on nothing gives null and clears it. This step never
    // selects anything itself.
    if (selectable != selected_.get()) SetSelectedGameObject(nullptr);

    GameObject* pressed = ExecuteHierarchy<PointerDownHandler>(over, [&p](PointerDownHandler& h) { h.OnPointerDown(p); });
    GameObject* clicker = GetEventHandler<PointerClickHandler>(over);
    // When nothing takes the down event, the click taker stands in, because processRelease sends a
    // click only while pointerPress is set.
    if (!pressed) pressed = clicker;

    const double now = Time::unscaledTimeAsDouble();
    if (pressed && pressed == p.pointerPress.get() && now - p.clickTime < doubleClickSeconds) {
        ++p.clickCount;
    } else {
        p.clickCount = 1;
    }
    p.clickTime = now;

    p.pointerPress = pressed;
    p.rawPointerPress = over;
    p.pointerClick = clicker;
    // The drag target is fixed at the press, so it keeps getting the drag after the pointer has
    // left it.
    p.pointerDrag = GetEventHandler<DragHandler>(over);
    if (GameObject* drag = p.pointerDrag.get()) {
        Execute<InitializePotentialDragHandler>(
            drag, [&p](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
    }
}

void EventSystem::processRelease(GameObject* over) {
    PointerEventData& p = pointer_;
    if (GameObject* pressed = p.pointerPress.get()) {
        Execute<PointerUpHandler>(pressed, [&p](PointerUpHandler& h) { h.OnPointerUp(p); });
    }
    GameObject* clickHandler = GetEventHandler<PointerClickHandler>(over);
    GameObject* pressedClicker = p.pointerClick.get();
    // Both ends must resolve to the same click handler. Pressing a button's icon and releasing on
    // its label clicks the button; releasing outside it does not.
    if (p.eligibleForClick && clickHandler && clickHandler == pressedClicker && p.pointerPress) {
        Execute<PointerClickHandler>(clickHandler, [&p](PointerClickHandler& h) { h.OnPointerClick(p); });
    }
    // Sent only if the drag really began, so an end never comes without a begin.
    if (GameObject* drag = p.pointerDrag.get(); drag && p.dragging) {
        Execute<EndDragHandler>(drag, [&p](EndDragHandler& h) { h.OnEndDrag(p); });
    }
    // Reset after the handlers have run, so they still see the press. processDrag() comes later in
    // the same frame and then finds no target.
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    p.pointerClick = nullptr;
    p.pointerDrag = nullptr;
    p.dragging = false;
}

void EventSystem::processDrag() {
    PointerEventData& p = pointer_;
    GameObject* drag = p.pointerDrag.get();
    if (!drag || !Input::GetMouseButton(0) || !p.IsPointerMoving()) return;
    if (!p.dragging) {
        const float threshold = p.useDragThreshold ? dragThreshold_ : 0.0f;
        // Measures from the press position, not from the last frame, in squared pixels. With a
        // threshold of 10, an offset of (6, 7) gives 85 and waits, while (6, 8) gives 100 and
        // starts the drag.
        if ((p.position - p.pressPosition).sqrMagnitude() < threshold * threshold) return;
        Execute<BeginDragHandler>(drag, [&p](BeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
    }
    // The press turned into a drag of something else: the pressed control lets go, no click.
    if (GameObject* pressed = p.pointerPress.get(); pressed && pressed != drag) {
        Execute<PointerUpHandler>(pressed, [&p](PointerUpHandler& h) { h.OnPointerUp(p); });
        p.eligibleForClick = false;
        // Without a pressed object, later drag frames and the release send no second up event.
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
    }
    // Fetched again because the begin or up handlers may have destroyed the target.
    if (GameObject* still = p.pointerDrag.get()) {
        Execute<DragHandler>(still, [&p](DragHandler& h) { h.OnDrag(p); });
    }
}

void EventSystem::handleEnterExit(GameObject* newEnter) {
    PointerEventData& p = pointer_;
    // Forget what no longer exists.
    p.hovered.erase(std::remove_if(p.hovered.begin(), p.hovered.end(), [](const Ref<GameObject>& g) { return !g; }),
                    p.hovered.end());
    GameObject* current = p.pointerEnter.get();
    // A null hit is not enough to stop here: if the entered object was destroyed, its surviving
    // parents are still in hovered and are owed an exit.
    if (current == newEnter && (newEnter || p.hovered.empty())) return;

    if (!newEnter || !current) {
        // Iterates over a copy, so a change to p.hovered during a handler cannot break the loop.
        auto hovered = p.hovered;
        for (auto& g : hovered) {
            if (GameObject* go = g.get()) Execute<PointerExitHandler>(go, [&p](PointerExitHandler& h) { h.OnPointerExit(p); });
        }
        p.hovered.clear();
        p.pointerEnter = nullptr;
        if (!newEnter) return;
        current = nullptr;
    }

    GameObject* root = current ? commonRoot(current, newEnter) : nullptr;
    // Stops below the shared ancestor. Moving from one button to another in the same panel exits
    // the first and enters the second, and the panel hears nothing. With no root, the whole chain
    // is walked.
    for (GameObject* go = current; go && go != root; go = go->parentObject()) {
        Execute<PointerExitHandler>(go, [&p](PointerExitHandler& h) { h.OnPointerExit(p); });
        p.hovered.erase(std::remove(p.hovered.begin(), p.hovered.end(), Ref<GameObject>(go)), p.hovered.end());
    }
    p.pointerEnter = newEnter;
    for (GameObject* go = newEnter; go && go != root; go = go->parentObject()) {
        Execute<PointerEnterHandler>(go, [&p](PointerEnterHandler& h) { h.OnPointerEnter(p); });
        p.hovered.emplace_back(go);
    }
}

} // namespace Ostrel::Platform
