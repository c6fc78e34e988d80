/*
 * Works out the scale, size and screen placement of canvases and the map from canvas units to
 * pixels. Nested canvases take scale and map from their root, which is looked up through the
 * parent objects on each call, so reparenting needs no cache update. For a root outside world
 * space, scaleFactor feeds size, and placeOnScreen writes both to the transform. Enabling and
 * disabling adds the canvas to CanvasSystem and removes it.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/DrawGeneration.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/SortingLayers.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Ostrel::Platform {

Canvas* Canvas::Create(std::string name, Transform* parent) {
    GameObject* object = GameObject::Create(std::move(name), parent);
    // The RectTransform has to exist before placeOnScreen, which uses it unchecked on a root.
    // Under a parent canvas that call changes nothing.
    object->AddComponent<RectTransform>();
    auto* canvas = object->AddComponent<Canvas>();
    canvas->placeOnScreen();
    return canvas;
}

void Canvas::ForceUpdateCanvases() {
    if (!Engine::exists()) return;
    if (auto* system = Engine::current().findSystem<CanvasSystem>()) system->refresh();
}

int Canvas::sortingLayerIndex() const { return SortingLayers::IndexOf(sortingLayerName_); }

float Canvas::ScaleFor(ScaleMode mode, Vector2 screen, Vector2 reference, float match) {
    // Returning 1 for empty sizes keeps the divisions and logarithms below defined.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    const float w = screen.x / reference.x;
    const float h = screen.y / reference.y;
    switch (mode) {
    case ScaleMode::ConstantPixelSize: return 1.0f;
    // For a 1600x600 screen and an 800x600 reference, w = 2 and h = 1. Expand gives 1, so the
    // canvas is 1600x600 units and holds the whole reference; Shrink gives 2, so it is 800x300.
    case ScaleMode::Expand: return std::min(w, h);
    case ScaleMode::Shrink: return std::max(w, h);
    case ScaleMode::MatchWidthOrHeight: {
        // In log space, so that a mix halfway between doubling and halving is 1.
        const float m = std::clamp(match, 0.0f, 1.0f);
        // A match of 0 gives w and 1 gives h; w = 2, h = 1 and 0.5 give about 1.41.
        return std::pow(2.0f, std::log2(w) * (1.0f - m) + std::log2(h) * m);
    }
    }
    return 1.0f;
}

void Canvas::setRenderMode(RenderMode mode) {
    renderMode_ = mode;
    if (RectTransform* rt = rectTransform()) rt->setPlacedByCanvas(mode == RenderMode::WorldSpace || isRootCanvas());
    DrawGeneration::bump();
}

bool Canvas::isWorldSpace() const {
    const Canvas* root = rootCanvas();
    return root && root->renderMode_ == RenderMode::WorldSpace;
}

Affine2D Canvas::toScreen() const {
    const Canvas* root = rootCanvas();
    if (root != this) return root->toScreen();
    if (renderMode_ != RenderMode::WorldSpace) {
        const float s = scaleFactor();
        // Canvas units start at the screen centre: on 1920x1080 at scale 2, the point (100, 50)
        // lands on pixel (1160, 640).
        return Affine2D::TRS({Screen::width() * 0.5f, Screen::height() * 0.5f}, 0.0f, {s, s});
    }
    const Camera* camera = Camera::main();
    // Without a camera the all-zero map is returned. Its determinant is 0, so invertible() is
    // false.
    if (!camera) return {0, 0, 0, 0, 0, 0};
    // The camera's map is affine on the canvas's plane: three points fix it.
    const Transform* t = transform();
    const Vector3 at = t->position();
    const Vector3 scale = t->lossyScale();
    // `own` takes canvas units to world x and y, using only the z rotation. `view` takes those to
    // pixels: its columns are the pixel steps of one world unit along x and y, and its offset is
    // the world origin at this depth. The product applies `own` first.
    const Affine2D own = Affine2D::TRS({at.x, at.y}, t->eulerAngles().z, {scale.x, scale.y});
    const Vector3 o = camera->WorldToScreenPoint({0.0f, 0.0f, at.z});
    const Vector3 ex = camera->WorldToScreenPoint({1.0f, 0.0f, at.z});
    const Vector3 ey = camera->WorldToScreenPoint({0.0f, 1.0f, at.z});
    const Affine2D view{ex.x - o.x, ex.y - o.y, ey.x - o.x, ey.y - o.y, o.x, o.y};
    return view * own;
}

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) {
        const Canvas* root = rootCanvas();
        return root ? root->scaleFactor() : 1.0f;
    }
    // toScreen calls scaleFactor only outside world space, so the two cannot recurse into each
    // other endlessly.
    if (renderMode_ == RenderMode::WorldSpace) return toScreen().scaleX();
    // Handled here because ScaleFor does not know constantScale_ and answers 1 for this mode.
    if (scaleMode_ == ScaleMode::ConstantPixelSize) return constantScale_ > 0.0f ? constantScale_ : 1.0f;
    return ScaleFor(scaleMode_, {float(Screen::width()), float(Screen::height())}, referenceResolution_, match_);
}

bool Canvas::isRootCanvas() const {
    GameObject* parent = gameObject() ? gameObject()->parentObject() : nullptr;
    return !parent || !parent->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() const {
    // Walks to the very top and keeps overwriting, so the outermost canvas wins. The result is
    // never null, as the walk starts from this canvas.
    Canvas* root = const_cast<Canvas*>(this);
    for (GameObject* go = gameObject() ? gameObject()->parentObject() : nullptr; go; go = go->parentObject()) {
        if (auto* c = go->GetComponent<Canvas>()) root = c;
    }
    return root;
}

const Canvas* Canvas::sortingCanvas() const {
    if (isRootCanvas() || overrideSorting_) return this;
    // Stops at the nearest ancestor canvas that overrides sorting or is the root, unlike
    // rootCanvas.
    for (GameObject* go = gameObject()->parentObject(); go; go = go->parentObject()) {
        if (auto* c = go->GetComponent<Canvas>()) {
            if (c->isRootCanvas() || c->overrideSorting()) return c;
        }
    }
    return this;
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

Vector2 Canvas::size() const {
    if (!isRootCanvas()) return rectTransform()->rect().size();
    if (renderMode_ == RenderMode::WorldSpace) return rectTransform()->sizeDelta();
    // A 1920x1080 screen at scale 1.5 gives 1280x720 units.
    const float s = scaleFactor();
    return {Screen::width() / s, Screen::height() / s};
}

void Canvas::placeOnScreen() {
    if (!isRootCanvas()) return;
    if (renderMode_ == RenderMode::WorldSpace) {
        if (RectTransform* rt = rectTransform()) rt->setPlacedByCanvas(true);
        return;
    }
    RectTransform* rt = rectTransform();
    rt->setPlacedByCanvas(true);
    const Vector2 canvasSize = size();
    // Each setter runs only when its value differs, so repeated calls on an unchanged screen do
    // not rewrite the layout.
    if (rt->anchorMin() != Vector2::zero() || rt->anchorMax() != Vector2::zero()) rt->setAnchors({}, {});
    if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->setPivot({0.5f, 0.5f});
    if (rt->sizeDelta() != canvasSize) rt->setSizeDelta(canvasSize);
    Transform* t = transform();
    const float s = scaleFactor();
    const Vector3 centre{Screen::width() * 0.5f, Screen::height() * 0.5f, 0.0f};
    // Dividing by the parent's scale leaves a world scale of s: for s = 1.5 under a parent of 3,
    // the local scale is 0.5. A zero parent scale counts as 1 to avoid dividing by zero.
    Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : Vector3::one();
    if (parentScale.x == 0.0f) parentScale.x = 1.0f;
    if (parentScale.y == 0.0f) parentScale.y = 1.0f;
    const Vector3 scale{s / parentScale.x, s / parentScale.y, 1.0f};
    if (t->localScale() != scale) t->setLocalScale(scale);
    if (t->localEulerAngles() != Vector3::zero()) t->setLocalEulerAngles(Vector3::zero());
    if (t->position() != centre) t->setPosition(centre);
}

void Canvas::OnEnable() { Engine::current().system<CanvasSystem>().add(this); }

void Canvas::OnDisable() {
    if (auto* system = Engine::current().findSystem<CanvasSystem>()) system->remove(this);
}

} // namespace Ostrel::Platform
