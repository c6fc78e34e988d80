#pragma once
// Board: the controller of one level in "GameScene", on the scene object
// named "Board". It owns the level's grids, piece lists and goal counters for
// the life of the scene. Pieces, tiles and the other subsystems reach it only
// through its events (events/BoardEvents.h); the scene sets its templates and
// holders, and the state dump reads its level, grids and goal counters. Its
// turn steps and working lists are private to the board's own sources.
//
// Scene layout: the board object's first child holds the tiles, its second
// the pieces (both emptied when the level loads), its last child is hidden
// by the win routine on level 1. Templates and holders are assigned by the
// scene (see BoardTemplates for the game's own).
//
// Grids are indexed [x, y]: the piece, kind and hole grids are
// width x (2 x height + 10), the rows from height up holding new pieces
// waiting to fall; the tile grids are width x height.
//
// Sources by concern, each defining the members under its banner below:
// Board.cpp (handlers, small queries, debug keys), Board.Build.cpp (the start
// step and building a level), Board.Slide.cpp, Board.Turn.cpp,
// Board.Damage.cpp, Board.Bombs.cpp, Board.Explosions.cpp, Board.BigBomb.cpp,
// Board.Gravity.cpp, Board.Hints.cpp, Board.Jokers.cpp, Board.Goals.cpp and
// Board.Records.cpp.

#include "board/LevelSO.h"
#include "events/BoardEvents.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Rng.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector2Int.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Tween.h"
#include "shared/Enums.h"
#include "shared/Grid.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ostrel::Platform {
class Material;
}

class Dot;
class Tile;
class Bomb;
class BigBomb;
class Rocket;

// Pieces and records of the pieces' subsystem that the events carry.
class Potential;
class MultiDot;
class Monster;

namespace Ostrel::Board {

class Board : public Platform::Component, public BoardEvents {
public:
    // ---- Level ----------------------------------------------------------------
    template <class T>
    using Ref = Platform::Ref<T>;
    using GameObject = Platform::GameObject;

    std::shared_ptr<LevelSO> levelSO; // from LevelManager.onSetLevel at load
    Enums::GameType gameType = Enums::GameType::Wait; // Play while busy
    Enums::GameStatus status = Enums::GameStatus::Play;
    int moveCount = 0; // moves left; 0 until the level document arrives

    // ---- Templates (scene) -----------------------------------------------------
    int layerM = 0; // layers hit by the press's ray cast
    Ref<GameObject> stableRewardAnim;
    Ref<GameObject> squareTile1; // the cell tile
    Ref<GameObject> squareTile2; // the second tile of a puzzle level's checkerboard
    // The level's colour-dot templates (colorDots without "EmptyDot") and
    // their DotTypes, same order; built at load.
    std::vector<Ref<GameObject>> dots;
    std::vector<Enums::DotType> boardDotTypes;
    Ref<GameObject> randomDot; // the placeholder new dot (Smart)
    Ref<GameObject> bombs;
    Ref<GameObject> verRockets;
    Ref<GameObject> horRockets;
    Ref<GameObject> bigBombs;
    Ref<GameObject> emptyDotPrefab;
    Ref<GameObject> mask;        // placed on holes and around the board
    Ref<GameObject> maskHolder;  // parent of the masks
    Ref<GameObject> tileHolder;  // moved to depth 10 once the level is built
    Ref<GameObject> waterEffect; // shown and hidden with maskHolder
    std::shared_ptr<Platform::Material> dotMergeMat;

    // ---- Grids (rebuilt when the level loads) ------------------------------------
    Grid<Ref<GameObject>> allTilesA; // tile objects, width x height
    Grid<Ref<Tile>> tileArray;       // tile components, width x height
    BoolGrid spaceArray;             // true on holes
    KindGrid spaceEnum;              // cell kinds; blank marks a hole
    ObjectGrid matchArray;           // pieces by cell
    ObjectList currentDots;          // every live piece, in creation order

