#pragma once
// LevelSO: the data asset in which a designer defines one level. The level
// list of LevelManager holds one per level; the board builds its grid from
// it, the camera manager frames the board by its camera values and the smart
// drop reads level, width and height.
//
// Assets are files: one JSON file per level under assets/levels, holding the
// fields below by their names (the cells as 16 column lists "dot0" to
// "dot15", templates by name). A broken file is rejected whole, with an
// error naming the file and the field; nothing of it is loaded.
//
// At run time the asset is read, never written, except for dots and
// dotsArray, which AlignDots rebuilds from the column lists.

#include "board/DotInfo.h"
#include "events/CameraManagerEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "shared/Enums.h"
#include "shared/Grid.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LevelSO {
public:
    static constexpr int kMaxWidth = 16; // one column list per column
    static constexpr int kColorDotCount = 6;
    // Level documents are named by the level number in five digits.
    static constexpr int kMaxLevel = 99999;
    // A level file is a few KiB; the largest board spelt out cell by cell
    // stays far below this.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    // ---- Size ---------------------------------------------------------------
    int level = 0;  // 1 for the first level, at most kMaxLevel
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
    // The values above with the height, as the game camera takes them.
    Ostrel::Cam::LevelCamera CameraFraming() const { return {camAnchor, camX, camY, swCamAnchor, swCamX, swCamY, height}; }

    // ---- Design-time values (the level document's "mC" and "cC" are used) -----
    int moveCount = 0;
    int coinAmount = 19;
    Ostrel::Enums::LevelDifficulty LevelDifficulty = Ostrel::Enums::LevelDifficulty::Normal;
    // The share of seeds the level tool's headless player must win (0 to 1).
    float verifyMinWinRate = 0.5f;

    // ---- Behaviour flags ------------------------------------------------------
    // Every turn costs one move, a slide that matches nothing stays, the
    // tiles form a checkerboard of two templates.
    bool isPuzzleLevel = false;
    // The pre-level boosters land after the first turn instead of at start.
    bool isLagBooster = false;

    // ---- Goals, in the order of the board's goal counters; 0 = no such goal ---
    int blueCount = 0;
    int redCount = 0;
    int greenCount = 0;
    int orangeCount = 0;
    int purpleCount = 0;
    int yellowCount = 0;
    int breakableCount = 0;
    int mobileBreakableCount = 0;
    int seaBallCount = 0;
    int boxCount = 0;
    int specialBoxCount = 0;
    int toyCount = 0;
    int letterCount = 0;
    int grassCount = 0;
    int washBashCount = 0;
    int glassCount = 0;
    int generatorWashMachineCount = 0;
    int blockMonsterCount = 0;
    int monsterCount = 0; // the MonsterBlue goal

    // ---- Cells ------------------------------------------------------------------
    // By cell (x, y), built by AlignDots; a cell it could not fill is empty.
    Grid<std::optional<DotInfo>> dots;
    // The column lists gathered by AlignDots.
    std::array<std::vector<DotInfo>, kMaxWidth> dotsArray;
    // The designed cells: list k is column k, item j is row j from the bottom.
    std::vector<DotInfo> dot0, dot1, dot2, dot3, dot4, dot5, dot6, dot7, dot8, dot9, dot10, dot11, dot12, dot13,
        dot14, dot15;
    // The colour-dot templates the level may use; an entry named "EmptyDot"
    // is left out of the level's colour set.
    std::array<Ostrel::Platform::Ref<Ostrel::Platform::GameObject>, kColorDotCount> colorDots;

    // ---- Operations ---------------------------------------------------------------
    // Builds dots from the column lists; a missing cell logs
    // "Index out of range: i=x, j=y" and stays empty.
    void AlignDots();
    // Designer operation: 9 blank records onto each of the 16 lists, then AlignDots.
    void SaveLevel();
    // Designer operation: sets the active flag of colorDots[colorIndex];
    // an index outside the array does nothing.
    void ToggleColor(int colorIndex, bool isEnabled);

    // Column list k (0 to 15), the field dot<k>.
    std::vector<DotInfo>& column(int k);
    const std::vector<DotInfo>& column(int k) const;

    // ---- Level files --------------------------------------------------------------
    // Templates are looked up by name in the object-template registry, so
    // the board's templates must be registered first (BoardTemplates).
    // On failure: null, and *error (when given) names the file and the field.
    // A file over kMaxFileBytes, nested deeper than JsonFile allows, or not a
    // regular file is refused before it is parsed.
    static std::shared_ptr<LevelSO> Load(const std::filesystem::path& file, std::string* error);
    // The same from text; `source` names it in errors.
    static std::shared_ptr<LevelSO> Parse(const std::string& text, const std::string& source, std::string* error);
    // Every "*.json" file of the folder, ordered by level number; a broken
    // file is left out and its error appended to *errors, as is a level
    // number used twice (the later file is left out).
    static std::vector<std::shared_ptr<LevelSO>> LoadAll(const std::filesystem::path& folder,
                                                         std::vector<std::string>* errors);
    // The asset as level-file text; Parse reads a valid asset's text back
    // unchanged (the tool that writes new level files uses it).
    std::string ToJson() const;
};
