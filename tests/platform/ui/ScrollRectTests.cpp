// The scroll view: dragging, its limits, inertia, the normalised position
// and the viewport's clipping.

#include "platform/ui/Button.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

using namespace Ostrel::Platform;

namespace {

// A 400 x 400 viewport at the screen centre over a 12-row list, 100 a row.
class ScrollRectTest : public Ostrel::Testing::UiTest {
protected:
    ScrollRectTest() {
        auto* c = canvas();
        auto* view = image("view", c, {0, 0}, {400, 400}, Color::black());
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->setHorizontal(false);
        content = element("content", view, {0, 0}, {400, 1200}, {0.5f, 1.0f});
        auto* group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
        group->setChildForceExpandHeight(false);
        for (int i = 0; i < 12; ++i) {
            auto* row = image("row" + std::to_string(i), content, {0, 0}, {400, 100});
            row->gameObject()->AddComponent<Button>()->onClick.AddListener([this, i] { clicked.push_back(i); });
        }
        scroll->setContent(content);
        driver.advance(1);
    }
    float y() const { return content->anchoredPosition().y; }
    // Drags up (content moves up) by `pixels`, in steps of 20.
    void dragUp(float pixels) { drag(centre, centre + Vector2(0, pixels), std::max(1, int(std::abs(pixels) / 20))); }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<int> clicked;
    const Vector2 centre{540, 960};
};

TEST_F(ScrollRectTest, AClampedListStopsAtItsFirstAndLastRows) {
    scroll->setMovementType(ScrollRect::MovementType::Clamped);
    scroll->setInertia(false);
    dragUp(300);
    EXPECT_NEAR(y(), 300, 1e-3);
    dragUp(2000);
    EXPECT_NEAR(y(), 800, 1e-3) << "1200 of rows in a 400 view";
    dragUp(-5000);
    EXPECT_NEAR(y(), 0, 1e-3);
    EXPECT_TRUE(clicked.empty()) << "drags are not clicks";
}

TEST_F(ScrollRectTest, TheNormalisedPositionRunsFromOneAtTheTopToZeroAtTheBottom) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    scroll->setVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(y(), 600, 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4);
    scroll->setVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(y(), 800, 1e-3);
    driver.advance(1);
    std::vector<Vector2> heard;
    scroll->onValueChanged.AddListener([&](Vector2 p) { heard.push_back(p); });
    scroll->setVerticalNormalizedPosition(1.0f);
    driver.advance(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard[0].y, 1.0f);

    // A list shorter than its view stays put and reads as its start.
    content->setSizeDelta({400, 300});
    content->GetComponent<VerticalLayoutGroup>()->setEnabled(false);
    dragUp(200);
    driver.advanceSeconds(1.0);
    EXPECT_NEAR(y(), 0, 0.5f);
}

TEST_F(ScrollRectTest, AnElasticListPullsPastItsEndWithResistanceAndSpringsBack) {
    scroll->setMovementType(ScrollRect::MovementType::Elastic);
    press(centre);
    for (int i = 1; i <= 10; ++i) moveTo(centre - Vector2(0, 30.0f * i)); // 300 down, past the top
    EXPECT_LT(y(), -20);
    EXPECT_GT(y(), -300) << "it resists";
    release(centre - Vector2(0, 300));
    driver.advanceSeconds(1.0);
    EXPECT_NEAR(y(), 0, 0.5f);
}

TEST_F(ScrollRectTest, AFlickKeepsTheListMovingAndItSlowsToAStop) {
    scroll->setMovementType(ScrollRect::MovementType::Clamped);
    press(centre);
    for (int i = 1; i <= 4; ++i) moveTo(centre + Vector2(0, 40.0f * i));
    release(centre + Vector2(0, 160));
    const float atRelease = y();
    driver.advance(5);
    const float soon = y();
    EXPECT_GT(soon, atRelease + 20) << "it carries on after the pointer let go";
    driver.advanceSeconds(6.0);
    const float settled = y();
    driver.advance(10);
    EXPECT_FLOAT_EQ(y(), settled) << "and comes to rest";
    EXPECT_LE(settled, 800.0f + 1e-3f);
    EXPECT_EQ(scroll->velocity(), Vector2::zero());
}

TEST_F(ScrollRectTest, TheViewportClipsItsRowsForDrawingAndForThePointer) {
    EXPECT_NE(scroll->GetComponent<RectMask2D>(), nullptr) << "a viewport without a mask gets one";
    // Row 5 lies at 500..600 below the top: outside the 400 view.
    const Vector2 belowView = centre - Vector2(0, 250);
    EXPECT_TRUE(EventSystem::RaycastAll(belowView).empty());
    tap(belowView);
    EXPECT_TRUE(clicked.empty());
    tap(centre + Vector2(0, 150)); // row 0
    EXPECT_EQ(clicked, (std::vector<int>{0}));

    // Scrolled down 500: row 5 at the top of the view now.
    scroll->setMovementType(ScrollRect::MovementType::Clamped);
    scroll->setInertia(false);
    dragUp(500);
    tap(centre + Vector2(0, 150));
    EXPECT_EQ(clicked, (std::vector<int>{0, 5}));

    // Only the view's 400 rows of pixels show, though the list is 1200 tall.
    for (auto* row : content->gameObject()->GetComponentsInChildren<Image>()) row->setColor(Color::white());
    drawn();
    int lit = 0;
    for (int y = 0; y < 1920; ++y) lit += near(backend().pixelColor(540, y), Color::white()) ? 1 : 0;
    EXPECT_NEAR(lit, 400, 1);
}

} // namespace
