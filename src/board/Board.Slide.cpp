// Board: the slide gesture (press, drag, per-frame run placement and its
// feedback), the release, the snap onto whole cells and the end-of-turn
// slide-back of a move that matched nothing.
//
// Positions wrap inside the run: A rem n keeps the sign of A, and a piece
// placed left of the run's first cell shows through its ghost copy one run
// length to the right.

#include "board/Board.h"

#include "events/HapticManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "events/TutorialManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "foundation/Helper.h"
#include "pieces/BasketSeeker.h"
#include "pieces/Dot.h"
#include "pieces/Wall.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace Ostrel::Board {

using Enums::Direction;
using Enums::GameStatus;
using Enums::GameType;
using Enums::HapticTypes;
using Enums::Movement;
using Enums::SoundType;
using Enums::TileKind;
using Enums::TutorialType;
using Haptic::HapticManagerEvents;
using Platform::Mathf;
using Platform::Tween;
using Platform::Vector2;
using Sound::SoundManagerEvents;
using UserInterface::TutorialManagerEvents;
using UserInterface::UIManagerEvents;

namespace {

// Pieces the press may pick stand on this physics layer.
constexpr int kPieceLayer = 6;
constexpr float kSnapSeconds = 0.1f;
constexpr float kRevertSeconds = 0.15f;
// Shortest stretch of sliding time between two speed comparisons in PlaySlideSounds; the frames in
// between only add up time.
constexpr float kSoundSampleSeconds = 0.2f;
constexpr float kTickZone = 0.3f;
constexpr float kThrowForce = 5000.0f;

// Gives null both for an empty reference and for an object that carries no Dot, so callers need
// one test only. The lists of blocked pieces also hold the sides of locks, and a run's cells may
// hold no piece at all.
Dot* DotOf(const Platform::Ref<Platform::GameObject>& object) {
    return object ? object->GetComponent<Dot>() : nullptr;
}

// Compares by identity, not by cell or kind, so two equal-looking pieces stay distinct.
bool Contains(const ObjectList& list, const Platform::GameObject* object) {
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == object; });
}

// Position within the list, or -1 when the object is absent; SetDif subtracts the result from each
// index.
int IndexOf(const ObjectList& list, const Platform::GameObject* object) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == object) return static_cast<int>(i);
    }
    return -1;
}

// k reduced into 0 .. n - 1.
int Wrap(int k, int n) { return n > 0 ? ((k % n) + n) % n : 0; }

float Truncated(float v) { return std::trunc(v); }

void PlaceAt(Dot* piece, float x, float y) { piece->transform()->setPosition(Board::Vector3{x, y, 0.0f}); }

} // namespace

// ---- The press ---------------------------------------------------------------------

void Board::HandleFingerDown() {
    // A finished level takes no more slides, even while its win routine runs.
    if (gameType == GameType::Play || moveCount == 0 || status != GameStatus::Play) return;

    // Comes first because it still needs the former gesture's firstDot. The gate above has already
    // ruled out a running turn, so this reset cannot arm isSlide for a wall piece as the one in
    // EndSnap does.
    ResetValues();
    PotentialMatchPutOff();
    dotLine.clear();
    dotColumn.clear();
    verList.clear();
    horList.clear();
    // These flags are cleared before the ray is cast, so a press that hits nothing clears them
    // too. What keeps the later drag and frame steps idle in that case is firstDot, which
    // ResetValues has just emptied.
    isUp = false;
    isHandleUp = false;
    // A slide-joker tap's settling marks its glove shown; each slide shows its own.
    isSlideAnim = false;
    _isAutoMatch = false;
    isSelectedListBomb = false;
    // Lets TileGradientSelect place its markers once during this gesture.
    isTile = true;

    Platform::Camera* camera = Platform::Camera::main();
    if (!camera) return;
    Vector3 screen = Platform::Input::mousePosition();
    screen.z = 0.0f;
    const Vector3 world = camera->ScreenToWorldPoint(screen);
    // With a zero direction the ray tests just the point under the finger. The mask layerM may let
    // through objects of other layers, so the layer is checked again before the hit counts as a
    // piece.
    const Platform::RaycastHit2D hit =
        Platform::Physics2D::Raycast(Vector2{world.x, world.y}, Vector2::zero(), Platform::Physics2D::infinity, layerM);
    if (!hit || hit.collider->gameObject()->layer() != kPieceLayer) return;
    Dot* pressed = hit.collider->gameObject()->GetComponent<Dot>();
    if (!pressed) return;

    // Raised before the start cell is read from the transform below, because that cell is the
    // origin for the gathered runs, the drag and the slide-back.
    OnDotTweenKill.raise();
    firstDot = pressed;
    // Outlives firstDot: ResetValues empties firstDot after the snap, while NoMatch still needs
    // the pressed object to slide it back.
    _firstOBJ = pressed->gameObject();
    firstDotStartPos = WrappedCell(pressed->transform()->position());
    firstDotCurrentPos = firstDotStartPos;

    // Must follow the assignment of firstDot, from which it takes the wall.
    GetCheckWall(true);
    // A slide joker left standing by a tap still makes this a joker's turn.
    _isSelectedJoker = isSlide;
    if (!Joker()) {
        // Refused under an armed joker: no run, no snap, no turn.
        EndGesture();
        return;
    }
    // The runs have to be gathered and sorted before SetDif, whose offsets are differences between
    // indexes in those runs.
    AlignColumnAndline();
    SetDif();

    CancelAllDelayedCalls(); // the hint timers wait for the next still board
    isShuffler = false;
    TutorialManagerEvents::OnTutorialFollowTargetDot.raise(pressed->transform());
    // The hammer or a sweep took this touch: nothing of it slides, and the
    // per-frame step must leave the run alone while the joker's turn moves pieces.
    if (gameType == GameType::Play) firstDot = nullptr;
}

