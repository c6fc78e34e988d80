// Point and ray queries: shapes, layer masks, and which collider answers.

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>

using namespace Ostrel::Platform;
using Ostrel::Testing::EngineTest;

namespace {

// Layer names and sorting layers are shared by the whole process, so both are reset before and
// after each test; names declared in one test cannot change the answers in the next.
class PhysicsQuery : public EngineTest {
protected:
    PhysicsQuery() {
        LayerMask::ResetToDefault();
        SortingLayers::ResetToDefault();
    }
    ~PhysicsQuery() override {
        LayerMask::ResetToDefault();
        SortingLayers::ResetToDefault();
    }
    // Makes a new object for each collider, a box unless told otherwise. The tests rely on the
    // default shapes: a box of 1 by 1 and a circle of radius 0.5, both centred on the object.
    template <class C = BoxCollider2D>
    C* collider(const char* name, Vector3 at, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(at);
        go->setLayer(layer);
        return go->AddComponent<C>();
    }
    // Takes any component, so a renderer can also go on an object without a collider by passing
    // its transform.
    static SpriteRenderer* drawn(Component* on, const char* layer, int order) {
        auto* r = on->gameObject()->AddComponent<SpriteRenderer>();
        r->setSortingLayerName(layer);
        r->setSortingOrder(order);
        return r;
    }
    // A miss becomes "none", so hits and misses compare alike as text.
    static std::string nameOf(Collider2D* c) { return c ? c->gameObject()->name() : "none"; }
};

TEST_F(PhysicsQuery, APointFindsTheCollidersThatContainIt) {
    collider("box", {0.0f, 0.0f, 0.0f});
    auto* circle = collider<CircleCollider2D>("circle", {3.0f, 0.0f, 0.0f});
    // The point (3.3, 0.3) is about 0.42 from the centre: inside the circle's bounding square but
    // outside the radius of 0.4, so a test of bounds alone would fail.
    circle->setRadius(0.4f);
    auto* turned = collider("turned", {6.0f, 0.0f, 0.0f});
    turned->setSize({2.0f, 0.2f});
    // Turned by 90 degrees the box is 0.2 wide and 2 high, so it holds (6, 0.9) and misses (6.5,
    // 0).
    turned->transform()->setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    auto* offset = collider("offset", {10.0f, 0.0f, 0.0f});
    offset->setOffset({0.0f, 2.0f});
    // The scale applies to the offset as well as the size: (0, 2) becomes (0, 4), which puts a 2
    // by 2 box at (10, 4), covering x 9 to 11 and y 3 to 5.
    offset->transform()->setLocalScale({2.0f, 2.0f, 1.0f});

    struct Case {
        Vector2 point;
        const char* expected;
    };
    // Edges and corners belong to the shape: (0.5, 0.5) is the exact corner of "box" and hits,
    // while 0.51 misses.
    const Case cases[] = {
        {{0.0f, 0.0f}, "box"},       {{0.5f, 0.5f}, "box"},     {{0.51f, 0.0f}, "none"},
        {{3.0f, 0.39f}, "circle"},   {{3.3f, 0.3f}, "none"},    {{6.0f, 0.9f}, "turned"},
        {{6.5f, 0.0f}, "none"},      {{10.0f, 4.0f}, "offset"}, {{10.0f, 0.5f}, "none"},
        {{11.0f, 5.0f}, "offset"},   {{11.1f, 4.0f}, "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nameOf(Physics2D::OverlapPoint(c.point)), c.expected) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(PhysicsQuery, SeveralCollidersAtAPointAnswerTopmostFirst) {
    // Listed from back to front, so whatever is on "Effect" beats "Dot" whatever its order number.
    SortingLayers::Declare({"Default", "Tile", "Dot", "Effect", "UI"});
    auto* bare = collider("bare", {});
    auto* tile = collider("tile", {});
    drawn(tile, "Tile", 50);
    auto* dotLow = collider("dot low", {});
    drawn(dotLow, "Dot", 1);
    auto* dotHigh = collider("dot high", {});
    drawn(dotHigh, "Dot", 5);
    auto* dotHighNewer = collider("dot high newer", {});
    // Same layer and order as "dot high", so only the age of the collider can decide between them.
    drawn(dotHighNewer, "Dot", 5);
    GameObject* parent = GameObject::Create("effect");
    // The collider goes on the child, which has no renderer of its own and so borrows this one.
    // Order -3 on "Effect" still beats order 5 on "Dot", since the layer is compared first.
    drawn(parent->transform(), "Effect", -3);
    GameObject* child = GameObject::Create("child", parent->transform());
    auto* underParent = child->AddComponent<BoxCollider2D>();
    auto* bareNewer = collider("bare newer", {});
    (void)bare;
    (void)underParent;
    (void)bareNewer;

    std::vector<std::string> order;
    for (Collider2D* c : Physics2D::OverlapPointAll({0.1f, 0.1f})) order.push_back(nameOf(c));
    EXPECT_EQ(order, (std::vector<std::string>{"child", "dot high newer", "dot high", "dot low", "tile", "bare newer",
                                               "bare"}))
        << "sorting layer, then order, then the newer; a parent's renderer counts; no renderer is Default 0";
    // A ray with zero direction acts as a point query and gives the same topmost answer.
    EXPECT_EQ(nameOf(Physics2D::Raycast({0.1f, 0.1f}, Vector2::zero()).collider), "child");

    // Order 9 lifts it above both dots at 5 but not above the "Effect" layer, hence index 1 and
    // not 0.
    dotLow->gameObject()->GetComponent<SpriteRenderer>()->setSortingOrder(9);
    EXPECT_EQ(nameOf(Physics2D::OverlapPointAll({0.1f, 0.1f}, LayerMask::everything)[1]), "dot low")
        << "read from the renderer at query time";
}

TEST_F(PhysicsQuery, LayerMasksAndSwitchesDecideWhoIsSeen) {
    LayerMask::SetLayerName(6, "Dot");
    LayerMask::SetLayerName(8, "Tile");
    auto* dot = collider("dot", {}, 6);
    auto* tile = collider("tile", {}, 8);
    // Order 10 puts the tile in front of the dot, which has no renderer and counts as order 0.
    // Whenever the dot answers below, the tile must have been filtered out.
    drawn(tile, "Default", 10);
    EXPECT_EQ(LayerMask::GetMask({"Dot"}), 1 << 6);
    // An unknown name adds no bit and does not spoil the others: the mask is 64 | 256 = 320.
    EXPECT_EQ(LayerMask::GetMask({"Dot", "Tile", "Nope"}), (1 << 6) | (1 << 8));
    EXPECT_EQ(LayerMask::NameToLayer("Tile"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(0), "Default");

    // The mask is applied before the topmost is chosen, so the tile in front does not hide the
    // dot.
    EXPECT_EQ(nameOf(Physics2D::Raycast({0.0f, 0.0f}, Vector2::zero(), 0.0f, LayerMask::GetMask({"Dot"})).collider),
              "dot");
    EXPECT_EQ(nameOf(Physics2D::OverlapPoint({0.0f, 0.0f})), "tile");
    EXPECT_EQ(nameOf(Physics2D::OverlapPoint({0.0f, 0.0f}, 1 << 3)), "none");

    tile->setIsTrigger(true);
    // Applies to all queries, not to one collider. It is switched back on below because the tile
    // stays a trigger and the last check expects to find it.
    Physics2D::setQueriesHitTriggers(false);
    EXPECT_EQ(nameOf(Physics2D::OverlapPoint({0.0f, 0.0f})), "dot");
    Physics2D::setQueriesHitTriggers(true);

    tile->setEnabled(false);
    EXPECT_EQ(nameOf(Physics2D::OverlapPoint({0.0f, 0.0f})), "dot") << "a disabled collider is not there";
    dot->gameObject()->SetActive(false);
    EXPECT_EQ(nameOf(Physics2D::OverlapPoint({0.0f, 0.0f})), "none") << "nor one on an inactive object";
    tile->setEnabled(true);
    EXPECT_EQ(nameOf(Physics2D::OverlapPoint({0.0f, 0.0f})), "tile");
}

TEST_F(PhysicsQuery, RaysMeetTheNearestColliderWithinTheirDistance) {
    auto* near = collider("near", {3.0f, 0.0f, 0.0f});
    auto* far = collider<CircleCollider2D>("far", {6.0f, 0.0f, 0.0f});
    collider("behind", {-3.0f, 0.0f, 0.0f});
    (void)near;
    (void)far;

    // The direction has length 2, yet the distance comes out as 2.5 world units, not 1.25, so it
    // is normalised first. The near box is centred at x = 3 with half width 0.5, so its face is at
    // 2.5.
    RaycastHit2D hit = Physics2D::Raycast({0.0f, 0.0f}, {2.0f, 0.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(nameOf(hit.collider), "near");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-5f);
    EXPECT_EQ(hit.normal, (Vector2{-1.0f, 0.0f}));
    EXPECT_EQ(hit.transform(), near->transform());

    EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 2.4f)) << "out of reach";
    // Hits are sorted by distance. The circle begins at 6 - 0.5 = 5.5, and the fraction is that
    // distance over the ray's length, 5.5 / 10 = 0.55. The box at x = -3 lies behind the start and
    // is not counted.
    auto all = Physics2D::RaycastAll({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(nameOf(all[1].collider), "far");
    EXPECT_NEAR(all[1].distance, 5.5f, 1e-5f);
    EXPECT_NEAR(all[1].fraction, 0.55f, 1e-5f);

    RaycastHit2D inside = Physics2D::Raycast({3.2f, 0.1f}, {0.0f, 1.0f});
    EXPECT_EQ(nameOf(inside.collider), "near");
    EXPECT_EQ(inside.distance, 0.0f) << "a ray that starts inside meets it at once";

    // Going up from y = -3, the ray meets the bottom of the circle at y = -0.5, where the normal
    // points back down at it.
    RaycastHit2D diagonal = Physics2D::Raycast({6.0f, -3.0f}, {0.0f, 1.0f}, 5.0f);
    EXPECT_EQ(nameOf(diagonal.collider), "far");
    EXPECT_NEAR(diagonal.point.y, -0.5f, 1e-5f);
    EXPECT_NEAR(diagonal.normal.y, -1.0f, 1e-5f);
}

TEST_F(PhysicsQuery, ACircleQueryFindsWhatItTouches) {
    collider("a", {0.0f, 0.0f, 0.0f});
    collider("b", {2.0f, 0.0f, 0.0f});
    // The facing edges are at x = 0.5 and 1.5, each 0.5 away from the centre at 1. A radius of 0.6
    // reaches both boxes and 0.4 reaches neither.
    EXPECT_EQ(Physics2D::OverlapCircleAll({1.0f, 0.0f}, 0.6f).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapCircleAll({1.0f, 0.0f}, 0.4f).size(), 0u);
    // The centre lies 0.2 above the top left corner of "a", outside the box, so only the radius
    // makes it touch.
    EXPECT_EQ(nameOf(Physics2D::OverlapCircle({-0.5f, 0.7f}, 0.3f)), "a");
}

TEST_F(PhysicsQuery, QueriesFollowTransformsMovedSinceTheLastStep) {
    auto* piece = collider("piece", {0.0f, 0.0f, 0.0f});
    // No step runs between the move and the queries, so they must use the current transform and
    // not the pose of the last step.
    piece->transform()->setPosition({4.0f, 4.0f, 0.0f});
    EXPECT_EQ(nameOf(Physics2D::OverlapPoint({4.0f, 4.0f})), "piece");
    EXPECT_EQ(nameOf(Physics2D::OverlapPoint({0.0f, 0.0f})), "none");
}

} // namespace
