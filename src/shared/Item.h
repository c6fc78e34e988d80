#pragma once
// Item: one entry of the reward delivery queue, a kind and how many of it.
//
// Held by reference (std::shared_ptr<Item>): when the queue already holds an
// entry of the same kind, a new one is merged into it by adding to its
// amount, so whoever shares the queued entry sees the sum.

#include <cstdint>

#include "shared/Enums.h"

class Item {
public:
    // ---- Fields -------------------------------------------------------------

    Ostrel::Enums::Items type;
    // How many; seconds for the timed kinds (TimeLife, BoosterBigBombTime,
    // BoosterBombTime, BoosterRocketTime).
    std::int32_t amount;

    // ---- Construction -------------------------------------------------------

    Item(Ostrel::Enums::Items type_, std::int32_t amount_) : type(type_), amount(amount_) {}
};