Board::Vector2Int Board::WrappedCell(Vector3 position) const {
    // One board length is added before rounding so that a piece slightly left of or below the
    // board still gets a valid cell. With width 6, x = -1 gives 5 and wraps to column 5, while x =
    // 6.2 gives 12.2, rounds to 12 and wraps to column 0. A board without width or height yields
    // the default cell.
    const int w = levelWidth();
    const int h = levelHeight();
    if (w <= 0 || h <= 0) return {};
    return {Mathf::Rem(Mathf::nearest(static_cast<double>(position.x) + w), w),
            Mathf::Rem(Mathf::nearest(static_cast<double>(position.y) + h), h)};
}

// Closes a gesture: used at each new press, after the snap, and when a gesture ends without one.
// The wall check and the stopping of the body read firstDot, so both must come before it is
// cleared. The pieces then take their cells through SetXY before AlignMatchArray runs.
void Board::ResetValues() {
    GetCheckWall(false);
    if (Dot* pressed = firstDot.get()) {
        if (pressed->rb) pressed->rb->setVelocity(Vector2::zero());
    }
    firstDot = nullptr;
    SetInitPositions();
    AlignMatchArray(true, false);
    isUp = false;
}

void Board::SetInitPositions() {
    const int w = levelWidth();
    const int h = levelHeight();
    for (const auto& entry : currentDots) {
        if (Dot* piece = DotOf(entry)) piece->SetXY(w, h);
    }
}

// Does nothing unless the pressed piece carries a Wall. Called with true it fixes the axis the
// wall may slide along, which the drag, the frame step and the release all check; called with
// false it sets that axis back to Null.
void Board::GetCheckWall(bool up) {
    Dot* pressed = firstDot.get();
    Wall* wall = pressed ? pressed->GetComponent<Wall>() : nullptr;
    if (!wall) return;
    onCheckWall.raise(matchArray, spaceEnum, levelWidth(), levelHeight(), up);
    if (!up) {
        // A wall slide is never slid back (the turn sees isSlide). A press
        // that ended without a snap starts no turn, and must not leave the
        // flag behind for the next one.
        if (gameType == GameType::Play) isSlide = true;
        wallDirection = Enums::WallDirection::Null;
        return;
    }
    wallDirection = wall->CheckWallDirection();
}

// ---- Gathering the runs ------------------------------------------------------------------

void Board::AlignColumnAndline() {
    // With a joker armed no run is gathered. Both lists stay as empty as HandleFingerDown left
    // them, and SetDif then has nothing to number.
    if (joker != Enums::JokerType::Null) return;
    // Both runs are gathered whichever way the finger will go, since the axis is not known at the
    // press. The ghosts come last because every piece is given the length of both runs.
    AlignColumn();
    AlignLine();
    CreateGhostDot();
}

