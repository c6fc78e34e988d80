// Layout groups and size fitters place and size the children of an element.

#include "platform/core/Transform.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Ostrel::Platform;

namespace {

class LayoutGroupTest : public Ostrel::Testing::UiTest {
protected:
    // A 500 x 300 holder at the canvas centre.
    RectTransform* holder() {
        if (!holder_) holder_ = element("holder", canvas(), {0, 0}, {500, 300});
        return holder_;
    }
    std::vector<RectTransform*> children(int n, Vector2 size) {
        std::vector<RectTransform*> kids;
        for (int i = 0; i < n; ++i) kids.push_back(element("child" + std::to_string(i), holder(), {0, 0}, size));
        return kids;
    }
    // The child's rect in the holder's space, top-left origin, y down (as designers read a layout).
    static Rect placed(RectTransform* child, RectTransform* parent) {
        const Rect pr = parent->rect();
        const Vector3 local = child->transform()->localPosition();
        const Rect r = child->rect();
        return {local.x + r.x - pr.x, pr.yMax() - (local.y + r.yMax()), r.width, r.height};
    }
    RectTransform* holder_ = nullptr;
};

void expectPlaced(const Rect& r, float x, float y, float w, float h, const char* what) {
    EXPECT_NEAR(r.x, x, 1e-3) << what;
    EXPECT_NEAR(r.y, y, 1e-3) << what;
    EXPECT_NEAR(r.width, w, 1e-3) << what;
    EXPECT_NEAR(r.height, h, 1e-3) << what;
}

TEST_F(LayoutGroupTest, AHorizontalGroupLinesChildrenUpWithPaddingSpacingAndAlignment) {
    auto* group = holder()->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->setPadding({10, 20, 30, 40});
    group->setSpacing(5);
    group->setChildForceExpandWidth(false);
    group->setChildForceExpandHeight(false);
    auto kids = children(3, {100, 50});
    struct Row {
        TextAnchor alignment;
        float firstX, y;
    };
    // The children's own sizes; the block is 310 wide in 470 of room, 50 tall in 230.
    for (const Row& row : {Row{TextAnchor::UpperLeft, 10, 30}, Row{TextAnchor::MiddleCenter, 90, 120},
                           Row{TextAnchor::LowerRight, 170, 210}}) {
        group->setChildAlignment(row.alignment);
        driver.advance(1);
        for (int i = 0; i < 3; ++i) {
            expectPlaced(placed(kids[i], holder()), row.firstX + 105 * i, row.y, 100, 50, "child");
        }
    }
}

TEST_F(LayoutGroupTest, AVerticalGroupThatControlsSizesSharesTheRoomByFlexibleSize) {
    auto* group = holder()->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->setSpacing(10);
    group->setChildControlWidth(true);
    group->setChildControlHeight(true);
    group->setChildForceExpandHeight(false);
    auto kids = children(3, {10, 10});
    // Preferred 50 each; the last also takes all that is left over.
    for (auto* k : kids) k->gameObject()->AddComponent<LayoutElement>()->setPreferredHeight(50);
    kids[2]->GetComponent<LayoutElement>()->setFlexibleHeight(1);
    driver.advance(1);
    expectPlaced(placed(kids[0], holder()), 0, 0, 500, 50, "first");
    expectPlaced(placed(kids[1], holder()), 0, 60, 500, 50, "second");
    expectPlaced(placed(kids[2], holder()), 0, 120, 500, 180, "third takes the rest");

    // An inactive child leaves no gap; an ignoring one keeps its own place.
    kids[1]->gameObject()->SetActive(false);
    kids[0]->GetComponent<LayoutElement>()->setIgnoreLayout(true);
    driver.advance(1);
    expectPlaced(placed(kids[2], holder()), 0, 0, 500, 300, "alone");
}

TEST_F(LayoutGroupTest, AGridFillsRowsFromItsStartCorner) {
    auto* grid = holder()->gameObject()->AddComponent<GridLayoutGroup>();
    grid->setCellSize({100, 80});
    grid->setSpacing({20, 10});
    auto kids = children(5, {1, 1});
    driver.advance(1);
    // 500 wide fits 4 columns (4 x 100 + 3 x 20 = 460).
    expectPlaced(placed(kids[0], holder()), 0, 0, 100, 80, "0");
    expectPlaced(placed(kids[3], holder()), 360, 0, 100, 80, "3");
    expectPlaced(placed(kids[4], holder()), 0, 90, 100, 80, "4 starts row 2");

    grid->setConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->setConstraintCount(2);
    grid->setStartCorner(GridLayoutGroup::Corner::UpperRight);
    grid->setChildAlignment(TextAnchor::UpperRight);
    driver.advance(1);
    // Two columns, 220 wide, against the right edge; the first cell on the right.
    expectPlaced(placed(kids[0], holder()), 400, 0, 100, 80, "0");
    expectPlaced(placed(kids[1], holder()), 280, 0, 100, 80, "1");
    expectPlaced(placed(kids[4], holder()), 400, 180, 100, 80, "4");
}

TEST_F(LayoutGroupTest, AContentSizeFitterGrowsAListWithItsRows) {
    auto* list = element("list", canvas(), {0, 0}, {400, 0}, {0.5f, 1.0f});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->setPadding({0, 0, 15, 15});
    group->setSpacing(10);
    group->setChildControlHeight(false);
    auto* fitter = list->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->setVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 6; ++i) element("row", list, {0, 0}, {400, 100});
    driver.advance(1);
    EXPECT_FLOAT_EQ(list->rect().height, 15 + 6 * 100 + 5 * 10 + 15);
}

TEST_F(LayoutGroupTest, ALabelAsksForTheSizeOfItsText) {
    auto* group = holder()->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->setChildControlWidth(true);
    group->setChildForceExpandWidth(false);
    auto* shortLabel = element("short", holder(), {0, 0}, {10, 40})->gameObject()->AddComponent<Label>();
    shortLabel->setText("Go");
    auto* longLabel = element("long", holder(), {0, 0}, {10, 40})->gameObject()->AddComponent<Label>();
    longLabel->setText("Go further");
    driver.advance(1);
    const float shortWidth = shortLabel->rectTransform()->rect().width;
    const float longWidth = longLabel->rectTransform()->rect().width;
    EXPECT_GT(shortWidth, 20);
    EXPECT_GT(longWidth, shortWidth * 2.5f);
    EXPECT_NEAR(shortWidth, shortLabel->preferredWidth(), 1e-3);
}

TEST_F(LayoutGroupTest, AChildAddedNowIsPlacedBeforeTheNextFrameReadsIt) {
    auto* group = holder()->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->setChildForceExpandHeight(false);
    children(2, {500, 40});
    driver.advance(1);
    auto* added = element("late", holder(), {0, 0}, {500, 40});
    // Read at the start of the next frame, before anyone's Update.
    struct Reader : Component {
        RectTransform* target = nullptr;
        float top = -1;
        void Update() override { top = target->anchoredPosition().y; }
    };
    auto* reader = GameObject::Create("reader")->AddComponent<Reader>();
    reader->target = added;
    driver.advance(1);
    EXPECT_FLOAT_EQ(reader->top, -100) << "third row of 40: its pivot 80 + 20 below the top";
}

} // namespace
