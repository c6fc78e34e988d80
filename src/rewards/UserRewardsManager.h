#pragma once
// UserRewardsManager: the login reward calendar of the menu, a month of 28
// days in four weeks of seven and four weekly bonuses, from the table
// "userrewards/monthly1" (one code per Items kind: '0' nothing, '1' to '5'
// that many, '6' to '9' 900, 1800, 3600 and 7200 seconds).
//
// The calendar moves on one day at a start whose server date (UTC) is after
// the date on which its current day was reached, never more however long the
// player was away, and waits on an unclaimed day. Bonus k is offered once
// day 7k + 6 is claimed while "reward/week" is k. After day 27 the next day
// begins the next month at day 0. Every claim is one write of its new state
// with its prize (PendingClaim), then each item once; nothing is claimable
// before this run has fetched the server time and the table has arrived.

#include "events/UserRewardsManagerEvents.h"
#include "platform/cloud/FieldValue.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "rewards/PendingClaim.h"
#include "rewards/RewardSO.h"
#include "rewards/RewardText.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Ostrel::Platform {
class Button;
}

class UserRewardsManager : public Ostrel::Platform::Component, public UserRewardsManagerEvents {
public:
    using Reward = Ostrel::Rewards::RewardText::Reward;

    static constexpr int kWeeks = 4;
    static constexpr int kDaysPerWeek = 7;
    static constexpr int kDays = kWeeks * kDaysPerWeek;
    static constexpr int kIcons = 4;

    // ---- Set in the scene -------------------------------------------------------------
    RewardSO rewardSO;
    // The current week's seven days: children 1 to 4 icon slots (each an
    // image whose child 0 is its amount label).
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::Button>> days;
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::Button>> wekly; // the four bonuses

    // ---- State ------------------------------------------------------------------------
    std::array<std::array<std::string, kDaysPerWeek>, kWeeks> rewardedDayInfo{};
    std::array<std::string, kWeeks> rewardedWeklyInfo{};
    int currentDay = 0;          // the day reached (0 to 27)
    int _day = -1;               // the last claimed day; -1 none ("reward/day")
    std::int64_t dayDate = 0;    // UTC seconds at which currentDay was reached ("reward/dd")
    int month = 1;               // "reward/month"
    int week = 0;                // the next bonus to claim ("reward/week")
    std::string mOrder;          // "monthorder" without commas
    bool newMonth = false;       // the day reached begins the next month

    static constexpr Ostrel::Platform::Color kPast{0.5f, 0.5f, 0.5f, 1};
    static constexpr Ostrel::Platform::Color kToday{0, 1, 0, 1};
    static constexpr Ostrel::Platform::Color kClaimed{0, 1, 1, 1};
    static constexpr Ostrel::Platform::Color kComing{0, 0, 1, 1};

    // ---- Codes ------------------------------------------------------------------------
    // The amount of a code character: 0 for '0' and for anything not a digit.
    static int AmountOf(char code);
    // The rewards of a code text (commas already removed); a code at a
    // position beyond the kinds is refused with an error.
    static std::vector<Reward> RewardsOf(const std::string& codes);
    // The month after `month` in the order text.
    static int NextMonth(const std::string& order, int month);

    // ---- Operations -------------------------------------------------------------------
    // Bound to the day buttons: claims the day reached.
    void DistributeRewards();
    // Bound to the bonus buttons: claims the bonus offered.
    void DistributeWeklyRewards();
    void UpdateDayStates();
    void UpdateRewardImages();
    bool DayClaimable() const;
    // The bonus offered now, -1 none.
    int BonusOffered() const;
    bool Ready() const;
    void HandleUserDataLoaded(const Ostrel::Platform::FieldMap& userData);
    void HandleGameDataLoaded(const Ostrel::Platform::FieldMap& gameData);
    void HandleRewardedDataLoaded(const Ostrel::Platform::FieldMap& rewardData);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void UpdateCurrentDayOnServerTime();
    void UpdateWeekStatus();
    void WriteDefaults(Ostrel::Platform::FieldMap fields);
    const std::string& CodesOfDay(int day) const;

    Ostrel::Rewards::PendingClaim claim_{*this, "reward", "calendar"};
    bool recordRead_ = false;
    bool tableArrived_ = false;
    bool dayChecked_ = false;
    int defaultsInFlight_ = 0;
};
