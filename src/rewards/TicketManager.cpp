/*
 * Keeps a track of ticket steps with a silver and a gold row: keys are gathered, spent on opening
 * steps when the panel opens, and each opened step can be claimed once per row. User data fills
 * the local mirrors first, and no steps open before that. Changes then go through writes_, and the
 * mirrors follow once the store has answered, so a failed write leaves them as they were. Views
 * learn of it through raised events; opening the panel also starts a coroutine that replays the
 * count from the old keys and step to the stored ones.
 */
#include "rewards/TicketManager.h"

#include "backend/UserFieldQueue.h"
#include "events/AdminManagerEvents.h"
#include "events/DailySpinEvents.h"
#include "events/DataBaseManagerEvents.h"
#include "events/GameManagerEvents.h"
#include "events/ShopManagerEvents.h"
#include "events/TimeManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "foundation/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "progression/IAPManager.h"
#include "rewards/TimeEventCalculator.h"

#include <algorithm>
#include <cstdio>

using Ostrel::Backend::UserFieldQueue;
using Ostrel::Enums::ErrorType;
using Ostrel::Enums::Items;
using Ostrel::Platform::FieldMap;
using Ostrel::Platform::FieldValue;
using Ostrel::Platform::Log;
using Ostrel::Platform::Routine;
using Ostrel::Rewards::RewardText;
using Ostrel::Shop::ShopManagerEvents;
using Ostrel::UserInterface::UIManagerEvents;

namespace {

constexpr float kDateDelay = 1.0f;

// Cuts the stored claim text at each dash: "0-1-0" gives three entries. An empty text still gives
// one empty entry, and a trailing dash adds an empty one at the end.
std::vector<std::string> SplitFlags(const std::string& flags) {
    std::vector<std::string> entries;
    std::size_t from = 0;
    while (true) {
        const std::size_t dash = flags.find('-', from);
        entries.push_back(flags.substr(from, dash == std::string::npos ? std::string::npos : dash - from));
        if (dash == std::string::npos) return entries;
        from = dash + 1;
    }
}

// The inverse of SplitFlags: a dash goes before each entry but the first, so splitting and joining
// again gives the same text.
std::string JoinFlags(const std::vector<std::string>& entries) {
    std::string joined;
    for (std::size_t i = 0; i < entries.size(); ++i) joined += (i ? "-" : "") + entries[i];
    return joined;
}

// The result has kSteps entries whatever the data holds. A missing step, or one that is not text,
// stays empty, which Distribute takes as not yet arrived and refuses to claim.
std::vector<std::string> ReadTexts(const FieldMap& gameData, const char* document) {
    std::vector<std::string> texts(TicketManager::kSteps);
    for (int i = 0; i < TicketManager::kSteps; ++i) {
        char key[40];
        // Keys count from 1 with two digits while the list counts from 0: entry 0 is read from
        // "betasilver/01", entry 9 from "betasilver/10".
        std::snprintf(key, sizeof key, "%s/%02d", document, i + 1);
        const auto found = gameData.find(key);
        if (found == gameData.end() || !found->second.IsText()) {
            Log::Info(std::string("Key ") + key + " not found in the data.");
            continue;
        }
        texts[i] = found->second.AsText();
    }
    return texts;
}

// Does nothing when there is no GameManager instance.
void ErrorPanel(ErrorType type) {
    if (auto* manager = Ostrel::GameManager::GameManager::instance.get()) manager->TryErrorPanel(true, type);
}

} // namespace

// ===== Rules =====

std::vector<int> TicketManager::DefaultRequiredKeys() {
    // By index from 0, steps 0 to 4 cost 1 key, 5 to 14 cost 2, 15 to 24 cost 3 and later ones 4.
    std::vector<int> keys;
    for (int step = 0; step < kSteps; ++step) keys.push_back(step < 5 ? 1 : step < 15 ? 2 : step < 25 ? 3 : 4);
    return keys;
}

// One "0" per step, so that a position in the text is the step's index; a text with fewer entries
// would make its last steps unclaimable in Distribute.
std::string TicketManager::NoClaims() { return JoinFlags(std::vector<std::string>(kSteps, "0")); }

// Returns a changed copy and leaves the mirror alone, since the claim still has to be stored:
// "0-0-0" with index 1 gives "0-1-0". An index outside the entries returns the text unchanged.
std::string TicketManager::SetIndexToOne(const std::string& flags, int index) {
    std::vector<std::string> entries = SplitFlags(flags);
    if (index < 0 || index >= static_cast<int>(entries.size())) {
        Log::Error("Index out of range: " + std::to_string(index));
        return flags;
    }
    entries[index] = "1";
    return JoinFlags(entries);
}