    // ---- Goals: counters in Missiontype order but green before red ------------------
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
    int monsterBlueCount = 0;
    bool isToyBasket = false;
    bool isToy = false;
    bool isLetterBasket = false;
    bool isLetter = false;

    // ---- Queries (Board.cpp) ------------------------------------------------------------------
    bool IsBlank(int i, int j) const;
    bool IsBox(int i, int j) const;
    // Enumerator names, as object names and debug labels show them.
    static const char* TileKindName(Enums::TileKind kind);
    static const char* DotTypeName(Enums::DotType type);
    // Rows of the piece, kind and hole grids: 2 x height + 10.
    int gridRows() const;
    int levelWidth() const;
    int levelHeight() const;
    // The cell of a world position: each coordinate to the nearest integer,
    // halves to even.
    static Vector2Int CellOf(Vector3 position);

    // ---- Queries of the slide (Board.Slide.cpp) -------------------------------------------------
    // Whether the piece on a cell moves with the run of a press: holes and
    // fixed cells end a run.
    bool IsSlide(int i, int j) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    // The board's own steps and working state are reached by its tests through
    // tests/board/BoardTestAccess.h.
    friend struct BoardTestAccess;

    // ---- Input (the current press and slide) ------------------------------------
    Enums::Direction directionType = Enums::Direction::Horizontal;
    Enums::Movement movement = Enums::Movement::None;
    bool isUp = false;
    bool isHandleUp = false;
    Ref<Dot> firstDot;
    Vector2Int firstDotStartPos;
    Vector2Int firsDotEndPos;
    Vector2Int firstDotCurrentPos;
    ObjectList dotLine;
    ObjectList dotColumn;
    int lineCount = 0;
    int columnCount = 0;
    Ref<Dot> _firstLineObj;
    Ref<Dot> _firstColumnObj;
    Vector2Int _lineVec;
    Vector2Int _columnVec;
    Ref<GameObject> _firstOBJ;
    Enums::WallDirection wallDirection = Enums::WallDirection::Null;
    bool isTile = true; // tile gradients may show for this press
    ObjectList gradientList;
    ObjectList horList;
    ObjectList verList;
    bool isLocking = false;
    float timeSinceLastAction = 0.0f;
    float previousSpeed = 0.0f;
    bool isTick = false;

    // ---- Joker --------------------------------------------------------------------
    Enums::JokerType joker = Enums::JokerType::Null;
    int _jokerHammer = 0;
    int _jokerVerRocket = 0;
    int _jokerHorRocket = 0;
    int _jokerSlide = 0;
    int _jokerShuffle = 0;
    bool _isSelectedJoker = false;
    bool isSlide = false;
    bool isSlideAnim = false;
    ObjectList _glovePinList;
    Ref<GameObject> _glove;

    // ---- Pass (the current match and refill pass) ----------------------------------
    Enums::SpecialBombType specialBombType = Enums::SpecialBombType::Null;
    ObjectList selectDots;
    std::vector<int> dotXList;
    CellList destVectorList;
    CellList checkBombList;
    bool _isAutoMatch = false;
    float _generateWashMachineDelay = 0.0f;
    float _seaBallDelay = 0.0f;
    bool _isNoMatch = false;
    CellList allBombsList;
    ObjectList newBorn;
    CellList newDotList;
    int crossDotCout = 0;

    // ---- Hints ------------------------------------------------------------------------
    bool isSelectedListBomb = false;
    Enums::DotType mostColorType = Enums::DotType::Blue;
    int mostColorCount = 0;
    bool isBoardInBomb = false;
    CellList lightList;
    CellList mergeBombList;
    std::vector<CellList> combinedBombList;
    bool isShuffler = false;
    bool isEnterPlayCoroutine = false;

    // ---- Records ------------------------------------------------------------------------
    Platform::Rng rnd; // colours of random cells and the board's other draws
    int _stableCount = 0;
    int _startTime = 0;
    int _pauseCount = 0;
    int _extraMove = 0;
    // Set from the start of a turn (a snap, a tap, a joker) to its end; the
    // pre-level booster step and Board.onCheckType reopen input only while
    // it is clear.
    bool _isTurnRunning = false;
    // Toy flights into their baskets not landed yet; a turn that ends while
    // one is in the air leaves its win or loss to the last landing.
    int _toyFlights = 0;
    bool _isEndWaitingForToys = false;

