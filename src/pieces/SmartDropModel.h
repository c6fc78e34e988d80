#pragma once
// SmartDropModel: the smart drop's decisions over a plain snapshot of the
// board, without any scene object. SmartDrop (the scene component) owns one
// and wires it to the board's events.
//
// One snapshot is handled completely in BoardSmartDrop: the movable runs are
// rebuilt, then either every cyclic slide of every run is simulated (the
// potential check: slides that would match, adjacent special pieces), or the
// colour of each placeholder is chosen from colour cards (the refill), and
// both end with the difficulty score. A group is what the board itself would
// match: only pieces that join a group join it, only those that spread it
// spread it, three only in a line, and never without a plain member.
//
// The searches over rotated runs are the costly part; they are the two
// virtual steps below, and SmartDropSearch is their implementation. The
// tests hold the whole of it (runs, potentials, tallies, cards, choice,
// score, log and random draws) to a separate, plainly written reference.
//
// Random draws: every random colour and index comes from `rnd`, seeded when
// the model is created; `randomDraws` counts them, for the tests.

#include "pieces/LockInfo.h"
#include "pieces/Match.h"
#include "pieces/MissionPotential.h"
#include "pieces/PotentialList.h"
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

class SmartDropModel {
public:
    using Vector2Int = Ostrel::Platform::Vector2Int;
    using DotType = Ostrel::Enums::DotType;
    using TileKind = Ostrel::Enums::TileKind;
    using Direction = Ostrel::Enums::Direction;
    using SpecialBombType = Ostrel::Enums::SpecialBombType;

    // What the model tells the board and the interface. Each may be left
    // empty; the component fills them with the events' raises.
    struct Outlet {
        std::function<void(const PotentialList& potentials)> potentialLight;
        // A special piece and the special neighbour it would merge with.
        std::function<void(std::vector<Vector2Int>& pair)> addedCombineBombs;
        // Replace the placeholder at `cell` by a dot of `color`, made from the
        // level's dot template `dotIndex`.
        std::function<void(Vector2Int cell, DotType color, int dotIndex)> placeDot;
        std::function<void(const std::string& decision, const std::string& difficulty, const std::string& relief)>
            smartDebug;
    };

    // One group found from one start cell of one rotation, with what lies
    // around it. Cells are those of the slid arrangement unless named mapped.
    struct Finding {
        Vector2Int start;
        DotType color = DotType::Blue;
        Direction direction = Direction::Vertical;
        int run = -1;     // index in the run list of the direction
        int rotation = 0; // k: each cell holds the content of the cell k before it
        std::vector<Vector2Int> group;  // in the order found
        std::vector<Vector2Int> mapped; // the group as board cells, same order
        // 0 specials (once per adjacent group cell), 1 boxes, 2 blocks and
        // eggs, 3 toys lined up with a basket, 4 colour boxes of the colour,
        // 5 mobile breakables in the group (cards only), 6 breakable group
        // cells, 7 letters lined up with their basket, 8 locks, 9 monsters and
        // multi-cell pieces, 10 generators.
        std::array<std::vector<Vector2Int>, 11> lists;
        std::vector<DotType> specialKinds; // in step with list 0
        int goalCount = 0; // what the tally counted for it

        void Clear() {
            group.clear();
            mapped.clear();
            for (auto& l : lists) l.clear();
            specialKinds.clear();
        }
    };

    explicit SmartDropModel(std::uint64_t seed);
    virtual ~SmartDropModel();
    SmartDropModel(const SmartDropModel&) = delete;
    SmartDropModel& operator=(const SmartDropModel&) = delete;

    Outlet outlet;

    // ---- Runs of the current snapshot --------------------------------------------
    std::vector<Traverse> columnTraverses;
    std::vector<Traverse> rowTraverses;
    std::vector<ShiftedColors> shifteds; // the run being simulated (empty: the search slides runs in place)

    // ---- Results of the current snapshot ---------------------------------------
    PotentialList potentials;
    MissionPotential missionPotential;
    std::vector<Smart> smarts;
    std::vector<Match> matches;
    std::vector<DotType> currBombTypes; // kinds of the specials list, taken off with it
    std::vector<DotType> smartDotTypes; // every colour placed in this refill, in order
    std::vector<std::vector<Vector2Int>> doubleBombsControlList;

    // ---- Totals -------------------------------------------------------------------
    int currMissionsLeftSingle = 0;
    int currMissionsLeftCombined = 0;
    int currMovesLeft = 0;
    int currMaxMissionsWithOneMove = 0; // most goal cells one slide or special could clear
    int totalDotCount = 0;               // plain colour dots in the snapshot

    // ---- Difficulty (kept across snapshots) --------------------------------------
    // The level's score and the player's decision start at 50 until the level
    // service and the player-activity service send theirs.
    float levelDifficultyScore = 50.0f;
    float playerDifficultyDecision = 50.0f;
    float boardDifficultyScore = 0.0f;
    float difficultyScore = 0.0f;
    float reliefAmount = 0.0f;
    int _boardRun = 1;            // dots placed since the last simulation
    int _boardAutoMatchCount = 0; // consecutive snapshots sent during cascades
    std::vector<std::string> difficultyScores; // the log

