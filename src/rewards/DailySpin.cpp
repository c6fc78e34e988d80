/*
 * Takes a daily prize wheel from loaded data to paid and displayed rewards. Two load handlers fill
 * the record mirrors and segment texts; Ready combines their flags with the server clock, and
 * WindowAt judges whether the last turn leaves a window open. Spin picks the segment first, hands
 * the turn and its rewards to claim_, and starts the animation from the store callback, so the
 * wheel only travels to a result already written. CanSpinAgainAndTimeLeft leaves timeRemaining and
 * spinTime behind for CountDown. Blinking lights run as coroutines that watch a flag, which has to
 * be set before they start.
 */
#include "rewards/DailySpin.h"

#include "events/DataBaseManagerEvents.h"
#include "events/DeviceManagerEvents.h"
#include "events/HapticManagerEvents.h"
#include "events/TimeManagerEvents.h"
#include "events/TutorialManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "foundation/GameManager.h"
#include "foundation/RandomGenaretor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTween.h"
#include "rewards/RewardSlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Ostrel;
using namespace Ostrel::Platform;
using Ostrel::Rewards::RewardSlot;
using Ostrel::Rewards::RewardText;
using Ostrel::UserInterface::UIManagerEvents;

namespace {
constexpr const char* kAlignName = "AlignSpinRewards";
constexpr const char* kTurnEndName = "SpinTurnEnded";
constexpr float kPanelAlpha = 0.95f;
constexpr int kPromptChild = 6;

// Null is accepted, so callers can pass the result of ChildOf straight in and a part absent from
// the scene is skipped.
void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
template <class T>
void Show(const Ref<T>& ref, bool shown) {
    if (ref) ref->gameObject()->SetActive(shown);
}
// Gives null for a null parent or an index past the last child, which lets lookups be chained.
// Only the upper end is checked, so i must not be negative.
GameObject* ChildOf(GameObject* object, int i) {
    if (!object || i >= object->transform()->childCount()) return nullptr;
    return object->transform()->GetChild(i)->gameObject();
}
void SetText(const Ref<Label>& label, const std::string& text) {
    if (label) label->setText(text);
}
// Reads a stored number as a whole one, whichever numeric form it was saved in. A finite double
// loses its fraction towards zero (3.9 gives 3); text, NaN, infinity and other kinds give 0.
std::int64_t StoredWhole(const FieldValue& value) {
    if (value.IsInteger()) return value.AsInteger();
    if (value.IsDouble() && std::isfinite(value.AsDouble())) return static_cast<std::int64_t>(value.AsDouble());
    return 0;
}
} // namespace

// ===== Lifecycle =====

void DailySpin::OnEnable() {
    DataBaseManagerEvents::OnDataLoaded.attach(this, &DailySpin::HandleUserDataLoaded);
    DataBaseManagerEvents::OnGameDataLoaded.attach(this, &DailySpin::HandleGameDataLoaded);
    OnCheckSpinAvailability.attach(this, &DailySpin::CheckSpinAvailabilityAndStartCountdown);
    OnEndSpinRewardAnimation.attach(this, &DailySpin::EndReward);
    OnSpinTicketActiveted.attach(this, &DailySpin::SetTicketActiveted);
    OnClosedSpinLights.attach(this, &DailySpin::ClosedLights);
    OnUpdateSpinTime.attach(this, &DailySpin::CountDown);
    // Ready is tested first, so an early query returns false without touching timeRemaining or
    // spinTime, which CanSpinAgainAndTimeLeft overwrites.
    OnCanSpinAgainAndTimeLeft.attach(this, [this] { return Ready() && CanSpinAgainAndTimeLeft(); });
}

// Mirrors OnEnable event by event, the lambda included, since handlers are removed by owner. An
// event attached there needs its detachAll here, or it would be attached twice after the next
// enable.
void DailySpin::OnDisable() {
    DataBaseManagerEvents::OnDataLoaded.detachAll(this);
    DataBaseManagerEvents::OnGameDataLoaded.detachAll(this);
    OnCheckSpinAvailability.detachAll(this);
    OnEndSpinRewardAnimation.detachAll(this);
    OnSpinTicketActiveted.detachAll(this);
    OnClosedSpinLights.detachAll(this);
    OnUpdateSpinTime.detachAll(this);
    OnCanSpinAgainAndTimeLeft.detachAll(this);
}

