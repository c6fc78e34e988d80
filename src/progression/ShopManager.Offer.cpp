// The coin-shop side that sells for coins: the offer of three boosters or
// jokers that opens when a stock is empty, the spending it records, and the
// panel that tells the player a store purchase failed.

#include "progression/ShopManager.h"

#include "events/BoardEvents.h"
#include "events/DataBaseManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "events/UserManagerEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

#include <array>
#include <string>

namespace Ostrel::Shop {

using Enums::Items;
using Platform::Log;
using Platform::Vector3;
using User::UserManagerEvents;
using UserInterface::UIManagerEvents;

namespace {
constexpr float kPopSeconds = 0.08f;
constexpr float kPunchSeconds = 0.25f;
constexpr float kPunch = 0.1f;

// The kinds as the play and session records spell them.
constexpr std::array<const char*, 17> kItemNames{
    "Life",          "TimeLife",      "JokerHammer",        "JokerVertical",   "JokerHorizontal", "JokerShuffle",
    "JokerSlide",    "BoosterBigBomb", "BoosterBomb",       "BoosterRocket",   "BoosterBigBombTime",
    "BoosterBombTime", "BoosterRocketTime", "Coin",         "Key",             "Orange",          "Star"};

std::string NameOf(Items items) {
    const auto index = static_cast<std::size_t>(items);
    return index < kItemNames.size() ? kItemNames[index] : std::to_string(static_cast<int>(items));
}

bool IsJoker(Items items) { return items >= Items::JokerHammer && items <= Items::JokerSlide; }

// The spending of three of `items`: a joker is bought during a level, so it
// goes on the level's play record with the moves left; a booster on the
// session's.
void RecordSpending(Items items) {
    if (IsJoker(items)) {
        const int movesLeft = Board::BoardEvents::OnGetMoveCount.raise();
        DataBaseManagerEvents::OnDBAddSpendingToGames.raise(NameOf(items) + " " + std::to_string(movesLeft));
        return;
    }
    DataBaseManagerEvents::OnDBAddSpendingToSession.raise(NameOf(items));
}
} // namespace

// ===== The buy-three offer =====

void ShopManager::SetMoreItemType(Items items, int price) {
    moreBuyItemType = items;
    moreBuyItemAmount = price;
}

void ShopManager::MoreItemBuyButtons() {
    // One purchase at a time: a second press before the wallet answers would
    // pay twice for one offer.
    if (_moreItemPaymentPending) return;
    const int price = moreBuyItemAmount;
    if (UserManagerEvents::OnGetCurrentCoinCount.raise() < price) {
        Log::Info("No more money");
        UIManagerEvents::OnSetShopMenu.raise(true);
        return;
    }
    if (!UserManagerEvents::OnSpendCoins.hasHandlers()) {
        Log::Warning("No wallet to pay the offer with; nothing bought.");
        return;
    }
    // The items are handed over only once the coins are paid: a refused or
    // failed payment gives nothing and leaves the offer open.
    _moreItemPaymentPending = true;
    const Items items = moreBuyItemType;
    Platform::Ref<ShopManager> self(this);
    UserManagerEvents::OnSpendCoins.raise(price, [self, items](bool paid) {
        if (!self) return;
        self->_moreItemPaymentPending = false;
        if (!paid) return;
        OnGameUpdateItemQuantity.raise(items, kMoreItemAmount);
        RecordSpending(items);
        UIManagerEvents::OnSetMoreItemPanelClosed.raise();
    });
}

void ShopManager::WriteSpendigswithDB() { RecordSpending(moreBuyItemType); }

// ===== Purchase-failed panel =====

void ShopManager::SetPurchaseFailedPanel(bool isEnableded) {
    if (!purchaseFailedPanel) return;
    Platform::Transform* panel = purchaseFailedPanel->transform();
    // A pop still running from the last call would finish over this one.
    Platform::Tween::KillTarget(panel);
    Platform::Ref<Platform::RectTransform> rect = purchaseFailedPanel;
    if (isEnableded) {
        // Shown before it grows, so the pop-in is seen.
        purchaseFailedPanel->gameObject()->SetActive(true);
        Platform::Tween::Scale(panel, Vector3{1.0f, 1.0f, 0.0f}, kPopSeconds)
            .From(Vector3{0.0f, 0.0f, 0.0f})
            .OnComplete([rect] {
                if (!rect) return;
                Platform::Tween::PunchScale(rect->transform(), Vector3{kPunch, kPunch, 0.0f}, kPunchSeconds,
                                            {.vibrato = 10, .elasticity = 1.0f});
                rect->gameObject()->SetActive(true);
            });
        return;
    }
    Platform::Tween::Scale(panel, 0.0f, kPopSeconds)
        .From(1.0f)
        .SetEase(Platform::Ease::InBack)
        .OnComplete([rect] {
            if (rect) rect->gameObject()->SetActive(false);
        });
}

} // namespace Ostrel::Shop