    Ostrel::Platform::Rng rnd;
    long long randomDraws = 0;

    // ---- Snapshot --------------------------------------------------------------------
    // Handles one snapshot; the model keeps a pointer to it until the next one
    // and writes the chosen colours into it.
    void BoardSmartDrop(SmartDropSnapshot& snapshot);
    const SmartDropSnapshot* snapshot() const { return snap_; }

    // ---- Difficulty -----------------------------------------------------------------
    void SetplayerDifficultyDecision(float value);
    void SetLevelDifficultyScore(float score);
    std::vector<std::string> GetDifficultyScoresArray() const { return difficultyScores; }
    void CalculateDifficultyScore(bool isUpdate);

    // ---- Runs -----------------------------------------------------------------------
    void TraverseBoard();
    // n rotations of a run of n cells; rotation k slides it k cells on.
    static std::vector<ShiftedColors> GetAllShiftedColors(const Traverse& run);
    // The run of the direction holding the cell, or -1; with its index there.
    int RunAt(Direction d, Vector2Int cell) const;
    int IndexInRun(Direction d, Vector2Int cell) const;
    const std::vector<Traverse>& Runs(Direction d) const {
        return d == Direction::Vertical ? columnTraverses : rowTraverses;
    }

    // ---- Potential simulation -----------------------------------------------------
    void GenerateShiftedColorsForTraverses();

    // ---- Placeholders and cards ---------------------------------------------------
    void GenerateSmartShiftedTraverses();
    void CategorizeChartInSmart();
    void ChooseColorForSmartMatch();
    void UpdateDotOnBoard(Vector2Int originPos, DotType firstMatchColor, const ColorCard* card);

    // ---- Colour policy ------------------------------------------------------------------
    // A pick is a colour (None: drawn when placed) and the card it came from,
    // if any; the cards of `smart` must be split and sorted already.
    using Pick = std::pair<DotType, const ColorCard*>;
    Pick RunPolicy(const Smart& smart);
    Pick HandleOnlyPossibleMatchRelief(const Smart& smart);
    Pick HandleTutorialLevelRelief(const Smart& smart); // levels 1 to 20
    Pick HandleNegativeRelief(const Smart& smart);
    Pick HandleLowRelief(const Smart& smart);
    Pick HandleMediumRelief(const Smart& smart);
    Pick HandleHighRelief(const Smart& smart, int line);
    Pick AntiRepeat(const Smart& smart, Pick pick);

    // ---- Group rules (what the board would match) -------------------------------------
    static bool JoinsGroup(TileKind kind);
    static bool SpreadsGroup(TileKind kind);
    static bool StartsGroup(TileKind kind);
    static bool IsSpecial(DotType t) {
        return t == DotType::Bomb || t == DotType::HorRocket || t == DotType::VerRocket || t == DotType::BigBomb;
    }
    static SpecialBombType Combine(DotType a, DotType b);

protected:
    // Whether the move simulation runs again later in this snapshot: a
    // refill reruns it after every new dot on a board of fewer than 20
    // plain dots, and otherwise once five more dots are placed.
    bool SimulatesAgain() const {
        return snap_ && snap_->isSmart && placementsLeft_ > 0 && (totalDotCount < 20 || placementsLeft_ >= 5);
    }
    // Told after the runs of a new snapshot are built, and after a chosen
    // colour is written into the snapshot at a cell, so that a search may
    // keep its own tables in step.
    virtual void SnapshotBegun() {}
    virtual void CellPlaced(Vector2Int /*cell*/) {}
    // Every rotation of run `run` of direction d for the potential search:
    // for each finding that passes AcceptsGroup, call AcceptPotential.
    virtual void ExamineRunForPotentials(int run, Direction d) = 0;
    // Every rotation of the run for colour c at placeholder p; `same` is the
    // list S of same-colour cells (p first) and `sameMark` its cells marked
    // with `sameStamp`. Each match goes through AddSmartMatch.
    virtual void ExamineRunForCard(int run, Direction d, DotType c, Vector2Int p, const std::vector<Vector2Int>& same,
                                   const std::vector<std::uint32_t>& sameMark, std::uint32_t sameStamp,
                                   ColorCard& card) = 0;

    // ---- Shared steps of a finding ----------------------------------------------------
    // The board cell whose piece stands at `cell` in the finding's arrangement.
    Vector2Int Origin(const Finding& f, Vector2Int cell) const;
    // Lists 3 and 7: toys and letters of the rotation lined up with a basket.
    void AddToysAndLetters(Finding& f) const;
    // At least three cells, three only in a line, at least one plain member.
    bool AcceptsGroup(const Finding& f) const;
    // Steps after a slide's group is accepted: the potential, its mobile
    // breakables, the special piece it would make, its goal count.
    void AcceptPotential(Finding& f);
    // The same finding met again in a rerun within the snapshot: its cells
    // are already recorded, so only the potential, the special piece it
    // would make and its goal count are taken again.
    void ReplayPotential(const Finding& f);
    // A group whose cells were all found from an earlier start cell of the
    // same rotation: the same cells around it, so the same goal count, and
    // nothing new to record; only its own order differs.
    void RepeatPotential(Finding& f, int goalCount) {
        f.goalCount = goalCount;
        ReplayPotential(f);
    }
    // Lists 5 (mobile breakables in the group); then the card's match, when
    // the group holds p and passes the rules.
    void AddCardFinding(Finding& f, Vector2Int p, bool automatic, ColorCard& card);

