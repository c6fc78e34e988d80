/*
 * Keeps the list of canvases and turns it into batches of placed, clipped graphics that drawing
 * and pointer hits both read. A pass takes one root at a time: gather() flattens its tree into
 * nodes_, the layout rebuilder runs over them, and place() walks them to fill the batches. Sorting
 * comes last, because until then nodes refer to their batches by index. draw() walks the result
 * forwards and raycast() backwards, and both refresh first, so they work from the same order.
 */
#include "platform/ui/CanvasSystem.h"

#include "platform/core/DrawGeneration.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Ostrel::Platform {
namespace {

// Maps all four corners, because a turned rect can have its extremes at any of them, and returns
// the upright box around them. A 100 x 100 square turned by 45 degrees gives about 141 x 141.
Rect screenBounds(const Affine2D& m, const Rect& r) {
    const Vector2 p[4] = {m.apply(r.min()), m.apply({r.xMin(), r.yMax()}), m.apply(r.max()), m.apply({r.xMax(), r.yMin()})};
    Vector2 lo = p[0], hi = p[0];
    for (const Vector2& q : p) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    return Rect::MinMax(lo, hi);
}

// Disjoint inputs give an empty rect instead of a negative size: spans 0 to 10 and 20 to 30 start
// at 20, the end is raised to 20, and draw() skips the item for its zero width.
Rect intersect(const Rect& a, const Rect& b) {
    const Vector2 lo{std::max(a.xMin(), b.xMin()), std::max(a.yMin(), b.yMin())};
    const Vector2 hi{std::min(a.xMax(), b.xMax()), std::min(a.yMax(), b.yMax())};
    return Rect::MinMax(lo, {std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
}

// Surface rows count from the top, so the upper edge becomes y: on a 1920 high screen, y 100 with
// height 50 gives 1770.
RectF toSurface(const Rect& r) { return {r.x, float(Screen::height()) - r.yMax(), r.width, r.height}; }

} // namespace

CanvasSystem::CanvasSystem(Engine& engine) : engine_(engine) {
    // The input snapshot must come before the event system's pass at the Input stage.
    engine.system<InputSystem>();
    // The callback holds this object's address, so the handle is kept for the destructor to take
    // the overlay out again.
    overlay_ = engine.system<RenderSystem>().addOverlay(overlayOrder, [this](RenderBackend& backend) { draw(backend); });
    engine.system<EventSystem>();
}

CanvasSystem::~CanvasSystem() {
    if (auto* render = engine_.findSystem<RenderSystem>()) render->removeOverlay(overlay_);
}

CanvasSystem& CanvasSystem::Instance() { return Engine::current().system<CanvasSystem>(); }

void CanvasSystem::add(Canvas* canvas) {
    DrawGeneration::bump();
    // Adding a canvas twice keeps one entry; a second would lay it out and draw it twice.
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void CanvasSystem::remove(Canvas* canvas) {
    DrawGeneration::bump();
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
    // A hidden canvas leaves the draw list at once, so no raycast finds it.
    for (auto& batch : batches_) {
        if (batch.canvas == canvas) batch.items.clear();
    }
}

std::size_t CanvasSystem::itemCount() const {
    std::size_t n = 0;
    for (const auto& b : batches_) n += b.items.size();
    return n;
}

std::size_t CanvasSystem::newBatch(const Canvas* canvas) {
    Batch batch;
    batch.canvas = canvas;
    batch.sortingLayer = canvas->sortingLayerIndex();
    batch.sortingOrder = canvas->sortingOrder();
    batch.canvasId = canvas->GetInstanceID();
    batch.worldSpace = canvas->isWorldSpace();
    batches_.push_back(std::move(batch));
    // Grows in step with batches_, so one index serves both until the batches are sorted.
    depthOf_.push_back(0);
    return batches_.size() - 1;
}

void CanvasSystem::refresh() {
    // Nothing that places, sizes or draws an element changed since the last
    // pass began: its draw list stands. Taken before the pass, so a pass
    // that moved something (a layout settling) runs once more.
    const std::uint64_t now = DrawGeneration::current();
    if (laidOut_ && now == laidOutGeneration_) return;
    laidOut_ = true;
    laidOutGeneration_ = now;
    batches_.clear();
    depthOf_.clear();
    // A canvas may be destroyed or re-parented while listed: take a copy.
    const auto canvases = canvases_;
    for (Canvas* canvas : canvases) {
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
        canvas->placeOnScreen();
        nodes_.clear();
        gather(canvas->rectTransform(), -1);
        layoutNodes_.clear();
        for (const Node& n : nodes_) layoutNodes_.push_back(n.rect);
        LayoutRebuilder::Run(layoutNodes_);
        place(newBatch(canvas), *canvas);
    }
    std::stable_sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) {
        // What stands in the world draws under the interface laid over it.
        if (a.worldSpace != b.worldSpace) return a.worldSpace;
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.canvasId < b.canvasId;
    });
}

// Adds an element before its descendants, so a parent's index is lower than its children's and
// place() needs just one forward loop. A child with no RectTransform is skipped along with
// everything below it.
void CanvasSystem::gather(RectTransform* rect, int parent) {
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back({rect, parent, {}, {}, std::nullopt, 0});
    Transform* t = rect->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (!child->activeInHierarchy()) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) gather(rt, index);
    }
}

