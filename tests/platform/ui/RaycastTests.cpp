// The interface raycast: every hit under a point, topmost first.

#include "platform/core/Transform.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectMask2D.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ostrel::Platform;

namespace {

class RaycastTest : public Ostrel::Testing::UiTest {
protected:
    std::vector<std::string> namesAt(Vector2 screen) {
        std::vector<std::string> names;
        for (const RaycastResult& hit : EventSystem::RaycastAll(screen)) names.push_back(hit.gameObject->name());
        return names;
    }
    const Vector2 centre{540, 960};
};

TEST_F(RaycastTest, HitsComeTopmostFirstAcrossCanvasesByLayerThenOrderThenHierarchy) {
    // Declared out of order on purpose: creation order must not decide.
    auto* top = canvas("top", "UI", 0);
    auto* middle = canvas("middle", "Dot", 300);
    auto* bottom = canvas("bottom", "Dot", 100);
    auto* world = canvas("behind", "Default", 900);
    image("bottomPanel", bottom, {0, 0}, {400, 400});
    image("middlePanel", middle, {0, 0}, {400, 400});
    auto* parent = image("topPanel", top, {0, 0}, {400, 400});
    image("topChildA", parent, {0, 0}, {100, 100});
    image("topChildB", parent, {0, 0}, {100, 100}); // later sibling: above A
    image("far", world, {0, 0}, {400, 400});
    EXPECT_EQ(namesAt(centre), (std::vector<std::string>{"topChildB", "topChildA", "topPanel", "middlePanel",
                                                         "bottomPanel", "far"}));
    // Away from the children only the panels are hit.
    EXPECT_EQ(namesAt(centre + Vector2(150, 150)),
              (std::vector<std::string>{"topPanel", "middlePanel", "bottomPanel", "far"}));
    EXPECT_TRUE(namesAt({10, 10}).empty());

    // A change of sorting order counts at once.
    bottom->setSortingOrder(301);
    EXPECT_EQ(namesAt(centre + Vector2(150, 150))[1], "bottomPanel");
    middle->setSortingOrder(302);
    EXPECT_EQ(namesAt(centre + Vector2(150, 150))[1], "middlePanel");
    // Equal layer and order: the later-created canvas is on top.
    middle->setSortingOrder(301);
    EXPECT_EQ(namesAt(centre + Vector2(150, 150))[1], "bottomPanel");
}

TEST_F(RaycastTest, ACanvasInsideACanvasSortsOnItsOwnOnlyWhenItOverridesSorting) {
    auto* low = canvas("low", "UI", 0);
    auto* high = canvas("high", "UI", 10);
    image("highPanel", high, {0, 0}, {400, 400});
    auto* popup = element("popup", low, {0, 0}, {200, 200});
    auto* nested = popup->gameObject()->AddComponent<Canvas>();
    nested->setSortingLayerName("UI");
    nested->setSortingOrder(20);
    image("popupImage", popup, {0, 0}, {200, 200});
    EXPECT_EQ(namesAt(centre).front(), "highPanel") << "without override it is part of the low canvas";
    nested->setOverrideSorting(true);
    EXPECT_EQ(namesAt(centre).front(), "popupImage");
}

TEST_F(RaycastTest, MovingASiblingLastPutsItOnTop) {
    auto* c = canvas();
    auto* first = image("first", c, {0, 0}, {100, 100});
    image("second", c, {0, 0}, {100, 100});
    EXPECT_EQ(namesAt(centre).front(), "second");
    first->transform()->SetAsLastSibling();
    EXPECT_EQ(namesAt(centre).front(), "first");
}

TEST_F(RaycastTest, OnlyShownRaycastTargetsInsideTheirMasksAreHit) {
    auto* c = canvas();
    auto* back = image("back", c, {0, 0}, {600, 600});
    auto* ghost = image("ghost", c, {0, 0}, {600, 600});
    ghost->setRaycastTarget(false);
    auto* hiddenPanel = image("hidden", c, {0, 0}, {600, 600});
    hiddenPanel->gameObject()->SetActive(false);
    auto* off = image("off", c, {0, 0}, {600, 600});
    off->setEnabled(false);
    EXPECT_EQ(namesAt(centre), (std::vector<std::string>{"back"}));

    // A mask cuts off hits outside it, for what lies below it only.
    auto* viewport = image("viewport", c, {0, 0}, {200, 200});
    viewport->gameObject()->AddComponent<RectMask2D>();
    image("row", viewport, {0, 100}, {200, 100}); // half inside the viewport
    EXPECT_EQ(namesAt(centre + Vector2(0, 90))[0], "row");
    EXPECT_EQ(namesAt(centre + Vector2(0, 130))[0], "back") << "the row's part outside the viewport";

    // A hidden canvas takes nothing.
    c->setEnabled(false);
    EXPECT_TRUE(namesAt(centre).empty());
    (void)back;
}

TEST_F(RaycastTest, TurnedAndScaledElementsAreHitWhereTheyAreDrawn) {
    auto* c = canvas();
    auto* bar = image("bar", c, {0, 0}, {400, 40});
    bar->transform()->setLocalEulerAngles({0, 0, 90}); // now 40 wide, 400 tall
    EXPECT_EQ(namesAt(centre + Vector2(0, 150)).size(), 1u);
    EXPECT_TRUE(namesAt(centre + Vector2(150, 0)).empty());
    bar->transform()->setLocalEulerAngles({0, 0, 0});
    bar->transform()->setLocalScale({0, 0, 1}); // scaled away: hit nowhere
    EXPECT_TRUE(namesAt(centre).empty());
}

TEST_F(RaycastTest, TheGameCanTestAHitForAnImageAndForItsTag) {
    auto* c = canvas();
    image("panel", c, {0, 0}, {400, 400});
    auto* finger = image("finger", c, {0, 0}, {100, 100});
    finger->gameObject()->setTag("TutorialFinger");
    auto* text = element("caption", c, {0, 0}, {100, 100})->gameObject()->AddComponent<Label>();
    text->setText("Tap");
    const auto hits = EventSystem::RaycastAll(centre);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->GetComponent<Image>(), nullptr) << "a label is a target, but no image";
    EXPECT_TRUE(hits[1].gameObject->CompareTag("TutorialFinger"));
    // The first image that is not the tutorial's finger: the panel.
    const RaycastResult* blocking = nullptr;
    for (const auto& hit : hits) {
        if (hit.gameObject->GetComponent<Image>() && !hit.gameObject->CompareTag("TutorialFinger")) {
            blocking = &hit;
            break;
        }
    }
    ASSERT_NE(blocking, nullptr);
    EXPECT_EQ(blocking->gameObject->name(), "panel");
}

} // namespace
