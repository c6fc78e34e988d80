/*
 * Binds references to a board's private fields and forwards calls to its private methods, so
 * reading or writing through the accessor acts on the board itself. Nothing is copied or owned,
 * and the board must outlive any accessor made for it. The steps run bare, without the turn that
 * normally leads up to them, so a test first sets the state they expect. Before ChooseBomb, for
 * instance, the special piece tests fill firstDot, firstDotStartPos, dotLine and dotColumn and set
 * gameType to Play.
 */
#pragma once
// BoardTestAccess: how the board's own tests reach its working state and
// private steps. The board declares this struct its friend; a test writes
// Inside(board).lightList or Inside(board).CheckWinLose().

#include "board/Board.h"

#include <string>
#include <vector>

namespace Ostrel::Board {

// A new entry must repeat the board's field type exactly, since a plain reference will not bind to
// a converted value. The reference members also mean an accessor can be copied but not assigned.
struct BoardTestAccess {
    explicit BoardTestAccess(Board& board) : b(board) {}
    // Has to stay the first data member: members are initialised in the order they are declared,
    // and the references below bind through it.
    Board& b;

    // A compile-time constant, so a test can ask for it without having a board.
    static constexpr bool developmentBuild = Board::developmentBuild;

    // ---- Working state -------------------------------------------------------
    Enums::Direction& directionType{b.directionType};
    bool& isUp{b.isUp};
    // Inside this namespace the name Board finds the class before the namespace, so Board::Ref and
    // Board::Vector2Int are looked up in the class.
    Board::Ref<Dot>& firstDot{b.firstDot};
    Board::Vector2Int& firstDotStartPos{b.firstDotStartPos};
    ObjectList& dotLine{b.dotLine};
    ObjectList& dotColumn{b.dotColumn};
    ObjectList& gradientList{b.gradientList};
    bool& isLocking{b.isLocking};
    Enums::JokerType& joker{b.joker};
    bool& isSlideAnim{b.isSlideAnim};
    int& _jokerHammer{b._jokerHammer};
    int& _jokerVerRocket{b._jokerVerRocket};
    int& _jokerHorRocket{b._jokerHorRocket};
    int& _jokerSlide{b._jokerSlide};
    int& _jokerShuffle{b._jokerShuffle};
    bool& _isSelectedJoker{b._isSelectedJoker};
    bool& isSlide{b.isSlide};
    Enums::SpecialBombType& specialBombType{b.specialBombType};
    std::vector<int>& dotXList{b.dotXList};
    CellList& destVectorList{b.destVectorList};
    // Holds a merging pair with the tapped cell first and its partner second.
    CellList& checkBombList{b.checkBombList};
    // A test that plays several turns on one board by calling HandOver sets this false before
    // each, as a press would.
    bool& _isAutoMatch{b._isAutoMatch};
    float& _generateWashMachineDelay{b._generateWashMachineDelay};
    float& _seaBallDelay{b._seaBallDelay};
    bool& _isNoMatch{b._isNoMatch};
    CellList& newDotList{b.newDotList};
    bool& isBoardInBomb{b.isBoardInBomb};
    Enums::DotType& mostColorType{b.mostColorType};
    int& mostColorCount{b.mostColorCount};
    CellList& lightList{b.lightList};
    CellList& mergeBombList{b.mergeBombList};
    std::vector<CellList>& combinedBombList{b.combinedBombList};
    bool& isEnterPlayCoroutine{b.isEnterPlayCoroutine};
    int& _stableCount{b._stableCount};
    int& _startTime{b._startTime};
    int& _pauseCount{b._pauseCount};
    int& _extraMove{b._extraMove};
    bool& _isTurnRunning{b._isTurnRunning};
    bool& debugKeys{b.debugKeys};
    // The chain steps add to whatever is already here, so a test clears it before asking for a new
    // list.
    CellList& allBombsList{b.allBombsList};
    int& _explosionsRunning{b._explosionsRunning};
    // The same field tests also write as board->gameType; either way changes the one value.
    Enums::GameType& gameType{b.gameType};
    Platform::Rng& rnd{b.rnd};
    Enums::WallDirection& wallDirection{b.wallDirection};
    int& crossDotCout{b.crossDotCout};

