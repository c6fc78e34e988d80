#pragma once
// RenderSystem: draws each frame at FrameStage::Draw: the world through
// Camera::main(), then the overlays (the interface) in their order.
//
// The world: the camera's background colour, then every visible renderer in
// sort order (sorting layer index, order, instance id), each limited by the
// sprite masks that affect it. Without a main camera the world is skipped
// (the background is black) and the overlays still draw.
//
// Overlays are callbacks that draw in surface pixels after the world, lower
// order first, equal orders in the order added. An overlay may add or remove
// overlays; the change shows from the next frame.
//
// Cheap frames: with no backend, or while drawing is switched off (the
// headless game does so until a screenshot is due), the Draw stage does
// nothing at all. drawFrame() draws one frame on any backend on request
// (screenshots).
//
// Still frames: with skipping still frames on (the windowed game), the Draw
// stage draws only when something that draws has changed since the frame
// it drew last (DrawGeneration: every drawing property, object, input and
// the screen's size bump it), and leaves the window showing that frame
// otherwise; as a safety net it draws at least every stillRedrawFrames
// frames whatever the count says. Off, every frame draws.

#include "platform/render/RenderBackend.h"
#include "platform/render/Renderer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace Ostrel::Platform {

class Engine;
class Renderer;
class SpriteMask;
class Camera;

class RenderSystem {
public:
    using Overlay = std::function<void(RenderBackend&)>;

    explicit RenderSystem(Engine& engine);
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // ---- Backend ---------------------------------------------------------------
    // Not owned; null stops drawing. The app sets it.
    void setBackend(RenderBackend* backend);
    RenderBackend* backend() const { return backend_; }
    bool drawingEnabled() const { return drawingEnabled_; }
    void setDrawingEnabled(bool on);
    static constexpr int stillRedrawFrames = 60;
    bool skipsStillFrames() const { return skipStill_; }
    void setSkipStillFrames(bool on) { skipStill_ = on; }

    // ---- Overlays ----------------------------------------------------------------
    std::uint64_t addOverlay(int order, Overlay draw);
    void removeOverlay(std::uint64_t id);

    // ---- Drawing --------------------------------------------------------------------
    // One whole frame (world, then overlays) on `backend`, now.
    void drawFrame(RenderBackend& backend);
    // The visible renderers in draw order (also what the physics tie-break uses).
    std::vector<Renderer*> sortedRenderers() const;
    std::int64_t framesDrawn() const { return framesDrawn_; }
    // Draw stages that found nothing changed and drew nothing.
    std::int64_t framesSkipped() const { return framesSkipped_; }

    // ---- Registration (renderers, masks and cameras do this themselves) ----------
    void add(Renderer* renderer);
    void remove(Renderer* renderer);
    void add(SpriteMask* mask);
    void remove(SpriteMask* mask);
    void add(Camera* camera);
    void remove(Camera* camera);
    const std::vector<Camera*>& cameras() const { return cameras_; }

private:
    struct OverlayEntry {
        std::uint64_t id;
        int order;
        Overlay draw;
    };
    // An active mask as measured once a frame: its rectangle on the surface
    // and, with a custom range, the (layer, order) bounds it affects.
    struct MaskArea {
        RectF rect;
        bool ranged;
        std::pair<int, int> back, front;
    };
    void drawStage();
    void drawWorld(RenderBackend& backend);
    std::vector<std::pair<SortKey, Renderer*>> visibleInOrder() const;
    // `masks`: the active masks, in mask order.
    void drawMasked(Renderer& renderer, SortKey key, DrawContext& context, const std::vector<MaskArea>& masks);

    RenderBackend* backend_ = nullptr;
    bool drawingEnabled_ = true;
    std::vector<Renderer*> renderers_;
    std::vector<SpriteMask*> masks_;
    std::vector<Camera*> cameras_;
    std::vector<OverlayEntry> overlays_;
    std::uint64_t nextOverlayId_ = 1;
    std::int64_t framesDrawn_ = 0;
    bool skipStill_ = false;
    bool drewOnce_ = false;
    std::uint64_t drawnGeneration_ = 0; // DrawGeneration when the Draw stage last drew
    int stillFrames_ = 0;               // Draw stages skipped since
    std::int64_t framesSkipped_ = 0;
    std::vector<RectF> maskRects_; // drawMasked's scratch
};

} // namespace Ostrel::Platform
