#include "pieces/BigBomb.h"

#include "foundation/Helper.h"

#include <algorithm>

using Ostrel::Enums::DotType;

namespace {

bool IsColour(DotType type) {
    return static_cast<int>(type) >= static_cast<int>(DotType::Blue) &&
           static_cast<int>(type) <= static_cast<int>(DotType::Yellow);
}

const Dot* PieceOf(const Ostrel::Platform::Ref<Ostrel::Platform::GameObject>& object) {
    return object ? object->GetComponent<Dot>() : nullptr;
}

} // namespace

void BigBomb::BigBombSelectedDotType(const ObjectList& dotList) {
    for (const auto& neighbour : around) {
        const Dot* piece = PieceOf(neighbour);
        if (piece && IsColour(piece->dotType)) dotTypes.push_back(piece->dotType);
    }
    // Only colours already in the tally take part (this pass only adds to
    // those); the neighbours are on the board too, so they count twice.
    for (const auto& object : dotList) {
        const Dot* piece = PieceOf(object);
        if (piece && std::find(dotTypes.begin(), dotTypes.end(), piece->dotType) != dotTypes.end()) {
            dotTypes.push_back(piece->dotType);
        }
    }
    dotType = Helper::FindMostFrequentItem(dotTypes);
}