    // ---- Private steps --------------------------------------------------------
    void SetNeighBours(bool value) { b.SetNeighBours(value); }
    void GetCheckWall(bool up) { b.GetCheckWall(up); }
    std::string CheckDirection(Board::Vector2Int vec) { return b.CheckDirection(vec); }
    Board::Vector2Int FindNextTile(int i, int j, int direction) { return b.FindNextTile(i, j, direction); }
    bool IsCheckCrossGravity() { return b.IsCheckCrossGravity(); }
    void CheckAndExecuteCrossGravity() { b.CheckAndExecuteCrossGravity(); }
    void ApplyCrossGravity(Board::Vector2Int at, int value) { b.ApplyCrossGravity(at, value); }
    // The const covers the accessor only; the board behind the reference stays writable.
    float CalculateCrossMovementDelay() const { return b.CalculateCrossMovementDelay(); }
    void ResetMatchArray() { b.ResetMatchArray(); }
    void ShowMatchArray() { b.ShowMatchArray(); }
    void AlignMatchArray(bool isNeighBours, bool isAlignTileKind) { b.AlignMatchArray(isNeighBours, isAlignTileKind); }
    void WriteStartDataBase() { b.WriteStartDataBase(); }
    void WriteFinishedDataBase(std::string status) { b.WriteFinishedDataBase(status); }
    void CheckMatchPotential(bool isSmart) { b.CheckMatchPotential(isSmart); }
    void PotentialDotLight(bool isLight) { b.PotentialDotLight(isLight); }
    // The layered group test sets gameType to Play and directionType to Horizontal before calling
    // this.
    void AutomaticMatch(bool isManuel) { b.AutomaticMatch(isManuel); }
    void ActionDot(Board::Vector2Int vec, bool isBox) { b.ActionDot(vec, isBox); }
    bool CheckBombPathExist(Board::Vector2Int vec) { return b.CheckBombPathExist(vec); }
    void DestroyMergebomb() { b.DestroyMergebomb(); }
    void CheckWinLose() { b.CheckWinLose(); }
    void GetMoveCount() { b.GetMoveCount(); }
    void CheckWashBash(Board::Vector3 target) { b.CheckWashBash(target); }
    void CheckMonsterBlue(Board::Vector3 target) { b.CheckMonsterBlue(target); }
    void CheckBox(Board::Vector3 target) { b.CheckBox(target); }
    void CheckSpecialBox(Board::Vector3 target) { b.CheckSpecialBox(target); }
    void CheckDotColor(Dot* dot, Board::Vector3 target) { b.CheckDotColor(dot, target); }
    void DestroyMultiCell(Dot* cell, bool isAnchor, bool isMonster) { b.DestroyMultiCell(cell, isAnchor, isMonster); }
    void DropAndNewDot() { b.DropAndNewDot(); }
    void CreateEmptySpaces() { b.CreateEmptySpaces(); }
    void BoardShuffler(bool isJoker) { b.BoardShuffler(isJoker); }

    // ---- Special pieces ---------------------------------------------------------
    void ChooseBomb(Dot* bomb) { b.ChooseBomb(bomb); }
    // Names the side of the partner on which the tapped cell lies: (3, 3) against (3, 2) is Top,
    // because y counts upwards. A diagonal or identical cell gives None.
    Enums::Movement DetermineBombPosition(Board::Vector2Int selected, Board::Vector2Int other) {
        return b.DetermineBombPosition(selected, other);
    }
    // The kind comes from the caller, not from the piece in the cell. The chain test asks for
    // BigBomb at (2, 2), where an ordinary piece lies, and gets just that cell.
    void AddBombChecklist(Board::Vector2Int vec, Enums::DotType type) { b.AddBombChecklist(vec, type); }
    // The merge test puts both cells of the pair in checkBombList before this call, which itself
    // names only one of them.
    void AddMergeBombChecklist(Enums::SpecialBombType kind, Board::Vector2Int vec, Enums::Movement position) {
        b.AddMergeBombChecklist(kind, vec, position);
    }
    void TriggerBomb(Dot* obj) { b.TriggerBomb(obj); }
    void TriggerRocket(Dot* obj) { b.TriggerRocket(obj); }
    void TriggerBigBomb(Dot* obj) { b.TriggerBigBomb(obj); }
    void AddSpecialDot(Dot* dot, float x, float y, Enums::Direction direction) { b.AddSpecialDot(dot, x, y, direction); }
    void BombMergeAnim(bool isPunch) { b.BombMergeAnim(isPunch); }
    // The list is passed by plain reference, so whatever the board does to it shows in the
    // caller's list.
    void BigBombMerge(std::vector<Board::Ref<Dot>>& list, const Board::Ref<Platform::GameObject>& bomb) {
        b.BigBombMerge(list, bomb);
    }
    // Starts an explosion routine as the board does: counted until it hands over.
    void StartExplosion(Platform::Routine routine) { b.StartExplosion(std::move(routine)); }
    // With three listed cells and _explosionsRunning at 3, the first two calls leave the turn open
    // and the third spends the single move and empties the list.
    void HandOver(const CellList& cells) { b.HandOver(cells); }
    // This and the routines below are handed back to the test, which passes them to StartExplosion
    // when they should be counted.
    Platform::Routine BombDestroyDots(Bomb* bomb) { return b.BombDestroyDots(bomb); }
    Platform::Routine RocketDestroyDots(Rocket* rocket) { return b.RocketDestroyDots(rocket); }
    Platform::Routine BombPlusDestroyDots(Board::Vector2Int vec, bool isAnim, Enums::Movement position) {
        return b.BombPlusDestroyDots(vec, isAnim, position);
    }
    // Without arguments a routine has only the board's state to work from, so the test must
    // prepare that first.
    Platform::Routine RocketPlusDestroyDots() { return b.RocketPlusDestroyDots(); }
    Platform::Routine SpecialRocketDestroyDots() { return b.SpecialRocketDestroyDots(); }
    Platform::Routine BigBombPlusDestroyDots() { return b.BigBombPlusDestroyDots(); }
    Platform::Routine BigBombDestroyDots(BigBomb* bigBomb) { return b.BigBombDestroyDots(bigBomb); }
    Platform::Routine BigBombBombDestroyDots() { return b.BigBombBombDestroyDots(); }
    Platform::Routine BigBombRocketDestroyDots() { return b.BigBombRocketDestroyDots(); }
    void BigBombDestroyDotsAnim(Dot* dot, Platform::GameObject* effect, Board::Vector2Int bigBombCell) {
        b.BigBombDestroyDotsAnim(dot, effect, bigBombCell);
    }
};

// Returned by value, yet a write through the temporary lasts, because its members refer to the
// board's own fields.
inline BoardTestAccess Inside(Board& board) { return BoardTestAccess(board); }
// The pointer is dereferenced at once, so it must not be null.
inline BoardTestAccess Inside(Board* board) { return BoardTestAccess(*board); }

} // namespace Ostrel::Board
