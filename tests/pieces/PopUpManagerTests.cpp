// PopUpManager: the board's blasts, merges, basket snaps and the win spawn
// their effects from the scene's templates at board coordinates and drive
// them; blasts thin out while a big-bomb merge runs; a toy's arrival counts
// its goal. The templates here are small hand-built ones.

#include "pieces/PopUpManager.h"

#include "events/BoardEvents.h"
#include "foundation/RandomGenaretor.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Tween.h"
#include "support/EngineTest.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Board::BoardEvents;
using Ostrel::Enums::Direction;
using Ostrel::Enums::DotType;
using Ostrel::Enums::RocketType;
using Ostrel::PopUp::PopUpManager;
using Ostrel::Testing::EngineTest;
using Ostrel::Testing::EventSpy;
using ObjectRef = Ref<GameObject>;

namespace {

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    // The tolerance is a straight-line distance over all three axes and is inclusive, so small
    // errors on several axes add up. On failure both points are printed, which a bare boolean
    // would hide.
    if (Vector3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Names come back in child order, so comparing the list tells which children went missing and
// whether the rest kept their order, not merely how many are left.
std::vector<std::string> ChildNames(GameObject* object) {
    std::vector<std::string> names;
    for (GameObject* child : object->children()) names.push_back(child->name());
    return names;
}

// Every trigger the service sets, so an animator keeps each until asked.
std::shared_ptr<AnimatorController> TriggerController() {
    // A test that asks an animator about a trigger needs its name in the list below. No
    // transitions are added, so nothing here uses a trigger up between the raise and the check.
    auto controller = std::make_shared<AnimatorController>();
    controller->addState("Idle", nullptr);
    for (const char* trigger : {"BigBombMerge", "BigBombMergeLoop", "BigBombBigBomb", "Horizontal", "Vertical"})
        controller->addTrigger(trigger);
    return controller;
}

// Gives each test a fresh manager with the blast, toy and win templates filled in. The merge
// animations and the letter template stay unset; tests that need them assign them first. The
// manager's events are static, so tests raise them on the class and use the instance only for its
// fields.
class PopUpManagerTest : public EngineTest {
protected:
    // The component is added before its templates are assigned. This works because the handlers
    // look at the fields when an event is raised, which also lets a test swap or clear a template
    // later.
    PopUpManagerTest() {
        manager = GameObject::Create("PopUpManager")->AddComponent<PopUpManager>();
        // The child counts of the four blast templates must agree with the `children` column in
        // Blasts(). Thinning takes two children away, so each needs at least three for something
        // to remain.
        manager->bombVFX = Template("Bomb", 4);
        manager->bombPlusVFX = Template("BombPlus", 4);
        manager->horRocketVFX = Template("HorRocket", 3);
        manager->verhorRocketVFX = Template("VerRocket", 3);
        // The tag is what lets the jets be collected as a group, since all twelve copies share one
        // name.
        manager->rocketWaterVFX = Template("Jet", 1, "Jet");
        manager->rocketPlusVFX = Template("RocketPlus", 2);
        manager->bigBombAnimVFX = Template("BigBombBlast", 2);
        manager->snapToy = Template("Toy", 1);
        manager->winVFX = Template("Win", 3);
        manager->verticalRocketSprite = Sprite::WhiteSquare(64.0f);
    }
    // The time scale is global state and some tests change it. Without this reset, a later test
    // would run its timings at half or double speed.
    ~PopUpManagerTest() override { Time::setTimeScale(1.0f); }

    // A template "Test<name>" with `children` parts "Part0".. each showing a picture.
    static GameObject* Template(const std::string& name, int children, const std::string& tag = {}) {
        // The builder captures by value because it may run after this call has returned, when
        // references to the arguments would dangle.
        ObjectTemplates::Register("Test" + name, [name, children, tag] {
            GameObject* root = GameObject::Create("Test" + name);
            root->setTag(tag);
            for (int i = 0; i < children; ++i) {
                GameObject* part = GameObject::Create("Part" + std::to_string(i), root->transform());
                part->AddComponent<SpriteRenderer>()->setSprite(Sprite::WhiteSquare());
                // Parts do not start by themselves, so a particle system found playing must have
                // been started by the manager. The win test depends on this.
                part->AddComponent<ParticleSystem>()->main.playOnAwake = false;
            }
            return root;
        });
        return ObjectTemplates::Get("Test" + name);
    }
    // Changes the template itself, so copies spawned from it carry the animator too. It returns
    // the same pointer so that it can wrap a Template(...) call.
    static GameObject* Animated(GameObject* original) {
        original->AddComponent<Animator>()->setController(TriggerController());
        return original;
    }
    // The merge of a rocket and a bomb: child 0 the bomb, child 1 two rockets.
    static GameObject* SpecialMergeTemplate(bool animated) {
        // The two variants register under separate names, so building one does not replace the
        // other.
        const std::string name = animated ? "TestSpecialMergeAnimated" : "TestSpecialMerge";
        ObjectTemplates::Register(name, [name, animated] {
            GameObject* root = GameObject::Create(name);
            if (animated) Animated(root);
            GameObject::Create("Bomb", root->transform())->AddComponent<SpriteRenderer>()->setSprite(bombPicture());
            GameObject* rockets = GameObject::Create("Rockets", root->transform());
            for (const char* rocket : {"Left", "Right"}) {
                GameObject::Create(rocket, rockets->transform())
                    ->AddComponent<SpriteRenderer>()
                    ->setSprite(rocketPicture());
            }
            return root;
        });
        return ObjectTemplates::Get(name);
    }
    // One sprite object is shared by the whole run. Tests compare sprites by pointer, so a new
    // square on each call would make equal-looking pictures compare as different.
    static const std::shared_ptr<Sprite>& bombPicture() {
        static const auto picture = Sprite::WhiteSquare(10.0f);
        return picture;
    }
    static const std::shared_ptr<Sprite>& rocketPicture() {
        static const auto picture = Sprite::WhiteSquare(20.0f);
        return picture;
    }

    // The spawned copy of "Test<name>" (the last one made), or null.
    static GameObject* Copy(const std::string& name) {
        // The "(Clone)" suffix keeps the template itself out of the result. Objects already marked
        // for destruction are skipped because they can linger for a while, and a test that
        // destroys one copy and spawns another would otherwise risk getting the old one.
        GameObject* found = nullptr;
        for (Transform* t : Object::FindObjectsOfType<Transform>()) {
            GameObject* go = t->gameObject();
            if (go->name() == "Test" + name + "(Clone)" && !go->isDestroyRequested()) found = go;
        }
        return found;
    }

    PopUpManager* manager = nullptr;
};

// ---- Thinning -----------------------------------------------------------------------------

struct Blast {
    // One row per blast that can be thinned: `what` labels failures, `copy` is the name to pass to
    // Copy(), and `children` is the full child count. `raise` fires the event under the given
    // parent, which the bomb + bomb row ignores because its event takes none.
    const char* what;
    const char* copy;
    int children;
    std::function<void(GameObject* parent)> raise;
};

const std::vector<Blast>& Blasts() {
    // The rocket rows pass 9, 9 ahead of the blast's own cell 2, 3. Keeping the two pairs
    // different means a handler that reads the wrong pair puts the blast visibly elsewhere.
    static const std::vector<Blast> blasts = {
        {"bomb", "Bomb", 4, [](GameObject* parent) { PopUpManager::onBombVFX.raise(2, 3, parent); }},
        {"bomb + bomb", "BombPlus", 4, [](GameObject*) { PopUpManager::OnBombPlusVFX.raise(2, 3); }},
        {"horizontal rocket", "HorRocket", 3,
         [](GameObject* parent) { PopUpManager::onRocketVFX.raise(9, 9, 2, 3, RocketType::Horizontal, parent); }},
        {"vertical rocket", "VerRocket", 3,
         [](GameObject* parent) { PopUpManager::onRocketVFX.raise(9, 9, 2, 3, RocketType::Vertical, parent); }},
    };
    return blasts;
}

// Counts draws by replaying the generator. After seeding, the first draw is thrown away and the
// second remembered; after seeding again the blast takes the first draw's place, so the next draw
// must equal the remembered one. If the blast drew nothing or drew twice, the sequence would be
// shifted by one.
TEST_F(PopUpManagerTest, a_blast_outside_a_big_bomb_merge_stays_whole_and_still_spends_one_draw) {
    GameObject* parent = GameObject::Create("BoardParent");
    for (const Blast& blast : Blasts()) {
        SCOPED_TRACE(blast.what);
        // Draws from so small a range can agree by chance even when the sequence is shifted, so
        // one seed would prove little.
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            Random::SetProcessSeed(seed);
            RandomGenaretor::IntRandom(0, 2);
            const int second = RandomGenaretor::IntRandom(0, 2);
            Random::SetProcessSeed(seed);
            blast.raise(parent);
            EXPECT_EQ(RandomGenaretor::IntRandom(0, 2), second) << "the blast spent exactly one draw";
            // Destruction is deferred, so a frame has to pass before counting; a child wrongly
            // marked for removal could otherwise still be counted.
            driver.advance(1);
            GameObject* copy = Copy(blast.copy);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->transform()->childCount(), blast.children) << "seed " << seed;
            Object::Destroy(copy);
        }
    }
}