// An empty result means that the text has no such step; Distribute then leaves without any
// message.
std::string TicketManager::FlagAt(const std::string& flags, int index) {
    const std::vector<std::string> entries = SplitFlags(flags);
    if (index < 0 || index >= static_cast<int>(entries.size())) return {};
    return entries[index];
}

// The step must be a valid index, as at() throws otherwise; callers check or clamp it first. The
// floor of 1 keeps a negative cost from adding keys in CalculateRequiredKeys and a zero from being
// divided by in UpdateTicketDisplay.
int TicketManager::Required(int step) const {
    const int required = ticketRequiredKeys.at(step);
    if (required < 1) {
        Log::Error("Ticket step " + std::to_string(step) + " requires " + std::to_string(required) + " keys; counted as 1");
        return 1;
    }
    return required;
}

// Opens as many steps as the keys pay for and returns what is left. With step 4 costing 1 and
// steps 5 and 6 costing 2, 4 keys at step 4 become 3 at step 5, then 1 at step 6, where it stops.
// Keys beyond the last step are kept, and a negative step comes back unchanged. It changes no
// state.
TicketManager::Unlock TicketManager::CalculateRequiredKeys(int keys, int step) const {
    while (step >= 0 && step < static_cast<int>(ticketRequiredKeys.size()) && keys >= Required(step)) {
        keys -= Required(step);
        ++step;
    }
    return {keys, step};
}

bool TicketManager::CanUnlockNext() const {
    // The bounds come first because Required throws on an index past the end, which is where
    // ticketStep stands once every step is open.
    return ticketStep >= 0 && ticketStep < static_cast<int>(ticketRequiredKeys.size()) && keyCount >= Required(ticketStep);
}

// ===== Lifecycle =====

void TicketManager::Awake() {
    DataBaseManagerEvents::OnUserLoadGameUpdatesData.raise("events", "betaevent");
    Log::Info("Ticket Manger : ");
}

void TicketManager::OnEnable() {
    DataBaseManagerEvents::OnDataLoaded.attach(this, &TicketManager::HandleUserDataLoaded);
    DataBaseManagerEvents::OnGameDataLoaded.attach(this, &TicketManager::HandleGameDataLoaded);
    Ostrel::GameManager::GameManagerEvents::OnResetData.attach(this, &TicketManager::ResetEvent);
    OnAddTicketKey.attach(this, &TicketManager::AddTicketKey);
    OnUpdateTicketEvent.attach(this, &TicketManager::UpdateTicketEvent);
    OnActivateGoldPass.attach(this, &TicketManager::ActivateGoldPass);
    ShopManagerEvents::OnGrantItemOnce.attach(this, &TicketManager::GrantItemOnce);
}

void TicketManager::OnDisable() {
    // Matches OnEnable event for event; a handler attached there needs its line here too, or it
    // stays attached while the component is disabled.
    DataBaseManagerEvents::OnDataLoaded.detachAll(this);
    DataBaseManagerEvents::OnGameDataLoaded.detachAll(this);
    Ostrel::GameManager::GameManagerEvents::OnResetData.detachAll(this);
    OnAddTicketKey.detachAll(this);
    OnUpdateTicketEvent.detachAll(this);
    OnActivateGoldPass.detachAll(this);
    ShopManagerEvents::OnGrantItemOnce.detachAll(this);
}