void DailySpin::Start() {
    DataBaseManagerEvents::OnUserLoadGameUpdatesData.raise("events", "spinevent");
    Log::Info("Daily Spin");
    // Draws after two seconds whether or not the texts have come. ProcessRewards sets drawn_, and
    // from then on HandleGameDataLoaded redraws by itself.
    Invoke(kAlignName, 2.0f, [this] { ProcessRewards(); });
}

// ===== Data =====

void DailySpin::HandleUserDataLoaded(const FieldMap& userData) {
    if (auto found = userData.find("spin/uskc"); found != userData.end()) {
        // Clamped before narrowing to int: a stored 5000000000 becomes 2147483647 instead of
        // wrapping to an unrelated count.
        userSpinKeyCount = static_cast<int>(std::clamp<std::int64_t>(StoredWhole(found->second), INT32_MIN, INT32_MAX));
    } else {
        // The mirror is not reset here but in the write's callback, and Ready stays false while
        // that write is under way.
        WriteDefault("uskc");
    }
    if (auto found = userData.find("spin/lstk"); found != userData.end()) {
        LastSpinTimeKey = StoredWhole(found->second);
    } else {
        WriteDefault("lstk");
    }
    claim_.Load(userData);
    // A turn whose items had not all landed: granted again (the owners skip
    // what landed), one frame on, once every owner has read the record.
    if (claim_.Pending()) {
        Log::Warning("A prize wheel turn was left unpaid; paying it now.");
        claim_.Resume();
    }
    // Set after both fields and the claim have been read, so Ready cannot pass on half-loaded
    // state. Defaults still being written are tracked apart, in defaultsInFlight_.
    recordRead_ = true;
}

// Stores 0 for a field the record lacks and zeroes its mirror once the write succeeds. A failed
// write leaves the mirror as it was but still lowers defaultsInFlight_, so it does not block turns
// for the rest of the run.
void DailySpin::WriteDefault(const std::string& field) {
    const bool keys = field == "uskc";
    auto done = [this, keys](bool ok) {
        --defaultsInFlight_;
        if (!ok) {
            Log::Error(keys ? "Failed to update User Spin Key Count" : "Failed to update Last Spin Time Key ");
            return;
        }
        if (keys) {
            userSpinKeyCount = 0;
        } else {
            LastSpinTimeKey = 0;
        }
    };
    Routine write = DataBaseManagerEvents::OnUpdateUserField.raise("spin", field, FieldValue(0), done);
    // An empty routine is never started, so its callback could not lower the count; returning
    // before the increment keeps Ready from being blocked for good.
    if (write.empty()) return;
    // Counted before the start, so that a callback running inside StartCoroutine already finds its
    // own entry to take off.
    ++defaultsInFlight_;
    StartCoroutine(std::move(write));
}

void DailySpin::HandleGameDataLoaded(const FieldMap& gameData) {
    // The first segment's key stands for the whole set: data without it is taken as not concerning
    // the wheel, and the texts already held are kept.
    if (gameData.find("spin/01") == gameData.end()) return;
    // Clears all eight texts first, so a segment missing from the new data ends up empty instead
    // of keeping its old reward.
    spinRewards.assign(kSegments, std::string{});
    for (int k = 1; k <= kSegments; ++k) {
        char key[16];
        std::snprintf(key, sizeof key, "spin/%02d", k);
        const auto found = gameData.find(key);
        if (found == gameData.end() || !found->second.IsText()) {
            Log::Warning(std::string("Key ") + key + " not found in the data.");
            continue;
        }
        // Keys count from 1 and segments from 0: "spin/03" fills index 2.
        spinRewards[k - 1] = found->second.AsText();
    }
    textsArrived_ = true;
    // Late texts are drawn at once: the wheel shows what it pays.
    if (drawn_) ProcessRewards();
}

