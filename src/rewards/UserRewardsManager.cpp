/*
 * Runs a login calendar out of events that may arrive in different orders: the user record, the
 * game data, the reward table and the server time. UpdateDayStates is the common redraw: it moves
 * the day if that is due, draws the current week's icons, then colours and enables the buttons.
 * Ready() holds back claims until the record, table and clock are there and no write is under way.
 * A press builds the new state and the rewards and hands both to claim_; the fields in memory
 * follow in the stored callback, so a failed write leaves the day or bonus open.
 */
#include "rewards/UserRewardsManager.h"

#include "events/DataBaseManagerEvents.h"
#include "events/TimeManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Ostrel;
using namespace Ostrel::Platform;
using Enums::Items;
using Ostrel::Rewards::RewardText;

namespace {
constexpr std::int64_t kDay = 86400;
constexpr const char* kDayStatesName = "UpdateDayStates";

// A code's position names its reward kind, so separators must go before the text is indexed.
std::string WithoutCommas(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return text;
}
// Rounds down on both sides of 1970: -1 gives day -1, where plain division would give 0 and merge
// two dates.
std::int64_t DayNumber(std::int64_t utc) { return utc >= 0 ? utc / kDay : -((-utc + kDay - 1) / kDay); }
// Accepts a number stored as integer or double and cuts the fraction, so 3.9 reads as 3. NaN and
// infinity have no integer value and count as absent, as does other content.
std::optional<std::int64_t> Whole(const FieldValue& value) {
    if (value.IsInteger()) return value.AsInteger();
    if (value.IsDouble() && std::isfinite(value.AsDouble())) return static_cast<std::int64_t>(value.AsDouble());
    return std::nullopt;
}
// Clamps to the int range, so an oversized stored number does not wrap round to an unrelated
// value.
int Int32(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX)); }
void Paint(Button* button, Color color, bool pressable) {
    if (!button) return;
    button->setInteractable(pressable);
    if (auto* image = button->GetComponent<Image>()) image->setColor(color);
}
} // namespace

// ===== Lifecycle =====

void UserRewardsManager::OnEnable() {
    // Attached here and detached in OnDisable under the same owner, so a disabled component is not
    // called and enabling it again does not leave double handlers.
    DataBaseManagerEvents::OnGameDataLoaded.attach(this, &UserRewardsManager::HandleGameDataLoaded);
    DataBaseManagerEvents::OnDataLoaded.attach(this, &UserRewardsManager::HandleUserDataLoaded);
    DataBaseManagerEvents::OnUserRewardDataLoaded.attach(this, &UserRewardsManager::HandleRewardedDataLoaded);
    OnGameUpdateDayStates.attach(this, &UserRewardsManager::UpdateDayStates);
    // A fetch that comes after the start moves the day then.
    TimeManagerEvents::OnServerTimeFetched.attach(this, [this](std::int64_t) { UpdateDayStates(); });
}

void UserRewardsManager::OnDisable() {
    DataBaseManagerEvents::OnGameDataLoaded.detachAll(this);
    DataBaseManagerEvents::OnDataLoaded.detachAll(this);
    DataBaseManagerEvents::OnUserRewardDataLoaded.detachAll(this);
    OnGameUpdateDayStates.detachAll(this);
    TimeManagerEvents::OnServerTimeFetched.detachAll(this);
}

void UserRewardsManager::Start() {
    DataBaseManagerEvents::OnDBUserLoadReward.raise("monthly1");
    Invoke(kDayStatesName, 1.0f, [this] { UpdateDayStates(); });
}

// ===== Data =====

