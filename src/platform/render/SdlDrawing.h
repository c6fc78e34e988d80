#pragma once
// SdlDrawing: RenderBackend on an SDL_Renderer: the half the window and the
// software backends share.
//
// SVG pictures are rasterised by SDL2_image (IMG_LoadSizedSVG_RW) at the
// size asked for and cached by (picture, size), least recently used first
// out once the cache holds more than its budget of pixels (64 M bytes by
// default). Text is rasterised by SDL2_ttf from the DejaVu fonts; fonts are
// opened once per pixel size. Fully opaque pictures draw without blending,
// which is most of the board's tiles.
//
// The SDL_Renderer belongs to the subclass; SdlDrawing is released before it
// (call releaseResources() from the subclass destructor).

#include "platform/render/RenderBackend.h"

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace Ostrel::Platform {

class SdlDrawing : public RenderBackend {
public:
    ~SdlDrawing() override;

    // ---- Textures ------------------------------------------------------------------
    std::shared_ptr<Texture> spriteTexture(const Sprite& sprite, int width, int height) override;
    std::shared_ptr<Texture> svgTexture(const std::string& assetPath, int width, int height) override;
    std::shared_ptr<Texture> textTexture(const std::string& utf8, const TextStyle& style) override;
    SizeI measureText(const std::string& utf8, const TextStyle& style) override;
    std::shared_ptr<Texture> rgbaTexture(int width, int height, const std::uint8_t* rgba) override;

    // ---- Drawing ----------------------------------------------------------------------
    void clear(Color color) override;
    void drawTexture(const Texture& texture, std::optional<RectF> sourcePixels, RectF destination,
                     float rotationDegrees = 0.0f, Vector2 pivot = {0.5f, 0.5f}, Color tint = Color::white(),
                     bool flipX = false, bool flipY = false, BlendMode blend = BlendMode::Alpha) override;
    void fillRect(RectF rect, Color color, BlendMode blend = BlendMode::Alpha) override;
    void pushClip(RectF rect) override;
    void popClip() override;
    RectF clip() const override;
    void beginFrame() override;

    // ---- Cache -------------------------------------------------------------------------
    void setCacheBudgetBytes(std::size_t bytes) { cacheBudget_ = bytes; }
    std::size_t cachedBytes() const { return cacheBytes_; }
    std::size_t cachedTextures() const { return svgCache_.size(); }

    // Rasterises SVG text into a new ARGB surface of exactly width x height
    // (the picture scaled to fit, centred); null on failure. The caller frees it.
    static SDL_Surface* RasteriseSvg(const std::string& svg, int width, int height);

protected:
    SdlDrawing() = default;
    // The subclass hands over its renderer once it exists.
    void attach(SDL_Renderer* renderer);
    SDL_Renderer* renderer() const { return renderer_; }
    void releaseResources();
    // Sets the clip to exactly `rect` (none: the whole surface), as a
    // recorded frame is played back.
    void setClip(const std::optional<RectF>& rect);
    // Whether textures keep a copy of their pixels (the software backend
    // blends them itself).
    virtual bool keepsPixels() const { return false; }

private:
    // A sprite's pictures by its id, a file's by its path.
    struct CacheKey {
        std::uint64_t sprite;
        std::string path;
        int width;
        int height;
        bool operator<(const CacheKey& o) const;
    };
    struct CacheEntry {
        std::shared_ptr<Texture> texture;
        std::list<CacheKey>::iterator lru;
        std::size_t bytes;
    };
    std::shared_ptr<Texture> cachedSvg(CacheKey key, const std::string& name, const std::string& svg);
    std::shared_ptr<Texture> fromSurface(SDL_Surface* surface);
    TTF_Font* font(int pixelSize, bool bold);
    void applyClip();
    void trimCache();

    SDL_Renderer* renderer_ = nullptr;
    std::map<CacheKey, CacheEntry> svgCache_;
    std::list<CacheKey> lru_;
    std::size_t cacheBytes_ = 0;
    std::size_t cacheBudget_ = 64u << 20;
    std::unordered_map<std::string, std::string> svgFiles_; // asset path -> SVG text
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    struct TextKey {
        std::string text;
        TextStyle style;
        bool operator<(const TextKey& o) const;
    };
    std::map<TextKey, std::pair<std::shared_ptr<Texture>, std::uint64_t>> textCache_;
    std::uint64_t textClock_ = 0;
    std::vector<RectF> clips_;
    bool reportedFontError_ = false;
    bool clippedOut_ = false;
};

} // namespace Ostrel::Platform