// Collects the pieces that will slide together, walking outwards from the pressed cell both ways
// until an edge or a cell that does not slide. With width 7, a press at x = 3 and a blank cell at
// x = 1, the walks visit 3, 3, 4, 2, 5, 1 (stop), 6, 7 (stop). The run becomes the pieces at 2 to
// 6, so lineCount is 5 and the first cell is 2. A lock facing the walk empties the run instead.
void Board::GatherRun(bool isLine) {
    ObjectList& run = isLine ? dotLine : dotColumn;
    ObjectList& blocked = isLine ? horList : verList;
    const int length = isLine ? levelWidth() : levelHeight();
    const Vector2Int start = firstDotStartPos;
    // Walk A goes right (up) and meets a lock's left (down) side; walk B the
    // other way round. Both visit the pressed cell first.
    const char* letterA = isLine ? "L" : "D";
    const char* letterB = isLine ? "R" : "T";
    bool stoppedA = false;
    bool stoppedB = false;
    bool lockMet = false;
    auto visit = [&](int offset, const char* letter, bool& stopped) {
        if (stopped) return;
        const int along = (isLine ? start.x : start.y) + offset;
        if (along < 0 || along >= length) {
            stopped = true;
            return;
        }
        const int cx = isLine ? along : start.x;
        const int cy = isLine ? start.y : along;
        // The lock is tested first, as IsSlide refuses lock cells and ends the walk there in any
        // case. A lock that lacks this walk's letter is just the end of the run and blocks
        // nothing.
        if (IsLock(cx, cy, letter)) {
            FindLock(blocked, cx, cy, letter);
            lockMet = true;
        }
        if (IsSlide(cx, cy)) {
            run.push_back(matchArray(cx, cy));
            onClosedMask.raise(cx, cy);
        } else {
            stopped = true;
        }
    };
    // Ends because each walk either meets a cell that does not slide or leaves the board, after
    // which its calls return at once.
    for (int step = 0; !(stoppedA && stoppedB); ++step) {
        visit(step, letterA, stoppedA);
        visit(-step, letterB, stoppedB);
    }

    // One facing lock blocks the whole axis. The pieces gathered so far join the lock's sides in
    // the blocked list, where GetLockDot animates them, and the empty run is what makes the drag
    // refuse this axis.
    if (lockMet) {
        blocked.insert(blocked.end(), run.begin(), run.end());
        run.clear();
        isLocking = true;
    }
    if (!run.empty()) {
        // Removes cells without a piece and the second entry of the pressed piece, which both
        // walks visited. Sorting then turns the outward order 3, 4, 2 into 2, 3, 4; later code
        // relies on front and back being the two ends of the run.
        ObjectList kept;
        for (const auto& entry : run) {
            if (DotOf(entry) && !Contains(kept, entry.get())) kept.push_back(entry);
        }
        std::stable_sort(kept.begin(), kept.end(), [isLine](const auto& a, const auto& b) {
            return isLine ? DotOf(a)->x < DotOf(b)->x : DotOf(a)->y < DotOf(b)->y;
        });
        run = std::move(kept);
    }
    // The length, first piece and first cell are written for a filled run only. For an empty one
    // they keep the values of an earlier press, so code must check the run before using them.
    if (!run.empty()) {
        Dot* first = DotOf(run.front());
        if (isLine) {
            lineCount = static_cast<int>(run.size());
            _firstLineObj = first;
            _lineVec = {first->x, first->y};
        } else {
            columnCount = static_cast<int>(run.size());
            _firstColumnObj = first;
            _columnVec = {first->x, first->y};
        }
        if (isToy) onFindBasketTiles.raise(run, spaceEnum, levelWidth(), levelHeight());
        if (isLetter) onLetterFindBasketTiles.raise(run, spaceEnum, levelWidth(), levelHeight(), matchArray);
    }

    // The tutorial step may close an axis. RocketFinger, bombFinger, BigBombFinger and
    // SpecialBombTutorial stand in both switches and so allow no slide at all; the other steps
    // listed close one axis and leave the other to the player.
    const TutorialType step = TutorialManagerEvents::OnSetTutorialType.raise();
    bool forbidden = false;
    if (isLine) {
        switch (step) {
        case TutorialType::BeginningSec:
        case TutorialType::RocketFinger:
        case TutorialType::BombTutorial:
        case TutorialType::bombFinger:
        case TutorialType::BigBombTutorial:
        case TutorialType::BigBombFinger:
        case TutorialType::SpecialBombTutorial: forbidden = true; break;
        default: break;
        }
    } else {
        switch (step) {
        case TutorialType::Beginning:
        case TutorialType::BeginningThirdy:
        case TutorialType::RocketTutorial:
        case TutorialType::RocketFinger:
        case TutorialType::bombFinger:
        case TutorialType::BigBombFinger:
        case TutorialType::SpecialBombTutorial: forbidden = true; break;
        default: break;
        }
    }
    if (forbidden) {
        // Same outcome for the drag as a lock, but the pieces are not moved to the blocked list,
        // so this refusal adds nothing to be shaken.
        run.clear();
        isLocking = true;
    }
}

void Board::AlignColumn() { GatherRun(false); }

void Board::AlignLine() { GatherRun(true); }

// Decides where a run ends. Cells outside the board count as blocking, and so do the kinds listed;
// everything else slides. A new TileKind therefore slides unless it is added to this list.
bool Board::IsSlide(int i, int j) const {
    if (!spaceEnum.contains(i, j)) return false;
    switch (spaceEnum(i, j)) {
    case TileKind::blank:
    case TileKind::Breakable:
    case TileKind::Box:
    case TileKind::SpecialBox:
    case TileKind::Lock:
    case TileKind::ColorBox:
    case TileKind::MultiDot:
    case TileKind::Monster:
    case TileKind::LetterBasket:
    case TileKind::Basket:
    case TileKind::Wall:
    case TileKind::Generator: return false;
    default: return true;
    }
}

// A lock can close several sides at once: lockType is searched for the letter, so a type holding
// both L and T stops a walk to the right and a walk down.
bool Board::IsLock(int i, int j, const std::string& ch) const {
    if (!spaceEnum.contains(i, j) || spaceEnum(i, j) != TileKind::Lock) return false;
    const Dot* piece = DotOf(matchArray(i, j));
    return piece && piece->lockType.find(ch) != std::string::npos;
}

// Adds each child of the lock holder whose name contains the letter, so the names of those
// children are part of the contract with GatherRun.
void Board::FindLock(ObjectList& list, int x, int y, const std::string& ch) {
    const Dot* piece = DotOf(matchArray(x, y));
    if (!piece || !piece->lockHolder) return;
    for (Platform::GameObject* side : piece->lockHolder->children()) {
        if (side->name().find(ch) != std::string::npos) list.push_back(side);
    }
}

// True only short of the last column and the last row: with width 6, i = 4 passes and i = 5 does
// not. Both coordinates count, whichever axis is sliding, and there is no lower limit. The drag
// uses it to choose the wrapping window.
bool Board::IsCoordinateInMap(int i, int j) const { return i + 1 < levelWidth() && j + 1 < levelHeight(); }

// Needs both runs complete, since each piece receives both lengths; a blocked axis passes 0. The
// pressed piece belongs to both runs when both are open and is then set up twice with the same
// values.
void Board::CreateGhostDot() {
    const int w = static_cast<int>(dotLine.size());
    const int h = static_cast<int>(dotColumn.size());
    for (const ObjectList* run : {&dotLine, &dotColumn}) {
        for (const auto& entry : *run) {
            if (Dot* piece = DotOf(entry)) {
                piece->SetGhostOBJ(w, h);
                piece->SetEmptyDotMask(false);
            }
        }
    }
}