    // Debug keys (space: shuffle, A: cell kinds to the debug labels) are
    // read only in development builds.
#ifdef NDEBUG
    static constexpr bool developmentBuild = false;
#else
    static constexpr bool developmentBuild = true;
#endif
    bool debugKeys = developmentBuild;

    // ---- Handlers and small steps (Board.cpp) ------------------------------------------------
    Enums::GameType BoardGameType();
    void CheckGameType(Enums::GameType type);
    int GetCurrentMoveCount();
    Enums::GameStatus GetStatus();
    // Raises onNeighBours with matchArray, spaceArray, width and height.
    void SetNeighBours(bool value);
    // Empties every cell of matchArray, the waiting rows included.
    void ResetMatchArray();
    void JokerTutorialAlignBoard(bool isActiveted);
    void ToySnapBasket();
    // The A key: every visible cell's kind name to UIManager.onSetDebug,
    // column by column, bottom to top.
    void ShowMatchArray();

    // ---- Building a level (Board.Build.cpp) --------------------------------------------------
    // The start step: runs once, before the board's first frame.
    void StartStep();
    void LoadLevel();
    void LevelClear();
    void LoadLevelDatabase();
    void SetUpArray();
    void GenerateBoardDots();
    void GenerateLevelData();
    void SetLevelInfo();
    void InitialDistribute();
    void CreateMask();
    void GetMissinText();
    void GetCameraAnchor();
    // Delayed start-up steps, called by name.
    void SetupGameplayElements(); // 1 s
    void InitializeBooster();     // 0.5 s, before InitializeTutorial
    void InitializeTutorial();    // 0.5 s
    void InitializeDuck();        // 0.2 s
    void InitGeneratorWash();
    void LoadMoveCount(int dataMoveCount);
    // Rebuilds matchArray from the live pieces' positions (halves to even).
    void AlignMatchArray(bool isNeighBours, bool isAlignTileKind);

    // ---- Event handlers of the turn, goals, hints and records -----------------------------------
    // Attached with the board's other handlers (AttachHandlers).
    void HandleFingerDown();
    void HandleFingerUp(Platform::Vector2 lastMovement, Enums::Direction direction, float isMoving, bool isTap);
    void CandyThrustFinger(Platform::Vector2 start, Platform::Vector2 current, Enums::Direction direction,
                           Enums::Movement move);
    void UpdateFunc(Enums::Direction direction, float speed, Platform::Vector2 position);
    void AlignSpaceEnum(int x, int y);
    void ToyFlightStarted(Platform::Vector2 snapVec, Platform::Vector2 startVec);
    void CheckToy(Vector3 target);
    void CheckLetter(Vector3 target);
    void CheckBubble(Vector3 target);
    void CheckBreakableCount(Vector3 target);
    void CheckMobileBreakableCount(Vector3 target);
    void SelectDotPotentialLight(std::vector<Potential>& potentials);
    void WriteFinishedDataBase(std::string status);
    void ExtraMove(int amount);
    void AddedCombinedBombs(CellList& vecs);
    void MultiDotDestroyEvent(MultiDot* dot);
    void MonsterDestroyEvent(Monster* dot);
    void CheckGeneratorMailBox(Vector3 target);
    void CheckEgg(Vector3 target);
    void CheckBlockMonster(Vector3 target);
    void PotentialMatchPutOff();
    // Start-step hooks of the hints and the records.
    void CheckMatchPotential(bool isSmart);
    void PotentialDotLight(bool isLight);
    void WriteStartDataBase();

    // The 29 handlers, attached in this order and detached in the same order.
    void AttachHandlers();
    void DetachHandlers();

