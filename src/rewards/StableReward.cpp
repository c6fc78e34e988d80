/*
 * Runs a weekly track of steps: oranges add up, a step whose requirement is passed is claimed and
 * stored, and its rewards are shown in a panel and then flown to their targets. User data, game
 * data and server time arrive by separate events, so flags note what has come, and CheckWeek and
 * TryClaim hold back until enough is there. Stored changes go through writes_ or claims_; the step
 * and progress mirrors move when a write is confirmed, and unsaved_ holds oranges not stored yet.
 * A held delivery is let go through Release once no claim follows.
 */
#include "rewards/StableReward.h"

#include "backend/UserFieldQueue.h"
#include "events/DataBaseManagerEvents.h"
#include "events/GameManagerEvents.h"
#include "events/ItemDeliveryManagerEvents.h"
#include "events/ShopManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "events/TimeManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "foundation/GameManager.h"
#include "foundation/Helper.h"
#include "platform/core/Log.h"
#include "platform/device/Reachability.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "rewards/RewardText.h"
#include "rewards/TimeEventCalculator.h"

#include <algorithm>
#include <array>
#include <cstdio>

using Ostrel::Backend::UserFieldQueue;
using Ostrel::Enums::ErrorType;
using Ostrel::Enums::Items;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::Log;
using Ostrel::Platform::Object;
using Ostrel::Platform::RectTransform;
using Ostrel::Platform::Ref;
using Ostrel::Platform::Tween;
using Ostrel::Rewards::PendingClaim;
using Ostrel::Rewards::RewardText;
using Ostrel::Shop::ShopManagerEvents;
using Ostrel::UserInterface::UIManagerEvents;
using namespace std::chrono;

namespace {

constexpr int kEmptySteps = 24;
constexpr float kParseDelay = 1.0f;

// The kinds as the step texts may name them, by Items value.
constexpr std::array<std::string_view, RewardText::kItemKinds> kNames{
    "Life",        "TimeLife",      "JokerHammer",       "JokerVertical",   "JokerHorizontal",   "JokerShuffle",
    "JokerSlide",  "BoosterBigBomb", "BoosterBomb",      "BoosterRocket",   "BoosterBigBombTime", "BoosterBombTime",
    "BoosterRocketTime", "Coin",    "Key",               "Orange",          "Star"};

// The parts are views into the piece, so the piece must outlive them. Empty parts are kept, which
// lets ParseStep rely on the count.
std::vector<std::string_view> SplitCommas(std::string_view piece) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = piece.find(',', from);
        parts.push_back(piece.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
        if (comma == std::string_view::npos) return parts;
        from = comma + 1;
    }
}

void ErrorPanel(ErrorType type) {
    if (auto* manager = Ostrel::GameManager::GameManager::instance.get()) manager->TryErrorPanel(true, type);
}

std::string WithoutCommas(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return text;
}

} // namespace

// ===== Reading =====

std::optional<Items> StableReward::ParseItemType(std::string_view text) {
    // The position in kNames is the Items value, so the order of that table matters: "Coin" stands
    // at index 13 and reads the same as "13". Names are tried before numbers.
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == text) return static_cast<Items>(i);
    }
    const std::optional<int> number = RewardText::ParseInt(text);
    if (!number) return std::nullopt;
    if (!RewardText::IsKnownType(*number)) {
        Log::Error("Unknown reward type " + std::to_string(*number));
        return std::nullopt;
    }
    return static_cast<Items>(*number);
}

// Reads pieces of the form "type,amount,required". For "Coin,500,20-2,1,20" the result is two
// rewards and a requirement of 20. When pieces name different requirements, the last readable one
// stays.
StabilRewardInfo StableReward::ParseStep(std::string_view text) {
    StabilRewardInfo info;
    for (const std::string& piece : RewardText::Pieces(text)) {
        const std::vector<std::string_view> parts = SplitCommas(piece);
        if (parts.size() != 3) continue;
        const std::optional<int> required = RewardText::ParseInt(parts[2]);
        if (!required) continue;
        // Set before the type and amount are checked, so a piece whose reward is dropped still
        // gives the step its requirement.
        info.requiredItem = *required;
        const std::optional<Items> type = ParseItemType(parts[0]);
        const std::optional<int> amount = RewardText::ParseInt(parts[1]);
        if (!type || !amount) continue;
        info.rewards.push_back({*type, *amount, nullptr});
    }
    return info;
}