// Stores each piece's signed distance from the pressed one, which is all that SlideRun and NoMatch
// need to rebuild the run around it. For a run at 2 to 6 pressed at 3, difX becomes -1, 0, 1, 2,
// 3.
void Board::SetDif() {
    const Platform::GameObject* pressed = _firstOBJ.get();
    const int inLine = IndexOf(dotLine, pressed);
    for (std::size_t i = 0; i < dotLine.size(); ++i) {
        if (Dot* piece = DotOf(dotLine[i])) piece->difX = static_cast<int>(i) - inLine;
    }
    const int inColumn = IndexOf(dotColumn, pressed);
    for (std::size_t i = 0; i < dotColumn.size(); ++i) {
        if (Dot* piece = DotOf(dotColumn[i])) piece->difY = static_cast<int>(i) - inColumn;
    }
}

// ---- The drag ------------------------------------------------------------------------------

void Board::CandyThrustFinger(Vector2 start, Vector2 current, Direction direction, Movement move) {
    // isHandleUp still set means this gesture's press was not taken by the
    // board (an interface button, a busy board): its drags move nothing.
    Dot* pressed = firstDot.get();
    // Drags count only while the board waits for input and a piece is held, so StartSnap's switch
    // to Play also ends dragging.
    if (gameType != GameType::Wait || !pressed || isHandleUp) return;
    movement = move;
    const Vector3 at = pressed->transform()->position();

    if (direction == Direction::Horizontal) {
        if (dotLine.empty() || wallDirection == Enums::WallDirection::Vertical || !_firstLineObj) return;
        const float n = static_cast<float>(lineCount);
        const float x0 = static_cast<float>(_firstLineObj->x);
        // Chooses the window in which the position wraps. With 0 it runs from the first cell up to
        // one run length beyond; with 1 it starts one cell lower, so a piece pulled left over the
        // edge stays there for its ghost to complete the picture.
        const float a = (movement == Movement::Left && at.x <= x0 + static_cast<float>(lineCount / 2) &&
                         IsCoordinateInMap(static_cast<int>(pressed->dotPos.x), static_cast<int>(pressed->dotPos.y)))
                            ? 1.0f
                            : 0.0f;
        // The target is the start cell plus the finger's travel, wrapped into the window. Take x0
        // = 2, n = 5, a start cell of 3 and a travel of -1.4, so the target is 1.6. With a = 1 the
        // remainder of 5.6 is 0.6 and the piece stands at 1.6; with a = 0 the remainder of 4.6
        // puts it at 6.6, at the far end.
        pressed->dotPos.x =
            Mathf::Rem(a + current.x - (start.x - static_cast<float>(firstDotStartPos.x)) - x0 + n, n) + x0 - a;
        PlaceAt(pressed, pressed->dotPos.x, at.y);
        firstDotCurrentPos = {static_cast<int>(pressed->dotPos.x), firstDotStartPos.y};
    } else if (direction == Direction::Vertical) {
        if (dotColumn.empty() || wallDirection == Enums::WallDirection::Horizontal || !_firstColumnObj) return;
        const float n = static_cast<float>(columnCount);
        const float y0 = static_cast<float>(_firstColumnObj->y);
        // A column takes the lower window on any downward move inside the map, without the
        // half-run test that a row has.
        const float a = (movement == Movement::Down &&
                         IsCoordinateInMap(static_cast<int>(pressed->dotPos.x), static_cast<int>(pressed->dotPos.y)))
                            ? 1.0f
                            : 0.0f;
        pressed->dotPos.y =
            Mathf::Rem(a + current.y - (start.y - static_cast<float>(firstDotStartPos.y)) - y0 + n, n) + y0 - a;
        PlaceAt(pressed, at.x, pressed->dotPos.y);
        pressed->SpriteLayerYAxis();
        firstDotCurrentPos = {firstDotStartPos.x, static_cast<int>(pressed->dotPos.y)};
    }
}

// ---- Each frame ------------------------------------------------------------------------------

void Board::UpdateFunc(Direction direction, float speed, Vector2 position) {
    Dot* pressed = firstDot.get();
    if (!pressed) return;
    if (direction == Direction::Vertical && wallDirection != Enums::WallDirection::Horizontal) {
        SlideColumn();
        SlideJokerAnim(dotColumn);
        FollowFingerWithGlove(direction, position);
        // firstDot is read again, since the calls above may have ended the gesture or removed the
        // piece.
        if ((pressed = firstDot.get())) CandyHaptic(pressed->transform()->position().y, direction, speed);
        TileGradientSelect(dotColumn);
        SelectedListFindBomb(dotColumn);
        // An empty run means the axis is closed. GetLockDot animates the blocked pieces and
        // empties their list, so this plays once per press although the step comes every frame;
        // the other axis's list is dropped unplayed.
        if (dotColumn.empty()) {
            GetLockDot(verList);
            horList.clear();
        }
    } else if (direction == Direction::Horizontal && wallDirection != Enums::WallDirection::Vertical) {
        SlideLine();
        SlideJokerAnim(dotLine);
        FollowFingerWithGlove(direction, position);
        if ((pressed = firstDot.get())) CandyHaptic(pressed->transform()->position().x, direction, speed);
        TileGradientSelect(dotLine);
        SelectedListFindBomb(dotLine);
        if (dotLine.empty()) {
            GetLockDot(horList);
            verList.clear();
        }
    }
    if (firstDot) PlaySlideSounds(speed);
}

