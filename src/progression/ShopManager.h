#pragma once
// ShopManager: the grant hub and the timed items. Every feature that gives
// the player something raises OnGameUpdateItemQuantity once per item; the
// managers of lives, boosters and jokers credit their own kinds and this one
// credits coins, stars, keys, oranges and the four timed items: unlimited
// lives and unlimited big bombs, bombs and rockets, each a number of seconds
// that runs down with the server clock.
//
// The booster seconds live here ("booster/tbbb", "booster/tbb",
// "booster/tbr"), each key written through a queue of its own so grants,
// saves and the reset go out one at a time from the seconds left when sent.
// Unlimited lives belong to TimeManager, which writes "general/tlife"; this
// manager forwards those grants and mirrors the seconds every tick.
//
// One of the managers that serve both scenes; hears its events only while
// enabled.

#include "backend/UserFieldQueue.h"
#include "events/ShopManagerEvents.h"
#include "platform/cloud/FieldValue.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "shared/Enums.h"

#include <cstdint>
#include <string>

namespace Ostrel::Platform {
class RectTransform;
}

namespace Ostrel::Shop {

class ShopManager : public Platform::Component, public ShopManagerEvents {
public:
    // ---- Fields (seconds left) ------------------------------------------------
    // A copy of TimeManager's unlimited-life seconds, refreshed every tick;
    // 0 until the first tick of the run.
    int currentTimeLife = 0;
    int currentTimeBigBomb = 0;
    int currentTimeBomb = 0;
    int currentTimeRocket = 0;

    // ---- The grant hub ----------------------------------------------------------
    // Timed items, coins, stars, keys and oranges; other kinds belong to
    // other managers.
    void UpdateItemQuantity(Enums::Items items, int value);
    void AddTimeLife(int time);
    void AddTimeBigBomb(int time);
    void AddTimeBomb(int time);
    void AddTimeRocket(int time);
    void AddCoins(int amount);

    // ---- Timed items ------------------------------------------------------------
    // Once per tick: the booster timers run down by `difference` seconds.
    void TimerCalculate(std::int64_t difference, int lifeTimer);
    // "mm:ss", or "hh:mm:ss" from one hour on (whole days are not shown).
    static std::string FormatTimeFromSeconds(int timeDate);
    // The pre-level and fail panels: boosters whose time runs are chosen free.
    void GetCheckBoosterTimer();
    // After TimeManager saved the life timer.
    void SaveBoosterTimer();
    void HandleTimerDataLoaded(const Platform::FieldMap& userData);
    // The administrator reset.
    void ResetData();

    // ---- Coin shop: the buy-three offer and the failed panel (ShopManager.Offer.cpp)
    // The offer open now: kept from when its panel opens until the next one.
    Enums::Items moreBuyItemType = Enums::Items::Life;
    int moreBuyItemAmount = 0; // coins
    // Set in the scene; its close control calls SetPurchaseFailedPanel(false).
    Platform::Ref<Platform::RectTransform> purchaseFailedPanel;
    static constexpr int kMoreItemAmount = 3;

    void SetMoreItemType(Enums::Items items, int price);
    // The offer's buy button: three of the kind once the price is paid.
    void MoreItemBuyButtons();
    // The offer's spending on the play record (jokers, with the moves left)
    // or on the session record (everything else).
    void WriteSpendigswithDB();
    void SetPurchaseFailedPanel(bool isEnableded);
    // Whether an offer's payment waits for the wallet.
    bool IsMoreItemPaymentPending() const { return _moreItemPaymentPending; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // One booster timer: its seconds, key and log text.
    struct Timer {
        int& seconds;
        Backend::UserFieldQueue& queue;
        const char* failure;
    };
    Timer TimerOf(Enums::BoosterType type);
    void AddTime(Enums::BoosterType type, int time);

    bool _moreItemPaymentPending = false;

    Backend::UserFieldQueue bigBombQueue_{*this, "booster", "tbbb", [this] { return currentTimeBigBomb; }};
    Backend::UserFieldQueue bombQueue_{*this, "booster", "tbb", [this] { return currentTimeBomb; }};
    Backend::UserFieldQueue rocketQueue_{*this, "booster", "tbr", [this] { return currentTimeRocket; }};
};

} // namespace Ostrel::Shop
