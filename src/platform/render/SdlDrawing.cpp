/*
 * Draws textures, rectangles and text through one SDL_Renderer and caches what is costly to make.
 * attach comes first, as textures and draws come to nothing without a renderer; releaseResources
 * undoes it. SVG pictures and text are rasterised to surfaces, pass through fromSurface into
 * textures and stay in two caches, one limited by bytes and one by count. A stack of clips, each
 * pushed one already cut by the one below, decides through applyClip what SDL is told and whether
 * draws are skipped.
 */
#include "platform/render/SdlDrawing.h"

#include "platform/core/Log.h"
#include "platform/device/AssetFolder.h"
#include "platform/render/Fonts.h"
#include "platform/render/SdlTexture.h"
#include "platform/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <fstream>
#include <sstream>
#include <tuple>

namespace Ostrel::Platform {
namespace {

// Backend textures carry their liveness flag; one per SdlDrawing.
std::map<const SdlDrawing*, std::shared_ptr<bool>>& liveness() {
    static std::map<const SdlDrawing*, std::shared_ptr<bool>> flags;
    return flags;
}

// Out-of-range values are clamped before scaling, so they can't wrap around in a byte: 1.5 gives
// 255, and 0.5 gives 127.5, rounded to 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_BlendMode sdlBlend(BlendMode mode) {
    switch (mode) {
    case BlendMode::Alpha: return SDL_BLENDMODE_BLEND;
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
    case BlendMode::None: return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

// True only if each pixel has alpha 255; the scan stops at the first that hasn't. The shift reads
// alpha from the top byte, which is right for ARGB8888 alone, hence the format test.
bool allOpaque(SDL_Surface* s) {
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

// Rounds the edges rather than the size, so rectangles that share an edge still meet. Halves go
// up: 2.5 becomes 3 and -0.5 becomes 0.
SDL_Rect toSdl(const RectF& r) {
    int x0 = static_cast<int>(std::floor(r.x + 0.5f)), y0 = static_cast<int>(std::floor(r.y + 0.5f));
    int x1 = static_cast<int>(std::floor(r.right() + 0.5f)), y1 = static_cast<int>(std::floor(r.bottom() + 0.5f));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool ttfReady() {
    // The static runs its initialiser once, so a failed start is logged once and not tried again.
    static bool ready = [] {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            Log::Error(std::string("text: SDL_ttf failed to start: ") + TTF_GetError());
            return false;
        }
        return true;
    }();
    return ready;
}
} // namespace

bool SdlDrawing::CacheKey::operator<(const CacheKey& o) const {
    if (sprite != o.sprite) return sprite < o.sprite;
    if (width != o.width) return width < o.width;
    if (height != o.height) return height < o.height;
    return path < o.path;
}

bool SdlDrawing::TextKey::operator<(const TextKey& o) const {
    // std::cref makes the tuples refer to the strings instead of copying them at each comparison
    // in the map.
    auto a = std::make_tuple(std::cref(text), style.pixelSize, style.bold, style.wrapWidth, int(style.alignment));
    auto b = std::make_tuple(std::cref(o.text), o.style.pixelSize, o.style.bold, o.style.wrapWidth,
                             int(o.style.alignment));
    return a < b;
}

SdlDrawing::~SdlDrawing() { releaseResources(); }

void SdlDrawing::attach(SDL_Renderer* renderer) {
    renderer_ = renderer;
    liveness()[this] = std::make_shared<bool>(renderer != nullptr);
}

// The caches let go of their textures while the flag still reads true; it then turns false for
// textures that callers still hold, since they share it. The SVG file texts in svgFiles_ are kept,
// and a second call finds nothing left to release.
void SdlDrawing::releaseResources() {
    svgCache_.clear();
    lru_.clear();
    cacheBytes_ = 0;
    textCache_.clear();
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    auto it = liveness().find(this);
    if (it != liveness().end()) {
        *it->second = false;
        liveness().erase(it);
    }
    renderer_ = nullptr;
}

// ---- Textures ------------------------------------------------------------------------

SDL_Surface* SdlDrawing::RasteriseSvg(const std::string& svg, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    // The stream reads straight from the string without copying it, and the loader doesn't close
    // it, so it is closed here after loading.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* drawn = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!drawn) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        SDL_FreeSurface(drawn);
        return nullptr;
    }
    SDL_FillRect(out, nullptr, 0);
    // Copies colour and alpha as they are. Blending onto the transparent ground would darken
    // half-clear pixels by their own alpha.
    SDL_SetSurfaceBlendMode(drawn, SDL_BLENDMODE_NONE);
    if (drawn->w == width && drawn->h == height) {
        SDL_BlitSurface(drawn, nullptr, out, nullptr);
    } else {
        // The loader keeps the picture's proportions: centre it.
        float scale = std::min(float(width) / float(drawn->w), float(height) / float(drawn->h));
        // A 100x50 picture for a 100x100 target has scale min(1, 2) = 1 and lands at (0, 25). At
        // least one pixel is kept each way, so a very thin picture doesn't vanish.
        int w = std::max(1, int(std::lround(drawn->w * scale))), h = std::max(1, int(std::lround(drawn->h * scale)));
        SDL_Rect dst{(width - w) / 2, (height - h) / 2, w, h};
        SDL_BlitScaled(drawn, nullptr, out, &dst);
    }
    SDL_FreeSurface(drawn);
    return out;
}

// The caller keeps ownership of the surface and frees it; only a converted copy made here is freed
// here. Null in gives null out, so a failed rasterise can be passed straight on.
std::shared_ptr<Texture> SdlDrawing::fromSurface(SDL_Surface* surface) {
    if (!surface || !renderer_) return nullptr;
    SDL_Surface* argb = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb) return nullptr;
    }
    bool opaque = allOpaque(argb);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, argb);
    int w = argb->w, h = argb->h;
    std::vector<std::uint32_t> kept;
    if (texture && keepsPixels()) {
        kept.resize(std::size_t(w) * std::size_t(h));
        if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
        for (int y = 0; y < h; ++y) {
            // Rows are copied one by one because a surface's pitch may be wider than w * 4 bytes,
            // while the kept pixels are packed without gaps.
            std::memcpy(kept.data() + std::size_t(y) * w, static_cast<const Uint8*>(argb->pixels) + y * argb->pitch,
                        std::size_t(w) * 4);
        }
        if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    }
    if (argb != surface) SDL_FreeSurface(argb);
    if (!texture) {
        Log::Error(std::string("render: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    ++stats_.textureUploads;
    auto made = std::make_shared<SdlTexture>(texture, w, h, opaque, liveness()[this]);
    if (!kept.empty()) made->keepPixels(std::move(kept));
    return made;
}

std::shared_ptr<Texture> SdlDrawing::cachedSvg(CacheKey k, const std::string& name, const std::string& svg) {
    const int width = k.width, height = k.height;
    if (width <= 0 || height <= 0 || !renderer_) return nullptr;
    auto it = svgCache_.find(k);
    if (it != svgCache_.end()) {
        // Moves the entry to the front of the list without copying it; the iterator stored in the
        // cache stays valid, so both structures still agree.
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        return it->second.texture;
    }
    SDL_Surface* surface = RasteriseSvg(svg, width, height);
    if (!surface) {
        Log::Error("render: cannot rasterise " + name + " at " + std::to_string(width) + "x" +
                   std::to_string(height) + ": " + IMG_GetError());
        // Cache the failure as an empty entry so it is reported once.
        lru_.push_front(k);
        svgCache_[k] = {nullptr, lru_.begin(), 0};
        return nullptr;
    }
    auto texture = fromSurface(surface);
    SDL_FreeSurface(surface);
    // Four bytes a pixel: a 64x64 picture counts as 16384. Failed entries count as 0 and so never
    // push others out.
    std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    lru_.push_front(k);
    svgCache_[k] = {texture, lru_.begin(), bytes};
    cacheBytes_ += bytes;
    trimCache();
    return texture;
}

void SdlDrawing::trimCache() {
    // Drops from the least recently used end. The last entry stays even if it alone is over
    // budget, so the picture just added at the front survives. A dropped texture lives on while a
    // caller holds it.
    while (cacheBytes_ > cacheBudget_ && lru_.size() > 1) {
        auto it = svgCache_.find(lru_.back());
        lru_.pop_back();
        if (it == svgCache_.end()) continue;
        cacheBytes_ -= it->second.bytes;
        svgCache_.erase(it);
    }
}

std::shared_ptr<Texture> SdlDrawing::spriteTexture(const Sprite& sprite, int width, int height) {
    // Sprites are keyed by id with no path, files by path with sprite 0, so both kinds share one
    // cache and one budget.
    return cachedSvg({sprite.id(), {}, width, height}, sprite.name(), sprite.svg());
}

std::shared_ptr<Texture> SdlDrawing::svgTexture(const std::string& assetPath, int width, int height) {
    auto it = svgFiles_.find(assetPath);
    if (it == svgFiles_.end()) {
        std::ifstream in(AssetFolder::Path(assetPath), std::ios::binary);
        std::ostringstream text;
        if (in) {
            text << in.rdbuf();
        } else {
            Log::Error("render: cannot open " + AssetFolder::Path(assetPath).string());
        }
        // The text is stored even when the file couldn't be opened: later calls find it empty and
        // return null without reading or logging again. A file changed on disk is not read anew.
        it = svgFiles_.emplace(assetPath, text.str()).first;
    }
    if (it->second.empty()) return nullptr;
    return cachedSvg({0, assetPath, width, height}, assetPath, it->second);
}

TTF_Font* SdlDrawing::font(int pixelSize, bool bold) {
    if (!ttfReady()) return nullptr;
    auto key = std::make_pair(pixelSize, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    std::string path = Fonts::Path(bold);
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) {
        // One flag covers both weights and all sizes, so a missing font doesn't log for each text
        // drawn.
        if (!reportedFontError_) {
            Log::Error(path.empty() ? std::string("text: the DejaVu Sans font is not installed (fonts-dejavu-core)")
                                    : "text: cannot open " + path + ": " + TTF_GetError());
            reportedFontError_ = true;
        }
        return nullptr;
    }
    fonts_[key] = f;
    return f;
}

std::shared_ptr<Texture> SdlDrawing::textTexture(const std::string& utf8, const TextStyle& style) {
    if (utf8.empty() || style.pixelSize <= 0 || !renderer_) return nullptr;
    TextKey key{utf8, style};
    auto it = textCache_.find(key);
    if (it != textCache_.end()) {
        // The clock rises with each use, so no two entries share a stamp and a smaller one means
        // used longer ago.
        it->second.second = ++textClock_;
        return it->second.first;
    }
    TTF_Font* f = font(style.pixelSize, style.bold);
    if (!f) return nullptr;
    int align = style.alignment == TextAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                : style.alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_LEFT;
    // Alignment is a setting of the font, which texts of the same size and weight share, so it is
    // set before each rendering. A wrap width of 0 breaks only at '\n'.
    TTF_SetFontWrappedAlign(f, align);
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(f, utf8.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(std::max(0, style.wrapWidth)));
    if (!surface) return nullptr; // only white space: nothing to draw
    auto texture = fromSurface(surface);
    SDL_FreeSurface(surface);
    if (textCache_.size() >= 512) {
        // Drop the older half.
        std::vector<std::uint64_t> ages;
        for (auto& [k, v] : textCache_) ages.push_back(v.second);
        std::nth_element(ages.begin(), ages.begin() + ages.size() / 2, ages.end());
        // With 512 entries this is the 257th oldest stamp, so the 256 below it go. The new text is
        // added afterwards and can't be among them.
        std::uint64_t cut = ages[ages.size() / 2];
        std::erase_if(textCache_, [cut](const auto& e) { return e.second.second < cut; });
    }
    textCache_[key] = {texture, ++textClock_};
    return texture;
}

SizeI SdlDrawing::measureText(const std::string& utf8, const TextStyle& style) {
    if (utf8.empty()) return {};
    // Here the size depends on the line breaks, so the text is really rendered; its texture stays
    // cached for the draw that usually follows. A single line is measured from the font alone.
    if (style.wrapWidth > 0 || utf8.find('\n') != std::string::npos) {
        auto texture = textTexture(utf8, style);
        return texture ? SizeI{texture->width(), texture->height()} : SizeI{};
    }
    TTF_Font* f = font(style.pixelSize, style.bold);
    if (!f) return {};
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return {};
    return {w, h};
}

std::shared_ptr<Texture> SdlDrawing::rgbaTexture(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return nullptr;
    // The surface borrows the caller's bytes, which are only read and needn't outlive the call.
    // RGBA32 names the byte order in memory, so R comes first on any processor.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    auto texture = fromSurface(surface);
    SDL_FreeSurface(surface);
    return texture;
}

// ---- Drawing ------------------------------------------------------------------------------

void SdlDrawing::beginFrame() {
    // Clips left over from an earlier frame are dropped, so an unmatched push can't narrow this
    // one.
    clips_.clear();
    applyClip();
}

void SdlDrawing::clear(Color color) {
    if (!renderer_) return;
    // The clip is lifted so that the fill reaches the whole surface, then put back by applyClip.
    // Without blending, the colour's alpha is written as given.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, channel(color.r), channel(color.g), channel(color.b), channel(color.a));
    SDL_RenderFillRect(renderer_, nullptr);
    applyClip();
}

void SdlDrawing::drawTexture(const Texture& texture, std::optional<RectF> sourcePixels, RectF destination,
                             float rotationDegrees, Vector2 pivot, Color tint, bool flipX, bool flipY,
                             BlendMode blend) {
    if (!renderer_ || destination.empty() || clippedOut_) return;
    auto* sdl = static_cast<const SdlTexture*>(&texture)->get();
    // SDL keeps these settings on the texture, so they are set for each draw; otherwise the last
    // tint or blend would carry over to the next user of a cached texture.
    SDL_SetTextureColorMod(sdl, channel(tint.r), channel(tint.g), channel(tint.b));
    SDL_SetTextureAlphaMod(sdl, channel(tint.a));
    SDL_SetTextureBlendMode(sdl, sdlBlend(blend));
    SDL_Rect src;
    if (sourcePixels) src = toSdl(*sourcePixels);
    SDL_FRect dst{destination.x, destination.y, destination.w, destination.h};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (rotationDegrees == 0.0f && flip == 0) {
        SDL_RenderCopyF(renderer_, sdl, sourcePixels ? &src : nullptr, &dst);
    } else {
        // SDL wants the pivot in pixels from the destination's corner: (0.5, 0.5) of a 40x20
        // rectangle is (20, 10).
        SDL_FPoint centre{pivot.x * destination.w, pivot.y * destination.h};
        SDL_RenderCopyExF(renderer_, sdl, sourcePixels ? &src : nullptr, &dst, rotationDegrees, &centre,
                          static_cast<SDL_RendererFlip>(flip));
    }
    ++stats_.drawCalls;
}

void SdlDrawing::fillRect(RectF rect, Color color, BlendMode blend) {
    if (!renderer_ || rect.empty() || clippedOut_) return;
    SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(blend));
    SDL_SetRenderDrawColor(renderer_, channel(color.r), channel(color.g), channel(color.b), channel(color.a));
    SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(renderer_, &r);
    ++stats_.drawCalls;
}

RectF SdlDrawing::clip() const {
    if (!clips_.empty()) return clips_.back();
    SizeI s = size();
    return {0.0f, 0.0f, float(s.width), float(s.height)};
}

void SdlDrawing::pushClip(RectF rect) {
    RectF current = clip();
    // Storing the intersection lets popClip restore the outer clip by just dropping the last
    // entry. Pushing {50, 50, 100, 100} inside {0, 0, 100, 100} stores {50, 50, 50, 50}.
    clips_.push_back(RectF::Intersect(current, rect));
    applyClip();
}

void SdlDrawing::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

// Replaces the whole stack instead of nesting: earlier clips are gone and can't be popped back.
void SdlDrawing::setClip(const std::optional<RectF>& rect) {
    clips_.clear();
    if (rect) clips_.push_back(*rect);
    applyClip();
}

void SdlDrawing::applyClip() {
    if (!renderer_) return;
    clippedOut_ = false;
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r = toSdl(clips_.back());
    // SDL reads an empty rectangle as "no clip": draws are skipped instead.
    clippedOut_ = r.w == 0 || r.h == 0;
    // While all is clipped out SDL keeps its former rectangle, which does no harm because
    // drawTexture and fillRect return early.
    if (!clippedOut_) SDL_RenderSetClipRect(renderer_, &r);
}

} // namespace Ostrel::Platform
