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
// The coin-shop side (ShopManager.CoinShop.cpp) grants the chests a store
// purchase delivers, through the hub or, for a delivery that must count
// once, item by item through the once-only grant.
//
// One of the managers that serve both scenes; hears its events only while
// enabled.

#include "backend/UserFieldQueue.h"
#include "events/ShopManagerEvents.h"
#include "platform/cloud/FieldValue.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "shared/Enums.h"

#include <array>
#include <cstdint>
#include <functional>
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
    // The once-only grant of the three timed boosters (other owners take
    // their own kinds).
    void GrantItemOnce(Enums::Items items, int value, std::string grantId, std::function<void(bool)> done);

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

    // ---- Coin shop: the chests (ShopManager.CoinShop.cpp) ------------------
    struct Chest {
        int jokerAmount;   // of each of the five jokers
        int boosterTime;   // seconds of each timed booster
        int lifeTime;      // seconds of unlimited lives
        int coinAmount;
    };
    // Chests 0 to 5; the store sells 0 to 3.
    static constexpr std::array<Chest, 6> kChests{{{1, 3600, 0, 2000},
                                                    {1, 3600, 3600, 5000},
                                                    {2, 43200, 3600, 10000},
                                                    {4, 86400, 21600, 25000},
                                                    {10, 259200, 43200, 50000},
                                                    {13, 360000, 64800, 65000}}};
    // Items in a chest's grant order: the five jokers, the three timed
    // boosters, unlimited lives, coins.
    static constexpr int kChestItems = 10;

    // Through the hub: each item's write succeeds or fails on its own.
    // Another chest number grants nothing.
    void SellSpecificChest(int chest);
    void SellChest(int jokerAmount, int boosterTime, int lifeTime, int coinAmount);
    // Once per delivery id: item n of the chest is granted as
    // "<deliveryId>/<n>", so a delivery asked again grants only what has not
    // landed yet. `done(true)` once every item is confirmed, `done(false)`
    // once all have answered and one failed (or for a chest that does not
    // exist).
    void SellSpecificChest(int chest, const std::string& deliveryId, std::function<void(bool)> done);
    void SellChest(int jokerAmount, int boosterTime, int lifeTime, int coinAmount, const std::string& deliveryId,
                   std::function<void(bool)> done);
    // Coins once per delivery id (grant id "<deliveryId>/0").
    void AddCoins(int amount, const std::string& deliveryId, std::function<void(bool)> done);
    static std::string GrantIdOf(const std::string& deliveryId, int item);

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
    // Once per grant id when one is given.
    void AddTime(Enums::BoosterType type, int time, std::string grantId, std::function<void(bool)> done);

    bool _moreItemPaymentPending = false;

    Backend::UserFieldQueue bigBombQueue_{*this, "booster", "tbbb", [this] { return currentTimeBigBomb; }};
    Backend::UserFieldQueue bombQueue_{*this, "booster", "tbb", [this] { return currentTimeBomb; }};
    Backend::UserFieldQueue rocketQueue_{*this, "booster", "tbr", [this] { return currentTimeRocket; }};
};

} // namespace Ostrel::Shop
