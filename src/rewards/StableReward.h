#pragma once
// StableReward: the weekly reward track of the main menu. Oranges won on
// levels from 25 fill the current step; a step paid more than it asks for is
// claimed: its items are granted, the surplus carries on to the next step.
// The track counts for the week that ends at its stored end ("reward/sre",
// UTC seconds); when the clock reaches that end the track starts again from
// its first step, once, whatever the clock did meanwhile.
//
// Every change goes out as one write of the "reward" group, one at a time and
// computed from the values the store has confirmed, so oranges won while a
// claim is in flight count once. A claim writes the next step, the surplus
// and itself as pending ("reward/srpc": its id and items) together; each
// item then goes through the once-only grant under the claim's id and its
// index, and the pending claim is cleared once all of them landed. A start
// that finds a claim pending grants it again: whatever had landed is skipped.
//
// Nothing is claimed before the run's first server time, its step texts and
// its week end are known; offline, a claim waits for the next delivery.

#include "events/StableRewardEvents.h"
#include "platform/cloud/FieldValue.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "backend/GrantList.h"
#include "rewards/GroupWriteQueue.h"
#include "rewards/PendingClaim.h"
#include "rewards/StabilRewardInfo.h"
#include "shared/Enums.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Platform {
class GameObject;
class Image;
class Label;
class RectTransform;
class Slider;
} // namespace Ostrel::Platform

class StableReward : public Ostrel::Platform::Component, public StableRewardEvents {
public:
    static constexpr int kSteps = 20;
    static constexpr const char* kGroup = "reward";

    // ---- Events for the track's panels (raised here, heard by the scenes) ----------
    // The current step as the icon shows it, with the oranges counted.
    static inline Ostrel::Platform::Event<void(const StabilRewardInfo& step, int progress)> OnStableRewardShown;
    // A claimed step's items, once its claim is stored: the reward panel opens.
    static inline Ostrel::Platform::Event<void(const StabilRewardInfo& step)> OnShowStableRewardPanel;

    // ---- Set in the scene -----------------------------------------------------------
    // The step texts; replaced by the twenty of the game updates.
    std::vector<std::string> stableRewardStrings;
    Ostrel::Platform::Ref<Ostrel::Platform::Image> rewardImage;
    Ostrel::Platform::Ref<Ostrel::Platform::Label> rewardAmountText, endlessText, rewardText;
    Ostrel::Platform::Ref<Ostrel::Platform::Slider> progressSlider;
    // The reward panel's slots, one per item: a copy of each won item waits
    // over its slot and flies on to its counter when the panel closes.
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::Image>> rewardSlots;
    // Where each kind flies, by Items value; a kind without one does not fly.
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::RectTransform>> animationTargets;
    Ostrel::Platform::Ref<Ostrel::Platform::RectTransform> mainMenu; // parent of the copies
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> itemTemplate; // an image
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> targetVFX;   // made where a copy lands

    // ---- State (confirmed by the store) ---------------------------------------------
    int stableRewardStep = 0;
    int stableRewardedProgress = 0;
    // The stored end of the week the step and progress count for.
    std::optional<std::int64_t> weekEnd;
    std::vector<StabilRewardInfo> rewardInfo;
    // The configured end ("srdate", commas removed), as read.
    std::string date;
    std::int64_t seconds = 0;
    // The copies waiting on the open reward panel, with their kinds.
    struct RewardCopy {
        Ostrel::Platform::Ref<Ostrel::Platform::GameObject> copy;
        Ostrel::Enums::Items kind;
    };
    std::vector<RewardCopy> rewardAnimationGO;

    // ---- Reading ----------------------------------------------------------------------
    // A step text: pieces of type, amount and oranges required. The last piece
    // of three parts whose third is a number sets the requirement; its item
    // counts when the type is an Items name or number from 0 to 16 (others
    // logged) and the amount a number.
    static StabilRewardInfo ParseStep(std::string_view text);
    static std::optional<Ostrel::Enums::Items> ParseItemType(std::string_view text);
    // The bar's fill: a requirement of 0 or less shows full.
    static float Fill(int progress, int required);
    // The amount beside the track's icon: a duration for 900, 1800, 3600 and
    // 7200, else "x" and the number.
    static bool IsDurationAmount(int amount);

    // ---- Operations -------------------------------------------------------------------
    void HandleUserDataLoaded(const Ostrel::Platform::FieldMap& userData);
    void HandleGameDataLoaded(const Ostrel::Platform::FieldMap& gameData);
    void SetProggressValue(int amount);
    void MainMenuStableReardDisplayAnim();
    void AnimateRewardsToTargets();
    void CalculateResetEvent(std::chrono::sys_seconds dateTime);
    void DecreaseByOneSecond();
    void ResetData();
    void ShowMainMenuStableReward();
    // The once-only grant of oranges (the kind this track owns).
    void GrantItemOnce(Ostrel::Enums::Items items, int value, std::string grantId, std::function<void(bool)> done);

    // Whether a step can be claimed now (clock, texts and week known, no claim
    // in flight, pending or waiting for its panel).
    bool Ready() const;
    // The week end the track counts to now: the configured one rolled on.
    std::chrono::sys_seconds CurrentWeekEnd() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void StartStableEvent();
    void ParseAndAssignRewards();
    void CheckWeek();
    void WriteReset(bool developer);
    void SaveProgress();
    bool TryClaim();
    void Claim(std::function<void()> finished);
    void ShowRewardPanel(const StabilRewardInfo& info);
    void MakeRewardCopies(const StabilRewardInfo& info);
    void FlyToTarget(const RewardCopy& copy);
    void RefreshCountdown();
    void Release();
    std::chrono::sys_seconds Now() const;
    // What the bar counts: the confirmed oranges and those not yet stored.
    int Progress() const { return stableRewardedProgress + unsaved_; }

    Ostrel::Rewards::GroupWriteQueue writes_{*this, kGroup};
    Ostrel::Rewards::PendingClaim claims_{*this, kGroup, "srclaim"};
    Ostrel::Backend::GrantList orangeGrants_;
    // Oranges won whose write has not been confirmed yet.
    int unsaved_ = 0;
    bool loaded_ = false;
    bool started_ = false;
    bool textsArrived_ = false;
    bool clockKnown_ = false;
    bool endKnown_ = false;
    // A claim is queued or being written.
    bool claiming_ = false;
    // The delivery waits for this track's release.
    bool held_ = false;
    // The reward panel is open: the delivery stays held until it closes.
    bool panelOpen_ = false;
    bool resetting_ = false;
};
