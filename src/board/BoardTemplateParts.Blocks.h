#pragma once
// The parts of the board's own piece templates that the block and wall
// templates are built from (defined in BoardTemplates.cpp).

#include "pieces/Dot.h"
#include "platform/core/ObjectTemplates.h"
#include "shared/Enums.h"

#include <string>

namespace BoardTemplateParts {

// Adds the piece's component to its root.
using PieceComponent = Dot* (*)(Ostrel::Platform::GameObject* root);

// A piece template laid out as every board piece is (sprite, ghost holder,
// empty mask, merge frame, lock sides, match effect, label), carrying the
// component `add` makes. `art` none draws nothing; `slides` gives it the
// ghost template "<name>Ghost" (see BuildGhost).
Ostrel::Platform::GameObject* BuildPiece(const char* name, Ostrel::Enums::DotType dotType,
                                         Ostrel::Enums::TileKind tileKind, const char* art, bool slides,
                                         PieceComponent add);
// The wrap-around copy of a piece drawn with `art`.
Ostrel::Platform::GameObject* BuildGhost(const std::string& name, const char* art);
void RegisterOnce(const std::string& name, Ostrel::Platform::ObjectTemplates::Builder builder);

// Piece art is 128 pixels for 0.85 of a cell.
constexpr float kPiecePixels = 150.0f;

} // namespace BoardTemplateParts