TEST_F(PopUpManagerTest, during_a_big_bomb_merge_each_blast_keeps_every_child_or_loses_exactly_its_last_two) {
    GameObject* parent = GameObject::Create("BoardParent");
    // Sets the flag directly instead of raising the merge events, so no timer is running that
    // could clear it during the loop.
    manager->_isBigBombMerge = true;
    for (const Blast& blast : Blasts()) {
        SCOPED_TRACE(blast.what);
        constexpr int kBlasts = 16;
        Random::SetProcessSeed(99);
        std::vector<int> draws;
        // Records the sixteen draws the blasts are about to make. Each blast spends exactly one,
        // so draws[i] belongs to blast i as long as nothing else uses the generator after the
        // second seeding.
        for (int i = 0; i < kBlasts; ++i) draws.push_back(RandomGenaretor::IntRandom(0, 2));
        Random::SetProcessSeed(99);
        int thinned = 0;
        for (int i = 0; i < kBlasts; ++i) {
            blast.raise(parent);
            driver.advance(1);
            GameObject* copy = Copy(blast.copy);
            ASSERT_NE(copy, nullptr);
            std::vector<std::string> expected;
            // A draw of 0 thins the blast. A bomb with four parts then keeps Part0 and Part1, and
            // a rocket with three keeps only Part0; any other draw leaves them all.
            const int kept = draws[i] == 0 ? blast.children - 2 : blast.children;
            for (int k = 0; k < kept; ++k) expected.push_back("Part" + std::to_string(k));
            EXPECT_EQ(ChildNames(copy), expected) << "blast " << i << ", draw " << draws[i];
            thinned += draws[i] == 0;
            Object::Destroy(copy);
        }
        // Guards the test itself: with a seed that gave only one outcome, the loop would pass
        // while leaving the other branch untried.
        EXPECT_GT(thinned, 0) << "the seed thins some blasts";
        EXPECT_LT(thinned, kBlasts) << "and keeps others whole";
    }
}

