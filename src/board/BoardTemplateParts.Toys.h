#pragma once
// BoardTemplateParts: the builders of src/board/BoardTemplates.cpp that the
// templates of the other piece families reuse, so every piece has the same
// children, colliders and effects as the board's own pieces.

#include "pieces/Dot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Vector3.h"
#include "shared/Enums.h"

#include <string>

namespace BoardTemplateParts {

// A piece template named `name`; `make` adds its component (a Dot or a class
// derived from it). A piece that slides takes "<name>Ghost" as its ghost copy.
Ostrel::Platform::GameObject* BuildPiece(const char* name, Ostrel::Enums::DotType dotType,
                                         Ostrel::Enums::TileKind tileKind, const char* art, bool slides,
                                         Dot* (*make)(Ostrel::Platform::GameObject*));
// A ghost copy: child 0 the picture, child 1 the merge flights' glow.
Ostrel::Platform::GameObject* BuildGhost(const std::string& name, const char* art);
// A child object at a local position.
Ostrel::Platform::GameObject* Child(Ostrel::Platform::GameObject* parent, const char* name,
                                    Ostrel::Platform::Vector3 local);

} // namespace BoardTemplateParts
