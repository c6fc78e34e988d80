// The game scene's effects service: present and listening for the board's
// whole life, with every effect template of the game assigned, and the
// blasts it spawns end themselves.

#include "SceneStoreTest.h"
#include "pieces/PopUpManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Enums::Direction;
using Ostrel::Enums::DotType;
using Ostrel::PopUp::PopUpManager;

namespace {

// Signing in happens in the constructor, so a test body can start its level at once. GoogleTest
// builds a new fixture for each test, so no sign-in or scene pointer is carried over from the test
// before.
class EffectTemplatesTest : public Ostrel::Testing::SceneStoreTest {
protected:
    EffectTemplatesTest() { signIn(); }
};

// Checks the manager's fields first and then one spawn from end to end: the blast event is raised
// with the board's object as parent, and the copy is followed there until it is gone.
TEST_F(EffectTemplatesTest, the_game_scene_plays_its_effects_from_the_games_own_templates) {
    Ostrel::Board::Board* board = startOnLevel(3);
    ASSERT_NE(board, nullptr);
    frames(30);
    GameObject* holder = GameObject::Find("PopUpManager");
    ASSERT_NE(holder, nullptr);
    auto* manager = holder->GetComponent<PopUpManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isActiveAndEnabled());

    // Each row pairs a field's name, used only in failure messages, with the address of the
    // manager's own Ref, so the loop reads the live field and copies nothing. A template field
    // added to the manager is checked here only once it gets a row.
    const std::vector<std::pair<const char*, const Ref<GameObject>*>> templates = {
        {"winVFX", &manager->winVFX},
        {"bombVFX", &manager->bombVFX},
        {"bombPlusVFX", &manager->bombPlusVFX},
        {"rocketWaterVFX", &manager->rocketWaterVFX},
        {"horRocketVFX", &manager->horRocketVFX},
        {"verhorRocketVFX", &manager->verhorRocketVFX},
        {"rocketPlusVFX", &manager->rocketPlusVFX},
        {"bigBombAnim", &manager->bigBombAnim},
        {"bigBombAnimVFX", &manager->bigBombAnimVFX},
        {"specialBombAnim", &manager->specialBombAnim},
        {"bigBombPlusMergeAnim", &manager->bigBombPlusMergeAnim},
        {"snapToy", &manager->snapToy},
        {"snapLetter", &manager->snapLetter},
        {"jokerToothBrashTrailVFX", &manager->jokerToothBrashTrailVFX},
        {"jokerTrailHitVFX", &manager->jokerTrailHitVFX},
        {"jokerHammerHitVFX", &manager->jokerHammerHitVFX},
        {"jokerHammerHitAnimation", &manager->jokerHammerHitAnimation},
        {"jokerShowerTrailVFX", &manager->jokerShowerTrailVFX},
        {"jokerShuffleAnimation", &manager->jokerShuffleAnimation},
        {"jokerGlove", &manager->jokerGlove},
        {"glovePin", &manager->glovePin},
        {"gloveHitVFX", &manager->gloveHitVFX},
    };
    for (const auto& [field, original] : templates) {
        // Fatal on purpose: the lines below dereference the template, so an unset field has to
        // stop the test here, with its name in the message.
        ASSERT_TRUE(*original) << field;
        EXPECT_TRUE((*original)->isTemplate()) << field;
        // Every picture and particle of the template found its art.
        for (auto* renderer : (*original)->GetComponentsInChildren<SpriteRenderer>(true))
            EXPECT_NE(renderer->sprite(), nullptr) << field << ": " << renderer->gameObject()->name();
        for (auto* particles : (*original)->GetComponentsInChildren<ParticleSystem>(true))
            EXPECT_NE(particles->sprite(), nullptr) << field << ": " << particles->gameObject()->name();
    }
    // The merge test compares the rockets' sprites with this one. Were it null, rockets without a
    // picture would match it there.
    EXPECT_NE(manager->verticalRocketSprite, nullptr);
    // Blasts that thin out keep something after losing their last two parts.
    for (const auto* thinned : {&manager->bombVFX, &manager->bombPlusVFX, &manager->horRocketVFX,
                                &manager->verhorRocketVFX})
        EXPECT_GE((*thinned)->transform()->childCount(), 3) << (*thinned)->name();

    GameObject* parent = board->gameObject();
    // Taken before the event because the count is also the index of the next child: with 5
    // children before, the count becomes 6 and the blast is GetChild(5).
    const int before = parent->transform()->childCount();
    PopUpManager::onBombVFX.raise(2, 3, parent);
    ASSERT_EQ(parent->transform()->childCount(), before + 1);
    // Held as a Ref because the last check reads it after the blast has ended, when it must test
    // false. A raw pointer would stay non-null and dangle.
    Ref<GameObject> blast = parent->transform()->GetChild(before)->gameObject();
    EXPECT_EQ(blast->name(), "BombBlast(Clone)");
    // The two waits bracket the blast's lifetime: it must outlast these 30 frames and be gone
    // after the further 1.5 seconds. A change to its duration has to stay within that window.
    frames(30);
    EXPECT_TRUE(blast) << "it plays a while";
    seconds(1.5);
    EXPECT_FALSE(blast) << "and ends itself";
}