// ---- The big-bomb merge flag, on real time ----------------------------------------------------

TEST_F(PopUpManagerTest, the_merge_flag_holds_until_three_real_seconds_after_the_blast) {
    Time::setTimeScale(0.5f); // game time runs at half speed: the flag must follow real time
    EXPECT_FALSE(manager->_isBigBombMerge) << "no merge runs when the service starts";
    PopUpManager::OnBigBombAnim.raise(4, 4);
    EXPECT_TRUE(manager->_isBigBombMerge);
    // Longer than the three-second hold, and the flag must still be up afterwards: the animation
    // event raises the flag but starts no countdown.
    driver.advanceSeconds(5.0);
    PopUpManager::OnBigBombVFX.raise(4, 4);
    // The checks at 2.9 s and 3.05 s bracket the limit. At half speed only 1.525 game seconds have
    // passed by the second check, so a countdown on game time would still hold the flag and fail
    // it.
    driver.advanceSeconds(2.9);
    EXPECT_TRUE(manager->_isBigBombMerge) << "2.9 s after the blast";
    driver.advanceSeconds(0.15);
    EXPECT_FALSE(manager->_isBigBombMerge) << "3.05 s after the blast";
}

// Pins down that a countdown is neither cancelled nor restarted by a later merge. The second merge
// starts at 1.0 s, yet the flag drops about 3 s after the first blast, when that merge is only
// about 2 s old. At double speed a game-time countdown would end after 1.5 real seconds and fail
// the check at 2.9 s.
TEST_F(PopUpManagerTest, an_earlier_blast_clears_the_flag_of_a_merge_that_began_after_it) {
    Time::setTimeScale(2.0f);
    PopUpManager::OnBigBombVFX.raise(4, 4);
    driver.advanceSeconds(1.0);
    PopUpManager::OnBigBombAnim.raise(2, 2);
    EXPECT_TRUE(manager->_isBigBombMerge);
    driver.advanceSeconds(1.9);
    EXPECT_TRUE(manager->_isBigBombMerge) << "2.9 s after the first blast";
    driver.advanceSeconds(0.15);
    EXPECT_FALSE(manager->_isBigBombMerge) << "3.05 s after the first blast, during the second merge";
}

