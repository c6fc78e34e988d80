// The small widgets of the interface: the tab bar's moves, buttons that lock
// themselves after a click, press scaling, and the element-to-world query.

#include "events/HapticManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineTest.h"
#include "support/EventSpy.h"
#include "ui/ButtonController.h"
#include "ui/ButtonResize.h"
#include "ui/ScreenToCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Ostrel::Testing {
namespace {
using namespace Platform;
using UserInterface::ButtonController;

// Adds nothing to the engine fixture; each test builds the few objects it needs.
class Widgets : public EngineTest {};

// Builds a bar of five tabs 210 apart, from x -420 to 420, wires it to a ButtonController and lets
// one frame pass. The order of tabs is the index used by the cases and by the resting places.
class TabBar : public EngineTest {
protected:
    TabBar() {
        driver.setFrameSeconds(1.0 / 60.0);
        GameObject* bar = RectTransform::Create("MainButtons")->gameObject();
        // Kept inactive until the slide and all the buttons are set, so the controller does not
        // come alive with empty fields.
        bar->SetActive(false);
        controller = bar->AddComponent<ButtonController>();
        controller->slide = RectTransform::Create("Slide", bar->transform());
        const char* names[] = {"Shop", "Leader", "Middle", "Team", "Settings"};
        for (int i = 0; i < 5; ++i) {
            RectTransform* tab = RectTransform::Create(names[i], bar->transform());
            tab->setAnchoredPosition({(i - 2) * 210.0f, 0});
            Button* button = tab->gameObject()->AddComponent<Button>();
            // The label must be created before the icon: the helpers below find them as child 0
            // and child 1.
            RectTransform::Create("Label", tab->transform())->gameObject()->SetActive(false);
            // Half size is the scale an unselected icon is expected to return to.
            RectTransform::Create("Icon", tab->transform())->transform()->setLocalScale({0.5f, 0.5f, 1});
            tabs.push_back(button);
            controller->mainButtons.push_back(button);
        }
        controller->shopButton = tabs[0];
        controller->leaderButton = tabs[1];
        controller->middleButton = tabs[2];
        controller->teamButton = tabs[3];
        controller->settingsButton = tabs[4];
        bar->SetActive(true);
        driver.advance(1);
    }
    static RectTransform* Icon(Button* tab) { return RectTransform::Of(tab->transform()->GetChild(1)->gameObject()); }
    // Reads the label's own switch, without regard to whether its parents are active.
    static bool Label(Button* tab) { return tab->transform()->GetChild(0)->gameObject()->activeSelf(); }