// Sounds follow the growth in speed, not the speed itself. If successive samples are 100, 700, 760
// and 300, the gains are 600, 60 and -460: Slide, SmallSlide, then nothing. Frames with zero speed
// return early and do not advance the sampling time.
void Board::PlaySlideSounds(float speed) {
    if (speed == 0.0f) return;
    timeSinceLastAction += Platform::Time::deltaTime();
    if (timeSinceLastAction < kSoundSampleSeconds) return;
    const float gain = std::fabs(speed) - std::fabs(previousSpeed);
    if (gain >= 500.0f) SoundManagerEvents::onSFX.raise(SoundType::Slide, 1.0f);
    else if (gain >= 50.0f) SoundManagerEvents::onSFX.raise(SoundType::SmallSlide, 1.0f);
    previousSpeed = speed;
    timeSinceLastAction = 0.0f;
}

void Board::SlideLine() { SlideRun(true); }

void Board::SlideColumn() { SlideRun(false); }

// Lays out the whole run around the pressed piece once per frame, both while the finger drags and
// while the tween snaps. It also turns a release into a snap.
void Board::SlideRun(bool isLine) {
    Dot* pressed = firstDot.get();
    if (!pressed) return;
    ObjectList& run = isLine ? dotLine : dotColumn;
    const Ref<Dot>& firstOfRun = isLine ? _firstLineObj : _firstColumnObj;
    const int count = isLine ? lineCount : columnCount;
    const Movement towardsEnd = isLine ? Movement::Right : Movement::Top;
    const Movement towardsStart = isLine ? Movement::Left : Movement::Down;

    if (!run.empty() && firstOfRun && count > 0) {
        const float n = static_cast<float>(count);
        const float origin = static_cast<float>(isLine ? firstOfRun->x : firstOfRun->y);
        const float half = static_cast<float>(count / 2);
        const float pressedAlong = isLine ? pressed->dotPos.x : pressed->dotPos.y;
        // Read once before the loop, so all the others follow one and the same position even after
        // the pressed piece has been wrapped in its own pass.
        const Vector3 pressedAt = pressed->transform()->position();
        const float along = isLine ? pressedAt.x : pressedAt.y;
        // Declared outside the loop on purpose to the result: a piece for which no branch below
        // applies takes over the value of the piece before it, so the sorted order of the run
        // matters. It starts at 0 each frame and the branches that set it to 1 require the finger
        // to be down, so it stays 0 after the release.
        float a = 0.0f;
        for (const auto& entry : run) {
            Dot* piece = DotOf(entry);
            if (!piece) continue;
            int& dif = isLine ? piece->difX : piece->difY;
            // Turns negative offsets into the equal positive ones modulo the run length: with
            // count 5, -1 becomes 4 while 3 stays 3. Repeating it in later frames changes nothing.
            // The offset is stored in the piece, so NoMatch works with the converted value.
            if (pressedAlong > n - 1.0f) dif = Mathf::Rem(count + dif, count);

            const bool isPressed = piece == pressed;
            const Vector3 at = piece->transform()->position();
            const float own = isLine ? at.x : at.y;
            if (!isLine && isPressed && movement == towardsStart) {
                if (!isHandleUp) a = 1.0f;
            } else if (!isLine && isPressed && movement == towardsEnd) {
                a = 0.0f;
            } else if (movement == towardsStart && !isHandleUp && own <= origin + half) {
                a = 1.0f;
            } else if (movement == towardsEnd) {
                a = 0.0f;
            } else if (!isHandleUp &&
                       !IsCoordinateInMap(static_cast<int>(piece->dotPos.x), static_cast<int>(piece->dotPos.y))) {
                a = 0.0f;
            }

            // The pressed piece is wrapped from its own transform, because after the release its
            // body or the snap tween moves it and not the finger.
            if (isPressed) {
                const float wrapped = Mathf::Rem(a + own - origin + n, n) + origin - a;
                if (isLine) PlaceAt(piece, wrapped, at.y);
                else PlaceAt(piece, at.x, wrapped);
            } else {
                // Pressed position plus offset, wrapped. With origin 2, n = 5, an offset of 3 and
                // a = 0, a pressed piece at 3.4 puts this one at 6.4; once the pressed piece
                // reaches 4.4, the sum 10.4 leaves 0.4 and it reappears at 2.4.
                const float placed = Mathf::Rem(a + along + static_cast<float>(dif) - origin + n, n) + origin - a;
                if (isLine) {
                    piece->dotPos.x = placed;
                    PlaceAt(piece, placed, static_cast<float>(piece->y));
                } else {
                    piece->dotPos.y = placed;
                    PlaceAt(piece, static_cast<float>(piece->x), placed);
                }
            }
            if (!isLine) piece->SpriteLayerYAxis();
            // Only while their goal is open: the targets are gathered at the press then.
            if (auto* seeker = piece->GetComponent<BasketSeeker>();
                seeker && (piece->tileKind == TileKind::Toy ? isToy : isLetter)) {
                seeker->BasketDistance(isLine ? Direction::Horizontal : Direction::Vertical);
            }
        }
    }
    // Stands outside the check on the run, so a release along a blocked axis still goes through
    // the snap, which is what resets the gesture and hands input back.
    if (isUp) StartSnap(isLine);
}

// isTick works as a latch: a piece near a whole cell gives one pulse however long it stays there,
// and the latch reopens only once the piece is between cells.
void Board::CandyHaptic(float val, Direction /*dir*/, float /*speed*/) {
    if (Helper::IsNearlyInteger(val, kTickZone)) {
        if (!isTick) {
            HapticManagerEvents::OnHaptic.raise(HapticTypes::SlideHaptic);
            isTick = true;
        }
    } else {
        isTick = false;
    }
}