// ---- Rockets -------------------------------------------------------------------------------------

TEST_F(PopUpManagerTest, a_rocket_blast_turns_three_times_about_its_flight_axis_in_one_point_two_seconds) {
    struct Case {
        RocketType type;
        const char* copy;
        int axis; // 0: x, 1: y
    };
    GameObject* parent = GameObject::Create("BoardParent");
    // The parent is moved off the origin so that world and local placement differ. A blast placed
    // at local (5, 2) would land at (6, 3) and fail the position check.
    parent->transform()->setPosition({1.0f, 1.0f, 0.0f});
    for (const Case& c : {Case{RocketType::Horizontal, "HorRocket", 0}, Case{RocketType::Vertical, "VerRocket", 1}}) {
        SCOPED_TRACE(c.copy);
        PopUpManager::onRocketVFX.raise(9, 9, 5, 2, c.type, parent);
        GameObject* copy = Copy(c.copy);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->transform()->parent(), parent->transform()) << "under the board's parent";
        EXPECT_TRUE(Near(copy->transform()->position(), {5.0f, 2.0f, 0.0f})) << "at its cell in the world";
        // Returns the angles as a vector so that `axis` can index them. The checks rely on angles
        // that go on growing past 360 instead of wrapping, or the second and third turns could not
        // be told from the first.
        auto angles = [&] {
            const Vector3 e = copy->transform()->localEulerAngles();
            return std::vector<float>{e.x, e.y, e.z};
        };
        // Mid-way through each turn the angle about the axis lies within that turn.
        for (int turn = 0; turn < 3; ++turn) {
            // Samples fall at 0.2, 0.6 and 1.0 s, the middle of each 0.4 s turn. At 0.6 s, for
            // example, the angle must lie between 361 and 719 degrees.
            driver.advanceSeconds(turn == 0 ? 0.2 : 0.4);
            const std::vector<float> e = angles();
            EXPECT_GT(e[c.axis], 360.0f * turn + 1.0f) << "turn " << turn;
            EXPECT_LT(e[c.axis], 360.0f * (turn + 1) - 1.0f) << "turn " << turn;
            for (int other = 0; other < 3; ++other) {
                if (other == c.axis) continue;
                EXPECT_FLOAT_EQ(e[other], 0.0f) << "axis " << other << " never turns";
            }
        }
        // Brings the clock to 1.25 s, just past the end of the third turn.
        driver.advanceSeconds(0.25);
        EXPECT_NEAR(angles()[c.axis], 1080.0f, 1e-3f) << "three full turns by 1.2 s";
        EXPECT_FALSE(Tween::IsTweening(copy->transform())) << "and no more";
        Object::Destroy(copy);
        driver.advance(1);
    }
}

// Uses the same replay trick with no draw thrown away: the next draw must still be the first of
// the seed, which shows that the type is rejected before the generator is touched.
TEST_F(PopUpManagerTest, a_rocket_of_another_type_spawns_nothing_and_draws_nothing) {
    GameObject* parent = GameObject::Create("BoardParent");
    Random::SetProcessSeed(5);
    const int first = RandomGenaretor::IntRandom(0, 2);
    Random::SetProcessSeed(5);
    PopUpManager::onRocketVFX.raise(9, 9, 5, 2, static_cast<RocketType>(7), parent);
    EXPECT_EQ(parent->transform()->childCount(), 0);
    EXPECT_EQ(RandomGenaretor::IntRandom(0, 2), first);
}