void UserRewardsManager::HandleUserDataLoaded(const FieldMap& userData) {
    FieldMap defaults;
    if (auto found = userData.find("reward/day"); found != userData.end() && Whole(found->second)) {
        // The stored day is held to -1 to 27, which keeps the later week and day indexes within
        // the table. The date is read only beside a usable day; a missing one becomes 0, so
        // today's server date counts as later.
        _day = std::clamp(Int32(*Whole(found->second)), -1, kDays - 1);
        const auto dd = userData.find("reward/dd");
        dayDate = dd != userData.end() ? Whole(dd->second).value_or(0) : 0;
    } else {
        // None claimed yet: the first day is reached at the first change.
        defaults["day"] = FieldValue(-1);
        defaults["dd"] = FieldValue(std::int64_t{0});
    }
    if (auto found = userData.find("reward/week"); found != userData.end() && Whole(found->second)) {
        week = Int32(*Whole(found->second));
    } else {
        // Missing fields are gathered one by one, so values already in the record are not
        // overwritten by defaults.
        defaults["week"] = FieldValue(0);
    }
    if (auto found = userData.find("reward/month"); found != userData.end() && Whole(found->second)) {
        month = Int32(*Whole(found->second));
    } else {
        defaults["month"] = FieldValue(1);
    }
    // Starts at the last claimed day, which is not claimable again since DayClaimable needs
    // currentDay above _day; the day check then moves it on. With nothing claimed, -1 becomes 0.
    currentDay = std::max(_day, 0);
    if (!defaults.empty()) WriteDefaults(std::move(defaults));
    claim_.Load(userData);
    if (claim_.Pending()) {
        Log::Warning("A calendar claim was left unpaid; paying it now.");
        claim_.Resume();
    }
    // Set after the fields are read and a pending claim is resumed, because this flag lets the day
    // check and Ready() rely on them.
    recordRead_ = true;
    UpdateDayStates();
}

// Counts the write in defaultsInFlight_, which blocks both the day check and claims until it ends.
// The callback lowers the count on failure too, so a failed write does not lock the calendar for
// the rest of the run.
void UserRewardsManager::WriteDefaults(FieldMap fields) {
    auto done = [this](bool ok) {
        --defaultsInFlight_;
        if (!ok) Log::Error("Failed to update DailyRewards Day ");
        UpdateDayStates();
    };
    Routine write = DataBaseManagerEvents::OnUpdateUserFields.raise("reward", std::move(fields), done);
    // An empty routine means there is nothing to run, so the count must stay as it is: no callback
    // is awaited to lower it.
    if (write.empty()) return;
    // Raised before the routine starts, in case the callback comes during the start.
    ++defaultsInFlight_;
    StartCoroutine(std::move(write));
}

void UserRewardsManager::HandleGameDataLoaded(const FieldMap& gameData) {
    const auto found = gameData.find("monthorder");
    // A missing or non-text order leaves mOrder as it was.
    if (found != gameData.end() && found->second.IsText()) mOrder = WithoutCommas(found->second.AsText());
}

void UserRewardsManager::HandleRewardedDataLoaded(const FieldMap& rewardData) {
    // "day01" stands for the whole table: without it the data is ignored and tableArrived_ stays
    // unset.
    if (rewardData.find("day01") == rewardData.end()) return;
    // A missing or non-text entry becomes an empty string, which shows no icons and gives no
    // rewards.
    auto text = [&rewardData](int n) {
        char key[8];
        std::snprintf(key, sizeof key, "day%02d", n);
        const auto found = rewardData.find(key);
        return found != rewardData.end() && found->second.IsText() ? WithoutCommas(found->second.AsText()) : std::string{};
    };
    for (int w = 0; w < kWeeks; ++w) {
        // Keys count from 1: week 1, day 2 is 1 * 7 + 2 + 1, "day10". The bonuses follow the 28
        // days as "day29" to "day32".
        for (int d = 0; d < kDaysPerWeek; ++d) rewardedDayInfo[w][d] = text(w * kDaysPerWeek + d + 1);
        rewardedWeklyInfo[w] = text(kDays + w + 1);
    }
    tableArrived_ = true;
    // A table that comes late is drawn at once: what shows is what pays.
    UpdateDayStates();
}

bool UserRewardsManager::Ready() const {
    return recordRead_ && tableArrived_ && defaultsInFlight_ == 0 && !claim_.Busy() &&
           TimeManagerEvents::OnHasServerTime.raise();
}

// ===== Codes =====

int UserRewardsManager::AmountOf(char code) {
    if (code >= '1' && code <= '5') return code - '0';
    switch (code) {
    case '6': return 900;
    case '7': return 1800;
    case '8': return 3600;
    case '9': return 7200;
    default: return 0;
    }
}

// The index in the text is the kind and the character the amount: "0203" gives 2 of kind 1 and 3
// of kind 3. Characters worth 0 are skipped before the kind is checked, so trailing zeros beyond
// the known kinds log no error.
std::vector<UserRewardsManager::Reward> UserRewardsManager::RewardsOf(const std::string& codes) {
    std::vector<Reward> rewards;
    for (std::size_t p = 0; p < codes.size(); ++p) {
        const int amount = AmountOf(codes[p]);
        if (amount <= 0) continue;
        if (!RewardText::IsKnownType(static_cast<int>(p))) {
            Log::Error("Invalid reward type: " + std::to_string(p));
            continue;
        }
        rewards.push_back({static_cast<Items>(p), amount});
    }
    return rewards;
}

