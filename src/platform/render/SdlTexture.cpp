/*
 * Owns an SDL texture and, once keepPixels() is called, indexes the kept pixels as runs that leave
 * out the clear ones.
 */
#include "platform/render/SdlTexture.h"

#include <SDL.h>

namespace Ostrel::Platform {

SdlTexture::SdlTexture(SDL_Texture* texture, int width, int height, bool opaque, std::shared_ptr<bool> alive)
    : Texture(width, height, opaque), texture_(texture), alive_(std::move(alive)) {}

SdlTexture::~SdlTexture() {
    if (alive_ && *alive_) SDL_DestroyTexture(texture_);
}

// Needs at least width() * height() values, row after row without padding.
void SdlTexture::keepPixels(std::vector<std::uint32_t> pixels) {
    pixels_ = std::move(pixels);
    runs_.clear();
    // One entry more than there are rows, so the last row's end is read like the others.
    rowStart_.assign(std::size_t(height()) + 1, 0);
    for (int y = 0; y < height(); ++y) {
        rowStart_[y] = static_cast<std::uint32_t>(runs_.size());
        const std::uint32_t* row = pixels_.data() + std::size_t(y) * width();
        int x = 0;
        while (x < width()) {
            std::uint32_t a = row[x] >> 24;
            if (a == 0) {
                ++x;
                continue;
            }
            bool opaque = a == 255;
            int start = x;
            // A run ends where the alpha changes kind or at 65535 pixels, the most its 16-bit
            // length holds. Alphas 0, 255, 255, 128 give {1, 2, true} and {3, 1, false}.
            while (x < width() && x - start < 65535) {
                std::uint32_t b = row[x] >> 24;
                if (b == 0 || (b == 255) != opaque) break;
                ++x;
            }
            runs_.push_back({static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(x - start), opaque});
        }
    }
    rowStart_[height()] = static_cast<std::uint32_t>(runs_.size());
}

} // namespace Ostrel::Platform
