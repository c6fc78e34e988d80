// The world drawn headless to pixels: sorting, masks, looks, flips, labels,
// overlays, screenshots.

#include "RenderFixture.h"

#include "platform/render/Material.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/TextMesh.h"

#include <SDL_image.h>

#include <filesystem>

using namespace Ostrel::Platform;
using Ostrel::Testing::Near;

namespace {
// The same 8-bit values as the hex fills in the tests' SVG squares, so an opaque sprite can be
// compared with them directly.
const Color kRed = Color::FromBytes(255, 0, 0);
const Color kGreen = Color::FromBytes(0, 255, 0);
const Color kBlue = Color::FromBytes(0, 0, 255);
const Color kYellow = Color::FromBytes(255, 255, 0);

// Every pixel of the surface, row by row.
std::vector<std::uint32_t> Pixels(const SoftwareRenderBackend& backend) {
    // A copy of all 2073600 pixels, laid out so that (x, y) is at y * 1080 + x. A later frame
    // cannot change it, which lets a test compare two frames.
    std::vector<std::uint32_t> pixels(1080 * 1920);
    for (int y = 0; y < 1920; ++y)
        for (int x = 0; x < 1080; ++x) pixels[std::size_t(y) * 1080 + x] = backend.pixel(x, y);
    return pixels;
}

// The largest difference between two pixels' channels.
int ChannelDifference(std::uint32_t a, std::uint32_t b) {
    // Takes the four 8-bit channels in turn, alpha included, so the channel order does not matter.
    // The casts to int keep the subtraction signed: 0x10 against 0x14 gives 4, not a huge unsigned
    // number.
    int d = 0;
    for (int shift = 0; shift < 32; shift += 8) d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return d;
}
} // namespace

// Gives the drawing tests their own suite name; the camera, backend, Put, Square and At they use
// come from the render fixture.
class DrawingTest : public Ostrel::Testing::RenderFixture {};

TEST_F(DrawingTest, the_sprite_on_top_is_decided_by_layer_then_order_then_creation) {
    // Overlapping squares, one pair per row; each pair differs in one rule only.
    // (The view is 5.6 units wide and 10 high.)
    Put(Square("#0000ff"), {0.0f, 2, 0}, "Dot", 0);        // a higher layer beats a higher order
    // Order 50 would win if orders were compared across layers; it counts only within one layer.
    Put(Square("#ff0000"), {0.4f, 2, 0}, "Tile", 50);
    // Created before its rival, so creation alone would leave it underneath.
    Put(Square("#00ff00"), {0.0f, 0, 0}, "Dot", 7);        // a higher order, created first
    Put(Square("#ff0000"), {0.4f, 0, 0}, "Dot", 3);
    Put(Square("#ff0000"), {0.0f, -2, 0}, "Effect", 1);    // same layer and order: the newer on top
    Put(Square("#0000ff"), {0.4f, -2, 0}, "Effect", 1);
    driver.advance(1);

    // One-unit squares centred at x = 0 and x = 0.4 overlap from -0.1 to 0.5. Samples at 0.2 hit
    // both, those at 0.8 and -0.3 only one.
    EXPECT_TRUE(Near(At({0.2f, 2, 0}), kBlue));
    EXPECT_TRUE(Near(At({0.8f, 2, 0}), kRed)) << "outside the overlap the lower one shows";
    EXPECT_TRUE(Near(At({0.2f, 0, 0}), kGreen));
    EXPECT_TRUE(Near(At({0.2f, -2, 0}), kBlue));
    EXPECT_TRUE(Near(At({-0.3f, -2, 0}), kRed));
}

TEST_F(DrawingTest, an_undeclared_layer_draws_on_default_and_the_game_can_redeclare_the_order) {
    // Created first and given the higher order, so only the order can put it on top: with equal
    // orders the newer green square would win.
    Put(Square("#ff0000"), {0, 0, 0}, "NoSuchLayer", 5);
    Put(Square("#00ff00"), {0, 0, 0}, "Default", 4);
    driver.advance(1);
    EXPECT_TRUE(Near(At({0, 0, 0}), kRed)) << "unknown layer counts as Default, so order 5 wins";

    Put(Square("#0000ff"), {2, 0, 0}, "Dot", 0);
    Put(Square("#ffff00"), {2, 0, 0}, "Tile", 0);
    // Declared from back to front, after the sprites exist, so the new order must reach renderers
    // that already hold a layer. Dot used to lie above Tile and now lies below it.
    SortingLayers::Declare({"Dot", "Default", "Tile"});
    driver.advance(1);
    EXPECT_TRUE(Near(At({2, 0, 0}), kYellow));
}

