/*
 * Turns the registered renderers, masks, cameras and overlays into a picture. Objects are held in
 * lists sorted by creation; the callback set up in the constructor decides at each Draw stage
 * whether a frame is due, and drawFrame then draws the world and the overlays. drawWorld sorts the
 * visible renderers and sends those with a mask interaction through drawMasked, which cuts the
 * mask rectangles into disjoint pieces and draws the renderer once per piece under a clip. The
 * lists hold bare pointers, so an object must be removed before it dies.
 */
#include "platform/render/RenderSystem.h"

#include "platform/core/DrawGeneration.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteMask.h"

#include <algorithm>
#include <cmath>

namespace Ostrel::Platform {
namespace {
// Joining or leaving the lists changes the picture.
template <class T>
void insertByCreation(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) != list.end()) return;
    // The search needs a list already sorted by instance id, which holds because items enter only
    // here. An object that leaves and joins again gets its old place back.
    auto at = std::upper_bound(list.begin(), list.end(), item, [](const T* a, const T* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    list.insert(at, item);
    DrawGeneration::bump();
}

template <class T>
void drop(std::vector<T*>& list, T* item) {
    std::erase(list, item);
    DrawGeneration::bump();
}

// Whole-pixel rectangles, so pieces of a split never overlap or leave seams.
RectF snap(RectF r) {
    // Both edges are rounded, not the width: x 0.4 with w 1.2 ends at 1.6 and so covers 0 to 2,
    // and a neighbour that begins at 1.6 begins at 2 as well.
    float x0 = std::round(r.x), y0 = std::round(r.y);
    float x1 = std::round(r.x + r.w), y1 = std::round(r.y + r.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// a minus b, as up to four rectangles.
void subtract(const RectF& a, const RectF& b, std::vector<RectF>& out) {
    // The pieces above and below take a's full width and the side pieces only the overlap's
    // height, so no pixel falls in two. Taking {2, 3, 4, 5} from {0, 0, 10, 10} leaves {0, 0, 10,
    // 3}, {0, 8, 10, 2}, {0, 3, 2, 5} and {6, 3, 4, 5}. If b covers a, nothing is added.
    RectF i = RectF::Intersect(a, b);
    if (i.empty()) {
        out.push_back(a);
        return;
    }
    if (i.y > a.y) out.push_back({a.x, a.y, a.w, i.y - a.y});                       // above
    if (i.bottom() < a.bottom()) out.push_back({a.x, i.bottom(), a.w, a.bottom() - i.bottom()}); // below
    if (i.x > a.x) out.push_back({a.x, i.y, i.x - a.x, i.h});                       // left
    if (i.right() < a.right()) out.push_back({i.right(), i.y, a.right() - i.right(), i.h}); // right
}

// Each hole cuts what the holes before it left, so pieces that start disjoint stay so. With no
// holes they come back unchanged.
std::vector<RectF> subtractAll(std::vector<RectF> pieces, const std::vector<RectF>& holes) {
    for (const RectF& hole : holes) {
        std::vector<RectF> next;
        for (const RectF& piece : pieces) subtract(piece, hole, next);
        pieces = std::move(next);
    }
    return pieces;
}
} // namespace

RectF RectF::Intersect(const RectF& a, const RectF& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
    // Rectangles that only touch count as apart, and the zero size keeps a negative width from
    // getting out.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0.0f, 0.0f};
    return {x0, y0, x1 - x0, y1 - y0};
}

RenderSystem::RenderSystem(Engine& engine) {
    engine.onStage(FrameStage::Draw, [this] { drawStage(); });
}

std::uint64_t RenderSystem::addOverlay(int order, Overlay draw) {
    DrawGeneration::bump();
    std::uint64_t id = nextOverlayId_++;
    OverlayEntry entry{id, order, std::move(draw)};
    // upper_bound lands after entries of the same order: adding 5 to 0, 5, 9 puts the new one
    // third.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const OverlayEntry& e) { return o < e.order; });
    overlays_.insert(at, std::move(entry));
    return id;
}

void RenderSystem::removeOverlay(std::uint64_t id) {
    DrawGeneration::bump();
    std::erase_if(overlays_, [id](const OverlayEntry& e) { return e.id == id; });
}

void RenderSystem::add(Renderer* renderer) { insertByCreation(renderers_, renderer); }
void RenderSystem::remove(Renderer* renderer) { drop(renderers_, renderer); }
void RenderSystem::add(SpriteMask* mask) { insertByCreation(masks_, mask); }
void RenderSystem::remove(SpriteMask* mask) { drop(masks_, mask); }
void RenderSystem::add(Camera* camera) { insertByCreation(cameras_, camera); }
void RenderSystem::remove(Camera* camera) { drop(cameras_, camera); }

// Keys are built once per renderer, since each looks its layer up by name, and after that only
// compared. The instance id ends the key and settles ties, so it doesn't matter that std::sort is
// not stable.
std::vector<std::pair<SortKey, Renderer*>> RenderSystem::visibleInOrder() const {
    std::vector<std::pair<SortKey, Renderer*>> keyed;
    keyed.reserve(renderers_.size());
    for (Renderer* r : renderers_) {
        if (r->isVisible()) keyed.emplace_back(r->sortKey(), r);
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return keyed;
}

std::vector<Renderer*> RenderSystem::sortedRenderers() const {
    auto keyed = visibleInOrder();
    std::vector<Renderer*> sorted;
    sorted.reserve(keyed.size());
    for (auto& [key, r] : keyed) sorted.push_back(r);
    return sorted;
}

void RenderSystem::setBackend(RenderBackend* backend) { DrawGeneration::set(backend_, backend); }

void RenderSystem::setDrawingEnabled(bool on) { DrawGeneration::set(drawingEnabled_, on); }

void RenderSystem::drawStage() {
    if (!backend_ || !drawingEnabled_) return;
    const std::uint64_t now = DrawGeneration::current();
    // With an unchanged count 59 stages in a row are skipped and the 60th draws. drewOnce_ makes
    // the first stage draw even if the count still equals the starting 0 of drawnGeneration_.
    if (skipStill_ && drewOnce_ && now == drawnGeneration_ && stillFrames_ + 1 < stillRedrawFrames) {
        ++stillFrames_;
        ++framesSkipped_;
        return;
    }
    // Taken before drawing: what changes while the frame draws (a fading
    // colour, a layout settling) draws the next frame too.
    drawnGeneration_ = now;
    drewOnce_ = true;
    stillFrames_ = 0;
    drawFrame(*backend_);
}

// A direct call leaves drawnGeneration_ and stillFrames_ alone, so a screenshot doesn't stand in
// for a frame that the Draw stage owes its own backend.
void RenderSystem::drawFrame(RenderBackend& backend) {
    backend.resetStats();
    backend.beginFrame();
    drawWorld(backend);
    // A copy: an overlay may add or remove overlays while drawing.
    auto overlays = overlays_;
    for (auto& overlay : overlays) {
        if (overlay.draw) overlay.draw(backend);
    }
    backend.endFrame();
    ++framesDrawn_;
}

void RenderSystem::drawWorld(RenderBackend& backend) {
    Camera* camera = Camera::main();
    if (!camera) {
        backend.clear(Color::black());
        return;
    }
    backend.clear(camera->backgroundColor());
    DrawContext context{backend, *camera, camera->PixelsPerUnit(backend.size().height)};
    // The masks' rectangles on the surface and their ranges, measured once a
    // frame (drawing moves nothing) when the first masked renderer comes.
    std::vector<MaskArea> masks;
    bool measured = false;
    for (const auto& [key, renderer] : visibleInOrder()) {
        if (renderer->maskInteraction() == SpriteMaskInteraction::None) {
            renderer->draw(context);
            continue;
        }
        if (!measured) {
            measured = true;
            SizeI size = backend.size();
            for (SpriteMask* mask : masks_) {
                if (!mask->isActiveAndEnabled()) continue;
                Vector2 min, max;
                if (!mask->worldRect(min, max)) continue;
                Vector2 a = camera->WorldToSurface(Vector3(min.x, max.y, 0), size.width, size.height);
                Vector2 b = camera->WorldToSurface(Vector3(max.x, min.y, 0), size.width, size.height);
                RectF r = snap({std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
                // A mask that rounds to no pixels is left out entirely, so it doesn't count as
                // affecting a renderer either.
                if (r.empty()) continue;
                MaskArea area{r, mask->isCustomRangeActive(), {}, {}};
                if (area.ranged) {
                    area.back = {SortingLayers::IndexOf(mask->backSortingLayerName()), mask->backSortingOrder()};
                    area.front = {SortingLayers::IndexOf(mask->frontSortingLayerName()), mask->frontSortingOrder()};
                }
                masks.push_back(area);
            }
        }
        drawMasked(*renderer, key, context, masks);
    }
}

void RenderSystem::drawMasked(Renderer& renderer, SortKey key, DrawContext& context,
                              const std::vector<MaskArea>& masks) {
    // The masks that affect it (as SpriteMask::affects decides) and reach
    // its bounds: one that misses them changes none of its pieces.
    RectF bounds = snap(renderer.screenBounds(context));
    // Pad by a pixel: drawing snaps to whole pixels and may reach one further.
    bounds = {bounds.x - 1, bounds.y - 1, bounds.w + 2, bounds.h + 2};
    const std::pair<int, int> at{key.layer, key.order};
    std::vector<RectF>& maskRects = maskRects_;
    maskRects.clear();
    bool affected = false;
    for (const MaskArea& mask : masks) {
        // Pairs compare by layer, then order; the back bound is exclusive and the front inclusive.
        // With back (0, 5) and front (1, 0), a renderer at (0, 5) is untouched while (0, 6) and
        // (1, 0) are affected.
        if (mask.ranged && !(mask.back < at && at <= mask.front)) continue;
        affected = true;
        if (RectF::Intersect(mask.rect, bounds).empty()) continue;
        maskRects.push_back(mask.rect);
    }
    std::vector<RectF> pieces;
    if (renderer.maskInteraction() == SpriteMaskInteraction::VisibleInsideMask) {
        // The union of the masks, as disjoint rectangles, within the renderer.
        std::vector<RectF> taken;
        for (const RectF& m : maskRects) {
            RectF inside = RectF::Intersect(m, bounds);
            if (inside.empty()) continue;
            // Only the part not yet covered by earlier masks is added; where two masks overlap, a
            // translucent renderer would otherwise blend twice.
            for (const RectF& piece : subtractAll({inside}, taken)) pieces.push_back(piece);
            taken.push_back(inside);
        }
    } else {
        // With no mask in range nothing is hidden, so one draw without a clip is enough. The
        // inside case differs: no masks means no pieces, and nothing is drawn.
        if (!affected) {
            renderer.draw(context);
            return;
        }
        pieces = subtractAll({bounds}, maskRects);
    }
    for (const RectF& piece : pieces) {
        if (piece.empty()) continue;
        context.backend.pushClip(piece);
        renderer.draw(context);
        context.backend.popClip();
    }
}

} // namespace Ostrel::Platform