float StableReward::Fill(int progress, int required) {
    // Avoids a division by zero: a step that asks for nothing shows as full. Otherwise the result
    // is not capped, so 30 of 20 gives 1.5.
    if (required <= 0) return 1.0f;
    return static_cast<float>(progress) / static_cast<float>(required);
}

bool StableReward::IsDurationAmount(int amount) {
    // These are 15 and 30 minutes, one hour and two hours in seconds. The test sees the amount
    // alone, not the item type.
    return amount == 900 || amount == 1800 || amount == 3600 || amount == 7200;
}

// ===== Lifecycle =====

void StableReward::Awake() {
    DataBaseManagerEvents::OnUserLoadGameUpdatesData.raise("events", "stableRewards");
    Log::Info("Stable Reward");
}

// Each event attached here is detached in OnDisable; a handler added to one list has to be added
// to the other.
void StableReward::OnEnable() {
    DataBaseManagerEvents::OnDataLoaded.attach(this, &StableReward::HandleUserDataLoaded);
    DataBaseManagerEvents::OnGameDataLoaded.attach(this, &StableReward::HandleGameDataLoaded);
    OnSetStableRewardProgress.attach(this, &StableReward::SetProggressValue);
    OnStableRewardDisplayAnim.attach(this, &StableReward::MainMenuStableReardDisplayAnim);
    OnStableAnimateToTarget.attach(this, &StableReward::AnimateRewardsToTargets);
    OnResetStableEvent.attach(this, &StableReward::CalculateResetEvent);
    OnUpdateStableEventTime.attach(this, &StableReward::DecreaseByOneSecond);
    Ostrel::GameManager::GameManagerEvents::OnResetData.attach(this, &StableReward::ResetData);
    ShopManagerEvents::OnGrantItemOnce.attach(this, &StableReward::GrantItemOnce);
}

void StableReward::OnDisable() {
    DataBaseManagerEvents::OnDataLoaded.detachAll(this);
    DataBaseManagerEvents::OnGameDataLoaded.detachAll(this);
    OnSetStableRewardProgress.detachAll(this);
    OnStableRewardDisplayAnim.detachAll(this);
    OnStableAnimateToTarget.detachAll(this);
    OnResetStableEvent.detachAll(this);
    OnUpdateStableEventTime.detachAll(this);
    Ostrel::GameManager::GameManagerEvents::OnResetData.detachAll(this);
    ShopManagerEvents::OnGrantItemOnce.detachAll(this);
}

void StableReward::Start() {
    started_ = true;
    StartStableEvent();
}

void StableReward::StartStableEvent() {
    // Blank steps give the display something to index until the texts are parsed. They cannot be
    // claimed in that time, because Ready also asks for textsArrived_.
    rewardInfo.assign(kEmptySteps, StabilRewardInfo{});
    // Texts that have arrived by now show at once; later ones when they come.
    if (textsArrived_) ParseAndAssignRewards();
    Invoke("ParseAndAssignRewards", kParseDelay, [this] { ParseAndAssignRewards(); });
}