TEST_F(DrawingTest, a_mask_shows_inside_sprites_only_within_it_and_hides_outside_sprites_there) {
    auto mask = [](Vector3 at) {
        auto* go = GameObject::Create("mask");
        go->transform()->setPosition(at);
        go->AddComponent<SpriteMask>()->setSprite(Sprite::WhiteSquare());
        return go;
    };
    GameObject* upper = mask({0, 2, 0}); // x -0.5..0.5, y 1.5..2.5
    GameObject* lower = mask({0, 0, 0}); // x -0.5..0.5, y -0.5..0.5
    // Spans x 0 to 2 and y 1 to 3, so only the corner shared with the upper mask, x 0 to 0.5 and y
    // 1.5 to 2.5, may show.
    Put(Square("#ffff00", 2.0f), {1, 2, 0}, "Dot")->setMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    // Spans y -2.2 to -0.2; the lower mask cuts out the part above y = -0.5 between x -0.5 and
    // 0.5.
    Put(Square("#00ff00", 2.0f), {0, -1.2f, 0}, "Dot")->setMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
    // Lies wholly within the lower mask and has no interaction set, so it must neither be clipped
    // nor hidden.
    Put(Square("#0000ff", 0.4f), {0, 0.3f, 0}, "Tile");
    driver.advance(1);

    EXPECT_TRUE(Near(At({0.25f, 2, 0}), kYellow)) << "inside sprite, inside the mask";
    EXPECT_TRUE(Near(At({1.0f, 2, 0}), Color::black())) << "inside sprite, beside the mask: hidden";
    EXPECT_TRUE(Near(At({0.25f, 1.2f, 0}), Color::black())) << "inside sprite, below the mask: hidden";
    EXPECT_TRUE(Near(At({0, -0.35f, 0}), Color::black())) << "outside sprite, within the mask: hidden";
    EXPECT_TRUE(Near(At({0, -0.8f, 0}), kGreen)) << "outside sprite, below the mask";
    EXPECT_TRUE(Near(At({0.8f, -0.35f, 0}), kGreen)) << "outside sprite, beside the mask";
    EXPECT_TRUE(Near(At({0, 0.3f, 0}), kBlue)) << "a sprite without interaction ignores masks";

    // Without its mask the inside sprite has nothing to show through.
    upper->SetActive(false);
    // The lower mask is still active, so the green sprite keeps its hole while the yellow one
    // vanishes entirely.
    driver.advance(1);
    EXPECT_TRUE(Near(At({0.25f, 2, 0}), Color::black()));
    EXPECT_TRUE(Near(At({0, -0.35f, 0}), Color::black()));
    lower->SetActive(false);
    driver.advance(1);
    // With no mask left there is no inside, so an outside sprite is drawn whole, the reverse of an
    // inside sprite.
    EXPECT_TRUE(Near(At({0, -0.35f, 0}), kGreen));
}

TEST_F(DrawingTest, a_mask_with_a_custom_range_affects_only_renderers_in_its_range) {
    auto* maskObject = GameObject::Create("mask");
    auto* mask = maskObject->AddComponent<SpriteMask>();
    mask->setSprite(Sprite::WhiteSquare());
    // Without this switch the four bounds set below would not limit the mask.
    mask->setCustomRangeActive(true);
    mask->setBackSortingLayerName("Dot");
    // The back bound is exclusive and the front bound inclusive: from 9 to 10 on Dot covers order
    // 10 alone.
    mask->setBackSortingOrder(9);
    mask->setFrontSortingLayerName("Dot");
    mask->setFrontSortingOrder(10);

    // Spans x -0.5 to 1.5 while the mask ends at 0.5, so x = 0.2 shows the sprite and x = 1.2
    // shows what clipping leaves.
    auto* covered = Put(Square("#ff0000", 2.0f), {0.5f, 2, 0}, "Dot", 10);
    covered->setMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    auto* notCovered = Put(Square("#00ff00", 2.0f), {0.5f, -2, 0}, "Dot", 9);
    notCovered->setMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    // Moved only after the bounds and both sprites are set up; the mask's position counts when the
    // frame is drawn.
    maskObject->transform()->setPosition({0, 2, 0});
    driver.advance(1);

    EXPECT_TRUE(Near(At({0.2f, 2, 0}), kRed));
    EXPECT_TRUE(Near(At({1.2f, 2, 0}), Color::black()));
    EXPECT_TRUE(Near(At({0.2f, -2, 0}), Color::black())) << "order 9 is not after the back bound";
}

