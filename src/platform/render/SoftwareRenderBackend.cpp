#include "platform/render/SoftwareRenderBackend.h"

#include "platform/core/Log.h"
#include "platform/render/SdlTexture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <functional>
#include <vector>

#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Ostrel::Platform {

SoftwareRenderBackend::SoftwareRenderBackend(int width, int height)
    : width_(width > 0 ? width : 1080), height_(height > 0 ? height : 1920) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        // No display needed: the dummy driver, unless someone chose one.
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // The software renderer works even when this fails (it needs no display).
        ownsVideo_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    // The pixels on 2 MB pages where the system offers them: blending walks
    // down rows a page apart, and small pages make that a TLB miss a row.
    const std::size_t bytes = std::size_t(width_) * std::size_t(height_) * 4;
    const std::size_t huge = std::size_t(2) << 20;
    pixelBytes_ = (bytes + huge - 1) / huge * huge;
    pixels_ = std::aligned_alloc(huge, pixelBytes_);
    if (pixels_) {
#ifdef MADV_HUGEPAGE
        madvise(pixels_, pixelBytes_, MADV_HUGEPAGE);
#endif
        surface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels_, width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_ARGB8888);
    }
    if (!surface_) {
        Log::Error(std::string("render: cannot make the off-screen surface: ") + SDL_GetError());
        return;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer) {
        Log::Error(std::string("render: cannot start the software renderer: ") + SDL_GetError());
        return;
    }
    attach(renderer);
    clear(Color::black());
}

