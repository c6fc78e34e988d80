#pragma once
// RewardRig: the rewards' managers on a data layer stub with a scripted
// server clock, and the owners of the other kinds as the once-only grant
// promises them (a grant whose id landed before pays nothing again). The
// record a run leaves (`store.stored`) is what the next run reads.

#include "backend/FieldWriteStub.h"
#include "events/ShopManagerEvents.h"
#include "events/TimeManagerEvents.h"
#include "platform/cloud/FieldValue.h"
#include "platform/device/Reachability.h"
#include "rewards/TimeEventCalculator.h"
#include "support/EngineTest.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Ostrel::Testing {

// The wallet and the other owners, with what they paid across runs.
struct GrantOwners {
    std::set<std::string> landed;
    std::map<Enums::Items, int> paid;
    bool failing = false;

    GrantOwners() {
        Shop::ShopManagerEvents::OnGrantItemOnce.attach(
            this, [this](Enums::Items type, int amount, std::string id, std::function<void(bool)> done) {
                if (type == Enums::Items::Key || type == Enums::Items::Orange) return;
                if (failing) return done(false);
                if (landed.insert(id).second) paid[type] += amount;
                done(true);
            });
    }
    ~GrantOwners() { Shop::ShopManagerEvents::OnGrantItemOnce.detachAll(this); }
    GrantOwners(const GrantOwners&) = delete;
    GrantOwners& operator=(const GrantOwners&) = delete;
};

class RewardRig : public EngineTest {
protected:
    RewardRig() {
        Platform::Reachability::SetOffline(false);
        TimeManagerEvents::OnServerTime.attach(this, [this] { return now.time_since_epoch().count(); });
        TimeManagerEvents::OnHasServerTime.attach(this, [this] { return clockFetched; });
    }
    ~RewardRig() override {
        TimeManagerEvents::OnServerTime.detachAll(this);
        TimeManagerEvents::OnHasServerTime.detachAll(this);
        Platform::Reachability::SetOffline(false);
    }

    static std::chrono::sys_seconds At(const char* text) {
        return TimeEventCalculator::ParseEventDate(text).value_or(std::chrono::sys_seconds{});
    }
    static std::int64_t Unix(const char* text) { return At(text).time_since_epoch().count(); }

    // What the store holds now, as the next start reads it.
    Platform::FieldMap record() const { return {store.stored.begin(), store.stored.end()}; }
    std::int64_t storedInt(const std::string& key) const {
        const auto found = store.stored.find(key);
        return found == store.stored.end() || !found->second.IsInteger() ? -1 : found->second.AsInteger();
    }
    std::string storedText(const std::string& key) const {
        const auto found = store.stored.find(key);
        return found == store.stored.end() || !found->second.IsText() ? "<none>" : found->second.AsText();
    }
    // Seeds the store with a record, as an earlier run left it.
    void seed(const Platform::FieldMap& fields) {
        for (const auto& [key, value] : fields) store.stored[key] = value;
    }

    std::chrono::sys_seconds now = At("2026:12:23 12:00"); // a Wednesday
    // Whether this run has fetched the server's time.
    bool clockFetched = true;
    FieldWriteStub store;
    GrantOwners owners;
};

} // namespace Ostrel::Testing
