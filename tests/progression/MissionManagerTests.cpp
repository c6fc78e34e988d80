// The level's goals on screen: slot layouts, counts, the beginning panel's
// goals, and the flights of collected pieces to their slots.

#include "events/BoardEvents.h"
#include "events/HapticManagerEvents.h"
#include "events/ScreenToCanvasEvents.h"
#include "events/SoundManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progression/MissionManager.h"
#include "progression/PositionAnimator.h"
#include "support/EngineTest.h"
#include "support/EventSpy.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Ostrel::Testing {
namespace {
using namespace Platform;
using Enums::GameStatus;
using Enums::Missiontype;
using MissionSystem::MissionManager;
using MissionSystem::MissionManagerEvents;
using MissionSystem::PositionAnimator;

// Plays a level's events into a MissionManager and reads back what the canvas shows: onMission
// picks a layout for the goals, onLevelMission fills in the counts, and onLevelMissionInfo sends a
// PositionAnimator copy flying to the slot of the collected kind. The tests share the fixture's
// canvas, templates and scene-to-canvas answer, and move time by hand through the driver. Goals
// have to be started before counts or pieces, since a kind's slot is its place in the goal list. A
// landed copy is inactive but still exists, so landings are read from activeSelf and the count
// text.
constexpr const char* kCopy = "TestGoalCopy";
constexpr const char* kHit = "TestGoalHit";
// Away from the points the pieces start at, with different x and y, so a copy that never moved or
// mixed up its axes fails the position checks.
const Vector3 kSlotWorld{5.0f, 7.0f, 0.0f};

// With playOnAwake off the burst does not start by itself when it is created.
GameObject* BuildHit() {
    GameObject* root = GameObject::Create(kHit);
    root->AddComponent<ParticleSystem>()->main.playOnAwake = false;
    return root;
}

// kHit has to be registered before this builder runs, because hitVFX is looked up here. The shadow
// is the root's child 0, and the test of hidden kinds reaches it by that index.
GameObject* BuildCopy() {
    GameObject* root = GameObject::Create(kCopy);
    auto* picture = root->AddComponent<SpriteRenderer>();
    GameObject* shadow = GameObject::Create("Shadow", root->transform());
    auto* animator = root->AddComponent<PositionAnimator>();
    animator->_sprite = picture;
    animator->_shadowSprite = shadow->AddComponent<SpriteRenderer>();
    animator->hitVFX = ObjectTemplates::Get(kHit);
    return root;
}

// Five layouts of one to five slots (picture, count as child 0, done mark
// last), a picture for every kind, and slots seen at kSlotWorld.
class MissionManagerTest : public EngineTest {
protected:
    // The constructor runs again for each test, and the Has checks keep a template from being
    // registered twice.
    MissionManagerTest() {
        if (!ObjectTemplates::Has(kHit)) ObjectTemplates::Register(kHit, BuildHit);
        if (!ObjectTemplates::Has(kCopy)) ObjectTemplates::Register(kCopy, BuildCopy);
        Canvas* canvas = Canvas::Create("Canvas");
        // Layout k holds k + 1 slots, so a level of three goals is found at index 2, under the
        // name Layout3.
        for (int k = 0; k < 5; ++k) {
            RectTransform* layout = RectTransform::Create("Layout" + std::to_string(k + 1), canvas->transform());
            for (int s = 0; s <= k; ++s) {
                RectTransform* slot = RectTransform::Create("Slot", layout->transform());
                slot->gameObject()->AddComponent<Image>();
                // A rest scale other than 1 lets the pulse test tell a slot that returned to its
                // own scale from one that was reset to 1.
                slot->transform()->setLocalScale({0.9f, 0.9f, 1.0f});
                // Count is created before Done because the helpers below read them as children 0
                // and 1.
                RectTransform::Create("Count", slot->transform())->gameObject()->AddComponent<Label>();
                RectTransform::Create("Done", slot->transform());
            }
        }
        missions = GameObject::Create("MissionManager")->AddComponent<MissionManager>();
        for (int k = 0; k < 5; ++k) missions->missionMenu.emplace_back(RectTransform::Of(
            canvas->transform()->GetChild(k)->gameObject()));
        for (auto& picture : missions->missionSprites) picture = Sprite::WhiteSquare();
        missions->sceneConverOBJ = ObjectTemplates::Get(kCopy);
        // The answer is the same whichever slot is asked about, so all copies head for one point.
        slotWorld.answerWith([] { return kSlotWorld; });
        // This frame comes after the menu is filled and the slots are scaled; run earlier, Start
        // would not find the 0.9 to remember.
        driver.advance(1); // Start takes the rest scales
    }
    // The time scale outlives a test, and one test halves it. Resetting it here works even when a
    // failed ASSERT leaves that test early.
    ~MissionManagerTest() override { Time::setTimeScale(1.0f); }

