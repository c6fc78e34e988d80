/*
 * Sends changes to one group of user fields one after another. Push, PushFields and PushRun append
 * to a deque and call SendNext, which starts the next change while nothing is in flight. The
 * answer to a change clears inFlight_ and calls SendNext again, so the answers drive the queue.
 * The grant methods build on Push, and alive_ tells a late answer that the queue is gone.
 */
#include "rewards/GroupWriteQueue.h"

#include "backend/UserFieldQueue.h"
#include "events/DataBaseManagerEvents.h"
#include "platform/core/Log.h"

namespace Ostrel::Rewards {

GroupWriteQueue::GroupWriteQueue(Platform::Component& owner, std::string group)
    : owner_(owner), group_(std::move(group)) {}

GroupWriteQueue::~GroupWriteQueue() { *alive_ = false; }

void GroupWriteQueue::Push(Compute compute, Done done) {
    queue_.push_back({std::move(compute), std::move(done)});
    SendNext();
}

void GroupWriteQueue::PushFields(Platform::FieldMap fields, Done done) {
    Push([fields = std::move(fields)] { return std::optional<Platform::FieldMap>(fields); }, std::move(done));
}

void GroupWriteQueue::PushRun(std::function<void(std::function<void()> finished)> run) {
    queue_.push_back({{}, {}, std::move(run)});
    SendNext();
}

void GroupWriteQueue::PushGrantOnce(Backend::GrantList& grants, std::string field, std::function<int()> confirmed,
                                    int value, std::string grantId, std::function<void(bool, int)> done) {
    if (grants.Contains(grantId)) {
        if (done) done(true, confirmed());
        return;
    }
    Push(
        [&grants, field, confirmed, value, grantId]() -> std::optional<Platform::FieldMap> {
            // Runs when the write is sent, so it reads what earlier completions stored. With 5
            // confirmed and grants of 2 and 3 queued, the first writes 7 and, once that is
            // adopted, the second writes 10. The lambda holds grants by reference, so the list
            // must outlive the queued write.
            return Platform::FieldMap{{field, Platform::FieldValue(std::int64_t{confirmed()} + value)},
                                      {Backend::GrantList::FieldOf(field), Platform::FieldValue(grants.With(grantId))}};
        },
        [&grants, field, grantId, done](bool ok, const Platform::FieldMap& written) {
            if (ok) grants.Add(grantId);
            if (done) done(ok, ok ? Backend::UserFieldQueue::ToInt32(written.at(field).AsInteger()) : 0);
        });
}

void GroupWriteQueue::AnswerGrantOnce(Enums::Items own, Enums::Items items, Backend::GrantList& grants,
                                      std::string field, int& confirmed, int value, std::string grantId,
                                      std::function<void(bool)> done, std::function<void()> changed,
                                      std::string failure) {
    if (items != own) return;
    PushGrantOnce(grants, std::move(field), [&confirmed] { return confirmed; }, value, std::move(grantId),
                  [&confirmed, done = std::move(done), changed = std::move(changed), failure = std::move(failure)](
                      bool ok, int written) {
                      if (ok) {
                          // Stored before SendNext runs again, because the next queued compute
                          // reads confirmed through its reference.
                          confirmed = written;
                          if (changed) changed();
                      } else {
                          Platform::Log::Error(failure);
                      }
                      if (done) done(ok);
                  });
}

void GroupWriteQueue::SendNext() {
    while (!inFlight_ && !queue_.empty()) {
        Change change = std::move(queue_.front());
        queue_.pop_front();
        if (change.run) {
            inFlight_ = true;
            std::weak_ptr<bool> alive = alive_;
            // A second call of finished must do nothing: by then another change may be in flight,
            // and clearing inFlight_ would let two run together.
            change.run([this, alive, called = std::make_shared<bool>(false)] {
                const auto token = alive.lock();
                if (!token || !*token || *called) return;
                *called = true;
                inFlight_ = false;
                SendNext();
            });
            continue;
        }
        std::optional<Platform::FieldMap> fields = change.compute ? change.compute() : std::nullopt;
        if (!fields) continue;
        inFlight_ = true;
        std::weak_ptr<bool> alive = alive_;
        // The fields are copied into the callback before the raise below moves them away.
        auto answered = [this, alive, written = *fields, done = std::move(change.done)](bool ok) {
            const auto token = alive.lock();
            if (!token || !*token) return;
            // Cleared before done, so a Push made inside done can send at once; the SendNext after
            // it then finds the queue busy and stops.
            inFlight_ = false;
            if (done) done(ok, written);
            SendNext();
        };
        Platform::Routine write = DataBaseManagerEvents::OnUpdateUserFields.raise(group_, std::move(*fields), answered);
        if (write.empty()) {
            // No data layer: nothing is written.
            answered(false);
            // The failed answer has already called SendNext for the rest, so this loop must not go
            // on.
            return;
        }
        owner_.StartCoroutine(std::move(write));
    }
}

} // namespace Ostrel::Rewards