TEST_F(DrawingTest, flips_and_half_turns_mirror_the_picture) {
    // Left half red, right half blue.
    auto halves = Sprite::FromSvg("halves",
                                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                                  "<rect width=\"50\" height=\"50\" fill=\"#ff0000\"/>"
                                  "<rect x=\"50\" width=\"50\" height=\"50\" fill=\"#0000ff\"/>"
                                  "<rect y=\"50\" width=\"100\" height=\"50\" fill=\"#00ff00\"/></svg>",
                                  50.0f);
    struct Case {
        bool flipX, flipY;
        float rotation;
        float scaleX;
        Color topLeft;
    };
    // Starting from red at the top left, flipX brings blue there, while flipY and a half turn
    // bring green. A scale of -1 acts like flipX, and the two together cancel out, back to red.
    const Case cases[] = {
        {false, false, 0, 1, kRed},  {true, false, 0, 1, kBlue}, {false, true, 0, 1, kGreen},
        {false, false, 180, 1, kGreen}, {false, false, 0, -1, kBlue}, {true, false, 0, -1, kRed},
    };
    for (const Case& c : cases) {
        auto* r = Put(halves, {0, 0, 0});
        r->setFlipX(c.flipX);
        r->setFlipY(c.flipY);
        r->transform()->setEulerAngles({0, 0, c.rotation});
        r->transform()->setLocalScale({c.scaleX, 1, 1});
        driver.advance(1);
        // 100 pixels at 50 per unit make a picture two units wide, so this point is the middle of
        // its top left quarter, far from every colour edge.
        EXPECT_TRUE(Near(At({-0.5f, 0.5f, 0}), c.topLeft))
            << "flipX " << c.flipX << " flipY " << c.flipY << " rotation " << c.rotation << " scale " << c.scaleX;
        // The extra frame lets the object go, or the next case would be drawn on top of it or
        // under it.
        Object::Destroy(r->gameObject());
        driver.advance(1);
    }
}

TEST_F(DrawingTest, colour_and_looks_change_how_a_sprite_mixes) {
    auto grey = Square("#808080");
    // The tint multiplies each channel: 128 * 1, 128 * 0, 128 * 0 gives the dark red expected
    // below.
    Put(grey, {-1, 3, 0})->setColor(Color(1, 0, 0, 1));                  // tinted red
    Put(grey, {1, 3, 0})->setMaterial(Material::Get("shine"));           // brighter than grey
    Put(Square("#400000"), {-1, 0, 0});
    // On a higher layer than the dark red square, since an additive look needs its backdrop drawn
    // first: 64 + 128 = 192 in red and 0 + 128 in the others.
    Put(grey, {-1, 0, 0}, "Dot")->setMaterial(Material::Get("merge"));   // adds onto what is below
    // Half of 128 over a black background leaves 64.
    Put(grey, {1, 0, 0})->setColor(Color(1, 1, 1, 0.5f));                // half transparent on black
    Put(grey, {0, -3, 0})->setMaterial(Material::Get("no such look"));   // falls back to default
    driver.advance(1);

    EXPECT_TRUE(Near(At({-1, 3, 0}), Color::FromBytes(128, 0, 0)));
    Color shine = At({1, 3, 0});
    // Only a lower bound: plain grey would read about 0.5, so anything above 0.7 shows that the
    // look brightens, without fixing its exact strength.
    EXPECT_GT(shine.r, 0.7f);
    // Blending rounds to 8 bits, so up to 3 steps of 255 are allowed here and for the half
    // transparent square.
    EXPECT_TRUE(Near(At({-1, 0, 0}), Color::FromBytes(192, 128, 128), 3.0f / 255.0f));
    EXPECT_TRUE(Near(At({1, 0, 0}), Color::FromBytes(64, 64, 64), 3.0f / 255.0f));
    EXPECT_TRUE(Near(At({0, -3, 0}), Color::FromBytes(128, 128, 128)));
}