// Each merge event returns the object it spawned, and the name of its animator's current state
// shows which animation the arguments chose.
TEST_F(EffectTemplatesTest, the_games_merge_animations_follow_their_triggers) {
    ASSERT_NE(startOnLevel(3), nullptr);
    frames(30);
    auto* manager = GameObject::Find("PopUpManager")->GetComponent<PopUpManager>();
    // An empty Ref gives "(none)", so a merge that was not spawned shows up as a readable mismatch
    // of names instead of a null dereference.
    auto stateOf = [](const Ref<GameObject>& merge) {
        return merge ? merge->GetComponent<Animator>()->currentStateName() : std::string("(none)");
    };

    Ref<GameObject> bigBomb = PopUpManager::OnBigBombAnim.raise(3, 3);
    frames(2);
    EXPECT_EQ(stateOf(bigBomb), "BigBombMerge");
    // No trigger is sent in between: the merge state has to pass into its loop by itself within
    // this time.
    seconds(0.3);
    EXPECT_EQ(stateOf(bigBomb), "BigBombMergeLoop");

    Ref<GameObject> special = PopUpManager::OnSpecialBombMergeAnim.raise(3, 3, Direction::Vertical, DotType::VerRocket);
    frames(2);
    EXPECT_EQ(stateOf(special), "Vertical");
    // The rockets are the children of the merge object's child 1, so that position in the template
    // matters to this check.
    for (GameObject* rocket : special->transform()->GetChild(1)->gameObject()->children())
        EXPECT_EQ(rocket->GetComponent<SpriteRenderer>()->sprite(), manager->verticalRocketSprite);

    Ref<GameObject> bigBombs = PopUpManager::OnBigBombPlusMergeAnim.raise(3, 3, Direction::Free);
    frames(2);
    EXPECT_EQ(stateOf(bigBombs), "BigBombBigBomb");
}

// Parts are found by child index, not by name, so reordering the children of a template breaks
// these checks even when every part is still there.
TEST_F(EffectTemplatesTest, the_joker_templates_carry_the_parts_their_effects_use) {
    ASSERT_NE(startOnLevel(3), nullptr);
    frames(30);
    auto* manager = GameObject::Find("PopUpManager")->GetComponent<PopUpManager>();
    // A null parent or an index past the end gives nullptr, which lets calls be nested: if the
    // inner part is missing, the outer call returns nullptr too. A negative index is not caught,
    // so callers that pass count - 1 first assert the count.
    auto child = [](GameObject* object, int index) -> GameObject* {
        if (!object || index >= object->transform()->childCount()) return nullptr;
        return object->transform()->GetChild(index)->gameObject();
    };
    // Null counts as having no particles, so the result of child() can be passed in unchecked.
    auto particles = [](GameObject* object) { return object && object->GetComponent<ParticleSystem>(); };
    auto sprite = [](GameObject* object) { return object && object->GetComponent<SpriteRenderer>(); };

    // The row's trail: particles on every part but the toothbrush, its last;
    // the brush's body scrubs under an animator and swings out its child 3.
    GameObject* trail = manager->jokerToothBrashTrailVFX.get();
    const int trailParts = trail->transform()->childCount();
    // At least two parts are needed for the split below to mean anything. With 4 parts, the loop
    // checks 0, 1 and 2 for particles, and index 3 is the brush.
    ASSERT_GE(trailParts, 2);
    for (int i = 0; i + 1 < trailParts; ++i) EXPECT_TRUE(particles(child(trail, i))) << i;
    GameObject* body = child(child(trail, trailParts - 1), 0);
    // Fatal because the next line calls into the body.
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->GetComponent<Animator>(), nullptr);
    EXPECT_NE(child(body, 3), nullptr) << "the part that swings out";

    for (GameObject* part : manager->jokerTrailHitVFX->children()) EXPECT_TRUE(particles(part)) << part->name();
    EXPECT_TRUE(particles(manager->jokerHammerHitVFX.get()));
    EXPECT_TRUE(particles(child(manager->jokerHammerHitVFX.get(), 0)));
    EXPECT_TRUE(sprite(manager->jokerHammerHitAnimation.get())) << "the hammer";
    EXPECT_TRUE(sprite(child(manager->jokerHammerHitAnimation.get(), 0))) << "its shadow";

    // The shower trail: its own particles and its parts', the shower last.
    GameObject* shower = manager->jokerShowerTrailVFX.get();
    EXPECT_TRUE(particles(shower));
    const int showerParts = shower->transform()->childCount();
    // Split as for the row's trail: with 3 parts, 0 and 1 need particles and part 2 needs a
    // sprite.
    ASSERT_GE(showerParts, 2);
    for (int i = 0; i + 1 < showerParts; ++i) EXPECT_TRUE(particles(child(shower, i))) << i;
    EXPECT_TRUE(sprite(child(shower, showerParts - 1)));

    EXPECT_TRUE(sprite(child(child(manager->jokerShuffleAnimation.get(), 1), 1))) << "the duck's light";
    EXPECT_NE(manager->greenDuck, nullptr);
    EXPECT_TRUE(particles(manager->gloveHitVFX.get()));

    // A pin drops in on "Hit"; the copies the board keeps end only when it says.
    Ref<GameObject> pin = PopUpManager::OnSetJokerGlovePinAnimation.raise(Vector3(2.0f, 2.0f, 0.0f));
    ASSERT_TRUE(pin);
    pin->GetComponent<Animator>()->SetTrigger("Hit");
    // The trigger is only set above; the state is read after the animator has had frames to act on
    // it.
    frames(2);
    EXPECT_EQ(pin->GetComponent<Animator>()->currentStateName(), "Hit");
    Ref<GameObject> glove = PopUpManager::OnSetJokerGloveAnimation.raise(Vector3(2.0f, 2.0f, 0.0f));
    // The pin was spawned before the glove, so both have lived at least five seconds when they are
    // checked, far longer than the bomb blast is allowed to last.
    seconds(5.0);
    EXPECT_TRUE(pin && glove);
}

} // namespace