// For a merge at (4, 5), the cells above and below fire up and down, the cells to either side fire
// left and right, and the centre fires all four ways: 4 × 2 + 4 = 12 jets. The comparison goes
// index by index, so it also fixes the spawn order.
TEST_F(PopUpManagerTest, the_rocket_and_bomb_blast_sends_twelve_jets_from_the_cross_around_the_merge_cell) {
    PopUpManager::OnSpecialRocketVFX.raise(9, 9, 4, 5);
    // The tag search has to return the jets in the order they were made, because the expected list
    // is matched by position.
    const std::vector<GameObject*> jets = GameObject::FindGameObjectsWithTag("Jet");
    // (position, direction the jet points), in spawn order.
    const Vector3 up{0, 1, 0}, down{0, -1, 0}, left{-1, 0, 0}, right{1, 0, 0};
    const std::vector<std::pair<Vector3, Vector3>> expected = {
        {{4, 4, 0}, up}, {{4, 4, 0}, down}, {{3, 5, 0}, left}, {{3, 5, 0}, right},
        {{4, 5, 0}, up}, {{4, 5, 0}, down}, {{4, 5, 0}, left}, {{4, 5, 0}, right},
        {{4, 6, 0}, up}, {{4, 6, 0}, down}, {{5, 5, 0}, left}, {{5, 5, 0}, right},
    };
    ASSERT_EQ(jets.size(), expected.size());
    for (std::size_t i = 0; i < jets.size(); ++i) {
        SCOPED_TRACE("jet " + std::to_string(i));
        EXPECT_EQ(jets[i]->transform()->parent(), nullptr) << "at the top level";
        EXPECT_TRUE(Near(jets[i]->transform()->position(), expected[i].first));
        EXPECT_TRUE(Near(jets[i]->transform()->up(), expected[i].second));
        EXPECT_EQ(jets[i]->transform()->childCount(), 1) << "jets are never thinned";
    }
}

// Child 0 is the core. Checks fall at 0.2 s while the pop runs, 0.4 s once it has ended and the
// shake has begun, 0.9 s with the core still on, and 1.05 s with it off. The core's tweens must be
// stopped as well as hidden, since a looped shake would otherwise run on.
TEST_F(PopUpManagerTest, the_rocket_and_rocket_blast_pops_in_and_shakes_its_core_for_one_second) {
    Time::setTimeScale(1.0f);
    PopUpManager::onRocketPlusVFX.raise(9, 9, 3, 3);
    GameObject* copy = Copy("RocketPlus");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(Near(copy->transform()->position(), {3, 3, 0}));
    GameObject* core = copy->transform()->GetChild(0)->gameObject();
    driver.advanceSeconds(0.2);
    EXPECT_FALSE(Tween::IsTweening(core->transform())) << "the core waits for the pop";
    driver.advanceSeconds(0.2);
    EXPECT_TRUE(Near(copy->transform()->localScale(), Vector3::one())) << "the pop ends at full size";
    EXPECT_TRUE(Tween::IsTweening(core->transform())) << "then the core shakes";
    driver.advanceSeconds(0.5);
    EXPECT_TRUE(core->activeSelf());
    driver.advanceSeconds(0.15);
    EXPECT_FALSE(core->activeSelf()) << "one second after the blast the core goes off";
    EXPECT_FALSE(Tween::IsTweening(core->transform())) << "and its looped shakes end there";
    EXPECT_TRUE(copy->transform()->GetChild(1)->gameObject()->activeSelf()) << "the other parts play on";
}

// ---- Big-bomb and special merges ---------------------------------------------------------------

TEST_F(PopUpManagerTest, a_big_bomb_merge_starts_its_animation_then_loops_it) {
    manager->bigBombAnim = Animated(Template("BigBombAnim", 1));
    // The event hands back what its handler returns, so the code that raised it holds the merge
    // object and can control it later.
    ObjectRef merge = PopUpManager::OnBigBombAnim.raise(6, 2);
    ASSERT_TRUE(merge) << "the raiser gets the object";
    EXPECT_TRUE(Near(merge->transform()->position(), {6, 2, 0}));
    auto* animator = merge->GetComponent<Animator>();
    EXPECT_TRUE(animator->IsTriggerSet("BigBombMerge"));
    // Checks at 0.15 s and 0.25 s bracket the 0.2 s delay before the loop trigger.
    driver.advanceSeconds(0.15);
    EXPECT_FALSE(animator->IsTriggerSet("BigBombMergeLoop"));
    driver.advanceSeconds(0.1);
    EXPECT_TRUE(animator->IsTriggerSet("BigBombMergeLoop")) << "0.2 s after the start";
    EXPECT_TRUE(manager->_isBigBombMerge);
}