void StableReward::HandleUserDataLoaded(const FieldMap& userData) {
    FieldMap defaults;
    // A readable field goes straight to its mirror; a missing or unreadable one is put down for a
    // write of 0. Only those fields are written, so a stored step is not overwritten because the
    // progress was missing.
    auto read = [&](const char* field, int& mirror) {
        const auto stored = userData.find(std::string(kGroup) + "/" + field);
        if (const auto value = stored == userData.end() ? std::nullopt : UserFieldQueue::StoredInt(stored->second)) {
            mirror = *value;
        } else {
            defaults[field] = FieldValue(0);
        }
    };
    read("srs", stableRewardStep);
    read("srp", stableRewardedProgress);
    const auto end = userData.find(std::string(kGroup) + "/sre");
    // An absent week end gets no default here: weekEnd stays as it is, and CheckWeek stores one
    // when it is unset and the clock is known.
    if (end != userData.end() && end->second.IsInteger()) weekEnd = end->second.AsInteger();
    // Oranges can be among the rewards of a pending claim, so their grant list is read before the
    // claim is resumed below. GrantItemOnce works from that list.
    orangeGrants_.Load(userData, std::string(kGroup) + "/srp");
    claims_.Load(userData);
    if (!defaults.empty()) {
        writes_.PushFields(defaults, [this](bool ok, const FieldMap& written) {
            if (!ok) {
                Log::Error(written.contains("srs") ? "Failed to update Reward SRC " : "Failed to update Reward SRP ");
                return;
            }
            // The mirrors follow only the fields that were part of this write; the other one
            // already holds its loaded value.
            if (written.contains("srs")) stableRewardStep = 0;
            if (written.contains("srp")) stableRewardedProgress = 0;
            ShowMainMenuStableReward();
        });
    }
    loaded_ = true;
    // A claim stored before a crash pays what had not landed.
    if (claims_.Pending()) claims_.Resume();
    CheckWeek();
}

void StableReward::HandleGameDataLoaded(const FieldMap& gameData) {
    if (const auto found = gameData.find("srdate"); found != gameData.end() && found->second.IsText()) {
        date = WithoutCommas(found->second.AsText());
        Log::Info("SR  : " + date);
        endKnown_ = true;
        Invoke("CalculateTimeToEventFinish", kParseDelay, [this] {
            UIManagerEvents::OnRefreshStableEventDate.raise(TimeEventCalculator::CalculateTimeToEventFinish(date));
        });
    }
    if (gameData.contains("stableRewards/01")) {
        // The presence of step 01 marks a load that carries the step texts; other loads leave the
        // stored ones alone. Keys count from "01" while the list counts from 0, and a missing key
        // leaves its entry blank, so the later steps keep their places.
        stableRewardStrings.assign(kSteps, std::string());
        for (int i = 0; i < kSteps; ++i) {
            char key[32];
            std::snprintf(key, sizeof key, "stableRewards/%02d", i + 1);
            const auto found = gameData.find(key);
            if (found == gameData.end() || !found->second.IsText()) {
                Log::Info(std::string("Key ") + key + " not found in the data.");
                continue;
            }
            stableRewardStrings[i] = found->second.AsText();
        }
        textsArrived_ = true;
        // The events load carries "srdate" when one is set: without it the
        // week ends on Sunday 10:00 UTC.
        endKnown_ = true;
        // Before Start the texts only wait: StartStableEvent fills the list with blanks first and
        // then parses them itself.
        if (started_) ParseAndAssignRewards();
    }
    CheckWeek();
}

void StableReward::ParseAndAssignRewards() {
    // Rebuilt in full from the stored texts, so the immediate and the delayed call give the same
    // list. If no texts are stored the list ends up empty, and the display returns at its range
    // check.
    rewardInfo.clear();
    for (const std::string& text : stableRewardStrings) rewardInfo.push_back(ParseStep(text));
    ShowMainMenuStableReward();
}

// ===== The week =====

sys_seconds StableReward::Now() const { return sys_seconds{std::chrono::seconds{TimeManagerEvents::OnServerTime.raise()}}; }

sys_seconds StableReward::CurrentWeekEnd() const {
    // Meaningful only once both the clock and the event date are settled, so callers test
    // clockKnown_ and endKnown_ first.
    return TimeEventCalculator::WeekEnd(TimeEventCalculator::ParseEventDate(date), Now());
}

void StableReward::CalculateResetEvent(sys_seconds) {
    // Only ever raised after a server-time fetch. The week is the server
    // clock's, not the last level start's.
    clockKnown_ = true;
    CheckWeek();
    RefreshCountdown();
}

