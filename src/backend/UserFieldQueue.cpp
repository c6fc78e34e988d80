/*
 * Sends the queued changes of one stored field strictly one after another. Push and PushOnce
 * append a change and call SendNext, which computes the value, raises the data layer's write and
 * gives its routine to the owner. The answer clears inFlight_, tells the change's own callback and
 * calls SendNext again. The next compute reads the confirmed value after that callback, so the
 * owner has to update its value inside it.
 */
#include "backend/UserFieldQueue.h"

#include "events/DataBaseManagerEvents.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Ostrel::Backend {

UserFieldQueue::UserFieldQueue(Platform::Component& owner, std::string group, std::string field,
                               std::function<std::int64_t()> confirmed)
    : owner_(owner), group_(std::move(group)), field_(std::move(field)), key_(group_ + "/" + field_),
      confirmed_(std::move(confirmed)) {}

// A pending answer holds only a weak reference to this flag; arriving late, it finds the flag
// false or gone and returns before touching the queue.
UserFieldQueue::~UserFieldQueue() { *alive_ = false; }

void UserFieldQueue::Push(Compute compute, Done done) {
    queue_.push_back({std::move(compute), std::move(done)});
    SendNext();
}

void UserFieldQueue::PushOnce(std::string grantId, Compute compute, Done done, std::function<void()> known) {
    if (grants_.Contains(grantId)) {
        if (known) known();
        return;
    }
    queue_.push_back({std::move(compute), std::move(done), std::move(grantId), std::move(known)});
    SendNext();
}

void UserFieldQueue::PushValue(std::int64_t value, Done done) {
    Push([value](std::int64_t) { return std::optional<std::int64_t>(value); }, std::move(done));
}

int UserFieldQueue::ToInt32(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max()));
}

std::optional<int> UserFieldQueue::StoredInt(const Platform::FieldValue& value) {
    if (value.IsInteger()) return ToInt32(value.AsInteger());
    // NaN and infinities go first, and the bound lies just under the 64-bit limit, so the cast
    // stays defined. 2.9 gives 2; 3e9 is held to 2147483647.
    if (value.IsDouble() && std::isfinite(value.AsDouble()) && std::fabs(value.AsDouble()) < 9.2e18) {
        return ToInt32(static_cast<std::int64_t>(value.AsDouble()));
    }
    return std::nullopt;
}

void UserFieldQueue::SendNext() {
    // A loop, because a skipped change sends nothing and no answer would come to start the next
    // one.
    while (!inFlight_ && !queue_.empty()) {
        Change change = std::move(queue_.front());
        queue_.pop_front();
        const bool once = !change.grantId.empty();
        if (once && grants_.Contains(change.grantId)) {
            // The same grant went out ahead of this one.
            if (change.known) change.known();
            continue;
        }
        const std::optional<std::int64_t> value = change.compute ? change.compute(confirmed_()) : std::nullopt;
        // A skipped change ends here without its `done` being called.
        if (!value) continue;
        // Counts are 32-bit integers in the user record.
        const std::int64_t written = ToInt32(*value);
        inFlight_ = true;
        std::weak_ptr<bool> alive = alive_;
        auto answered = [this, alive, written, grantId = change.grantId, done = std::move(change.done)](bool ok) {
            const auto token = alive.lock();
            if (!token || !*token) return;
            // Cleared before `done`, so a Push made inside `done` can send at once; the SendNext
            // below then finds a write in flight or nothing left.
            inFlight_ = false;
            if (ok && !grantId.empty()) grants_.Add(grantId);
            if (done) done(ok, written);
            SendNext();
        };
        Platform::Routine write =
            once ? DataBaseManagerEvents::OnUpdateUserFields.raise(
                       group_,
                       Platform::FieldMap{{field_, Platform::FieldValue(written)},
                                          {GrantList::FieldOf(field_), Platform::FieldValue(grants_.With(change.grantId))}},
                       answered)
                 : DataBaseManagerEvents::OnUpdateUserField.raise(group_, field_, Platform::FieldValue(written), answered);
        if (write.empty()) {
            // No data layer: nothing is written.
            answered(false);
            // The SendNext inside the answer has already worked through the rest of the queue.
            return;
        }
        owner_.StartCoroutine(std::move(write));
    }
}

} // namespace Ostrel::Backend