// The trigger is expected straight after the raise, with no frame in between.
TEST_F(PopUpManagerTest, the_big_bomb_and_big_bomb_merge_plays_its_trigger_when_animated) {
    manager->bigBombPlusMergeAnim = Animated(Template("BigBombPlus", 1));
    ObjectRef merge = PopUpManager::OnBigBombPlusMergeAnim.raise(1, 7, Direction::Vertical);
    ASSERT_TRUE(merge);
    EXPECT_TRUE(Near(merge->transform()->position(), {1, 7, 0}));
    EXPECT_TRUE(merge->GetComponent<Animator>()->IsTriggerSet("BigBombBigBomb"));
}

// Two inputs act independently: the partner's type picks the rocket picture, and the direction
// picks the trigger. The cases mix them on purpose. A vertical rocket with Free shows the vertical
// picture and sets no trigger, while a horizontal rocket with a vertical direction keeps its own
// picture.
TEST_F(PopUpManagerTest, a_rocket_and_bomb_merge_shows_vertical_rockets_only_for_a_vertical_partner) {
    struct Case {
        DotType partner;
        Direction direction;
        bool animated;
        // Null in an animated row means that neither trigger may be set. The rows without an
        // animator have nothing to check here.
        const char* trigger; // none for Free
    };
    const Case cases[] = {
        {DotType::HorRocket, Direction::Horizontal, true, "Horizontal"},
        {DotType::VerRocket, Direction::Vertical, true, "Vertical"},
        {DotType::VerRocket, Direction::Free, true, nullptr},
        {DotType::HorRocket, Direction::Vertical, false, nullptr},
        {DotType::VerRocket, Direction::Horizontal, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.partner == DotType::VerRocket ? "vertical" : "horizontal") +
                     (c.animated ? ", animated" : ", without animator"));
        manager->specialBombAnim = SpecialMergeTemplate(c.animated);
        ObjectRef merge = PopUpManager::OnSpecialBombMergeAnim.raise(2, 8, c.direction, c.partner);
        ASSERT_TRUE(merge);
        EXPECT_TRUE(Near(merge->transform()->position(), {2, 8, 0}));
        GameObject* rockets = merge->transform()->GetChild(1)->gameObject();
        const auto& expected = c.partner == DotType::VerRocket ? manager->verticalRocketSprite : rocketPicture();
        for (GameObject* rocket : rockets->children())
            EXPECT_EQ(rocket->GetComponent<SpriteRenderer>()->sprite(), expected) << rocket->name();
        EXPECT_EQ(merge->transform()->GetChild(0)->GetComponent<SpriteRenderer>()->sprite(), bombPicture())
            << "the bomb keeps its picture";
        if (auto* animator = merge->GetComponent<Animator>()) {
            for (const char* trigger : {"Horizontal", "Vertical"}) {
                // Both triggers are checked against the expected one, so setting the wrong
                // trigger, or both, fails as surely as setting none.
                const bool set = c.trigger && std::string(c.trigger) == trigger;
                EXPECT_EQ(animator->IsTriggerSet(trigger), set) << trigger;
            }
        }
        Object::Destroy(merge.get());
    }
}

// ---- Baskets and the win ------------------------------------------------------------------------

TEST_F(PopUpManagerTest, a_toy_flies_into_its_basket_and_counts_its_goal_once_on_arrival) {
    EventSpy arrivals(BoardEvents::onGameCheckToy);
    // The destination comes first and the starting point second, so this toy flies from (1, 2) to
    // (6, 9).
    PopUpManager::onSnapToyAnim.raise({6.0f, 9.0f}, {1.0f, 2.0f});
    // A Ref, unlike a raw pointer, can be asked after the object's destruction whether it still
    // exists, and the arrival check below does that.
    Ref<GameObject> toy = Copy("Toy");
    ASSERT_TRUE(toy);
    EXPECT_TRUE(Near(toy->transform()->position(), {1, 2, 0})) << "it starts where the toy stood";
    driver.advanceSeconds(0.6);
    EXPECT_EQ(arrivals.count(), 0u) << "still flying";
    EXPECT_TRUE(toy);
    driver.advanceSeconds(0.1);
    ASSERT_EQ(arrivals.count(), 1u);
    EXPECT_TRUE(Near(std::get<0>(arrivals.last()), {6, 9, 0}));
    EXPECT_FALSE(toy) << "the copy is gone when the goal counts";
    // Waits well past the arrival so that a repeated or late second count would be caught.
    driver.advanceSeconds(1.0);
    EXPECT_EQ(arrivals.count(), 1u) << "exactly once";
}

