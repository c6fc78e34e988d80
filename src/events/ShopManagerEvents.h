#pragma once
// ShopManagerEvents: the events of ShopManager, the grant hub and the timed
// items (unlimited lives and the three unlimited boosters). The manager
// itself is not built yet; until it attaches, a raise finds no handler and
// does nothing.

#include "platform/event/Event.h"
#include "shared/Enums.h"

#include <cstdint>

namespace Ostrel::Shop {

struct ShopManagerEvents {
    // ---- Events -------------------------------------------------------------
    // Every grant of an item; each manager credits its own kinds (lives go to
    // the time manager).
    using GameUpdateItemQuantity = Platform::Event<void(Enums::Items items, int value)>;
    static inline GameUpdateItemQuantity OnGameUpdateItemQuantity;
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
};

} // namespace Ostrel::Shop