// turning_ is set at the start of Spin and cleared when the wheel stops, so a second press during
// the animation is refused even after the write has finished.
bool DailySpin::Ready() const {
    return recordRead_ && defaultsInFlight_ == 0 && textsArrived_ && !turning_ && !claim_.Busy() &&
           TimeManagerEvents::OnHasServerTime.raise();
}

// ===== Segments =====

void DailySpin::ProcessRewards() {
    drawn_ = true;
    for (int k = 0; k < kSegments; ++k) DrawSegment(k);
}

// Draws one segment from its text. Several pieces show as a chest picture with timer and amount
// hidden; a single reward shows its own picture and amount, plus the timer mark for timed types.
// An empty text leaves the segment looking as it did.
void DailySpin::DrawSegment(int k) {
    if (k >= static_cast<int>(rewardIMG.size()) || !rewardIMG[k]) return;
    GameObject* display = rewardIMG[k].get();
    GameObject* pictureObject = ChildOf(display, 0);
    Image* picture = pictureObject ? pictureObject->GetComponent<Image>() : nullptr;
    if (!picture) {
        Log::Error("Segment " + std::to_string(k) + " has no picture");
        return;
    }
    const std::string& text = spinRewards[k];
    GameObject* timer = ChildOf(pictureObject, 0);
    GameObject* amount = ChildOf(display, 1);
    const std::vector<std::string> pieces = RewardText::Pieces(text);
    if (pieces.empty()) return;
    if (pieces.size() > 1) {
        const int chest = RewardText::ChestIndex(text);
        if (chest >= 0 && chest < static_cast<int>(reward.chestSprites.size())) picture->setSprite(reward.chestSprites[chest]);
        Show(timer, false);
        Show(amount, false);
        return;
    }
    const std::optional<Reward> single = RewardText::Single(text);
    if (!single) {
        Log::Error("Invalid data at index " + std::to_string(k) + ": " + text);
        return;
    }
    const int type = static_cast<int>(single->type);
    if (type < static_cast<int>(reward.rewardSprites.size())) {
        picture->setSprite(reward.rewardSprites[type]);
    } else {
        Log::Error("rewardIndex " + std::to_string(type) + " is out of range of rewardSprites array");
    }
    Show(timer, RewardText::IsTimed(single->type));
    Show(amount, true);
    if (GameObject* label = ChildOf(amount, 0)) {
        if (auto* l = label->GetComponent<Label>()) l->setText(RewardText::Label(*single));
    }
}

// ===== Availability =====

DailySpin::Window DailySpin::WindowAt(std::int64_t last, std::int64_t now) {
    if (last == 0) return {true, 0};
    const std::int64_t l = std::min(last, now);
    // Integer division rounds towards zero, so negative times are rounded down by hand: now = -1
    // gives a day start of -86400, not 0.
    const std::int64_t dayStart = (now >= 0 ? now / kDay : -((-now + kDay - 1) / kDay)) * kDay;
    const std::int64_t a = dayStart + kFirstWindow;
    const std::int64_t b = dayStart + kSecondWindow;
    if ((l < a && now >= a) || (l < b && now >= b)) return {true, 0};
    return {false, now < a ? a : now < b ? b : a + kDay};
}

int DailySpin::SegmentOf(float r) {
    // The smallest multiple of 45 not below r; 360 is segment 0.
    const int snapped = static_cast<int>(std::ceil(r / 45.0f));
    return snapped % kSegments;
}

// Besides answering, refreshes what CountDown works from. With the next window at 16:00 and now at
// 15:00, spinTime is 16:00 and timeRemaining 3600 seconds. While a turn is open spinTime keeps its
// old value, so timeRemaining has to be read first.
bool DailySpin::CanSpinAgainAndTimeLeft() {
    const std::int64_t now = TimeManagerEvents::OnGetUserLocaleTime.raise();
    const Window window = WindowAt(LastSpinTimeKey, now);
    if (window.available) {
        timeRemaining = std::chrono::seconds{0};
        return true;
    }
    spinTime = window.nextStart;
    timeRemaining = std::chrono::seconds{window.nextStart - now};
    return false;
}