    SmartDropSnapshot* snap_ = nullptr;
    // Per cell: run of each direction (-1 none) and index in it.
    std::vector<int> colRun_, colIdx_, rowRun_, rowIdx_;
    std::vector<std::uint8_t> mobile_;  // the cell is on list 8
    std::vector<std::uint8_t> special_; // the cell is still on list 10
    std::vector<std::uint8_t> colLined_, rowLined_; // the run holds a toy or a letter
    // The toys and letters of a run, each with how many baskets (a toy: any
    // basket, at most one counted; a letter: those of its character) stand in
    // line with every cell it can land on. They never move within a run while
    // a snapshot is decided, so they are worked out once per snapshot.
    struct LinedPiece {
        int from = 0;          // its index in the run
        bool toy = false;      // else a letter
        std::vector<std::uint8_t> homes; // per landing index
    };
    std::vector<std::vector<LinedPiece>> colLinedPieces_, rowLinedPieces_;
    void FindLinedPieces(const Traverse& run, bool across, std::vector<LinedPiece>& out) const;
    // Distinct-cell marks for the inspection lists (reset per snapshot).
    std::vector<std::uint8_t> inStatic_, inMobile_, inToy_, inTile_;

    int W() const { return snap_->width; }
    int H() const { return snap_->height; }
    int Idx(Vector2Int c) const { return c.x * snap_->height + c.y; }
    bool OnGrid(int x, int y) const { return x >= 0 && y >= 0 && x < snap_->width && y < snap_->height; }
    int RandomIndex(int count); // uniform 0 .. count - 1; draws only for count > 0

private:
    void ApplyLockLetters(std::vector<Traverse>& runs, std::vector<LockInfo>& locks, bool columns);
    void IndexRuns();
    void SearchNeighborBomb();
    void CountBoardArea(DotType kind, SpecialBombType pair, bool isPair, Vector2Int a);
    void CheckPotentialBombs(const Finding& f);
    int AddToMissionPotential(const Finding& f);
    void CreateAndAddSmartMatch(const Finding& f, bool automatic, ColorCard& card);
    void DeterminePotentialBombsAndMissions(SmartMatch& m, Direction d);
    int CountBoardLine(Vector2Int v, bool column);
    bool CardCellCounts(int x, int y) const;
    bool BoardCellCounts(int x, int y) const;
    void MatchForCard(SmartMatch& m, const Finding& f, ColorCard& card);
    void WriteCard(Smart& smart, DotType c);
    static const ColorCard* FirstWithoutAutoMatch(const Smart& smart, int* index);
    void UpdateScores();

    std::vector<Traverse> spareRuns_; // storage of runs no longer in use
    // Generation stamps for areas and overlaps.
    std::vector<std::uint32_t> areaMark_;
    std::uint32_t areaStamp_ = 0;
    std::vector<std::uint32_t> sameMark_;
    std::uint32_t sameStamp_ = 0;
    std::uint32_t NextStamp(std::vector<std::uint32_t>& marks, std::uint32_t& stamp);

    // ---- Storage of the card and choice steps ------------------------------------
    // A refill makes a few hundred matches and cards; the last refill's ones
    // are handed back here and lend their buffers to the next, so that a
    // refill rarely allocates. Pooled cards and matches hold no matches and
    // empty lists, only capacity; the pooled copies (of the split sides) keep
    // their old matches, to be copied over.
    std::vector<Smart> spareSmarts_;
    std::vector<ColorCard> spareCards_;
    std::vector<ColorCard> spareCopies_;
    std::vector<SmartMatch> spareMatches_;
    std::vector<Vector2Int> placeholders_; // the placeholders of the refill
    int placementsLeft_ = 0; // placeholders of the refill still to colour after the current one
    std::vector<Vector2Int> same_;         // WriteCard's same-colour cells
    std::vector<int> rowsDone_, columnsDone_;
    std::vector<int> matchOrder_;             // cards with matches, by point
    std::vector<const ColorCard*> sideCards_; // the policy's candidates
    std::vector<Pick> candidates_;
    void RecycleSmarts();     // empties smarts into the pools
    void RecycleCard(ColorCard& card);
    void RecycleMatch(SmartMatch& m);
    Smart& AddSmart(Vector2Int originPos);
    ColorCard& AddCard(std::vector<ColorCard>& cards);
    SmartMatch& AddMatch(std::vector<SmartMatch>& list);
    // A copy of src at the end of cards, made in pooled storage. src only
    // lends its matches while its plain fields are copied.
    ColorCard& AddCopy(std::vector<ColorCard>& cards, ColorCard& src);
    int CountCardCell(int x, int y, std::uint32_t stamp);
};