// Without the picture the board must still hear of the toy, or its goal
// could never be met.
TEST_F(PopUpManagerTest, a_toy_without_a_template_still_counts_its_goal_on_time) {
    // Clearing the template after setup leaves the handler with nothing to copy. The arrival must
    // still fall between 0.6 and 0.7 s, the same window as with a picture.
    manager->snapToy = nullptr;
    EventSpy arrivals(BoardEvents::onGameCheckToy);
    PopUpManager::onSnapToyAnim.raise({6.0f, 9.0f}, {1.0f, 2.0f});
    driver.advanceSeconds(0.6);
    EXPECT_EQ(arrivals.count(), 0u);
    driver.advanceSeconds(0.1);
    ASSERT_EQ(arrivals.count(), 1u);
    EXPECT_TRUE(Near(std::get<0>(arrivals.last()), {6, 9, 0}));
}

TEST_F(PopUpManagerTest, a_letter_copy_shows_its_letter_and_stays_where_it_lands) {
    // The label is child 1 and starts as "?", so finding "K" there proves that the manager wrote
    // the letter to that child. The "Test" prefix lets Copy() find the result.
    ObjectTemplates::Register("TestLetter", [] {
        GameObject* root = GameObject::Create("TestLetter");
        GameObject::Create("Tile", root->transform())->AddComponent<SpriteRenderer>();
        GameObject::Create("Label", root->transform())->AddComponent<TextMesh>()->setText("?");
        return root;
    });
    manager->snapLetter = ObjectTemplates::Get("TestLetter");
    PopUpManager::onSnapLetterAnim.raise({7.0f, 3.0f}, {2.0f, 2.0f}, "K");
    GameObject* copy = Copy("Letter");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->GetChild(1)->GetComponent<TextMesh>()->text(), "K");
    EXPECT_TRUE(Near(copy->transform()->position(), {2, 2, 0}));
    driver.advanceSeconds(0.5);
    EXPECT_FALSE(Near(copy->transform()->position(), {7, 3, 0})) << "one second to fly";
    // Brings the clock to 1.05 s, just past the one-second flight.
    driver.advanceSeconds(0.55);
    EXPECT_TRUE(Near(copy->transform()->position(), {7, 3, 0}));
    driver.advanceSeconds(2.0);
    EXPECT_NE(Copy("Letter"), nullptr) << "the service never removes it";
}

TEST_F(PopUpManagerTest, the_win_effect_plays_every_child_at_its_fixed_point_and_goes_after_six_seconds) {
    // The event takes no coordinates; the position checked below is the manager's own constant.
    Ref<GameObject> win = PopUpManager::OnSetWinVFX.raise();
    ASSERT_TRUE(win);
    EXPECT_TRUE(Near(win->transform()->position(), {4.0f, 5.5f, 0.0f}));
    for (GameObject* part : win->children()) EXPECT_TRUE(part->GetComponent<ParticleSystem>()->isPlaying());
    // Checks at 5.9 s and 6.05 s bracket the six-second life.
    driver.advanceSeconds(5.9);
    EXPECT_TRUE(win);
    driver.advanceSeconds(0.15);
    EXPECT_FALSE(win);
}

// ---- Lifecycle and missing templates --------------------------------------------------------------