    // The number of goals is taken from the list itself, so the two arguments cannot disagree.
    void start(std::vector<Missiontype> goals) {
        MissionManagerEvents::onMission.raise(static_cast<int>(goals.size()), goals);
    }
    Transform* layout(int k) { return missions->missionMenu[k]->transform(); }
    Transform* slot(int k, int s) { return layout(k)->GetChild(s); }
    std::string count(int k, int s) { return slot(k, s)->GetChild(0)->gameObject()->GetComponent<Label>()->text(); }
    bool countShown(int k, int s) { return slot(k, s)->GetChild(0)->gameObject()->activeSelf(); }
    bool doneShown(int k, int s) { return slot(k, s)->GetChild(1)->gameObject()->activeSelf(); }
    // Landed copies are included by default because landing deactivates them. Tests index the
    // result in the order of collection: copies()[0] is the first piece sent.
    std::vector<PositionAnimator*> copies(bool includeLanded = true) {
        return Object::FindObjectsOfType<PositionAnimator>(includeLanded);
    }
    // left is what remains after this piece. The slot shows it when the copy lands, not when the
    // event is raised.
    void collect(Missiontype kind, int left, Vector3 from = {0, 0, 0}) {
        MissionManagerEvents::onLevelMissionInfo.raise(from, kind, left);
    }

