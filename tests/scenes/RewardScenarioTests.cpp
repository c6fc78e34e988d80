// The rewards on the real menu scene, pressed through the input layer: a
// prize wheel turn at a pinned server time is stored and paid once and its
// prize shows on the reward panel; a calendar day is claimed and paid once;
// the wheel's lesson leads to a turn that closes it.

#include "MenuScenarioTest.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/core/Object.h"
#include "rewards/DailySpin.h"
#include "rewards/UserRewardsManager.h"
#include "events/TutorialManagerEvents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/EventSpy.h"
#include "ui/TutorialManager.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace Ostrel::Testing {
namespace {

using Platform::FieldValue;

// 2026-05-05 10:00:00 UTC.
constexpr std::int64_t kPinned = 1777975200;

std::int64_t Whole(const Platform::FieldMap& document, const std::string& field) {
    const auto found = document.find(field);
    if (found == document.end()) return -1;
    return found->second.IsInteger() ? found->second.AsInteger() : static_cast<std::int64_t>(found->second.AsDouble());
}

class RewardScenario : public MenuScenarioTest {
protected:
    RewardScenario() {
        Platform::CloudFunctions::StartEmbeddedClockAt(std::chrono::system_clock::time_point{std::chrono::seconds{kPinned}});
    }
    ~RewardScenario() override { Platform::CloudFunctions::StartEmbeddedClockAt(std::nullopt); }

    std::string userPath(const std::string& group) const {
        return "users/" + Platform::CloudAuth::DefaultInstance().CurrentUserId() + "/" + group + "/" + group;
    }
    UserInterface::UIManager* ui() const { return Platform::Object::FindObjectOfType<UserInterface::UIManager>(); }

    // The texts the menu's wheel icon shows (its name, its countdown).
    std::vector<std::string> wheelIconTexts() const {
        std::vector<std::string> shown;
        Platform::GameObject* icon = ui()->spinIconTextHolder->transform()->parent()->gameObject();
        for (const Platform::Label* label : icon->GetComponentsInChildren<Platform::Label>()) {
            if (label->gameObject()->activeInHierarchy() && !label->text().empty()) shown.push_back(label->text());
        }
        return shown;
    }
};

TEST_F(RewardScenario, AWheelTurnAtAPinnedTimeIsStoredPaidOnceAndShown) {
    // Past level 22, where the wheel unlocks.
    ASSERT_NO_FATAL_FAILURE(startAsReturningPlayer({{"uml", FieldValue(30)}}));
    DailySpin* wheel = Platform::Object::FindObjectOfType<DailySpin>();
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(waitFor([wheel] { return wheel->Ready(); }, 10));
    seconds(1.5);
    // A turn waits: the icon says so, and counts nothing down.
    EXPECT_EQ(wheelIconTexts(), std::vector<std::string>{"Spin"});
    // The menu's icon opens the panel (the screen manager's part).
    ui()->spinPanel->gameObject()->SetActive(true);
    DailySpinEvents::OnCheckSpinAvailability.raise(true);
    frames(2);
    const std::int64_t coinsBefore = Whole(storedDocument(userPath("general")), "coin");
    press(Under(ui()->spinPanel->transform(), "SpinButton"));
    ASSERT_TRUE(waitFor([&] { return Whole(storedDocument(userPath("spin")), "lstk") > 0; }, 5));
    const std::int64_t turn = Whole(storedDocument(userPath("spin")), "lstk");
    // The player's clock of the pinned time (whatever the zone, within a day).
    EXPECT_NEAR(static_cast<double>(turn), static_cast<double>(kPinned), 14 * 3600.0);
    // A second press in the same window turns nothing.
    press(Under(ui()->spinPanel->transform(), "SpinButton"));
    seconds(7.0);
    const Platform::FieldMap spin = storedDocument(userPath("spin"));
    EXPECT_EQ(Whole(spin, "lstk"), turn);
    ASSERT_TRUE(spin.count("claim"));
    EXPECT_EQ(spin.at("claim").AsText(), "");
    // Every segment of the shipped wheel pays coins or an item: something landed.
    const Platform::FieldMap general = storedDocument(userPath("general"));
    const Platform::FieldMap joker = storedDocument(userPath("joker"));
    const Platform::FieldMap booster = storedDocument(userPath("booster"));
    std::size_t grants = 0;
    for (const auto* document : {&general, &joker, &booster}) {
        for (const auto& [field, value] : *document) {
            if (field.ends_with("Grants") && value.IsText() && value.AsText().find("spin-") != std::string::npos) ++grants;
        }
    }
    EXPECT_GE(grants, 1u);
    EXPECT_GE(Whole(general, "coin"), coinsBefore);
    Platform::GameObject* panel = wheel->rewardPanel->gameObject();
    EXPECT_TRUE(panel->activeInHierarchy());
    // Once turned, the icon counts down to the next turn, and shows nothing else.
    const std::vector<std::string> texts = wheelIconTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.front().size(), 8u) << texts.front();
    EXPECT_EQ(texts.front()[2], ':') << texts.front();
}

