#pragma once
// ItemDeliveryManager: the queue of won items that fly to their counters when
// the menu opens. Only the static events other subsystems raise are declared
// so far.

#include "platform/event/Event.h"
#include "shared/Item.h"

#include <memory>

class ItemDeliveryManager {
public:
    // ---- Events -------------------------------------------------------------
    // Puts the item at position index of the queue (the level's coins go
    // behind the star the board queued first).
    using GameInsertItemDelivery = Ostrel::Platform::Event<void(std::shared_ptr<Item> item, int index)>;
    static inline GameInsertItemDelivery OnInsertItemDelivery;
};
