#pragma once
// PendingClaim: a claim of rewards that pays once, whatever happens between
// the press and the grants (a crash, a failed write, a second press).
//
// A claim first writes, in one write of its group's document, the owner's
// new state (the turn taken, the day claimed, ...) together with the claim
// itself in the owner's pending field: "<id>|<rewards>" (rewards as a
// reward text). Only when that write is confirmed are the items granted,
// each through the once-only grant (ShopManager.OnGrantItemOnce) under
// "<id>/<index>". Once every item is confirmed the pending field is written
// empty. A start that finds a claim pending grants it again: the owners of
// the kinds skip the grants that had landed.
//
// One claim at a time: a claim is refused while another is being written or
// granted, and while a claim with an unconfirmed grant is pending (Resume
// sends it again).
//
// The writes run as routines on the owning component; answers that come
// after the helper is gone are dropped.

#include "platform/cloud/FieldValue.h"
#include "platform/core/Component.h"
#include "rewards/RewardText.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Rewards {

class PendingClaim {
public:
    using Reward = RewardText::Reward;
    // A claim as the pending field holds it.
    struct Claim {
        std::string id;
        std::vector<Reward> rewards;
        bool operator==(const Claim&) const = default;
    };
    // `ok`: for a claim's first write, whether its state and the claim were
    // stored (false: nothing stored, nothing granted); for the grants,
    // whether every item was confirmed and the claim cleared.
    using Done = std::function<void(bool ok)>;

    // group "spin", field "claim": the pending claim is kept at "spin/claim".
    PendingClaim(Platform::Component& owner, std::string group, std::string field);
    ~PendingClaim();
    PendingClaim(const PendingClaim&) = delete;
    PendingClaim& operator=(const PendingClaim&) = delete;

    // Reads the pending claim from the user record; none when the field is
    // missing, empty or unreadable (an unreadable one is logged).
    void Load(const Platform::FieldMap& userData);
    // A claim is being written or granted, or one waits with an unconfirmed
    // grant: a new claim is refused.
    bool Busy() const { return writing_ || granting_ || pending_.has_value(); }
    // The claim the record holds unfinished, if any.
    const std::optional<Claim>& Pending() const { return pending_; }

    // Starts a claim (see the class comment). `state` is the owner's fields
    // of the group ("lstk" -> ..., without the group). `stored` answers the
    // first write; `granted` once every item has answered. Refused (false,
    // nothing written, no callback) while Busy or for an id that cannot be
    // a grant id ("", commas, '|').
    bool Start(std::string id, Platform::FieldMap state, std::vector<Reward> rewards, Done stored,
               Done granted = {});
    // Grants the pending claim again, one frame later so that every owner
    // has read its grant list from the same record first. False (nothing
    // done) without a pending claim or while one is in flight.
    bool Resume(Done granted = {});

    // ---- The stored form ----------------------------------------------------
    static std::string Encode(const Claim& claim);
    // Nothing for "" or a text without an id.
    static std::optional<Claim> Decode(std::string_view text);
    static std::string GrantIdOf(std::string_view claimId, int index);
    static bool IsValidId(std::string_view id);
    const std::string& Key() const { return key_; }

private:
    Platform::Routine GrantAll(bool waitFirst, Done granted);
    void Finish(bool ok, const Done& granted);
    void Write(Platform::FieldMap fields, std::function<void(bool)> answered);

    Platform::Component& owner_;
    std::string group_;
    std::string field_;
    std::string key_;
    std::optional<Claim> pending_;
    bool writing_ = false;
    bool granting_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace Ostrel::Rewards
