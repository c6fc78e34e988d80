// A whole panel built the way the game builds its screens, drawn headless and
// worked by a scripted pointer.

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/text/LocalizationSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizeStringEvent.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Ostrel::Platform;

namespace {

// Builds a complete panel out of UI components and checks it by pixel colour, by component state
// and by coordinate conversion. The fixture's constructor wires the parts together: the slider's
// changes go straight to the fill bar, clicks are noted in plays or picked, and the switch changes
// the locale, which the title's binding turns into new text. Pointer steps are queued ahead, each
// with its own time, and take effect while the driver advances, so a test schedules first, then
// advances, then asserts.
const Color panelColor = Color::FromBytes(40, 60, 120);
const Color fillColor = Color::FromBytes(250, 200, 40);

// The panel, 800 x 1400 in the middle, in reference pixels from the top-left
// as a script names them (the surface's own coordinates):
//   title          centre y 370                  play button   centre (540, 600)
//   slider         y 720..750, x 290..790         fill bar      y 820..860, x 290..790
//   list view      y 900..1300, 8 rows of 100     locale switch centre (860, 360)
class DemoPanelTest : public Ostrel::Testing::UiTest {
protected:
    DemoPanelTest() {
        // The locale is set through a static call, not on the fixture, and the pointer test
        // switches it to "tr"; choosing "en" here makes the title start as "Level 1" whichever
        // test ran before.
        LocalizationSettings::SetSelectedLocale("en");
        auto* c = canvas("menu", "Dot", 100);
        panel = image("panel", c, {0, 0}, {800, 1400}, panelColor);

        title = element("title", panel, {0, -60}, {700, 100}, {0.5f, 1.0f})->gameObject()->AddComponent<Label>();
        title->setAlignment(TextAnchor::MiddleCenter);
        title->setFontSize(64);
        title->setBold(true);
        title->gameObject()->AddComponent<Shadow>()->setOffset({4, -4});
        auto* binding = title->gameObject()->AddComponent<LocalizeStringEvent>();
        binding->bindLabel(title);
        binding->setStringReference("UI", "level");
        // The argument fills the number in the localised text, so the same reference reads "Level
        // 1" in English and "Seviye 1" in Turkish.
        binding->stringReference().SetArguments(1);

        auto* play = image("play", panel, {0, -280}, {300, 120}, Color::FromBytes(60, 180, 80), {0.5f, 1.0f});
        play->gameObject()->AddComponent<Button>()->onClick.AddListener([this] { ++plays; });
        auto* playText = element("text", play, {0, 0}, {300, 120})->gameObject()->AddComponent<Label>();
        playText->setAlignment(TextAnchor::MiddleCenter);
        auto* playBinding = playText->gameObject()->AddComponent<LocalizeStringEvent>();
        playBinding->bindLabel(playText);
        playBinding->setStringReference("UI", "play");

        auto* track = image("slider", panel, {0, -460}, {500, 30}, Color::FromBytes(20, 20, 30), {0.5f, 1.0f});
        slider = track->gameObject()->AddComponent<Slider>();
        auto* sliderFill = image("fill", track, {0, 0}, {0, 0}, Color::white());
        // The fill is created with size zero and takes its extent from the track it is stretched
        // over, not from numbers given here.
        sliderFill->rectTransform()->stretchToParent();
        slider->setFillRect(sliderFill->rectTransform());

        bar = image("bar", panel, {0, -560}, {500, 40}, fillColor, {0.5f, 1.0f});
        bar->setType(Image::Type::Filled);
        bar->setFillMethod(Image::FillMethod::Horizontal);
        bar->setFillAmount(0.0f);
        // The slider's value is used as the fill fraction unchanged, which needs a 0..1 range:
        // 0.75 fills 375 of the bar's 500 units.
        slider->onValueChanged.AddListener([this](float v) { bar->setFillAmount(v); });

        auto* view = image("list", panel, {0, -140}, {500, 400}, Color::FromBytes(10, 10, 20));
        list = view->gameObject()->AddComponent<ScrollRect>();
        list->setHorizontal(false);
        list->setMovementType(ScrollRect::MovementType::Clamped);
        // With no inertia and clamped movement the content stays where the drag leaves it, so a
        // later tap can count on a known row being under the pointer.
        list->setInertia(false);
        // Anchored to the view's top edge with height 0. The fitter below sets the height to what
        // the layout group asks for, 8 rows of 100 = 800; the view shows 400 of that, which leaves
        // 400 to scroll.
        content = element("content", view, {0, 0}, {500, 0}, {0.5f, 1.0f});
        content->gameObject()->AddComponent<VerticalLayoutGroup>()->setChildForceExpandHeight(false);
        content->gameObject()->AddComponent<ContentSizeFitter>()->setVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        for (int i = 0; i < 8; ++i) {
            auto* row = image("row" + std::to_string(i), content, {0, 0}, {500, 100},
                              i % 2 ? Color::FromBytes(70, 70, 90) : Color::FromBytes(90, 90, 110));
            // i is captured by value, so each row reports its own zero-based index, while its
            // label shows i + 1: "Row 4" reports 3.
            row->gameObject()->AddComponent<Button>()->onClick.AddListener([this, i] { picked.push_back(i); });
            auto* label = element("label", row, {0, 0}, {480, 100})->gameObject()->AddComponent<Label>();
            label->setText("Row <b>" + std::to_string(i + 1) + "</b>");
            label->setAlignment(TextAnchor::MiddleLeft);
        }
        list->setContent(content);

        auto* flag = image("locale", panel, {-40, -60}, {80, 80}, Color::white(), {1.0f, 1.0f});
        auto* toggle = flag->gameObject()->AddComponent<Toggle>();
        toggle->onValueChanged.AddListener(
            [](bool turkish) { LocalizationSettings::SetSelectedLocale(turkish ? "tr" : "en"); });
    }