// Nothing is subtracted here despite the name. The time left is worked out again from the server
// time on every call, so skipped calls cause no drift.
void StableReward::DecreaseByOneSecond() {
    clockKnown_ = true;
    CheckWeek();
    RefreshCountdown();
}

void StableReward::RefreshCountdown() {
    if (!clockKnown_ || !endKnown_) return;
    // Counts to the stored end while that lies ahead. With none stored, or with an old one whose
    // reset is not confirmed yet, it counts to the end of the week now running.
    const sys_seconds end = weekEnd && !TimeEventCalculator::IsWeekOver(weekEnd, Now())
                                ? sys_seconds{std::chrono::seconds{*weekEnd}}
                                : CurrentWeekEnd();
    seconds = TimeEventCalculator::SecondsLeft(end, Now());
    UIManagerEvents::OnRefreshStableEventDate.raise(TimeEventCalculator::FormatTimeFromSeconds(seconds));
}

void StableReward::CheckWeek() {
    // Called after every arrival of data or time, so whichever comes last gets through. resetting_
    // stops a second write while one is unanswered; a failed write clears it, and a later call
    // tries again.
    if (!loaded_ || !clockKnown_ || !endKnown_ || resetting_) return;
    if (!weekEnd) {
        // A record from before the week was stored keeps its progress and
        // counts for the week now running.
        resetting_ = true;
        const std::int64_t end = CurrentWeekEnd().time_since_epoch().count();
        writes_.PushFields({{"sre", FieldValue(end)}}, [this](bool ok, const FieldMap& written) {
            resetting_ = false;
            if (ok) weekEnd = written.at("sre").AsInteger();
            else Log::Error("Failed to update Reward SRE ");
        });
        return;
    }
    if (TimeEventCalculator::IsWeekOver(weekEnd, Now())) WriteReset(false);
}

void StableReward::WriteReset(bool developer) {
    // Also keeps Ready false, so no new claim starts on progress that is about to be cleared.
    resetting_ = true;
    writes_.Push(
        [this, developer]() -> std::optional<FieldMap> {
            FieldMap fields{{"srs", FieldValue(0)}, {"srp", FieldValue(0)}};
            // The week end is written with every reset once it is known.
            if (clockKnown_ && endKnown_) fields["sre"] = FieldValue(CurrentWeekEnd().time_since_epoch().count());
            else if (!developer) return std::nullopt;
            return fields;
        },
        [this](bool ok, const FieldMap& written) {
            resetting_ = false;
            if (!ok) {
                Log::Error("Failed to update Reward SRC ");
                Log::Error("Failed to update Reward SRP ");
                return;
            }
            stableRewardStep = 0;
            stableRewardedProgress = 0;
            // Taken from the written fields rather than computed again, because the week may have
            // turned between the write and its answer.
            if (const auto end = written.find("sre"); end != written.end()) weekEnd = end->second.AsInteger();
            StartStableEvent();
        });
}

void StableReward::ResetData() {
    // Oranges not yet stored belong to the week being reset.
    unsaved_ = 0;
    WriteReset(true);
}

// ===== Oranges =====

void StableReward::SetProggressValue(int amount) {
    if (amount <= 0) return;
    unsaved_ += amount;
    SaveProgress();
}

void StableReward::SaveProgress() {
    // Writes a total, not a difference. With 10 stored and 3 unsaved it writes 13; if 2 more
    // arrive meanwhile, unsaved_ is 5, and the answer leaves 5 - (13 - 10) = 2 for the next save.
    writes_.Push(
        [this]() -> std::optional<FieldMap> {
            if (unsaved_ <= 0) return std::nullopt;
            return FieldMap{{"srp", FieldValue(std::int64_t{stableRewardedProgress} + unsaved_)}};
        },
        [this](bool ok, const FieldMap& written) {
            if (!ok) {
                // Kept in memory: the next save carries them.
                Log::Error("Failed to Stable Rewarded Progress data  ");
                return;
            }
            const int stored = UserFieldQueue::ToInt32(written.at("srp").AsInteger());
            unsaved_ = std::max(0, unsaved_ - (stored - stableRewardedProgress));
            stableRewardedProgress = stored;
            Log::Info("Success Stable Rewarded Progress data updated");
        });
}