void TicketManager::HandleUserDataLoaded(const FieldMap& userData) {
    auto stored = [&](const char* field) -> const FieldValue* {
        const auto found = userData.find(std::string(kGroup) + "/" + field);
        return found == userData.end() ? nullptr : &found->second;
    };
    // Collects the fields that are absent or of the wrong kind, so that they go out in one write.
    // Their mirrors keep their old values until that write succeeds.
    FieldMap defaults;
    auto readInt = [&](const char* field, int& mirror) {
        const FieldValue* value = stored(field);
        if (const auto number = value ? UserFieldQueue::StoredInt(*value) : std::nullopt) mirror = *number;
        else defaults[field] = FieldValue(0);
    };
    auto readFlags = [&](const char* field, std::string& mirror) {
        const FieldValue* value = stored(field);
        if (value && value->IsText()) mirror = value->AsText();
        else defaults[field] = FieldValue(NoClaims());
    };
    readInt("tkey", keyCount);
    readFlags("st", silverTicketStep);
    readFlags("gt", goldTicketStep);
    readInt("ts", ticketStep);
    // Has no mirror of its own kind: the number is turned into the isActivated flag below, and a
    // missing field leaves it at 0, no pass.
    int active = 0;
    readInt("ga", active);
    keyGrants_.Load(userData, std::string(kGroup) + "/tkey");
    claims_.Load(userData);
    AdoptGoldPass(active != 0);
    if (!defaults.empty()) {
        writes_.PushFields(defaults, [this](bool ok, const FieldMap& written) {
            if (!ok) {
                if (written.contains("tkey")) Log::Error("Failed to update Ticket Key");
                if (written.contains("st")) Log::Error("Failed to update Silver Ticket Step");
                if (written.contains("gt")) Log::Error("Failed to update Gold Ticket Step");
                if (written.contains("ts")) Log::Error("Failed to update Ticket Ticket Step");
                if (written.contains("ga")) Log::Error("Failed to update Ticket Ticket Buy Gold ticket");
                return;
            }
            // Only the fields that were missing are in the written map, so a mirror just read from
            // the store is not reset here.
            if (written.contains("tkey")) keyCount = 0;
            if (written.contains("st")) {
                silverTicketStep = NoClaims();
                Log::Warning("No Silver Ticket Step Data");
            }
            if (written.contains("gt")) {
                goldTicketStep = NoClaims();
                Log::Warning("No Gold Ticket Step Data");
            }
            if (written.contains("ts")) ticketStep = 0;
            if (written.contains("ga")) AdoptGoldPass(false);
            OnTicketStateChanged.raise();
        });
    }
    connectorsShown = ticketStep;
    loaded_ = true;
    // A claim that was stored but not fully granted in an earlier run is taken up again, after the
    // mirrors and keyGrants_ have been loaded.
    if (claims_.Pending()) claims_.Resume();
    CheckNotification();
    OnTicketStateChanged.raise();
}

void TicketManager::HandleGameDataLoaded(const FieldMap& gameData) {
    if (const auto found = gameData.find("betaeventdate"); found != gameData.end() && found->second.IsText()) {
        eventDate = found->second.AsText();
        // The date may be written with commas; they are removed before TimeEventCalculator gets
        // it.
        eventDate.erase(std::remove(eventDate.begin(), eventDate.end(), ','), eventDate.end());
        Log::Info("betaeventdate : " + eventDate);
        Invoke("CalculateTimeToEventFinish", kDateDelay, [this] { CalculateTimeToEventFinish(); });
    }
    // The first step's key stands for the whole row: without it the texts already held are kept,
    // with it all of them are replaced.
    if (gameData.contains("betasilver/01")) silver = ReadTexts(gameData, "betasilver");
    if (gameData.contains("betagold/01")) gold = ReadTexts(gameData, "betagold");
    OnTicketStateChanged.raise();
}

void TicketManager::CalculateTimeToEventFinish() {
    UIManagerEvents::OnRefreshTicketEventDate.raise(TimeEventCalculator::CalculateTimeToEventFinish(eventDate));
}

// ===== Keys =====

void TicketManager::AddTicketKey() { AddKeys(1); }

void TicketManager::TestAddTicketKey() {
#ifdef NDEBUG
    // Compiled only when NDEBUG is defined; builds without it give the keys to anyone.
    if (!Ostrel::Admin::AdminManagerEvents::OnIsSignedInAdmin.raise()) {
        Log::Warning("Developer keys are for administrators");
        return;
    }
#endif
    AddKeys(50);
}

void TicketManager::AddKeys(int amount) {
    // The sum is worked out when the write's turn comes, not at the call. Two quick calls from 5
    // keys write 6 and then 7; a sum taken at the call would write 6 twice. The 64-bit addition
    // cannot overflow before it is stored.
    writes_.Push([this, amount]() -> std::optional<FieldMap> {
        return FieldMap{{"tkey", FieldValue(std::int64_t{keyCount} + amount)}};
    },
                 [this](bool ok, const FieldMap& written) {
                     if (!ok) {
                         Log::Error("Failed to update Ticket Key");
                         return;
                     }
                     // Takes the written total instead of adding the amount again, so the mirror
                     // equals what was stored.
                     keyCount = UserFieldQueue::ToInt32(written.at("tkey").AsInteger());
                     CheckNotification();
                 });
}