    // One scripted step of the primary pointer, seconds from now, at reference pixels (top-left).
    void at(double seconds, ScriptedInput::Action action, float x, float y) {
        // Turns the relative time into an absolute one at the moment of the call, so steps
        // scheduled together, with no advance between them, share the same starting point.
        ScriptedInput::Schedule(Time::realtimeSinceStartupAsDouble() + seconds, action, x, y);
    }
    void tapAt(double seconds, float x, float y) {
        at(seconds, ScriptedInput::Action::Down, x, y);
        at(seconds + 0.05, ScriptedInput::Action::Up, x, y);
    }
    void shot(const std::string& name) {
        std::filesystem::create_directories(OSTREL_UI_SHOTS);
        // A failed save is reported without ending the test, so the checks after it still run.
        EXPECT_TRUE(drawn().savePng(std::string(OSTREL_UI_SHOTS) + "/" + name));
    }
    // Surface columns of the fill bar's row that show its colour.
    int barColumns() { return countRow(840, 250, 830, fillColor, 0.08f); }

    Image* panel = nullptr;
    Label* title = nullptr;
    Slider* slider = nullptr;
    Image* bar = nullptr;
    ScrollRect* list = nullptr;
    RectTransform* content = nullptr;
    int plays = 0;
    // Zero-based indices of the clicked rows, in the order of the clicks.
    std::vector<int> picked;
};

TEST_F(DemoPanelTest, ThePanelDrawsItsParts) {
    driver.advance(1);
    shot("ui_demo_start.png");
    EXPECT_TRUE(near(backend().pixelColor(200, 300), panelColor)) << "the panel's background";
    EXPECT_TRUE(near(backend().pixelColor(20, 20), Color::black())) << "the world's black around it";
    EXPECT_EQ(title->text(), "Level 1");
    int ink = 0;
    // The panel's own red is 40/255, about 0.16, so a column above 0.8 can only come from
    // something drawn over it.
    for (int x = 300; x < 780; ++x) ink += backend().pixelColor(x, 370).r > 0.8f ? 1 : 0;
    EXPECT_GT(ink, 20) << "the title's letters cross its middle line";
    EXPECT_EQ(barColumns(), 0) << "the bar starts empty";
    EXPECT_FLOAT_EQ(content->rect().height, 800) << "the list grew with its rows";
    // Unscrolled, the content reaches from y 900 to 1700, so the fifth row would cover y
    // 1300..1400 if the view, which ends at 1300, did not cut it off.
    EXPECT_TRUE(near(backend().pixelColor(540, 1350), panelColor)) << "rows beyond the list's view are clipped";
}

TEST_F(DemoPanelTest, ThePanelFollowsAScriptedPointer) {
    tapAt(0.1, 540, 600);                                // play
    at(0.3, ScriptedInput::Action::Down, 290, 735);      // slider, from its start...
    at(0.35, ScriptedInput::Action::Move, 500, 735);
    // The track starts at x 290 and is 500 wide, so 3/4 lies at 290 + 375 = 665.
    at(0.4, ScriptedInput::Action::Move, 665, 735);      // ... to 3/4
    at(0.45, ScriptedInput::Action::Up, 665, 735);
    at(0.6, ScriptedInput::Action::Down, 540, 1250);     // the list, from row 4, dragged up by 300
    // Ten moves of 30 pixels, 20 ms apart, end at y 950 just before the release. The 300 in total
    // stays below the 400 the list can scroll, so clamping does not shorten it.
    for (int i = 1; i <= 10; ++i) at(0.6 + 0.02 * i, ScriptedInput::Action::Move, 540, 1250 - 30.0f * i);
    at(0.85, ScriptedInput::Action::Up, 540, 950);
    // Row index 3 covered y 1200..1300 before the drag and covers 900..1000 after it, so this tap
    // hits the very row the drag began on.
    tapAt(1.5, 540, 950);                                // the row now at the view's top
    tapAt(1.8, 860, 360);                                // the language switch
    // The last scheduled step is the release at 1.85 s; the time has to run past it or the locale
    // switch would not have happened yet.
    driver.advanceSeconds(2.5);

    EXPECT_EQ(plays, 1);
    EXPECT_NEAR(slider->value(), 0.75f, 0.01f);
    EXPECT_NEAR(bar->fillAmount(), 0.75f, 0.01f);
    EXPECT_NEAR(content->anchoredPosition().y, 300, 1.0f);
    // The drag also pressed and released on row index 3. Had it counted as a click, the list would
    // hold 3 twice.
    EXPECT_EQ(picked, (std::vector<int>{3})) << "dragging picked nothing; the tap picked row 4";
    EXPECT_EQ(title->text(), "Seviye 1");
    shot("ui_demo_after.png");
    EXPECT_NEAR(barColumns(), 375, 3) << "three quarters of the 500-wide bar";
}

TEST_F(DemoPanelTest, APanelElementConvertsToTheWorldThroughTheCamera) {
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->transform()->setPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    // The size is half the visible height: 2 x 9.6 = 19.2 units over 1920 pixels gives the 100.
    camera->setOrthographicSize(9.6f); // 100 screen pixels a world unit on the reference screen

    auto world = RectTransformUtility::CanvasToWorldPoint(panel->rectTransform(), camera);
    // Ends the test here when there is no result, since the next lines dereference it.
    ASSERT_TRUE(world);
    EXPECT_NEAR(world->x, 0, 1e-3);
    EXPECT_NEAR(world->y, 0, 1e-3);
    auto play = RectTransformUtility::CanvasToWorldPoint(panel->transform()->Find("play")->gameObject()->GetComponent<RectTransform>(), camera);
    ASSERT_TRUE(play);
    EXPECT_NEAR(play->y, (960 - 540) / 100.0f, 1e-3) << "its pivot: the top edge, surface y 540";
    // Without a camera the conversion gives an empty result instead of a point.
    EXPECT_FALSE(RectTransformUtility::CanvasToWorldPoint(panel->rectTransform(), nullptr));

    // And back: a board cell at world (2, -3) over the panel's space.
    auto local = RectTransformUtility::WorldToLocalPoint(panel->rectTransform(), camera, {2, -3, 0});
    ASSERT_TRUE(local);
    // Local coordinates start at the panel's centre, which lies at the world origin, so 100 pixels
    // a unit turns (2, -3) into (200, -300).
    EXPECT_NEAR(local->x, 200, 1e-2);
    EXPECT_NEAR(local->y, -300, 1e-2);
}

} // namespace
