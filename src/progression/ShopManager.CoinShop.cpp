// ShopManager: the coin-shop side: chests and the offers bought with coins.

#include "progression/ShopManager.h"

#include "events/UserManagerEvents.h"
#include "platform/core/Log.h"

#include <memory>
#include <utility>

namespace Ostrel::Shop {

using Enums::Items;
using Platform::Log;

namespace {

// The kinds of a chest's items in grant order, with the amount of each.
struct ChestItem {
    Items kind;
    // A number of pieces for jokers and coins, seconds for the timed kinds.
    int amount;
};

// The position in this list becomes the item's number in its grant id: for chest 0, entry 5 is
// 3600 s of big bombs and entry 9 is 2000 coins. Reordering entries would give a repeated delivery
// different ids for the same items.
std::array<ChestItem, ShopManager::kChestItems> ItemsOf(int jokerAmount, int boosterTime, int lifeTime,
                                                        int coinAmount) {
    return {{{Items::JokerHammer, jokerAmount},
             {Items::JokerVertical, jokerAmount},
             {Items::JokerHorizontal, jokerAmount},
             {Items::JokerShuffle, jokerAmount},
             {Items::JokerSlide, jokerAmount},
             {Items::BoosterBigBombTime, boosterTime},
             {Items::BoosterBombTime, boosterTime},
             {Items::BoosterRocketTime, boosterTime},
             {Items::TimeLife, lifeTime},
             {Items::Coin, coinAmount}}};
}

const ShopManager::Chest* ChestOf(int chest) {
    // Checked while still signed, since a negative number cast to size_t would become a huge
    // index.
    if (chest < 0 || chest >= static_cast<int>(ShopManager::kChests.size())) return nullptr;
    return &ShopManager::kChests[static_cast<std::size_t>(chest)];
}

} // namespace

// ===== Chests =====

void ShopManager::SellSpecificChest(int chest) {
    // An unknown chest is passed over silently here, as this overload has no callback to answer
    // through.
    if (const Chest* c = ChestOf(chest)) SellChest(c->jokerAmount, c->boosterTime, c->lifeTime, c->coinAmount);
}

void ShopManager::SellChest(int jokerAmount, int boosterTime, int lifeTime, int coinAmount) {
    for (Items joker : {Items::JokerHammer, Items::JokerVertical, Items::JokerHorizontal, Items::JokerShuffle,
                        Items::JokerSlide}) {
        OnGameUpdateItemQuantity.raise(joker, jokerAmount);
    }
    AddTimeBigBomb(boosterTime);
    AddTimeBomb(boosterTime);
    AddTimeRocket(boosterTime);
    Log::Info(std::to_string(lifeTime));
    // Also for 0: the life timer is written as it stands.
    AddTimeLife(lifeTime);
    User::UserManagerEvents::OnAddCoins.raise(coinAmount);
}

void ShopManager::SellSpecificChest(int chest, const std::string& deliveryId, std::function<void(bool)> done) {
    const Chest* c = ChestOf(chest);
    if (!c) {
        Log::Error("No chest " + std::to_string(chest));
        if (done) done(false);
        return;
    }
    SellChest(c->jokerAmount, c->boosterTime, c->lifeTime, c->coinAmount, deliveryId, std::move(done));
}

void ShopManager::SellChest(int jokerAmount, int boosterTime, int lifeTime, int coinAmount,
                            const std::string& deliveryId, std::function<void(bool)> done) {
    // The delivery's outcome once every item has answered.
    struct Tally {
        // Starts at the full ten before the first grant is raised, so an item that answers
        // immediately cannot bring the count to zero early.
        int waiting = kChestItems;
        bool ok = true;
        std::function<void(bool)> done;
    };
    // Shared by the ten callbacks, which may answer after this function has returned.
    auto tally = std::make_shared<Tally>();
    tally->done = std::move(done);
    Log::Info(std::to_string(lifeTime));
    int n = 0;
    for (const ChestItem& item : ItemsOf(jokerAmount, boosterTime, lifeTime, coinAmount)) {
        // Items with amount 0 are raised as well, such as chest 0's unlimited lives, because the
        // tally counts them. Each item's owner must answer exactly once, or the total never comes
        // out right.
        OnGrantItemOnce.raise(item.kind, item.amount, GrantIdOf(deliveryId, n++), [tally](bool ok) {
            // One failure keeps the result false whatever the later answers say; the caller hears
            // only after the last of them.
            tally->ok = tally->ok && ok;
            if (--tally->waiting == 0 && tally->done) tally->done(tally->ok);
        });
    }
}

void ShopManager::AddCoins(int amount, const std::string& deliveryId, std::function<void(bool)> done) {
    // A single item needs no tally, so its answer goes straight to the caller.
    OnGrantItemOnce.raise(Items::Coin, amount, GrantIdOf(deliveryId, 0), std::move(done));
}

std::string ShopManager::GrantIdOf(const std::string& deliveryId, int item) {
    return deliveryId + "/" + std::to_string(item);
}

} // namespace Ostrel::Shop
