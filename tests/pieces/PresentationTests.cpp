// The mascot's poses and the small presentation pieces: the orange count's
// pop-up, the rocket trail, the particle shadows and the orbit.

#include "pieces/DuckController.h"
#include "pieces/OrbitAnimation.h"
#include "pieces/ParticleShadow.h"
#include "pieces/RocketVFXControl.h"
#include "pieces/StableAnim.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "scenes/MascotPieces.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Ostrel::Testing {
namespace {
using namespace Platform;

// Drives small presentation components at 60 frames a second and checks the pose, text, position
// or lifetime they show at given moments. The tests build their objects in code, mostly inactive
// until the fields are filled, then raise an event or call the component and let the driver move
// time on. Objects expected to destroy themselves are watched through a Ref, which turns false
// once they are gone. The orbit check needs no engine and calls a static function directly.
class Presentation : public EngineTest {
protected:
    Presentation() { driver.setFrameSeconds(1.0 / 60.0); }
};

// ---- The mascot ---------------------------------------------------------------------

class Mascot : public Presentation {
protected:
    // The object stays inactive while its parts are wired, so the controller comes alive with its
    // animator, mask and hands already set. The one frame at the end lets it settle before a test
    // raises an event.
    Mascot() {
        GameObject* object = GameObject::Create("Duck");
        object->SetActive(false);
        mask = GameObject::Create("MaskBlue", object->transform());
        for (int i = 0; i < 2; ++i) hands.push_back(GameObject::Create("Hand", object->transform()));
        animator = object->AddComponent<Animator>();
        animator->setController(Scenes::MascotPieces::Poses());
        duck = object->AddComponent<DuckController>();
        duck->anim = animator;
        duck->dcMaskBlue = mask;
        duck->duckHands = {hands[0], hands[1]};
        object->SetActive(true);
        driver.advance(1);
    }
    DuckController* duck = nullptr;
    Animator* animator = nullptr;
    GameObject* mask = nullptr;
    std::vector<GameObject*> hands;
};

// One duck goes through the rows in order, so a row starts from the pose the row before it left.
// The event's argument is inverted: false starts the lesson and hides the mask, true ends it.
TEST_F(Mascot, EachEventLeavesItsPose) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        bool mask, lesson;
        const char* state; // after 0.1 s
    };
    const std::vector<Case> cases = {
        {"a lesson starts", [] { DuckControllerEvents::OnSetDuckTutorialdisplay.raise(false); }, false, true, "Tutorial"},
        {"the lesson ends", [] { DuckControllerEvents::OnSetDuckTutorialdisplay.raise(true); }, true, false, "Idle"},
        {"a lesson, then a win", [] {
             // Both events come in the same frame, so the win alone must clear the lesson flag and
             // bring the mask back.
             DuckControllerEvents::OnSetDuckTutorialdisplay.raise(false);
             DuckControllerEvents::OnDuckWinAnim.raise();
         }, true, false, "Win"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.raise();
        driver.advanceSeconds(0.1);
        EXPECT_EQ(mask->activeSelf(), c.mask);
        EXPECT_EQ(animator->GetBool("isTutorial"), c.lesson);
        EXPECT_EQ(animator->currentStateName(), c.state);
        driver.advanceSeconds(1.5); // a cheer ends back in the idle pose
        EXPECT_EQ(animator->currentStateName(), c.lesson ? "Tutorial" : "Idle");
    }
}

TEST_F(Mascot, ItsHandsComeAndGoWithIt) {
    // The last round leaves the hands hidden, so a disabled duck that still reacted to the raise
    // of true below would show them.
    for (bool shown : {false, true, false}) {
        DuckControllerEvents::OnSetDuckHands.raise(shown);
        EXPECT_EQ(hands[0]->activeSelf(), shown);
        EXPECT_EQ(hands[1]->activeSelf(), shown);
    }
    // Disabled, it hears nothing.
    duck->setEnabled(false);
    DuckControllerEvents::OnSetDuckHands.raise(true);
    EXPECT_FALSE(hands[0]->activeSelf());
    EXPECT_FALSE(DuckControllerEvents::OnSetDuckHands.hasHandlers());
}

// ---- The orange count ---------------------------------------------------------------

TEST_F(Presentation, TheOrangeCountShowsItsNumberRisesAndIsGoneIn115Hundredths) {
    GameObject* object = GameObject::Create("StableRewardAnim");
    TextMesh* label = GameObject::Create("Text", object->transform())->AddComponent<TextMesh>();
    object->transform()->setPosition({3, 2, 0});
    auto* count = object->AddComponent<StableAnim>();
    Ref<GameObject> alive(object);
    count->Play(12);
    EXPECT_EQ(label->text(), "x12");
    driver.advanceSeconds(0.1);
    EXPECT_NEAR(object->transform()->localScale().x, 0.1f, 1e-4);
    driver.advanceSeconds(0.9);
    // One second has passed in all, and the count has risen one unit, from y 2 to 3.
    EXPECT_NEAR(object->transform()->position().y, 3.0f, 1e-3);
    driver.advanceSeconds(0.1);
    // 1.1 s have passed here and 1.2 s at the next check, which brackets the end at 1.15 s without
    // depending on the exact frame.
    EXPECT_TRUE(alive);
    driver.advanceSeconds(0.1);
    EXPECT_FALSE(alive);
}

