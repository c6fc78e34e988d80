#pragma once
// ShopManagerEvents: the events of ShopManager, the grant hub and the timed
// items (unlimited lives and the three unlimited boosters). ShopManager
// derives from this struct.

#include "platform/event/Event.h"
#include "shared/Enums.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Ostrel::Shop {

struct ShopManagerEvents {
    // ---- Events -------------------------------------------------------------
    // Every grant of an item; each manager credits its own kinds (lives go to
    // the time manager).
    using GameUpdateItemQuantity = Platform::Event<void(Enums::Items items, int value)>;
    static inline GameUpdateItemQuantity OnGameUpdateItemQuantity;
    // A grant that must count once however often it is asked for (a store
    // purchase delivered again after a crash): the owner of the kind writes
    // the item with `grantId` in its grant list in one write, or nothing when
    // the list holds the id already. `done(true)` once the write is confirmed
    // (at once for a known id), `done(false)` when it failed (the owner has
    // told the player). Owners: the wallet (Coin, Star), the time manager
    // (Life, TimeLife), the shop (the three timed boosters), the boosters,
    // the jokers, the ticket event (Key) and the weekly track (Orange); the
    // shop refuses other kinds, and Key and Orange while their owner is off.
    using GameGrantItemOnce = Platform::Event<void(Enums::Items items, int value, std::string grantId,
                                                   std::function<void(bool ok)> done)>;
    static inline GameGrantItemOnce OnGrantItemOnce;
    // The one-second tick: the timed boosters run down by `diff` seconds and
    // the shop shows the unlimited-life seconds left.
    using GameShopTimeCalculate = Platform::Event<void(std::int64_t diff, int lifeTimer)>;
    static inline GameShopTimeCalculate OnShopTimeCalculate;
    // After the life timer was saved: the shop saves its timed boosters.
    using GameSaveBoosterTimer = Platform::Event<void()>;
    static inline GameSaveBoosterTimer OnSaveBoosterTimer;
    // The pre-level and fail panels refresh the timed-booster state they show.
    using GameGetCheckBoosterTimer = Platform::Event<void()>;
    static inline GameGetCheckBoosterTimer OnGetCheckBoosterTimer;
    // The more-item panel opened for this item and price (the coin shop
    // buys it).
    using GameBuyMoreItemType = Platform::Event<void(Enums::Items items, int price)>;
    static inline GameBuyMoreItemType OnBuyMoreItemType;
    // A store purchase failed: the purchase-failed panel shows (or hides).
    using GameSetPurchaseFailedPanel = Platform::Event<void(bool value)>;
    static inline GameSetPurchaseFailedPanel OnSetPurchaseFailedPanel;
};

} // namespace Ostrel::Shop