TEST_F(DrawingTest, a_world_label_draws_its_text_in_its_colour_and_sorts_like_a_sprite) {
    auto* go = GameObject::Create("label");
    go->transform()->setPosition({0, -3, 0});
    auto* label = go->AddComponent<TextMesh>();
    label->setText("HHHH");
    label->setFontSize(1.0f);
    label->setColor(kYellow);
    label->setSortingLayerName("UI");
    // Created after the label, so creation order alone would cover the text; the UI layer has to
    // keep it in front.
    Put(Square("#0000ff", 6.0f), {0, -3, 0}, "Tile"); // behind the label
    driver.advance(1);

    // Count label-coloured pixels in the label's box, and none outside it.
    Vector2 c = camera->WorldToSurface({0, -3, 0}, 1080, 1920);
    int yellow = 0, blueOrOther = 0;
    // A box of 600 by 120 pixels around the label's centre, read at every second pixel both ways:
    // 18000 samples, of which each colour needs more than 800.
    for (int y = int(c.y) - 60; y < int(c.y) + 60; y += 2) {
        for (int x = int(c.x) - 300; x < int(c.x) + 300; x += 2) {
            Color p = backend->pixelColor(x, y);
            // The tolerance takes in nearly pure yellow; blended edge pixels count with the
            // others.
            if (Near(p, kYellow, 0.1f)) ++yellow;
            else ++blueOrOther;
        }
    }
    EXPECT_GT(yellow, 800) << "the letters are drawn";
    EXPECT_GT(blueOrOther, 800) << "between the letters the square shows";
    // Two units above the label's centre, yet still on the square, which reaches from y = -6 to y
    // = 0.
    EXPECT_TRUE(Near(At({0, -1.0f, 0}), kBlue)) << "above the text there is only the square";
}

TEST_F(DrawingTest, overlays_draw_above_the_world_in_their_order_and_can_be_removed) {
    Put(Square("#0000ff", 6.0f), {0, 0, 0});
    auto& system = render();
    // Added first but with the higher number, so it must be drawn last: the order argument
    // decides, not the order of the calls.
    system.addOverlay(2, [](RenderBackend& b) { b.fillRect({0, 0, 100, 100}, Color::FromBytes(0, 255, 0)); });
    // The returned handle is the way to remove this overlay again.
    auto first = system.addOverlay(1, [](RenderBackend& b) { b.fillRect({0, 0, 200, 200}, Color::FromBytes(255, 0, 0)); });
    driver.advance(1);
    // Pixel (50, 50) lies in both rectangles, (150, 150) only in the red one, and (500, 500) in
    // neither, so there the world shows.
    EXPECT_TRUE(Near(backend->pixelColor(50, 50), kGreen));
    EXPECT_TRUE(Near(backend->pixelColor(150, 150), kRed));
    EXPECT_TRUE(Near(backend->pixelColor(500, 500), kBlue));

    system.removeOverlay(first);
    driver.advance(1);
    // Black, not blue: the square's top edge is at row 960 - 3 * 192 = 384, below this pixel.
    EXPECT_TRUE(Near(backend->pixelColor(150, 150), Color::black())) << "the world shows again";
}

TEST_F(DrawingTest, clips_nest_and_an_empty_clip_draws_nothing) {
    render().addOverlay(0, [](RenderBackend& b) {
        // Each push narrows the clip above it on the stack and needs its own pop. Three pushes
        // meet three pops here, so nothing drawn afterwards is clipped by accident.
        b.pushClip({100, 100, 100, 100});
        b.pushClip({150, 0, 500, 500}); // intersected: 150..200 x 100..200
        b.fillRect({0, 0, 1080, 1920}, Color::FromBytes(255, 0, 0));
        b.popClip();
        // Pushed while the first clip is still in force. A rectangle without area must block
        // everything; read as no clip at all, it would turn the picture green.
        b.pushClip({900, 900, 0, 0});
        b.fillRect({0, 0, 1080, 1920}, Color::FromBytes(0, 255, 0));
        b.popClip();
        b.popClip();
    });
    driver.advance(1);
    // (175, 150) lies in both clips, (125, 150) only in the first, (175, 250) only in the second
    // and (500, 500) would be red if the fill ignored the intersection.
    EXPECT_TRUE(Near(backend->pixelColor(175, 150), kRed));
    EXPECT_TRUE(Near(backend->pixelColor(125, 150), Color::black()));
    EXPECT_TRUE(Near(backend->pixelColor(175, 250), Color::black()));
    EXPECT_TRUE(Near(backend->pixelColor(500, 500), Color::black()));
}

