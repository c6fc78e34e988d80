#pragma once
// LevelSO: the data asset in which a designer defines one level. The level
// list of LevelManager holds one per level; the board builds its grid from
// it and the camera manager frames the board by its camera values.
//
// Only the size and the camera framing are declared so far; the board adds
// the flags, goal counts, designed cells and colour-dot templates.

class LevelSO {
public:
    // ---- Size ---------------------------------------------------------------
    int level = 0;  // 1 for the first level
    int width = 0;  // columns, at most 16
    int height = 0; // rows
    int difficultyScore = 50; // design-time only; the level document's value is used

    // ---- Camera framing -------------------------------------------------------
    // Orthographic half-width and camera x, y for screens of aspect ratio up
    // to 0.5 (tall phones) ...
    float camAnchor = 4.6f;
    float camX = 4.0f;
    float camY = 5.2f;
    // ... and for wider screens.
    float swCamAnchor = 4.6f;
    float swCamX = 4.0f;
    float swCamY = 5.2f;
};
