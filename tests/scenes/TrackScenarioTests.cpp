// The weekly track on the real scenes, played through the input layer: a
// returning player one orange short of the track's first step wins level 26
// from the menu; back on the menu the won items fly to their counters, the
// oranges' card to the track, whose step is claimed and shown on its reward
// panel; its close flies the step's coins on, and the store holds the claim
// and its coins once. Each kind's flight ends on its counter or on Play.

#include "BoardMoves.h"
#include "MenuScenarioTest.h"
#include "board/Board.h"
#include "board/LevelSO.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/core/Screen.h"
#include "events/SoundManagerEvents.h"
#include "rewards/ItemDeliveryManager.h"
#include "rewards/StableReward.h"
#include "scenes/GameScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/StableTrackPanel.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "support/EventSpy.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

namespace Ostrel::Testing {
namespace {

using Platform::FieldValue;

// 2026-05-05 10:00:00 UTC, a Tuesday: the shipped week runs on.
constexpr std::int64_t kPinned = 1777975200;
// The shipped first step: 5 oranges for 50 coins.
constexpr int kFirstStepOranges = 5;
constexpr int kFirstStepCoins = 50;

std::int64_t Whole(const Platform::FieldMap& document, const std::string& field) {
    const auto found = document.find(field);
    if (found == document.end()) return -1;
    return found->second.IsInteger() ? found->second.AsInteger() : static_cast<std::int64_t>(found->second.AsDouble());
}

bool Shown(Platform::GameObject* object) { return object && object->activeInHierarchy(); }

class TrackScenario : public MenuScenarioTest {
protected:
    TrackScenario() {
        Platform::CloudFunctions::StartEmbeddedClockAt(std::chrono::system_clock::time_point{std::chrono::seconds{kPinned}});
    }
    ~TrackScenario() override { Platform::CloudFunctions::StartEmbeddedClockAt(std::nullopt); }

    static std::string userPath(const std::string& group) {
        return "users/" + Platform::CloudAuth::DefaultInstance().CurrentUserId() + "/" + group + "/" + group;
    }
    static UserInterface::UIManager* ui() { return Platform::Object::FindObjectOfType<UserInterface::UIManager>(true); }
    static bool inMenuScene() { return Platform::SceneManager::GetActiveScene().name() == Scenes::MainMenuScene::Name; }
};

TEST_F(TrackScenario, AWonLevelsOrangesCompleteAStepWhoseCoinsFlyOnAndAreStoredOnce) {
    signIn();
    // The bar of the first step is full: one more orange claims it.
    auto seeded = Platform::CloudStore::DefaultInstance().Document(userPath("reward")).SetAsync(
        {{"srs", FieldValue(0)}, {"srp", FieldValue(kFirstStepOranges)}});
    settle();
    ASSERT_TRUE(seeded.IsSucceeded());
    ASSERT_NO_FATAL_FAILURE(startAsReturningPlayer({{"uml", FieldValue(25)}, {"life", FieldValue(5)}}));
    UserInterface::UIManager* screens = ui();
    auto* track = Platform::Object::FindObjectOfType<StableReward>(true);
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(waitFor([track] { return track->Ready(); }, 10));
    ASSERT_TRUE(Shown(screens->stableIcon.get())) << "the track shows from level 25";

    press(screens->playButton->gameObject());
    ASSERT_TRUE(waitFor([&] { return Shown(screens->levelPanel.get()); }, 3));
    seconds(0.7);
    press(Under(screens->levelPanel->transform(), "PlayButton"));
    Board::Board* board = waitForLevel(26);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->levelSO->level, 26);
    seconds(2.0); // the goal preview and the camera's slide

    // A match of red dots (the track's oranges) with the level's goals met wins it.
    auto presses = BoardMoves::MatchingPresses(*board, Enums::DotType::Red);
    for (int move = 0; move < 6 && presses.empty(); ++move) {
        // No red line yet: another match first.
        const auto any = BoardMoves::MatchingPresses(*board);
        ASSERT_FALSE(any.empty()) << "the board has a matching slide";
        BoardMoves::Drag(any.front(), [this](int n) { frames(n); });
        BoardMoves::WaitForRest(*board, [this](int n) { frames(n); });
        presses = BoardMoves::MatchingPresses(*board, Enums::DotType::Red);
    }
    ASSERT_FALSE(presses.empty()) << "a slide lines up red dots";
    BoardMoves::MeetEveryGoal(*board);
    BoardMoves::Drag(presses.front(), [this](int n) { frames(n); });
    ASSERT_TRUE(waitFor([&] { return board->status == Enums::GameStatus::Success; }, 5)) << "the level is won";
    // The oranges are stored at the win, before the menu shows them.
    ASSERT_TRUE(waitFor([&] { return Whole(storedDocument(userPath("reward")), "srp") > kFirstStepOranges; }, 5));
    const std::int64_t oranges = Whole(storedDocument(userPath("reward")), "srp") - kFirstStepOranges;
    EXPECT_EQ(Whole(storedDocument(userPath("reward")), "srs"), 0) << "nothing is claimed before the menu shows it";

    ASSERT_TRUE(waitFor([&] { return Shown(screens->successButton->gameObject()); }, 12)) << "the success panel's button";
    seconds(0.5);
    const std::int64_t coinsAfterWin = Whole(storedDocument(userPath("general")), "coin");
    press(screens->successButton->gameObject());
    ASSERT_TRUE(waitFor([&] { return inMenuScene() && menuOpen(); }, 15)) << "back on the main menu";

