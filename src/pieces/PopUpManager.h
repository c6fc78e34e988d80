#pragma once
// PopUpManager: the game scene's effect director, on the scene object
// "PopUpManager". The board's explosions and merges, the toy and letter
// pieces and the jokers raise its events; each handler spawns a copy of one
// of the templates below at board coordinates (cell (x, y) at world (x, y))
// and drives it with tweens, animator triggers and particle playback.
//
// It keeps no game state but _isBigBombMerge, and reaches back into the
// board only when a toy's flight ends (Board.onGameCheckToy) and while the
// shuffle joker's duck holds the board busy (Board.onCheckType). Queries hand
// the spawned object to the raiser, which then animates or destroys it; the
// blasts, jets and letter copies end themselves (their templates carry an
// AnimationController). A missing template spawns nothing and answers an
// empty reference.
//
// Delayed calls run on real time, tweens on game time.

#include "events/PopUpManagerEvents.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"
#include "shared/Enums.h"

#include <functional>
#include <memory>
#include <string>

namespace Ostrel::PopUp {

class PopUpManager : public Platform::Component, public PopUpManagerEvents {
public:
    template <class T>
    using Ref = Platform::Ref<T>;
    using Sprite = Platform::Sprite;

    // ---- Templates (scene) ---------------------------------------------------------
    Ref<GameObject> winVFX;          // children carry particle systems, played in order
    Ref<GameObject> bombVFX;         // at least two children (thinned)
    Ref<GameObject> bombPlusVFX;     // at least two children (thinned)
    Ref<GameObject> rocketWaterVFX;  // one water jet, pointing up when unrotated
    Ref<GameObject> horRocketVFX;    // at least two children (thinned)
    Ref<GameObject> verhorRocketVFX; // at least two children (thinned)
    Ref<GameObject> rocketPlusVFX;   // its first child is punched
    float rocketVFXDestroyTimer = 0.0f; // not read: the rocket templates end themselves
    Ref<GameObject> bigBombAnim;          // animator: "BigBombMerge", then "BigBombMergeLoop"
    Ref<GameObject> bigBombAnimVFX;       // a big bomb's blast
    Ref<GameObject> specialBombAnim;      // animator: "Horizontal" / "Vertical"; rocket pictures under child 1
    std::shared_ptr<Sprite> verticalRocketSprite; // those pictures when the partner is a vertical rocket
    Ref<GameObject> bigBombPlusMergeAnim; // animator: "BigBombBigBomb"
    Ref<GameObject> snapToy;              // destroyed on arrival
    Ref<GameObject> snapLetter;           // child 1 carries the letter's world-space label

    // ---- Joker templates (scene) -----------------------------------------------------
    Ref<GameObject> jokerToothBrashTrailVFX;
    Ref<GameObject> jokerTrailHitVFX;
    Ref<GameObject> jokerHammerVFX;
    Ref<GameObject> jokerHammerHitVFX;
    Ref<GameObject> jokerHammerHitAnimation;
    Ref<GameObject> jokerShowerTrailVFX;
    Ref<GameObject> jokerShuffleAnimation;
    Ref<Platform::RectTransform> jokerShuffleTransform; // where the shuffle animation is placed
    std::shared_ptr<Sprite> greenDuck;
    Ref<GameObject> jokerGlove;
    Ref<GameObject> glovePin;
    Ref<GameObject> gloveHitVFX;

    // True while a big-bomb merge runs: set by every OnBigBombAnim, cleared
    // 3 s (real time) after each OnBigBombVFX, whatever merge began since.
    // While set, about half of the bomb and rocket blasts lose their last two
    // sub-effects.
    bool _isBigBombMerge = false;

    // ---- Explosions and merges ----------------------------------------------------------
    void BombVFX(int xPos, int yPos, GameObject* parent);
    void BombPlusVFX(int xPos, int yPos);
    // w and h are not used: the blast's look does not depend on the board.
    void RocketVFX(int w, int h, int xPos, int yPos, Enums::RocketType rocketType, GameObject* parent);
    void SpecialRocketVFX(int w, int h, int xPos, int yPos);
    void RocketPlusVFX(int w, int h, int xPos, int yPos);
    ObjectRef BigBombAnim(int xPos, int yPos);
    void BigBombAnimDestroyVFX(int xPos, int yPos);
    ObjectRef SpecialBombMergeAnim(int xPos, int yPos, Enums::Direction direction, Enums::DotType secBombType);
    ObjectRef BigBombMergeAnim(int xPos, int yPos, Enums::Direction direction);

    // ---- Basket snaps and the win ----------------------------------------------------------
    void SnapToyAnim(Vector2 snapVec, Vector2 startVec);
    void SnapLetterAnim(Vector2 snapVec, Vector2 startVec, std::string letter);
    ObjectRef SetWinVFX();

    // ---- Joker effects ---------------------------------------------------------------------
    // The row joker's trail (the toothbrush its last child) and the hit at
    // the end of either sweep; rotZ in degrees.
    ObjectRef SetJokerToothBrashTrailVFX(Vector2 pos, float rotZ);
    ObjectRef SetJokerTrailHitVFX(Vector2 pos, float rotZ);
    // The toothbrush leaves the crossed row: off its trail, towards the
    // view's centre, then down out of sight, and destroyed.
    void ToothBrashAnim(GameObject* toothBrash);
    // The column joker's shower falls in, sprays for 3.5 s and rises away;
    // the trail it answers belongs to the board.
    ObjectRef ShowerAnim(Vector2 pos);
    // The duck shows while the board shuffles, holding the board busy from
    // the raise until it lands 3.83 s later.
    void SetJokerShuffleAnimation();
    // The glove and its pins grow in; the board keeps and removes them.
    ObjectRef SetGloveAnimation(Vector3 pos);
    ObjectRef SetGlovePinAnimation(Vector3 pos);
    void SetGloveEndAnimation(Vector3 pos, Enums::Direction direction);
    // The hammer swings in from the view's centre and strikes the cell at
    // 1.3 s, shaking the camera; it leaves and is gone when its fade ends
    // (2.7 s). Mirrored when the cell lies right of the view's centre.
    void SetJokerHammerHiAnimtion(Vector2 pos);
    // The strike's particles at the target cell, removed after 1.5 s.
    void SetJokerHammerVFX(Vector2 pos);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // A copy of `original` at world (x, y, 0) turned by `rotationZ` degrees,
    // under `parent` when one is given; null without a template.
    static GameObject* Spawn(const Ref<GameObject>& original, float x, float y, GameObject* parent = nullptr,
                             float rotationZ = 0.0f);
    // One draw on every call; while a big-bomb merge runs, a draw of 0 takes
    // the blast's last two children away.
    void Thin(GameObject* blast) const;
    // Runs `call` after `seconds` of real time, unless this service is gone by then.
    void After(float seconds, std::function<void()> call);
    // The hammer's swing after its flight in, step by step (see the source).
    struct HammerSwing;
    static void HammerRise(const std::shared_ptr<HammerSwing>& swing);
    static void HammerStrike(const std::shared_ptr<HammerSwing>& swing);
    static void HammerRebound(const std::shared_ptr<HammerSwing>& swing);
    static void HammerExit(const std::shared_ptr<HammerSwing>& swing);
};

} // namespace Ostrel::PopUp