// Brings button, notification and rim lights in line with the current availability. With
// isOpenLight false the light colours and the blinking routine are left alone, which is how Spin's
// callback refreshes the button without relighting the rim.
void DailySpin::CheckSpinAvailabilityAndStartCountdown(bool isOpenLight) {
    // Open only once a turn could be made: never on the time of an earlier run.
    const bool open = CanSpinAgainAndTimeLeft() && Ready();
    if (open && (!dailySpinButton || dailySpinButton->interactable())) {
        Show(notificationImg, true);
        isclickable = false;
        _iSlight = true;
        if (isOpenLight) {
            ArrengeLightColor(true);
            // The old loop is stopped first; two running at once would switch the same lights out
            // of step.
            if (rimRoutine_.isRunning()) StopCoroutine(rimRoutine_);
            rimRoutine_ = StartCoroutine(ControlLights());
        }
        SetButtonStateAndFade(true, 1.0f);
        return;
    }
    if (isOpenLight) {
        _iSlight = true;
        ArrengeLightColor(false);
        if (rimRoutine_.isRunning()) StopCoroutine(rimRoutine_);
        rimRoutine_ = StartCoroutine(ControlLights());
    }
    SetButtonStateAndFade(false, 0.1f);
    Show(notificationImg, false);
}

// fade is the target alpha of the active state. The inactive state takes its alphas from the table
// below, matched by position with images, so the two lists must keep the same order and length.
void DailySpin::SetButtonStateAndFade(bool isActivated, float fade) {
    if (!spinButton) return;
    spinButton->setInteractable(isActivated);
    spinButton->setEnabled(isActivated);
    GameObject* object = spinButton->gameObject();
    const std::vector<Image*> images = {
        object->GetComponent<Image>(),
        ChildOf(object, 0) ? ChildOf(object, 0)->GetComponent<Image>() : nullptr,
        ChildOf(object, 1) ? ChildOf(object, 1)->GetComponent<Image>() : nullptr,
        spinButtonHole.get(),
    };
    // Inactive, the face and its hole vanish and its two marks dim.
    const float inactive[] = {0.0f, 0.785f, 0.392f, 0.0f};
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (images[i]) UiTween::Fade(images[i], isActivated ? fade : inactive[i], 0.1f);
    }
}

// ===== Turning =====

void DailySpin::CheckSpinAvailability() {
    // Asked again at the press, since the button's look dates from the last availability check and
    // the state may have changed since.
    if (!Ready()) {
        Log::Warning("The wheel cannot turn yet.");
        return;
    }
    if (CanSpinAgainAndTimeLeft()) {
        Log::Info("Spin yapabilirsiniz!");
        Spin();
        return;
    }
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(timeRemaining);
    // The whole hours are taken off first, so 12340 seconds are logged as 3 hours and 25 minutes,
    // not 205 minutes.
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(timeRemaining - hours);
    Log::Info("Bir sonraki spin için " + std::to_string(hours.count()) + " saat " + std::to_string(minutes.count()) +
              " dakika beklemelisiniz.");
}

