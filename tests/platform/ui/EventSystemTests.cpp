// Pointer events reach the topmost element that takes them, and the world
// learns when the interface took the pointer.

#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/ScrollRect.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ostrel::Platform;

namespace {

// Checks which element receives a pointer event and whether the world may react to the same press.
// Small probe components sit on the test objects: one writes the events it gets into this shared
// journal, one collects drag movement, and one counts the presses the interface left alone. The
// tests move the pointer through the fixture's helpers, then compare counters, tints or the
// journal's order. The journal is cleared between steps so that a comparison sees just the events
// of the last one.
std::vector<std::string> journal;

// Records every pointer event it gets, prefixed with its object's name.
struct Recorder : Component, PointerEnterHandler, PointerExitHandler, PointerDownHandler, PointerUpHandler,
                  PointerClickHandler {
    // The object's name tells several recorders apart in the one journal: a press on "child"
    // becomes "child:down".
    void note(const char* what) { journal.push_back(gameObject()->name() + ":" + what); }
    void OnPointerEnter(PointerEventData&) override { note("enter"); }
    void OnPointerExit(PointerEventData&) override { note("exit"); }
    void OnPointerDown(PointerEventData&) override { note("down"); }
    void OnPointerUp(PointerEventData&) override { note("up"); }
    void OnPointerClick(PointerEventData&) override { note("click"); }
};

struct Dragger : Component, BeginDragHandler, DragHandler, EndDragHandler {
    // One entry per drag event, so a test can add them up and compare the sum with the distance
    // the pointer travelled.
    std::vector<Vector2> deltas;
    int began = 0, ended = 0;
    void OnBeginDrag(PointerEventData&) override { ++began; }
    void OnDrag(PointerEventData& data) override { deltas.push_back(data.delta); }
    void OnEndDrag(PointerEventData&) override { ++ended; }
};

// Stands for the world's own input: it acts on a press only when the
// interface did not take it.
struct WorldTap : Component {
    int presses = 0;
    void Update() override {
        // Both questions are asked in the same Update, because the second one describes where the
        // pointer is now, not where an earlier press happened.
        if (Input::GetMouseButtonDown(0) && !EventSystem::IsPointerOverGameObject()) ++presses;
    }
};

class EventSystemTest : public Ostrel::Testing::UiTest {
protected:
    // The journal lives outside the fixture and outlasts it, so entries left by the previous test
    // are dropped here.
    EventSystemTest() { journal.clear(); }
    Button* button(const std::string& name, Component* parent, Vector2 at, Vector2 size, int* clicks) {
        auto* img = image(name, parent, at, size);
        auto* b = img->gameObject()->AddComponent<Button>();
        // The listener keeps the caller's pointer, so the counter has to stay alive as long as the
        // button can still be clicked.
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    const Vector2 centre{540, 960};
};

TEST_F(EventSystemTest, AClickReachesTheTopmostButtonAndNotTheWorldBelow) {
    auto* world = GameObject::Create("world")->AddComponent<WorldTap>();
    int lowerClicks = 0, upperClicks = 0;
    button("lower", canvas("lower", "UI", 0), {0, 0}, {400, 400}, &lowerClicks);
    // Sorting order 5 against 0 puts this canvas in front, so at the centre, where both buttons
    // lie, the smaller one is hit.
    button("upper", canvas("upper", "UI", 5), {0, 0}, {200, 200}, &upperClicks);

    tap(centre);
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0);
    EXPECT_EQ(world->presses, 0);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());

    // An offset of 150 is past the upper button's half-width of 100 but within the lower one's
    // 200.
    tap(centre + Vector2(150, 0)); // only the lower button there
    EXPECT_EQ(lowerClicks, 1);
    EXPECT_EQ(upperClicks, 1);

    tap({50, 50}); // nothing of the interface there
    // The count is 1 after three taps: the two that landed on buttons were kept from the world.
    EXPECT_EQ(world->presses, 1);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST_F(EventSystemTest, ANonInteractableButtonIgnoresClicksAndStillBlocksWhatIsBelow) {
    int lowerClicks = 0, upperClicks = 0;
    auto* c = canvas();
    button("lower", c, {0, 0}, {400, 400}, &lowerClicks);
    // Made second in the same canvas, so it lies over its sibling without a sorting order of its
    // own.
    auto* upper = button("upper", c, {0, 0}, {200, 200}, &upperClicks);
    upper->setInteractable(false);
    tap(centre);
    EXPECT_EQ(upperClicks, 0);
    EXPECT_EQ(lowerClicks, 0);
    EXPECT_EQ(upper->currentState(), Selectable::State::Disabled);
    // The state changes at once but the tint fades towards it, so the fade has to run out before
    // the colour can be compared.
    driver.advanceSeconds(upper->colors().fadeDuration);
    EXPECT_EQ(upper->targetGraphic()->tint(), upper->colors().disabledColor);

    upper->setInteractable(true);
    tap(centre);
    EXPECT_EQ(upperClicks, 1);

    // A switched-off button component is no taker at all: the click goes to the one below.
    upper->setEnabled(false);
    tap(centre);
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0) << "the hit is the upper image; the button below is no parent of it";
}