SoftwareRenderBackend::~SoftwareRenderBackend() {
    recorded_.clear();
    SDL_Renderer* r = renderer();
    releaseResources();
    if (r) SDL_DestroyRenderer(r);
    if (surface_) SDL_FreeSurface(surface_);
    std::free(pixels_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t SoftwareRenderBackend::pixel(int x, int y) const {
    runRecorded();
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
    std::uint32_t value = row[x];
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    return value;
}

Color SoftwareRenderBackend::pixelColor(int x, int y) const {
    std::uint32_t p = pixel(x, y);
    return Color::FromBytes(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF), int(p >> 24));
}

namespace {
int edge(float v) { return static_cast<int>(std::floor(v + 0.5f)); }
std::uint32_t channel(float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
// x * y / 255, rounded.
inline std::uint32_t times(std::uint32_t x, std::uint32_t y) {
    std::uint32_t v = x * y + 128;
    return (v + (v >> 8)) >> 8;
}
inline std::uint32_t modulate(std::uint32_t p, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return (times(p >> 24, a) << 24) | (times((p >> 16) & 0xFF, r) << 16) | (times((p >> 8) & 0xFF, g) << 8) |
           times(p & 0xFF, b);
}
// As SDL blends: rgb = s * a + d * (1 - a), alpha = a + d * (1 - a).
inline std::uint32_t blendOver(std::uint32_t s, std::uint32_t d) {
    std::uint32_t a = s >> 24;
    if (a == 255) return s;
    std::uint32_t inv = 255 - a;
    auto mix = [&](int shift) {
        std::uint32_t v = ((s >> shift) & 0xFF) * a + ((d >> shift) & 0xFF) * inv + 128;
        return ((v + (v >> 8)) >> 8) << shift;
    };
    return ((a + times(d >> 24, inv)) << 24) | mix(16) | mix(8) | mix(0);
}
// As SDL adds: rgb = d + s * a (clamped), alpha kept.
inline std::uint32_t blendAdd(std::uint32_t s, std::uint32_t d) {
    std::uint32_t a = s >> 24;
    auto add = [&](int shift) {
        std::uint32_t v = ((d >> shift) & 0xFF) + times((s >> shift) & 0xFF, a);
        return (v > 255 ? 255u : v) << shift;
    };
    return (d & 0xFF000000u) | add(16) | add(8) | add(0);
}

// One colour into a span of pixels: the C library's wide fill, which uses
// the widest stores the processor has (wchar_t is 32 bits here).
inline void fillSpan(std::uint32_t* dst, int n, std::uint32_t c) {
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
    if (n > 0) std::wmemset(reinterpret_cast<wchar_t*>(dst), static_cast<wchar_t>(c), std::size_t(n));
}

// One colour over a span of pixels, the same to the bit as blendOver or
// blendAdd pixel by pixel: the colour's part of each sum is worked out once,
// and four pixels go at a time where the processor has the lanes for it
// (every sum stays below 2^16 in its lane).
void blendSpan(std::uint32_t s, std::uint32_t* dst, int n) {
    const std::uint32_t a = s >> 24;
    if (a == 255) {
        fillSpan(dst, n, s);
        return;
    }
    if (a == 0) {
        // Only the alpha moves: alpha = d (1 - 0) = d; colours stay d's.
        return;
    }
    const std::uint32_t inv = 255 - a;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i invs = _mm_set1_epi16(short(inv));
    const short kb = short((s & 0xFF) * a + 128), kg = short(((s >> 8) & 0xFF) * a + 128),
                kr = short(((s >> 16) & 0xFF) * a + 128);
    const __m128i k = _mm_setr_epi16(kb, kg, kr, 128, kb, kg, kr, 128);
    const __m128i alpha = _mm_setr_epi16(0, 0, 0, short(a), 0, 0, 0, short(a));
    auto two = [&](__m128i d) {
        __m128i v = _mm_add_epi16(_mm_mullo_epi16(d, invs), k);
        v = _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
        return _mm_add_epi16(v, alpha);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = two(_mm_unpacklo_epi8(d, zero)), hi = two(_mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) dst[i] = blendOver(s, dst[i]);
}

void addSpan(std::uint32_t s, std::uint32_t* dst, int n) {
    const std::uint32_t a = s >> 24;
    int i = 0;
#if defined(__SSE2__)
    const __m128i c = _mm_set1_epi32(int((times((s >> 16) & 0xFF, a) << 16) | (times((s >> 8) & 0xFF, a) << 8) |
                                         times(s & 0xFF, a)));
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_adds_epu8(d, c));
    }
#endif
    for (; i < n; ++i) dst[i] = blendAdd(s, dst[i]);
}

// A run of pixels that all take one texel (a picture drawn larger than it
// is): the texel as blendInto would draw it, once, then the whole run.
template <BlendMode Blend, bool Untinted>
inline void drawTexelRun(std::uint32_t p, std::uint32_t tr, std::uint32_t tg, std::uint32_t tb, std::uint32_t ta,
                         std::uint32_t* dst, int n) {
    if constexpr (Blend != BlendMode::None) {
        if ((p >> 24) == 0) return; // a clear texel leaves the pixels as they are, whatever the tint
    }
    if constexpr (!Untinted) p = modulate(p, tr, tg, tb, ta);
    if constexpr (Blend == BlendMode::None) {
        fillSpan(dst, n, p);
    } else if constexpr (Blend == BlendMode::Alpha) {
        if ((p >> 24) == 0) return;
        if (n < 4) {
            for (int i = 0; i < n; ++i) dst[i] = blendOver(p, dst[i]);
        } else {
            blendSpan(p, dst, n);
        }
    } else if constexpr (Blend == BlendMode::Additive) {
        if ((p >> 24) == 0) return;
        if (n < 4) {
            for (int i = 0; i < n; ++i) dst[i] = blendAdd(p, dst[i]);
        } else {
            addSpan(p, dst, n);
        }
    }
}
} // namespace

// ---- Drawing -------------------------------------------------------------------------------

void SoftwareRenderBackend::record(Recorded draw) {
    ++stats_.drawCalls;
    recordedPixels_ += std::size_t(draw.x1 - draw.x0) * std::size_t(draw.y1 - draw.y0);
    recorded_.push_back(std::move(draw));
}

void SoftwareRenderBackend::clear(Color color) {
    if (!direct_ || !renderer() || !surface_) {
        runRecorded();
        SdlDrawing::clear(color);
        return;
    }
    // Everything before is covered: what SDL still holds lands first, the
    // recorded draws need not run at all.
    SDL_RenderFlush(renderer());
    recorded_.clear();
    recordedPixels_ = std::size_t(width_) * std::size_t(height_);
    std::uint32_t c = (channel(color.a) << 24) | (channel(color.r) << 16) | (channel(color.g) << 8) | channel(color.b);
    recorded_.push_back({nullptr, 0, 0, width_, height_, 0, 0, width_, height_, 0, 0, 0, 0, c, BlendMode::None,
                         false, false, true});
}

void SoftwareRenderBackend::fillRect(RectF rect, Color color, BlendMode blend) {
    if (!direct_ || blend == BlendMode::Multiply || !renderer() || !surface_) {
        runRecorded();
        SdlDrawing::fillRect(rect, color, blend);
        return;
    }
    RectF c = clip();
    if (c.empty() || rect.empty()) return;
    const int X0 = int(rect.x), X1 = X0 + int(rect.w), Y0 = int(rect.y), Y1 = Y0 + int(rect.h);
    const int x0 = std::max({X0, edge(c.x), 0}), x1 = std::min({X1, edge(c.right()), width_});
    const int y0 = std::max({Y0, edge(c.y), 0}), y1 = std::min({Y1, edge(c.bottom()), height_});
    if (x0 >= x1 || y0 >= y1) return;
    std::uint32_t argb = (channel(color.a) << 24) | (channel(color.r) << 16) | (channel(color.g) << 8) | channel(color.b);
    if ((argb >> 24) == 0 && blend != BlendMode::None) return;
    record({nullptr, X0, Y0, X1, Y1, x0, y0, x1, y1, 0, 0, 0, 0, argb, blend, false, false, true});
}

void SoftwareRenderBackend::drawTexture(const Texture& texture, std::optional<RectF> sourcePixels, RectF destination,
                                        float rotationDegrees, Vector2 pivot, Color tint, bool flipX, bool flipY,
                                        BlendMode blend) {
    const auto& t = static_cast<const SdlTexture&>(texture);
    bool ours = direct_ && blend != BlendMode::Multiply && !t.pixels().empty() && renderer() && surface_;
    if (!ours) {
        runRecorded();
        SdlDrawing::drawTexture(texture, sourcePixels, destination, rotationDegrees, pivot, tint, flipX, flipY, blend);
        return;
    }
    RectF c = clip();
    if (c.empty() || destination.empty()) return;
    // The destination in whole pixels, as SDL's software renderer takes it
    // (position and size truncated).
    const int X0 = int(destination.x), X1 = X0 + int(destination.w);
    const int Y0 = int(destination.y), Y1 = Y0 + int(destination.h);
    // Turned (clockwise on the surface, as SDL turns): the bounds of the
    // turned rectangle.
    bool turned = false;
    float cosA = 1.0f, sinA = 0.0f, pivotX = 0.0f, pivotY = 0.0f;
    int bx0 = X0, bx1 = X1, by0 = Y0, by1 = Y1;
    if (rotationDegrees != 0.0f) {
        const double a = double(rotationDegrees) * 3.14159265358979323846 / 180.0;
        turned = true;
        cosA = float(std::cos(a));
        sinA = float(std::sin(a));
        pivotX = float(X0) + pivot.x * float(X1 - X0);
        pivotY = float(Y0) + pivot.y * float(Y1 - Y0);
        float minX = pivotX, maxX = pivotX, minY = pivotY, maxY = pivotY;
        for (const float cx : {float(X0), float(X1)}) {
            for (const float cy : {float(Y0), float(Y1)}) {
                const float dx = cx - pivotX, dy = cy - pivotY;
                const float px = pivotX + dx * cosA - dy * sinA;
                const float py = pivotY + dx * sinA + dy * cosA;
                minX = std::min(minX, px), maxX = std::max(maxX, px);
                minY = std::min(minY, py), maxY = std::max(maxY, py);
            }
        }
        bx0 = int(std::floor(minX)), bx1 = int(std::ceil(maxX));
        by0 = int(std::floor(minY)), by1 = int(std::ceil(maxY));
    }
    const int x0 = std::max({bx0, edge(c.x), 0}), x1 = std::min({bx1, edge(c.right()), width_});
    const int y0 = std::max({by0, edge(c.y), 0}), y1 = std::min({by1, edge(c.bottom()), height_});
    if (x0 >= x1 || y0 >= y1 || X0 >= X1 || Y0 >= Y1) return;
    // The part of the texture drawn.
    int sx = 0, sy = 0, sw = t.width(), sh = t.height();
    if (sourcePixels) {
        sx = std::clamp(edge(sourcePixels->x), 0, t.width());
        sy = std::clamp(edge(sourcePixels->y), 0, t.height());
        sw = std::clamp(edge(sourcePixels->right()), sx, t.width()) - sx;
        sh = std::clamp(edge(sourcePixels->bottom()), sy, t.height()) - sy;
        if (sw == 0 || sh == 0) return;
    }
    const std::uint32_t argb =
        (channel(tint.a) << 24) | (channel(tint.r) << 16) | (channel(tint.g) << 8) | channel(tint.b);
    if ((argb >> 24) == 0 && blend != BlendMode::None) return;
    const bool oneToOne =
        !turned && X1 - X0 == sw && Y1 - Y0 == sh && !flipX && !flipY && sx == 0 && sy == 0;
    record({t.shared_from_this(), X0, Y0, X1, Y1, x0, y0, x1, y1, sx, sy, sw, sh, argb, blend, flipX, flipY, oneToOne,
            turned, cosA, sinA, pivotX, pivotY});
}

void SoftwareRenderBackend::runRecorded() const {
    if (recorded_.empty()) return;
    // Whatever SDL holds was asked for before the recorded draws.
    if (renderer()) SDL_RenderFlush(renderer());
    // Bands of rows are independent (every draw writes only its own rows), so
    // a busy frame spreads them over a few threads; each band keeps the draw
    // order, so the picture is the same whichever thread drew it.
    constexpr int band = 64;
    const int bands = (height_ + band - 1) / band;
    // A band starts at the last draw that paints every one of its pixels
    // opaque (a clear, a full-screen picture): what came before is hidden.
    std::vector<std::size_t> firstDrawn(std::size_t(bands), 0);
    for (std::size_t i = recorded_.size(); i-- > 0;) {
        const Recorded& d = recorded_[i];
        if (d.x0 > 0 || d.x1 < width_ || !paintsOpaque(d)) continue;
        for (int b = 0; b < bands; ++b) {
            const int from = b * band, to = std::min(height_, from + band);
            if (firstDrawn[std::size_t(b)] == 0 && d.y0 <= from && d.y1 >= to) firstDrawn[std::size_t(b)] = i;
        }
    }
    const std::function<void(int, int)> runBands = [this, bands, &firstDrawn](int first, int step) {
        for (int b = first; b < bands; b += step) {
            const int from = b * band, to = std::min(height_, from + band);
            for (std::size_t i = firstDrawn[std::size_t(b)]; i < recorded_.size(); ++i) {
                const Recorded& draw = recorded_[i];
                int lo = std::max(from, draw.y0), hi = std::min(to, draw.y1);
                if (lo < hi) run(draw, lo, hi);
            }
        }
    };
    const std::size_t surfacePixels = std::size_t(width_) * std::size_t(height_);
    if (recorded_.size() >= 64 || recordedPixels_ >= 2 * surfacePixels) {
        if (!workers_) workers_ = std::make_unique<RasterWorkers>();
        workers_->run(runBands);
    } else {
        runBands(0, 1);
    }
    recorded_.clear();
    recordedPixels_ = 0;
}

bool SoftwareRenderBackend::paintsOpaque(const Recorded& d) {
    if (d.turned) return false; // its rows are spans, not the whole rectangle
    if (d.blend == BlendMode::None) return true;
    if (d.blend != BlendMode::Alpha || (d.tint >> 24) != 255) return false;
    if (!d.texture) return true;
    // Every texel of the source part opaque (a scaled draw takes only some).
    const SdlTexture& t = *d.texture;
    const auto& runs = t.runs();
    for (int y = d.sy; y < d.sy + d.sh; ++y) {
        int reached = d.sx;
        for (std::uint32_t r = t.rowStart()[std::size_t(y)]; r < t.rowStart()[std::size_t(y) + 1] && reached < d.sx + d.sw; ++r) {
            const SdlTexture::Run& run = runs[r];
            if (run.opaque && run.x <= reached && run.x + run.length > reached) reached = run.x + run.length;
        }
        if (reached < d.sx + d.sw) return false;
    }
    return true;
}

void SoftwareRenderBackend::run(const Recorded& d, int fromRow, int toRow) const {
    auto* base = static_cast<Uint8*>(surface_->pixels);
    const std::size_t pitch = std::size_t(surface_->pitch);
    auto row = [&](int y) { return reinterpret_cast<std::uint32_t*>(base + std::size_t(y) * pitch); };

    if (!d.texture) {
        // A fill.
        const std::uint32_t c = d.tint;
        for (int y = fromRow; y < toRow; ++y) {
            std::uint32_t* dst = row(y);
            switch (d.blend) {
            case BlendMode::None: fillSpan(dst + d.x0, d.x1 - d.x0, c); break;
            case BlendMode::Alpha: blendSpan(c, dst + d.x0, d.x1 - d.x0); break;
            case BlendMode::Additive: addSpan(c, dst + d.x0, d.x1 - d.x0); break;
            case BlendMode::Multiply: break;
            }
        }
        return;
    }

    const SdlTexture& t = *d.texture;
    const std::uint32_t* pixels = t.pixels().data();
    const std::uint32_t tr = (d.tint >> 16) & 0xFF, tg = (d.tint >> 8) & 0xFF, tb = d.tint & 0xFF, ta = d.tint >> 24;
    const bool untinted = d.tint == 0xFFFFFFFFu;

    if (d.oneToOne && untinted && d.blend != BlendMode::Additive) {
        // The common case: a picture at rest. Opaque runs are copied whole.
        for (int y = fromRow; y < toRow; ++y) {
            const int ty = y - d.Y0;
            std::uint32_t* dst = row(y);
            const std::uint32_t* src = pixels + std::size_t(ty) * t.width();
            if (d.blend == BlendMode::None) {
                std::memcpy(dst + d.x0, src + (d.x0 - d.X0), std::size_t(d.x1 - d.x0) * 4);
                continue;
            }
            const auto& runs = t.runs();
            for (std::uint32_t r = t.rowStart()[ty]; r < t.rowStart()[ty + 1]; ++r) {
                const SdlTexture::Run& run = runs[r];
                const int from = std::max(d.x0, d.X0 + run.x), to = std::min(d.x1, d.X0 + run.x + run.length);
                if (from >= to) continue;
                if (run.opaque) {
                    std::memcpy(dst + from, src + (from - d.X0), std::size_t(to - from) * 4);
                    continue;
                }
                for (int x = from; x < to; ++x) dst[x] = blendOver(src[x - d.X0], dst[x]);
            }
        }
        return;
    }

    // The rest, with the blend and the tint fixed for the whole draw.
    auto drawAs = [&]<BlendMode Blend, bool Untinted>() {
        auto blendInto = [&](std::uint32_t p, std::uint32_t& dst) {
            // A clear texel leaves the pixel as it is, whatever the tint.
            if constexpr (Blend != BlendMode::None) {
                if ((p >> 24) == 0) return;
            }
            if constexpr (!Untinted) p = modulate(p, tr, tg, tb, ta);
            if constexpr (Blend == BlendMode::None) {
                dst = p;
            } else if constexpr (Blend == BlendMode::Alpha) {
                if ((p >> 24) != 0) dst = blendOver(p, dst);
            } else if constexpr (Blend == BlendMode::Additive) {
                if ((p >> 24) != 0) dst = blendAdd(p, dst);
            }
        };

        if (d.turned) {
            // Each pixel centre turned back about the pivot into the unturned
            // rectangle, then sampled there as an unturned draw would be. Along a
            // row the turned-back point moves by (cos, -sin) a pixel; the pixels
            // whose point lands inside the rectangle form one span, found first.
            const float w = float(d.X1 - d.X0), h = float(d.Y1 - d.Y0);
            const float du = float(d.sw) / w, dv = float(d.sh) / h;
            // The offsets t (in pixels from the row's first pixel) where
            // origin + t * step lies in [0, size).
            auto span = [](float origin, float step, float size, float& lo, float& hi) {
                if (std::fabs(step) < 1e-6f) {
                    if (origin < 0.0f || origin >= size) hi = lo - 1.0f;
                    return;
                }
                float a = -origin / step, b = (size - origin) / step;
                if (a > b) std::swap(a, b);
                lo = std::max(lo, a);
                hi = std::min(hi, b);
            };
            for (int y = fromRow; y < toRow; ++y) {
                std::uint32_t* dst = row(y);
                const float dx = float(d.x0) + 0.5f - d.pivotX, dy = float(y) + 0.5f - d.pivotY;
                const float qx0 = d.pivotX - float(d.X0) + dx * d.cosA + dy * d.sinA;
                const float qy0 = d.pivotY - float(d.Y0) - dx * d.sinA + dy * d.cosA;
                float lo = 0.0f, hi = float(d.x1 - d.x0);
                span(qx0, d.cosA, w, lo, hi);
                span(qy0, -d.sinA, h, lo, hi);
                if (lo >= hi) continue;
                const int from = d.x0 + std::max(0, int(std::ceil(lo))), to = d.x0 + std::min(d.x1 - d.x0, int(std::ceil(hi)));
                // The texel position and its step along the row, flips included.
                float u = (qx0 + float(from - d.x0) * d.cosA) * du, stepU = d.cosA * du;
                float v = (qy0 - float(from - d.x0) * d.sinA) * dv, stepV = -d.sinA * dv;
                if (d.flipX) u = float(d.sw) - u, stepU = -stepU;
                if (d.flipY) v = float(d.sh) - v, stepV = -stepV;
                const std::uint32_t* source = pixels + std::size_t(d.sy) * t.width() + d.sx;
                for (int x = from; x < to; ++x, u += stepU, v += stepV) {
                    const int tu = std::clamp(int(u), 0, d.sw - 1), tv = std::clamp(int(v), 0, d.sh - 1);
                    blendInto(source[std::size_t(tv) * t.width() + tu], dst[x]);
                }
            }
            return;
        }

        // Anything else unturned: nearest-pixel scaling (sampling pixel centres,
        // as SDL does), tint, flips, additive. The columns that take the same
        // texel form runs (many, on a picture drawn larger than it is), each
        // drawn as one colour.
        thread_local std::vector<int> columns;
        columns.resize(std::size_t(d.x1 - d.x0));
        const float du = float(d.sw) / float(d.X1 - d.X0), dv = float(d.sh) / float(d.Y1 - d.Y0);
        std::size_t runCount = 0;
        for (int x = d.x0; x < d.x1; ++x) {
            int u = std::min(d.sw - 1, int((float(x - d.X0) + 0.5f) * du));
            const int column = d.sx + (d.flipX ? d.sw - 1 - u : u);
            const std::size_t at = std::size_t(x - d.x0);
            if (at == 0 || columns[at - 1] != column) ++runCount;
            columns[at] = column;
        }
        struct ColumnRun {
            int from, length, column;
        };
        thread_local std::vector<ColumnRun> runs;
        runs.clear();
        const bool stretched = runCount * 2 <= columns.size();
        if (stretched) {
            for (std::size_t at = 0; at < columns.size(); ++at) {
                if (!runs.empty() && runs.back().column == columns[at]) ++runs.back().length;
                else runs.push_back({d.x0 + int(at), 1, columns[at]});
            }
        }
        for (int y = fromRow; y < toRow; ++y) {
            int v = std::min(d.sh - 1, int((float(y - d.Y0) + 0.5f) * dv));
            v = d.sy + (d.flipY ? d.sh - 1 - v : v);
            std::uint32_t* dst = row(y);
            const std::uint32_t* src = pixels + std::size_t(v) * t.width();
            if (stretched) {
                for (const ColumnRun& r : runs)
                    drawTexelRun<Blend, Untinted>(src[r.column], tr, tg, tb, ta, dst + r.from, r.length);
                continue;
            }
            for (int x = d.x0; x < d.x1; ++x) blendInto(src[columns[std::size_t(x - d.x0)]], dst[x]);
        }
    };
    auto drawWith = [&]<bool Untinted>() {
        switch (d.blend) {
        case BlendMode::None: drawAs.template operator()<BlendMode::None, Untinted>(); break;
        case BlendMode::Alpha: drawAs.template operator()<BlendMode::Alpha, Untinted>(); break;
        case BlendMode::Additive: drawAs.template operator()<BlendMode::Additive, Untinted>(); break;
        case BlendMode::Multiply: break;
        }
    };
    if (untinted) drawWith.template operator()<true>();
    else drawWith.template operator()<false>();
}

bool SoftwareRenderBackend::savePng(const std::string& path) const {
    runRecorded();
    if (!surface_) {
        Log::Error("screenshot: there is no surface to save");
        return false;
    }
    if (renderer()) SDL_RenderFlush(renderer());
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        Log::Error("screenshot: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

} // namespace Ostrel::Platform