    MissionManager* missions = nullptr;
    EventSpy<UserInterface::ScreenToCanvasEvents::GameConvertSceneToCanvas> slotWorld{
        UserInterface::ScreenToCanvasEvents::OnConvertSceneToCanvas};
};

TEST_F(MissionManagerTest, ThreeGoalsShowTheThreeSlotLayoutInOrderAndTheBeginningPanelGetsTheSame) {
    EventSpy<UserInterface::UIManagerEvents::GameLevelBeginningInfo> beginning(
        UserInterface::UIManagerEvents::onLevelBeginningInfo);
    // Green gets a picture of its own, so slots filled in the wrong order fail on the picture as
    // well as on the count.
    missions->missionSprites[static_cast<int>(Missiontype::Green)] = Sprite::WhiteSquare(50.0f);
    start({Missiontype::Blue, Missiontype::Green, Missiontype::Breakable});
    //                                  blue green red ...                    breakable
    MissionManagerEvents::onLevelMission.raise(12, 7, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

    for (int k = 0; k < 5; ++k) EXPECT_EQ(layout(k)->gameObject()->activeSelf(), k == 2) << "layout " << k;
    const Missiontype kinds[] = {Missiontype::Blue, Missiontype::Green, Missiontype::Breakable};
    const char* counts[] = {"12", "7", "3"};
    // The spy has listened since before the goals came, so one call is the total over both events.
    ASSERT_EQ(beginning.count(), 1u);
    const auto& [sprites, texts] = beginning.last();
    ASSERT_EQ(sprites.size(), 3u);
    ASSERT_EQ(texts.size(), 3u);
    for (int s = 0; s < 3; ++s) {
        const auto picture = missions->missionSprites[static_cast<int>(kinds[s])];
        EXPECT_EQ(slot(2, s)->gameObject()->GetComponent<Image>()->sprite(), picture) << "slot " << s;
        EXPECT_EQ(count(2, s), counts[s]);
        EXPECT_TRUE(countShown(2, s));
        EXPECT_FALSE(doneShown(2, s));
        EXPECT_EQ(sprites[s], picture);
        EXPECT_EQ(texts[s]->text(), counts[s]);
    }
}

TEST_F(MissionManagerTest, TheBoardsCountsArriveGreenBeforeRedAndLandInTheirKindsSlots) {
    start({Missiontype::Red, Missiontype::Green, Missiontype::MonsterBlue});
    // Each argument equals its position, so a slot's text tells which argument it read. Red is the
    // first goal but shows 3, the third argument; MonsterBlue shows 19, the last one.
    MissionManagerEvents::onLevelMission.raise(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19);
    EXPECT_EQ(count(2, 0), "3");
    EXPECT_EQ(count(2, 1), "2");
    EXPECT_EQ(count(2, 2), "19");
}

TEST_F(MissionManagerTest, NoGoalsOrMoreGoalsThanLayoutsShowNoLayoutAndAnEmptyBeginningPanel) {
    EventSpy<UserInterface::UIManagerEvents::GameLevelBeginningInfo> beginning(
        UserInterface::UIManagerEvents::onLevelBeginningInfo);
    // Both sides of the valid range of one to five: no goals, and six, one more than the largest
    // layout holds.
    const std::vector<std::vector<Missiontype>> cases = {
        {},
        {Missiontype::Blue, Missiontype::Red, Missiontype::Green, Missiontype::Orange, Missiontype::Purple,
         Missiontype::Yellow}};
    for (const auto& goals : cases) {
        start({Missiontype::Blue}); // a level before, whose layout must go
        start(goals);
        MissionManagerEvents::onLevelMission.raise(1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (int k = 0; k < 5; ++k) EXPECT_FALSE(layout(k)->gameObject()->activeSelf()) << goals.size();
        EXPECT_TRUE(std::get<0>(beginning.last()).empty());
        // A collected piece without a slot flies nowhere and leaves the stagger alone.
        collect(Missiontype::Blue, 0);
        EXPECT_TRUE(copies().empty());
        EXPECT_FLOAT_EQ(missions->animDelay, 0.0f);
    }
}

TEST_F(MissionManagerTest, APieceOfAKindWithoutASlotFliesNowhere) {
    start({Missiontype::Blue, Missiontype::Green});
    collect(Missiontype::Red, 3);
    EXPECT_TRUE(copies().empty());
    // SlotOf gives the kind's index in the goal list, so Green after Blue is 1, and -1 for a kind
    // that is no goal.
    EXPECT_EQ(missions->SlotOf(Missiontype::Red), -1);
    EXPECT_EQ(missions->SlotOf(Missiontype::Green), 1);
}

TEST_F(MissionManagerTest, PiecesOfOneFallStepStartATwentiethOfASecondApartAndTheNextFallStartsAgain) {
    start({Missiontype::Red});
    MissionManagerEvents::onSceneToCanvasDelay.raise();
    const float expected[] = {0.0f, 0.05f, 0.1f, 0.15f};
    for (int i = 0; i < 4; ++i) {
        // animDelay is read before the piece is sent, so it is the wait this piece gets; collect
        // then adds 0.05 for the next one. The four landings therefore fall at 1.0, 1.05, 1.1 and
        // 1.15 s.
        EXPECT_NEAR(missions->animDelay, expected[i], 1e-6f) << "piece " << i;
        collect(Missiontype::Red, 9 - i);
    }
    // From x = 0 a flight takes 1 s after its delay: at 1.075 s two have landed.
    driver.advanceSeconds(1.075);
    int landed = 0;
    for (auto* copy : copies()) landed += copy->gameObject()->activeSelf() ? 0 : 1;
    EXPECT_EQ(landed, 2);
    // The pieces carry 9, 8, 7 and 6. The second one landed last so far, so its 8 stands and the 7
    // still in the air does not show yet.
    EXPECT_EQ(count(0, 0), "8"); // the last landing writes its own count
    MissionManagerEvents::onSceneToCanvasDelay.raise();
    EXPECT_FLOAT_EQ(missions->animDelay, 0.0f);
}

TEST_F(MissionManagerTest, AClassicFlightIsShorterTheFurtherRightItStarts) {
    // Both values fit 1 - 0.025 * x, as does the 0.95 s from x = 2 in the half time scale test.
    EXPECT_FLOAT_EQ(PositionAnimator::ClassicDuration(4.0f), 0.9f);
    EXPECT_FLOAT_EQ(PositionAnimator::ClassicDuration(0.0f), 1.0f);
    start({Missiontype::Blue, Missiontype::Green});
    collect(Missiontype::Blue, 5, {4, 2, 0});
    // Clears the stagger left by the first piece. Without it Green would wait 0.05 s and land at
    // 1.05 s, after the last check at 1.03 s.
    MissionManagerEvents::onSceneToCanvasDelay.raise();
    collect(Missiontype::Green, 5, {0, 2, 0});
    driver.advanceSeconds(0.93);
    ASSERT_EQ(copies().size(), 2u);
    EXPECT_FALSE(copies()[0]->gameObject()->activeSelf()) << "from x = 4 it lands at 0.9 s";
    EXPECT_TRUE(copies()[1]->gameObject()->activeSelf()) << "from x = 0 it lands at 1 s";
    driver.advanceSeconds(0.1);
    EXPECT_FALSE(copies()[1]->gameObject()->activeSelf());
}

TEST_F(MissionManagerTest, ALandingWithNothingLeftEndsInTheDoneMarkAfterThePulse) {
    start({Missiontype::Blue, Missiontype::Green});
    collect(Missiontype::Blue, 0);
    // Both pieces now start without a delay and land together at 1 s, so the two slots can be
    // compared at the same moment of their pulse.
    MissionManagerEvents::onSceneToCanvasDelay.raise();
    collect(Missiontype::Green, 4);
    // This is 0.1 s after the landing. The zero is written at once, but the change from count to
    // mark waits until the pulse ends.
    driver.advanceSeconds(1.1); // landed, the slot still growing
    EXPECT_EQ(count(1, 0), "0");
    EXPECT_TRUE(countShown(1, 0));
    EXPECT_FALSE(doneShown(1, 0));
    EXPECT_GT(slot(1, 0)->localScale().x, 0.9f);
    driver.advanceSeconds(0.7); // the pulse is over
    EXPECT_FALSE(countShown(1, 0));
    EXPECT_TRUE(doneShown(1, 0));
    // The slot ends on the 0.9 it was built with. A pulse that did not return there would leave
    // the slot at a wrong size for later landings.
    EXPECT_NEAR(slot(1, 0)->localScale().x, 0.9f, 1e-5f);
    // Green landed at the same time with 4 left, so its slot keeps the count: the mark depends on
    // the number left, not on the landing.
    EXPECT_EQ(count(1, 1), "4");
    EXPECT_TRUE(countShown(1, 1));
    EXPECT_FALSE(doneShown(1, 1));
    // The next level's layout comes back with its counts and without the mark.
    start({Missiontype::Blue, Missiontype::Green});
    EXPECT_TRUE(countShown(1, 0));
    EXPECT_FALSE(doneShown(1, 0));
}

TEST_F(MissionManagerTest, LandingsPlayTheHitBurstOnlyWhileTheLevelIsPlayed) {
    EventSpy<Board::BoardEvents::GameGetStatus> status(Board::BoardEvents::OnGetStatus);
    for (GameStatus answer : {GameStatus::Play, GameStatus::Success}) {
        // The answer is in place before the piece is sent, and it captures the status by value, so
        // it stays the same for the whole flight.
        status.answerWith([answer] { return answer; });
        start({Missiontype::Blue});
        // Bursts are counted as a difference, so particle systems that exist before the piece is
        // sent do not matter.
        const auto before = Object::FindObjectsOfType<ParticleSystem>().size();
        collect(Missiontype::Blue, 1);
        driver.advanceSeconds(1.05);
        const auto bursts = Object::FindObjectsOfType<ParticleSystem>().size() - before;
        EXPECT_EQ(bursts, answer == GameStatus::Play ? 1u : 0u);
        EXPECT_EQ(count(0, 0), "1") << "the count is written either way";
        driver.advanceSeconds(1.5); // the burst is gone
    }
}

TEST_F(MissionManagerTest, HiddenKindsFlyUnseenByKindWhateverTheirPicture) {
    // The monster's picture is the blue dot's: the blue copy still shows.
    missions->missionSprites[static_cast<int>(Missiontype::MonsterBlue)] =
        missions->missionSprites[static_cast<int>(Missiontype::Blue)];
    start({Missiontype::Blue, Missiontype::MonsterBlue});
    collect(Missiontype::Blue, 3);
    collect(Missiontype::MonsterBlue, 3);
    ASSERT_EQ(copies().size(), 2u);
    // A copy counts as shown only when its own renderer is enabled and its shadow, child 0, is
    // active.
    auto shown = [](PositionAnimator* copy) {
        return copy->GetComponent<SpriteRenderer>()->enabled() &&
               copy->transform()->GetChild(0)->gameObject()->activeSelf();
    };
    EXPECT_TRUE(shown(copies()[0]));
    EXPECT_FALSE(shown(copies()[1]));
    // shown() would also be false with just the shadow off, so the picture is checked by itself.
    EXPECT_FALSE(copies()[1]->GetComponent<SpriteRenderer>()->enabled());
    // Leaves room for the second piece's 0.05 s stagger on top of a flight of 1 s.
    driver.advanceSeconds(1.2);
    EXPECT_EQ(count(1, 1), "3") << "an unseen copy still lands";
}

TEST_F(MissionManagerTest, AGeneratorsPieceJumpsWithATickAndWhooshAndNoStartDelay) {
    EventSpy<Haptic::HapticManagerEvents::GameHaptic> haptic(Haptic::HapticManagerEvents::OnHaptic);
    EventSpy<Sound::SoundManagerEvents::GameWhooshSFX> whoosh(Sound::SoundManagerEvents::OnWhooshSFX);
    start({Missiontype::Generator});
    // Stands for the stagger earlier pieces would leave. A jump that waited for it would land at
    // 1.3 s instead of 1 s and fail the check at 1.05 s.
    missions->animDelay = 0.3f;
    collect(Missiontype::Generator, 2, {1, 1, 0});
    // The tick and the whoosh belong to a moment between 0.3 and 0.4 s, so one check sits on each
    // side of it.
    driver.advanceSeconds(0.3);
    EXPECT_EQ(haptic.count(), 0u);
    driver.advanceSeconds(0.1);
    ASSERT_EQ(haptic.count(), 1u);
    EXPECT_EQ(std::get<0>(haptic.last()), Enums::HapticTypes::Soft);
    ASSERT_EQ(whoosh.count(), 1u);
    EXPECT_EQ(whoosh.last(), std::make_tuple(0.7f, 0.5f));
    // Half a second up, half a second to the slot, whatever the delay given.
    driver.advanceSeconds(0.55);
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_TRUE(copies()[0]->gameObject()->activeSelf());
    driver.advanceSeconds(0.1);
    EXPECT_FALSE(copies()[0]->gameObject()->activeSelf());
    // The landing plays a whoosh of its own with 0.1 as its first value, replacing the 0.7 of the
    // jump as the last call.
    EXPECT_EQ(whoosh.last(), std::make_tuple(0.1f, 0.5f));
    EXPECT_EQ(count(0, 0), "2");
    EXPECT_NEAR(copies()[0]->transform()->position().x, kSlotWorld.x, 1e-4f);
    EXPECT_NEAR(copies()[0]->transform()->position().y, kSlotWorld.y, 1e-4f);
}

TEST_F(MissionManagerTest, AtHalfTimeScaleCopiesStillLandOnTheirSlotOnTime) {
    Time::setTimeScale(0.5f);
    start({Missiontype::Blue, Missiontype::Generator});
    collect(Missiontype::Blue, 3, {2, 1, 0});
    collect(Missiontype::Generator, 3, {3, 1, 0});
    // On game time only 0.48 s would have passed here and the copy would still be flying.
    driver.advanceSeconds(0.96); // a classic flight from x = 2 takes 0.95 s of real time
    ASSERT_EQ(copies().size(), 2u);
    PositionAnimator* classic = copies()[0];
    EXPECT_FALSE(classic->gameObject()->activeSelf());
    // A flight moved by game time but ended by real time would be switched off about halfway, so
    // the place is checked along with the landing.
    EXPECT_NEAR(classic->transform()->position().x, kSlotWorld.x, 1e-4f);
    EXPECT_NEAR(classic->transform()->position().y, kSlotWorld.y, 1e-4f);
    // Half a second of game time lasts one second at this scale, so the jump lands later than its
    // usual 1 s. The 2.96 s in all would cover even a flight wholly on game time, which takes 2 s.
    driver.advanceSeconds(2.0); // the jump runs on game time before it heads for the slot
    PositionAnimator* jump = copies()[1];
    EXPECT_FALSE(jump->gameObject()->activeSelf());
    EXPECT_NEAR(jump->transform()->position().x, kSlotWorld.x, 1e-4f);
    EXPECT_NEAR(jump->transform()->position().y, kSlotWorld.y, 1e-4f);
}

} // namespace
} // namespace Ostrel::Testing
