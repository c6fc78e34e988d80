#pragma once
// DailySpin: the daily prize wheel of the menu. Eight segments hold reward
// texts from the game updates ("spin/01" ... "spin/08"); the player may turn
// it once in each window of the player's day that opens at 04:00 and at
// 16:00 (local wall-clock time of the player's zone). A turn is a claim: the
// turn ("spin/lstk", "spin/uskc") and the segment's rewards are stored in
// one write, only then does the wheel turn and each reward go out once
// (PendingClaim); the won items show on the shared reward panel when the
// wheel stops. A turn left unpaid by a crash is paid at the next start.
//
// No turn before this run has fetched the server time, read the record and
// received the segment texts; texts that arrive after the segments were
// drawn are drawn again, so what shows is what pays.

#include "events/DailySpinEvents.h"
#include "platform/cloud/FieldValue.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "rewards/PendingClaim.h"
#include "rewards/RewardSO.h"
#include "rewards/RewardText.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace Ostrel::Platform {
class Button;
class GameObject;
class Image;
class Label;
class RectTransform;
} // namespace Ostrel::Platform

class DailySpin : public Ostrel::Platform::Component, public DailySpinEvents {
public:
    using Reward = Ostrel::Rewards::RewardText::Reward;

    // ---- Set in the scene -------------------------------------------------------------
    RewardSO reward;
    // Replaced by the game updates' eight texts.
    std::vector<std::string> spinRewards = std::vector<std::string>(kSegments);
    // Segment k's display: child 0 the picture (its child 0 the timer mark),
    // child 1 the amount holder (its child 0 the amount label).
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::GameObject>> rewardIMG;
    Ostrel::Platform::Ref<Ostrel::Platform::RectTransform> dailySpinPanel;
    // The shared reward panel: children 0 to 4 the layouts for 1 to 5
    // rewards (their children the slots), child 6 the tap prompt; its image
    // fades, its button closes it.
    Ostrel::Platform::Ref<Ostrel::Platform::RectTransform> rewardPanel;
    float spinDuration = 6.0f; // seconds of one turn
    Ostrel::Platform::Ref<Ostrel::Platform::RectTransform> spinLine;
    Ostrel::Platform::Ref<Ostrel::Platform::Button> spinButton, spinClosedButton, dailySpinButton;
    Ostrel::Platform::Ref<Ostrel::Platform::Image> spinButtonHole;
    Ostrel::Platform::Ref<Ostrel::Platform::RectTransform> notificationImg;
    Ostrel::Platform::Ref<Ostrel::Platform::Label> iconText, iconDateTimer, spinText, SpinTimerText;
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::Image>> lights;
    Ostrel::Platform::Ref<Ostrel::Platform::RectTransform> spinLightHolder;
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::Image>> spinlights;
    Ostrel::Platform::Color greenColor{0.2f, 0.85f, 0.3f, 1}, redColor{0.9f, 0.2f, 0.2f, 1}, whiteColor{1, 1, 1, 1};

    // ---- State ------------------------------------------------------------------------
    int userSpinKeyCount = 0;             // mirror of "spin/uskc"; never limits turns
    std::int64_t LastSpinTimeKey = 0;     // mirror of "spin/lstk": local seconds, 0 never turned
    bool isTicketActiveted = false;
    bool isclickable = true;              // the countdown may show its timers
    std::chrono::seconds timeRemaining{0}; // to the next window; zero while a turn is available
    std::int64_t spinTime = 0;            // the next window's start, local seconds
    bool _isLineLight = true;
    bool _iSlight = true;

    static constexpr int kSegments = 8;
    static constexpr int kLayouts = 5;
    static constexpr std::int64_t kDay = 86400;
    static constexpr std::int64_t kFirstWindow = 4 * 3600;
    static constexpr std::int64_t kSecondWindow = 16 * 3600;

    // ---- Windows and segments ---------------------------------------------------------------
    struct Window {
        bool available;
        std::int64_t nextStart; // local seconds; meaningful when not available
    };
    // Whether a turn is open at local time `now` after the last turn `last`
    // (0: never); a last turn later than now counts as now.
    static Window WindowAt(std::int64_t last, std::int64_t now);
    // The segment a roll of r degrees (0 to 360) stops on.
    static int SegmentOf(float r);

    // ---- Operations -------------------------------------------------------------------
    // Bound to the spin button.
    void CheckSpinAvailability();
    bool CanSpinAgainAndTimeLeft();
    void CheckSpinAvailabilityAndStartCountdown(bool isOpenLight);
    void CountDown(std::chrono::sys_seconds serverTime);
    void EndReward();
    void ClosedLights();
    void ClosedLineLights();
    void SetTicketActiveted(bool value) { isTicketActiveted = value; }
    // Whether a turn may be made now: the clock fetched, the record read,
    // the texts arrived and no turn on its way.
    bool Ready() const;
    bool Turning() const { return turning_; }
    void HandleUserDataLoaded(const Ostrel::Platform::FieldMap& userData);
    void HandleGameDataLoaded(const Ostrel::Platform::FieldMap& gameData);
    void ProcessRewards();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void Spin();
    void Turn(int segment);
    void SetButtonStateAndFade(bool isActivated, float fade);
    void ArrengeLightColor(bool ready);
    void SetLights(const std::vector<Ostrel::Platform::Ref<Ostrel::Platform::Image>>& set, int parity, bool on);
    void DrawSegment(int k);
    void WriteDefault(const std::string& field);
    Ostrel::Platform::Routine ShowRewardPanel(std::vector<Reward> rewards);
    Ostrel::Platform::Routine EndRewardRoutine();
    Ostrel::Platform::Routine ControlLights();
    Ostrel::Platform::Routine StartLightSequence();
    Ostrel::Platform::Routine StartLineLightsLater();

    Ostrel::Rewards::PendingClaim claim_{*this, "spin", "claim"};
    Ostrel::Platform::RoutineHandle rimRoutine_, lineRoutine_, lineStarter_;
    bool recordRead_ = false;
    int defaultsInFlight_ = 0;
    bool textsArrived_ = false;
    bool drawn_ = false;
    bool turning_ = false;
};
