// PopUpManager: the joker effects. The board raises them and does the
// joker's work on the grid itself; these only draw: the toothbrush along a
// row, the shower down a column, the duck while the board shuffles, the
// glove and its pins, and the hammer.
//
// Times in the comments are from the raise. Every whoosh comes with the soft
// haptic pattern. The view's centre (c) is asked of the camera manager once
// per effect.

#include "pieces/PopUpManager.h"

#include "events/BoardEvents.h"
#include "events/CameraManagerEvents.h"
#include "events/HapticManagerEvents.h"
#include "events/ScreenToCanvasEvents.h"
#include "events/SoundManagerEvents.h"
#include "platform/core/Object.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

#include <memory>
#include <utility>

namespace Ostrel::PopUp {
using Platform::Ease;
using Platform::GameObject;
using Platform::Object;
using Platform::PunchOptions;
using Platform::ShakeOptions;
using Platform::Transform;
using Platform::Tween;
using Platform::Vector3;

namespace {

void Whoosh(float pitch, float volume) {
    Haptic::HapticManagerEvents::OnHaptic.raise(Enums::HapticTypes::Soft);
    Sound::SoundManagerEvents::OnWhooshSFX.raise(pitch, volume);
}

Vector3 ViewCentre() { return Cam::CameraManagerEvents::OnCamereCenterPos.raise(); }

GameObject* ChildAt(GameObject* object, int index) {
    if (!object || index < 0 || index >= object->transform()->childCount()) return nullptr;
    return object->transform()->GetChild(index)->gameObject();
}

GameObject* LastChild(GameObject* object) { return object ? ChildAt(object, object->transform()->childCount() - 1) : nullptr; }

void Play(GameObject* object) {
    if (!object) return;
    if (auto* particles = object->GetComponent<Platform::ParticleSystem>()) particles->Play();
}

// The particles of the first `count` children.
void PlayChildren(GameObject* object, int count) {
    for (int i = 0; i < count; ++i) Play(ChildAt(object, i));
}

// Runs `call` after `seconds` of real time, unless `owner` is gone by then.
void AfterOn(GameObject* owner, float seconds, std::function<void()> call) {
    if (!owner) return;
    Tween::DelayedCall(seconds, std::move(call)).SetTarget(static_cast<Object*>(owner->transform()));
}

// Grows in from nothing to `size`, then a small punch.
void GrowIn(GameObject* object, Vector3 size) {
    Transform* t = object->transform();
    Tween::Scale(t, size, 0.1f).From(Vector3(0.0f, 0.0f, 0.0f)).OnComplete([t] {
        Tween::PunchScale(t, Vector3(0.1f, 0.1f, 0.1f), 0.15f, PunchOptions{.vibrato = 5, .elasticity = 1.0f});
    });
}

} // namespace

// ---- Trails and hits ------------------------------------------------------------------------

PopUpManager::ObjectRef PopUpManager::SetJokerToothBrashTrailVFX(Vector2 pos, float rotZ) {
    GameObject* trail = Spawn(jokerToothBrashTrailVFX, pos.x, pos.y, nullptr, rotZ);
    if (!trail) return {};
    // The last child is the toothbrush itself.
    PlayChildren(trail, trail->transform()->childCount() - 1);
    return trail;
}

PopUpManager::ObjectRef PopUpManager::SetJokerTrailHitVFX(Vector2 pos, float rotZ) {
    GameObject* hit = Spawn(jokerTrailHitVFX, pos.x, pos.y, nullptr, rotZ);
    if (!hit) return {};
    PlayChildren(hit, hit->transform()->childCount());
    return hit;
}

// ---- The toothbrush leaves ------------------------------------------------------------------

void PopUpManager::ToothBrashAnim(GameObject* toothBrash) {
    if (!toothBrash) return;
    const Vector3 c = ViewCentre();
    Transform* brush = toothBrash->transform();
    brush->SetParent(nullptr, true);
    GameObject* body = ChildAt(toothBrash, 0);
    if (body) {
        if (auto* animator = body->GetComponent<Platform::Animator>()) animator->setEnabled(false);
    }
    GameObject* bristles = ChildAt(body, 3);

    for (GameObject* part : toothBrash->children()) Tween::LocalRotate(part->transform(), Vector3(), 0.1f);
    if (bristles) {
        Tween::LocalRotate(bristles->transform(), Vector3(), 0.1f);
        Tween::LocalMove(bristles->transform(), Vector3(-1.0f, -0.5f, 0.0f), 0.25f);
    }
    Whoosh(0.8f, 1.0f);
    Tween::Move(brush, Vector3(c.x, c.y - 3.0f, 0.0f), 0.25f);
    Tween::Rotate(brush, Vector3(0.0f, 0.0f, 90.0f), 0.25f);
    const Ref<GameObject> leaving = toothBrash;
    Tween::Scale(brush, Vector3(2.0f, 2.0f, 0.0f), 0.25f).OnComplete([leaving, c] {
        GameObject* object = leaving.get();
        if (!object) return;
        AfterOn(object, 0.5f, [] { Whoosh(0.5f, 1.0f); });
        AfterOn(object, 0.65f, [] { Whoosh(1.2f, 1.0f); });
        // Down out of sight from 0.75 s to 1.05 s, gone 0.3 s later.
        Tween::MoveY(object->transform(), c.y - 15.0f, 0.3f)
            .SetEase(Ease::InBack)
            .SetDelay(0.5f)
            .OnComplete([leaving] {
                if (leaving) Object::Destroy(leaving.get(), 0.3f);
            });
    });
}

// ---- The shower ---------------------------------------------------------------------------------

PopUpManager::ObjectRef PopUpManager::ShowerAnim(Vector2 pos) {
    GameObject* trail = Spawn(jokerShowerTrailVFX, pos.x, pos.y, nullptr, 90.0f);
    if (!trail) return {};
    const Vector3 c = ViewCentre();
    GameObject* shower = LastChild(trail);
    if (!shower) return trail;
    shower->transform()->SetParent(nullptr, true);

    const Ref<GameObject> spray = trail;
    const Ref<GameObject> head = shower;
    AfterOn(shower, 0.4f, [] { Whoosh(0.8f, 1.0f); });
    // Falls in from 2.5 above the cell to 0.5 above it, 0.1 s to 1.0 s.
    Tween::MoveY(shower->transform(), pos.y + 0.5f, 0.9f)
        .From(pos.y + 2.5f)
        .SetEase(Ease::InOutElastic)
        .SetDelay(0.1f)
        .OnComplete([spray, head] {
            Sound::SoundManagerEvents::onSFX.raise(Enums::SoundType::JokerShower, 1.0f);
            if (GameObject* water = spray.get()) {
                Play(water);
                PlayChildren(water, water->transform()->childCount() - 1);
            }
            if (GameObject* object = head.get()) {
                Tween::ShakePosition(object->transform(), 3.5f, Vector3(0.03f, 0.03f, 0.03f),
                                     ShakeOptions{.vibrato = 20, .randomness = 90.0f, .fadeOut = true});
            }
        });
    // At 3.5 s the spraying stops and the shower rises away.
    AfterOn(shower, 3.5f, [head, c] {
        GameObject* object = head.get();
        if (!object) return;
        Tween::KillTarget(object->transform());
        AfterOn(object, 0.1f, [] { Whoosh(0.5f, 1.0f); });
        Tween::MoveY(object->transform(), c.y + 10.0f, 0.5f).SetEase(Ease::InBack).OnComplete([head] {
            if (head) Object::Destroy(head.get(), 1.0f);
        });
    });
    return trail;
}

// ---- The shuffle --------------------------------------------------------------------------------

void PopUpManager::SetJokerShuffleAnimation() {
    Board::BoardEvents::onCheckType.raise(Enums::GameType::Play);
    Sound::SoundManagerEvents::onSFX.raise(Enums::SoundType::JokerShuffle, 1.0f);
    Haptic::HapticManagerEvents::OnHaptic.raise(Enums::HapticTypes::Soft);

    // Where the interface shows its element; without one to convert, the
    // centre of the view.
    const bool converts =
        jokerShuffleTransform && UserInterface::ScreenToCanvasEvents::OnConvertSceneToCanvas.hasHandlers();
    const Vector3 at = converts
                           ? UserInterface::ScreenToCanvasEvents::OnConvertSceneToCanvas.raise(jokerShuffleTransform.get())
                           : ViewCentre();
    GameObject* duck = Spawn(jokerShuffleAnimation, at.x, at.y);
    auto release = [] { Board::BoardEvents::onCheckType.raise(Enums::GameType::Wait); };
    if (!duck) {
        Tween::DelayedCall(3.83f, release).SetUpdate(Platform::UpdateType::Game).SetTarget(static_cast<Object*>(this));
        return;
    }

    Platform::SpriteRenderer* light = nullptr;
    if (GameObject* lamp = ChildAt(ChildAt(duck, 1), 1)) light = lamp->GetComponent<Platform::SpriteRenderer>();
    if (light) {
        const Ref<Platform::SpriteRenderer> lamp = light;
        std::shared_ptr<Sprite> green = greenDuck;
        // On, off after 0.8 s, then on again in green (done at 1.2 s).
        Tween::Fade(light, 1.0f, 0.2f).OnComplete([lamp, green] {
            if (!lamp) return;
            Tween::Fade(lamp.get(), 0.0f, 0.1f).SetDelay(0.8f).OnComplete([lamp, green] {
                if (!lamp) return;
                if (green) lamp->setSprite(green);
                Tween::Fade(lamp.get(), 1.0f, 0.1f);
            });
        });
        AfterOn(duck, 3.0f, [lamp] {
            if (lamp) Tween::Fade(lamp.get(), 0.0f, 0.2f);
        });
    }
    AfterOn(duck, 3.7f, [] { Whoosh(1.0f, 1.0f); });
    const Ref<GameObject> landing = duck;
    // Drops away from 3.5 s to 3.83 s; then the board may take presses again.
    Tween::MoveY(duck->transform(), at.y - 10.0f, 0.33f)
        .SetEase(Ease::InBack)
        .SetDelay(3.5f)
        .OnComplete([landing, release] {
            if (landing) Object::Destroy(landing.get());
            release();
        });
}

// ---- The glove and its pins ---------------------------------------------------------------------

PopUpManager::ObjectRef PopUpManager::SetGloveAnimation(Vector3 pos) {
    GameObject* glove = Spawn(jokerGlove, pos.x, pos.y);
    if (!glove) return {};
    GrowIn(glove, Vector3(1.8f, 1.8f, 0.0f));
    return glove;
}

PopUpManager::ObjectRef PopUpManager::SetGlovePinAnimation(Vector3 pos) {
    GameObject* pin = Spawn(glovePin, pos.x, pos.y);
    if (!pin) return {};
    GrowIn(pin, Vector3(0.65f, 0.65f, 0.0f));
    return pin;
}

void PopUpManager::SetGloveEndAnimation(Vector3 pos, Enums::Direction direction) {
    GameObject* hit = Spawn(gloveHitVFX, pos.x, pos.y);
    if (!hit) return;
    auto* particles = hit->GetComponent<Platform::ParticleSystem>();
    if (!particles) return;
    // Spread along the slid line; Free keeps the template's own shape.
    if (direction == Enums::Direction::Horizontal) particles->shape.boxSize = Vector3(25.0f, 1.0f, 0.0f);
    else if (direction == Enums::Direction::Vertical) particles->shape.boxSize = Vector3(1.0f, 25.0f, 0.0f);
}

// ---- The hammer -----------------------------------------------------------------------------------

// The hammer's working values for its whole swing.
struct PopUpManager::HammerSwing {
    Ref<PopUpManager> service;
    Vector2 pos;           // the target cell
    Vector2 initPos;       // where the hammer strikes
    Vector3 upMove;        // the top of the swing
    Vector3 backMidMove;   // where it rebounds to
    Vector3 firstRot;      // its tilt at the top and on the rebound
    Vector3 rot;           // upright
    float scale = 1.0f;    // -1: mirrored
    Vector3 c;             // the view's centre
    Ref<GameObject> hit;   // the hammer
    Ref<GameObject> shadow;