TEST_F(DrawingTest, without_a_camera_only_the_overlays_draw) {
    Put(Square("#ff0000", 2.0f), {0, 0, 0});
    Object::Destroy(camera->gameObject());
    render().addOverlay(0, [](RenderBackend& b) { b.fillRect({0, 0, 10, 10}, Color::FromBytes(0, 255, 0)); });
    // Two frames, so the picture checked comes from a frame that began after the camera's
    // destruction.
    driver.advance(1);
    driver.advance(1);
    EXPECT_TRUE(Near(backend->pixelColor(500, 500), Color::black()));
    // Overlays work in surface pixels and need no camera to place them.
    EXPECT_TRUE(Near(backend->pixelColor(5, 5), kGreen));
}

TEST_F(DrawingTest, switched_off_drawing_costs_nothing_until_a_frame_is_asked_for) {
    Put(Square("#ff0000"), {0, 0, 0});
    auto& system = render();
    system.setDrawingEnabled(false);
    // The frames still run, updates included; only the drawing is skipped, so the counter stays at
    // 0 and the surface stays black.
    driver.advance(5);
    EXPECT_EQ(system.framesDrawn(), 0);
    EXPECT_TRUE(Near(At({0, 0, 0}), Color::black()));

    // A direct call draws in spite of the switch and without advancing the game, and it counts
    // like any other drawn frame.
    system.drawFrame(*backend);
    EXPECT_EQ(system.framesDrawn(), 1);
    EXPECT_TRUE(Near(At({0, 0, 0}), kRed));
}

TEST_F(DrawingTest, a_screenshot_is_a_png_at_the_reference_size) {
    Put(Square("#ff0000"), {0, 0, 0});
    driver.advance(1);
    // The process id keeps test processes running at the same time from writing to the same
    // picture.
    auto path = std::filesystem::temp_directory_path() / ("ostrel-shot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(backend->savePng(path.string()));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    // An ASSERT, since the lines below read through the pointer.
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 1080);
    EXPECT_EQ(loaded->h, 1920);
    // IMG_Load hands the surface over to the caller, who must free it.
    SDL_FreeSurface(loaded);
    std::filesystem::remove(path);

    // The folder does not exist, so the write fails: the caller gets false and the log one error,
    // and no exception is expected.
    EXPECT_FALSE(backend->savePng("/nonexistent-folder/shot.png"));
    EXPECT_EQ(log.count(LogType::Error, "screenshot"), 1);
}

TEST_F(DrawingTest, direct_blending_matches_sdls_software_renderer) {
    // Pictures with soft edges, tints, fades, scaling, flips, additive looks
    // and a clip: drawn once blended directly and once through SDL.
    auto dot = Sprite::Load("art/dot_orange.svg", 100.0f);
    auto star = Sprite::Load("art/particle_star.svg", 60.0f);
    // Stops here if a picture is missing, so that a failed load is not taken for a blending
    // difference.
    ASSERT_TRUE(dot && star);
    Put(Sprite::Load("art/tile_dark.svg", 30.0f), {0, 0, 0}, "Tile");
    Put(dot, {-1, 2, 0});
    Put(dot, {0.3f, 2.2f, 0})->setColor(Color(0.4f, 1.0f, 0.7f, 0.6f));
    // Different factors in x and y, plus a flip, make the sampling of source rows and columns
    // distinct, so a mix-up of the two would show.
    auto* big = Put(dot, {1, -1, 0});
    big->transform()->setLocalScale({2.3f, 1.7f, 1});
    big->setFlipX(true);
    auto* merge = Put(star, {-1, -2, 0}, "Effect");
    // Additive looks depend on what is already there, so this also checks that both ways read the
    // background alike.
    merge->setMaterial(Material::Get("merge"));
    merge->transform()->setLocalScale({2.5f, 2.5f, 1});
    auto* shine = Put(star, {0.4f, -2.4f, 0}, "Effect");
    shine->setMaterial(Material::Get("shine"));
    shine->transform()->setLocalScale({2.2f, 2.2f, 1});
    auto* flipped = Put(star, {1.2f, 3, 0}, "Effect");
    flipped->setFlipY(true);
    flipped->setColor(Color(1, 0.2f, 0.2f, 0.8f));
    render().addOverlay(0, [](RenderBackend& b) {
        // Leaves a half transparent fill only at x 100 to 400 and y 1500 to 1700, so a clip edge
        // that is one pixel off would show in the comparison.
        b.pushClip({100, 1500, 300, 200});
        b.fillRect({0, 0, 1080, 1920}, Color(0.2f, 0.3f, 1.0f, 0.5f));
        b.popClip();
    });
    driver.advance(1);
    // Copied before the next frame, which draws over the same backend.
    const std::vector<std::uint32_t> direct = Pixels(*backend);

    // Nothing in the scene changes between the two frames, so whatever differs comes from the way
    // of blending.
    backend->setDirectBlending(false);
    driver.advance(1);
    int differing = 0, worst = 0;
    for (int y = 0; y < 1920; ++y) {
        for (int x = 0; x < 1080; ++x) {
            const int d = ChannelDifference(direct[std::size_t(y) * 1080 + x], backend->pixel(x, y));
            // Steps of 1 or 2 are taken as rounding and not counted; worst still records them, so
            // the two limits below are independent.
            if (d > 2) ++differing;
            worst = std::max(worst, d);
        }
    }
    // Only rounding: a few pixels a few steps apart.
    EXPECT_LE(worst, 8);
    // 300 of 2073600 pixels is about 0.014 percent, so one picture shifted along its edges would
    // be likely to exceed it.
    EXPECT_LT(differing, 300) << "worst channel difference " << worst;
}

