// Board: the jokers the player takes from the joker bar. The bar arms one
// through Board.onCheckJoker; the shuffle fires at once, the others act on
// the next touch of the board: the hammer on one cell, the column and row
// sweeps, and the slide joker, whose slide stays whether or not it matches.
//
// A joker's turn spends no move of its own (_isSelectedJoker) and ends like
// any other turn: the hammer through the destroy step or the special piece
// it sets off, the sweeps as one more explosion of the turn, so that the
// last hand-over of the turn starts its one refill.
//
// Every delayed call here is keyed to the board: it dies with it, so a
// level left while a joker is under way runs nothing afterwards.

#include "board/Board.h"
#include "board/BoardLists.h"

#include "events/HapticManagerEvents.h"
#include "events/JokerManagerEvents.h"
#include "events/PopUpManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "events/TutorialManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "pieces/Dot.h"
#include "pieces/Wall.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/tween/Tween.h"

namespace Ostrel::Board {

using Enums::Direction;
using Enums::GameStatus;
using Enums::GameType;
using Enums::ItemType;
using Enums::JokerType;
using Enums::TutorialType;
using Joker::JokerManagerEvents;
using Platform::GameObject;
using Platform::Object;
using Platform::Tween;
using Platform::Vector2;
using Platform::WaitForSeconds;
using PopUp::PopUpManagerEvents;
using UserInterface::TutorialManagerEvents;
using UserInterface::UIManagerEvents;
using namespace Lists;

namespace {

constexpr float kHammerSeconds = 1.8f;   // from the touch to the hammer's hit (real time)
constexpr float kShuffleSeconds = 2.5f;  // from the shuffle's confirmation to the shuffle (real time)
constexpr float kBrushStep = 0.2f;       // the brush's and the shower's step from cell to cell
constexpr float kBrushLeaves = 0.3f;     // after the last column the brush flies off (real time)
constexpr float kBrushHitWait = 1.0f;    // after the last column the row is hit
constexpr float kShowerWarmUp = 1.0f;    // the shower runs this long before its first step
constexpr float kSweepRocketSeconds = 0.2f; // the rocket shown at the sweep's start
constexpr float kTrailHitX = 4.5f;       // the row's hit effect stands here, whatever the board's width
constexpr float kGloveFollow = 20.0f;    // the glove closes this fraction of its distance a second
constexpr float kPinStagger = 0.05f;
constexpr float kPinSeconds = 3.0f;      // a pin stays this long after it hit
constexpr float kTutorialSlideBack = 0.25f;
const Platform::Vector2Int kGloveLessonCell{4, 8}; // where the slide-joker lesson's slide must end

Platform::Vector3 At(Vector2 cell) { return {cell.x, cell.y, 0.0f}; }

} // namespace

// ---- Arming -----------------------------------------------------------------------------

void Board::CheckJoker(JokerType type) {
    if (gameType == GameType::Play) {
        // A move is resolving: nothing is armed, the bar closes its overlay.
        JokerManagerEvents::OnSetJokerDarkPanel.raise();
        return;
    }
    joker = type;
    if (type != JokerType::Shuffle) return;

    // The shuffle fires now. The board holds itself busy until the end of
    // the shuffle's turn, also when no effect is there to do it.
    gameType = GameType::Play;
    _isTurnRunning = true;
    UIManagerEvents::onMaskPanel.raise(true);
    CancelAllDelayedCalls();
    PopUpManagerEvents::OnSetJokerShuffleAnimation.raise();
    JokerManagerEvents::onJokerCount.raise(JokerType::Shuffle);
    ++_jokerShuffle;
    TutorialManagerEvents::OnCloseTutorial.raise();
    _isSelectedJoker = true;
    Later(kShuffleSeconds, [](Board& board) { board.JokerShuffle(); });
}

void Board::JokerShuffle() {
    BoardShuffler(true);
    // Nothing to shuffle, or the level is over: no turn follows to end it.
    if (gameType == GameType::Wait || status != GameStatus::Play) _isTurnRunning = false;
}

void Board::Later(float seconds, std::function<void(Board&)> call) {
    const Ref<Board> self = this;
    Tween::DelayedCall(seconds, [self, call = std::move(call)] {
        if (Board* board = Continuing(self)) call(*board);
    }).SetTarget(static_cast<Object*>(this));
}

// ---- The touch ----------------------------------------------------------------------------

bool Board::IsJokerRefused(Vector2Int cell) const {
    return IsBasket(cell.x, cell.y) || IsToy(cell.x, cell.y) || IsLetter(cell.x, cell.y) || IsWall(cell.x, cell.y);
}

bool Board::Joker() {
    if (joker == JokerType::Null || joker == JokerType::Shuffle) {
        // A shuffle has nothing left to do on a touch.
        OnBombgMergeShineToDefaultEffect.raise();
        joker = JokerType::Null;
        return true;
    }
    // The press made wall cells slidable; a joker does not slide them, so
    // they are walls again before it looks at the cell.
    if (firstDot && firstDot->GetComponent<Wall>()) GetCheckWall(false);
    const Vector2Int cell = firstDotStartPos;
    if (IsJokerRefused(cell)) {
        // The joker stays armed for a later touch; this one does nothing.
        JokerManagerEvents::OnSetJokerDarkPanel.raise();
        return false;
    }

    switch (joker) {
    case JokerType::Hammer: {
        BeginJokerTurn();
        PopUpManagerEvents::OnSetJokerHammerAnimation.raise(Vector2(float(cell.x), float(cell.y)));
        const Ref<Dot> target = firstDot;
        Later(kHammerSeconds, [target, cell](Board& board) { board.JokerHammerHit(target, cell); });
        JokerManagerEvents::onJokerCount.raise(JokerType::Hammer);
        _isSelectedJoker = true;
        ++_jokerHammer;
        break;
    }
    case JokerType::Slide:
        isSlide = true;
        JokerManagerEvents::onJokerCount.raise(JokerType::Slide);
        _isSelectedJoker = true;
        ++_jokerSlide;
        break;
    case JokerType::Vertical:
        BeginJokerTurn();
        ShowSweepRocket(verRockets, Vector3(float(cell.x), float(levelHeight()), 0.0f));
        StartExplosion(JokerRocketDestroyDots(Direction::Vertical, cell));
        AddJokerChecklist(cell, Enums::RocketType::Vertical);
        JokerManagerEvents::onJokerCount.raise(JokerType::Vertical);
        _isSelectedJoker = true;
        ++_jokerVerRocket;
        break;
    case JokerType::Horizontal:
        BeginJokerTurn();
        ShowSweepRocket(horRockets, Vector3(0.0f, float(cell.y), 0.0f));
        AddJokerChecklist(cell, Enums::RocketType::Horizontal);
        StartExplosion(JokerRocketDestroyDots(Direction::Horizontal, cell));
        JokerManagerEvents::onJokerCount.raise(JokerType::Horizontal);
        _isSelectedJoker = true;
        ++_jokerHorRocket;
        break;
    default: break;
    }
    OnBombgMergeShineToDefaultEffect.raise();
    joker = JokerType::Null;
    return true;
}

void Board::BeginJokerTurn() {
    gameType = GameType::Play;
    _isTurnRunning = true;
    UIManagerEvents::onMaskPanel.raise(true);
    isTile = false;
    allBombsList.clear();
    TutorialManagerEvents::OnCloseTutorial.raise();
}

void Board::ShowSweepRocket(const Ref<GameObject>& original, Vector3 at) {
    if (!original) return;
    Platform::Transform* pieces = transform()->childCount() > 1 ? transform()->GetChild(1) : transform();
    GameObject* rocket = Object::Instantiate(original.get(), at, Platform::Quaternion::identity(), pieces);
    if (Dot* piece = rocket->GetComponent<Dot>()) piece->isExp = true;
    Object::Destroy(rocket, kSweepRocketSeconds);
}

// ---- The hammer ---------------------------------------------------------------------------

void Board::JokerHammerHit(const Ref<Dot>& target, Vector2Int cell) {
    Dot* piece = target.get();
    if (!piece || status != GameStatus::Play) {
        // Nothing left to hit: the turn ends without a refill.
        EndTapTurn();
        return;
    }
    if (piece->itemType != ItemType::Dot) {
        // A special piece goes off as if tapped.
        firstDot = target;
        firstDotStartPos = cell;
        ChooseBomb(piece);
        return;
    }
    destVectorList.push_back(cell);
    StartCoroutine(DestroyDots());
}

// ---- The sweeps -----------------------------------------------------------------------------

void Board::AddJokerChecklist(Vector2Int vec, Enums::RocketType type) {
    allBombsList.push_back(vec);
    if (type == Enums::RocketType::Horizontal) {
        for (int k = 0; k < levelWidth(); ++k) {
            ChainCell({vec.x - k, vec.y});
            ChainCell({vec.x + k, vec.y});
        }
    } else {
        for (int k = 0; k < levelHeight(); ++k) {
            ChainCell({vec.x, vec.y + k});
            ChainCell({vec.x, vec.y - k});
        }
    }
}

Platform::Routine Board::JokerRocketDestroyDots(Direction direction, Vector2Int pos) {
    Haptic::HapticManagerEvents::OnHaptic.raise(Enums::HapticTypes::RocketHaptic);
    CellList sweep;
    if (direction == Direction::Horizontal) {
        const Ref<GameObject> trail =
            PopUpManagerEvents::OnSetJokerToothBrashTrailVFX.raise(Vector2(0.0f, float(pos.y)), 0.0f);
        Sound::SoundManagerEvents::onSFX.raise(Enums::SoundType::JokerToothBrush, 1.0f);
        for (int i = 0; i < levelWidth(); ++i) {
            sweep.push_back({i, pos.y});
            if (trail) Tween::MoveX(trail->transform(), float(i), kBrushStep);
            co_await WaitForSeconds{kBrushStep};
        }
        if (trail && trail->transform()->childCount() > 0) {
            const Ref<GameObject> brush =
                trail->transform()->GetChild(trail->transform()->childCount() - 1)->gameObject();
            Later(kBrushLeaves, [brush](Board&) {
                if (brush) PopUpManagerEvents::OnToothBrashAnim.raise(brush.get());
            });
        }
        co_await WaitForSeconds{kBrushHitWait};
        PopUpManagerEvents::OnSetJokerTrailHitVFX.raise(Vector2(kTrailHitX, float(pos.y)), 0.0f);
        for (const Vector2Int cell : sweep) ActionDot(cell, false);
        if (trail) Destroy(trail.get());
    } else if (direction == Direction::Vertical) {
        const Ref<GameObject> shower =
            PopUpManagerEvents::OnShowerAnim.raise(Vector2(float(pos.x), float(levelHeight() - 2)));
        co_await WaitForSeconds{kShowerWarmUp};
        // From the row just above the board down to the bottom row.
        for (int r = levelHeight(); r >= 0; --r) {
            sweep.push_back({pos.x, r});
            co_await WaitForSeconds{kBrushStep};
        }
        for (const Vector2Int cell : sweep) ActionDot(cell, false);
        if (shower) Destroy(shower.get());
    }
    // One more explosion of the turn: the last hand-over starts the refill.
    HandOver(CellList{pos});
}

// ---- The slide joker -------------------------------------------------------------------------

void Board::SlideJokerAnim(ObjectList& list) {
    if (!isSlide || isSlideAnim) return;
    if (Dot* pressed = firstDot.get()) {
        _glove = PopUpManagerEvents::OnSetJokerGloveAnimation.raise(At(pressed->initPos));
    }
    for (const auto& entry : list) {
        Dot* piece = PieceOf(entry);
        if (!piece) continue;
        const Ref<GameObject> pin = PopUpManagerEvents::OnSetJokerGlovePinAnimation.raise(At(piece->initPos));
        if (pin) _glovePinList.push_back(pin);
        const int x = static_cast<int>(piece->initPos.x);
        const int y = static_cast<int>(piece->initPos.y);
        onTileShine.raise(x, y);
        OnPlaySlideJokerShake.raise(x, y);
    }
    isSlideAnim = true;
}

void Board::FollowFingerWithGlove(Direction direction, Vector2 finger) {
    GameObject* glove = _glove.get();
    if (!glove) return;
    const Vector3 at = glove->transform()->position();
    Vector3 goal = at;
    if (direction == Direction::Vertical && finger.y <= float(levelHeight())) {
        goal = {float(firstDotStartPos.x), finger.y, 0.0f};
    } else if (direction == Direction::Horizontal && finger.x <= float(levelWidth())) {
        goal = {finger.x, float(firstDotStartPos.y), 0.0f};
    }
    const float t = Platform::Mathf::Clamp(kGloveFollow * Platform::Time::deltaTime(), 0.0f, 1.0f);
    glove->transform()->setPosition(Vector3(at.x + (goal.x - at.x) * t, at.y + (goal.y - at.y) * t, 0.0f));
}

void Board::StopSlideJokerAnim(ObjectList& list, bool isTutorial) {
    if (!isSlide) return;
    if (GameObject* glove = _glove.get()) {
        Tween::KillTarget(glove->transform());
        Destroy(glove);
    }
    _glove = nullptr;
    isSlideAnim = true;
    for (const auto& entry : list) {
        if (const Dot* piece = PieceOf(entry)) onTileDefaultMat.raise(piece->x, piece->y);
    }
    if (TutorialManagerEvents::OnSetTutorialType.raise() != TutorialType::Null) {
        // The lesson keeps the pins until its slide lands on its cell.
        for (const auto& pin : _glovePinList) {
            if (pin) pin->SetActive(false);
        }
        OnStopSlideJokerShake.raise();
        return;
    }
    for (std::size_t i = 0; i < _glovePinList.size(); ++i) {
        if (!_glovePinList[i]) continue;
        _glovePinList[i]->SetActive(true);
        StartCoroutine(NailHitCoroutine(static_cast<int>(i), _glovePinList[i]));
    }
    if (isTutorial && !_glovePinList.empty()) isSlide = false;
    OnStopSlideJokerShake.raise();
    _glovePinList.clear();
}

Platform::Routine Board::NailHitCoroutine(int i, Ref<GameObject> nail) {
    co_await WaitForSeconds{kPinStagger * static_cast<float>(i)};
    GameObject* pin = nail.get();
    if (!pin) co_return;
    if (auto* animator = pin->GetComponent<Platform::Animator>()) animator->SetTrigger("Hit");
    Destroy(pin, kPinSeconds);
}

void Board::GloveTutorialSlideMechanic() {
    if (TutorialManagerEvents::OnSetTutorialType.raise() != TutorialType::JokerSlideSec) return;
    if (firsDotEndPos == kGloveLessonCell) {
        TutorialManagerEvents::OnGloveEndTutorial.raise();
        isSlide = true;
        StopSlideJokerAnim(dotColumn, true);
        return;
    }
    GameObject* slid = _firstOBJ.get();
    if (!slid) return;
    const bool isLine = directionType == Direction::Horizontal;
    const Ref<GameObject> object = slid;
    const Ref<Board> self = this;
    // The run follows the slid piece back by the slide's own wrap rule.
    Tween::Move(slid->transform(), Vector3(float(firstDotStartPos.x), float(firstDotStartPos.y), 0.0f),
                kTutorialSlideBack)
        .OnUpdate([self, object, isLine] {
            Board* board = self.get();
            if (!board || !object) return;
            const Vector3 at = object->transform()->position();
            const ObjectList& run = isLine ? board->dotLine : board->dotColumn;
            const int count = isLine ? board->lineCount : board->columnCount;
            if (count <= 0) return;
            const Vector2Int first = isLine ? board->_lineVec : board->_columnVec;
            for (const auto& entry : run) {
                Dot* piece = PieceOf(entry);
                if (!piece || entry.get() == object.get()) continue;
                const float along = isLine ? at.x + float(piece->difX - first.x) : at.y + float(piece->difY - first.y);
                const float placed = Platform::Mathf::Rem(along, float(count)) + float(isLine ? first.x : first.y);
                if (isLine) piece->transform()->setPosition(Vector3(placed, float(piece->y), 0.0f));
                else piece->transform()->setPosition(Vector3(float(piece->x), placed, 0.0f));
                if (board->matchArray.contains(piece->x, piece->y)) board->matchArray(piece->x, piece->y) = entry;
            }
        })
        .OnComplete([] { TutorialManagerEvents::OnRestartTutorial.raise(); });
}

} // namespace Ostrel::Board
