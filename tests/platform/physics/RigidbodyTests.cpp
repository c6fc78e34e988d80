// Bodies: velocity, forces and impulses integrated at fixed steps.

#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using namespace Ostrel::Platform;
using Ostrel::Testing::EngineTest;

namespace {

// A frame lasts 0.02 seconds, the same as a fixed step, so advance(n) integrates n steps and the
// expected values can be worked out by hand.
class Bodies : public EngineTest {
protected:
    Bodies() { driver.setFrameSeconds(0.02); }
    Rigidbody2D* body(Vector3 at = {}) {
        GameObject* go = GameObject::Create("piece");
        go->transform()->setPosition(at);
        return go->AddComponent<Rigidbody2D>();
    }
};

TEST_F(Bodies, AVelocityMovesTheBodyEachFixedStepUntilItIsZero) {
    Rigidbody2D* b = body({1.0f, 1.0f, 0.0f});
    EXPECT_EQ(b->gravityScale(), 0.0f) << "nothing falls unless asked";
    b->setVelocity({0.0f, 2.0f});
    // Five steps of 2 * 0.02 add 0.2 to the starting y of 1.
    driver.advance(5);
    EXPECT_NEAR(b->position().y, 1.2f, 1e-5f);
    EXPECT_EQ(b->position().x, 1.0f);
    b->setVelocity(Vector2::zero());
    driver.advance(5);
    EXPECT_NEAR(b->position().y, 1.2f, 1e-5f);
}

TEST_F(Bodies, ForcesActAtTheNextStepAndImpulsesAtOnce) {
    Rigidbody2D* b = body();
    b->setMass(2.0f);
    // A force waits for the step: 100 / 2 * 0.02 gives a velocity of 1, which already moves the
    // body by 0.02 in that same step. It is then used up, so the second step leaves the velocity
    // at 1.
    b->AddForce({100.0f, 0.0f});
    EXPECT_EQ(b->velocity(), Vector2::zero());
    driver.advance(1);
    EXPECT_NEAR(b->velocity().x, 100.0f / 2.0f * 0.02f, 1e-5f);
    EXPECT_NEAR(b->position().x, 1.0f * 0.02f, 1e-6f);
    driver.advance(1);
    EXPECT_NEAR(b->velocity().x, 1.0f, 1e-5f) << "a force lasts one step";
    // An impulse is divided by mass only, 4 / 2 = 2, and is readable without a step.
    b->AddForce({0.0f, 4.0f}, ForceMode2D::Impulse);
    EXPECT_NEAR(b->velocity().y, 2.0f, 1e-6f);
}

TEST_F(Bodies, KinematicBodiesKeepTheirVelocityAndIgnoreForcesAndGravity) {
    Rigidbody2D* b = body();
    b->setBodyType(RigidbodyType2D::Kinematic);
    b->setGravityScale(1.0f);
    b->setVelocity({1.0f, 0.0f});
    b->AddForce({0.0f, 50.0f});
    b->AddForce({0.0f, 50.0f}, ForceMode2D::Impulse);
    // Ten steps at velocity 1 give 0.2 along x. Any force, impulse or gravity let through would
    // show in y, which is compared exactly.
    driver.advance(10);
    EXPECT_NEAR(b->position().x, 0.2f, 1e-5f);
    EXPECT_EQ(b->position().y, 0.0f);
}

TEST_F(Bodies, GravityAndDragFollowTheirFormulas) {
    Rigidbody2D* falling = body();
    falling->setGravityScale(1.0f);
    driver.advance(1);
    EXPECT_NEAR(falling->velocity().y, -9.81f * 0.02f, 1e-5f);
    EXPECT_NEAR(falling->position().y, -9.81f * 0.02f * 0.02f, 1e-6f) << "semi-implicit: the new velocity moves it";

    Rigidbody2D* slowed = body();
    slowed->setDrag(5.0f);
    slowed->setVelocity({1.0f, 0.0f});
    driver.advance(1);
    // Drag divides the velocity, here by 1.1 to about 0.909, so even a large drag slows a body
    // without turning it round.
    EXPECT_NEAR(slowed->velocity().x, 1.0f / (1.0f + 5.0f * 0.02f), 1e-6f);
}

// Each body gets a velocity that would carry it 0.1 along both axes in five steps, so a zero
// position shows that its own switch held it.
TEST_F(Bodies, StaticDisabledAndUnsimulatedBodiesStayPut) {
    Rigidbody2D* still = body();
    still->setBodyType(RigidbodyType2D::Static);
    still->setVelocity({1.0f, 1.0f});
    Rigidbody2D* off = body();
    off->setVelocity({1.0f, 1.0f});
    off->setEnabled(false);
    Rigidbody2D* unsimulated = body();
    unsimulated->setVelocity({1.0f, 1.0f});
    unsimulated->setSimulated(false);
    driver.advance(5);
    EXPECT_EQ(still->position(), Vector2::zero());
    EXPECT_EQ(off->position(), Vector2::zero());
    EXPECT_EQ(unsimulated->position(), Vector2::zero());
}

TEST_F(Bodies, ThePositionWrittenKeepsMovesMadeBetweenSteps) {
    Rigidbody2D* b = body();
    b->setVelocity({1.0f, 0.0f});
    driver.advance(1);
    // The next step starts from this position, giving 5 + 0.02 = 5.02, and writes only x and y, so
    // z stays 3.
    b->transform()->setPosition({5.0f, 5.0f, 3.0f});
    driver.advance(1);
    EXPECT_NEAR(b->transform()->position().x, 5.02f, 1e-5f);
    EXPECT_EQ(b->transform()->position().z, 3.0f);
    // The body lands exactly on the target: the velocity of 1 it still has does not add its 0.02
    // in this step.
    b->MovePosition({-1.0f, -1.0f});
    driver.advance(1);
    EXPECT_EQ(b->position(), (Vector2{-1.0f, -1.0f}));
}

} // namespace