    // ---- Called by the refill, built with the slide and the turn ----------------------------------
    void SetInitPositions();          // every piece's cell from its position
    void DeleteGhostDot();            // a slide's ghost copies go
    void DestroyMergebomb();          // merged special pieces left on the board go
    void AutomaticMatch(bool isManuel); // a match pass; true for a cascade pass

    // ---- Gravity and refill (Board.Gravity.cpp) ------------------------------------------------
    // Moves a piece's world position over `duration`: the piece is reached
    // through a Ref and the tween is keyed to its transform, so the pieces'
    // own tween kill still finds it. The refill's falls and the shuffle use it.
    static Platform::Tween MovePiece(Platform::GameObject* piece, Platform::Vector3 end, float duration);
    // The board a move's end continues its pass on: none once the board is
    // gone or inactive (its scene torn down mid-turn, as when the game
    // quits), so the turn ends with it instead of starting routines there.
    static Board* Continuing(const Ref<Board>& self);
    // A refill pass: placeholders above the emptied columns, the move spent,
    // the columns compacted, the new dots coloured by the smart drop, the
    // fall animated, then the next match pass. Ignored once the level ended.
    void DropAndNewDot();
    void RemoveEmpty();
    void CheckDest();
    void NewDots();
    Platform::Routine DecreaseColumnAndLine();
    // Cuts column i into segments between fixed cells and compacts each;
    // isDecrease: the refill pass (tables only), else a diagonal refill
    // (tables and screen). The piece of maxVec ends the step.
    void FindAndGroupSpaces(std::vector<CellList>& mArray, int i, int counter, Vector2Int maxVec, bool isDecrease);
    void GravityColumnParts(CellList& gravityList, Vector2Int max, bool isDecrease);
    void DOGravity();
    void CheckIsCrossOrIsEndDecrease();
    void EndDecrease();
    void ClearMatched();
    // Empty-cell placeholders where nothing could refill (a turn without match).
    void CreateEmptySpaces();
    int DetermineEmptyLocations() const;
    // Spends the player's move, except in a cascade, a joker's pass or a
    // puzzle level.
    void GetMoveCount();
    // Cell tests: kinds from spaceEnum, pieces from matchArray.
    bool IsEmpty(int i, int j) const;
    bool IsBreakable(int i, int j) const;
    bool IsBasket(int i, int j) const;
    bool IsWall(int i, int j) const;
    bool IsGenerator(int i, int j) const;
    bool IsBlock(int i, int j) const;
    bool IsToy(int i, int j) const;
    bool IsLetter(int i, int j) const;
    bool IsEgg(int i, int j) const;
    bool IsDecrease(int i, int j) const;    // a falling piece may stop here
    bool IsRowDecrease(int i, int j) const; // the piece here may fall
    bool IsStaticBlocker(int i, int j) const;
    bool IsSpecialBombDestroy(int i, int j) const;
    bool IsShuffle(int i, int j) const;
    bool IsCoordinateInMapZero(int i, int j) const;
    // Diagonal refill of the cells under fixed cells, one slide at a time.
    bool IsCheckCrossGravity();
    // An empty cell under a fixed cell: the only kind a diagonal slide fills.
    bool IsCrossCandidate(int x, int y);
    void CheckAndExecuteCrossGravity();
    std::string CheckDirection(Vector2Int vec);
    Vector2Int FindNextTile(int i, int j, int direction);
    bool IsNextTileDot(int i, int j, int direction);
    bool IsBoxExists(Vector2Int vec);
    void ApplyCrossGravity(Vector2Int callingCandyPos, int value);
    void DoCrossGravity(GameObject* candyGO, Vector2Int targetPos, bool isTopOpen, int value);
    void CompleteDoCrossGravity(GameObject* candyGO, Vector2Int targetPos, bool isTopOpen, int value);
    void CreateAndApplyNewDotGravity(int xPosition);
    float CalculateCrossMovementDelay() const;
    void DoScaleGravity(GameObject* candyGO);

