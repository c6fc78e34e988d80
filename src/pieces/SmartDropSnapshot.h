#pragma once
// SmartDropSnapshot: what the board hands the smart drop: its grid as plain
// data, the goal and move counts and the cell lists by kind. Only the board
// rows 0 .. height - 1 are in it; cells are (x = column, y = row from the
// bottom) and every cell list is in column-major order (x, then y).
//
// The smart drop reads it and also writes to it while it decides a refill:
// each chosen colour goes into `type` and onto the colour list of that colour,
// and a special piece counted beside a possible new one is taken off list 10
// (and its kind off the copy of bombTypes the smart drop keeps).
//
// The answers the letter, letter-basket and multi-cell pieces give about
// their own cells are carried here as well (`letters`, `multiDot`), so the
// searches never broadcast.

#include "platform/core/Vector2Int.h"
#include "shared/Enums.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class SmartDropSnapshot {
public:
    using Vector2Int = Ostrel::Platform::Vector2Int;
    using DotType = Ostrel::Enums::DotType;
    using TileKind = Ostrel::Enums::TileKind;

    // ---- Indices of `colors` ---------------------------------------------------
    // 0 .. 5: plain colour dots by DotType value.
    static constexpr int SmartList = 6;           // placeholders
    static constexpr int BasketList = 7;
    static constexpr int MobileBreakableList = 8; // kind Dot still carrying layers
    static constexpr int LetterBasketList = 9;
    static constexpr int SpecialList = 10;        // rockets and bombs
    static constexpr int ListCount = 11;

    // ---- Level -----------------------------------------------------------------
    int width = 0;
    int height = 0;
    int level = 0;
    // The level's colours in the order of its dot templates (the board's
    // boardDotTypes); a chosen colour is placed from the template of the
    // same index.
    std::vector<DotType> boardDotTypes;

    // ---- The record the board sends ------------------------------------------
    bool isSmart = false; // refill snapshot; false: potential check
    std::array<std::vector<Vector2Int>, ListCount> colors;
    std::vector<DotType> type;   // piece kind per cell, Blank without piece
    std::vector<TileKind> kinds; // the tileKind of the piece per cell, Dot without piece
    int totalMission = 0;
    int totalMoves = 0;
    std::vector<DotType> bombTypes; // kind of each cell of list 10, same order
    int totalCombinMission = 0;
    std::array<int, 6> colorCount{};
    bool isAutoMatch = false;

    // ---- Read from the board's tiles and pieces -------------------------------
    std::vector<std::uint8_t> bubbles;  // the tile of the cell holds bubbles
    std::vector<std::string> letters;   // the letter of a letter or letter-basket piece
    std::vector<std::uint8_t> multiDot; // a multi-cell piece claims the cell as its own
    std::vector<std::string> lockTypes; // a lock's side letters

    // ---- Building ----------------------------------------------------------------
    // An empty board of this size: no piece anywhere, no lists.
    static SmartDropSnapshot Empty(int width, int height);
    // Rebuilds lists 0 .. 10, bombTypes and colorCount from the grids by one
    // column-major scan. `layered` marks the pieces of kind Dot that still
    // carry layers (list 8); cells outside it carry none.
    void RebuildLists(const std::vector<std::uint8_t>& layered);

    // ---- Cells -------------------------------------------------------------------
    int Index(int x, int y) const { return x * height + y; }
    int Index(Vector2Int c) const { return c.x * height + c.y; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    DotType TypeAt(Vector2Int c) const { return type[static_cast<std::size_t>(Index(c))]; }
    TileKind KindAt(Vector2Int c) const { return kinds[static_cast<std::size_t>(Index(c))]; }
    bool BubbleAt(Vector2Int c) const { return !bubbles.empty() && bubbles[static_cast<std::size_t>(Index(c))] != 0; }

    // The letter piece's answer about its cell; "1" where no letter stands.
    std::string LetterOf(Vector2Int c) const;
    // The letter basket's answer; "" where no letter basket stands.
    std::string BasketLetterOf(Vector2Int c) const;
    bool MultiDotClaims(Vector2Int c) const;
    std::string LockTypeOf(Vector2Int c) const;
};