void TicketManager::GrantItemOnce(Items items, int value, std::string grantId, std::function<void(bool)> done) {
    // Answers for Items::Key against the grants HandleUserDataLoaded read for the same field, and
    // hands over keyCount itself so that the count can follow the grant.
    writes_.AnswerGrantOnce(Items::Key, items, keyGrants_, "tkey", keyCount, value, std::move(grantId), std::move(done),
                            [this] { CheckNotification(); }, "Failed to update Ticket Key");
}

void TicketManager::CheckNotification() { OnTicketStateChanged.raise(); }

// ===== Opening the panel =====

void TicketManager::UpdateTicketEvent() {
    // The last opening's counting stops: this one draws the panel anew.
    StopCoroutine(progress_);
    // Also ends a half-played count cleanly: connectors that the stopped routine had not reached
    // show as filled.
    connectorsShown = ticketStep;
    CalculateTimeToEventFinish();
    // The date above is refreshed even when this returns. Before loading, the mirrors are not the
    // stored values; during a pass, a second one would start a second count.
    if (!loaded_ || unlocking_) return;
    unlocking_ = true;
    // The pass runs on the confirmed keys when its write goes out; a key
    // won meanwhile is counted by it or by the write after it, never twice.
    auto before = std::make_shared<Unlock>();
    writes_.Push(
        [this, before]() -> std::optional<FieldMap> {
            *before = {keyCount, ticketStep};
            const Unlock after = CalculateRequiredKeys(keyCount, ticketStep);
            // The opened steps and the keys they cost go in one write, so neither can be stored
            // without the other.
            return FieldMap{{"ts", FieldValue(after.step)}, {"tkey", FieldValue(after.keys)}};
        },
        [this, before](bool ok, const FieldMap& written) {
            unlocking_ = false;
            if (!ok) {
                Log::Error("Failed to update Ticket Ticket Step");
                Log::Error("Failed to update Ticket Key");
                return;
            }
            ticketStep = UserFieldQueue::ToInt32(written.at("ts").AsInteger());
            keyCount = UserFieldQueue::ToInt32(written.at("tkey").AsInteger());
            // The connectors of the steps this pass opened fill as it counts.
            connectorsShown = std::min(before->step, ticketStep);
            const int target = ticketStep == 1 ? 1 : ticketStep + 1;
            progress_ = StartCoroutine(UpdateTicketDisplay(keyCount, before->keys, target, before->step));
            OnTicketStateChanged.raise();
        });
}

void TicketManager::Focus(int row, float delay) const { UIManagerEvents::OnFocusTicket.raise(row, contains, delay); }

int TicketManager::FrameRow(int step) const {
    // After the last step ticketStep equals the number of rows, which maps to the last row. The
    // inner max keeps the upper bound at 0 for an empty list, as clamp needs bounds in order.
    return std::clamp(step, 0, std::max(0, static_cast<int>(ticketRequiredKeys.size()) - 1));
}

// Replays the spending that is already stored. From step 4 with 3 keys, costs 1 and 2, it counts
// step 4 to 1 and step 5 to 2, then shows step 6 at 0 and, with no keys left, hands over to
// TicketMidSliderAnim. It changes no keys or steps, only what is shown.
Routine TicketManager::UpdateTicketDisplay(int currentKey, int localKey, int currentStep, int localStep) {
    const int steps = static_cast<int>(ticketRequiredKeys.size());
    if (steps == 0) co_return;
    Focus(localStep, 0.0f);
    OnTicketFrame.raise(FrameRow(localStep), FrameMove::Display);
    // Met when step 1 was already stored before this opening: start and target are both 1, and the
    // step is shown at once without counting.
    if (localStep >= currentStep) {
        const int step = std::clamp(currentStep, 0, steps - 1);
        OnTicketProgress.raise({step, currentKey, Required(step)});
        Focus(step, 0.0f);
        OnTicketFrame.raise(FrameRow(step), FrameMove::Display);
        co_return;
    }
    for (int step = localStep; step <= currentStep && step < steps; ++step) {
        const int required = Required(step);
        // Each key held before the opening adds one; a step starts at 0 with
        // none, so the counting ends on the stored step and keys.
        for (int counted = 0;; ++counted) {
            OnTicketProgress.raise({step, counted, required});
            // The wait shrinks as the cost grows, so dear steps do not drag. A full step shows
            // cost + 1 values: at cost 2 that is three waits of half kCountSeconds.
            co_await Ostrel::Platform::WaitForSeconds{kCountSeconds / static_cast<float>(required)};
            // Comes before the test for spent keys, so a step paid with the very last key is still
            // reported as counted, and the next one shows 0.
            if (counted >= required) break;
            // The keys held before are all counted in: the connectors of the
            // steps they opened fill.
            if (localKey <= 0) {
                Ostrel::Platform::RoutineHandle connectors = StartCoroutine(TicketMidSliderAnim(currentStep, localStep));
                co_await connectors;
                co_return;
            }
            --localKey;
        }
        OnTicketStepCounted.raise(step);
        co_await Ostrel::Platform::WaitForSeconds{kCountSeconds + 0.015f};
    }
    // Counted past the last step: the header and every connector show what
    // is stored.
    const int last = std::clamp(ticketStep, 0, steps - 1);
    OnTicketProgress.raise({last, keyCount, Required(last)});
    connectorsShown = ticketStep;
    OnTicketStateChanged.raise();
}

