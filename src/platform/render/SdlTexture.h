#pragma once
// SdlTexture: a Texture of an SdlDrawing backend: the SDL texture, and for
// the software backend a copy of its pixels so unscaled pictures can be
// blended straight into the surface (SoftwareRenderBackend's fast path).
//
// The renderer frees its textures when it is destroyed, so a texture that
// outlives its backend must not free it again: `alive` is the backend's flag.

#include "platform/render/Texture.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct SDL_Texture;

namespace Ostrel::Platform {

class SdlTexture : public Texture, public std::enable_shared_from_this<SdlTexture> {
public:
    SdlTexture(SDL_Texture* texture, int width, int height, bool opaque, std::shared_ptr<bool> alive);
    ~SdlTexture() override;
    SDL_Texture* get() const { return texture_; }

    // ---- Kept pixels (software backend) -------------------------------------------
    // 0xAARRGGBB rows, straight alpha; empty unless kept.
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    // The non-transparent pixels of each row as runs, left to right: fully
    // opaque runs are copied whole, the others blended pixel by pixel.
    struct Run {
        std::uint16_t x;
        std::uint16_t length;
        bool opaque;
    };
    // Runs of row y: runs()[rowStart()[y]] .. runs()[rowStart()[y + 1]].
    const std::vector<Run>& runs() const { return runs_; }
    const std::vector<std::uint32_t>& rowStart() const { return rowStart_; }
    void keepPixels(std::vector<std::uint32_t> pixels);

private:
    SDL_Texture* texture_;
    std::shared_ptr<bool> alive_;
    std::vector<std::uint32_t> pixels_;
    std::vector<Run> runs_;
    std::vector<std::uint32_t> rowStart_;
};

} // namespace Ostrel::Platform
