/*
 * Answers the board's effect events by copying a template into the scene and setting the copy in
 * motion. OnEnable ties the handlers to their events and OnDisable unties them. The handlers below
 * get their object from Spawn, which answers null without a template; Trigger, ChildOf and Thin
 * accept that null, so its result can be passed straight on. BigBombAnim raises _isBigBombMerge,
 * Thin reads it to strip blasts, and a delayed call from BigBombAnimDestroyVFX lowers it. Steps
 * that run later on a spawned object hold it in a Ref and test it first, since it may be gone by
 * then.
 */
#include "pieces/PopUpManager.h"

#include "events/BoardEvents.h"
#include "foundation/RandomGenaretor.h"
#include "platform/core/Object.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Tween.h"

#include <algorithm>
#include <utility>

namespace Ostrel::PopUp {
using Platform::Animator;
using Platform::GameObject;
using Platform::LoopType;
using Platform::Object;
using Platform::PunchOptions;
using Platform::Quaternion;
using Platform::RotateMode;
using Platform::Transform;
using Platform::Vector3;
using Platform::Tween;

namespace {

// A rocket blast turns about its flight axis three times, a turn each 0.4 s.
constexpr float kRocketTurnSeconds = 0.4f;
// The loops are incremental, so the turns add up: 3 x 0.4 s makes 1.2 s and 1080 degrees in all.
constexpr int kRocketTurns = 3;

constexpr float kBigBombLoopDelay = 0.2f;   // from "BigBombMerge" to "BigBombMergeLoop"
constexpr float kBigBombMergeClear = 3.0f;  // from a big bomb's blast to the end of its merge
constexpr float kRocketPlusSeconds = 1.0f;  // the rocket + rocket blast's first child shows this long
// Also the wait before the arrival is reported when no toy could be spawned, so the goal is
// counted equally late either way.
constexpr float kToyFlightSeconds = 0.65f;
constexpr float kLetterFlightSeconds = 1.0f;
constexpr float kWinSeconds = 6.0f;
const Platform::Vector3 kWinPoint{4.0f, 5.5f, 0.0f}; // the win effect stands there whatever the board

// The animator trigger, on an object that has an animator; others play as they are.
void Trigger(GameObject* object, const char* trigger) {
    // Null is let through so that callers can hand over what Spawn returned without checking it.
    if (!object) return;
    if (auto* animator = object->GetComponent<Animator>()) animator->SetTrigger(trigger);
}

// The child at `index`, or null when the object is null or has too few children: with one child,
// index 1 gives null. A negative index is not caught; the callers here pass 0 or 1.
GameObject* ChildOf(GameObject* object, int index) {
    if (!object || index >= object->transform()->childCount()) return nullptr;
    return object->transform()->GetChild(index)->gameObject();
}

} // namespace

// ---- Lifecycle ----------------------------------------------------------------------------

void PopUpManager::OnEnable() {
    // This list and the one in OnDisable mirror each other, event by event and method by method. A
    // handler added here needs its detach there, or its event would go on reaching the component
    // after it is disabled.
    onBombVFX.attach(this, &PopUpManager::BombVFX);
    OnBombPlusVFX.attach(this, &PopUpManager::BombPlusVFX);
    onRocketVFX.attach(this, &PopUpManager::RocketVFX);
    OnSpecialRocketVFX.attach(this, &PopUpManager::SpecialRocketVFX);
    onRocketPlusVFX.attach(this, &PopUpManager::RocketPlusVFX);
    OnBigBombAnim.attach(this, &PopUpManager::BigBombAnim);
    OnBigBombVFX.attach(this, &PopUpManager::BigBombAnimDestroyVFX);
    onSnapToyAnim.attach(this, &PopUpManager::SnapToyAnim);
    onSnapLetterAnim.attach(this, &PopUpManager::SnapLetterAnim);
    OnSpecialBombMergeAnim.attach(this, &PopUpManager::SpecialBombMergeAnim);
    OnBigBombPlusMergeAnim.attach(this, &PopUpManager::BigBombMergeAnim);
    OnSetWinVFX.attach(this, &PopUpManager::SetWinVFX);
    OnSetJokerToothBrashTrailVFX.attach(this, &PopUpManager::SetJokerToothBrashTrailVFX);
    OnToothBrashAnim.attach(this, &PopUpManager::ToothBrashAnim);
    OnShowerAnim.attach(this, &PopUpManager::ShowerAnim);
    OnSetJokerHammerAnimation.attach(this, &PopUpManager::SetJokerHammerHiAnimtion);
    OnSetJokerTrailHitVFX.attach(this, &PopUpManager::SetJokerTrailHitVFX);
    OnSetJokerShuffleAnimation.attach(this, &PopUpManager::SetJokerShuffleAnimation);
    OnSetJokerGloveAnimation.attach(this, &PopUpManager::SetGloveAnimation);
    OnSetJokerGlovePinAnimation.attach(this, &PopUpManager::SetGlovePinAnimation);
    OnSetJokerGloveEndAnimation.attach(this, &PopUpManager::SetGloveEndAnimation);
}

void PopUpManager::OnDisable() {
    onBombVFX.detach(this, &PopUpManager::BombVFX);
    OnBombPlusVFX.detach(this, &PopUpManager::BombPlusVFX);
    onRocketVFX.detach(this, &PopUpManager::RocketVFX);
    OnSpecialRocketVFX.detach(this, &PopUpManager::SpecialRocketVFX);
    onRocketPlusVFX.detach(this, &PopUpManager::RocketPlusVFX);
    OnBigBombAnim.detach(this, &PopUpManager::BigBombAnim);
    OnBigBombVFX.detach(this, &PopUpManager::BigBombAnimDestroyVFX);
    onSnapToyAnim.detach(this, &PopUpManager::SnapToyAnim);
    onSnapLetterAnim.detach(this, &PopUpManager::SnapLetterAnim);
    OnSpecialBombMergeAnim.detach(this, &PopUpManager::SpecialBombMergeAnim);
    OnBigBombPlusMergeAnim.detach(this, &PopUpManager::BigBombMergeAnim);
    OnSetWinVFX.detach(this, &PopUpManager::SetWinVFX);
    OnSetJokerToothBrashTrailVFX.detach(this, &PopUpManager::SetJokerToothBrashTrailVFX);
    OnToothBrashAnim.detach(this, &PopUpManager::ToothBrashAnim);
    OnShowerAnim.detach(this, &PopUpManager::ShowerAnim);
    OnSetJokerHammerAnimation.detach(this, &PopUpManager::SetJokerHammerHiAnimtion);
    OnSetJokerTrailHitVFX.detach(this, &PopUpManager::SetJokerTrailHitVFX);
    OnSetJokerShuffleAnimation.detach(this, &PopUpManager::SetJokerShuffleAnimation);
    OnSetJokerGloveAnimation.detach(this, &PopUpManager::SetGloveAnimation);
    OnSetJokerGlovePinAnimation.detach(this, &PopUpManager::SetGlovePinAnimation);
    OnSetJokerGloveEndAnimation.detach(this, &PopUpManager::SetGloveEndAnimation);
}

// ---- Spawning ---------------------------------------------------------------------------------

PopUpManager::GameObject* PopUpManager::Spawn(const Ref<GameObject>& original, float x, float y, GameObject* parent,
                                              float rotationZ) {
    // Null here is an ordinary answer, not an error: callers either pass it on to a helper that
    // accepts it or return early.
    if (!original) return nullptr;
    return Object::Instantiate(original.get(), Vector3(x, y, 0.0f), Quaternion::Euler(0.0f, 0.0f, rotationZ),
                               parent ? parent->transform() : nullptr);
}

void PopUpManager::Thin(GameObject* blast) const {
    const int draw = RandomGenaretor::IntRandom(0, 2); // drawn whatever the flag, so the sequence never shifts
    // Only after the draw is taken may the call give up, be it for the flag or for a missing
    // blast.
    if (draw != 0 || !_isBigBombMerge || !blast) return;
    Transform* t = blast->transform();
    // With five children, those at 3 and 4 go; with one, max(0, -1) starts the loop at 0 and that
    // one goes. The count is read once and the indices run upwards, so the loop counts on Destroy
    // leaving the children in place until it has finished.
    const int count = t->childCount();
    for (int i = std::max(0, count - 2); i < count; ++i) Object::Destroy(t->GetChild(i)->gameObject());
}

// Making this component the call's target ties the call to its lifetime. The lambda in
// BigBombAnimDestroyVFX captures `this` and depends on that.
void PopUpManager::After(float seconds, std::function<void()> call) {
    Tween::DelayedCall(seconds, std::move(call)).SetTarget(static_cast<Object*>(this));
}

// ---- Explosions and merges ----------------------------------------------------------------

void PopUpManager::BombVFX(int xPos, int yPos, GameObject* parent) {
    // Thin is called even when Spawn gave null, because its random draw has to happen for a
    // missing template too.
    Thin(Spawn(bombVFX, float(xPos), float(yPos), parent));
}

void PopUpManager::BombPlusVFX(int xPos, int yPos) { Thin(Spawn(bombPlusVFX, float(xPos), float(yPos))); }

void PopUpManager::RocketVFX(int w, int h, int xPos, int yPos, Enums::RocketType rocketType, GameObject* parent) {
    (void)w;
    (void)h;
    // Set together with the template: a row rocket rolls about x, a column rocket about y, so the
    // spin follows the line of flight.
    Vector3 turn;
    const Ref<GameObject>* original = nullptr;
    if (rocketType == Enums::RocketType::Horizontal) {
        original = &horRocketVFX;
        turn = {360.0f, 0.0f, 0.0f};
    } else if (rocketType == Enums::RocketType::Vertical) {
        original = &verhorRocketVFX;
        turn = {0.0f, 360.0f, 0.0f};
    } else {
        // An unknown type leaves before Thin, so unlike a missing template it takes no random
        // draw.
        return;
    }
    GameObject* blast = Spawn(*original, float(xPos), float(yPos), parent);
    if (blast) {
        // A pose 360 degrees away equals the starting pose; the additive local mode is what makes
        // the tween go all the way round.
        Tween::LocalRotate(blast->transform(), turn, kRocketTurnSeconds, RotateMode::LocalAxisAdd)
            .SetLoops(kRocketTurns, LoopType::Incremental);
    }
    // Stays outside the null check for the sake of the draw. Thinning removes children only, so
    // the rotation started on the blast itself goes on.
    Thin(blast);
}

void PopUpManager::SpecialRocketVFX(int w, int h, int xPos, int yPos) {
    (void)w;
    (void)h;
    // Twelve jets in all, four per step of the loop. For a merge at (4, 5) the column cells are
    // (4, 4) to (4, 6) and the row cells (3, 5) to (5, 5).
    const float x = float(xPos);
    const float y = float(yPos);
    // Up and down from the three cells of the column, to both sides from the
    // three cells of the row: the merge cell gets all four.
    for (int i = -1; i <= 1; ++i) {
        Spawn(rocketWaterVFX, x, y + float(i));
        Spawn(rocketWaterVFX, x, y + float(i), nullptr, -180.0f);
        Spawn(rocketWaterVFX, x + float(i), y, nullptr, 90.0f);
        Spawn(rocketWaterVFX, x + float(i), y, nullptr, -90.0f);
    }
}

void PopUpManager::RocketPlusVFX(int w, int h, int xPos, int yPos) {
    (void)w;
    (void)h;
    GameObject* blast = Spawn(rocketPlusVFX, float(xPos), float(yPos));
    if (!blast) return;
    // Empty when the blast has no child; both callbacks below then return at once and only the
    // blast itself is scaled.
    Ref<GameObject> core = ChildOf(blast, 0);
    Tween::Scale(blast->transform(), Vector3::one(), 0.2f);
    Tween::PunchScale(blast->transform(), {0.3f, 0.3f, 0.15f}, 0.3f, {.vibrato = 20, .elasticity = 1.0f})
        .OnComplete([core] {
            // Already switched off when the game runs slow: its shaking is over.
            if (!core || !core->activeSelf()) return;
            const PunchOptions wobble{.vibrato = 30, .elasticity = 1.0f, .snapping = false};
            Transform* t = core->transform();
            // Five loops of 0.5 s would last 2.5 s, but the delayed call below ends them 1 s after
            // the spawn. At normal game speed the punch takes the first 0.3 s, which leaves about
            // 0.7 s of shaking.
            Tween::PunchScale(t, {0.05f, 0.05f, 0.05f}, 0.5f, wobble).SetLoops(5, LoopType::Incremental);
            Tween::PunchPosition(t, {0.05f, 0.05f, 0.05f}, 0.5f, wobble).SetLoops(5, LoopType::Incremental);
            Tween::PunchRotation(t, {15.0f, 15.0f, 15.0f}, 0.5f, wobble).SetLoops(5, LoopType::Incremental);
        });
    After(kRocketPlusSeconds, [core] {
        if (!core) return;
        core->SetActive(false);
        // Hiding the child does not end its tweens; this stops the three wobbles still running on
        // its transform.
        Tween::KillTarget(core->transform());
    });
}

PopUpManager::ObjectRef PopUpManager::BigBombAnim(int xPos, int yPos) {
    GameObject* merge = Spawn(bigBombAnim, float(xPos), float(yPos));
    Trigger(merge, "BigBombMerge");
    if (merge) {
        // The caller receives the merge object and may destroy it within the delay, so the call
        // holds a Ref it can test and not the bare pointer.
        Ref<GameObject> looping = merge;
        After(kBigBombLoopDelay, [looping] {
            if (looping) Trigger(looping.get(), "BigBombMergeLoop");
        });
    }
    // Set even when nothing was spawned: the thinning follows the merge, not its picture.
    _isBigBombMerge = true;
    return merge;
}

void PopUpManager::BigBombAnimDestroyVFX(int xPos, int yPos) {
    // The result is not needed, and the flag's clearing is scheduled whether or not a blast
    // appeared.
    Spawn(bigBombAnimVFX, float(xPos), float(yPos));
    // Each blast ends the merge flag on its own clock, whatever merge began since.
    After(kBigBombMergeClear, [this] { _isBigBombMerge = false; });
}

PopUpManager::ObjectRef PopUpManager::SpecialBombMergeAnim(int xPos, int yPos, Enums::Direction direction,
                                                           Enums::DotType secBombType) {
    GameObject* merge = Spawn(specialBombAnim, float(xPos), float(yPos));
    if (!merge) return {};
    // The sprites are exchanged before the trigger below starts the animation. With another
    // partner type the template's own pictures stay, and a child without a sprite renderer is
    // passed over.
    if (secBombType == Enums::DotType::VerRocket) {
        if (GameObject* rockets = ChildOf(merge, 1)) {
            for (GameObject* rocket : rockets->children()) {
                if (auto* renderer = rocket->GetComponent<Platform::SpriteRenderer>())
                    renderer->setSprite(verticalRocketSprite);
            }
        }
    }
    // With a direction that is neither of the two, no trigger is set, yet the object is still
    // returned.
    if (direction == Enums::Direction::Horizontal) Trigger(merge, "Horizontal");
    else if (direction == Enums::Direction::Vertical) Trigger(merge, "Vertical");
    return merge;
}

PopUpManager::ObjectRef PopUpManager::BigBombMergeAnim(int xPos, int yPos, Enums::Direction direction) {
    (void)direction;
    // One animation serves all directions. A missing template passes through Trigger and comes
    // back as an empty reference.
    GameObject* merge = Spawn(bigBombPlusMergeAnim, float(xPos), float(yPos));
    Trigger(merge, "BigBombBigBomb");
    return merge;
}

// ---- Basket snaps and the win -----------------------------------------------------------------

void PopUpManager::SnapToyAnim(Vector2 snapVec, Vector2 startVec) {
    const Vector3 basket(snapVec.x, snapVec.y, 0.0f);
    // Holds the basket position by value, since it runs long after this method has returned. Both
    // the tween and the fallback without a picture end in this same call.
    auto arrive = [basket] { Board::BoardEvents::onGameCheckToy.raise(basket); };
    GameObject* toy = Spawn(snapToy, startVec.x, startVec.y);
    // The fallback is put on game time, unlike the calls made through After, so that it keeps pace
    // with the tween it stands in for.
    if (!toy) {
        // Without the picture the toy still arrives, so its goal is counted.
        Tween::DelayedCall(kToyFlightSeconds, arrive)
            .SetUpdate(Platform::UpdateType::Game)
            .SetTarget(static_cast<Object*>(this));
        return;
    }
    Ref<GameObject> copy = toy;
    // On arrival the copy is given up first and the event raised second, so handlers run when the
    // toy is already on its way out.
    Tween::Move(toy->transform(), basket, kToyFlightSeconds).OnComplete([copy, arrive] {
        if (copy) Object::Destroy(copy.get());
        arrive();
    });
}

void PopUpManager::SnapLetterAnim(Vector2 snapVec, Vector2 startVec, std::string letter) {
    // Unlike a toy, a letter raises no event on arrival, so without a template there is nothing
    // left to do.
    GameObject* copy = Spawn(snapLetter, startVec.x, startVec.y);
    if (!copy) return;
    // A missing label or text component only leaves the letter unset; the copy flies all the same.
    if (GameObject* label = ChildOf(copy, 1)) {
        if (auto* text = label->GetComponent<Platform::TextMesh>()) text->setText(std::move(letter));
    }
    Tween::Move(copy->transform(), Vector3(snapVec.x, snapVec.y, 0.0f), kLetterFlightSeconds);
}

PopUpManager::ObjectRef PopUpManager::SetWinVFX() {
    GameObject* win = Spawn(winVFX, kWinPoint.x, kWinPoint.y);
    if (!win) return {};
    // Looks at direct children only and skips those without a particle system.
    for (GameObject* part : win->children()) {
        if (auto* particles = part->GetComponent<Platform::ParticleSystem>()) particles->Play();
    }
    // Destruction is booked in advance, so the reference returned below is good for 6 s at most;
    // whoever keeps it must expect it to become empty.
    Object::Destroy(win, kWinSeconds);
    return win;
}

} // namespace Ostrel::PopUp
