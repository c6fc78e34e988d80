#pragma once
// PopUpManagerEvents: the events of PopUpManager, the game scene's effect
// director. The board's explosions, merges and jokers and the toy and letter
// pieces raise these events; the service spawns an effect from a scene
// template at board coordinates (cell (x, y) at world (x, y)) and animates
// it. It keeps no game state.
//
// The manager (src/pieces/PopUpManager) attaches while it is enabled, for
// as long as the board runs. A query's raiser receives the
// object the service spawned, or an empty reference when no service listens
// or the scene has no template for it: no raiser may depend on that object
// being present.

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/event/Event.h"
#include "shared/Enums.h"

#include <string>

namespace Ostrel::PopUp {

struct PopUpManagerEvents {
    using GameObject = Platform::GameObject;
    using ObjectRef = Platform::Ref<Platform::GameObject>;
    using Vector2 = Platform::Vector2;
    using Vector3 = Platform::Vector3;

    // ---- Events, in the order the service attaches to them -----------------
    // Blasts of the board's special pieces; parent is the board's own parent.
    using GameBombVFX = Platform::Event<void(int xPos, int yPos, GameObject* parent)>;
    static inline GameBombVFX onBombVFX;
    using GameBombPlusVFX = Platform::Event<void(int xPos, int yPos)>;
    static inline GameBombPlusVFX OnBombPlusVFX;
    using GameRocketVFX =
        Platform::Event<void(int w, int h, int xPos, int yPos, Enums::RocketType rocketType, GameObject* parent)>;
    static inline GameRocketVFX onRocketVFX;
    using GameSpecialRocketVFX = Platform::Event<void(int w, int h, int xPos, int yPos)>;
    static inline GameSpecialRocketVFX OnSpecialRocketVFX;
    using GameRocketPlusVFX = Platform::Event<void(int w, int h, int xPos, int yPos)>;
    static inline GameRocketPlusVFX onRocketPlusVFX;
    // The object a big bomb draws pieces into; the board destroys it at the blast.
    using GameBigBombAnim = Platform::Event<ObjectRef(int xPos, int yPos)>;
    static inline GameBigBombAnim OnBigBombAnim;
    using GameBigBombVFX = Platform::Event<void(int xPos, int yPos)>;
    static inline GameBigBombVFX OnBigBombVFX;
    // A toy or letter flying into its basket; the toy's arrival reports its goal.
    using GameSnapToyAnim = Platform::Event<void(Vector2 snapVec, Vector2 startVec)>;
    static inline GameSnapToyAnim onSnapToyAnim;
    using GameSnapLetterAnim = Platform::Event<void(Vector2 snapVec, Vector2 startVec, std::string letter)>;
    static inline GameSnapLetterAnim onSnapLetterAnim;
    // Merge animations; the raiser scales and later destroys what it gets.
    using GameSpecialBombMergeAnim =
        Platform::Event<ObjectRef(int xPos, int yPos, Enums::Direction direction, Enums::DotType secBombType)>;
    static inline GameSpecialBombMergeAnim OnSpecialBombMergeAnim;
    using GameBigBombPlusMergeAnim = Platform::Event<ObjectRef(int xPos, int yPos, Enums::Direction direction)>;
    static inline GameBigBombPlusMergeAnim OnBigBombPlusMergeAnim;
    using GameSetWinVFX = Platform::Event<ObjectRef()>;
    static inline GameSetWinVFX OnSetWinVFX;
    // Joker effects.
    using GameSetJokerToothBrashTrailVFX = Platform::Event<ObjectRef(Vector2 pos, float rotZ)>;
    static inline GameSetJokerToothBrashTrailVFX OnSetJokerToothBrashTrailVFX;
    using GameToothBrashAnim = Platform::Event<void(GameObject* toothBrash)>;
    static inline GameToothBrashAnim OnToothBrashAnim;
    using GameShowerAnim = Platform::Event<ObjectRef(Vector2 pos)>;
    static inline GameShowerAnim OnShowerAnim;
    using GameSetJokerHammerAnimation = Platform::Event<void(Vector2 pos)>;
    static inline GameSetJokerHammerAnimation OnSetJokerHammerAnimation;
    using GameSetJokerTrailHitVFX = Platform::Event<ObjectRef(Vector2 pos, float rotZ)>;
    static inline GameSetJokerTrailHitVFX OnSetJokerTrailHitVFX;
    // The shuffle joker's effect holds the board busy through Board.onCheckType.
    using GameSetJokerShuffleAnimation = Platform::Event<void()>;
    static inline GameSetJokerShuffleAnimation OnSetJokerShuffleAnimation;
    using GameSetJokerGloveAnimation = Platform::Event<ObjectRef(Vector3 pos)>;
    static inline GameSetJokerGloveAnimation OnSetJokerGloveAnimation;
    using GameSetJokerGlovePinAnimation = Platform::Event<ObjectRef(Vector3 pos)>;
    static inline GameSetJokerGlovePinAnimation OnSetJokerGlovePinAnimation;
    using GameSetJokerGloveEndAnimation = Platform::Event<void(Vector3 pos, Enums::Direction direction)>;
    static inline GameSetJokerGloveEndAnimation OnSetJokerGloveEndAnimation;
};

} // namespace Ostrel::PopUp