TEST_F(RewardScenario, ACalendarDayIsClaimedOnceThroughItsButton) {
    startAsReturningPlayer();
    UserRewardsManager* calendar = Platform::Object::FindObjectOfType<UserRewardsManager>();
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(waitFor([calendar] { return calendar->Ready() && calendar->DayClaimable(); }, 10));
    ui()->dailyRewardPanel->SetActive(true);
    frames(2);
    Platform::GameObject* day = Under(ui()->dailyRewardPanel->transform(), "Day1");
    press(day);
    press(day);
    ASSERT_TRUE(waitFor([&] { return Whole(storedDocument(userPath("reward")), "day") == 0; }, 5));
    seconds(1.0);
    // The shipped first day pays 5 coins, once.
    EXPECT_EQ(Whole(storedDocument(userPath("general")), "coin"), 2005);
    EXPECT_EQ(storedDocument(userPath("reward")).at("calendar").AsText(), "");
    EXPECT_FALSE(calendar->DayClaimable());
}

// The wheel's lesson end to end, at the level that unlocks the wheel: its
// gate hands the menu to the lesson, the wheel's button moves it on to the
// turn, and the turn, pressed as a player presses it, closes the lesson
// (overlay and shade go) and is stored and paid once.
class WheelLessonScenario : public RewardScenario {
protected:
    WheelLessonScenario() { Scenes::GameScenes::SetLessons(true); }
    ~WheelLessonScenario() override { Scenes::GameScenes::SetLessons(false); }
};

TEST_F(WheelLessonScenario, TheLessonLeadsToTheTurnWhichClosesItAndIsStoredOnce) {
    using Enums::TutorialType;
    ASSERT_NO_FATAL_FAILURE(startAsReturningPlayer({{"uml", FieldValue(21)}}));
    auto* lesson = Platform::Object::FindObjectOfType<UserInterface::TutorialManager>();
    DailySpin* wheel = Platform::Object::FindObjectOfType<DailySpin>();
    ASSERT_TRUE(lesson && wheel);
    ASSERT_TRUE(waitFor([&] { return lesson->tutorialType == TutorialType::TutorialSpin; }, 4));
    EXPECT_EQ(static_cast<int>(lesson->tutorialType), 23);
    EXPECT_FALSE(ui()->playButton->interactable()) << "the menu waits for the wheel";
    ASSERT_TRUE(lesson->_shadow && lesson->_shadow->activeInHierarchy()) << "the shade is laid";
    seconds(1.0); // the step and its finger show

    press(ui()->spinButton->gameObject());
    EXPECT_EQ(static_cast<int>(lesson->tutorialType), 24) << "the wheel's button moves the lesson on";
    EXPECT_TRUE(ui()->spinPanel->gameObject()->activeInHierarchy());
    ASSERT_TRUE(waitFor([wheel] { return wheel->Ready(); }, 5));
    seconds(0.5);

    Testing::EventSpy closes{UserInterface::TutorialManagerEvents::OnCloseTutorial};
    press(Under(ui()->spinPanel->transform(), "SpinButton"));
    EXPECT_EQ(closes.count(), 1u) << "the turn closes the lesson";
    ASSERT_TRUE(waitFor([&] { return lesson->tutorialList.empty(); }, 3)) << "the overlay goes";
    EXPECT_FALSE(lesson->_shadow && lesson->_shadow->activeInHierarchy()) << "the shade goes";
    ASSERT_TRUE(waitFor([&] { return Whole(storedDocument(userPath("spin")), "lstk") > 0; }, 5)) << "the turn is stored";
    seconds(7.0);
    const Platform::FieldMap spin = storedDocument(userPath("spin"));
    ASSERT_TRUE(spin.count("claim"));
    EXPECT_EQ(spin.at("claim").AsText(), "") << "its rewards all landed";
    EXPECT_EQ(closes.count(), 1u);
}

} // namespace
} // namespace Ostrel::Testing