    // The delivery reaches the oranges: their card lands on the track, whose
    // step is claimed and stored, and its reward panel opens.
    Platform::GameObject* panel = Under(screens->canvas->transform(), "StableRewardPanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitFor([&] { return Shown(panel); }, 15)) << "the track's reward panel";
    Platform::FieldMap reward = storedDocument(userPath("reward"));
    EXPECT_EQ(Whole(reward, "srs"), 1);
    EXPECT_EQ(Whole(reward, "srp"), oranges) << "the surplus carries on";
    ASSERT_EQ(track->rewardAnimationGO.size(), 1u) << "the step's coins wait over their slot";
    auto* delivery = Platform::Object::FindObjectOfType<ItemDeliveryManager>(true);
    ASSERT_NE(delivery, nullptr);
    EXPECT_TRUE(delivery->_isStayReward) << "the queue waits for the panel";
    seconds(2.5); // the slots pop in
    // The one reward stands in the middle with its amount.
    auto* view = Platform::Object::FindObjectOfType<Scenes::StableTrackPanel>(true);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Shown(view->slots[0]->gameObject()));
    EXPECT_FALSE(Shown(view->slots[1]->gameObject()));
    EXPECT_TRUE(Shown(view->slotAmounts[0]->gameObject()));
    EXPECT_EQ(view->slotAmounts[0]->text(), std::to_string(kFirstStepCoins));
    EXPECT_NEAR(view->slots[0]->transform()->position().x,
                Platform::RectTransform::Of(Under(panel->transform(), "ClaimButton"))->position().x, 1.0f);

    Testing::EventSpy coinSounds{Sound::SoundManagerEvents::OnPlayCoinSound};
    press(Under(panel->transform(), "ClaimButton"));
    EXPECT_FALSE(Shown(panel));
    // The coins burst from the slot to the coin counter and land there.
    ASSERT_TRUE(waitFor([&] { return coinSounds.count() >= 6; }, 4)) << "six coins land on the counter";
    ASSERT_TRUE(waitFor([&] { return !delivery->Running(); }, 10)) << "the delivery goes on to its end";
    EXPECT_FALSE(delivery->_isStayReward);

    // The claim is stored once with its coins; nothing is left pending.
    seconds(1.0);
    reward = storedDocument(userPath("reward"));
    EXPECT_EQ(Whole(reward, "srs"), 1);
    ASSERT_TRUE(reward.count("srclaim"));
    EXPECT_EQ(reward.at("srclaim").AsText(), "");
    const Platform::FieldMap general = storedDocument(userPath("general"));
    EXPECT_EQ(Whole(general, "coin"), coinsAfterWin + kFirstStepCoins);
    std::size_t grants = 0;
    for (const auto& [field, value] : general) {
        if (!field.ends_with("Grants") || !value.IsText()) continue;
        std::stringstream ids(value.AsText());
        for (std::string id; std::getline(ids, id, ',');) grants += id.rfind("sr", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(grants, 1u) << "one grant of the claim's coins";
}

// Every kind a win or a step can pay flies somewhere on the menu: to its
// own counter, or else to the Play button; the track's flights use the same.
TEST_F(TrackScenario, EachKindFliesToItsCounterOrElseToThePlayButton) {
    ASSERT_NO_FATAL_FAILURE(startAsReturningPlayer({{"uml", FieldValue(120)}}));
    UserInterface::UIManager* screens = ui();
    auto* delivery = Platform::Object::FindObjectOfType<ItemDeliveryManager>(true);
    auto* track = Platform::Object::FindObjectOfType<StableReward>(true);
    ASSERT_NE(delivery, nullptr);
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(delivery->itemTargets.size(), 17u);
    auto of = [](Platform::Component* part) { return part ? Platform::RectTransform::Of(part->gameObject()) : nullptr; };
    // A button's target is a point in its middle, so the button bounces.
    auto middleOf = [](Platform::Component* button) {
        Platform::Transform* point = button ? button->transform()->Find("DeliveryTarget") : nullptr;
        return point ? Platform::RectTransform::Of(point->gameObject()) : nullptr;
    };
    Platform::RectTransform* play = middleOf(screens->playButton.get());
    for (int kind = 0; kind < 17; ++kind) {
        const auto type = static_cast<Enums::Items>(kind);
        Platform::RectTransform* expected = play;
        if (type == Enums::Items::Life || type == Enums::Items::TimeLife) expected = of(screens->lifeText.get());
        if (type == Enums::Items::Coin) expected = of(screens->coinText.get());
        if (type == Enums::Items::Star) expected = of(screens->starText.get());
        if (type == Enums::Items::Key) expected = middleOf(screens->ticketButton.get());
        if (type == Enums::Items::Orange) expected = Platform::RectTransform::Of(screens->stableIcon.get());
        ASSERT_NE(expected, nullptr) << "kind " << kind;
        EXPECT_EQ(delivery->itemTargets[kind].get(), expected) << "kind " << kind;
        // What bounces is the counter's pill or the button, never the page.
        EXPECT_NE(expected->transform()->parent(), screens->playButton->transform()->parent()) << "kind " << kind;
        ASSERT_EQ(track->animationTargets.size(), 17u);
        EXPECT_EQ(track->animationTargets[kind].get(), expected) << "kind " << kind;
        // Every target stands on the screen.
        const Platform::Vector3 at = expected->position();
        EXPECT_TRUE(at.x > 0 && at.x < Platform::Screen::width() && at.y > 0 && at.y < Platform::Screen::height())
            << "kind " << kind;
    }
    EXPECT_EQ(track->mainMenu.get(), delivery->mainHolder.get());
    EXPECT_EQ(track->rewardSlots.size(), std::size_t(Scenes::StableTrackPanel::kSlots));
}

} // namespace
} // namespace Ostrel::Testing
