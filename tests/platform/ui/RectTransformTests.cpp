// Rect transform maths: anchors, pivots, sizes, world placement, and the
// canvas's scaling to the screen.

#include "platform/core/Transform.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

using namespace Ostrel::Platform;

namespace {

class RectTransformTest : public Ostrel::Testing::UiTest {
protected:
    // A 400 x 200 parent with its pivot at its bottom-left, at the canvas centre.
    RectTransform* parent() {
        if (!parent_) {
            auto* c = canvas();
            parent_ = element("parent", c, {0, 0}, {400, 200});
            parent_->setPivot({0, 0});
        }
        return parent_;
    }
    RectTransform* parent_ = nullptr;
};

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaGiveTheRectAndThePivotPosition) {
    struct Row {
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect rect;     // own space
        Vector2 local; // pivot in the parent's space (parent pivot at its bottom-left)
    };
    const Row rows[] = {
        // fixed size at the parent's centre
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {200, 100}},
        // fixed size at the top-left corner, pivot top-left, moved in by (10, -20)
        {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {0, -50, 100, 50}, {10, 180}},
        // stretched over the whole parent
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {200, 100}},
        // stretched, 20 smaller each way (sizeDelta -40), pivot bottom-left
        {{0, 0}, {1, 1}, {0, 0}, {20, 20}, {-40, -40}, {0, 0, 360, 160}, {20, 20}},
        // stretched horizontally along the bottom, 30 tall
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {-200, 0, 400, 30}, {200, 5}},
        // anchors over the right half, pivot right
        {{0.5f, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 200, 200}, {400, 100}},
    };
    for (const Row& row : rows) {
        auto* child = RectTransform::Create("child", parent());
        child->setAnchors(row.anchorMin, row.anchorMax);
        child->setPivot(row.pivot);
        child->setSizeDelta(row.sizeDelta);
        child->setAnchoredPosition(row.anchored);
        expectRect(child->rect(), row.rect.x, row.rect.y, row.rect.width, row.rect.height);
        EXPECT_FLOAT_EQ(child->transform()->localPosition().x, row.local.x);
        EXPECT_FLOAT_EQ(child->transform()->localPosition().y, row.local.y);
        Object::Destroy(child->gameObject());
    }
}

TEST_F(RectTransformTest, OffsetsAndSizeWithCurrentAnchorsKeepTheOtherEdge) {
    auto* child = RectTransform::Create("child", parent());
    child->stretchToParent();
    child->setOffsetMin({10, 20});
    child->setOffsetMax({-30, -40});
    expectRect(child->rect(), -180, -70, 360, 140);
    EXPECT_EQ(child->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(child->offsetMax(), Vector2(-30, -40));

    auto* fixed = RectTransform::Create("fixed", parent());
    fixed->setAnchors({0, 0}, {1, 0});
    fixed->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    fixed->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 60);
    EXPECT_FLOAT_EQ(fixed->rect().width, 100);
    EXPECT_FLOAT_EQ(fixed->rect().height, 60);
    EXPECT_FLOAT_EQ(fixed->sizeDelta().x, -300);
}