    ButtonController* controller = nullptr;
    std::vector<Button*> tabs;
};

// All cases run on the same bar without a reset, so every selection after the first must also send
// the previously raised tab back to rest.
TEST_F(TabBar, TheSelectedTabRisesAndTheOthersRest) {
    struct Case {
        int clicked;
        bool isSound;
        Vector2 selectedAt;
        float selectedScale;
    };
    // Where each tab's icon rests when another one is selected.
    const Vector2 resting[] = {{25.6f, 83}, {16.5f, 83}, {0, 91}, {-24, 83}, {-19, 69.3f}};
    for (const Case& c : std::vector<Case>{{2, true, {0, 300}, 0.95f}, {4, false, {-70, 240}, 0.7f},
                                           {0, true, {70, 240}, 0.7f}, {1, false, {0, 240}, 0.7f},
                                           {3, true, {0, 240}, 0.7f}}) {
        SCOPED_TRACE(tabs[c.clicked]->gameObject()->name());
        // New spies for each case, so the counts below belong to one selection.
        EventSpy sound(Sound::SoundManagerEvents::OnButtonSFX);
        EventSpy haptic(Haptic::HapticManagerEvents::OnHaptic);
        ButtonController::OnMainButtons.raise(tabs[c.clicked], c.isSound);
        driver.advanceSeconds(0.9); // the moves, the growth and the punch
        for (int i = 0; i < 5; ++i) {
            const bool selected = i == c.clicked;
            const Vector2 at = selected ? c.selectedAt : resting[i];
            EXPECT_NEAR(Icon(tabs[i])->anchoredPosition().x, at.x, 1e-3) << i;
            EXPECT_NEAR(Icon(tabs[i])->anchoredPosition().y, at.y, 1e-3) << i;
            EXPECT_NEAR(Icon(tabs[i])->transform()->localScale().x, selected ? c.selectedScale : 0.5f, 1e-3) << i;
            EXPECT_EQ(Label(tabs[i]), selected) << i;
        }
        // The slide stops at the selected tab's own x: tab 4 gives (4 - 2) * 210 = 420, tab 0
        // gives -420.
        EXPECT_FLOAT_EQ(controller->slide->anchoredPosition().x, (c.clicked - 2) * 210.0f);
        // The sound follows the flag passed with the event, while the soft haptic comes once
        // either way.
        EXPECT_EQ(sound.count(), c.isSound ? 1u : 0u);
        EXPECT_EQ(haptic.calls(), (std::vector<std::tuple<Enums::HapticTypes>>{{Enums::HapticTypes::Soft}}));
    }
}

// Starts from the button's click instead of the event, so it fails if the controller has not
// attached itself to the tab. The click is expected to ask for the sound as well.
TEST_F(TabBar, APressedTabHighlightsItselfWithTheClick) {
    EventSpy sound(Sound::SoundManagerEvents::OnButtonSFX);
    tabs[3]->onClick.Invoke();
    driver.advanceSeconds(0.9);
    EXPECT_TRUE(Label(tabs[3]));
    EXPECT_NEAR(Icon(tabs[3])->anchoredPosition().y, 240.0f, 1e-3);
    EXPECT_EQ(sound.count(), 1u);
}

TEST_F(Widgets, ASelfLockingButtonTakesOneClickUntilItsDelayHasPassed) {
    driver.setFrameSeconds(1.0 / 60.0);
    GameObject* object = GameObject::Create("Controller");
    object->SetActive(false);
    auto* controller = object->AddComponent<ButtonController>();
    Button* play = RectTransform::Create("Play")->gameObject()->AddComponent<Button>();
    int launched = 0;
    play->onClick.AddListener([&launched] { ++launched; });
    // Both the list and the delay are set while the object is inactive, so they are in place when
    // the controller starts.
    controller->buttons = {play};
    controller->delay = 1.0f;
    object->SetActive(true);
    driver.advance(1);

    // A click reaches a button only while it is interactable, as the event system passes it.
    const auto click = [play] {
        if (play->interactable()) play->onClick.Invoke();
    };
    click();
    driver.advanceSeconds(0.2);
    click();
    EXPECT_EQ(launched, 1);
    EXPECT_FALSE(play->interactable());
    // Now 1.1 s after the first click, past the delay of 1 s. Had the refused click at 0.2 s
    // restarted the delay, the button would stay locked until 1.2 s.
    driver.advanceSeconds(0.9);
    EXPECT_TRUE(play->interactable());
    click();
    EXPECT_EQ(launched, 2);
}

TEST_F(Widgets, PressScalingOnlyForAButtonThatCanBePressed) {
    for (bool interactable : {true, false}) {
        SCOPED_TRACE(interactable);
        GameObject* object = RectTransform::Create("Button")->gameObject();
        auto* button = object->AddComponent<Button>();
        button->setInteractable(interactable);
        auto* resize = object->AddComponent<UserInterface::ButtonResize>();
        EventSpy sound(Sound::SoundManagerEvents::OnButtonSFX);
        EventSpy haptic(Haptic::HapticManagerEvents::OnHaptic);
        PointerEventData data;
        resize->OnPointerDown(data);
        // Compared before any frame has passed, so the scale must change within the call, not
        // through an animation.
        EXPECT_EQ(object->transform()->localScale(), interactable ? Vector3(0.9f, 0.9f, 0.9f) : Vector3::one());
        resize->OnPointerUp(data);
        EXPECT_EQ(object->transform()->localScale(), Vector3::one());
        // Counted over the press and the release together: one sound and one haptic for the pair,
        // none for a button that cannot be pressed.
        EXPECT_EQ(sound.count(), interactable ? 1u : 0u);
        EXPECT_EQ(haptic.count(), interactable ? 1u : 0u);
    }
}

TEST_F(Widgets, AnElementThatCannotBeProjectedAnswersTheOrigin) {
    // No converter at all, then one without a camera, then no element.
    RectTransform* element = RectTransform::Create("Goal");
    // Placed away from the origin, so a zero answer cannot be mistaken for the element's own
    // position.
    element->setAnchoredPosition({300, 200});
    // Nothing is attached to the event yet, so the zero has to come from the raise itself.
    EXPECT_EQ(UserInterface::ScreenToCanvas::OnConvertSceneToCanvas.raise(element), Vector3::zero());
    auto* converter = GameObject::Create("Converter")->AddComponent<UserInterface::ScreenToCanvas>();
    EXPECT_EQ(UserInterface::ScreenToCanvas::OnConvertSceneToCanvas.raise(element), Vector3::zero());
    // Called on the converter directly, so the null element is answered by the method and not by
    // the event.
    EXPECT_EQ(converter->GetWorldPositionOfCanvasElement(nullptr), Vector3::zero());
}

} // namespace
} // namespace Ostrel::Testing
