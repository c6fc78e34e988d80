// The daily prize wheel: its two windows of the player's day, the segment a
// roll stops on, the turn stored before the wheel turns and pays once, the
// segments drawn from the texts that pay, the shared reward panel and the
// countdown on the player's clock.

#include "events/DataBaseManagerEvents.h"
#include "events/DailySpinEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "rewards/DailySpin.h"
#include "rewards/RewardsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace Ostrel;
using Enums::Items;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::Image;
using Ostrel::Platform::Label;
using Ostrel::Platform::LogType;
using Ostrel::Platform::RectTransform;
using Ostrel::Testing::SecondsOf;

namespace {

constexpr std::int64_t kHour = 3600;

// Calls WindowAt directly with plain local seconds, so no zone or engine is involved. Windows
// start at 04:00 and 16:00, and a turn uses up the window it falls in. A turn at 03:00 leaves the
// 04:00 window free at 05:00, while one at 04:10 closes the wheel until 16:00.
TEST(PrizeWheelWindows, OpenAtFourAndSixteenOfThePlayersDay) {
    const std::int64_t day = SecondsOf(2026, 5, 5);
    const std::int64_t yesterday = day - 86400;
    struct Case {
        const char* what;
        std::int64_t last, now;
        bool open;
        // Compared only for closed rows; the open rows carry 0 as a filler.
        std::int64_t next;
    };
    // Before 04:00 a stored turn keeps the wheel shut however old it is: two days ago still gives
    // closed at 01:00, with 04:00 as the next start. Only a last turn of 0, meaning never turned,
    // opens it at 02:00. A turn exactly at 16:00 belongs to the 16:00 window, so the next start is
    // 04:00 of the following day.
    const std::vector<Case> cases = {
        {"never turned, at 02:00", 0, day + 2 * kHour, true, 0},
        {"turned yesterday 17:00, now 03:59", yesterday + 17 * kHour, day + 4 * kHour - 60, false, day + 4 * kHour},
        {"turned yesterday 17:00, now 04:00", yesterday + 17 * kHour, day + 4 * kHour, true, 0},
        {"turned 04:10, now 04:11", day + 4 * kHour + 600, day + 4 * kHour + 660, false, day + 16 * kHour},
        {"turned 03:00, now 05:00", day + 3 * kHour, day + 5 * kHour, true, 0},
        {"turned 16:00, now 23:59", day + 16 * kHour, day + 24 * kHour - 60, false, day + 86400 + 4 * kHour},
        {"turned two days ago, now 01:00: only the 04:00 window", yesterday - 86400, day + kHour, false, day + 4 * kHour},
        {"turned 10:00, now 16:00", day + 10 * kHour, day + 16 * kHour, true, 0},
        // The clock set back: a turn stored later than now counts as now.
        {"turned tomorrow 10:00, now 05:00", day + 86400 + 10 * kHour, day + 5 * kHour, false, day + 16 * kHour},
        {"turned tomorrow 10:00, now 16:30", day + 86400 + 10 * kHour, day + 16 * kHour + 1800, false,
         day + 86400 + 4 * kHour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DailySpin::Window window = DailySpin::WindowAt(c.last, c.now);
        EXPECT_EQ(window.available, c.open);
        if (!c.open) EXPECT_EQ(window.nextStart, c.next);
    }
}

TEST(PrizeWheelRoll, StopsOnTheSegmentOfItsAngle) {
    const std::vector<std::pair<float, int>> cases = {
        {0.0f, 0}, {0.5f, 1}, {45.0f, 1}, {45.001f, 2}, {90.0f, 2}, {315.0f, 7}, {315.01f, 0}, {337.0f, 0}, {360.0f, 0},
    };
    for (auto [r, segment] : cases) EXPECT_EQ(DailySpin::SegmentOf(r), segment) << r;
}

// Builds by hand the object tree that the wheel expects and wires it into the component's fields.
// Tests then feed it the record and the segment texts through events, press the button with
// CheckSpinAvailability, and read the results from the write stub, the owners and the scene. The
// helpers find objects by child index, so the order of creation in SetUp is part of the contract.
class PrizeWheelTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        // At 10:00 the window that began at 04:00 is running, so a player who has never turned can
        // turn at once and the next start is 16:00.
        clock.setLocal(SecondsOf(2026, 5, 5, 10));
        GameObject* host = GameObject::Create("DailySpin");
        // The host stays inactive until every reference below is set; switching it on earlier
        // would start the wheel with empty fields.
        host->SetActive(false);
        wheel = host->AddComponent<DailySpin>();
        wheel->reward = Testing::NamedPictures();
        // The waits in the tests are chosen around this length: 5.5 seconds is still turning, 6.5
        // is past the stop.
        wheel->spinDuration = 6.0f;
        RectTransform* canvas = RectTransform::Create("Canvas");
        for (int k = 0; k < 8; ++k) {
            RectTransform* segment = RectTransform::Create("Segment", canvas);
            // The picture must be child 0 and the amount child 1 of the segment, because
            // segmentPicture, segmentLabel and segmentTimer walk down by those indices.
            RectTransform* picture = RectTransform::Create("Picture", segment);
            picture->gameObject()->AddComponent<Image>();
            // Starts hidden, so that a visible timer in a test proves the wheel switched it on.
            RectTransform::Create("Timer", picture)->gameObject()->SetActive(false);
            RectTransform* amount = RectTransform::Create("Amount", segment);
            RectTransform::Create("Label", amount)->gameObject()->AddComponent<Label>();
            wheel->rewardIMG.push_back(segment->gameObject());
        }
        wheel->dailySpinPanel = RectTransform::Create("SpinPanel", canvas);
        wheel->spinLine = RectTransform::Create("SpinLine", wheel->dailySpinPanel.get());
        wheel->spinLightHolder = RectTransform::Create("SpinLights", wheel->dailySpinPanel.get());
        RectTransform* button = RectTransform::Create("SpinButton", wheel->dailySpinPanel.get());
        button->gameObject()->AddComponent<Image>();
        wheel->spinButton = button->gameObject()->AddComponent<Platform::Button>();
        wheel->dailySpinButton = RectTransform::Create("Icon", canvas)->gameObject()->AddComponent<Platform::Button>();
        wheel->notificationImg = RectTransform::Create("Badge", canvas);
        for (const char* name : {"IconText", "IconTimer", "SpinText", "SpinTimer"}) {
            labels[name] = RectTransform::Create(name, canvas)->gameObject()->AddComponent<Label>();
        }
        wheel->iconText = labels["IconText"];
        wheel->iconDateTimer = labels["IconTimer"];
        wheel->spinText = labels["SpinText"];
        wheel->SpinTimerText = labels["SpinTimer"];
        for (int k = 0; k < 4; ++k) wheel->lights.push_back(RectTransform::Create("Light", canvas)->gameObject()->AddComponent<Image>());
        for (int k = 0; k < 8; ++k) {
            wheel->spinlights.push_back(
                RectTransform::Create("SegmentLight", wheel->spinLightHolder.get())->gameObject()->AddComponent<Image>());
        }
        // The shared reward panel: layouts for 1 to 5 rewards, a title, the prompt, a glow.
        RectTransform* panel = RectTransform::Create("RewardPanel", canvas);
        panel->gameObject()->AddComponent<Image>();
        panel->gameObject()->AddComponent<Platform::Button>();
        // The layouts are created first and in order, so the layout for n rewards is child n-1 of
        // the panel. Inside a slot the amount label comes before the badge, which lets a test read
        // the amount as child 0.
        for (int n = 1; n <= 5; ++n) {
            RectTransform* layout = RectTransform::Create("Layout" + std::to_string(n), panel);
            layout->gameObject()->SetActive(false);
            for (int i = 0; i < n; ++i) {
                RectTransform* slot = RectTransform::Create("Slot", layout);
                slot->gameObject()->AddComponent<Image>();
                RectTransform::Create("Amount", slot)->gameObject()->AddComponent<Label>();
                RectTransform* badge = RectTransform::Create("Badge", slot);
                RectTransform::Create("Label", badge)->gameObject()->AddComponent<Label>();
            }
        }
        // Added after the layouts; placed earlier they would shift the indices that layout()
        // relies on.
        for (const char* name : {"Title", "Prompt", "Glow"}) RectTransform::Create(name, panel);
        panel->gameObject()->SetActive(false);
        wheel->rewardPanel = panel;
        host->SetActive(true);
        driver.advance(1);
    }