    // ---- Potentials, hints and shuffle (Board.Hints.cpp) --------------------------------------
    // The sum of the 19 goal counters.
    int CalculateTotalMissionCount() const;
    // Kills the three hint timers without completing them.
    void CancelAllDelayedCalls();
    // Shuffles the movable dots; isJoker: the shuffle joker (also with a
    // special piece on the board).
    void BoardShuffler(bool isJoker);
    // A refill's placeholder at cell becomes a dot of the level's template
    // dotIndex, at the placeholder's on-screen position.
    void PlaceSmartDot(Vector2Int cell, int dotIndex);

    // ---- The slide, the release and the snap (Board.Slide.cpp) ----------------------------------
    // A position's cell wrapped into the board: nearest(p + size) rem size.
    Vector2Int WrappedCell(Vector3 position) const;
    // Ends a gesture: walls restored, cells from positions, grid rebuilt.
    void ResetValues();
    void GetCheckWall(bool up);
    // Gathers the column and row runs of the pressed cell and their ghosts.
    void AlignColumnAndline();
    void AlignColumn();
    void AlignLine();
    void GatherRun(bool isLine);
    bool IsLock(int i, int j, const std::string& ch) const;
    // The lock side pictures of cell (x, y) named with ch, into list.
    void FindLock(ObjectList& list, int x, int y, const std::string& ch);
    bool IsCoordinateInMap(int i, int j) const; // i + 1 < width and j + 1 < height
    void CreateGhostDot();
    void SetDif();
    // Each frame: the run placed around the pressed piece; the snap once released.
    void SlideLine();
    void SlideColumn();
    void SlideRun(bool isLine);
    void CandyHaptic(float val, Enums::Direction dir, float speed);
    void PlaySlideSounds(float speed);
    void TileGradientSelect(ObjectList& list);
    void DeleteTileGradient();
    void SelectedListFindBomb(ObjectList& list);
    void GetLockDot(ObjectList& list);
    void Throw(Dot* pressed, Platform::Vector2 lastPos, Enums::Direction direction, float vel);
    // A release that starts no snap ends its gesture at once.
    void EndGesture();
    void StartSnap(bool isLine);
    void EndSnap(bool isLine);
    void SetLineSnap();
    void SetColumnSnap();
    void SnapRun(bool isLine);
    // Opens every match pass: baskets take the toys and letters above them.
    void BasketCatchToy();
    // End of a turn without a match: a puzzle level spends its move, other
    // levels slide the move back.
    void NoMatch();

    // ---- Turn loop (Board.Turn.cpp) ------------------------------------------------------------
    // The pass's groups become cells to destroy; then DestroyDots starts.
    void SetDestlist();
    // Destroys the pass's cells and hands over to the refill; with nothing to
    // destroy (and no slide joker) it ends the turn.
    Platform::Routine DestroyDots();
    // The end of a turn after NoMatch: lists cleared, win or loss decided,
    // empty cells filled, then PlayCoroutine. Also ends a turn whose refill
    // was refused because the level is over, so no turn stays busy.
    void FinishTurn();
    // The board back to the player 0.5 s later: Wait, cover lowered.
    Platform::Routine PlayCoroutine();
    void SetDotLayers();
    // A generator in the cell takes a hit, staggered 0.01 s after the last.
    void HandleTileInteractions(int x, int y);
    // The level's end decides between win, loss and play on (Board.Goals.cpp).
    void CheckWinLose();