void StableReward::GrantItemOnce(Items items, int value, std::string grantId, std::function<void(bool)> done) {
    // Granted oranges land in the same "srp" field as collected ones, so they go through writes_
    // too instead of being written beside SaveProgress and Claim.
    writes_.AnswerGrantOnce(Items::Orange, items, orangeGrants_, "srp", stableRewardedProgress, value, std::move(grantId),
                            std::move(done), [this] { ShowMainMenuStableReward(); },
                            "Failed to Stable Rewarded Progress data  ");
}

// ===== Showing and claiming =====

bool StableReward::Ready() const {
    // The last conditions cover one claim from end to end: claiming_ from queueing to the answer
    // of its first write, panelOpen_ while its rewards are on show, and Busy until its grants are
    // confirmed.
    return loaded_ && (clockKnown_ || TimeManagerEvents::OnHasServerTime.raise()) && textsArrived_ && endKnown_ && !resetting_ && !claiming_ && !panelOpen_ &&
           !claims_.Busy();
}

void StableReward::ShowMainMenuStableReward() {
    // Past the last step, or with an empty list, the labels and the slider keep what they last
    // showed.
    if (stableRewardStep < 0 || stableRewardStep >= static_cast<int>(rewardInfo.size())) return;
    const StabilRewardInfo& info = rewardInfo[stableRewardStep];
    if (info.rewards.size() == 1) {
        const int amount = info.rewards.front().rewardAmount;
        const bool duration = IsDurationAmount(amount);
        if (rewardAmountText) {
            rewardAmountText->gameObject()->SetActive(true);
            rewardAmountText->setText(duration ? Helper::ConvertSecondsToMinuteOrHour(amount)
                                               : "x" + std::to_string(amount));
        }
        if (endlessText) endlessText->gameObject()->SetActive(duration);
    } else {
        if (rewardAmountText) rewardAmountText->gameObject()->SetActive(false);
        if (endlessText) endlessText->gameObject()->SetActive(false);
    }
    if (rewardText) rewardText->setText(std::to_string(Progress()) + "/" + std::to_string(info.requiredItem));
    if (progressSlider) progressSlider->setValue(Fill(Progress(), info.requiredItem));
    OnStableRewardShown.raise(info, Progress());
}

void StableReward::MainMenuStableReardDisplayAnim() {
    // From here on each path has to end in Release, at once or after the claim. If a path missed
    // it, the delivery would stay held.
    held_ = true;
    if (stableRewardStep >= static_cast<int>(rewardInfo.size())) {
        Release();
        return;
    }
    ShowMainMenuStableReward();
    // Queued ahead of the claim, so collected oranges are sent to the store even if no step is
    // due.
    if (unsaved_ > 0) SaveProgress();
    if (!TryClaim()) Release();
}

// True means a claim is queued and will release the delivery itself. False leaves that to the
// caller, also after a resumed claim, which opens no panel.
bool StableReward::TryClaim() {
    // A claim stored before a crash or a failed grant goes first.
    if (claims_.Pending() && !claiming_) {
        claims_.Resume();
        return false;
    }
    if (!Ready() || stableRewardStep >= static_cast<int>(rewardInfo.size())) return false;
    // Due only above the requirement: when 20 are asked for, 20 oranges do not claim, while 21 do
    // and leave 1 over. Claim repeats the same test.
    if (Progress() - rewardInfo[stableRewardStep].requiredItem <= 0) return false;
    if (!Ostrel::Platform::Reachability::IsReachable()) {
        // The oranges stay; the next delivery claims.
        ErrorPanel(ErrorType::Network);
        return false;
    }
    claiming_ = true;
    writes_.PushRun([this](std::function<void()> finished) { Claim(std::move(finished)); });
    return true;
}

