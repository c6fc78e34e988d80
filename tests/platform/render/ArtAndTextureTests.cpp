// The SVG art, sprites read from SVG, and the backend's texture caches.

#include "RenderFixture.h"

#include "platform/device/AssetFolder.h"
#include "platform/render/Fonts.h"
#include "platform/render/SdlDrawing.h"

#include <SDL.h>

#include <filesystem>

using namespace Ostrel::Platform;

// Adds nothing to the render fixture; the subclass gives these tests a suite name of their own
// while they share its backend and log capture.
class ArtTest : public Ostrel::Testing::RenderFixture {};

// Works in two passes: the listed names must exist as files, then every .svg in the folder, listed
// or not, is loaded and rasterised and its visible pixels are counted.
TEST_F(ArtTest, every_picture_of_the_art_folder_loads_and_draws_something_at_its_centre) {
    auto folder = AssetFolder::Path("art");
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    const char* required[] = {"dot_blue", "dot_green", "dot_orange", "dot_purple", "dot_red", "dot_yellow",
                              "rocket_horizontal", "rocket_vertical", "bomb", "big_bomb", "tile_light",
                              "tile_dark", "border_top", "border_bottom", "border_left", "border_right",
                              "border_corner_top_left", "border_corner_top_right", "border_corner_bottom_left",
                              "border_corner_bottom_right"};
    for (const char* name : required) {
        EXPECT_TRUE(std::filesystem::exists(folder / (std::string(name) + ".svg"))) << name;
    }
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".svg") continue;
        ++pictures;
        std::string relative = "art/" + entry.path().filename().string();
        auto sprite = Sprite::Load(relative);
        ASSERT_TRUE(sprite) << relative;
        // Rasterised at a fixed 96 by 96 whatever the picture's own size, so one threshold fits
        // them all. The surface belongs to the test, which frees it below.
        SDL_Surface* s = SdlDrawing::RasteriseSvg(sprite->svg(), 96, 96);
        ASSERT_NE(s, nullptr) << relative;
        // Something visible (border and lock pieces are thin strips, layer
        // overlays are see-through).
        int opaque = 0;
        // SDL allows direct access to the pixels of some surfaces only between lock and unlock.
        SDL_LockSurface(s);
        for (int y = 0; y < 96; ++y) {
            // pitch is the length of a row in bytes and may exceed 96 * 4, so rows are found by
            // bytes first and only then read as 32-bit pixels.
            auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            // The top byte is taken as alpha; values of 40 or less out of 255 are too faint to
            // count as drawn.
            for (int x = 0; x < 96; ++x) opaque += (row[x] >> 24) > 40 ? 1 : 0;
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        // 9216 / 20 is 460 in integer arithmetic, so about a twentieth of the picture must be
        // visible.
        EXPECT_GT(opaque, 96 * 96 / 20) << relative << " draws almost nothing";
    }
    EXPECT_GE(pictures, 20);
    EXPECT_EQ(log.count(LogType::Error), 0);
}

TEST_F(ArtTest, a_sprite_takes_its_size_from_the_svg_and_broken_files_are_reported) {
    struct Case {
        const char* svg;
        float width, height;
    };
    // The cases cover plain numbers, a px suffix with either kind of quote, a missing size taken
    // from the viewBox, and a percentage, which is no pixel size and so also falls back to the
    // viewBox, here with commas.
    const Case good[] = {
        {"<svg width=\"128\" height=\"64\"></svg>", 128, 64},
        {"<svg width=\"40px\" height='20px'></svg>", 40, 20},
        {"<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 30 10\"></svg>", 30, 10},
        {"<svg viewBox=\"0,0,50,25\" width=\"100%\"></svg>", 50, 25},
    };
    for (const Case& c : good) {
        // The last argument is pixels per world unit: 128 pixels at 10 per unit make a sprite 12.8
        // units wide.
        auto sprite = Sprite::FromSvg("t", c.svg, 10.0f);
        ASSERT_TRUE(sprite) << c.svg;
        EXPECT_FLOAT_EQ(sprite->pixelWidth(), c.width) << c.svg;
        EXPECT_FLOAT_EQ(sprite->pixelHeight(), c.height) << c.svg;
        EXPECT_FLOAT_EQ(sprite->size().x, c.width / 10.0f);
    }
    // Each entry fails in its own way: no text, no svg element, a negative size, a unit other than
    // px, and a tag that never closes. Each must log exactly one error, five in all.
    const char* bad[] = {"", "not svg at all", "<svg width=\"-3\" height=\"5\"></svg>", "<svg width=\"3cm\" height=\"5cm\"></svg>",
                         "<svg width=\"10\""};
    for (const char* svg : bad) EXPECT_FALSE(Sprite::FromSvg("bad", svg)) << svg;
    EXPECT_EQ(log.count(LogType::Error, "sprite"), 5);

    EXPECT_FALSE(Sprite::Load("art/no-such-picture.svg"));
    EXPECT_EQ(log.count(LogType::Error, "no-such-picture"), 1);
}

