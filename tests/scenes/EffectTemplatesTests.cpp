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

class EffectTemplatesTest : public Ostrel::Testing::SceneStoreTest {
protected:
    EffectTemplatesTest() { signIn(); }
};

TEST_F(EffectTemplatesTest, the_game_scene_plays_its_effects_from_the_games_own_templates) {
    Ostrel::Board::Board* board = startOnLevel(3);
    ASSERT_NE(board, nullptr);
    frames(30);
    GameObject* holder = GameObject::Find("PopUpManager");
    ASSERT_NE(holder, nullptr);
    auto* manager = holder->GetComponent<PopUpManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isActiveAndEnabled());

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
    };
    for (const auto& [field, original] : templates) {
        ASSERT_TRUE(*original) << field;
        EXPECT_TRUE((*original)->isTemplate()) << field;
        // Every picture and particle of the template found its art.
        for (auto* renderer : (*original)->GetComponentsInChildren<SpriteRenderer>(true))
            EXPECT_NE(renderer->sprite(), nullptr) << field << ": " << renderer->gameObject()->name();
        for (auto* particles : (*original)->GetComponentsInChildren<ParticleSystem>(true))
            EXPECT_NE(particles->sprite(), nullptr) << field << ": " << particles->gameObject()->name();
    }
    EXPECT_NE(manager->verticalRocketSprite, nullptr);
    // Blasts that thin out keep something after losing their last two parts.
    for (const auto* thinned : {&manager->bombVFX, &manager->bombPlusVFX, &manager->horRocketVFX,
                                &manager->verhorRocketVFX})
        EXPECT_GE((*thinned)->transform()->childCount(), 3) << (*thinned)->name();

    GameObject* parent = board->gameObject();
    const int before = parent->transform()->childCount();
    PopUpManager::onBombVFX.raise(2, 3, parent);
    ASSERT_EQ(parent->transform()->childCount(), before + 1);
    Ref<GameObject> blast = parent->transform()->GetChild(before)->gameObject();
    EXPECT_EQ(blast->name(), "BombBlast(Clone)");
    frames(30);
    EXPECT_TRUE(blast) << "it plays a while";
    seconds(1.5);
    EXPECT_FALSE(blast) << "and ends itself";
}

TEST_F(EffectTemplatesTest, the_games_merge_animations_follow_their_triggers) {
    ASSERT_NE(startOnLevel(3), nullptr);
    frames(30);
    auto* manager = GameObject::Find("PopUpManager")->GetComponent<PopUpManager>();
    auto stateOf = [](const Ref<GameObject>& merge) {
        return merge ? merge->GetComponent<Animator>()->currentStateName() : std::string("(none)");
    };

    Ref<GameObject> bigBomb = PopUpManager::OnBigBombAnim.raise(3, 3);
    frames(2);
    EXPECT_EQ(stateOf(bigBomb), "BigBombMerge");
    seconds(0.3);
    EXPECT_EQ(stateOf(bigBomb), "BigBombMergeLoop");

    Ref<GameObject> special = PopUpManager::OnSpecialBombMergeAnim.raise(3, 3, Direction::Vertical, DotType::VerRocket);
    frames(2);
    EXPECT_EQ(stateOf(special), "Vertical");
    for (GameObject* rocket : special->transform()->GetChild(1)->gameObject()->children())
        EXPECT_EQ(rocket->GetComponent<SpriteRenderer>()->sprite(), manager->verticalRocketSprite);

    Ref<GameObject> bigBombs = PopUpManager::OnBigBombPlusMergeAnim.raise(3, 3, Direction::Free);
    frames(2);
    EXPECT_EQ(stateOf(bigBombs), "BigBombBigBomb");
}

} // namespace