// Runs as one turn of the write queue. Every path calls finished once, including the refused
// start, so that the queue can go on to later writes.
void StableReward::Claim(std::function<void()> finished) {
    // Decided on what the store holds now, behind every earlier write.
    const int step = stableRewardStep;
    const int progress = Progress();
    // Tested again because a reset or another write queued earlier may have changed step or
    // progress since TryClaim.
    const bool due = step < static_cast<int>(rewardInfo.size()) && progress - rewardInfo[step].requiredItem > 0;
    if (!due || !clockKnown_) {
        claiming_ = false;
        finished();
        Release();
        return;
    }
    // A copy, because rewardInfo can be rebuilt by a delayed parse or a reset while the write is
    // under way, and the callback still needs this step.
    const StabilRewardInfo info = rewardInfo[step];
    std::vector<RewardText::Reward> rewards;
    for (const RewardItem& item : info.rewards) rewards.push_back({item.type, item.rewardAmount});
    // Oranges can still arrive during the write. With 3 unsaved now and 5 at the answer, taking
    // off the carried 3 keeps the 2 newcomers for a later save.
    const int carried = unsaved_;
    // Step and surplus are stored together with the claim. At step 4 with 27 oranges and 20
    // required, this writes step 5 and progress 7.
    FieldMap state{{"srs", FieldValue(step + 1)}, {"srp", FieldValue(progress - info.requiredItem)}};
    // Named by the moment it is made, so a claim after a reset in the same
    // week never meets the grants of an earlier one.
    const std::string id = "sr" + std::to_string(Now().time_since_epoch().count()) + "s" + std::to_string(step);
    const bool started = claims_.Start(
        id, state, rewards,
        [this, step, info, carried, progress, finished](bool ok) {
            claiming_ = false;
            if (!ok) {
                Log::Error("Failed to Stable Rewarded Step data  ");
                ErrorPanel(ErrorType::NoInternet);
                finished();
                Release();
                return;
            }
            // Uses the values captured for the write, so the mirrors match what was stored.
            stableRewardStep = step + 1;
            stableRewardedProgress = progress - info.requiredItem;
            unsaved_ = std::max(0, unsaved_ - carried);
            Log::Info("Success Stable Rewarded Step data updated");
            finished();
            ShowRewardPanel(info);
        },
        [](bool ok) {
            // Nothing is rolled back, since the step is already stored. The claim stays pending,
            // and the next TryClaim or user data load sends its grants again.
            if (!ok) Log::Error("Stable reward claim left pending");
        });
    // A refused start calls neither callback, so the flag, the queue turn and the held delivery
    // are all settled here.
    if (!started) {
        claiming_ = false;
        finished();
        Release();
    }
}

void StableReward::ShowRewardPanel(const StabilRewardInfo& info) {
    panelOpen_ = true;
    UIManagerEvents::onMaskPanel.raise(false);
    // The panel is raised before the copies are made, because they take position, size and picture
    // from its slots.
    OnShowStableRewardPanel.raise(info);
    MakeRewardCopies(info);
}

void StableReward::MakeRewardCopies(const StabilRewardInfo& info) {
    // Removes copies from a panel that never reached AnimateRewardsToTargets.
    for (const RewardCopy& left : rewardAnimationGO) {
        if (left.copy) Object::Destroy(left.copy.get());
    }
    rewardAnimationGO.clear();
    if (!itemTemplate || !mainMenu) return;
    // Rewards beyond the available slots get no flying copy; they are still paid, as the claim
    // carries the full list.
    const std::size_t count = std::min(info.rewards.size(), rewardSlots.size());
    for (std::size_t i = 0; i < count; ++i) {
        Ostrel::Platform::Image* slot = rewardSlots[i].get();
        if (!slot) continue;
        // Hidden over its slot (which the panel shows) until the panel closes.
        GameObject* copy = Object::Instantiate(itemTemplate.get(), mainMenu->transform());
        copy->SetActive(false);
        copy->transform()->setPosition(slot->transform()->position());
        RectTransform::Of(copy)->setSizeDelta(slot->rectTransform()->sizeDelta());
        if (auto* image = copy->GetComponent<Ostrel::Platform::Image>()) image->setSprite(slot->sprite());
        rewardAnimationGO.push_back({Ref<GameObject>(copy), info.rewards[i].type});
    }
}