void CanvasSystem::place(std::size_t rootBatch, const Canvas& canvas) {
    const float scale = canvas.scaleFactor();
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        Node& node = nodes_[i];
        RectTransform* rt = node.rect;
        const UiParts& parts = rt->parts();
        std::optional<Rect> clip;
        if (node.parent < 0) {
            node.toScreen = canvas.toScreen();
            node.size = canvas.size();
            node.batch = rootBatch;
        } else {
            const Node& parent = nodes_[static_cast<std::size_t>(node.parent)];
            // The transform is read only after this call, so the matrix below uses the placement
            // for the parent's size in this pass.
            rt->applyPlacement(parent.size, parent.rect->pivot());
            Transform* t = rt->transform();
            const Vector3 local = t->localPosition();
            const Vector3 s = t->localScale();
            node.toScreen = parent.toScreen * Affine2D::TRS({local.x, local.y}, t->localEulerAngles().z, {s.x, s.y});
            node.size = rt->sizeIn(parent.size);
            node.batch = parent.batch;
            clip = parent.childClip;
            // An overriding canvas opens a batch that its descendants inherit through node.batch.
            // The clip still comes from the parent, so the canvas sorts apart but stays masked.
            if (Canvas* nested = parts.canvas; nested && nested->isActiveAndEnabled() && nested->overrideSorting()) {
                node.batch = newBatch(nested);
            }
        }
        const Vector2 pivot = rt->pivot();
        // The pivot is the origin: size 200 x 100 with pivot (0.5, 0.5) gives a rect from (-100,
        // -50) to (100, 50).
        const Rect rect{-pivot.x * node.size.x, -pivot.y * node.size.y, node.size.x, node.size.y};
        for (Graphic* graphic : parts.graphics) {
            if (!graphic->enabled() || graphic->isDestroyRequested()) continue;
            CanvasItem item;
            item.graphic = graphic;
            item.rect = rt;
            item.toScreen = node.toScreen;
            item.localRect = rect;
            item.clip = clip;
            item.depth = depthOf_[node.batch]++;
            item.canvasScale = scale;
            batches_[node.batch].items.push_back(item);
        }
        // A mask clips what is below it but not its own graphics, which were listed above with the
        // inherited clip. Intersecting with that clip means a nested mask can narrow the visible
        // area but not widen it.
        node.childClip = clip;
        if (RectMask2D* mask = parts.mask; mask && mask->enabled()) {
            const Rect bounds = screenBounds(node.toScreen, rect);
            node.childClip = clip ? intersect(*clip, bounds) : bounds;
        }
    }
}

std::vector<RaycastResult> CanvasSystem::raycast(Vector2 screen) {
    refresh();
    std::vector<RaycastResult> hits;
    // Both loops run backwards over the back to front list, so the hits come out topmost first
    // without a sort.
    for (auto b = batches_.rbegin(); b != batches_.rend(); ++b) {
        for (auto it = b->items.rbegin(); it != b->items.rend(); ++it) {
            const CanvasItem& item = *it;
            if (!item.graphic->raycastTarget()) continue;
            if (item.clip && !item.clip->Contains(screen)) continue;
            // A zero scale, or a world-space canvas with no main camera, gives a map that cannot
            // be undone, so there is no local point to test.
            if (!item.toScreen.invertible()) continue;
            const Vector2 local = item.toScreen.inverse().apply(screen);
            if (!item.localRect.Contains(local)) continue;
            RaycastResult hit;
            hit.gameObject = item.graphic->gameObject();
            hit.graphic = item.graphic;
            hit.canvas = b->canvas;
            hit.screenPosition = screen;
            hit.sortingLayer = b->sortingLayer;
            hit.sortingOrder = b->sortingOrder;
            hit.depth = item.depth;
            hits.push_back(hit);
        }
    }
    return hits;
}

void CanvasSystem::draw(RenderBackend& backend) {
    refresh();
    const Rect screen{0.0f, 0.0f, float(Screen::width()), float(Screen::height())};
    for (const Batch& batch : batches_) {
        std::optional<Rect> pushed;
        for (const CanvasItem& item : batch.items) {
            const Rect visible = item.clip ? intersect(*item.clip, screen) : screen;
            if (visible.width <= 0.0f || visible.height <= 0.0f) continue;
            if (!screenBounds(item.toScreen, item.localRect).Overlaps(visible) && item.localRect.width > 0.0f) {
                // Soft shadows and wide text may spill a little beyond their rect; labels judge for themselves.
                if (!item.graphic->drawsOutsideRect()) continue;
            }
            // The clip changes only when the next item's differs, so a run of items under one mask
            // shares a single push. One level is enough, as item.clip already holds the
            // intersection of the masks above it.
            if (item.clip != pushed) {
                if (pushed) backend.popClip();
                pushed = item.clip;
                if (pushed) backend.pushClip(toSurface(*pushed));
            }
            item.graphic->draw(backend, item);
        }
        if (pushed) backend.popClip();
    }
}

std::shared_ptr<Texture> CanvasSystem::whiteTexture(RenderBackend& backend) {
    // The picture is tied to the backend that made it, so it is made again when a different
    // backend asks.
    if (!white_ || whiteOwner_ != &backend) {
        std::uint8_t pixels[4 * 4 * 4];
        std::fill(std::begin(pixels), std::end(pixels), std::uint8_t(255));
        white_ = backend.rgbaTexture(4, 4, pixels);
        whiteOwner_ = &backend;
    }
    return white_;
}

} // namespace Ostrel::Platform
