// The interface's tween shortcuts.

#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTween.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

using namespace Ostrel::Platform;

namespace {

// Each test builds elements under a canvas, starts tweens on them and moves time forward through
// driver, then reads the elements back. Together they cover tweens that run to their end, tweens
// killed half way through their target, and a tween whose element is destroyed under it.
class UiTweenTest : public Ostrel::Testing::UiTest {};

TEST_F(UiTweenTest, ShortcutsReachTheirEndValuesOnTime) {
    auto* c = canvas();
    auto* bar = image("bar", c, {0, 0}, {400, 40});
    bar->setType(Image::Type::Filled);
    bar->setFillAmount(0);
    auto* text = element("text", c, {0, 0}, {200, 50})->gameObject()->AddComponent<Label>();
    auto* page = element("page", c, {0, 0}, {1080, 1920});
    auto* slider = image("slider", c, {0, -300}, {400, 40})->gameObject()->AddComponent<Slider>();
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    UiTween::FillAmount(bar, 0.6f, 1.0f).SetEase(Ease::Linear);
    UiTween::Fade(text, 0.0f, 0.5f);
    UiTween::ColorTo(bar, Color::red(), 0.5f);
    // Two tweens share this page, one for each axis, so neither may write the other's coordinate
    // or the final (-2160, 12) is lost.
    UiTween::AnchorPosX(page, -2160, 0.2f).SetEase(Ease::OutElastic);
    UiTween::AnchorPosY(page, 12, 0.2f);
    UiTween::Value(slider, 0.8f, 0.5f);
    driver.advanceSeconds(0.5);
    EXPECT_NEAR(bar->fillAmount(), 0.3f, 0.02f) << "linear: half way";
    // This brings the total to 1.1 seconds, past the longest tween of 1.0, so end values are
    // compared exactly and not within a tolerance.
    driver.advanceSeconds(0.6);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.6f);
    EXPECT_FLOAT_EQ(text->alpha(), 0.0f);
    EXPECT_EQ(bar->color(), Color::red());
    EXPECT_EQ(page->anchoredPosition(), Vector2(-2160, 12));
    EXPECT_FLOAT_EQ(slider->value(), 0.8f);
    EXPECT_GT(heard.size(), 5u) << "the slider's listeners hear it move";
}

TEST_F(UiTweenTest, KillingByTheElementsTransformStopsItsAnchoredMoves) {
    auto* panel = element("panel", canvas(), {0, 0}, {200, 200});
    UiTween::AnchorPos(panel, {500, 0}, 1.0f);
    Tween::Scale(panel->transform(), 0.0f, 1.0f);
    driver.advanceSeconds(0.25);
    // The count of 2 shows that the anchored move, though started on the RectTransform, is filed
    // under the same target as the plain scale tween.
    EXPECT_EQ(Tween::KillTarget(panel->transform()), 2);
    const Vector2 stopped = panel->anchoredPosition();
    driver.advanceSeconds(1.0);
    EXPECT_EQ(panel->anchoredPosition(), stopped);
    EXPECT_GT(stopped.x, 0);
    EXPECT_LT(stopped.x, 500);
}

TEST_F(UiTweenTest, ATweenOfADestroyedElementStopsWithoutTouchingIt) {
    auto* bar = image("bar", canvas(), {0, 0}, {400, 40});
    UiTween::FillAmount(bar, 0.0f, 1.0f);
    driver.advanceSeconds(0.2);
    // The fill tween still has 0.8 of its 1 second to run here, so the next advance steps it with
    // its image gone.
    Object::Destroy(bar->gameObject());
    driver.advanceSeconds(1.0); // must not crash or log
    EXPECT_EQ(log.count(LogType::Error), 0);
}

} // namespace