void DailySpin::Spin() {
    const float r = RandomGenaretor::FloatRandom(0.0f, 360.0f);
    const int segment = SegmentOf(r);
    const std::int64_t now = TimeManagerEvents::OnGetUserLocaleTime.raise();
    // Parsed once and captured by value, so the claim and the panel work from the same list even
    // if new texts replace spinRewards during the write.
    const std::vector<Reward> rewards = RewardText::Parse(spinRewards[segment]);

    ClosedLights();
    UserInterface::TutorialManagerEvents::OnCloseTutorial.raise();
    if (spinClosedButton) spinClosedButton->setInteractable(true);
    if (spinButton) spinButton->setEnabled(false);
    // Set before the claim starts, so Ready refuses another turn while the write is pending.
    turning_ = true;
    UIManagerEvents::OnControlDataLoadPanel.raise(true);

    FieldMap turn{{"uskc", FieldValue(userSpinKeyCount - 1)}, {"lstk", FieldValue(now)}};
    auto stored = [this, segment, now, rewards](bool ok) {
        UIManagerEvents::OnControlDataLoadPanel.raise(false);
        if (!ok) {
            // No turn: the window stays open and the player is told.
            turning_ = false;
            Log::Error("Failed to update Last Spin Time Key ");
            if (auto* manager = Ostrel::GameManager::GameManager::instance.get()) {
                manager->TryErrorPanel(true, Enums::ErrorType::Network);
            }
            CheckSpinAvailabilityAndStartCountdown(false);
            return;
        }
        // The mirrors follow only after a successful write, and before the availability check,
        // which reads LastSpinTimeKey. A turn stored at 05:00 then closes the button and sets the
        // countdown to 16:00, 11 hours on.
        userSpinKeyCount -= 1;
        LastSpinTimeKey = now;
        isclickable = true;
        Turn(segment);
        CheckSpinAvailabilityAndStartCountdown(false);
        if (rewards.empty()) {
            // Nothing to show: the turn just ends.
            Invoke(kTurnEndName, spinDuration, [this] {
                turning_ = false;
                // Only enabled is given back. The button stays non-interactable until an
                // availability check finds a turn open.
                if (spinButton) spinButton->setEnabled(true);
            });
            return;
        }
        StartCoroutine(ShowRewardPanel(rewards));
    };
    // When Start returns false, the flag, load panel and button are put back here. The mirrors
    // need no undoing, as only the success path of stored writes them.
    if (!claim_.Start("spin-" + std::to_string(now), std::move(turn), rewards, stored)) {
        turning_ = false;
        UIManagerEvents::OnControlDataLoadPanel.raise(false);
        if (spinButton) spinButton->setEnabled(true);
    }
}

void DailySpin::Turn(int segment) {
    SetLights(spinlights, -1, true);
    if (lineStarter_.isRunning()) StopCoroutine(lineStarter_);
    lineStarter_ = StartCoroutine(StartLineLightsLater());
    // Four full rounds plus the way to the segment: segment 3 gives 1440 + 135 = 1575 degrees.
    // Segment 0 counts as 8, a fifth full round.
    const float total = 1440.0f + 45.0f * static_cast<float>(segment == 0 ? kSegments : segment);
    if (spinLightHolder) {
        Tween::LocalRotate(spinLightHolder->transform(), {0, 0, 1440.0f + (kSegments - segment) * 45.0f}, spinDuration,
                           RotateMode::LocalAxisAdd)
            .SetEase(Ease::OutExpo);
    }
    if (spinLine) {
        // Brings the current angle into 0 to 360, also when it is negative. Turning back by z
        // cancels where the last turn ended, so the line stops at -45 degrees times the segment:
        // for segment 3, at -135.
        const float z = std::fmod(std::fmod(spinLine->transform()->localEulerAngles().z, 360.0f) + 360.0f, 360.0f);
        Tween::LocalRotate(spinLine->transform(), {0, 0, -(z + 360.0f + total)}, spinDuration, RotateMode::LocalAxisAdd)
            .SetEase(Ease::OutExpo);
    }
}

Routine DailySpin::StartLineLightsLater() {
    // Line lights stay steady until two seconds before the stop, then blink: with a 6 second turn,
    // after 4 seconds. Turns shorter than two seconds blink at once.
    co_await WaitForSecondsRealtime{std::max(0.0f, spinDuration - 2.0f)};
    // Must be set before the sequence starts; ClosedLineLights clears it, and the sequence would
    // end after one blink.
    _isLineLight = true;
    if (lineRoutine_.isRunning()) StopCoroutine(lineRoutine_);
    lineRoutine_ = StartCoroutine(StartLightSequence());
}

// ===== Reward panel =====

