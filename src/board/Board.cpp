// Board: state, the event bus, the board's own handlers and small queries.

#include "board/Board.h"

#include "events/InputManagerEvents.h"
#include "events/PopUpManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "platform/input/Input.h"

#include <iterator>

namespace Ostrel::Board {

using Enums::GameStatus;
using Enums::GameType;
using Enums::TileKind;
using InputTouch::InputManagerEvents;
using UserInterface::UIManagerEvents;

// The names repeat the enumerators letter for letter, including the lower-case blank. The switch
// has no default, so a compiler that warns about unhandled enumerators points out a new kind here;
// a value outside the enumeration falls through to the "?" below.
const char* Board::TileKindName(TileKind kind) {
    switch (kind) {
    case TileKind::Dot: return "Dot";
    case TileKind::blank: return "blank";
    case TileKind::Breakable: return "Breakable";
    case TileKind::Empty: return "Empty";
    case TileKind::Box: return "Box";
    case TileKind::SpecialBox: return "SpecialBox";
    case TileKind::Letter: return "Letter";
    case TileKind::LetterBasket: return "LetterBasket";
    case TileKind::Basket: return "Basket";
    case TileKind::Toy: return "Toy";
    case TileKind::Egg: return "Egg";
    case TileKind::Lock: return "Lock";
    case TileKind::Wall: return "Wall";
    case TileKind::ColorBox: return "ColorBox";
    case TileKind::MobileBreakable: return "MobileBreakable";
    case TileKind::MultiDot: return "MultiDot";
    case TileKind::Generator: return "Generator";
    case TileKind::Block: return "Block";
    case TileKind::Monster: return "Monster";
    }
    return "?";
}

// The table is indexed by the enumerator's integer value, so its order must follow the declaration
// of DotType. An enumerator inserted in the middle without its name here shifts every later name
// by one.
const char* Board::DotTypeName(Enums::DotType type) {
    static const char* const names[] = {"Blue",     "Green",    "Orange",       "Purple",  "Red",       "Yellow",
                                        "Bomb",     "Basket",   "Toy",          "Letter",  "LetterBasket",
                                        "Egg",      "Box",      "SpecialBox",   "Lock",    "Wall",
                                        "Smart",    "Blank",    "HorRocket",    "VerRocket", "BigBomb",
                                        "MultiDot", "Empty",    "Generator",    "Block",   "Monster",
                                        "None"};
    const int i = static_cast<int>(type);
    // With 27 names the valid indices are 0 to 26: value 6 gives "Bomb", while -1 or 27 gives "?"
    // instead of reading past the table.
    return i >= 0 && i < static_cast<int>(std::size(names)) ? names[i] : "?";
}

// ---- Lifecycle --------------------------------------------------------------------

void Board::OnEnable() { AttachHandlers(); }

// Mirrors OnEnable, so a disabled board no longer answers events and takes them up again when
// enabled.
void Board::OnDisable() { DetachHandlers(); }

void Board::Start() { StartStep(); }

void Board::Update() {
    if (!debugKeys) return;
    // The shuffle key acts only while the board waits, so it can never start
    // in the middle of a turn.
    if (Platform::Input::GetKeyDown(Platform::Key::Space) && gameType == GameType::Wait) BoardShuffler(true);
    // Needs no Wait check, unlike the shuffle: it only reads the kinds and raises labels, so it
    // changes nothing in a running turn.
    if (Platform::Input::GetKeyDown(Platform::Key::A)) ShowMatchArray();
}

// The handlers are mostly private, and other subsystems reach them only through these attachments.
// Some return a value, such as GetStatus, so the event doubles as a query. Each pair of event and
// method here needs its twin in DetachHandlers.
void Board::AttachHandlers() {
    OnGameType.attach(this, &Board::BoardGameType);
    onCheckType.attach(this, &Board::CheckGameType);
    InputManagerEvents::OnMouseClickDown.attach(this, &Board::HandleFingerDown);
    InputManagerEvents::OnMouseClickUp.attach(this, &Board::HandleFingerUp);
    InputManagerEvents::OnMouseClickOver.attach(this, &Board::CandyThrustFinger);
    InputManagerEvents::OnUpdate.attach(this, &Board::UpdateFunc);
    OnGetMoveCount.attach(this, &Board::GetCurrentMoveCount);
    onAlignSpace.attach(this, &Board::AlignSpaceEnum);
    onToySnapBasket.attach(this, &Board::ToySnapBasket);
    PopUp::PopUpManagerEvents::onSnapToyAnim.attach(this, &Board::ToyFlightStarted);
    onGameCheckToy.attach(this, &Board::CheckToy);
    onGameCheckLetter.attach(this, &Board::CheckLetter);
    OnCheckBubble.attach(this, &Board::CheckBubble);
    OnCheckBreakable.attach(this, &Board::CheckBreakableCount);
    OnCheckMobileBreakable.attach(this, &Board::CheckMobileBreakableCount);
    onCheckJoker.attach(this, &Board::CheckJoker);
    OnGamePotentialLight.attach(this, &Board::SelectDotPotentialLight);
    onWriteFinishedDataBase.attach(this, &Board::WriteFinishedDataBase);
    OnExtraMove.attach(this, &Board::ExtraMove);
    OnAddedCombineBombs.attach(this, &Board::AddedCombinedBombs);
    OnBoardMultiDotDestroy.attach(this, &Board::MultiDotDestroyEvent);
    OnBoardMonsterDestroy.attach(this, &Board::MonsterDestroyEvent);
    OnGenerateWashMachineHit.attach(this, &Board::CheckGeneratorMailBox);
    OnCheckSeaBall.attach(this, &Board::CheckEgg);
    OnCheckBlockMonster.attach(this, &Board::CheckBlockMonster);
    OnLoadMoveCount.attach(this, &Board::LoadMoveCount);
    OnGetStatus.attach(this, &Board::GetStatus);
    OnPotentielMatchPutOff.attach(this, &Board::PotentialMatchPutOff);
    OnJokerTutorialAlignBoard.attach(this, &Board::JokerTutorialAlignBoard);
    OnGloveTutorialSlide.attach(this, &Board::GloveTutorialSlideMechanic);
}

// Each call must name the same event and method as in AttachHandlers. A pair left out here would
// keep its event tied to this board after it is disabled.
void Board::DetachHandlers() {
    OnGameType.detach(this, &Board::BoardGameType);
    onCheckType.detach(this, &Board::CheckGameType);
    InputManagerEvents::OnMouseClickDown.detach(this, &Board::HandleFingerDown);
    InputManagerEvents::OnMouseClickUp.detach(this, &Board::HandleFingerUp);
    InputManagerEvents::OnMouseClickOver.detach(this, &Board::CandyThrustFinger);
    InputManagerEvents::OnUpdate.detach(this, &Board::UpdateFunc);
    OnGetMoveCount.detach(this, &Board::GetCurrentMoveCount);
    onAlignSpace.detach(this, &Board::AlignSpaceEnum);
    onToySnapBasket.detach(this, &Board::ToySnapBasket);
    PopUp::PopUpManagerEvents::onSnapToyAnim.detach(this, &Board::ToyFlightStarted);
    onGameCheckToy.detach(this, &Board::CheckToy);
    onGameCheckLetter.detach(this, &Board::CheckLetter);
    OnCheckBubble.detach(this, &Board::CheckBubble);
    OnCheckBreakable.detach(this, &Board::CheckBreakableCount);
    OnCheckMobileBreakable.detach(this, &Board::CheckMobileBreakableCount);
    onCheckJoker.detach(this, &Board::CheckJoker);
    OnGamePotentialLight.detach(this, &Board::SelectDotPotentialLight);
    onWriteFinishedDataBase.detach(this, &Board::WriteFinishedDataBase);
    OnExtraMove.detach(this, &Board::ExtraMove);
    OnAddedCombineBombs.detach(this, &Board::AddedCombinedBombs);
    OnBoardMultiDotDestroy.detach(this, &Board::MultiDotDestroyEvent);
    OnBoardMonsterDestroy.detach(this, &Board::MonsterDestroyEvent);
    OnGenerateWashMachineHit.detach(this, &Board::CheckGeneratorMailBox);
    OnCheckSeaBall.detach(this, &Board::CheckEgg);
    OnCheckBlockMonster.detach(this, &Board::CheckBlockMonster);
    OnLoadMoveCount.detach(this, &Board::LoadMoveCount);
    OnGetStatus.detach(this, &Board::GetStatus);
    OnPotentielMatchPutOff.detach(this, &Board::PotentialMatchPutOff);
    OnJokerTutorialAlignBoard.detach(this, &Board::JokerTutorialAlignBoard);
    OnGloveTutorialSlide.detach(this, &Board::GloveTutorialSlideMechanic);
}

// ---- Small queries ------------------------------------------------------------------

GameType Board::BoardGameType() { return gameType; }

// A refused Wait is dropped, not queued; PlayCoroutine sets Wait itself when the turn ends. Any
// other type passes even during a turn.
void Board::CheckGameType(GameType type) {
    // A running turn gives the board back at its own end: an effect or a
    // panel that lets go earlier must not open it to presses mid-turn.
    if (type == GameType::Wait && _isTurnRunning) return;
    // The turn loop writes gameType directly instead of coming through here. PlayCoroutine sets
    // Wait while _isTurnRunning is still true, which the test above would refuse.
    gameType = type;
}

// Reads 0 both before the level document arrives and once the moves are spent.
int Board::GetCurrentMoveCount() { return moveCount; }

// Tells whether the level is still being played or already decided; whether the board is busy is
// gameType's concern.
GameStatus Board::GetStatus() { return status; }

// A cell off the grid is not a hole: contains fails first and also keeps the read in range.
// Waiting rows above the visible board count as on the grid.
bool Board::IsBlank(int i, int j) const { return spaceEnum.contains(i, j) && spaceEnum(i, j) == TileKind::blank; }

// Covers six kinds, not only the two named boxes. Wall, Block, Generator and Breakable give false,
// as does a cell off the grid, and a new kind stays false until it is listed here.
bool Board::IsBox(int i, int j) const {
    if (!spaceEnum.contains(i, j)) return false;
    switch (spaceEnum(i, j)) {
    case TileKind::Box:
    case TileKind::SpecialBox:
    case TileKind::Lock:
    case TileKind::ColorBox:
    case TileKind::MultiDot:
    case TileKind::Monster: return true;
    default: return false;
    }
}

// AutomaticMatch calls this before its group search, which reads the neighbours, and PlayCoroutine
// calls it after rebuilding matchArray, so the listeners work from the settled grid. The height
// passed is the visible one, not gridRows, though matchArray also holds the waiting rows.
void Board::SetNeighBours(bool value) {
    onNeighBours.raise(matchArray, spaceArray, levelWidth(), levelHeight(), value);
}

// Clears only the lookup by cell. The pieces stay listed in currentDots, and AlignMatchArray can
// fill the grid again from their positions.
void Board::ResetMatchArray() { matchArray.fill(nullptr); }

// The two objects are tested separately, so a scene that assigns just one of them still has that
// one switched.
void Board::JokerTutorialAlignBoard(bool isActiveted) {
    if (maskHolder) maskHolder->SetActive(isActiveted);
    if (waterEffect) waterEffect->SetActive(isActiveted);
}

// Moves nothing itself; it only sets a flag of the press and slide state.
void Board::ToySnapBasket() { isUp = true; }

// Shows the kinds in spaceEnum, not the pieces in matchArray, so a label tells what the cell is
// rather than which piece lies on it.
void Board::ShowMatchArray() {
    for (int x = 0; x < levelWidth(); ++x) {
        for (int y = 0; y < levelHeight(); ++y) {
            // The loop bounds come from the level and the grid has its own size, so a level set
            // before its grids are built is skipped cell by cell.
            if (!spaceEnum.contains(x, y)) continue;
            UIManagerEvents::onSetDebug.raise(x, y, TileKindName(spaceEnum(x, y)));
        }
    }
}

// For a height of 9 this gives 28 rows: 0 to 8 are visible and 9 to 27 hold waiting pieces.
// Without a level it gives 10, not 0.
int Board::gridRows() const { return 2 * levelHeight() + 10; }

// Zero without a level, so loops over the board's width simply do not run.
int Board::levelWidth() const { return levelSO ? levelSO->width : 0; }

int Board::levelHeight() const { return levelSO ? levelSO->height : 0; }

} // namespace Ostrel::Board
