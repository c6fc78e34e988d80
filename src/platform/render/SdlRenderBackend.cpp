/*
 * Opens a window with an SDL renderer and turns each frame's draw calls into a list that is
 * replayed only when needed. Between beginFrame() and endFrame() the drawing methods add commands
 * to record_; outside a frame they go straight to SdlDrawing. endFrame() compares the record with
 * the frame last shown, and present() replays a changed one inside view_. refreshSize() sets
 * view_, which present() and the coordinate conversions share, so it has to run again after a
 * resize.
 */
#include "platform/render/SdlRenderBackend.h"

#include "platform/core/DrawGeneration.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/SdlTexture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace Ostrel::Platform {

SdlRenderBackend::SdlRenderBackend(Options options) {
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, flags);
    // Without an accelerated renderer, SDL may pick any driver that fits the flags; the software
    // one is the last resort.
    if (!renderer) renderer = SDL_CreateRenderer(window_, -1, options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!renderer) renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error_ = std::string("cannot start a renderer: ") + SDL_GetError();
        return;
    }
    SDL_RendererInfo info{};
    // Read back from the renderer, since the one SDL made may lack the vsync that was asked for.
    if (SDL_GetRendererInfo(renderer, &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    attach(renderer);
    refreshSize();
}

SdlRenderBackend::~SdlRenderBackend() {
    SDL_Renderer* r = renderer();
    releaseResources();
    // The renderer goes after the resources made from it and before the window it draws into.
    if (r) SDL_DestroyRenderer(r);
    if (window_) SDL_DestroyWindow(window_);
}

void SdlRenderBackend::refreshSize() {
    if (!renderer()) return;
    SDL_GetRendererOutputSize(renderer(), &drawableW_, &drawableH_);
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    drawableW_ = std::max(1, drawableW_);
    drawableH_ = std::max(1, drawableH_);
    // The largest view of the reference shape that fits, centred.
    float scale = std::min(float(drawableW_) / float(Screen::referenceWidth),
                           float(drawableH_) / float(Screen::referenceHeight));
    float w = std::max(1.0f, std::floor(Screen::referenceWidth * scale));
    float h = std::max(1.0f, std::floor(Screen::referenceHeight * scale));
    // A 1200 x 1920 drawable gives scale min(1200 / 1080, 1) = 1, a 1080 x 1920 view and bars of
    // 60 pixels left and right. Whole numbers keep the later int conversions exact.
    view_ = {std::floor((float(drawableW_) - w) * 0.5f), std::floor((float(drawableH_) - h) * 0.5f), w, h};
    Screen::setSize(int(w), int(h));
    // The shown frame was laid out for the old view, so an equal record must not keep it.
    record_.forget();
    DrawGeneration::bump();
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
        // Scaled by drawable pixels per window point: 110 with a 1080 pixel drawable on a 540
        // point window becomes 220.
        Screen::setDpi(ddpi * float(drawableW_) / float(std::max(1, windowW_)));
    }
}

Vector2 SdlRenderBackend::toView(float windowX, float windowY) const {
    // Drawable pixels per window point: with 1080 pixels on 540 points and view_.x = 60, window x
    // 100 becomes 140.
    float sx = float(drawableW_) / float(std::max(1, windowW_));
    float sy = float(drawableH_) / float(std::max(1, windowH_));
    return {windowX * sx - view_.x, windowY * sy - view_.y};
}

Vector2 SdlRenderBackend::normalisedToView(float x, float y) const {
    return {x * float(drawableW_) - view_.x, y * float(drawableH_) - view_.y};
}

// ---- The frame ------------------------------------------------------------------------

void SdlRenderBackend::beginFrame() {
    record_.begin(size());
    recording_ = true;
}

void SdlRenderBackend::endFrame() {
    if (!recording_) return;
    recording_ = false;
    if (record_.sameAsShown()) {
        ++framesKept_;
        return;
    }
    present();
    record_.shown();
    ++framesShown_;
}

void SdlRenderBackend::present() {
    if (!renderer()) return;
    // The bars around the view, then drawing inside it.
    SDL_RenderSetViewport(renderer(), nullptr);
    SDL_RenderSetClipRect(renderer(), nullptr);
    SDL_SetRenderDrawColor(renderer(), 0, 0, 0, 255);
    SDL_RenderClear(renderer());
    SDL_Rect v{int(view_.x), int(view_.y), int(view_.w), int(view_.h)};
    SDL_RenderSetViewport(renderer(), &v);
    // Named with its class, as are the draws below: the override would start a new recording in
    // the middle of the replay.
    SdlDrawing::beginFrame();
    for (const FrameRecord::Command& c : record_.frame()) {
        setClip(c.clip);
        switch (c.kind) {
        case FrameRecord::Kind::Clear: SdlDrawing::clear(c.color); break;
        case FrameRecord::Kind::Picture:
            SdlDrawing::drawTexture(*c.texture, c.source, c.rect, c.rotation, c.pivot, c.color, c.flipX, c.flipY,
                                    c.blend);
            break;
        case FrameRecord::Kind::Fill: SdlDrawing::fillRect(c.rect, c.color, c.blend); break;
        }
    }
    // The last command's clip must not carry over to draws made outside a frame.
    setClip(std::nullopt);
    SDL_RenderPresent(renderer());
}

void SdlRenderBackend::clear(Color color) {
    if (!recording_) return SdlDrawing::clear(color);
    FrameRecord::Command c;
    c.kind = FrameRecord::Kind::Clear;
    c.color = color;
    record_.add(std::move(c));
}

void SdlRenderBackend::drawTexture(const Texture& texture, std::optional<RectF> sourcePixels, RectF destination,
                                   float rotationDegrees, Vector2 pivot, Color tint, bool flipX, bool flipY,
                                   BlendMode blend) {
    if (!recording_) {
        SdlDrawing::drawTexture(texture, sourcePixels, destination, rotationDegrees, pivot, tint, flipX, flipY, blend);
        return;
    }
    // Held by the record, so its address stays its own while compared.
    FrameRecord::Command c;
    c.kind = FrameRecord::Kind::Picture;
    // The texture has to be an SdlTexture already owned by a shared_ptr, or shared_from_this()
    // throws std::bad_weak_ptr.
    c.texture = static_cast<const SdlTexture&>(texture).shared_from_this();
    c.source = sourcePixels;
    c.rect = destination;
    c.rotation = rotationDegrees;
    c.pivot = pivot;
    c.color = tint;
    c.flipX = flipX;
    c.flipY = flipY;
    c.blend = blend;
    record_.add(std::move(c));
}

void SdlRenderBackend::fillRect(RectF rect, Color color, BlendMode blend) {
    if (!recording_) return SdlDrawing::fillRect(rect, color, blend);
    FrameRecord::Command c;
    c.kind = FrameRecord::Kind::Fill;
    c.rect = rect;
    c.color = color;
    c.blend = blend;
    record_.add(std::move(c));
}

void SdlRenderBackend::pushClip(RectF rect) {
    if (!recording_) return SdlDrawing::pushClip(rect);
    record_.pushClip(rect);
}

void SdlRenderBackend::popClip() {
    if (!recording_) return SdlDrawing::popClip();
    record_.popClip();
}

// During a frame the clips are pushed to the record, so SdlDrawing's own clip would not show them.
RectF SdlRenderBackend::clip() const { return recording_ ? record_.clip() : SdlDrawing::clip(); }

} // namespace Ostrel::Platform