// With order "123", month 2 finds "3" and gives 3; month 3 does not find "4" and returns to the
// first digit, 1. An empty order gives 1.
int UserRewardsManager::NextMonth(const std::string& order, int month) {
    const std::string next = std::to_string(month + 1);
    if (order.find(next) != std::string::npos) return month + 1;
    return !order.empty() && order[0] >= '0' && order[0] <= '9' ? order[0] - '0' : 1;
}

const std::string& UserRewardsManager::CodesOfDay(int day) const {
    const int d = std::clamp(day, 0, kDays - 1);
    return rewardedDayInfo[d / kDaysPerWeek][d % kDaysPerWeek];
}

// ===== Day change and buttons =====

void UserRewardsManager::UpdateCurrentDayOnServerTime() {
    const std::int64_t now = TimeManagerEvents::OnServerTime.raise();
    // dayChecked_ lets the comparison run once per component, and not before the record, its
    // defaults and a fetched clock are there. Later redraws therefore refresh the countdown
    // without moving the day again.
    if (!dayChecked_ && recordRead_ && defaultsInFlight_ == 0 && TimeManagerEvents::OnHasServerTime.raise()) {
        dayChecked_ = true;
        // Only a later UTC date moves the day: a stored date ahead of the
        // clock counts as today.
        if (DayNumber(now) > DayNumber(dayDate)) {
            // Changes memory only; the date is stored with the claim. If the player leaves without
            // claiming, the next start compares with the old date and reaches the same day again.
            dayDate = now;
            if (_day >= kDays - 1) {
                // Needed as a flag because day 0 is not above the claimed day 27, so the
                // comparison in DayClaimable would keep the new month shut.
                newMonth = true;
                currentDay = 0;
            } else {
                currentDay = _day + 1;
            }
            Log::Info("New day, currentDay is now " + std::to_string(currentDay));
        }
    }
    // Time to the next UTC midnight: at second 90000 the day number is 1, so 172800 - 90000 =
    // 82800 seconds remain, shown as "23:00".
    const std::int64_t left = (DayNumber(now) + 1) * kDay - now;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(left / 3600),
                  static_cast<long long>(left / 60 % 60));
    UserInterface::UIManagerEvents::OnRefreshDailyRewardStatus.raise(text, static_cast<float>(currentDay + 1) / kDays);
}

bool UserRewardsManager::DayClaimable() const { return dayChecked_ && (newMonth || currentDay > _day); }

// Bonus `week` opens once its week's last day is claimed: for week 1 that is day 1 * 7 + 7 - 1 =
// 13. At week 4 all bonuses are taken and -1 is returned. A player who skipped one gets the lowest
// unclaimed bonus first.
int UserRewardsManager::BonusOffered() const {
    if (week < 0 || week >= kWeeks) return -1;
    return _day >= week * kDaysPerWeek + kDaysPerWeek - 1 ? week : -1;
}

void UserRewardsManager::UpdateDayStates() {
    // Must come first: the images and button colours below read the currentDay it may change.
    UpdateCurrentDayOnServerTime();
    UpdateRewardImages();
    const int today = currentDay % kDaysPerWeek;
    const bool ready = Ready();
    for (int a = 0; a < static_cast<int>(days.size()); ++a) {
        Button* button = days[a].get();
        if (a < today) {
            Paint(button, kPast, false);
        } else if (a == today) {
            const bool open = DayClaimable();
            // The colour tells whether the day is still unclaimed, while pressing also needs
            // Ready(), so today can show as open before it can be pressed.
            Paint(button, open ? kToday : kClaimed, open && ready);
        } else {
            Paint(button, kComing, false);
        }
    }
    UpdateWeekStatus();
}

void UserRewardsManager::UpdateWeekStatus() {
    // -1 matches no button index, so the bonuses are all disabled while something is still loading
    // or being written.
    const int offered = Ready() ? BonusOffered() : -1;
    for (int k = 0; k < static_cast<int>(wekly.size()); ++k) {
        if (wekly[k]) wekly[k]->setInteractable(k == offered);
    }
}

