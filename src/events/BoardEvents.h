#pragma once
// BoardEvents: the static events of Board, which derives from this struct (so
// Board::X and BoardEvents::X name one event).

#include "platform/core/Vector2Int.h"
#include "platform/core/Vector3.h"
#include "platform/event/Event.h"
#include "shared/Enums.h"
#include "shared/Grid.h"

#include <cstdint>
#include <string>
#include <vector>

class Potential;
class MultiDot;
class Monster;

namespace Ostrel::Board {

struct BoardEvents {
    // ---- Events -------------------------------------------------------------
    // The board's bus towards pieces, tiles, the smart drop and the other
    // subsystems' services. Grids and lists travel by reference: handlers
    // such as walls and baskets change them in place.
    using Vector3 = Platform::Vector3;
    using Vector2Int = Platform::Vector2Int;

    // Sets gameType: the booster placement, the settings panel and the
    // shuffle-joker effect hold the board busy and release it.
    using GameCheckType = Platform::Event<void(Enums::GameType type)>;
    static inline GameCheckType onCheckType;
    // Whether the board is busy (Play) or accepts input (Wait); asked by the
    // touch reader every frame.
    using SetGameType = Platform::Event<Enums::GameType()>;
    static inline SetGameType OnGameType;
    // One group of adjacent special pieces found by the smart drop.
    using GameAddedCombineBombs = Platform::Event<void(CellList& vecs)>;
    static inline GameAddedCombineBombs OnAddedCombineBombs;
    // Every live piece recomputes its neighbours.
    using eventNeighBours = Platform::Event<void(ObjectGrid& array, BoolGrid& blank, int w, int h, bool isNeighBours)>;
    static inline eventNeighBours onNeighBours;
    // A slide's ghost copies go: pieces drop them, tiles show their mask child.
    using eventDeleteGhostDot = Platform::Event<void()>;
    static inline eventDeleteGhostDot onDeleteGhostDot;
    // Moves left (asked by the shop's spending log).
    using GameGetMoveCount = Platform::Event<int()>;
    static inline GameGetMoveCount OnGetMoveCount;
    // The tile of cell (a, b) hides its mask child.
    using GameClosedMask = Platform::Event<void(int a, int b)>;
    static inline GameClosedMask onClosedMask;
    // A piece lost its last layer at (x, y): the cell kind is recomputed.
    using GameAlignSpace = Platform::Event<void(int x, int y)>;
    static inline GameAlignSpace onAlignSpace;
    using GameDotDefaultMaterial = Platform::Event<void()>;
    static inline GameDotDefaultMaterial OnDotDefaultMaterial;
    // Every piece except toys stops its running tweens (finger-down).
    using GameDotTweenKill = Platform::Event<void()>;
    static inline GameDotTweenKill OnDotTweenKill;
    // The tile of (TileX, TileY) adds a gradient object to the list.
    using GameTileGradient =
        Platform::Event<void(Enums::Movement movement, int TileX, int TileY, ObjectList& gradients)>;
    static inline GameTileGradient onTileGradient;
    using GameTileShine = Platform::Event<void(int x, int y)>;
    static inline GameTileShine onTileShine;
    using GameTileDefaultMat = Platform::Event<void(int x, int y)>;
    static inline GameTileDefaultMat onTileDefaultMat;
    // A toy or letter entered its basket.
    using GameToySnapBasket = Platform::Event<void()>;
    static inline GameToySnapBasket onToySnapBasket;
    using GameBasketCatchToy =
        Platform::Event<void(ObjectGrid& mArray, ObjectList& currentList, std::vector<int>& xList, CellList& destVec, int h)>;
    static inline GameBasketCatchToy onBasketCatchToy;
    using GameLetterBasketCatchToy =
        Platform::Event<void(ObjectGrid& mArray, ObjectList& currentList, std::vector<int>& xList, CellList& destVec, int h)>;
    static inline GameLetterBasketCatchToy onLetterBasketCatchToy;
    using GameFindBasketTiles = Platform::Event<void(ObjectList& list, KindGrid& sArray, int w, int h)>;
    static inline GameFindBasketTiles onFindBasketTiles;
    using GameLetterFindBasketTiles =
        Platform::Event<void(ObjectList& list, KindGrid& sArray, int w, int h, ObjectGrid& mArray)>;
    static inline GameLetterFindBasketTiles onLetterFindBasketTiles;
    // Goal reports: each carries the world point its icon flies from.
    using GameCheckToy = Platform::Event<void(Vector3 target)>;
    static inline GameCheckToy onGameCheckToy;
    using GameCheckLetter = Platform::Event<void(Vector3 target)>;
    static inline GameCheckLetter onGameCheckLetter;
    using GameCheckBubble = Platform::Event<void(Vector3 target)>;
    static inline GameCheckBubble OnCheckBubble;
    using GameCheckBreakable = Platform::Event<void(Vector3 target)>;
    static inline GameCheckBreakable OnCheckBreakable;
    using GameCheckMobileBreakable = Platform::Event<void(Vector3 target)>;
    static inline GameCheckMobileBreakable OnCheckMobileBreakable;
    // One hit on the bubbles of the tile of (x, y).
    using GameCleanBubbleIfSizeMatches = Platform::Event<void(int x, int y)>;
    static inline GameCleanBubbleIfSizeMatches OnCleanBubbleIfSizeMatches;
    // The joker bar chose or put back a joker.
    using GameCheckJoker = Platform::Event<void(Enums::JokerType type)>;
    static inline GameCheckJoker onCheckJoker;
    using GameCheckWall = Platform::Event<void(ObjectGrid& objects, KindGrid& kinds, int w, int h, bool up)>;
    static inline GameCheckWall onCheckWall;
    // The smart drop's slides that would match.
    using GamePotentialLight = Platform::Event<void(std::vector<Potential>& potentials)>;
    static inline GamePotentialLight OnGamePotentialLight;
    using GameResetSmartBomb = Platform::Event<void()>;
    static inline GameResetSmartBomb onResetSmartBomb;
    // Extra moves bought on the continue panel.
    using GameExtraMove = Platform::Event<void(int amount)>;
    static inline GameExtraMove OnExtraMove;
    // "P", "Q", "R" or "M": the finish record of a level left early.
    using GameWriteFinishedDataBase = Platform::Event<void(std::string status)>;
    static inline GameWriteFinishedDataBase onWriteFinishedDataBase;
    // Totals gathered by broadcast: every handler adds its share.
    using GameCalculateDotCombinMission = Platform::Event<void(int& total)>;
    static inline GameCalculateDotCombinMission OnCalculateDotCombinMission;
    using GameCalculateTileCombinMission = Platform::Event<void(int& total)>;
    static inline GameCalculateTileCombinMission OnCalculateTileCombinMission;
    using GameBombgMergeTileShineEffect = Platform::Event<void(int x, int y)>;
    static inline GameBombgMergeTileShineEffect OnBombgMergeTileShineEffect;
    using GameBombgMergeShineToDefaultEffect = Platform::Event<void()>;
    static inline GameBombgMergeShineToDefaultEffect OnBombgMergeShineToDefaultEffect;
    // The tutorial switches off every piece's collider but those at two cells.
    using GameDotColliderDisableded = Platform::Event<void(Vector2Int vec, Vector2Int secVec)>;
    static inline GameDotColliderDisableded OnDotColliderDisableded;
    using GameDotColliderEnableded = Platform::Event<void()>;
    static inline GameDotColliderEnableded OnDotColliderEnableded;
    // Multi-cell pieces. A piece's cells share one identifier, its anchor's
    // instance identifier (never 0: 0 is a cell no anchor has claimed).
    // Each anchor hands its identifier to the cells it covers: (x, y) is a
    // covered cell. Raised by the anchors while they answer the align event.
    using GameMultiDotSetUniqID = Platform::Event<void(int x, int y, std::uint64_t id)>;
    static inline GameMultiDotSetUniqID OnMultiDotSetUniqID;
    // Raised once a level's pieces stand: every anchor hands out its identifier.
    using GameMultiDotAlignStack = Platform::Event<void(ObjectGrid& arrays)>;
    static inline GameMultiDotAlignStack OnMultiDotAlignStack;
    // One layer off every cell of the piece `id`.
    using GameMultiDotBreakableDetract = Platform::Event<void(std::uint64_t id, bool isBombDemageble)>;
    static inline GameMultiDotBreakableDetract OnMultiDotBreakableDetract;
    // A cell of a wash-bash piece asks the board to remove it (and count the
    // goal when it is the anchor).
    using GameBoardMultiDotDestroy = Platform::Event<void(MultiDot* dot)>;
    static inline GameBoardMultiDotDestroy OnBoardMultiDotDestroy;
    // The same for a monster's cell.
    using GameBoardMonsterDestroy = Platform::Event<void(Monster* dot)>;
    static inline GameBoardMonsterDestroy OnBoardMonsterDestroy;
    // Every cell of the piece `uniqID` leaves the board.
    using GameMultiDotDestroy = Platform::Event<void(std::uint64_t uniqID)>;
    static inline GameMultiDotDestroy OnMultiDotDestroy;
    // Each match pass: every piece may take one hit again.
    using GameDotSetDemagable = Platform::Event<void()>;
    static inline GameDotSetDemagable OnDotSetDemagable;
    // Generators, eggs and blocks.
    using GameGeneratorClosed = Platform::Event<void()>;
    static inline GameGeneratorClosed OnGeneratorClosed;
    using GameInitGenerator = Platform::Event<void()>;
    static inline GameInitGenerator OnInitGenerator;
    using GameGenerateWashMachineHit = Platform::Event<void(Vector3 target)>;
    static inline GameGenerateWashMachineHit OnGenerateWashMachineHit;
    using GameCheckSeaBall = Platform::Event<void(Vector3 target)>;
    static inline GameCheckSeaBall OnCheckSeaBall;
    using GameCheckBlockMonster = Platform::Event<void(Vector3 target)>;
    static inline GameCheckBlockMonster OnCheckBlockMonster;
    using GamePotentielMatchPutOff = Platform::Event<void()>;
    static inline GamePotentielMatchPutOff OnPotentielMatchPutOff;
    // The level document's move count ("mC"), once per level.
    using GameLoadMoveCount = Platform::Event<void(int data)>;
    static inline GameLoadMoveCount OnLoadMoveCount;
    using GameGetStatus = Platform::Event<Enums::GameStatus()>;
    static inline GameGetStatus OnGetStatus;
    // The joker tutorial hides (false) and shows (true) the masks.
    using GameJokerTutorialAlignBoard = Platform::Event<void(bool value)>;
    static inline GameJokerTutorialAlignBoard OnJokerTutorialAlignBoard;
    using GamePlaySlideJokerShake = Platform::Event<void(int x, int y)>;
    static inline GamePlaySlideJokerShake OnPlaySlideJokerShake;
    using GameStopSlideJokerShake = Platform::Event<void()>;
    static inline GameStopSlideJokerShake OnStopSlideJokerShake;
    using GameGloveTutorialSlide = Platform::Event<void()>;
    static inline GameGloveTutorialSlide OnGloveTutorialSlide;
    // A block orders its sprites by its row.
    using GameBlockMonsterSpriteLayer = Platform::Event<void(Platform::GameObject* obj, int y)>;
    static inline GameBlockMonsterSpriteLayer OnBlockMonsterSpriteLayer;
};

} // namespace Ostrel::Board
