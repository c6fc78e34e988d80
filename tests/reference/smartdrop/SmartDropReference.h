#pragma once
// SmartDropReference: the whole smart drop written the slow, plain way, as
// the oracle the game's one must match: the runs and lock letters, every
// rotation of every run on a fresh copy of the grid, plain flood fills, the
// tallies, the colour cards and their points, the colour choice, the
// difficulty score and its log. It shares with the game only the records it
// reads and writes (the snapshot, runs, potentials, cards, matches, tallies)
// and the seeded generator; none of the game's smart-drop code.
//
// The game's decided behaviour is written in too: a group is what the board
// would match (only pieces that join a group join it, only those that spread
// it spread it, none without a plain member), an empty cell ends a run,
// specials leave the specials list by index with their kind, equal card
// points keep the colour order, the log's numbers are written the same on
// every device, and a snapshot that does not hold together changes nothing.

#include "pieces/LockInfo.h"
#include "pieces/Match.h"
#include "pieces/MissionPotential.h"
#include "pieces/Potential.h"
#include "pieces/ShiftedColors.h"
#include "pieces/Smart.h"
#include "pieces/SmartDropSnapshot.h"
#include "pieces/Traverse.h"
#include "platform/core/Rng.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class SmartDropReference {
public:
    using Vector2Int = Ostrel::Platform::Vector2Int;
    using DotType = Ostrel::Enums::DotType;
    using TileKind = Ostrel::Enums::TileKind;
    using Direction = Ostrel::Enums::Direction;
    using SpecialBombType = Ostrel::Enums::SpecialBombType;
    using BombType = Ostrel::Enums::BombType;

    // What the smart drop tells the board and the interface; each may be empty.
    struct Outlet {
        std::function<void(const std::vector<Potential>& potentials)> potentialLight;
        std::function<void(std::vector<Vector2Int>& pair)> addedCombineBombs;
        std::function<void(Vector2Int cell, DotType color, int dotIndex)> placeDot;
        std::function<void(const std::string& decision, const std::string& difficulty, const std::string& relief)>
            smartDebug;
    };

    explicit SmartDropReference(std::uint64_t seed) : rnd(seed) {}

    Outlet outlet;

    // ---- The component's fields ------------------------------------------------
    std::vector<Traverse> columnTraverses;
    std::vector<Traverse> rowTraverses;
    std::vector<ShiftedColors> shifteds;
    std::vector<Potential> potentials;
    MissionPotential missionPotential;
    std::vector<Smart> smarts;
    std::vector<Match> matches;
    std::vector<Vector2Int> controlPositions; // origin map of the last arrangement built
    std::vector<DotType> currBombTypes;
    std::vector<DotType> smartDotTypes;
    int currMissionsLeftSingle = 0;
    int currMissionsLeftCombined = 0;
    int currMovesLeft = 0;
    int currMaxMissionsWithOneMove = 0;
    float levelDifficultyScore = 50.0f;
    float playerDifficultyDecision = 50.0f;
    float boardDifficultyScore = 0.0f;
    float difficultyScore = 0.0f;
    float reliefAmount = 0.0f;
    int _boardRun = 1;
    int _boardAutoMatchCount = 0;
    int totalDotCount = 0;
    std::vector<std::string> difficultyScores;
    Ostrel::Platform::Rng rnd;
    long long randomDraws = 0;
    std::vector<std::vector<Vector2Int>> doubleBombsControlList;

    // ---- Snapshot and runs --------------------------------------------------------
    void BoardSmartDrop(SmartDropSnapshot& snapshot);
    const SmartDropSnapshot* snapshot() const { return snap_; }
    void TraverseBoard();
    static std::vector<ShiftedColors> GetAllShiftedColors(const Traverse& run);
    // A copy of the snapshot's type grid, the origin map set to identity.
    std::vector<DotType> CopyDotTypeArray();
    void AssignColorsToPositionsInArray(std::vector<DotType>& grid, const ShiftedColors& shifted,
                                        const std::vector<Vector2Int>& positions);

    // ---- Move potentials ------------------------------------------------------------
    void GenerateShiftedColorsForTraverses();

    // ---- Colour cards and choice ----------------------------------------------------
    void GenerateSmartShiftedTraverses();
    void CategorizeChartInSmart();
    void ChooseColorForSmartMatch();
    void UpdateDotOnBoard(Vector2Int originPos, DotType firstMatchColor, const ColorCard* card);

    // ---- Difficulty -----------------------------------------------------------------
    void CalculateDifficultyScore(bool isUpdate);
    void SetplayerDifficultyDecision(float value);
    void SetLevelDifficultyScore(float score);
    std::vector<std::string> GetDifficultyScoresArray() const { return difficultyScores; }

