#pragma once
// RewardsFixture: what the reward managers meet around them in a test: the
// store's writes (FieldWriteStub), the once-only grant's owners (a grant id
// pays once, across restarts too), a scripted server clock with the
// player's zone offset, and small pictures to tell displays apart.

#include "backend/FieldWriteStub.h"
#include "events/DeviceManagerEvents.h"
#include "events/ShopManagerEvents.h"
#include "events/TimeManagerEvents.h"
#include "platform/render/Sprite.h"
#include "rewards/RewardSO.h"
#include "support/EngineTest.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Ostrel::Testing {

// The owners of the kinds, as the once-only grant promises them: a grant
// whose id landed before is confirmed without paying again. `landed` is
// what the record holds across restarts; `failing` kinds refuse.
struct OnceOwners {
    std::set<std::string> landed;
    std::map<Enums::Items, int> paid;
    std::set<Enums::Items> failing;
    std::vector<std::string> asked;

    OnceOwners() {
        Shop::ShopManagerEvents::OnGrantItemOnce.attach(
            this, [this](Enums::Items type, int amount, std::string id, std::function<void(bool)> done) {
                asked.push_back(id);
                if (failing.count(type)) return done(false);
                if (landed.insert(id).second) paid[type] += amount;
                done(true);
            });
    }
    ~OnceOwners() { Shop::ShopManagerEvents::OnGrantItemOnce.detachAll(this); }
    OnceOwners(const OnceOwners&) = delete;
    OnceOwners& operator=(const OnceOwners&) = delete;
};

// The server clock as the time manager answers it: UTC seconds, whether it
// was fetched in this run, and the player's offset (which may change at a
// daylight-saving instant).
struct ScriptedClock {
    std::int64_t utc = 0;
    bool fetched = true;
    std::function<std::int64_t(std::int64_t utc)> offsetAt = [](std::int64_t) { return 3 * 3600; };

    ScriptedClock() {
        TimeManagerEvents::OnServerTime.attach(this, [this] { return utc; });
        TimeManagerEvents::OnHasServerTime.attach(this, [this] { return fetched; });
        TimeManagerEvents::OnGetUserLocaleTime.attach(this, [this] { return local(); });
        DeviceManagerEvents::OnGetUtcOffset.attach(this, [this] { return std::chrono::seconds{offsetAt(utc)}; });
    }
    ~ScriptedClock() {
        TimeManagerEvents::OnServerTime.detachAll(this);
        TimeManagerEvents::OnHasServerTime.detachAll(this);
        TimeManagerEvents::OnGetUserLocaleTime.detachAll(this);
        DeviceManagerEvents::OnGetUtcOffset.detachAll(this);
    }
    ScriptedClock(const ScriptedClock&) = delete;
    ScriptedClock& operator=(const ScriptedClock&) = delete;

    std::int64_t local() const { return utc + offsetAt(utc); }
    // Sets the clock so that the player's wall clock reads `localSeconds`.
    void setLocal(std::int64_t localSeconds) { utc = localSeconds - offsetAt(localSeconds - offsetAt(localSeconds)); }
    std::chrono::sys_seconds serverTime() const { return std::chrono::sys_seconds{std::chrono::seconds{utc}}; }
};

// Local (or UTC) seconds of a calendar day and time.
inline std::int64_t SecondsOf(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0) {
    using namespace std::chrono;
    const sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    return date.time_since_epoch().count() * 86400LL + hour * 3600LL + minute * 60LL + second;
}

// A catalogue whose pictures are named "item<k>" and "chest<k>".
inline RewardSO NamedPictures() {
    RewardSO pictures;
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>";
    for (int k = 0; k < 17; ++k) pictures.rewardSprites.push_back(Platform::Sprite::FromSvg("item" + std::to_string(k), svg));
    for (int k = 0; k < 5; ++k) pictures.chestSprites.push_back(Platform::Sprite::FromSvg("chest" + std::to_string(k), svg));
    for (int k = 0; k < 5; ++k) pictures.openChestSprites.push_back(Platform::Sprite::FromSvg("open" + std::to_string(k), svg));
    return pictures;
}

} // namespace Ostrel::Testing
