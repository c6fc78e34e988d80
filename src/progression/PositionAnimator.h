#pragma once
// PositionAnimator: the flight of a collected goal piece's copy from the
// board to its goal slot. A classic flight eases across and arcs down onto
// the slot; a generator's piece first hops up, then heads for the slot. On
// landing the slot's count changes, the slot pulses, a hit burst plays
// while the level is still being played, and a finished goal shows its
// done mark.
//
// The moves to the slot run on real time, as the landing does, so the copy
// lands on the slot whatever the game's time scale.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "shared/Enums.h"

#include <memory>
#include <vector>

namespace Ostrel::Platform {
class GameObject;
class Label;
class RectTransform;
class Sprite;
class SpriteRenderer;
} // namespace Ostrel::Platform

namespace Ostrel::MissionSystem {

class PositionAnimator : public Platform::Component {
public:
    // ---- Template parts (scene) ----------------------------------------------------
    Platform::Ref<Platform::SpriteRenderer> _sprite;
    Platform::Ref<Platform::SpriteRenderer> _shadowSprite;
    Platform::Ref<Platform::GameObject> hitVFX; // a particle burst, played where the copy lands
    float overshoot = 1.70158f;                 // of the classic flight's downward ease

    // Where the shadow swings out to, in its local space, and its scale there.
    static constexpr Platform::Vector3 kShadowOut{1.32f, -3.01f, 0.0f};
    static constexpr Platform::Vector3 kShadowOutScale{1.01f, 1.01f, 0.0f};
    // Seconds the hit burst stays before it goes.
    static constexpr float kHitSeconds = 1.0f;

    // A classic flight's length from the copy's starting x: 0.9 s at x = 4, 1 s at 0.
    static float ClassicDuration(float startX) { return 1.0f + (startX * -0.25f) / 10.0f; }

    // Sets both pictures and starts the flight to pos; the slot is icon,
    // whose count label is missionsText[index]. A generator's piece jumps
    // and takes no start delay.
    void Configure(std::shared_ptr<Platform::Sprite> sprite, float animDelay, Platform::Vector3 pos,
                   Platform::RectTransform* icon, int count, int index,
                   const std::vector<Platform::Ref<Platform::Label>>& missionsText, Platform::Vector3 iconScale,
                   Enums::Missiontype type);

private:
    struct Landing {
        Platform::Vector3 dest;
        Platform::Ref<Platform::RectTransform> icon;
        Platform::Ref<Platform::Label> label;
        Platform::Vector3 iconScale;
        int count = 0;
    };

    void AnimateClassic(float delay, const Landing& landing);
    void AnimateJump(const Landing& landing);
    void SwingShadow(float out, float back);
    // The moves across and down to the slot, on real time; the landing
    // follows the downward one.
    void FlyTo(const Landing& landing, float duration, float delay, bool arc);
    void Land(const Landing& landing);
    void SetUIVFX(Platform::Vector3 pos);
};

} // namespace Ostrel::MissionSystem