void Board::TileGradientSelect(ObjectList& list) {
    if (!isTile || gameType == GameType::Play || list.empty()) return;
    // Recognises the axis by the list's address, so callers must pass the member dotLine itself
    // and not a copy of it.
    const bool isLine = &list == &dotLine;
    if (list.size() >= 2) {
        Dot* first = DotOf(list.front());
        Dot* last = DotOf(list.back());
        if (first && last) {
            onTileGradient.raise(isLine ? Movement::Left : Movement::Down, first->x, first->y, gradientList);
            onTileGradient.raise(isLine ? Movement::Right : Movement::Top, last->x, last->y, gradientList);
        }
    }
    // Also spent on a run of a single piece, which gets no markers. An empty list returned earlier
    // and leaves the flag up.
    isTile = false;
}

void Board::DeleteTileGradient() {
    for (const auto& marker : gradientList) {
        if (marker) Destroy(marker.get());
    }
    gradientList.clear();
}

// Looks for the first special piece of the run that stands on a merge cell, then closes the
// borders at all merge cells, including those outside the run. The flag makes this happen once per
// gesture at most.
void Board::SelectedListFindBomb(ObjectList& list) {
    if (isSelectedListBomb) return;
    for (const auto& entry : list) {
        const Dot* piece = DotOf(entry);
        if (!piece || piece->itemType != Enums::ItemType::SpecialDot) continue;
        const Vector3 at = piece->transform()->position();
        // The cast drops the fraction, so a piece at 3.9 still counts as standing in cell 3.
        const Vector2Int cell{static_cast<int>(at.x), static_cast<int>(at.y)};
        if (std::find(mergeBombList.begin(), mergeBombList.end(), cell) == mergeBombList.end()) continue;
        for (const Vector2Int& merge : mergeBombList) {
            if (!matchArray.contains(merge.x, merge.y)) continue;
            if (Dot* mergeable = DotOf(matchArray(merge.x, merge.y))) mergeable->ClosedBombBorderWithAround();
        }
        isSelectedListBomb = true;
        return;
    }
}

// Pieces are shaken and brought back to full scale; any other object in the list, such as the side
// of a lock, pulses at its own much smaller scale with a haptic and a sound.
void Board::GetLockDot(ObjectList& list) {
    for (const auto& entry : list) {
        Platform::GameObject* object = entry.get();
        if (!object) continue;
        Platform::Transform* t = object->transform();
        if (object->GetComponent<Dot>()) {
            Tween::ShakeScale(t, 0.1f, 0.2f, {.vibrato = 3, .randomness = 90.0f, .fadeOut = true})
                .SetLoops(4)
                .OnComplete([t] { Tween::Scale(t, Vector3{1.0f, 1.0f, 0.0f}, 0.5f); });
        } else {
            HapticManagerEvents::OnHaptic.raise(HapticTypes::Long);
            SoundManagerEvents::onSFX.raise(SoundType::PreventLock, 1.0f);
            Tween::Scale(t, Vector3{0.05f, 0.05f, 0.0f}, 0.05f).OnComplete([t] {
                Tween::ShakeScale(t, 0.05f, 0.03f, {.vibrato = 1, .randomness = 90.0f, .fadeOut = true})
                    .SetLoops(3)
                    .OnComplete([t] { Tween::Scale(t, Vector3{0.03f, 0.03f, 0.0f}, 0.11f); });
            });
        }
    }
    // Emptied because UpdateFunc calls this every frame while the run is empty; otherwise the
    // tweens and sounds would start anew each time.
    list.clear();
}

// ---- The release ------------------------------------------------------------------------------

void Board::HandleFingerUp(Vector2 lastPos, Direction direction, float vel, bool isTap) {
    // A release during a running turn is dropped whole and leaves isHandleUp as it was.
    if (gameType != GameType::Wait) return;
    isHandleUp = true;
    isSlideAnim = false;
    DeleteTileGradient();
    Dot* pressed = firstDot.get();
    if (!pressed) return;

    // Only a request: SlideRun sees it in the next frame, lays out the run once more and then
    // starts the snap.
    isUp = true;
    timeSinceLastAction = 0.0f;
    previousSpeed = 1.0f;
    // Taken before Throw gives the body its velocity. NoMatch later compares this cell with the
    // start cell to tell whether there is a move to slide back.
    firsDotEndPos = WrappedCell(pressed->transform()->position());
    const bool moved = firsDotEndPos != firstDotStartPos;
    if (moved) Throw(pressed, lastPos, direction, vel);
    // A tap on a special piece sets it off once it is back in its cell.
    if (isTap && pressed->itemType == Enums::ItemType::SpecialDot && !TapSpecial(pressed)) return;

    OnBombgMergeShineToDefaultEffect.raise();
    if (!moved) {
        if (direction == Direction::Free && isSlide) {
            // The slide joker armed and no axis locked: the pins show and hit,
            // the joker stays for the next slide and the interface stays
            // covered until the end of that slide's turn.
            UIManagerEvents::onMaskPanel.raise(true);
            SlideJokerAnim(dotLine);
            Invoke("SlideJokerStop", 0.3f, [this] { StopSlideJokerAnim(dotLine, false); });
            Invoke("SlideJokerMask", 0.7f, [] { UIManagerEvents::onMaskPanel.raise(true); });
        }
        Invoke("RestartTutorial", 0.5f, [] { TutorialManagerEvents::OnRestartTutorial.raise(); });
    }

    // The snap starts in the next frame's slide step along the locked axis.
    // Without one the gesture ends here, so that a later gesture whose press
    // the board never took cannot drag or snap this piece.
    const bool snapFollows = (direction == Direction::Horizontal && wallDirection != Enums::WallDirection::Vertical) ||
                             (direction == Direction::Vertical && wallDirection != Enums::WallDirection::Horizontal);
    if (!snapFollows) EndGesture();
}

