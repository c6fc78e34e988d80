#pragma once
// UserManagerEvents: the static events of UserManager, which derives from this struct (so
// UserManager::X and UserManagerEvents::X name one event).

#include "platform/event/Event.h"
#include "shared/Enums.h"

#include <functional>
#include <string>

namespace Ostrel::User {

struct UserManagerEvents {
    // ---- Events -------------------------------------------------------------
    using GameGetCurrentCoinCount = Platform::Event<int()>;
    static inline GameGetCurrentCoinCount OnGetCurrentCoinCount;
    // Confirmed add; the coin counter shows the new balance.
    using GameAddCoins = Platform::Event<void(int amount)>;
    static inline GameAddCoins OnAddCoins;
    // Confirmed add; the counter is left to the reward delivery.
    using GameAddCoinsNoVisual = Platform::Event<void(int amount)>;
    static inline GameAddCoinsNoVisual OnAddCoinsNoVisual;
    // Refused when the coins do not cover it.
    using GameSubtractCoins = Platform::Event<void(int amount)>;
    static inline GameSubtractCoins OnSubtractCoins;
    // A purchase paid in coins: subtracts amount as OnSubtractCoins does and
    // tells done whether the write was confirmed (false at once when the
    // coins do not cover it, false when the write fails), so the goods are
    // handed over only once they are paid for.
    using GameSpendCoins = Platform::Event<void(int amount, std::function<void(bool paid)> done)>;
    static inline GameSpendCoins OnSpendCoins;
    using GameGetCurrentStarCount = Platform::Event<int()>;
    static inline GameGetCurrentStarCount OnGetCurrentStarCount;
    using GameAddStar = Platform::Event<void(int amount)>;
    static inline GameAddStar OnAddStar;
    using GameAddStarNoVisual = Platform::Event<void(int amount)>;
    static inline GameAddStarNoVisual OnAddStarNoVisual;
    using GameSubtractStar = Platform::Event<void(int amount)>;
    static inline GameSubtractStar OnSubtractStar;
    // A renovation: subtracts amount as OnSubtractStar does and writes
    // "general/<field>" = text in the same write as the new balance (both
    // live in the "general" document), behind the balance's other changes,
    // so the stars are never spent without what they bought nor the other
    // way round. done(false) at once when the stars do not cover it, and when
    // the write failed.
    using GameSpendStarsWithField = Platform::Event<void(int amount, std::string field, std::string text,
                                                         std::function<void(bool paid)> done)>;
    static inline GameSpendStarsWithField OnSpendStarsWithField;
    // The board: 1 on a win, 0 on a loss.
    using GameUpdateMotivation = Platform::Event<void(int count)>;
    static inline GameUpdateMotivation OnUpdateMotivation;
    using GameGetMotivation = Platform::Event<int()>;
    static inline GameGetMotivation OnGetMotivation;
    // The board when a level starts, with 0.
    using GameInsertIntoGameSeries = Platform::Event<void(int newValue)>;
    static inline GameInsertIntoGameSeries OnInsertIntoGameSeries;
    // The board's finish record, with 1 (won) or 2 (short early game).
    using GameLastIndexChangeGameSeries = Platform::Event<void(int newValue)>;
    static inline GameLastIndexChangeGameSeries OnLastIndexChangeGameSeries;
    // The day change: the series and motivation start over.
    using GameNewDayGameSeries = Platform::Event<void()>;
    static inline GameNewDayGameSeries OnNewDayGameSeries;
    // The board when its scene starts: the two streaks are recomputed.
    using GameUpdateWinLoseSeries = Platform::Event<void()>;
    static inline GameUpdateWinLoseSeries OnUpdateWinLoseSeries;
    using GameSetInputPanelOpen = Platform::Event<bool()>;
    static inline GameSetInputPanelOpen OnSetInputPanelOpen;
    // The Apple sign-in, around its own pause of the app.
    using GameIsKnownPause = Platform::Event<void(bool value)>;
    static inline GameIsKnownPause onIsKnownPause;
    // Declared only: nothing raises or answers it.
    using GameUserGetItemQuantity = Platform::Event<int(Enums::Items item)>;
    static inline GameUserGetItemQuantity OnUserGetItemQuantity;
};

} // namespace Ostrel::User
