#pragma once
// FieldWriteStub: stands in for the data layer's single-field write and its
// several-field form. Every write is recorded (each field of a several-field
// write as one entry of `writes`, and the write as a whole in `batches`); it answers at a later frame (never inside the raise),
// with success unless a rule refuses it. Held writes wait until the test
// releases them, so overlapping writes can be arranged. `stored` is what a
// store would hold: the last value of each key whose write succeeded, in the
// order the writes answered.

#include "backend/DataBaseManager.h"
#include "platform/cloud/FieldValue.h"
#include "platform/core/Routine.h"

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Ostrel::Platform {
// Readable values in the test output.
inline void PrintTo(const FieldValue& value, std::ostream* out) {
    *out << ToString(value.Type()) << " " << value.ToText();
}
} // namespace Ostrel::Platform

namespace Ostrel::Testing {

class FieldWriteStub {
public:
    struct Write {
        std::string key; // "group/field"
        Platform::FieldValue value;
    };

    FieldWriteStub() {
        DataBaseManager::OnUpdateUserField.attach(
            this, [this](std::string group, std::string field, Platform::FieldValue value,
                         std::function<void(bool)> done) {
                return run(group + "/" + field, std::move(value), std::move(done));
            });
        DataBaseManager::OnUpdateUserFields.attach(
            this, [this](std::string group, Platform::FieldMap fields, std::function<void(bool)> done) {
                std::vector<Write> batch;
                for (auto& [field, value] : fields) batch.push_back({group + "/" + field, value});
                return runBatch(std::move(batch), std::move(done));
            });
    }
    ~FieldWriteStub() {
        DataBaseManager::OnUpdateUserField.detachAll(this);
        DataBaseManager::OnUpdateUserFields.detachAll(this);
    }
    FieldWriteStub(const FieldWriteStub&) = delete;
    FieldWriteStub& operator=(const FieldWriteStub&) = delete;

    // ---- Outcomes -----------------------------------------------------------
    // While set, new writes wait for release().
    bool hold = false;
    // Refuses the writes of one key (until cleared).
    void failKey(const std::string& key) { failing_.push_back(key); }
    void clearFailures() { failing_.clear(); }
    // Answers the oldest held write (or all of them); they report next frame.
    void releaseNext(bool ok = true) {
        for (auto& slot : slots_) {
            if (!slot->decided) {
                slot->decided = true;
                slot->ok = ok;
                return;
            }
        }
    }
    void releaseAll(bool ok = true) {
        for (auto& slot : slots_) {
            if (!slot->decided) {
                slot->decided = true;
                slot->ok = ok;
            }
        }
    }
    int heldCount() const {
        int n = 0;
        for (auto& slot : slots_) n += slot->decided ? 0 : 1;
        return n;
    }

    // ---- What was written --------------------------------------------------
    std::vector<Write> writes;
    // The keys of each several-field write, in order.
    std::vector<std::vector<std::string>> batches;
    std::map<std::string, Platform::FieldValue> stored;

    std::vector<Platform::FieldValue> valuesOf(const std::string& key) const {
        std::vector<Platform::FieldValue> out;
        for (const auto& w : writes) {
            if (w.key == key) out.push_back(w.value);
        }
        return out;
    }
    int count(const std::string& key) const { return static_cast<int>(valuesOf(key).size()); }
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& w : writes) out.push_back(w.key);
        return out;
    }

private:
    struct Slot {
        bool decided = false;
        bool ok = true;
    };

    Platform::Routine run(std::string key, Platform::FieldValue value, std::function<void(bool)> done) {
        return start({{std::move(key), std::move(value)}}, std::move(done));
    }
    Platform::Routine runBatch(std::vector<Write> batch, std::function<void(bool)> done) {
        std::vector<std::string> keys;
        for (const auto& w : batch) keys.push_back(w.key);
        batches.push_back(std::move(keys));
        return start(std::move(batch), std::move(done));
    }
    Platform::Routine start(std::vector<Write> batch, std::function<void(bool)> done) {
        auto slot = std::make_shared<Slot>();
        for (const auto& w : batch) writes.push_back(w);
        slots_.push_back(slot);
        if (!hold) {
            slot->decided = true;
            for (const auto& k : failing_) {
                for (const auto& w : batch) slot->ok = slot->ok && k != w.key;
            }
        }
        return answer(slot, std::move(batch), std::move(done));
    }

    Platform::Routine answer(std::shared_ptr<Slot> slot, std::vector<Write> batch, std::function<void(bool)> done) {
        // Never inside the raise; a loop rather than a predicate wait, since
        // g++ 12 destroys a lambda temporary inside co_await twice.
        do {
            co_await Platform::NextFrame{};
        } while (!slot->decided);
        if (slot->ok) {
            for (const auto& w : batch) stored[w.key] = w.value;
        }
        if (done) done(slot->ok);
    }

    std::vector<std::shared_ptr<Slot>> slots_;
    std::vector<std::string> failing_;
};

} // namespace Ostrel::Testing