// Fills the connectors from the step before the opening up to the stored one. For more than one
// opened step currentStep is the stored step plus 1, hence the minus 1: from 4 to a stored 6 it
// gets 7 and fills 4 and 5.
Routine TicketManager::TicketMidSliderAnim(int currentStep, int localStep) {
    OnTicketFrame.raise(FrameRow(localStep), FrameMove::Close);
    const int steps = static_cast<int>(ticketRequiredKeys.size());
    for (int i = localStep; i < currentStep - 1 && i < steps; ++i) {
        // Raised before each event, so a view that redraws from connectorsShown in between agrees
        // with the animation; max keeps it from going back.
        connectorsShown = std::max(connectorsShown, i + 1);
        OnTicketConnectorFilled.raise(i);
        Focus(i, kConnectorSeconds);
        co_await Ostrel::Platform::WaitForSeconds{kConnectorSeconds};
    }
    connectorsShown = ticketStep;
    // The list ends on the step counted next, framed.
    Focus(FrameRow(currentStep - 1), kConnectorSeconds);
    OnTicketFrame.raise(FrameRow(currentStep - 1), FrameMove::Open);
    // The claim badges of the steps just opened.
    OnTicketStateChanged.raise();
}

// ===== Claims =====

void TicketManager::Distribute(int ticket, bool isSilver) {
    // The checks run from the step's state to passing conditions, and the first that applies
    // decides the message. Only a press that clears them all shows the load panel and queues a
    // claim.
    const std::string& flags = isSilver ? silverTicketStep : goldTicketStep;
    const std::vector<std::string>& texts = isSilver ? silver : gold;
    const std::string flag = FlagAt(flags, ticket);
    if (flag.empty()) return;
    // ticketStep is the count of opened steps: at 3, steps 0, 1 and 2 can be claimed. A gold step
    // still locked names the missing pass first.
    if (ticket >= ticketStep) {
        OnTicketInfo.raise(ticket, isSilver, !isSilver && !isActivated ? TicketInfo::GoldPass : TicketInfo::Locked);
        return;
    }
    if (flag == "1") {
        OnTicketInfo.raise(ticket, isSilver, TicketInfo::Claimed);
        return;
    }
    if (!isSilver && !isActivated) {
        OnTicketInfo.raise(ticket, isSilver, TicketInfo::GoldPass);
        return;
    }
    // A second press while a claim is on its way, a press before the step's
    // texts have arrived (stored, it would pay nothing) and one before this
    // run has the server's time do nothing.
    if (Claiming() || ticket >= static_cast<int>(texts.size()) || texts[ticket].empty()) return;
    // The server's time becomes part of the claim's id, so no claim can be made without it.
    if (!TimeManagerEvents::OnHasServerTime.raise()) return;
    // Set before queueing, not when the claim runs, so that a second press during the wait is
    // refused.
    claiming_ = true;
    UIManagerEvents::OnControlDataLoadPanel.raise(true);
    writes_.PushRun([this, ticket, isSilver](std::function<void()> finished) {
        Claim(ticket, isSilver, std::move(finished));
    });
}