Routine DailySpin::ShowRewardPanel(std::vector<Reward> rewards) {
    co_await WaitForSeconds{spinDuration};
    turning_ = false;
    if (!rewardPanel) co_return;
    Show(rewardPanel, true);
    GameObject* panel = rewardPanel->gameObject();
    GameObject* prompt = ChildOf(panel, kPromptChild);
    if (prompt) prompt->transform()->setLocalScale({0, 0, 0});
    Button* close = panel->GetComponent<Button>();
    // Locked until the prompt has appeared, so a tap during the animation does not close the
    // panel.
    if (close) close->setInteractable(false);
    Image* backdrop = panel->GetComponent<Image>();
    // Over five rewards all are granted; the largest layout shows five.
    const int n = std::min(static_cast<int>(rewards.size()), kLayouts);
    auto fill = [this, panel, prompt, close, rewards, n] {
        GameObject* layout = ChildOf(panel, n - 1);
        Show(layout, true);
        for (int i = 0; i < n; ++i) {
            GameObject* slot = ChildOf(layout, i);
            if (!slot) continue;
            RewardSlot::Show(slot, rewards[i], reward);
            Log::Info("Ödül: " + std::to_string(static_cast<int>(rewards[i].type)) +
                      ", Miktar: " + std::to_string(rewards[i].amount));
            // The slot's scale is read as the target of its animation, so it has to be intact on
            // each opening; EndRewardRoutine restores it for that reason.
            const Vector3 own = slot->transform()->localScale();
            slot->transform()->setLocalScale({0, 0, 0});
            Tween::Scale(slot->transform(), own, 0.4f)
                .SetDelay((i + 1) * 0.3f)
                .SetEase(Ease::OutElastic)
                .OnComplete([] { Haptic::HapticManagerEvents::OnHaptic.raise(Enums::HapticTypes::Long); });
        }
        // Without a prompt there is no animation to unlock the button at its end, so it is
        // unlocked here; otherwise the panel could not be closed by it.
        if (!prompt) {
            if (close) close->setInteractable(true);
            return;
        }
        Ref<Button> closeRef(close);
        Tween::Scale(prompt->transform(), 1.0f, 0.4f)
            .SetDelay((n + 1) * 0.3f + 1.0f)
            .SetEase(Ease::OutElastic)
            .OnComplete([closeRef] {
                if (closeRef) closeRef->setInteractable(true);
            });
    };
    if (!backdrop) {
        fill();
        co_return;
    }
    backdrop->setAlpha(0.0f);
    UiTween::Fade(backdrop, kPanelAlpha, 0.15f).SetEase(Ease::InCirc).OnComplete(fill);
}

void DailySpin::EndReward() {
    if (spinButton) spinButton->setEnabled(true);
    StartCoroutine(EndRewardRoutine());
}

// Shrinks or hides the slots, fades the panel out, then restores the slots for the next opening.
// Slots animate only while the wheel's own panel is visible; otherwise they are switched off
// directly.
Routine DailySpin::EndRewardRoutine() {
    if (!rewardPanel) co_return;
    GameObject* panel = rewardPanel->gameObject();
    const bool wheelShown = dailySpinPanel && dailySpinPanel->gameObject()->activeInHierarchy();
    std::vector<std::pair<Ref<GameObject>, Vector3>> slots;
    for (int c = 0; c < kLayouts; ++c) {
        GameObject* layout = ChildOf(panel, c);
        if (!layout || !layout->activeSelf()) continue;
        for (int i = 0; i < layout->transform()->childCount(); ++i) {
            GameObject* slot = layout->transform()->GetChild(i)->gameObject();
            // The scale is noted before the shrinking tween starts, as afterwards it would be
            // lost.
            slots.emplace_back(Ref<GameObject>(slot), slot->transform()->localScale());
            if (wheelShown) {
                Tween::Scale(slot->transform(), 0.0f, 0.15f).SetDelay(0.2f).SetEase(Ease::OutElastic);
            } else {
                slot->SetActive(false);
            }
        }
    }
    co_await WaitForSeconds{0.2f};
    // Tested again because the panel may have gone during the wait.
    if (!rewardPanel) co_return;
    const int count = panel->transform()->childCount();
    // The last three children are left as they are. With eight children, 0 to 4 are hidden, which
    // are the five layouts.
    for (int c = 0; c < count - 3; ++c) panel->transform()->GetChild(c)->gameObject()->SetActive(false);
    auto closed = [this, slots] {
        Show(rewardPanel, false);
        for (const auto& [slot, scale] : slots) {
            if (!slot) continue;
            // The shrinking tween may still be due, above all when there is no backdrop to fade;
            // left alive, it would overwrite the restored scale.
            Tween::KillTarget(slot->transform());
            slot->transform()->setLocalScale(scale);
            slot->SetActive(true);
        }
        _iSlight = true;
        ArrengeLightColor(false);
        if (rimRoutine_.isRunning()) StopCoroutine(rimRoutine_);
        rimRoutine_ = StartCoroutine(ControlLights());
    };
    Image* backdrop = panel->GetComponent<Image>();
    if (!backdrop) {
        closed();
        co_return;
    }
    UiTween::Fade(backdrop, 0.0f, 0.15f).SetEase(Ease::InCirc).OnComplete(closed);
}