void Board::Throw(Dot* pressed, Vector2 lastPos, Direction direction, float vel) {
    if (direction != Direction::Vertical && direction != Direction::Horizontal) return;
    const bool vertical = direction == Direction::Vertical;
    // Recorded before the body is checked, because NoMatch takes the axis of its slide-back from
    // here even for a piece without a body.
    directionType = direction;
    Platform::Rigidbody2D* body = pressed->rb.get();
    if (!body) return;
    // Scales with the frame time: a component of 2 at a frame time of 0.02 s gives 2 * 5000 * 0.02
    // = 200. A kinematic body of mass 1 with a fixed step of 0.02 s then gains 200 * 0.02 = 4 in
    // speed.
    const float force = (vertical ? lastPos.y : lastPos.x) * kThrowForce * Platform::Time::deltaTime();
    const Vector2 along = vertical ? Vector2{0.0f, 1.0f} : Vector2{1.0f, 0.0f};
    body->setVelocity(along * vel);
    if (body->isKinematic()) {
        // A kinematic body ignores forces: the push is what the force would
        // add over one physics step, so the piece travels for that one step
        // before the snap stops it.
        body->setVelocity(along * (vel + force / body->mass() * Platform::Time::fixedDeltaTime()));
    } else {
        body->AddForce(along * force);
    }
}

// The way out for a gesture without a turn. Unlike EndSnap it leaves gameType alone and runs no
// match pass; the run lists keep their contents until the next press clears them.
void Board::EndGesture() {
    ResetValues();
    DeleteGhostDot();
}

// ---- The snap -----------------------------------------------------------------------------------

void Board::StartSnap(bool isLine) {
    Dot* pressed = firstDot.get();
    if (!pressed) return;
    // Set before the tween starts: from here on presses, drags and releases are all refused, so
    // nothing else can take hold of the piece during the snap.
    gameType = GameType::Play;
    _isTurnRunning = true; // the turn starts with its snap
    UIManagerEvents::onMaskPanel.raise(true);
    StopSlideJokerAnim(isLine ? dotLine : dotColumn, false);
    // Stops the throw, so that the tween alone moves the piece.
    if (pressed->rb) pressed->rb->setVelocity(Vector2::zero());

    const Vector3 at = pressed->transform()->position();
    // The nearest whole coordinate, not yet wrapped. In a run at 2 to 6, a piece at 6.6 heads for
    // 7, one past the end.
    const float target = static_cast<float>(Mathf::nearest(isLine ? at.x : at.y));
    Ref<Platform::GameObject> object = pressed->gameObject();
    // The board is the tween's target, so the turn always follows, even if
    // the pressed piece went meanwhile.
    Tween::To(
        [object, isLine] {
            if (!object) return 0.0f;
            const Vector3 p = object->transform()->position();
            return isLine ? p.x : p.y;
        },
        [object, isLine](float v) {
            if (!object) return;
            Vector3 p = object->transform()->position();
            (isLine ? p.x : p.y) = v;
            object->transform()->setPosition(p);
        },
        target, kSnapSeconds)
        .SetEase(Platform::Ease::InCubic)
        .SetTarget(this)
        .OnComplete([this, isLine] { EndSnap(isLine); });
    // Withdraws the release request, or each further frame would start another snap. firstDot
    // stays set until EndSnap, so SlideRun keeps the rest of the run beside the moving piece.
    isUp = false;
}

// The order matters: the snap fixes every dotPos while the run data still stands, then ResetValues
// renews the cells and the array, and only then does the match pass run. gameType must still be
// Play during the reset, because that is how a wall slide comes to set isSlide.
void Board::EndSnap(bool isLine) {
    if (isLine) SetLineSnap();
    else SetColumnSnap();
    ResetValues();
    if (status != GameStatus::Play) {
        // The level ended while the finger was down: no turn, input back.
        DeleteGhostDot();
        gameType = GameType::Wait;
        _isTurnRunning = false;
        UIManagerEvents::onMaskPanel.raise(false);
        return;
    }
    AutomaticMatch(false);
}

void Board::SetLineSnap() { SnapRun(true); }

void Board::SetColumnSnap() { SnapRun(false); }