void TicketManager::Claim(int ticket, bool isSilver, std::function<void()> finished) {
    // Runs when the queue reaches it, so the flags are read now and include claims stored since
    // the press.
    const std::string flags = SetIndexToOne(isSilver ? silverTicketStep : goldTicketStep, ticket);
    const std::vector<RewardText::Reward> rewards = RewardText::Parse((isSilver ? silver : gold)[ticket]);
    const char* field = isSilver ? "st" : "gt";
    // Row, step and server time make the id: silver step 3 begins "tks3.". The time keeps a claim
    // after a reset apart from an earlier claim of the same step, whose id has already been
    // granted.
    const std::string id = std::string(isSilver ? "tks" : "tkg") + std::to_string(ticket) + "." +
                           std::to_string(TimeManagerEvents::OnServerTime.raise());
    // The first callback answers the write of the flags, the second the grants that follow. If
    // those fail, the claim stays pending and is resumed by the next user data load.
    const bool started = claims_.Start(
        id, FieldMap{{field, FieldValue(flags)}}, rewards,
        [this, ticket, isSilver, flags, rewards, finished](bool ok) {
            claiming_ = false;
            UIManagerEvents::OnControlDataLoadPanel.raise(false);
            finished();
            if (!ok) {
                Log::Error(isSilver ? "Failed to update Ticket SilverTicket Step" : "Failed to update Ticket Gold Ticket Step");
                ErrorPanel(ErrorType::NoInternet);
                return;
            }
            (isSilver ? silverTicketStep : goldTicketStep) = flags;
            OnTicketClaimed.raise(ticket, isSilver, rewards);
            OnTicketStateChanged.raise();
        },
        [](bool ok) {
            if (!ok) Log::Error("Ticket claim left pending");
        });
    // A claim that did not start has to give back what Distribute took: the busy flag, the load
    // panel and its turn in the queue.
    if (!started) {
        claiming_ = false;
        UIManagerEvents::OnControlDataLoadPanel.raise(false);
        finished();
    }
}

// ===== The gold pass =====

void TicketManager::BuyGoldTicket() {
    // Only starts the purchase; the pass becomes active through ActivateGoldPass.
    if (isActivated) return;
    IAPManager* store = Ostrel::Platform::Object::FindObjectOfType<IAPManager>(true);
    if (!store) {
        Log::Error("No store to buy the gold pass");
        return;
    }
    store->BuyProduct(kGoldPassProduct);
}

void TicketManager::ActivateGoldPass(std::string transactionId, std::function<void(bool)> done) {
    Log::Info("Gold pass bought: " + transactionId);
    // A repeated activation is answered as a success without another write, so the buyer's side
    // can complete it.
    if (isActivated) {
        if (done) done(true);
        return;
    }
    UIManagerEvents::OnControlDataLoadPanel.raise(true);
    writes_.PushFields({{"ga", FieldValue(1)}}, [this, done](bool ok, const FieldMap&) {
        if (!ok) {
            Log::Error("Failed to update Ticket Ticket Buy Gold ticket");
            if (done) done(false);
            return;
        }
        // The pass takes effect only once it is stored, and done(true) comes last, after the state
        // has been adopted.
        AdoptGoldPass(true);
        TimeManagerEvents::OnUpdateMaxLife.raise(8);
        UIManagerEvents::OnControlDataLoadPanel.raise(false);
        OnTicketStateChanged.raise();
        if (done) done(true);
    });
}

// The one place that sets isActivated, shared by loading, purchase and reset, so the purchase
// button and the daily spin are told with each change.
void TicketManager::AdoptGoldPass(bool active) {
    isActivated = active;
    UIManagerEvents::OnToggleGoldTicketPurchaseButton.raise(!active);
    DailySpinEvents::OnSpinTicketActiveted.raise(active);
}

// ===== Reset =====

void TicketManager::ResetEvent() {
    // All five fields go in one write, so a reset cannot leave, say, old claims beside a step
    // count of 0. The mirrors follow on success only.
    writes_.PushFields({{"tkey", FieldValue(0)},
                        {"st", FieldValue(NoClaims())},
                        {"gt", FieldValue(NoClaims())},
                        {"ts", FieldValue(0)},
                        {"ga", FieldValue(0)}},
                       [this](bool ok, const FieldMap&) {
                           if (!ok) {
                               Log::Error("Failed to update Ticket Key");
                               return;
                           }
                           keyCount = 0;
                           silverTicketStep = NoClaims();
                           goldTicketStep = NoClaims();
                           Log::Warning("No Silver Ticket Step Data");
                           Log::Warning("No Gold Ticket Step Data");
                           ticketStep = 0;
                           // Set along with ticketStep, or the panel would go on showing filled
                           // connectors for closed steps.
                           connectorsShown = 0;
                           AdoptGoldPass(false);
                           OnTicketStateChanged.raise();
                       });
}
