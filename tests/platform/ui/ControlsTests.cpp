// Buttons, toggles and sliders, and their listener lists.

#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Ostrel::Platform;

namespace {

// Drives controls as a player would, with taps, presses and drags at screen points, and as game
// code would, through their setters. Each test builds its elements on the canvas, adds the control
// as a component, and attaches listeners that append to a local list. Comparing that list shows
// which changes were reported, in what order, and which stayed silent. Menu stands in for a scene
// object whose methods are bound to a button.
class ControlsTest : public Ostrel::Testing::UiTest {
protected:
    // The screen point of an element placed at {0, 0} on the canvas, so a tap here hits the
    // control under test.
    const Vector2 centre{540, 960};
};

// Records each page it is asked to open, so a test can read back which bindings ran and with what
// argument.
struct Menu : Component {
    std::vector<int> opened;
    void Open(int page) { opened.push_back(page); }
    void OpenFirst() { opened.push_back(0); }
};

TEST_F(ControlsTest, AToggleSetFromCodeNotifiesOnlyWhenAskedTo) {
    auto* img = image("toggle", canvas(), {0, 0}, {100, 100});
    auto* toggle = img->gameObject()->AddComponent<Toggle>();
    auto* tick = image("tick", img, {0, 0}, {50, 50});
    // From here on the tick's enabled state follows the toggle's value, with or without
    // notification.
    toggle->setGraphic(tick);
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });

    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(tick->enabled());
    EXPECT_TRUE(heard.empty());

    toggle->setIsOn(true); // no change
    EXPECT_TRUE(heard.empty());
    // A real change made from code notifies, just as a click does.
    toggle->setIsOn(false);
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    EXPECT_FALSE(tick->enabled());

    tap(centre); // a click flips it and notifies
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    // The second tap has to leave heard at two entries, because a control that is not interactable
    // ignores clicks.
    toggle->setInteractable(false);
    tap(centre);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(ControlsTest, ASliderClampsItsValueAndFollowsThePointer) {
    auto* background = image("slider", canvas(), {0, 0}, {400, 40});
    auto* slider = background->gameObject()->AddComponent<Slider>();
    auto* fill = element("fill", background, {0, 0}, {0, 0});
    fill->stretchToParent();
    slider->setFillRect(fill);
    slider->setMinValue(10);
    slider->setMaxValue(20);
    std::vector<float> heard;
    // Added after the range is set, so the list holds only what happens from here on.
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    struct Row {
        float set, expected;
    };
    // Covers values inside, above and below the range of 10 to 20. The 10 after -3 is already the
    // clamped value, so it adds no entry to heard.
    for (Row row : {Row{15, 15}, Row{25, 20}, Row{-3, 10}, Row{10, 10}, Row{12.5f, 12.5f}}) {
        slider->setValue(row.set);
        EXPECT_FLOAT_EQ(slider->value(), row.expected) << row.set;
    }
    EXPECT_EQ(heard, (std::vector<float>{15, 20, 10, 12.5f})) << "setting 10 again is no change";
    // The fill shows the value as a share of the range: (12.5 - 10) / 10 = 0.25.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);

    // Switching to whole numbers rounds the current 12.5 to 12 at once and reports it as a change.
    slider->setWholeNumbers(true);
    EXPECT_FLOAT_EQ(slider->value(), 12);
    slider->SetValueWithoutNotify(17);
    EXPECT_EQ(heard.size(), 5u) << "12 was heard (rounding), 17 not";

    // A press sets the value where it lands, a drag follows; past the end it stays at the end.
    slider->setWholeNumbers(false);
    // The slider is 400 wide and centred here, so 100 to the right is 300 / 400 of the way: 10 +
    // 0.75 * 10 = 17.5. Whole numbers had to be off again for this value to survive.
    press(centre + Vector2(100, 0)); // 3/4 along
    EXPECT_FLOAT_EQ(slider->value(), 17.5f);
    moveTo(centre + Vector2(-100, 0));
    EXPECT_FLOAT_EQ(slider->value(), 12.5f);
    moveTo(centre + Vector2(-900, 0));
    release(centre + Vector2(-900, 0));
    EXPECT_FLOAT_EQ(slider->value(), 10);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.0f);
}

