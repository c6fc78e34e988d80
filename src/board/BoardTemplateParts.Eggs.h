#pragma once
// The board's own template parts, for the piece templates built outside
// BoardTemplates.cpp: a piece built as the board's plain pieces are (cell
// collider, ghost holder, lock pictures, match effect) but carrying its own
// piece class, its ghost copy, and the particle bursts the effects use.

#include "shared/Enums.h"

#include <string>
#include <vector>

class Dot;
namespace Ostrel::Platform {
class GameObject;
class ParticleSystem;
struct Vector3;
} // namespace Ostrel::Platform

namespace BoardTemplateParts {

// Adds the piece's component to the template's root and returns it.
using AddPiece = Dot* (*)(Ostrel::Platform::GameObject* root);

// A piece template; a piece that slides with its run gets the ghost copy
// registered as "<name>Ghost" (see BuildGhost).
Ostrel::Platform::GameObject* BuildPiece(const char* name, Ostrel::Enums::DotType dotType,
                                         Ostrel::Enums::TileKind tileKind, const char* art, bool slides,
                                         AddPiece addPiece);
Ostrel::Platform::GameObject* BuildGhost(const std::string& name, const char* art);

// A child object placed at local.
Ostrel::Platform::GameObject* Child(Ostrel::Platform::GameObject* parent, const char* name,
                                    Ostrel::Platform::Vector3 local);
// A one-shot burst of count particles drawn on the effect layer.
Ostrel::Platform::ParticleSystem* Burst(Ostrel::Platform::GameObject* object, const std::string& art, int count,
                                        float lifetime, float speed, float size, float gravity, bool playOnAwake);

// The egg and generator template names a level file may use.
const std::vector<std::string>& EggTemplateNames();

// Piece art is 128 pixels for 0.85 of a cell.
inline constexpr float kPiecePixelsPerUnit = 150.0f;

} // namespace BoardTemplateParts
