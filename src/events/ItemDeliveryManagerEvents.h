#pragma once
// ItemDeliveryManagerEvents: the events of ItemDeliveryManager, the queue of
// won items that fly to their counters when the menu opens; with no manager
// a raise finds no handler and does nothing.

#include "platform/core/Routine.h"
#include "platform/event/Event.h"
#include "platform/core/Vector3.h"
#include "shared/Item.h"

#include <memory>

namespace Ostrel::Platform {
class Transform;
}

struct ItemDeliveryManagerEvents {
    // ---- Events -------------------------------------------------------------
    // Puts the item at position index of the queue (the level's coins go
    // behind the star the board queued first).
    using GameInsertItemDelivery = Ostrel::Platform::Event<void(std::shared_ptr<Item> item, int index)>;
    static inline GameInsertItemDelivery OnInsertItemDelivery;
    // Queues a won item; an item of a kind already queued adds its amount to
    // the queued one (the board's win: a star, the oranges, a key).
    using GameAddItemDelivery = Ostrel::Platform::Event<void(std::shared_ptr<Item> item)>;
    static inline GameAddItemDelivery OnAddItemDelivery;
    // The routine that flies the queued items to their counters; the raiser
    // runs it (isEvent: raised from an event screen rather than the menu's return).
    using GameShowItemDelivery = Ostrel::Platform::Event<Ostrel::Platform::Routine(bool isEvent)>;
    static inline GameShowItemDelivery OnShowItemDelivery;
    // The routine that flies coins from initPos (under parent) to the coin
    // counter; the raiser runs it. index and order pick the burst's size
    // (isStable: the counter is not raised by the delivery itself).
    using GameShowCoinAnimation = Ostrel::Platform::Event<Ostrel::Platform::Routine(
        int index, int order, Ostrel::Platform::Vector3 initPos, Ostrel::Platform::Transform* parent, bool isStable)>;
    static inline GameShowCoinAnimation OnShowCoinAnimation;
    // The weekly track holds the queue at the oranges it was handed (true)
    // and releases it (false) once it has shown them, on every path.
    using GameStayDelivery = Ostrel::Platform::Event<void(bool value)>;
    static inline GameStayDelivery OnStayDelivery;
};
