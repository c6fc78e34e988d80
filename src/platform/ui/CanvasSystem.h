#pragma once
// CanvasSystem: every shown canvas, laid out, listed in draw order, drawn
// over the world and hit by the pointer.
//
// refresh() is the layout pass: each root canvas places itself on the
// screen, its layout groups and size fitters run (LayoutRebuilder), every
// element is placed, and the draw list is rebuilt: one batch per canvas that
// sorts on its own, its graphics in hierarchy order with their screen
// placement and clip. It runs at the start of every frame (the event
// system's Input stage, before Start and Update), before every draw, and
// before every raycast, so a raycast always sees the element positions of
// the moment; a pass finds nothing to do while nothing that draws changed
// since the last one began (DrawGeneration).
//
// Drawing is one overlay of the RenderSystem (order 1000), the canvases back
// to front, world-space canvases first. Graphics entirely outside the screen or their clip are skipped.

#include "platform/core/Vector2.h"
#include "platform/ui/CanvasItem.h"
#include "platform/ui/RaycastResult.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Ostrel::Platform {

class Canvas;
class Engine;
class RectTransform;
class RenderBackend;
class Texture;

class CanvasSystem {
public:
    static constexpr int overlayOrder = 1000;

    struct Batch {
        const Canvas* canvas = nullptr;
        int sortingLayer = 0;
        int sortingOrder = 0;
        std::uint64_t canvasId = 0;
        bool worldSpace = false; // drawn before every screen-space batch
        std::vector<CanvasItem> items;
    };

    explicit CanvasSystem(Engine& engine);
    ~CanvasSystem();
    CanvasSystem(const CanvasSystem&) = delete;
    CanvasSystem& operator=(const CanvasSystem&) = delete;

    static CanvasSystem& Instance();

    // ---- Canvases (Canvas does this itself) ------------------------------------
    void add(Canvas* canvas);
    void remove(Canvas* canvas);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    // ---- The layout pass ----------------------------------------------------------
    void refresh();
    // Back to front, as of the last refresh.
    const std::vector<Batch>& batches() const { return batches_; }
    std::size_t itemCount() const;

    // ---- Pointer --------------------------------------------------------------------
    // Every raycast target under a screen point (pixels, origin bottom-left), topmost first.
    std::vector<RaycastResult> raycast(Vector2 screen);

    // ---- Drawing ----------------------------------------------------------------------
    void draw(RenderBackend& backend);
    // A small white picture for plain coloured rectangles that must turn.
    std::shared_ptr<Texture> whiteTexture(RenderBackend& backend);

private:
    // One element of the pass, parents before children.
    struct Node {
        RectTransform* rect;
        int parent;
        Affine2D toScreen;
        Vector2 size;
        std::optional<Rect> childClip;
        std::size_t batch;
    };
    void gather(RectTransform* rect, int parent);
    void place(std::size_t first, const Canvas& canvas);
    std::size_t newBatch(const Canvas* canvas);

    Engine& engine_;
    std::uint64_t overlay_ = 0;
    std::vector<Canvas*> canvases_;
    std::vector<Batch> batches_;
    std::vector<int> depthOf_; // next depth per batch
    std::vector<Node> nodes_;
    std::vector<RectTransform*> layoutNodes_;
    bool laidOut_ = false;
    std::uint64_t laidOutGeneration_ = 0; // DrawGeneration when the last pass began
    RenderBackend* whiteOwner_ = nullptr;
    std::shared_ptr<Texture> white_;
};

} // namespace Ostrel::Platform