// Takes over the copy: the coin path and the path without a target destroy it at once, the flight
// when it lands.
void StableReward::FlyToTarget(const RewardCopy& entry) {
    GameObject* copy = entry.copy.get();
    if (!copy) return;
    if (entry.kind == Items::Coin) {
        // Coins go as the delivery's burst to the coin counter.
        Log::Info("Altin !!!!");
        Ostrel::Platform::Routine coins = ItemDeliveryManagerEvents::OnShowCoinAnimation.raise(
            0, static_cast<int>(Items::Coin), copy->transform()->position(), copy->transform()->parent(), true);
        if (!coins.empty()) StartCoroutine(std::move(coins));
        Object::Destroy(copy);
        return;
    }
    const auto kind = static_cast<std::size_t>(entry.kind);
    // The targets are indexed by Items value. A list too short for the kind counts as having no
    // target.
    RectTransform* target = kind < animationTargets.size() ? animationTargets[kind].get() : nullptr;
    if (!target) {
        Object::Destroy(copy);
        return;
    }
    copy->SetActive(true);
    // The flight ends half a second later, when either object may be gone, so the callback holds
    // references it can test instead of raw pointers.
    Ref<GameObject> ref(copy);
    Ref<RectTransform> to(target);
    Tween::Scale(copy->transform(), copy->transform()->localScale() * (1.0f / 3.5f), 0.25f).SetDelay(0.35f);
    Tween::Move(copy->transform(), target->transform()->position(), 0.5f)
        .SetEase(Ostrel::Platform::Ease::InBack)
        .OnComplete([this, ref, to, kind = entry.kind] {
            if (ref) {
                // The shrink runs from 0.35 to 0.6 seconds but the move ends at 0.5, so it is
                // still active here and is stopped before its target is destroyed.
                Tween::KillTarget(ref->transform());
                Object::Destroy(ref.get());
            }
            if (!to) return;
            if (targetVFX) {
                GameObject* hit = Object::Instantiate(targetVFX.get(), to->transform());
                hit->SetActive(true);
                hit->transform()->setPosition(to->transform()->position());
                if (kind == Items::Life || kind == Items::TimeLife)
                    hit->transform()->setLocalScale(hit->transform()->localScale() * 0.5f);
            }
            Ostrel::Sound::SoundManagerEvents::OnUIHitSFX.raise();
            if (Ostrel::Platform::Transform* holder = to->transform()->parent()) {
                // A bounce already running ends at its rest first, so bounces never build up.
                Tween::KillTarget(holder, true);
                Ostrel::Platform::PunchOptions punch;
                punch.vibrato = 3;
                Tween::PunchScale(holder, {0.15f, 0.15f, 0.15f}, 0.1f, punch);
            }
        });
}

void StableReward::AnimateRewardsToTargets() {
    // Closing the panel after a prize-wheel payout: nothing of this track's.
    if (!panelOpen_) return;
    // Cleared before TryClaim below, which would otherwise be refused by Ready.
    panelOpen_ = false;
    std::vector<RewardCopy> copies;
    // Empties the member before the flights start. If the next panel opens while they run,
    // MakeRewardCopies would otherwise destroy copies still in the air.
    copies.swap(rewardAnimationGO);
    for (const RewardCopy& copy : copies) FlyToTarget(copy);
    ShowMainMenuStableReward();
    // The surplus may pay the next step at once; the delivery stays held then.
    if (!TryClaim()) Release();
    UIManagerEvents::onMaskPanel.raise(true);
}

void StableReward::Release() {
    // Makes repeated calls harmless: the event is raised once per hold, and claim paths may call
    // this when nothing is held.
    if (!held_) return;
    held_ = false;
    ItemDeliveryManagerEvents::OnStayDelivery.raise(false);
}