TEST_F(ControlsTest, ClickListenersRunInOrderAndCanBeRemoved) {
    auto* img = image("button", canvas(), {0, 0}, {200, 100});
    auto* button = img->gameObject()->AddComponent<Button>();
    auto* menu = GameObject::Create("menu")->AddComponent<Menu>();
    std::vector<int> order;
    // A lambda can't be compared with another, so AddListener returns a handle for removing it
    // later. Listeners bound to a method are removed by naming the object and the method.
    const auto first = button->onClick.AddListener([&] { order.push_back(1); });
    button->onClick.AddListener(menu, &Menu::OpenFirst);
    // The argument 7 is stored with the binding and passed on every click.
    button->onClick.AddPersistentListener(menu, &Menu::Open, 7);
    button->onClick.AddListener([&] { order.push_back(3); });
    tap(centre);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    EXPECT_EQ(menu->opened, (std::vector<int>{0, 7}));

    button->onClick.RemoveListener(first);
    button->onClick.RemoveListener(menu, &Menu::OpenFirst);
    // Only the second lambda and the persistent binding are left, so this adds a 3 and a 7.
    button->Press();
    EXPECT_EQ(order, (std::vector<int>{1, 3, 3}));
    EXPECT_EQ(menu->opened, (std::vector<int>{0, 7, 7}));
    button->onClick.RemoveAllListeners(); // the scene's binding stays
    button->Press();
    EXPECT_EQ(menu->opened, (std::vector<int>{0, 7, 7, 7}));
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(ControlsTest, ACopiedButtonKeepsItsBindingsToItsOwnTreeButNotRuntimeListeners) {
    auto* c = canvas();
    auto* panel = element("panel", c, {0, 0}, {400, 400});
    // The menu sits on the panel that gets copied, while outside does not. The two bindings below
    // therefore cover a target inside the copied tree and one beyond it.
    auto* menu = panel->gameObject()->AddComponent<Menu>();
    auto* outside = GameObject::Create("outside")->AddComponent<Menu>();
    auto* img = image("button", panel, {0, 0}, {200, 100});
    auto* button = img->gameObject()->AddComponent<Button>();
    button->onClick.AddPersistentListener(menu, &Menu::Open, 1);
    button->onClick.AddPersistentListener(outside, &Menu::Open, 2);
    int runtime = 0;
    button->onClick.AddListener([&] { ++runtime; });

    GameObject* copy = Object::Instantiate(panel->gameObject(), c->transform());
    auto* copiedButton = copy->GetComponentInChildren<Button>();
    auto* copiedMenu = copy->GetComponent<Menu>();
    ASSERT_NE(copiedButton, button);
    copiedButton->Press();
    EXPECT_EQ(copiedMenu->opened, (std::vector<int>{1})) << "re-pointed at the copy's menu";
    // The original menu hears nothing, since the copy no longer points to it.
    EXPECT_TRUE(menu->opened.empty());
    EXPECT_EQ(outside->opened, (std::vector<int>{2})) << "a target outside the copy stays";
    // Listeners added at run time are not copied, so the counter stays at zero.
    EXPECT_EQ(runtime, 0);

    // A persistent target that is gone is skipped.
    Object::Destroy(outside->gameObject());
    driver.advance(1);
    copiedButton->Press();
    // Only the binding to the copy's own menu runs and adds a second 1. From here outside must not
    // be read, because its object has been destroyed.
    EXPECT_EQ(copiedMenu->opened, (std::vector<int>{1, 1}));
}

TEST_F(ControlsTest, AnEventTriggerHandsOnPressAndReleaseBesideTheButton) {
    auto* img = image("tab", canvas(), {0, 0}, {200, 100});
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Sits on the same object as the button. One tap has to reach both, and neither may swallow
    // the event for the other.
    auto* trigger = img->gameObject()->AddComponent<EventTrigger>();
    std::vector<std::string> heard;
    trigger->onPointerDown.AddListener([&](PointerEventData&) { heard.push_back("down"); });
    trigger->onPointerUp.AddListener([&](PointerEventData&) { heard.push_back("up"); });
    tap(centre);
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(clicks, 1);
}

} // namespace