// ===== Lights =====

void DailySpin::SetLights(const std::vector<Ref<Image>>& set, int parity, bool on) {
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (!set[i]) continue;
        // Lights are numbered from 1: parity 1 the odd ones, 0 the even ones, -1 all.
        const bool mine = parity < 0 || static_cast<int>((i + 1) % 2) == parity;
        set[i]->gameObject()->SetActive(mine ? on : !on);
    }
}

// Odd rim lights carry the state, green when ready and red when not, while even ones stay white.
// The not-ready case also ends the line lights.
void DailySpin::ArrengeLightColor(bool ready) {
    if (!ready) {
        ClosedLineLights();
        SetLights(spinlights, -1, false);
    }
    for (std::size_t i = 0; i < lights.size(); ++i) {
        if (!lights[i]) continue;
        const bool odd = (i + 1) % 2 == 1;
        lights[i]->setColor(odd ? (ready ? greenColor : redColor) : whiteColor);
    }
}

// Alternates odd and even lights every 0.3 seconds. The flag is tested at the end of each round,
// so _iSlight has to be true before the start or the loop ends after one round.
Routine DailySpin::ControlLights() {
    while (true) {
        SetLights(lights, 1, true);
        co_await WaitForSeconds{0.3f};
        if (_iSlight) SetLights(lights, 0, true);
        co_await WaitForSeconds{0.3f};
        if (!_iSlight) co_return;
    }
}

// Clears the flag and stops the routine before hiding the lights, so that no later step of the
// loop shows them again.
void DailySpin::ClosedLights() {
    _iSlight = false;
    if (rimRoutine_.isRunning()) StopCoroutine(rimRoutine_);
    for (const Ref<Image>& light : lights) {
        if (light) light->gameObject()->SetActive(false);
    }
}

Routine DailySpin::StartLightSequence() {
    while (true) {
        SetLights(spinlights, -1, true);
        co_await WaitForSeconds{0.2f};
        SetLights(spinlights, -1, false);
        co_await WaitForSeconds{0.2f};
        if (!_isLineLight) co_return;
    }
}

// Stops the delayed starter as well as the blinking: a starter still waiting would set
// _isLineLight again and relight the line.
void DailySpin::ClosedLineLights() {
    _isLineLight = false;
    if (lineRoutine_.isRunning()) StopCoroutine(lineRoutine_);
    if (lineStarter_.isRunning()) StopCoroutine(lineStarter_);
    SetLights(spinlights, -1, false);
}

// ===== Countdown =====

void DailySpin::CountDown(std::chrono::sys_seconds serverTime) {
    // The player's wall clock, never the device's zone.
    const std::int64_t localNow =
        serverTime.time_since_epoch().count() + DeviceManagerEvents::OnGetUtcOffset.raise().count();
    const std::int64_t left = spinTime - localNow;
    auto idle = [this](bool shown) {
        Show(iconText, shown);
        Show(spinText, shown);
        Show(iconDateTimer, !shown);
        Show(SpinTimerText, !shown);
    };
    // timeRemaining is tested too because spinTime is not cleared when a turn opens and may hold
    // an old start.
    if (timeRemaining <= std::chrono::seconds{0} || left <= 0) {
        idle(true);
        return;
    }
    if (isclickable) {
        idle(false);
        char text[32];
        // 3725 seconds left are shown as 01:02:05.
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(left / 3600),
                      static_cast<long long>(left / 60 % 60), static_cast<long long>(left % 60));
        SetText(iconDateTimer, text);
        SetText(SpinTimerText, text);
    } else {
        idle(true);
    }
    // Takes off one second per call, so it keeps pace only if the event is raised once a second;
    // each availability check sets it afresh.
    timeRemaining -= std::chrono::seconds{1};
}
