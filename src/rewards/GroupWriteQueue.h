#pragma once
// GroupWriteQueue: the writes of one manager's fields of a user-record group,
// one at a time, each a single several-field write that lands whole or not
// at all. A queued write computes its fields when it is sent, from what the
// store has confirmed by then, so a key or oranges won while an earlier
// write is in flight build on it and count once. The owner keeps the
// confirmed values and adopts a write's fields in its completion.
//
// The writes run on the owning component; a completion that comes after the
// owner is gone is dropped.

#include "backend/GrantList.h"
#include "platform/cloud/FieldValue.h"
#include "platform/core/Component.h"
#include "shared/Enums.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Ostrel::Rewards {

class GroupWriteQueue {
public:
    // The fields to write now; nothing skips the write (its completion is
    // not called).
    using Compute = std::function<std::optional<Platform::FieldMap>()>;
    // The store's answer, with the fields that were written.
    using Done = std::function<void(bool ok, const Platform::FieldMap& written)>;

    GroupWriteQueue(Platform::Component& owner, std::string group);
    ~GroupWriteQueue();
    GroupWriteQueue(const GroupWriteQueue&) = delete;
    GroupWriteQueue& operator=(const GroupWriteQueue&) = delete;

    void Push(Compute compute, Done done);
    void PushFields(Platform::FieldMap fields, Done done);
    // A step that writes through someone else (a claim's own write): the
    // queue sends nothing else until it calls `finished`.
    void PushRun(std::function<void(std::function<void()> finished)> run);
    // A once-only grant of a count the owner keeps: `field` = its confirmed
    // value + `value`, with `grantId` added to `grants` (stored beside it), in
    // one write. A listed id writes nothing and answers true at once. `done`
    // gets the count written (the grant list already holds the id then).
    void PushGrantOnce(Backend::GrantList& grants, std::string field, std::function<int()> confirmed, int value,
                       std::string grantId, std::function<void(bool ok, int written)> done);
    // The once-only grant's answer of an owner of one kind (the track's
    // oranges, the ticket's keys): another kind is not its own and gets no
    // answer here; its own goes through PushGrantOnce on `confirmed`, which
    // takes the count written, then `changed` runs; a failure is logged as
    // `failure`. `done` gets the answer either way.
    void AnswerGrantOnce(Enums::Items own, Enums::Items items, Backend::GrantList& grants, std::string field,
                         int& confirmed, int value, std::string grantId, std::function<void(bool)> done,
                         std::function<void()> changed, std::string failure);
    // Whether a write is queued or in flight.
    bool Busy() const { return inFlight_ || !queue_.empty(); }

private:
    struct Change {
        Compute compute;
        Done done;
        std::function<void(std::function<void()> finished)> run;
    };
    void SendNext();

    Platform::Component& owner_;
    std::string group_;
    std::deque<Change> queue_;
    bool inFlight_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace Ostrel::Rewards