private:
    // The flood fill's findings for one start cell.
    struct Fill {
        DotType color = DotType::Blue;
        Direction direction = Direction::Vertical;
        std::vector<Vector2Int> group;
        std::array<std::vector<Vector2Int>, 11> lists;
        std::vector<DotType> specialKinds; // in step with list 0
    };
    using Pick = std::pair<DotType, const ColorCard*>;

    // The combination of two special kinds (a merge, or a new piece beside one).
    static SpecialBombType Combine(DotType a, DotType b);

    // Snapshot and runs
    void ApplyLockLetters(std::vector<Traverse>& runs, std::vector<LockInfo>& locks, bool columns);
    int RunIndexHolding(const std::vector<Traverse>& runs, Vector2Int cell) const;

    // Flood fill and potentials
    void ExamineRotations(const Traverse& run, Direction d);
    void FloodFill(const std::vector<DotType>& grid, const ShiftedColors& rotation, const Traverse& run,
                   Vector2Int start, Fill& fill);
    void Visit(const std::vector<DotType>& grid, const ShiftedColors& rotation, const Traverse& run, Vector2Int cell,
               Fill& fill);
    bool BoardWouldMatch(const Fill& fill) const;
    void CheckPotentialBombs(const Fill& fill);
    int AddToMissionPotential(const Fill& fill);
    void SearchNeighborBomb();
    void CountBoardArea(const std::vector<Vector2Int>& cells);
    bool BoardTest(Vector2Int c) const;
    bool CardTest(Vector2Int c) const;

    // Cards
    void WriteCard(Smart& smart, DotType c);
    void ProcessSmartShiftedColorsAndPositions(const Traverse& run, Direction d, DotType c, Vector2Int p,
                                               const std::vector<Vector2Int>& same, ColorCard& card);
    void CreateAndAddSmartMatch(const Fill& fill, const std::vector<Vector2Int>& mapped, Vector2Int target,
                                bool automatic, ColorCard& card);
    void AutoMatchForCard(SmartMatch& m, const Fill& fill, ColorCard& card);
    void PossibleMatchForCard(SmartMatch& m, const Fill& fill, ColorCard& card);
    void DeterminePotentialBombsAndMissions(SmartMatch& m, Direction d);
    int CountCardArea(const std::vector<Vector2Int>& cells) const;
    int CountBoardLine(const std::vector<Vector2Int>& cells);

    // Choice
    Pick HandleOnlyPossibleMatchRelief(const Smart& s);
    Pick HandleTutorialLevelRelief(const Smart& s);
    Pick HandleNegativeRelief(const Smart& s);
    Pick HandleLowRelief(const Smart& s);
    Pick HandleMediumRelief(const Smart& s);
    Pick HandleHighRelief(const Smart& s, int line);
    Pick AntiRepeat(const Smart& s, Pick pick);
    Pick RandomNoMatch(const Smart& s);
    static const ColorCard* FirstWithoutAutoMatch(const Smart& s);

    // Score
    void UpdateScores();

    int RandomIndex(int count);
    bool OnGrid(Vector2Int c) const;
    std::size_t At(Vector2Int c) const;

    SmartDropSnapshot* snap_ = nullptr;
};
