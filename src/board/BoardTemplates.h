#pragma once
// BoardTemplates: the object templates of the board's own pieces and tiles:
// the six colour dots, the four special pieces (Bomb, HorRocket,
// VerRocket, BigBomb), the empty dot, the placeholder new dot, the blank,
// the box, the special box, a colour box per colour, the two square tiles
// with their edge pieces and borders, and the mask; with them the parts the
// pieces spawn: ghost copies ("<Colour>Ghost"), the breakable covering
// ("BreakableLayers", 1 to kMaxLayers layers), the cleaning, lock and box
// break effects ("BoxBreakEffect0" to "BoxBreakEffect<kMaxLayers>").
//
// Locks and breakable layers are not pieces of their own: a level cell puts
// them on any piece (its lockLevel sides "T", "D", "L", "R" and its
// breakableLevel), so every piece template carries the four lock pictures.
// Each template's root is named as it is registered, which is the name a
// level file uses ("Blue", "EmptyDot").
//
// Register once per engine before level files are loaded (the loader looks
// names up in the registry); Assign fills a board's template fields.

#include <string>
#include <vector>

namespace Ostrel::Board {
class Board;
}

class BoardTemplates {
public:
    BoardTemplates() = delete;

    // Names of the templates registered here that a level file may name.
    static const std::vector<std::string>& LevelTemplateNames();

    // Registers every template above that is not registered yet.
    static void Register();
    static void RegisterEggs(); // eggs and generators
    // The blocks and walls, and their names for the level files.
    static void RegisterBlocks();
    static void AppendBlockNames(std::vector<std::string>& names);
    // The multi-cell pieces' templates (BoardTemplates.Multi.cpp) and their names.
    static void RegisterMultiCell();
    static const std::vector<std::string>& MultiCellTemplateNames();
    // The toy, the basket, the letter and the letter basket (BoardTemplates.Toys.cpp).
    static void RegisterToys();
    static void AppendToyNames(std::vector<std::string>& names);
    // squareTile1, squareTile2, randomDot, emptyDotPrefab, mask, the special
    // pieces' templates and the merge copies' material.
    static void Assign(Ostrel::Board::Board& board);

    // Geometry of the tile template, in world units: the edge pieces lie
    // outside the tile, `kEdge` thick; each edge end carries a trigger box
    // of `kEndBox` centred on the tile's corner point, so exactly the ends
    // meeting at one corner point touch.
    static constexpr float kEdge = 0.15625f;
    static constexpr float kEndBox = 0.1f;

    // Most layers a piece can wear: the covering's pictures and a box's planks.
    static constexpr int kMaxLayers = 3;
    // Most bubbles a tile can carry: the tile has a glass picture for 1 to 3.
    static constexpr int kMaxBubbles = 3;
    // The physics layer of the pieces, which the board's press ray looks for.
    static constexpr int kPieceLayer = 6;
};