// ---- The rocket trail -------------------------------------------------------------------

TEST_F(Presentation, TheRocketTrailCrossesTheBoardInFourSecondsAndGoes) {
    struct Case {
        Enums::RocketType type;
        float x, y; // where it ends
    };
    // From (1, 1) the horizontal trail moves 13 units along x and the vertical one 17 along y,
    // while the other coordinate stays at 1.
    for (const Case& c : {Case{Enums::RocketType::Horizontal, 14, 1}, Case{Enums::RocketType::Vertical, 1, 18}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        GameObject* object = GameObject::Create("RocketTrail");
        object->SetActive(false);
        object->transform()->setPosition({1, 1, 0});
        auto* trail = object->AddComponent<RocketVFXControl>();
        trail->rocketType = c.type;
        trail->width = 9;
        trail->height = 7;
        object->SetActive(true);
        Ref<GameObject> alive(object);
        driver.advanceSeconds(3.95);
        // At 3.95 s the trail must still exist and be within 0.05 of its end; 0.1 s later it is
        // gone. This has to stop the test on failure, because the raw pointer read below would
        // dangle.
        ASSERT_TRUE(alive);
        EXPECT_NEAR(object->transform()->position().x, c.x, 0.05f);
        EXPECT_NEAR(object->transform()->position().y, c.y, 0.05f);
        driver.advanceSeconds(0.1);
        EXPECT_FALSE(alive);
    }
}

// ---- Particle shadows -------------------------------------------------------------------

TEST_F(Presentation, ShadowsFollowTheLiveParticlesAndGoWithThem) {
    GameObject* system = GameObject::Create("Bubbles");
    system->SetActive(false);
    auto* particles = system->AddComponent<ParticleSystem>();
    particles->main.playOnAwake = false;
    particles->main.startSpeed = MinMax{0.0f};
    particles->main.startSize = MinMax{2.0f};
    // With no rate, no bursts and no play on awake, the particles are just those the test emits,
    // so their number and order are known.
    particles->emission.rateOverTime = 0;
    particles->emission.bursts.clear();
    system->SetActive(true);
    GameObject* shadowTemplate = GameObject::Create("Shadow");
    shadowTemplate->SetActive(false);
    GameObject* holder = GameObject::Create("Shadows", system->transform());
    holder->SetActive(false);
    auto* shadows = holder->AddComponent<ParticleShadow>();
    shadows->particleS = particles;
    shadows->shadowPrefab = shadowTemplate;
    holder->SetActive(true);
    driver.advance(1);
    EXPECT_EQ(holder->transform()->parent(), nullptr) << "it stands on its own";

    // The long-lived three are emitted first and take indexes 0 to 2. When the two at 3 and 4 die,
    // the survivors keep their indexes and so must keep their shadows.
    particles->main.startLifetime = MinMax{10.0f};
    particles->Emit(3);
    particles->main.startLifetime = MinMax{0.2f};
    particles->Emit(2);
    driver.advance(1);
    shadows->LateUpdateFunc();
    ASSERT_EQ(shadows->shadows.size(), 5u);
    std::vector<Ref<GameObject>> kept;
    for (int i = 0; i < 5; ++i) kept.push_back(shadows->shadows.at(i));
    const Transform* first = kept[0]->transform();
    EXPECT_EQ(first->parent(), holder->transform());
    EXPECT_NEAR(first->localScale().x, -0.2f, 1e-5) << "mirrored along x";
    EXPECT_NEAR(first->localScale().y, 0.2f, 1e-5);

    driver.advanceSeconds(0.3); // the two short-lived ones die
    ASSERT_EQ(particles->particleCount(), 3);
    shadows->LateUpdateFunc();
    // The frame gives a destruction queued by the call time to take effect before the Refs are
    // read.
    driver.advance(1);
    EXPECT_EQ(shadows->shadows.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shadows->shadows.at(i), kept[i]) << "the same shadow for index " << i;
    EXPECT_FALSE(kept[3]);
    EXPECT_FALSE(kept[4]);
}

// ---- The orbit ----------------------------------------------------------------------------

TEST(OrbitPath, TheFourCornersGoRoundTheCentreEitherWay) {
    const Vector3 c{1, 2, 3};
    EXPECT_EQ(OrbitAnimation::CreateOrbitPath(c, 2, true),
              (std::vector<Vector3>{{3, 2, 3}, {1, 2, 5}, {-1, 2, 3}, {1, 2, 1}}));
    // Here the radius and the turn are both flipped. Along z the two cancel out, so z = 5 still
    // comes second; along x the order is mirrored, starting at 1 - 2 = -1 instead of 1 + 2 = 3.
    EXPECT_EQ(OrbitAnimation::CreateOrbitPath(c, -2, false),
              (std::vector<Vector3>{{-1, 2, 3}, {1, 2, 5}, {3, 2, 3}, {1, 2, 1}}));
}

} // namespace
} // namespace Ostrel::Testing
