// PopUpManager's joker effects on the fixed-step clock: the hammer's swing
// (mirrored only when the cell lies strictly right of the view's centre, its
// strike, the camera shake and its removal), the shower's fall, the
// toothbrush's exit, the shuffle duck that holds the board busy, and the
// glove and pins. The templates are small hand-built ones with the children
// the effects look for.

#include "pieces/PopUpManager.h"

#include "events/BoardEvents.h"
#include "events/CameraManagerEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EngineTest.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Board::BoardEvents;
using Ostrel::Enums::Direction;
using Ostrel::Enums::GameType;
using Ostrel::PopUp::PopUpManager;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::EventSpy;

namespace {

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    // The tolerance bounds the straight-line distance, not each axis on its own: with the default
    // 0.001, an error of 0.0008 on both x and y adds up to about 0.0011 and fails.
    if (Vector3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Degrees about z in -180 .. 180.
float Tilt(const Transform* t) {
    // fmod keeps the sign of its first argument, so z lands strictly between -360 and 360 and a
    // single correction by 360 is enough. An angle read back as 315 becomes -45, which is how the
    // hammer cases write a tilt to the other side.
    float z = std::fmod(t->eulerAngles().z, 360.0f);
    if (z > 180.0f) z -= 360.0f;
    if (z < -180.0f) z += 360.0f;
    return z;
}

// Returns the child so that callers can nest further parts or add components to it. Children keep
// the order of these calls, and some tests reach them by index.
GameObject* Part(GameObject* parent, const std::string& name) {
    GameObject* part = GameObject::Create(name, parent->transform());
    part->AddComponent<SpriteRenderer>()->setSprite(Sprite::WhiteSquare());
    return part;
}

// With playOnAwake off, the system does not start merely because its object was created.
void Particles(GameObject* object) { object->AddComponent<ParticleSystem>()->main.playOnAwake = false; }

const Vector3 kCentre{4.0f, 5.0f, -10.0f}; // the view's centre as the camera manager tells it

// Shared setup for the effect tests: a view centre, a main camera and a manager whose templates
// are built by hand. A test raises an event on PopUpManager, moves the clock with At, and then
// looks up what the effect made with Copy or Named.
class JokerEffectTest : public EngineTest {
protected:
    JokerEffectTest() {
        // Attached under `this` so that the destructor can remove exactly this handler. It is in
        // place before the manager exists.
        Ostrel::Cam::CameraManagerEvents::OnCamereCenterPos.attach(this, [] { return kCentre; });
        GameObject* cam = GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        cam->AddComponent<Camera>();
        // The same point as kCentre, written out a second time. Change both together, or the
        // camera and the announced centre disagree.
        cam->transform()->setPosition(Vector3(4.0f, 5.0f, -10.0f));
        camera = cam->transform();

        manager = GameObject::Create("PopUpManager")->AddComponent<PopUpManager>();
        // The templates are assigned after AddComponent has returned, so they are there for the
        // events raised later, not while the component is being added.
        manager->jokerHammerHitAnimation = Make("TestHammer", [](GameObject* root) {
            root->AddComponent<SpriteRenderer>()->setSprite(Sprite::WhiteSquare());
            Part(root, "Shadow");
        });
        manager->jokerHammerHitVFX = Make("TestStrike", [](GameObject* root) {
            Particles(root);
            Particles(Part(root, "Foam"));
        });
        // "Shower" is the one child here without particles. Its test finds it by this name after
        // the effect has taken it off the trail.
        manager->jokerShowerTrailVFX = Make("TestShowerTrail", [](GameObject* root) {
            Particles(root);
            Particles(Part(root, "Drops"));
            Particles(Part(root, "Steam"));
            Part(root, "Shower");
        });
        manager->jokerToothBrashTrailVFX = Make("TestBrushTrail", [](GameObject* root) {
            Particles(Part(root, "Foam"));
            GameObject* brush = Part(root, "ToothBrush");
            // Body has to stay the brush's first child: the toothbrush test reads the Animator
            // through GetChild(0).
            GameObject* body = Part(brush, "Body");
            auto controller = std::make_shared<AnimatorController>();
            controller->addState("Scrub", nullptr);
            body->AddComponent<Animator>()->setController(controller);
            for (const char* name : {"Handle", "FoamBack", "FoamFront", "Bristles"}) Part(body, name);
        });
        // The order of the children matters. The shuffle test reaches the light as GetChild(1)
        // twice, Duck after Swirl and then Light after Body, so a part inserted earlier would
        // shift it. Light starts with alpha 0, so the alpha of 1 seen later must come from the
        // effect.
        manager->jokerShuffleAnimation = Make("TestDuck", [](GameObject* root) {
            Part(root, "Swirl");
            GameObject* duck = Part(root, "Duck");
            Part(duck, "Body");
            Part(duck, "Light")->GetComponent<SpriteRenderer>()->setColor(Color(1, 1, 1, 0));
        });
        // The shuffle test compares the light's sprite with this very field at 1.3 s.
        manager->greenDuck = Sprite::WhiteSquare(8.0f);
        // A bare root is enough for the glove and the pins, whose test reads just their transforms
        // and whether they still exist.
        manager->jokerGlove = Make("TestGlove", [](GameObject*) {});
        manager->glovePin = Make("TestPin", [](GameObject*) {});
    }
    // The event is static and outlives the fixture; without this, the handler would stay attached
    // for the tests that follow.
    ~JokerEffectTest() override { Ostrel::Cam::CameraManagerEvents::OnCamereCenterPos.detachAll(this); }

    static GameObject* Make(const std::string& name, std::function<void(GameObject*)> build) {
        // The builder captures name and build by value because it is stored for later use, when
        // the arguments of Make are gone.
        ObjectTemplates::Register(name, [name, build] {
            GameObject* root = GameObject::Create(name);
            build(root);
            return root;
        });
        return ObjectTemplates::Get(name);
    }

    // The live copy of template `name`, or null.
    static GameObject* Copy(const std::string& name) {
        // Searches through transforms, since each game object has one. If several live copies
        // exist, the last one found wins.
        GameObject* found = nullptr;
        for (Transform* t : Object::FindObjectsOfType<Transform>()) {
            GameObject* go = t->gameObject();
            // An object already asked to be destroyed counts as gone, even if it has not been
            // removed yet. This lets a test destroy a copy and look for the next without advancing
            // the clock.
            if (go->name() == name + "(Clone)" && !go->isDestroyRequested()) found = go;
        }
        return found;
    }
    // A live object of that name anywhere (a detached part keeps its own name).
    static GameObject* Named(const std::string& name) {
        // Unlike Copy, this compares the bare name, without the "(Clone)" suffix, and stops at the
        // first match.
        for (Transform* t : Object::FindObjectsOfType<Transform>()) {
            GameObject* go = t->gameObject();
            if (go->name() == name && !go->isDestroyRequested()) return go;
        }
        return nullptr;
    }
    // Advances to `t` seconds after the raise.
    void At(double t) {
        // t is absolute, and just the difference is played: At(0.6) followed by At(1.12) advances
        // 0.52 s. Times must therefore not go backwards within a test, and the event has to be
        // raised before the first call for t to count from the raise.
        driver.advanceSeconds(t - elapsed);
        elapsed = t;
    }

    PopUpManager* manager = nullptr;
    Transform* camera = nullptr;
    double elapsed = 0.0;
};

// ---- The hammer -------------------------------------------------------------------------------------

struct HammerCase {
    // Also becomes the test's name, so it must be unique among the cases and hold just letters,
    // digits and spaces.
    const char* what;
    float x;          // the target cell's x; the view's centre is at x 4
    bool mirrored;
    // The expected values follow two offsets: x + 0.25 when not mirrored (1.0 gives 1.25) and x -
    // 0.2 when mirrored (7.0 gives 6.8).
    float strikeX;    // where the hammer comes down
    float topTilt;    // its tilt at the top of the swing
};

// Joins the effect fixture with the case parameter; each case gets a freshly built manager and a
// clock at zero.
class HammerSwingTest : public JokerEffectTest, public ::testing::WithParamInterface<HammerCase> {};

TEST_P(HammerSwingTest, the_hammer_comes_mirrored_only_for_a_cell_strictly_right_of_the_view_centre) {
    const HammerCase& c = GetParam();
    const float y = 3.0f;
    PopUpManager::OnSetJokerHammerAnimation.raise(Vector2(c.x, y));
    GameObject* hammer = Copy("TestHammer");
    ASSERT_NE(hammer, nullptr);

    At(0.6);
    // Mirroring shows as a negative x scale, so the sign is compared and not the size.
    EXPECT_EQ(hammer->transform()->localScale().x < 0.0f, c.mirrored) << c.what;
    At(1.12);
    EXPECT_NEAR(Tilt(hammer->transform()), c.topTilt, 3.0f) << "at the top of the swing";
    At(1.5);
    // With y at 3 the hammer ends at height 2.2, and its tilt is back to zero by then.
    EXPECT_TRUE(Near(hammer->transform()->position(), Vector3(c.strikeX, y - 0.8f, 0.0f))) << "down on the cell";
    EXPECT_NEAR(Tilt(hammer->transform()), 0.0f, 0.5f);
}

// The first two cases pin the boundary. A cell at 3.75 plus the 0.25 offset gives 4.0, exactly the
// view's centre, and stays unmirrored; 3.76 gives 4.01 and is mirrored.
INSTANTIATE_TEST_SUITE_P(Cells, HammerSwingTest,
                         ::testing::Values(HammerCase{"exactly at the centre", 3.75f, false, 4.0f, -45.0f},
                                           HammerCase{"just right of it", 3.76f, true, 3.56f, 45.0f},
                                           HammerCase{"well left of it", 1.0f, false, 1.25f, -45.0f},
                                           HammerCase{"well right of it", 7.0f, true, 6.8f, 45.0f}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             // GoogleTest does not accept spaces in parameterised test names.
                             for (char& ch : name) if (ch == ' ') ch = '_';
                             return name;
                         });

TEST_F(JokerEffectTest, the_hammer_strikes_the_cell_shakes_the_camera_from_one_point_three_seconds_and_goes) {
    const Vector2 target(6.0f, 2.0f);
    PopUpManager::OnSetJokerHammerAnimation.raise(target);
    // Read before the clock moves, so it is the undisturbed position that the later checks compare
    // with.
    const Vector3 rest = camera->position();

    At(1.25);
    EXPECT_EQ(Copy("TestStrike"), nullptr) << "no strike before the hammer comes down";
    EXPECT_TRUE(Near(camera->position(), rest));
    bool shook = false;
    // Samples frame by frame, because a shaking camera may pass through its rest position at any
    // single moment. From 1.25 to 1.65 that is about 24 steps, and one displaced sample is enough.
    while (elapsed < 1.65) {
        At(elapsed + 1.0 / 60.0);
        if (Vector3::Distance(camera->position(), rest) > 1e-3f) shook = true;
    }
    EXPECT_TRUE(shook) << "the camera shakes while the hammer hits";
    GameObject* strike = Copy("TestStrike");
    ASSERT_NE(strike, nullptr);
    // The target at x 6 lies right of the centre, so by the offsets of the swing cases the hammer
    // itself ends near (5.8, 1.2), while the particles belong at (6, 2).
    EXPECT_TRUE(Near(strike->transform()->position(), Vector3(target.x, target.y, 0.0f)))
        << "the particles stand on the cell, not where the hammer's head ends";
    At(1.75);
    EXPECT_TRUE(Near(camera->position(), rest, 1e-5f)) << "the camera ends where it started";

    At(2.6);
    // The checks at 2.6 and 2.9 bracket the removal, so a fade that is clearly shorter or longer
    // fails one of them.
    ASSERT_NE(Copy("TestHammer"), nullptr) << "still fading";
    At(2.9);
    EXPECT_EQ(Copy("TestHammer"), nullptr) << "the hammer goes once its fade ends";
    At(3.1);
    EXPECT_EQ(Copy("TestStrike"), nullptr) << "the strike's particles go after 1.5 s";
}

// ---- The shower and the toothbrush -----------------------------------------------------------------

TEST_F(JokerEffectTest, a_shower_raised_at_three_seven_falls_from_nine_and_a_half_to_seven_and_a_half) {
    Ref<GameObject> trail = PopUpManager::OnShowerAnim.raise(Vector2(3.0f, 7.0f));
    ASSERT_TRUE(trail);
    // Looked up with Named because the shower is a part of the copied trail and keeps its plain
    // name.
    GameObject* shower = Named("Shower");
    ASSERT_NE(shower, nullptr);
    EXPECT_EQ(shower->transform()->parent(), nullptr) << "off the trail, which the board removes";
    // The clock has not moved yet: the start height is the raised y plus 2.5, and the fall ends at
    // y plus 0.5.
    EXPECT_NEAR(shower->transform()->position().y, 9.5f, 1e-4f) << "standing high at once";
    EXPECT_NEAR(shower->transform()->position().x, 3.0f, 1e-4f);
    At(1.05);
    EXPECT_NEAR(shower->transform()->position().y, 7.5f, 0.05f) << "shaking a little around 7.5";
    At(3.45);
    EXPECT_NEAR(shower->transform()->position().y, 7.5f, 0.05f);
    At(4.1);
    // The centre's y of 5 plus 10 puts it at height 15.
    EXPECT_NEAR(shower->transform()->position().y, kCentre.y + 10.0f, 1e-3f) << "risen out of sight";
    At(5.2);
    EXPECT_EQ(Named("Shower"), nullptr);
    EXPECT_TRUE(trail) << "the trail is the board's to remove";
}

TEST_F(JokerEffectTest, the_toothbrush_leaves_its_trail_and_ends_fifteen_below_the_view_centre) {
    Ref<GameObject> trail = PopUpManager::OnSetJokerToothBrashTrailVFX.raise(Vector2(0.0f, 4.0f), 0.0f);
    ASSERT_TRUE(trail);
    GameObject* brush = Named("ToothBrush");
    ASSERT_NE(brush, nullptr);
    // The trail's event makes the brush, and this second event takes it over, so the two must be
    // raised in this order.
    PopUpManager::OnToothBrashAnim.raise(brush);
    EXPECT_EQ(brush->transform()->parent(), nullptr);
    EXPECT_FALSE(brush->transform()->GetChild(0)->gameObject()->GetComponent<Animator>()->enabled());
    At(0.3);
    // That is (4, 2, 0): three below the centre, with z at 0 and not the -10 of kCentre.
    EXPECT_TRUE(Near(brush->transform()->position(), Vector3(kCentre.x, kCentre.y - 3.0f, 0.0f)));
    EXPECT_TRUE(Near(brush->transform()->localScale(), Vector3(2.0f, 2.0f, 0.0f)));
    At(1.1);
    EXPECT_NEAR(brush->transform()->position().y, kCentre.y - 15.0f, 1e-3f);
    At(1.5);
    EXPECT_EQ(Named("ToothBrush"), nullptr) << "destroyed 0.3 s after its drop";
}

// ---- The shuffle, the glove and the pins ------------------------------------------------------------

TEST_F(JokerEffectTest, the_shuffle_duck_holds_the_board_busy_until_it_lands_at_three_point_eight_three_seconds) {
    // The spy must exist before the raise, since the first onCheckType comes from within it.
    EventSpy types(BoardEvents::onCheckType);
    PopUpManager::OnSetJokerShuffleAnimation.raise();
    ASSERT_EQ(types.count(), 1u);
    EXPECT_EQ(std::get<0>(types.last()), GameType::Play);
    GameObject* duck = Copy("TestDuck");
    ASSERT_NE(duck, nullptr);
    EXPECT_TRUE(Near(duck->transform()->position(), Vector3(kCentre.x, kCentre.y, 0.0f)))
        << "without an interface element it stands at the view's centre";
    auto* light = duck->transform()->GetChild(1)->GetChild(1)->gameObject()->GetComponent<SpriteRenderer>();
    At(1.3);
    EXPECT_NEAR(light->color().a, 1.0f, 1e-3f);
    EXPECT_EQ(light->sprite(), manager->greenDuck) << "lit green again";
    At(3.78);
    // Sampled just before and just after 3.83 s: still one event at 3.78, and the second, with
    // Wait, by 3.9.
    EXPECT_EQ(types.count(), 1u);
    At(3.9);
    ASSERT_EQ(types.count(), 2u);
    EXPECT_EQ(std::get<0>(types.last()), GameType::Wait);
    EXPECT_EQ(Copy("TestDuck"), nullptr);
}

TEST_F(JokerEffectTest, the_glove_and_its_pins_grow_in_and_belong_to_the_board) {
    Ref<GameObject> glove = PopUpManager::OnSetJokerGloveAnimation.raise(Vector3(2.0f, 3.0f, 0.0f));
    Ref<GameObject> pin = PopUpManager::OnSetJokerGlovePinAnimation.raise(Vector3(4.0f, 3.0f, 0.0f));
    ASSERT_TRUE(glove);
    ASSERT_TRUE(pin);
    // Checked before any time passes; the z scale is expected to stay 0 even when fully grown.
    EXPECT_TRUE(Near(glove->transform()->localScale(), Vector3(0.0f, 0.0f, 0.0f))) << "from nothing";
    At(1.0);
    EXPECT_TRUE(Near(glove->transform()->localScale(), Vector3(1.8f, 1.8f, 0.0f)));
    EXPECT_TRUE(Near(pin->transform()->localScale(), Vector3(0.65f, 0.65f, 0.0f)));
    EXPECT_TRUE(Near(pin->transform()->position(), Vector3(4.0f, 3.0f, 0.0f)));
    At(5.0);
    EXPECT_TRUE(glove && pin) << "the service never removes them";
}

TEST_F(JokerEffectTest, the_glove_end_effect_stretches_along_the_slid_line_and_free_keeps_its_shape) {
    // The 2 by 3 box differs from both stretched boxes, so the Free case can tell an untouched
    // shape from a changed one.
    manager->gloveHitVFX = Make("TestGloveHit", [](GameObject* root) {
        root->AddComponent<ParticleSystem>()->shape.boxSize = Vector3(2.0f, 3.0f, 0.0f);
    });
    struct Case {
        Direction direction;
        Vector3 box;
    };
    for (const Case& c : {Case{Direction::Horizontal, {25.0f, 1.0f, 0.0f}}, Case{Direction::Vertical, {1.0f, 25.0f, 0.0f}},
                          Case{Direction::Free, {2.0f, 3.0f, 0.0f}}}) {
        PopUpManager::OnSetJokerGloveEndAnimation.raise(Vector3(1.0f, 1.0f, 0.0f), c.direction);
        GameObject* hit = Copy("TestGloveHit");
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(Near(hit->GetComponent<ParticleSystem>()->shape.boxSize, c.box)) << static_cast<int>(c.direction);
        // Without this, Copy could return the hit of an earlier direction in the next round.
        Object::Destroy(hit);
    }
}

TEST_F(JokerEffectTest, the_joker_effects_listen_only_while_the_service_is_enabled) {
    auto count = [] {
        return std::vector<std::size_t>{
            PopUpManager::OnSetJokerToothBrashTrailVFX.handlerCount(), PopUpManager::OnToothBrashAnim.handlerCount(),
            PopUpManager::OnShowerAnim.handlerCount(),                 PopUpManager::OnSetJokerHammerAnimation.handlerCount(),
            PopUpManager::OnSetJokerTrailHitVFX.handlerCount(),       PopUpManager::OnSetJokerShuffleAnimation.handlerCount(),
            PopUpManager::OnSetJokerGloveAnimation.handlerCount(),    PopUpManager::OnSetJokerGlovePinAnimation.handlerCount(),
            PopUpManager::OnSetJokerGloveEndAnimation.handlerCount(),
        };
    };
    // Exactly one handler per event, so a double subscription fails here as well as a missing one.
    EXPECT_EQ(count(), std::vector<std::size_t>(9, 1));
    manager->setEnabled(false);
    EXPECT_EQ(count(), std::vector<std::size_t>(9, 0));
    // With no handler attached, the raise yields a result that tests false, so no trail is made.
    EXPECT_FALSE(PopUpManager::OnShowerAnim.raise(Vector2(1.0f, 1.0f)));
    manager->setEnabled(true);
    // Back to one each, not two: enabling again must not stack handlers.
    EXPECT_EQ(count(), std::vector<std::size_t>(9, 1));
}

} // namespace
