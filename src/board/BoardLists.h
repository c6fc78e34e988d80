#pragma once
// Small list and grid helpers the board's sources share.

#include "pieces/Dot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "shared/Grid.h"

#include <algorithm>

namespace Ostrel::Board::Lists {

// The piece on an entry, or none for an empty or destroyed entry.
inline Dot* PieceOf(const Platform::Ref<Platform::GameObject>& entry) {
    Platform::GameObject* object = entry.get();
    return object ? object->GetComponent<Dot>() : nullptr;
}

inline void RemoveFrom(ObjectList& list, const Platform::GameObject* object) {
    std::erase_if(list, [&](const auto& entry) { return entry.get() == object; });
}

inline bool Contains(const CellList& list, Platform::Vector2Int cell) {
    return std::find(list.begin(), list.end(), cell) != list.end();
}

// Duplicate cells go; the first occurrence of each stays where it was.
inline void MakeDistinct(CellList& list) {
    CellList distinct;
    for (const Platform::Vector2Int cell : list) {
        if (!Contains(distinct, cell)) distinct.push_back(cell);
    }
    list = std::move(distinct);
}

} // namespace Ostrel::Board::Lists