    // ---- Cell damage (Board.Damage.cpp) --------------------------------------------------------
    // One hit on cell vec (explosions, jokers); isBox goes to DotRemove.
    void ActionDot(Vector2Int vec, bool isBox);
    // The cell may be hit: on the board, holding a piece, not a stop kind.
    bool CheckBombPathExist(Vector2Int vec);
    void DotRemove(GameObject* piece, bool isBoxDestroy, bool isDestGrass);
    // Peels a layer or removes a bare piece; isBox: a matched plain piece
    // damages its neighbours; delay: seconds before the object goes.
    void DestroyDot(Dot* dot, bool isBox, float delay, bool isDestGrass);
    void BoxDestroy(Dot* dot, bool isSpecialDotMatch);
    // Goal counts of pieces the damage removes: counter down, icon sent.
    void CheckDotColor(Dot* dot, Vector3 target);
    void CheckBox(Vector3 target);
    void CheckSpecialBox(Vector3 target);
    // Special pieces from big groups and the red-group collectibles.
    void AddSpecialDot(Dot* dot, float x, float y, Enums::Direction direction);
    void SetStableAnimPrefab(Platform::Vector2 pos, int amount);
    // Flying copies of a group's members, one per member, in group order.
    ObjectList CreateBombAnimations(Dot* dot);
    // The first member touching a special piece, else the middle member.
    Platform::Vector2 FindBombNeigPosition(Dot* dot, Platform::Vector2 defaultPos);
    void AddRocket(float x, float y, Enums::Direction direction, ObjectList& copies);
    void AddBomb(float x, float y, ObjectList& copies);
    void AddBigBomb(float x, float y, ObjectList& copies);
    // The special piece of template original at (x, y), its copies flying
    // to it; without a template or a cell for it the copies go at once.
    void PlaceSpecial(const Ref<GameObject>& original, float x, float y, ObjectList& copies);
    // The new special piece at (x, y), at scale zero until its copies arrive.
    GameObject* CreateBomb(GameObject* original, float x, float y);
    void MoveAndDestroyDots(ObjectList& copies, Platform::Vector2 targetPos, GameObject* piece);
    // A special piece goes off: marked leaving, its explosion started (its
    // first step runs at once), then the piece removed.
    void TriggerBomb(Dot* obj);
    void TriggerRocket(Dot* obj);
    void TriggerBigBomb(Dot* obj);

    // ---- Special-piece taps, merges and chains (Board.Bombs.cpp) ------------------------------------
    // The tap on a special piece: back to its cell in 0.25 s, then
    // ChooseBomb. False when the release ends here (a tutorial step that
    // only disarms the slide joker).
    bool TapSpecial(Dot* pressed);
    // Fires a tapped (or hammered) special piece alone or merged with its
    // strongest special neighbour; firstDot and firstDotStartPos are set.
    void ChooseBomb(Dot* bomb);
    // Where the tapped piece lies relative to its partner.
    Enums::Movement DetermineBombPosition(Vector2Int selectedBomb, Vector2Int otherBomb);
    // The chain lists: every special piece an explosion will set off,
    // through chains, is listed in allBombsList before the first blast.
    void AddBombChecklist(Vector2Int vec, Enums::DotType bombType);
    void AddMergeBombChecklist(Enums::SpecialBombType kind, Vector2Int vec, Enums::Movement bombPlusPosition);
    // A cell a blast will reach: listed, with its own chain, when it holds
    // an unlisted special piece that may be hit.
    void ChainCell(Vector2Int cell);
    // A merge's partner flies into the tapped piece; isPunch punches it.
    void BombMergeAnim(bool isPunch);
    // The partner's cell becomes the first new piece of a big-bomb merge.
    void BigBombMerge(std::vector<Ref<Dot>>& newBombList, const Ref<GameObject>& bomb);
    // Starts an explosion routine, counted until its hand-over.
    void StartExplosion(Platform::Routine routine);
    // The end of every explosion: its cells leave allBombsList, and the last
    // routine still running in the turn starts the one refill.
    void HandOver(const CellList& cells);
    // A tap turn that set nothing off: the board back to the player, no move spent.
    void EndTapTurn();
    int _explosionsRunning = 0; // explosion routines started and not yet handed over

    // ---- Explosion patterns (Board.Explosions.cpp) ------------------------------------------------
    // Each routine's first step runs inside the call that starts it; the
    // pieces they are given may be gone after that first step.
    Platform::Routine BombDestroyDots(Bomb* bomb);
    Platform::Routine RocketDestroyDots(Rocket* rocket);
    Platform::Routine BombPlusDestroyDots(Vector2Int vec, bool isAnim, Enums::Movement bombPosition);
    Platform::Routine RocketPlusDestroyDots();
    Platform::Routine SpecialRocketDestroyDots();
    Platform::Routine BigBombPlusDestroyDots();

