#pragma once
// UserFieldQueue: the writes of one field of the user record, one at a time.
// A queued change computes the value it writes from the field's confirmed
// value at the moment it is sent, not when it was asked for, so overlapping
// grants, uses and refunds all count and memory follows the store. The
// owner keeps the confirmed value itself and updates it in its completion
// (only a successful write changes it); the queue only orders the writes.
//
// The write routines run on the owning component; a completion that comes
// after the owner is gone is dropped.
//
// A once-only grant (PushOnce) carries an id: its value and the key's grant
// list go out in one write of the group's document, and a grant whose id
// the list already holds writes nothing.

#include "backend/GrantList.h"
#include "platform/cloud/FieldValue.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Ostrel::Backend {

class UserFieldQueue {
public:
    // The value to write for the confirmed value; nullopt skips the change.
    using Compute = std::function<std::optional<std::int64_t>(std::int64_t confirmed)>;
    // Called once the store has answered, with the value that was written.
    using Done = std::function<void(bool ok, std::int64_t written)>;

    UserFieldQueue(Platform::Component& owner, std::string group, std::string field,
                   std::function<std::int64_t()> confirmed);
    ~UserFieldQueue();
    UserFieldQueue(const UserFieldQueue&) = delete;
    UserFieldQueue& operator=(const UserFieldQueue&) = delete;

    void Push(Compute compute, Done done);
    // A write of a value known now (still queued behind earlier changes).
    void PushValue(std::int64_t value, Done done);

    // ---- Once-only grants ----------------------------------------------------
    // Reads the key's grant list from the user record.
    void LoadGrants(const Platform::FieldMap& userData) { grants_.Load(userData, key_); }
    bool HasGrant(std::string_view grantId) const { return grants_.Contains(grantId); }
    // Like Push, once per grant id: `known` runs instead of the write (and
    // `done`) when the list holds the id, at the push or when the change's
    // turn comes. A confirmed write adds the id to the list before `done`.
    void PushOnce(std::string grantId, Compute compute, Done done, std::function<void()> known);
    // Whether a change is queued or in flight.
    bool Busy() const { return inFlight_ || !queue_.empty(); }
    const std::string& Key() const { return key_; }

    // A stored count however the store delivered it (an integer or a
    // float), held to 32 bits; nothing when it is not a number.
    static std::optional<int> StoredInt(const Platform::FieldValue& value);
    static int ToInt32(std::int64_t value);

private:
    struct Change {
        Compute compute;
        Done done;
        std::string grantId; // empty: a plain change
        std::function<void()> known;
    };
    void SendNext();

    Platform::Component& owner_;
    std::string group_;
    std::string field_;
    std::string key_;
    std::function<std::int64_t()> confirmed_;
    GrantList grants_;
    std::deque<Change> queue_;
    bool inFlight_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace Ostrel::Backend