TEST_F(PopUpManagerTest, the_service_listens_only_while_enabled) {
    // Lists the handler counts of the service's twelve events. An event added to the service needs
    // an entry here and a larger count in the three comparisons below.
    auto count = [] {
        return std::vector<std::size_t>{
            PopUpManager::onBombVFX.handlerCount(),         PopUpManager::OnBombPlusVFX.handlerCount(),
            PopUpManager::onRocketVFX.handlerCount(),       PopUpManager::OnSpecialRocketVFX.handlerCount(),
            PopUpManager::onRocketPlusVFX.handlerCount(),   PopUpManager::OnBigBombAnim.handlerCount(),
            PopUpManager::OnBigBombVFX.handlerCount(),      PopUpManager::onSnapToyAnim.handlerCount(),
            PopUpManager::onSnapLetterAnim.handlerCount(),  PopUpManager::OnSpecialBombMergeAnim.handlerCount(),
            PopUpManager::OnBigBombPlusMergeAnim.handlerCount(), PopUpManager::OnSetWinVFX.handlerCount(),
        };
    };
    EXPECT_EQ(count(), std::vector<std::size_t>(12, 1));
    manager->setEnabled(false);
    EXPECT_EQ(count(), std::vector<std::size_t>(12, 0));
    GameObject* parent = GameObject::Create("BoardParent");
    PopUpManager::onBombVFX.raise(1, 1, parent);
    EXPECT_EQ(parent->transform()->childCount(), 0) << "a disabled service plays nothing";
    // With no handler attached, an event that returns an object gives back an empty reference, so
    // raisers must be ready for one.
    EXPECT_FALSE(PopUpManager::OnSetWinVFX.raise());
    manager->setEnabled(true);
    EXPECT_EQ(count(), std::vector<std::size_t>(12, 1)) << "enabled again, each handler once";
    // Exactly one child proves that enabling again did not subscribe the handler twice; a doubled
    // handler would spawn two blasts.
    PopUpManager::onBombVFX.raise(1, 1, parent);
    EXPECT_EQ(parent->transform()->childCount(), 1);
}

TEST_F(PopUpManagerTest, a_scene_without_templates_plays_nothing_and_answers_empty) {
    GameObject* bare = GameObject::Create("BarePopUps");
    // The fixture's manager has templates and would answer the same static events, so it is
    // switched off before the bare one is added.
    manager->setEnabled(false);
    bare->AddComponent<PopUpManager>();
    GameObject* parent = GameObject::Create("BoardParent");
    PopUpManager::onBombVFX.raise(1, 1, parent);
    PopUpManager::OnBombPlusVFX.raise(1, 1);
    PopUpManager::onRocketVFX.raise(9, 9, 1, 1, RocketType::Horizontal, parent);
    PopUpManager::OnSpecialRocketVFX.raise(9, 9, 1, 1);
    PopUpManager::onRocketPlusVFX.raise(9, 9, 1, 1);
    EXPECT_FALSE(PopUpManager::OnBigBombAnim.raise(1, 1));
    PopUpManager::OnBigBombVFX.raise(1, 1);
    PopUpManager::onSnapLetterAnim.raise({1, 1}, {2, 2}, "A");
    EXPECT_FALSE(PopUpManager::OnSpecialBombMergeAnim.raise(1, 1, Direction::Horizontal, DotType::VerRocket));
    EXPECT_FALSE(PopUpManager::OnBigBombPlusMergeAnim.raise(1, 1, Direction::Horizontal));
    EXPECT_FALSE(PopUpManager::OnSetWinVFX.raise());
    // Runs past the three-second flag countdown and the 0.2 s loop trigger, so that delayed steps
    // also meet the missing templates.
    driver.advanceSeconds(4.0);
    EXPECT_EQ(parent->transform()->childCount(), 0);
    EXPECT_EQ(log.count(LogType::Error), 0) << "nothing to copy is no error";
}

// An animator is optional on a merge template: the object is still spawned and returned, and the
// delayed loop trigger has to pass quietly, with neither error nor warning logged.
TEST_F(PopUpManagerTest, merge_templates_without_an_animator_are_spawned_and_returned) {
    manager->bigBombAnim = Template("PlainBigBomb", 1);
    manager->bigBombPlusMergeAnim = Template("PlainBigBombPlus", 1);
    ObjectRef merge = PopUpManager::OnBigBombAnim.raise(3, 3);
    ASSERT_TRUE(merge);
    ASSERT_TRUE(PopUpManager::OnBigBombPlusMergeAnim.raise(3, 3, Direction::Horizontal));
    driver.advanceSeconds(0.3); // past the loop trigger's delay
    EXPECT_TRUE(merge) << "the raiser's to destroy";
    EXPECT_EQ(log.count(LogType::Error), 0);
    EXPECT_EQ(log.count(LogType::Warning), 0);
}

} // namespace