    // ---- Big-bomb colour explosions (Board.BigBomb.cpp) ------------------------------------------
    Platform::Routine BigBombDestroyDots(BigBomb* bigBomb);
    Platform::Routine BigBombBombDestroyDots();
    Platform::Routine BigBombRocketDestroyDots();
    // The two merges' common run: isRocket makes rockets, else bombs.
    Platform::Routine BigBombConvertDots(bool isRocket);
    // One removed dot's copy flying into the big bomb's effect, or to the
    // big bomb's cell when no effect shows.
    void BigBombDestroyDotsAnim(Dot* dot, GameObject* effect, Vector2Int bigBombCell);
    Platform::Routine CheckProximity(Ref<GameObject> copy, Ref<GameObject> effect);

    // ---- Jokers (Board.Jokers.cpp) --------------------------------------------------------------
    // Board.onCheckJoker: arms the joker for the next touch, refused while a
    // move resolves; the shuffle fires at once and shuffles 2.5 s later.
    void CheckJoker(Enums::JokerType type);
    void JokerShuffle();
    // The joker step of a press, once the pressed piece and its cell are
    // known. False when the touch is refused (a basket, toy, letter or wall
    // under an armed joker): the joker stays armed and the press ends.
    bool Joker();
    bool IsJokerRefused(Vector2Int cell) const;
    // The hammer and the sweeps make the board busy for their turn.
    void BeginJokerTurn();
    // The rocket shown for 0.2 s where a sweep enters the board.
    void ShowSweepRocket(const Ref<GameObject>& original, Vector3 at);
    // 1.8 s after the touch: a special piece goes off as if tapped, any
    // other piece goes through the destroy step.
    void JokerHammerHit(const Ref<Dot>& target, Vector2Int cell);
    // The sweep's cell and the special pieces on its line, as pending explosions.
    void AddJokerChecklist(Vector2Int vec, Enums::RocketType type);
    // The brush along a row or the shower down a column; counted as one of
    // the turn's explosions, so it hands over like one.
    Platform::Routine JokerRocketDestroyDots(Enums::Direction direction, Vector2Int pos);
    // The slide joker's glove, pins, tile shine and shake, once a slide.
    void SlideJokerAnim(ObjectList& list);
    void FollowFingerWithGlove(Enums::Direction direction, Platform::Vector2 finger);
    // The glove goes and the pins hit once the run settled; a running
    // lesson keeps the pins hidden until its slide lands.
    void StopSlideJokerAnim(ObjectList& list, bool isTutorial);
    Platform::Routine NailHitCoroutine(int i, Ref<GameObject> nail);
    // Board.OnGloveTutorialSlide: the lesson's slide ends on its cell or goes back.
    void GloveTutorialSlideMechanic();
    // Runs `call` after `seconds` of real time, unless the board is gone or
    // inactive by then.
    void Later(float seconds, std::function<void(Board&)> call);

    // ---- Goals, moves, win and loss (Board.Goals.cpp) ---------------------------------------------
    // The win: covered, recorded "S", then the rewards, the win panel and
    // the success panel. Its first step runs at once; a second run ends there.
    Platform::Routine WinState();
    void CheckWashBash(Vector3 target);
    void CheckMonsterBlue(Vector3 target);
    // One destroyed cell of a multi-cell piece: the anchor counts the goal
    // (the monster's or the two-by-two piece's), every cell leaves the board.
    void DestroyMultiCell(Dot* cell, bool isAnchor, bool isMonster);

    // ---- Play records (Board.Records.cpp) ---------------------------------------------------------
    // Whether this attempt's start record was written; finish records wait for it.
    bool StartRecordOpened() const;
    // The goals left as "(kind,count)" pairs joined by "-", or "S" for none.
    std::string GetMissionsText() const;
};

} // namespace Ostrel::Board