    Transform* hammer() const { return hit ? hit->transform() : nullptr; }
    Transform* shade() const { return shadow ? shadow->transform() : nullptr; }
};

void PopUpManager::SetJokerHammerHiAnimtion(Vector2 pos) {
    auto swing = std::make_shared<HammerSwing>();
    swing->service = this;
    swing->pos = pos;
    swing->c = ViewCentre();
    const Vector3 c = swing->c;
    swing->initPos = Vector2(pos.x + 0.25f, pos.y - 0.8f);
    Vector2 arrival;
    float side = 1.0f;
    if (c.x < swing->initPos.x) {
        // The cell lies right of the centre: the hammer comes mirrored.
        swing->scale = -1.0f;
        swing->initPos = Vector2(pos.x - 0.2f, pos.y - 0.8f);
        swing->firstRot = Vector3(0.0f, 0.0f, 45.0f);
        swing->upMove = Vector3(c.x - 2.0f, c.y + 5.0f, 0.0f);
        arrival = Vector2(c.x - 1.0f, c.y);
        side = -1.0f;
    } else {
        swing->firstRot = Vector3(0.0f, 0.0f, -45.0f);
        swing->upMove = Vector3(c.x + 2.0f, c.y + 5.0f, 0.0f);
        arrival = Vector2(c.x + 1.0f, c.y);
    }
    swing->rot = Vector3();
    swing->backMidMove = Vector3(swing->initPos.x + side, swing->initPos.y + 1.0f, 0.0f);

    GameObject* hit = Spawn(jokerHammerHitAnimation, pos.x, pos.y);
    if (!hit) return;
    swing->hit = hit;
    swing->shadow = ChildAt(hit, 0);
    Transform* hammer = hit->transform();
    const float s = swing->scale;
    if (Transform* shade = swing->shade()) {
        Vector3 local = shade->localPosition();
        local.x = side;
        shade->setLocalPosition(local);
        Tween::MoveY(shade, c.y - 2.0f, 0.8f);
        Tween::Scale(shade, Vector3(0.7f, 0.7f, 0.0f), 0.8f);
    }
    Tween::Scale(hammer, Vector3(0.8f * s, 0.8f, 0.0f), 0.5f).From(Vector3(0.0f, 0.0f, 0.0f));
    Tween::PunchScale(hammer, Vector3(0.1f * s, 0.1f, 0.0f), 0.2f, PunchOptions{.vibrato = 3, .elasticity = 1.0f})
        .SetDelay(0.4f);
    AfterOn(hit, 0.1f, [] { Whoosh(1.0f, 1.0f); });
    // In from the world's origin to beside the centre (0 to 0.4 s); 0.4 s later it rises.
    Tween::Move(hammer, Vector3(arrival.x, arrival.y, 0.0f), 0.4f)
        .From(Vector3(0.0f, 0.0f, 0.0f))
        .OnComplete([swing] {
            AfterOn(swing->hit.get(), 0.4f, [swing] { HammerRise(swing); });
        });
}

void PopUpManager::HammerRise(const std::shared_ptr<HammerSwing>& swing) {
    Transform* hammer = swing->hammer();
    if (!hammer) return;
    Tween::Rotate(hammer, swing->firstRot, 0.3f);
    Whoosh(0.7f, 1.0f);
    Tween::Move(hammer, swing->upMove, 0.3f).OnComplete([swing] { HammerStrike(swing); });
}

void PopUpManager::HammerStrike(const std::shared_ptr<HammerSwing>& swing) {
    Transform* hammer = swing->hammer();
    if (!hammer) return;
    // Down onto the cell, 1.1 s to 1.3 s.
    if (Transform* shade = swing->shade()) {
        Tween::LocalMoveY(shade, 0.0f, 0.2f).SetEase(Ease::InQuad);
        Tween::Scale(shade, Vector3(1.0f, 1.0f, 0.0f), 0.2f).SetEase(Ease::InQuad);
    }
    Tween::Rotate(hammer, swing->rot, 0.2f).SetEase(Ease::InQuad);
    Tween::Move(hammer, Vector3(swing->initPos.x, swing->initPos.y, 0.0f), 0.2f).SetEase(Ease::InQuad);
    AfterOn(swing->hit.get(), 0.1f, [swing] {
        Transform* hammer = swing->hammer();
        if (!hammer) return;
        Whoosh(1.2f, 1.0f);
        if (Transform* shade = swing->shade()) Tween::LocalMoveX(shade, 0.0f, 0.3f);
        const float s = swing->scale;
        // The hit (1.3 s): a jolt, the particles at the cell and the camera shaken.
        Tween::Scale(hammer, Vector3(0.3f * s, 0.3f, 0.0f), 0.1f).OnComplete([swing] {
            Transform* hammer = swing->hammer();
            if (!hammer) return;
            Tween::PunchPosition(hammer, Vector3(0.2f, 0.0f, 0.0f), 0.07f,
                                 PunchOptions{.vibrato = 5, .elasticity = 1.0f, .snapping = false});
            if (PopUpManager* service = swing->service.get()) service->SetJokerHammerVFX(swing->pos);
            Platform::Camera* camera = Platform::Camera::main();
            if (!camera) {
                AfterOn(swing->hit.get(), 0.4f, [swing] { HammerRebound(swing); });
                return;
            }
            Tween::ShakePosition(camera->transform(), 0.4f, Vector3(0.15f, 0.15f, 0.15f),
                                 ShakeOptions{.vibrato = 10, .randomness = 75.0f, .fadeOut = true})
                .OnComplete([swing] { HammerRebound(swing); });
        });
    });
}

void PopUpManager::HammerRebound(const std::shared_ptr<HammerSwing>& swing) {
    Transform* hammer = swing->hammer();
    if (!hammer) return;
    // Back up a little, 1.7 s to 2.2 s.
    if (Transform* shade = swing->shade()) {
        Tween::LocalMoveX(shade, 0.2f, 0.1f);
        Tween::MoveY(shade, swing->backMidMove.y - 2.0f, 0.5f);
        Tween::Scale(shade, Vector3(0.7f, 0.7f, 0.0f), 0.5f);
    }
    const float s = swing->scale;
    Tween::Move(hammer, swing->backMidMove, 0.5f);
    Tween::Rotate(hammer, swing->firstRot, 0.5f);
    Tween::Scale(hammer, Vector3(0.5f * s, 0.5f, 0.0f), 0.5f).OnComplete([swing] { HammerExit(swing); });
}

void PopUpManager::HammerExit(const std::shared_ptr<HammerSwing>& swing) {
    Transform* hammer = swing->hammer();
    if (!hammer) return;
    // Away below the view from 2.2 s, fading out from 2.45 s; gone at 2.7 s.
    Whoosh(1.0f, 0.6f);
    if (Transform* shade = swing->shade()) Tween::LocalMoveX(shade, 0.0f, 0.5f);
    const float s = swing->scale;
    Tween::Move(hammer, Vector3(0.0f, -4.0f, 0.0f), 0.5f);
    Tween::Scale(hammer, Vector3(0.3f * s, 0.3f, 0.0f), 0.5f);
    Tween::Rotate(hammer, swing->rot, 0.5f);
    AfterOn(swing->hit.get(), 0.25f, [swing] {
        GameObject* hit = swing->hit.get();
        if (!hit) return;
        if (GameObject* shadow = swing->shadow.get()) {
            if (auto* sprite = shadow->GetComponent<Platform::SpriteRenderer>()) Tween::Fade(sprite, 0.0f, 0.25f);
        }
        const Ref<GameObject> leaving = swing->hit;
        auto gone = [leaving] {
            if (leaving) Object::Destroy(leaving.get());
        };
        if (auto* sprite = hit->GetComponent<Platform::SpriteRenderer>()) {
            Tween::Fade(sprite, 0.0f, 0.25f).OnComplete(gone);
        } else {
            AfterOn(hit, 0.25f, gone);
        }
    });
}

void PopUpManager::SetJokerHammerVFX(Vector2 pos) {
    GameObject* strike = Spawn(jokerHammerHitVFX, pos.x, pos.y);
    if (!strike) return;
    Play(strike);
    Play(ChildAt(strike, 0));
    Object::Destroy(strike, 1.5f);
}

} // namespace Ostrel::PopUp