// Gives every piece of the run its whole cell, wrapped from the first cell recorded at the press.
// Pieces outside the run are left alone.
void Board::SnapRun(bool isLine) {
    const ObjectList& run = isLine ? dotLine : dotColumn;
    const int count = isLine ? lineCount : columnCount;
    const Vector2Int first = isLine ? _lineVec : _columnVec;
    // A copy: a toy caught by its basket leaves currentDots during the loop.
    const ObjectList pieces = currentDots;
    for (const auto& entry : pieces) {
        Dot* piece = DotOf(entry);
        if (!piece || !Contains(run, entry.get())) continue;
        const Vector3 at = piece->transform()->position();
        if (isLine) {
            // Rounds the distance from the first cell, then wraps it. With first cell 2 and count
            // 5, a piece at 7 has distance 5 and lands on 2; one at 1 has distance -1, which wraps
            // to 4 and lands on 6.
            piece->dotPos.x = static_cast<float>(first.x + Wrap(Mathf::nearest(at.x - first.x), count));
            piece->dotPos.y = static_cast<float>(Mathf::nearest(at.y));
        } else {
            piece->dotPos.x = static_cast<float>(Mathf::nearest(at.x));
            piece->dotPos.y = static_cast<float>(first.y + Wrap(Mathf::nearest(at.y - first.y), count));
        }
        PlaceAt(piece, piece->dotPos.x, piece->dotPos.y);
        // A toy or letter that entered its basket leaves from the cell it was
        // snapped onto, which the refill then fills; its press-time cell now
        // holds another piece of the run.
        if (auto* seeker = piece->GetComponent<BasketSeeker>(); seeker && seeker->isSnap) {
            seeker->SetXY(levelWidth(), levelHeight());
            seeker->SnapToy(currentDots, dotXList, destVectorList);
        }
    }
}

void Board::DeleteGhostDot() { onDeleteGhostDot.raise(); }

// ---- Hooks of the match pass ------------------------------------------------------------------------

void Board::BasketCatchToy() {
    if (isToyBasket) {
        onBasketCatchToy.raise(matchArray, currentDots, dotXList, destVectorList, levelHeight());
        DeleteTileGradient();
    }
    if (isLetterBasket) {
        onLetterBasketCatchToy.raise(matchArray, currentDots, dotXList, destVectorList, levelHeight());
        DeleteTileGradient();
    }
}

void Board::NoMatch() {
    // Lowered first, so every early return below leaves it false; it is raised only once a
    // slide-back really starts.
    _isNoMatch = false;
    if (levelSO && levelSO->isPuzzleLevel) {
        // Every turn on a puzzle level costs its move here; nothing slides back.
        --moveCount;
        UIManagerEvents::onMoveCountText.raise(moveCount);
        return;
    }
    // No slide-back when the pass was automatic, when the piece was released over its start cell,
    // or when a run is empty without a lock or tutorial step having closed it. With isLocking set,
    // an empty run is expected on the closed axis and does not prevent the return along the other.
    if ((!isLocking && (dotLine.empty() || dotColumn.empty())) || _isAutoMatch || firsDotEndPos == firstDotStartPos)
        return;
    Dot* pressed = DotOf(_firstOBJ);
    if (!pressed) return;

    gameType = GameType::Play;
    UIManagerEvents::onMaskPanel.raise(true);
    HapticManagerEvents::OnHaptic.raise(HapticTypes::NoMatchHaptic);
    _isNoMatch = true;
    // The pieces wrap again on their way back, so the ghosts must be in place before the tween
    // runs.
    CreateGhostDot();

    // Throw recorded the axis at the release; anything other than vertical is treated as a row.
    const bool isLine = directionType != Direction::Vertical;
    if (!isLine) pressed->SetSpriteLayer(firstDotStartPos.y);
    Ref<Platform::GameObject> object = _firstOBJ;
    const Vector3 target{static_cast<float>(firstDotStartPos.x), static_cast<float>(firstDotStartPos.y), 0.0f};
    // Only the pressed piece is tweened to its start cell. The rest of the run is derived from it
    // at every update, so the pieces cannot drift apart on the way.
    Tween::To(
        [object] { return object ? object->transform()->position() : Vector3{}; },
        [object](Vector3 v) {
            if (object) object->transform()->setPosition(v);
        },
        target, kRevertSeconds)
        .SetEase(Platform::Ease::InCubic)
        .SetTarget(this)
        .OnUpdate([this, object, isLine] {
            if (!object) return;
            const Vector3 at = object->transform()->position();
            const ObjectList& run = isLine ? dotLine : dotColumn;
            const int count = isLine ? lineCount : columnCount;
            if (count <= 0) return;
            const Vector2Int first = isLine ? _lineVec : _columnVec;
            for (const auto& entry : run) {
                Dot* piece = DotOf(entry);
                if (!piece || entry.get() == object.get()) continue;
                if (isLine) {
                    // Offset and first cell restore each piece's place. With first cell 2, count 5
                    // and an offset of 3, the pressed piece at 4.4 gives 5.4, which wraps to 0.4
                    // and places this one at 2.4. When the pressed piece is back at 3, the sum is
                    // 4 and this one is at 6, where the press found it.
                    piece->dotPos.x = Mathf::Rem(at.x + static_cast<float>(piece->difX - first.x),
                                                 static_cast<float>(count)) +
                                      static_cast<float>(first.x);
                    PlaceAt(piece, piece->dotPos.x, static_cast<float>(piece->y));
                } else {
                    piece->dotPos.y = Mathf::Rem(at.y + static_cast<float>(piece->difY - first.y),
                                                 static_cast<float>(count)) +
                                      static_cast<float>(first.y);
                    piece->SetSpriteLayer(static_cast<int>(Truncated(piece->dotPos.y)));
                    PlaceAt(piece, static_cast<float>(piece->x), piece->dotPos.y);
                }
                if (matchArray.contains(piece->x, piece->y)) matchArray(piece->x, piece->y) = entry;
            }
        });
    Invoke("RestartTutorial", 0.5f, [] { TutorialManagerEvents::OnRestartTutorial.raise(); });
}

} // namespace Ostrel::Board
