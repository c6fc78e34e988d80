/*
 * Keeps a claim, an id with its rewards, in one text field of the user record and grants it once
 * that write is confirmed. Start writes the claim, Load reads it back and Resume takes up one that
 * was left. Both Start and Resume run GrantAll, which raises one grant per reward and calls Finish
 * after the last answer. Finish clears the claim on success and otherwise keeps it for Resume.
 */
#include "rewards/PendingClaim.h"

#include "events/DataBaseManagerEvents.h"
#include "events/ShopManagerEvents.h"
#include "platform/core/Log.h"

#include <utility>

namespace Ostrel::Rewards {

using Platform::FieldMap;
using Platform::FieldValue;
using Platform::Log;

PendingClaim::PendingClaim(Platform::Component& owner, std::string group, std::string field)
    : owner_(owner), group_(std::move(group)), field_(std::move(field)), key_(group_ + "/" + field_) {}

PendingClaim::~PendingClaim() { *alive_ = false; }

bool PendingClaim::IsValidId(std::string_view id) {
    // Decode splits at the first bar, so an id containing one would come back cut short.
    return !id.empty() && id.find_first_of(",|") == std::string_view::npos;
}

std::string PendingClaim::GrantIdOf(std::string_view claimId, int index) {
    // The third reward of claim "a" gets "a/2". A resumed claim repeats the same ids, so the order
    // of the rewards must survive storing and reading.
    return std::string(claimId) + "/" + std::to_string(index);
}

std::string PendingClaim::Encode(const Claim& claim) { return claim.id + "|" + RewardText::Format(claim.rewards); }

std::optional<PendingClaim::Claim> PendingClaim::Decode(std::string_view text) {
    const std::size_t bar = text.find('|');
    if (bar == std::string_view::npos || !IsValidId(text.substr(0, bar))) return std::nullopt;
    return Claim{std::string(text.substr(0, bar)), RewardText::Parse(text.substr(bar + 1))};
}

void PendingClaim::Load(const FieldMap& userData) {
    pending_.reset();
    // Loaded data is keyed by group and field together, while Write passes the group separately
    // and uses the bare field name.
    const auto found = userData.find(key_);
    if (found == userData.end() || !found->second.IsText() || found->second.AsText().empty()) return;
    pending_ = Decode(found->second.AsText());
    if (!pending_) Log::Error("Unreadable pending claim at " + key_ + ": " + found->second.AsText());
}

bool PendingClaim::Start(std::string id, FieldMap state, std::vector<Reward> rewards, Done stored, Done granted) {
    if (Busy()) {
        Log::Warning("A claim of " + key_ + " is still on its way; " + id + " waits.");
        return false;
    }
    if (!IsValidId(id)) {
        Log::Error("Claim id cannot name a grant: " + id);
        return false;
    }
    Claim claim{std::move(id), std::move(rewards)};
    // The claim travels in the same write as the caller's state, so that state is not stored
    // without the rewards it earned.
    state[field_] = FieldValue(Encode(claim));
    // Set before Write, which answers at once when there is no data layer; set afterwards, it
    // would stay true for good.
    writing_ = true;
    std::weak_ptr<bool> alive = alive_;
    Write(std::move(state), [this, alive, claim = std::move(claim), stored = std::move(stored),
                             granted = std::move(granted)](bool ok) mutable {
        const auto token = alive.lock();
        if (!token || !*token) return;
        writing_ = false;
        if (!ok) {
            Log::Error("Failed to store the claim " + claim.id);
            if (stored) stored(false);
            return;
        }
        pending_ = std::move(claim);
        // Set before stored runs, so a Resume called from inside that callback is refused.
        granting_ = true;
        if (stored) stored(true);
        owner_.StartCoroutine(GrantAll(false, std::move(granted)));
    });
    return true;
}

bool PendingClaim::Resume(Done granted) {
    if (!pending_ || writing_ || granting_) return false;
    granting_ = true;
    owner_.StartCoroutine(GrantAll(true, std::move(granted)));
    return true;
}

Platform::Routine PendingClaim::GrantAll(bool waitFirst, Done granted) {
    std::weak_ptr<bool> alive = alive_;
    if (waitFirst) co_await Platform::NextFrame{};
    // The owner may have gone during the frame's wait, so alive is tested before any member is
    // read.
    if (alive.expired() || !pending_) co_return;
    // Each item's first answer counts; the outcome once all have answered.
    struct Tally {
        std::vector<int> answers; // -1 waiting, 0 failed, 1 confirmed
        int waiting = 0;
        bool ok = true;
    };
    // A copy, because the last answer can arrive inside the raise below, and Finish then resets
    // pending_ while this loop still reads the rewards.
    const Claim claim = *pending_;
    auto tally = std::make_shared<Tally>();
    tally->answers.assign(claim.rewards.size(), -1);
    tally->waiting = static_cast<int>(claim.rewards.size());
    // With no rewards no answer would ever come, so the claim finishes here.
    if (tally->waiting == 0) {
        Finish(true, granted);
        co_return;
    }
    for (std::size_t i = 0; i < claim.rewards.size(); ++i) {
        const Reward& reward = claim.rewards[i];
        auto answered = [this, alive, tally, i, granted](bool ok) {
            // With two rewards, a repeated answer to the first would bring waiting to 0 while the
            // second is still open.
            if (tally->answers[i] != -1) return;
            tally->answers[i] = ok ? 1 : 0;
            tally->ok = tally->ok && ok;
            if (--tally->waiting > 0) return;
            const auto token = alive.lock();
            if (token && *token) Finish(tally->ok, granted);
        };
        Shop::ShopManagerEvents::OnGrantItemOnce.raise(reward.type, reward.amount,
                                                       GrantIdOf(claim.id, static_cast<int>(i)), answered);
    }
}

void PendingClaim::Finish(bool ok, const Done& granted) {
    granting_ = false;
    if (ok) {
        // The record may keep the finished claim when this write fails: a
        // start then grants it again and every owner skips it.
        pending_.reset();
        // The callback captures the key and not this, so it may run after the object is gone.
        Write(FieldMap{{field_, FieldValue("")}}, [key = key_](bool written) {
            if (!written) Log::Warning("Failed to clear the claim at " + key);
        });
    } else {
        Log::Error("A grant of the claim " + (pending_ ? pending_->id : std::string{}) + " failed; it waits for the next start.");
    }
    if (granted) granted(ok);
}

void PendingClaim::Write(FieldMap fields, std::function<void(bool)> answered) {
    Platform::Routine write = DataBaseManagerEvents::OnUpdateUserFields.raise(group_, std::move(fields), answered);
    if (write.empty()) {
        // No data layer: nothing is written.
        answered(false);
        return;
    }
    owner_.StartCoroutine(std::move(write));
}

} // namespace Ostrel::Rewards
