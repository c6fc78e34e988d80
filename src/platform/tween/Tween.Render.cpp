// Tween: the sprite and camera shortcuts.

#include "platform/tween/Tween.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/ValueTween.h"

namespace Ostrel::Platform {
namespace {

// Builds the value tween, ties it to its target and only then adds it to the system. The callers'
// lambdas capture the raw object pointer and do not keep the object alive.
template <class T>
Tween onObject(Object* target, std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    auto core = std::make_shared<detail::ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
    core->setTarget(target, target->anchor());
    Engine::current().system<TweenSystem>().add(core);
    return Tween(core);
}

} // namespace

Tween Tween::Fade(SpriteRenderer* sprite, float endAlpha, float duration) {
    // Checked up front because the getter and setter dereference the sprite later, when the tween
    // plays. The caller gets an empty handle.
    if (!sprite) {
        Log::Error("Tween::Fade: no sprite renderer");
        return {};
    }
    // The setter reads the colour again on each step and changes its alpha, so a tint set by other
    // code in the meantime is kept.
    return onObject<float>(
        sprite, [sprite] { return sprite->color().a; },
        [sprite](float a) { sprite->setColor(sprite->color().withAlpha(a)); }, endAlpha, duration);
}

Tween Tween::ColorTo(SpriteRenderer* sprite, Color end, float duration) {
    if (!sprite) {
        Log::Error("Tween::ColorTo: no sprite renderer");
        return {};
    }
    // Writes the whole colour, alpha included, so a Fade on the same sprite at the same time
    // competes with it for the alpha.
    return onObject<Color>(
        sprite, [sprite] { return sprite->color(); }, [sprite](Color c) { sprite->setColor(c); }, end, duration);
}

Tween Tween::OrthoSize(Camera* camera, float end, float duration) {
    // As with the sprites, a null camera ends here with an error and an empty handle, before any
    // tween is created.
    if (!camera) {
        Log::Error("Tween::OrthoSize: no camera");
        return {};
    }
    return onObject<float>(
        camera, [camera] { return camera->orthographicSize(); },
        [camera](float size) { camera->setOrthographicSize(size); }, end, duration);
}

} // namespace Ostrel::Platform