    // The default record is a player with one key who never turned. It holds both fields, so
    // loading it writes no missing defaults and a test can count batches from zero.
    void loadRecord(FieldMap record = {{"spin/uskc", FieldValue(1)}, {"spin/lstk", FieldValue(0)}}) {
        DataBaseManagerEvents::OnDataLoaded.raise(record);
        driver.advance(2);
    }
    void sendTexts(const std::vector<std::string>& texts) {
        FieldMap data;
        for (std::size_t k = 0; k < texts.size(); ++k) {
            // Keys run from spin/01 to spin/08 for segments 0 to 7. The fixed leading zero holds
            // for at most nine texts.
            data["spin/0" + std::to_string(k + 1)] = FieldValue(texts[k]);
        }
        DataBaseManagerEvents::OnGameDataLoaded.raise(data);
    }
    // With the same text on all eight segments the prize is known whatever the roll, so tests need
    // not control the random number.
    void sendAll(const std::string& text) { sendTexts(std::vector<std::string>(8, text)); }
    // The segment the wheel stopped on, from its final angle (-45 k).
    int stoppedSegment() const {
        const float z = wheel->spinLine->transform()->localEulerAngles().z;
        const int turns = static_cast<int>(std::lround(-z / 45.0f));
        return ((turns % 8) + 8) % 8;
    }
    GameObject* layout(int n) const { return wheel->rewardPanel->transform()->GetChild(n - 1)->gameObject(); }
    std::string segmentPicture(int k) const {
        auto* image = wheel->rewardIMG[k]->transform()->GetChild(0)->gameObject()->GetComponent<Image>();
        // An empty name means that no picture is set, which is how the case table describes a
        // blank segment.
        return image->sprite() ? image->sprite()->name() : "";
    }
    std::string segmentLabel(int k) const {
        return wheel->rewardIMG[k]->transform()->GetChild(1)->GetChild(0)->gameObject()->GetComponent<Label>()->text();
    }
    bool segmentTimer(int k) const {
        return wheel->rewardIMG[k]->transform()->GetChild(0)->GetChild(0)->gameObject()->activeSelf();
    }

