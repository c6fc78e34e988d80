// The joker bar on the real game scene, started as `--level N` starts it:
// the jokers the level offers, the stocks the new player's record gets, and
// a press on the hammer through the input layer arming it on the board
// behind the dark overlay.

#include "SceneStoreTest.h"
#include "events/BoardEvents.h"
#include "platform/core/GameObject.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "progression/JokerManager.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace Ostrel::Platform;
using Ostrel::Enums::JokerType;
using Ostrel::Joker::JokerManager;
using Ostrel::Testing::EventSpy;

namespace {

class JokerBarScenario : public Ostrel::Testing::SceneStoreTest {};

TEST_F(JokerBarScenario, on_level_9_the_hammer_is_open_and_a_press_on_it_arms_the_board_behind_the_overlay) {
    signIn();
    ASSERT_NE(startOnLevel(9), nullptr);
    frames(150); // the goal preview, the camera's slide and the stocks' defaults
    auto* jokers = Object::FindObjectOfType<JokerManager>();
    ASSERT_NE(jokers, nullptr) << "the joker manager serves the level";

    // The bar: the hammer open with the new player's three, the rest locked.
    const struct {
        Ref<Button>& button;
        Ref<GameObject>& lock;
    } bar[] = {{jokers->hammerButton, jokers->hammerlockSprite},
               {jokers->verticalButton, jokers->verticallockSprite},
               {jokers->horizontalButton, jokers->horizontallockSprite},
               {jokers->shuffleButton, jokers->shufflelockSprite},
               {jokers->slideButton, jokers->slidelockSprite}};
    for (std::size_t i = 0; i < std::size(bar); ++i) {
        const bool open = i == 0;
        ASSERT_TRUE(bar[i].button) << "joker " << i + 1;
        EXPECT_EQ(bar[i].button->interactable(), open) << "joker " << i + 1;
        EXPECT_EQ(bar[i].button->transform()->GetChild(1)->gameObject()->activeInHierarchy(), open)
            << "joker " << i + 1 << "'s icon";
        EXPECT_EQ(bar[i].lock->activeInHierarchy(), !open) << "joker " << i + 1 << "'s lock";
    }
    EXPECT_EQ(jokers->hammerCount, 3);
    EXPECT_EQ(jokers->hammerText->text(), "3");
    EXPECT_TRUE(jokers->hammerRedCircleIMG->gameObject()->activeInHierarchy());

    // A press on the hammer, as a finger makes it.
    EventSpy armed(Ostrel::Board::BoardEvents::onCheckJoker);
    const Vector3 at = jokers->hammerButton->transform()->position();
    ScriptedInput::Press({at.x, at.y});
    frames(2);
    ScriptedInput::Release({at.x, at.y});
    frames(2);
    ASSERT_EQ(armed.count(), 1u) << "the board is told once";
    EXPECT_EQ(std::get<0>(armed.last()), JokerType::Hammer);
    EXPECT_TRUE(jokers->selectedPanel->activeInHierarchy()) << "the overlay opens";
    EXPECT_TRUE(jokers->darkHammerPanel->activeInHierarchy()) << "with the hammer's hint";
    frames(10);
    EXPECT_NEAR(jokers->selectedPanel->GetComponent<Image>()->alpha(), JokerManager::kDarkAlpha, 1e-3);
    EXPECT_EQ(jokers->hammerCount, 3) << "arming costs nothing";
}

} // namespace