void UserRewardsManager::UpdateRewardImages() {
    const int w = std::clamp(currentDay, 0, kDays - 1) / kDaysPerWeek;
    for (int i = 0; i < static_cast<int>(days.size()); ++i) {
        if (!days[i]) {
            Log::Error("Day " + std::to_string(i) + " is null");
            continue;
        }
        Transform* t = days[i]->transform();
        const std::string& codes = rewardedDayInfo[w][i];
        int placed = 0;
        for (std::size_t p = 0; p < codes.size() && placed < kIcons; ++p) {
            const int amount = AmountOf(codes[p]);
            if (amount <= 0) continue;
            // Child 0 of a day button is not an icon slot, so slot n is child n + 1. A button with
            // fewer slots than rewards shows just the first ones.
            if (placed + 1 >= t->childCount()) break;
            GameObject* slot = t->GetChild(placed + 1)->gameObject();
            auto* image = slot->GetComponent<Image>();
            if (!image) {
                Log::Error("Child " + std::to_string(placed + 1) + " of Day " + std::to_string(i) +
                           " is null or doesn't have an Image component");
                continue;
            }
            ++placed;
            slot->SetActive(true);
            if (p >= rewardSO.rewardSprites.size()) {
                Log::Error("rewardIndex " + std::to_string(p) + " is out of range of rewardSprites array");
                continue;
            }
            image->setSprite(rewardSO.rewardSprites[p]);
            if (slot->transform()->childCount() == 0) continue;
            if (auto* label = slot->transform()->GetChild(0)->GetComponent<Label>()) {
                // Amounts up to 5 are counts; the larger ones AmountOf returns are seconds and are
                // shown as a duration.
                label->setText(amount <= 5 ? std::to_string(amount)
                                           : TimeManagerEvents::OnFormatTimeFromSeconds.raise(amount));
            }
        }
        // Hides the slots this day does not use, which may still show icons from an earlier draw:
        // with two placed, children 3 and 4 go.
        for (int k = placed + 1; k <= kIcons && k < t->childCount(); ++k) t->GetChild(k)->gameObject()->SetActive(false);
    }
}

// ===== Claims =====

void UserRewardsManager::DistributeRewards() {
    // Checked again here, not just through the button state, so a second press while a claim is
    // busy starts nothing.
    if (!Ready() || !DayClaimable()) return;
    // Copied now and captured by value, so the callback sets exactly what was written even if the
    // fields change before the store answers.
    const int day = currentDay;
    const bool beginsMonth = newMonth;
    FieldMap state{{"day", FieldValue(day)}, {"dd", FieldValue(dayDate)}};
    const int nextMonth = beginsMonth ? NextMonth(mOrder, month) : month;
    // Day, date, week and month go out in one write, so the record cannot hold day 0 of a new
    // month beside the old month's bonus count. Bonuses left unclaimed lapse with the reset.
    if (beginsMonth) {
        state["week"] = FieldValue(0);
        state["month"] = FieldValue(nextMonth);
    }
    const std::vector<Reward> rewards = RewardsOf(CodesOfDay(day));
    auto stored = [this, day, beginsMonth, nextMonth](bool ok) {
        if (!ok) {
            Log::Error("Failed to update DailyRewards Day ");
            UpdateDayStates();
            return;
        }
        // Moving _day up to the claimed day is what closes it; after a failed write it stays
        // behind and the day can be pressed again.
        _day = day;
        if (beginsMonth) {
            newMonth = false;
            week = 0;
            month = nextMonth;
        }
        Log::Info("Ödül Hafta : " + std::to_string(day / kDaysPerWeek) + "Ödül Gün : " + std::to_string(day % kDaysPerWeek));
        UpdateDayStates();
    };
    // The id comes from the date the day was reached, so another try in the same run carries the
    // same id. The redraw after a successful start lets the buttons follow Ready() while the claim
    // is busy.
    if (claim_.Start("day-" + std::to_string(dayDate), std::move(state), rewards, stored)) UpdateDayStates();
}

void UserRewardsManager::DistributeWeklyRewards() {
    const int k = BonusOffered();
    if (!Ready() || k < 0) return;
    const std::vector<Reward> rewards = RewardsOf(rewardedWeklyInfo[k]);
    auto stored = [this, k](bool ok) {
        if (!ok) {
            Log::Error("Failed to update DailyRewards week ");
        } else {
            // Advancing by one may open the next bonus at once: with day 13 claimed, taking bonus
            // 0 leaves bonus 1 on offer.
            week = k + 1;
        }
        UpdateDayStates();
    };
    // The index keeps apart two bonuses claimed on the same day, and the date keeps bonus 0 of one
    // month apart from bonus 0 of the next.
    const std::string id = "week" + std::to_string(k) + "-" + std::to_string(dayDate);
    if (claim_.Start(id, FieldMap{{"week", FieldValue(k + 1)}}, rewards, stored)) UpdateDayStates();
}