    // Stands in for the store. It keeps the key names of each write as one batch and the values
    // written per key, and it can be told to fail writes to a chosen key.
    Testing::FieldWriteStub writes;
    // Stands in for the receivers of rewards: asked lists the payment ids in order, paid holds the
    // amounts per item, and landed names ids that were already paid before the test began.
    Testing::OnceOwners owners;
    Testing::ScriptedClock clock;
    DailySpin* wheel = nullptr;
    std::map<std::string, Label*> labels;
};

// Follows one turn from press to closed panel. In "13,100-2,1" a dash separates the rewards and a
// comma separates kind from amount, so it pays 100 coins and one hammer.
TEST_F(PrizeWheelTest, ATurnIsStoredBeforeTheWheelTurnsAndPaysOnce) {
    loadRecord();
    sendAll("13,100-2,1");
    const std::int64_t now = clock.local();
    wheel->CheckSpinAvailability();
    // One write of the turn and its prize; nothing paid, nothing turning yet.
    ASSERT_EQ(writes.batches.size(), 1u);
    // The turn time, the used key and the prize must travel in a single write. Split up, a crash
    // between them could store a used window without its prize, or a prize without its turn.
    EXPECT_EQ(writes.batches[0], (std::vector<std::string>{"spin/claim", "spin/lstk", "spin/uskc"}));
    EXPECT_EQ(writes.valuesOf("spin/lstk").at(0).AsInteger(), now);
    // The loaded record held one key, and this turn spends it.
    EXPECT_EQ(writes.valuesOf("spin/uskc").at(0).AsInteger(), 0);
    EXPECT_TRUE(owners.asked.empty());
    EXPECT_EQ(wheel->spinLine->transform()->localEulerAngles().z, 0.0f);
    // A second press meanwhile is refused.
    wheel->CheckSpinAvailability();
    EXPECT_EQ(writes.batches.size(), 1u);

    // A few frames let the store's answer arrive. Only then does the wheel take over the new turn
    // time and key count and ask for payment.
    driver.advance(3);
    EXPECT_EQ(wheel->LastSpinTimeKey, now);
    EXPECT_EQ(wheel->userSpinKeyCount, 0);
    // Each reward gets its own id, built from the turn time and its position in the prize. A
    // repeated request after a restart carries the same id, which is what lets a receiver refuse
    // to pay it again.
    const std::string id = "spin-" + std::to_string(now);
    EXPECT_EQ(owners.asked, (std::vector<std::string>{id + "/0", id + "/1"}));
    EXPECT_EQ(owners.paid, (std::map<Items, int>{{Items::Coin, 100}, {Items::JokerHammer, 1}}));
    // The claim is emptied once both rewards are paid, so the next start finds nothing left to
    // pay.
    EXPECT_EQ(writes.stored.at("spin/claim").AsText(), "");
    // The window is used: the next press turns nothing.
    const std::size_t writesSoFar = writes.batches.size();
    wheel->CheckSpinAvailability();
    EXPECT_EQ(writes.batches.size(), writesSoFar);
    EXPECT_FALSE(wheel->spinButton->interactable());

    // The panel opens when the wheel stops, with both rewards.
    driver.advanceSeconds(5.5);
    EXPECT_FALSE(wheel->rewardPanel->gameObject()->activeSelf());
    driver.advanceSeconds(1.0);
    EXPECT_TRUE(wheel->rewardPanel->gameObject()->activeSelf());
    // The rewards appear some time after the panel itself. Two rewards call for the second layout,
    // with the coins in its first slot because they come first in the text.
    driver.advanceSeconds(3.0);
    ASSERT_TRUE(layout(2)->activeSelf());
    auto* coins = layout(2)->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(coins->GetComponent<Image>()->sprite()->name(), "item13");
    EXPECT_EQ(coins->transform()->GetChild(0)->gameObject()->GetComponent<Label>()->text(), "100");
    EXPECT_TRUE(wheel->rewardPanel->gameObject()->GetComponent<Platform::Button>()->interactable());

    // Closing it hides it and lets the button be pressed again.
    DailySpinEvents::OnEndSpinRewardAnimation.raise();
    driver.advanceSeconds(1.0);
    EXPECT_FALSE(wheel->rewardPanel->gameObject()->activeSelf());
    EXPECT_TRUE(wheel->spinButton->enabled());
}