TEST_F(RectTransformTest, WorldValuesFollowParentsScaleAndRotationAndTheScreen) {
    auto* p = parent(); // bottom-left at the screen centre (540, 960)
    auto* child = RectTransform::Create("child", p);
    child->place({0, 0}, {100, 50}, {40, 20});
    EXPECT_EQ(child->position(), Vector3(640, 1010, 0));

    p->transform()->setLocalScale({2, 2, 1});
    EXPECT_EQ(child->position(), Vector3(740, 1060, 0));
    p->transform()->setLocalScale({1, 1, 1});
    p->transform()->setLocalEulerAngles({0, 0, 90});
    const Vector3 turned = child->position();
    EXPECT_NEAR(turned.x, 540 - 50, 1e-3);
    EXPECT_NEAR(turned.y, 960 + 100, 1e-3);
    const auto corners = child->GetWorldCorners(); // turned a quarter: bottom-left now right of the pivot... up
    EXPECT_NEAR(corners[0].x, 490, 1e-3);
    EXPECT_NEAR(corners[2].x, 470, 1e-3);
    EXPECT_NEAR(corners[2].y, 1100, 1e-3);

    // The parent grows: the child's anchors follow at once.
    p->transform()->setLocalEulerAngles({0, 0, 0});
    child->setAnchors({1, 1}, {1, 1});
    child->setAnchoredPosition({0, 0});
    EXPECT_EQ(child->position(), Vector3(940, 1160, 0));
    p->setSizeDelta({600, 300});
    EXPECT_EQ(child->position(), Vector3(1140, 1260, 0));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    auto* child = RectTransform::Create("child", parent());
    child->place({0.5f, 0.5f}, {10, 10}, {20, 20});
    child->transform()->setPosition(child->transform()->position() + Vector3(30, -5, 0));
    EXPECT_EQ(child->anchoredPosition(), Vector2(40, 5));
    // A later change of the parent keeps the moved element where its anchors say.
    parent()->setSizeDelta({200, 200});
    driver.advance(1);
    EXPECT_EQ(child->anchoredPosition(), Vector2(40, 5));
    EXPECT_FLOAT_EQ(child->transform()->localPosition().x, 140);
}

TEST_F(RectTransformTest, TheCanvasScalesTheReferenceScreenToEveryAspect) {
    struct Row {
        int width, height;
        Canvas::ScaleMode mode;
        float match;
        float scale;
        Vector2 size; // canvas units
    };
    using M = Canvas::ScaleMode;
    const Row rows[] = {
        {1080, 1920, M::Expand, 0, 1.0f, {1080, 1920}},      // 9:16, the reference
        {1080, 2340, M::Expand, 0, 1.0f, {1080, 2340}},      // 9:19.5: taller, width kept
        {1080, 2520, M::Expand, 0, 1.0f, {1080, 2520}},      // 9:21
        {540, 960, M::Expand, 0, 0.5f, {1080, 1920}},        // half-size window
        {1920, 1080, M::Expand, 0, 0.5625f, {3413.33f, 1920}}, // landscape desktop: height kept
        {1080, 1920, M::MatchWidthOrHeight, 0.5f, 1.0f, {1080, 1920}},
        {2160, 1920, M::MatchWidthOrHeight, 0.5f, 1.41421f, {1527.35f, 1357.65f}},
        {2160, 1920, M::MatchWidthOrHeight, 0.0f, 2.0f, {1080, 960}},
        {2160, 1920, M::Shrink, 0, 2.0f, {1080, 960}},
    };
    auto* c = canvas();
    for (const Row& row : rows) {
        Screen::setSize(row.width, row.height);
        c->setScaleMode(row.mode);
        c->setMatchWidthOrHeight(row.match);
        EXPECT_NEAR(c->scaleFactor(), row.scale, 1e-4) << row.width << "x" << row.height;
        EXPECT_NEAR(c->size().x, row.size.x, 0.05f) << row.width << "x" << row.height;
        EXPECT_NEAR(c->size().y, row.size.y, 0.05f) << row.width << "x" << row.height;
    }
}

TEST_F(RectTransformTest, AnElementPinnedToTheTopStaysOnScreenOnTallPhones) {
    auto* c = canvas();
    auto* bar = element("topBar", c, {0, 0}, {1080, 100}, {0.5f, 1.0f});
    for (int height : {1920, 2340, 2520}) {
        Screen::setSize(1080, height);
        const auto corners = bar->GetWorldCorners();
        EXPECT_NEAR(corners[1].y, height, 1e-3) << "the bar's top edge is the screen's top";
        EXPECT_NEAR(corners[0].x, 0, 1e-3);
        EXPECT_NEAR(corners[2].x, 1080, 1e-3);
    }
}

} // namespace