TEST_F(EventSystemTest, AHeldButtonShowsItsPressedTint) {
    int clicks = 0;
    auto* b = button("b", canvas(), {0, 0}, {200, 200}, &clicks);
    // This is a copy; changing it has no effect until setColors hands it back.
    auto colors = b->colors();
    // With no fade the tint jumps to its target, so it can be compared straight after each pointer
    // step.
    colors.fadeDuration = 0.0f;
    b->setColors(colors);
    press(centre);
    EXPECT_EQ(b->currentState(), Selectable::State::Pressed);
    EXPECT_EQ(b->targetGraphic()->tint(), colors.pressedColor);
    release(centre);
    EXPECT_EQ(b->targetGraphic()->tint(), colors.highlightedColor) << "released, still under the pointer";
    moveTo({10, 10});
    EXPECT_EQ(b->targetGraphic()->tint(), colors.normalColor);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PressReleaseClickAndHoverGoWhereTheyBelong) {
    auto* c = canvas();
    auto* panel = image("panel", c, {0, 0}, {400, 400});
    panel->gameObject()->AddComponent<Recorder>();
    auto* child = image("child", panel, {0, 0}, {100, 100});
    child->gameObject()->AddComponent<Recorder>();

    // x 690 is inside the panel (340..740) and outside the child (490..590).
    moveTo(centre + Vector2(150, 0));
    EXPECT_EQ(journal, (std::vector<std::string>{"panel:enter"}));
    journal.clear();
    moveTo(centre);
    EXPECT_EQ(journal, (std::vector<std::string>{"child:enter"})) << "the panel is still entered";
    journal.clear();
    tap(centre);
    // The panel has the same handlers but records nothing: the child under the pointer takes the
    // press, the release and the click, and they do not travel on to its parent.
    EXPECT_EQ(journal, (std::vector<std::string>{"child:down", "child:up", "child:click"}));
    journal.clear();

    // Pressed on the child, released on the panel: no click for anyone.
    press(centre);
    moveTo(centre + Vector2(150, 0));
    release(centre + Vector2(150, 0));
    // The release goes to the element that was pressed, although the pointer is over the panel by
    // then. The panel gets no enter, because hovering its child had never left it.
    EXPECT_EQ(journal, (std::vector<std::string>{"child:down", "child:exit", "child:up"}));
    journal.clear();
    moveTo({20, 20});
    EXPECT_EQ(journal, (std::vector<std::string>{"panel:exit"}));
}

TEST_F(EventSystemTest, ADragStartsPastTheThresholdAndTakesThePressFromAButtonBelow) {
    auto* c = canvas();
    auto* area = image("area", c, {0, 0}, {800, 800});
    auto* dragger = area->gameObject()->AddComponent<Dragger>();
    int clicks = 0;
    // The button is a child of the dragging area, so a press on it can still become a drag of the
    // area.
    button("button", area, {0, 0}, {200, 200}, &clicks);

    // Small wobbles are still a tap.
    press(centre);
    // The offset (4, 3) is 5 pixels long, which is short enough to stay a click.
    moveTo(centre + Vector2(4, 3));
    release(centre + Vector2(4, 3));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dragger->began, 0);

    drag(centre, centre + Vector2(0, 300), 10);
    EXPECT_EQ(dragger->began, 1);
    EXPECT_EQ(dragger->ended, 1);
    EXPECT_EQ(clicks, 1) << "a drag that started on the button is not a click";
    float moved = 0;
    for (Vector2 d : dragger->deltas) moved += d.y;
    EXPECT_NEAR(moved, 300, 1e-3) << "every move counts, the one that crossed the threshold too";
}

TEST_F(EventSystemTest, NothingHappensWhenTheEventSystemIsOff) {
    int clicks = 0;
    button("b", canvas(), {0, 0}, {200, 200}, &clicks);
    // The tap below therefore reaches no button, while the question whether the pointer is over
    // the interface keeps answering yes.
    EventSystem::current().setEnabled(false);
    tap(centre);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject()) << "the world must still not take it";
}

} // namespace
