#pragma once
// SmartDropSides: the game's smart drop and the reference as the digest reads
// them: their kept records, and watchers on what they tell the board.

#include "pieces/SmartDropModel.h"
#include "reference/smartdrop/SmartDropDigest.h"
#include "reference/smartdrop/SmartDropReference.h"

namespace SmartDropSides {

SmartDropDigest::State StateOf(const SmartDropModel& game);
SmartDropDigest::State StateOf(const SmartDropReference& reference);

// Points the side's outlet at `heard` (raises, placements, debug texts).
void Watch(SmartDropModel& game, SmartDropDigest::Heard& heard);
void Watch(SmartDropReference& reference, SmartDropDigest::Heard& heard);

// The digest of either side.
template <class Side>
std::string Digest(const Side& side, const SmartDropDigest::Heard& heard) {
    return SmartDropDigest::Of(StateOf(side), heard);
}

} // namespace SmartDropSides