// Payment and turning both wait for a successful write, so a failed one must leave the wheel as if
// it had never been pressed.
TEST_F(PrizeWheelTest, AFailedTurnWriteTurnsNothingPaysNothingAndLeavesTheWindowOpen) {
    loadRecord();
    sendAll("13,100");
    writes.failKey("spin/lstk");
    wheel->CheckSpinAvailability();
    // Longer than a whole spin of 6 seconds, so a wheel that had turned anyway would show its
    // angle and its panel by now.
    driver.advanceSeconds(8.0);
    EXPECT_TRUE(owners.asked.empty());
    EXPECT_EQ(wheel->LastSpinTimeKey, 0);
    EXPECT_EQ(wheel->spinLine->transform()->localEulerAngles().z, 0.0f);
    EXPECT_FALSE(wheel->rewardPanel->gameObject()->activeSelf());
    EXPECT_TRUE(wheel->spinButton->interactable());
    EXPECT_TRUE(wheel->spinButton->enabled());
    // Once the store answers again the same window turns and pays.
    writes.clearFailures();
    wheel->CheckSpinAvailability();
    driver.advance(3);
    EXPECT_EQ(owners.paid[Items::Coin], 100);
}

// Each case withholds exactly one of the three inputs and supplies the other two, so each is shown
// to block the turn on its own.
TEST_F(PrizeWheelTest, NothingTurnsBeforeTheClockTheRecordAndTheTextsAreIn) {
    struct Case {
        const char* missing;
        bool fetched, record, texts;
    };
    const std::vector<Case> cases = {
        {"the server time of this run", false, true, true},
        {"the user record", true, false, true},
        {"the segment texts", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // Builds a new wheel for each case, because a record or texts given to the previous one
        // would otherwise hide what is missing here.
        SetUp();
        clock.fetched = c.fetched;
        if (c.record) loadRecord();
        if (c.texts) sendAll("13,100");
        // The write stub lives through all the cases, so the press is judged by the change in the
        // count and not against zero.
        const std::size_t before = writes.batches.size();
        wheel->CheckSpinAvailability();
        EXPECT_EQ(writes.batches.size(), before);
        // The query event must agree with the button and refuse as well.
        EXPECT_FALSE(DailySpinEvents::OnCanSpinAgainAndTimeLeft.raise());
        GameObject::Destroy(wheel->gameObject());
        driver.advance(1);
    }
}

// An amount of 0 is a readable text with nothing to pay. The turn still counts: the window is
// used, the claim is stored and cleared, and the button comes back without waiting for a panel to
// be closed.
TEST_F(PrizeWheelTest, ASegmentPayingNothingOpensNoPanel) {
    loadRecord();
    sendAll("13,0");
    wheel->CheckSpinAvailability();
    driver.advanceSeconds(10.0);
    EXPECT_EQ(writes.batches.size(), 2u); // the turn, then the cleared claim
    EXPECT_TRUE(owners.asked.empty());
    EXPECT_FALSE(wheel->rewardPanel->gameObject()->activeSelf());
    // The scripted clock does not move with the frames, so after ten seconds it still shows the
    // moment of the turn.
    EXPECT_EQ(wheel->LastSpinTimeKey, clock.local());
    EXPECT_TRUE(wheel->spinButton->enabled());
}

// The panel has no layout beyond five slots. That limits only what is shown; the payment must
// still cover all six kinds.
TEST_F(PrizeWheelTest, OverFiveRewardsAllArePaidAndFiveShown) {
    loadRecord();
    sendAll("13,10-2,1-3,1-4,1-5,1-6,1");
    wheel->CheckSpinAvailability();
    driver.advanceSeconds(10.0);
    EXPECT_EQ(owners.paid.size(), 6u);
    EXPECT_EQ(owners.paid[Items::JokerSlide], 1);
    EXPECT_TRUE(layout(5)->activeSelf());
}

// No frame runs between the arrival of the texts and the checks, so the wheel has to redraw the
// segments while handling the event.
TEST_F(PrizeWheelTest, SegmentsShowWhatTheyPayAlsoWhenTheTextsComeLate) {
    loadRecord();
    driver.advanceSeconds(2.5); // the first drawing found no texts
    sendTexts({"13,500", "1,1800", "2,1-13,100", "17,1", "13,500,7", "", "7,2", "10,3600"});
    struct Case {
        int segment;
        const char* picture;
        const char* label;
        bool timer;
    };
    // Timed kinds show a duration and the timer: 1800 seconds become 30m and 3600 become 1h. Coins
    // show the bare number, other kinds "x" and the count, and several rewards share a chest
    // without a label. An unknown kind, a third number or an empty text leaves the segment blank.
    const std::vector<Case> cases = {
        {0, "item13", "500", false}, {1, "item1", "30m", true}, {2, "chest0", "", false},
        {3, "", "", false},          {4, "", "", false},        {5, "", "", false},
        {6, "item7", "x2", false},   {7, "item10", "1h", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        EXPECT_EQ(segmentPicture(c.segment), c.picture);
        EXPECT_EQ(segmentLabel(c.segment), c.label);
        EXPECT_EQ(segmentTimer(c.segment), c.timer);
    }
    // The index counts from 0, so index 4 is the text stored under spin/05.
    EXPECT_EQ(log.count(LogType::Error, "Invalid data at index 4"), 1);
    EXPECT_EQ(log.count(LogType::Error, "Invalid reward type"), 1);
}

// Starts from a game that died after paying the first of two rewards. No segment texts are sent,
// so the prize has to come from the stored claim, written as the id, a bar and the reward text.
TEST_F(PrizeWheelTest, ATurnLeftUnpaidIsPaidAtTheNextStartWithoutPayingTwice) {
    owners.landed = {"spin-100/0"};
    owners.paid = {{Items::Coin, 100}};
    loadRecord({{"spin/uskc", FieldValue(0)},
                {"spin/lstk", FieldValue(100)},
                {"spin/claim", FieldValue("spin-100|13,100-2,1")}});
    driver.advance(3);
    // The coins stay at 100 because spin-100/0 had already landed; only the hammer under
    // spin-100/1 is added.
    EXPECT_EQ(owners.paid, (std::map<Items, int>{{Items::Coin, 100}, {Items::JokerHammer, 1}}));
    EXPECT_EQ(writes.stored.at("spin/claim").AsText(), "");
}

TEST_F(PrizeWheelTest, TheRecordKeepsALastTurnBeyondThirtyTwoBitsAndWritesMissingDefaults) {
    // The value exceeds 2147483647, the largest signed 32-bit number, so reading it through a
    // 32-bit int would change it.
    loadRecord({{"spin/lstk", FieldValue(std::int64_t{4102444800})}});
    EXPECT_EQ(wheel->LastSpinTimeKey, 4102444800);
    EXPECT_EQ(writes.valuesOf("spin/uskc").at(0).AsInteger(), 0);
    // Only the absent key gets its default; writing the present one as well could overwrite a real
    // turn time.
    EXPECT_EQ(writes.count("spin/lstk"), 0);
}

TEST_F(PrizeWheelTest, TheCountdownRunsOnThePlayersClock) {
    // The player is at UTC+3; the countdown must not depend on any other zone.
    const std::int64_t turn = SecondsOf(2026, 5, 5, 4, 10);
    loadRecord({{"spin/uskc", FieldValue(0)}, {"spin/lstk", FieldValue(turn)}});
    sendAll("13,100");
    clock.setLocal(SecondsOf(2026, 5, 5, 13, 30));
    DailySpinEvents::OnCheckSpinAvailability.raise(false);
    DailySpinEvents::OnUpdateSpinTime.raise(clock.serverTime());
    // From 13:30 to 16:00 is two and a half hours. Measured from the UTC time, 10:30, it would
    // read 05:30:00.
    EXPECT_EQ(labels["SpinTimer"]->text(), "02:30:00");
    EXPECT_TRUE(labels["IconTimer"]->gameObject()->activeSelf());
    EXPECT_FALSE(labels["IconText"]->gameObject()->activeSelf());
    // At 16:00 the window opens: the check finds it and the idle texts return.
    clock.setLocal(SecondsOf(2026, 5, 5, 16));
    DailySpinEvents::OnUpdateSpinTime.raise(clock.serverTime());
    EXPECT_TRUE(labels["IconText"]->gameObject()->activeSelf());
    DailySpinEvents::OnCheckSpinAvailability.raise(false);
    EXPECT_TRUE(wheel->spinButton->interactable());
    EXPECT_TRUE(wheel->notificationImg->gameObject()->activeSelf());
}

// Turn times are stored as local seconds while the clock runs on UTC, so the offset has to be
// taken for the current moment and not remembered from before the change.
TEST_F(PrizeWheelTest, TheWindowsFollowThePlayersClockAcrossADaylightSavingChange) {
    // A zone at UTC-5 that moves to UTC-4 at 07:00 UTC on 8 March (02:00 local).
    const std::int64_t change = SecondsOf(2026, 3, 8, 7);
    clock.offsetAt = [change](std::int64_t utc) { return utc < change ? -5 * kHour : -4 * kHour; };
    loadRecord({{"spin/uskc", FieldValue(0)}, {"spin/lstk", FieldValue(SecondsOf(2026, 3, 7, 17))}});
    sendAll("13,100");
    // 04:00 local after the change is 08:00 UTC, not 09:00.
    clock.utc = SecondsOf(2026, 3, 8, 7, 59, 59);
    EXPECT_FALSE(DailySpinEvents::OnCanSpinAgainAndTimeLeft.raise());
    // 07:59:59 UTC is 03:59:59 with the new offset, one second short of the window. With the old
    // offset it would be 02:59:59 and an hour more would remain.
    EXPECT_EQ(wheel->timeRemaining, std::chrono::seconds{1});
    clock.utc = SecondsOf(2026, 3, 8, 8);
    EXPECT_TRUE(DailySpinEvents::OnCanSpinAgainAndTimeLeft.raise());
}

} // namespace