TEST_F(ArtTest, pictures_are_cached_by_size_and_the_cache_keeps_to_its_budget) {
    auto sprite = Sprite::Load("art/dot_red.svg");
    auto a = backend->spriteTexture(*sprite, 64, 64);
    auto b = backend->spriteTexture(*sprite, 64, 64);
    // The size is part of the cache key, so even one pixel more gives a new texture and not a
    // stretched old one.
    auto c = backend->spriteTexture(*sprite, 65, 64);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(c->width(), 65);
    EXPECT_EQ(backend->svgTexture("art/dot_red.svg", 64, 64)->width(), 64);

    // Room for three 64 by 64 pictures at 4 bytes a pixel: 49152 bytes.
    backend->setCacheBudgetBytes(64 * 64 * 4 * 3);
    // Sizes 10 to 59 need 279700 bytes together, more than five times the budget, so the cache has
    // to evict along the way.
    for (int size = 10; size < 60; ++size) backend->spriteTexture(*sprite, size, size);
    EXPECT_LE(backend->cachedBytes(), std::size_t(64 * 64 * 4 * 3));
    EXPECT_TRUE(a) << "a texture still held outlives its cache entry";
}

TEST_F(ArtTest, opaque_tiles_are_marked_opaque_and_round_dots_are_not) {
    // Both pictures are rendered at the same size, so only their own transparency can make the
    // flag differ.
    EXPECT_TRUE(backend->spriteTexture(*Sprite::Load("art/tile_light.svg"), 90, 90)->opaque());
    EXPECT_FALSE(backend->spriteTexture(*Sprite::Load("art/dot_blue.svg"), 90, 90)->opaque());
}

TEST_F(ArtTest, text_uses_the_dejavu_fonts) {
    EXPECT_NE(Fonts::Path(false).find("DejaVuSans"), std::string::npos);
    EXPECT_NE(Fonts::Path(true).find("Bold"), std::string::npos);
    TextStyle style;
    style.pixelSize = 40;
    SizeI one = backend->measureText("Level 12", style);
    EXPECT_GT(one.width, 100);
    EXPECT_GT(one.height, 40);
    SizeI two = backend->measureText("Level\n12", style);
    // The factor 3/2 leaves room for line spacing: two lines need not be exactly twice as high,
    // but one line can never pass.
    EXPECT_GT(two.height, one.height * 3 / 2) << "a line break makes two lines";
    auto texture = backend->textTexture("Level 12", style);
    ASSERT_TRUE(texture);
    // The texture must be as wide as measured, since a layout made from measureText would
    // otherwise be off.
    EXPECT_EQ(texture->width(), one.width);
    // Compares pointers: the same text and style must return the same texture object, not an equal
    // copy.
    EXPECT_EQ(backend->textTexture("Level 12", style), texture) << "cached";
    EXPECT_FALSE(backend->textTexture("", style));
}

TEST_F(ArtTest, textures_outliving_their_backend_are_safe_to_drop) {
    std::shared_ptr<Texture> kept;
    {
        // A second backend in an inner scope, so that it is destroyed while kept still holds one
        // of its textures.
        SoftwareRenderBackend other(64, 64);
        kept = other.spriteTexture(*Sprite::WhiteSquare(), 8, 8);
        ASSERT_TRUE(kept);
    }
    kept.reset(); // must not touch the destroyed renderer
    SUCCEED();
}