TEST_F(DrawingTest, turned_pictures_blended_directly_match_sdls_software_renderer) {
    // Turned pictures, as particles and spinning effects draw: several angles
    // either way round, a tint with a fade, a flip, an additive look, and a
    // picture reaching past the surface's edge. Drawn once directly and once
    // through SDL, which samples half a pixel apart: along the edges a pixel
    // may match its neighbour instead.
    auto dot = Sprite::Load("art/dot_orange.svg", 100.0f);
    auto star = Sprite::Load("art/particle_star.svg", 60.0f);
    ASSERT_TRUE(dot && star);
    const struct {
        Vector3 at;
        float degrees;
    } turned[] = {{{-2, 3, 0}, 30.0f}, {{0, 3, 0}, -45.0f}, {{2, 3, 0}, 90.0f}, {{-2, 0, 0}, 200.0f},
                  {{0, 0, 0}, 333.0f}, {{2, 0, 0}, 12.5f}, {{4.4f, -3, 0}, 60.0f}};
    // Picks the picture and the variation: even entries use the dot and odd ones the star, so the
    // tint, the flip and the additive look, at 1, 3 and 5, all fall on stars.
    int i = 0;
    for (const auto& t : turned) {
        auto* picture = Put(i % 2 ? star : dot, t.at, "Effect");
        picture->transform()->setEulerAngles({0, 0, t.degrees});
        // Stretched unevenly, so scaling and turning in the wrong order would give a different
        // shape.
        picture->transform()->setLocalScale({1.7f, 1.2f, 1});
        if (i == 1) picture->setColor(Color(0.4f, 1.0f, 0.7f, 0.6f));
        if (i == 3) picture->setFlipX(true);
        if (i == 5) picture->setMaterial(Material::Get("shine"));
        ++i;
    }
    driver.advance(1);
    const std::vector<std::uint32_t> direct = Pixels(*backend);

    backend->setDirectBlending(false);
    driver.advance(1);
    // A pixel differs when nothing within a pixel of it in SDL's picture is close.
    int differing = 0, covered = 0;
    // The outermost rows and columns are left out, so the neighbours read below, one pixel to each
    // side, stay on the surface.
    for (int y = 1; y < 1919; ++y) {
        for (int x = 1; x < 1079; ++x) {
            const std::uint32_t a = direct[std::size_t(y) * 1080 + x];
            // The top left pixel stands for the background, so no picture may be placed over that
            // corner.
            if (a != direct[0]) ++covered;
            // Starts at the largest difference a channel can have; the nine neighbours, the pixel
            // itself included, can only lower it.
            int best = 255;
            for (int oy = -1; oy <= 1; ++oy)
                for (int ox = -1; ox <= 1; ++ox) best = std::min(best, ChannelDifference(a, backend->pixel(x + ox, y + oy)));
            // One good match nearby is enough, which forgives a shift of one pixel along an edge
            // but not a wrong colour across an area.
            if (best > 8) ++differing;
        }
    }
    // Checked first, because two blank pictures would match perfectly. It also keeps the limit
    // below meaningful: at 100000 covered pixels it allows fewer than 500 to differ.
    ASSERT_GT(covered, 100000) << "the pictures were drawn";
    EXPECT_LT(differing, covered / 200) << differing << " of " << covered << " pixels differ";
}
