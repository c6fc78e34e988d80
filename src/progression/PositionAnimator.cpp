/*
 * Carries a collected piece's copy to its goal slot as a chain of tween callbacks. Configure sets
 * the pictures, packs the slot's data into a Landing and picks the classic or the jump flight.
 * Both end in FlyTo, whose downward move calls Land to write the count, hide the copy and pulse
 * the slot. The Landing is captured by value at each stage, because the flight outlives the call
 * that started it.
 */
#include "progression/PositionAnimator.h"

#include "events/BoardEvents.h"
#include "events/HapticManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <limits>
#include <string>

namespace Ostrel::MissionSystem {
using namespace Platform;

namespace {
// The jump flight's fixed timings, seconds.
constexpr float kJumpShadowOut = 0.6f;
// Out and back add up to 1.0 s, the same as the hop (0.5 s) plus the move to the slot (0.5 s), so
// the shadow is home as the copy lands. Change these timings together.
constexpr float kJumpShadowBack = 0.4f;
constexpr float kJumpCueAt = 0.35f;
constexpr float kJumpSeconds = 0.5f;
constexpr float kJumpHeight = 1.3f;
constexpr float kJumpPower = 0.5f;
constexpr float kJumpToSlotSeconds = 0.5f;
// The slot's pulse on each landing.
constexpr float kPulseGrow = 0.1f;
constexpr float kPulseUpSeconds = 0.5f;
constexpr float kPulseDownSeconds = 0.2f;
} // namespace

void PositionAnimator::Configure(std::shared_ptr<Sprite> sprite, float animDelay, Vector3 pos, RectTransform* icon,
                                 int count, int index, const std::vector<Ref<Label>>& missionsText,
                                 Vector3 iconScale, Enums::Missiontype type) {
    if (_sprite) _sprite->setSprite(sprite);
    if (_shadowSprite) _shadowSprite->setSprite(sprite);
    Landing landing{pos, icon, nullptr, iconScale, count};
    // An index outside the list, such as -1 for a kind without a slot, leaves the label null; Land
    // then skips the count text.
    if (index >= 0 && index < static_cast<int>(missionsText.size())) landing.label = missionsText[index];
    if (type == Enums::Missiontype::Generator) {
        AnimateJump(landing);
    } else {
        AnimateClassic(animDelay, landing);
    }
}

// The rest pose is read before the tweens start, since the return leg needs it once the shadow has
// moved. Both outward tweens last equally long, so the scale tween's completion can start the
// return for position and scale alike.
void PositionAnimator::SwingShadow(float out, float back) {
    if (!_shadowSprite) return;
    Transform* shadow = _shadowSprite->transform();
    const Vector3 restPosition = shadow->localPosition();
    const Vector3 restScale = shadow->localScale();
    Tween::LocalMove(shadow, kShadowOut, out);
    Tween::Scale(shadow, kShadowOutScale, out).OnComplete([shadow, restPosition, restScale, back] {
        Tween::LocalMove(shadow, restPosition, back);
        Tween::Scale(shadow, restScale, back);
    });
}

void PositionAnimator::AnimateClassic(float delay, const Landing& landing) {
    // A start left of centre takes longer: x = -4 gives 1.1 s, split into 0.66 s of shadow swing
    // out and 0.44 s back. The swing gets no delay, so it begins at once even when the flight
    // itself waits.
    const float d = ClassicDuration(transform()->position().x);
    SwingShadow(0.6f * d, 0.4f * d);
    // Multiplies the current scale, so it expects a fresh copy; a second run on the same one would
    // shrink it to 0.64.
    transform()->setLocalScale(transform()->localScale() * 0.8f);
    FlyTo(landing, d, delay, true);
}

void PositionAnimator::AnimateJump(const Landing& landing) {
    SwingShadow(kJumpShadowOut, kJumpShadowBack);
    // The cue fires during the 0.5 s hop. Its target is the copy's transform, so killing the
    // tweens of that target cancels the cue too.
    Tween::DelayedCall(kJumpCueAt, [] {
        Haptic::HapticManagerEvents::OnHaptic.raise(Enums::HapticTypes::Soft);
        Sound::SoundManagerEvents::OnWhooshSFX.raise(0.7f, 0.5f);
    }).SetTarget(static_cast<Object*>(transform()));
    const Vector3 scale = transform()->localScale();
    Tween::Scale(transform(), scale, kJumpSeconds).From(scale * 0.5f).SetId("Mission");
    // The hop ends 1.3 units above the start, and the move to the slot sets off from there only
    // once the hop is complete.
    Tween::Jump(transform(), transform()->position() + Vector3(0.0f, kJumpHeight, 0.0f), kJumpPower, 1, kJumpSeconds)
        .OnComplete([this, landing] { FlyTo(landing, kJumpToSlotSeconds, 0.0f, false); });
}

void PositionAnimator::FlyTo(const Landing& landing, float duration, float delay, bool arc) {
    Tween::MoveX(transform(), landing.dest.x, duration).SetEase(Ease::InCubic).SetDelay(delay).SetUpdate(true);
    // InBack first pulls away from the target and then speeds towards it, which bends the path
    // while x eases plainly. The straight flight passes NaN because InCubic has no overshoot to
    // set. Only this tween reports the landing, so both axes must keep the same duration and
    // delay.
    Tween::MoveY(transform(), landing.dest.y, duration)
        .SetEase(arc ? Ease::InBack : Ease::InCubic, arc ? overshoot : std::numeric_limits<float>::quiet_NaN())
        .SetDelay(delay)
        .SetUpdate(true)
        .OnComplete([this, landing, arc] {
            if (!arc) Sound::SoundManagerEvents::OnWhooshSFX.raise(0.1f, 0.5f);
            Land(landing);
        });
}

void PositionAnimator::Land(const Landing& landing) {
    SetUIVFX(landing.dest);
    if (landing.label) landing.label->setText(std::to_string(landing.count));
    gameObject()->SetActive(false);
    RectTransform* icon = landing.icon.get();
    if (!icon) return;
    Transform* slot = icon->transform();
    // Grows from the layout's rest scale rather than the slot's present one, so pulses that
    // overlap do not add up: a rest of 0.8 peaks at 0.9 and returns to 0.8.
    const Vector3 grown(landing.iconScale.x + kPulseGrow, landing.iconScale.y + kPulseGrow, 0.0f);
    const Ref<RectTransform> iconRef = landing.icon;
    const Ref<Label> label = landing.label;
    const Vector3 rest = landing.iconScale;
    const int count = landing.count;
    Tween::Scale(slot, grown, kPulseUpSeconds).OnComplete([slot, rest, iconRef, label, count] {
        Tween::Scale(slot, rest, kPulseDownSeconds).OnComplete([iconRef, label, count] {
            // Runs 0.7 s after the landing, so the slot is checked again. Only a count of exactly
            // 0 swaps the number for the done mark, the slot's last child.
            if (count != 0 || !iconRef) return;
            if (label) label->gameObject()->SetActive(false);
            Transform* t = iconRef->transform();
            if (t->childCount() > 0) t->GetChild(t->childCount() - 1)->gameObject()->SetActive(true);
        });
    });
}

void PositionAnimator::SetUIVFX(Vector3 pos) {
    if (Board::BoardEvents::OnGetStatus.raise() != Enums::GameStatus::Play || !hitVFX) return;
    GameObject* hit = Object::Instantiate(hitVFX.get(), pos, Quaternion::identity());
    if (auto* particles = hit->GetComponent<ParticleSystem>()) particles->Play();
    Object::Destroy(hit, kHitSeconds);
}

} // namespace Ostrel::MissionSystem
