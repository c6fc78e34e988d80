// Images drawn in a headless screenshot: fills, nine-slice, draw order and clipping.

#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectMask2D.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

using namespace Ostrel::Platform;

namespace {

const Color red = Color::red();
const Color blue = Color::blue();
const Color black = Color::black();
const Color white = Color::white();

// 200 x 100: the left half red, the right half blue.
std::shared_ptr<Sprite> halves() {
    return Sprite::FromSvg("halves",
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
                           "<rect width=\"100\" height=\"100\" fill=\"#ff0000\"/>"
                           "<rect x=\"100\" width=\"100\" height=\"100\" fill=\"#0000ff\"/></svg>");
}

// 30 x 30: a red frame 10 wide around a blue middle.
std::shared_ptr<Sprite> frame() {
    return Sprite::FromSvg("frame",
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"30\">"
                           "<rect width=\"30\" height=\"30\" fill=\"#ff0000\"/>"
                           "<rect x=\"10\" y=\"10\" width=\"10\" height=\"10\" fill=\"#0000ff\"/></svg>");
}

class ImageDrawTest : public Ostrel::Testing::UiTest {};

TEST_F(ImageDrawTest, AHorizontalOrVerticalFillDrawsItsFractionOfThePicture) {
    auto* img = image("bar", canvas(), {0, 0}, {400, 100});
    img->setType(Image::Type::Filled);
    img->setFillMethod(Image::FillMethod::Horizontal);
    struct Row {
        float amount;
        int origin;
        int whiteColumns;
    };
    // The bar spans x 340..740 and y 910..1010 on the surface.
    for (Row row : {Row{0.25f, 0, 100}, Row{0.5f, 0, 200}, Row{0.0f, 0, 0}, Row{1.0f, 0, 400}, Row{0.75f, 1, 300}}) {
        img->setFillAmount(row.amount);
        img->setFillOrigin(row.origin);
        drawn();
        EXPECT_NEAR(countRow(960, 300, 780, white), row.whiteColumns, 1) << row.amount;
    }
    // From the right: the filled part is the right end.
    img->setFillAmount(0.25f);
    img->setFillOrigin(1);
    drawn();
    EXPECT_TRUE(near(backend().pixelColor(730, 960), white));
    EXPECT_TRUE(near(backend().pixelColor(350, 960), black));

    img->setFillMethod(Image::FillMethod::Vertical);
    img->setFillOrigin(0); // from the bottom
    img->setFillAmount(0.3f);
    drawn();
    int lit = 0;
    for (int y = 900; y < 1020; ++y) lit += near(backend().pixelColor(540, y), white) ? 1 : 0;
    EXPECT_NEAR(lit, 30, 1);
    EXPECT_TRUE(near(backend().pixelColor(540, 1005), white)) << "the bottom rows";
}

TEST_F(ImageDrawTest, AFillShowsTheMatchingPartOfTheSprite) {
    auto* img = image("halves", canvas(), {0, 0}, {400, 200});
    img->setSprite(halves());
    img->setType(Image::Type::Filled);
    img->setFillMethod(Image::FillMethod::Horizontal);
    img->setFillOrigin(1);
    img->setFillAmount(0.5f);
    drawn();
    // The right half shows the sprite's right (blue) half, not a squeezed whole.
    EXPECT_EQ(countRow(960, 340, 540, black), 200);
    EXPECT_NEAR(countRow(960, 540, 740, blue), 200, 2);
    EXPECT_EQ(countRow(960, 540, 740, red), 0);
}

TEST_F(ImageDrawTest, ARadialFillCoversItsShareOfTheRect) {
    auto* img = image("dial", canvas(), {0, 0}, {200, 200});
    img->setType(Image::Type::Filled);
    img->setFillMethod(Image::FillMethod::Radial360);
    img->setFillOrigin(0); // from the bottom, clockwise: through the left first
    img->setFillAmount(0.5f);
    drawn();
    int left = 0, right = 0;
    for (int y = 860; y < 1060; y += 4) {
        left += countRow(y, 440, 540, white);
        right += countRow(y, 540, 640, white);
    }
    EXPECT_NEAR(left, 50 * 100, 150);
    EXPECT_LT(right, 150);

    img->setFillAmount(0.25f); // the lower-left quarter only
    drawn();
    EXPECT_TRUE(near(backend().pixelColor(470, 1030), white));
    EXPECT_TRUE(near(backend().pixelColor(470, 890), black));
    EXPECT_TRUE(near(backend().pixelColor(610, 1030), black));
}

TEST_F(ImageDrawTest, RadialFillsSweepFromTheirOriginInTheirDirection) {
    using F = Image::FillMethod;
    struct Row {
        F method;
        int origin;
        bool clockwise;
        float amount, u, v;
        bool covered;
    };
    const Row rows[] = {
        {F::Radial360, 0, true, 0.25f, 0.2f, 0.2f, true},    // bottom, clockwise: lower left first
        {F::Radial360, 0, true, 0.25f, 0.8f, 0.2f, false},
        {F::Radial360, 0, false, 0.25f, 0.8f, 0.2f, true},   // anticlockwise: lower right first
        {F::Radial360, 2, true, 0.25f, 0.8f, 0.8f, true},    // from the top, clockwise: upper right
        {F::Radial360, 1, true, 0.5f, 0.5f, 0.1f, true},     // from the right: the lower half
        {F::Radial360, 1, true, 0.5f, 0.5f, 0.9f, false},
        {F::Radial90, 0, true, 0.5f, 0.2f, 0.9f, true},      // bottom-left corner, from the left edge
        {F::Radial90, 0, true, 0.5f, 0.9f, 0.2f, false},
        {F::Radial180, 0, true, 0.5f, 0.2f, 0.4f, true},     // bottom edge: the left quarter of the half disc
        {F::Radial180, 0, true, 0.5f, 0.8f, 0.4f, false},
        {F::Radial360, 0, true, 1.0f, 0.9f, 0.9f, true},
        {F::Radial360, 0, true, 0.0f, 0.2f, 0.2f, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Image::RadialCovers(r.method, r.origin, r.clockwise, r.amount, r.u, r.v, 1.0f), r.covered)
            << int(r.method) << " origin " << r.origin << " at " << r.u << "," << r.v;
    }
}

TEST_F(ImageDrawTest, ANineSlicePanelKeepsItsBorderAtAnySize) {
    auto* img = image("panel", canvas(), {0, 0}, {300, 150});
    img->setSprite(frame());
    img->setType(Image::Type::Sliced);
    img->setBorder({10, 10, 10, 10});
    drawn();
    // The panel spans x 390..690, y 885..1035 on the surface.
    EXPECT_TRUE(near(backend().pixelColor(395, 960), red)) << "left border";
    EXPECT_TRUE(near(backend().pixelColor(405, 960), blue)) << "the border is 10 wide, not stretched to 100";
    EXPECT_TRUE(near(backend().pixelColor(540, 890), red)) << "top border";
    EXPECT_TRUE(near(backend().pixelColor(540, 900), blue));
    EXPECT_TRUE(near(backend().pixelColor(685, 1030), red)) << "corner";

    img->setFillCenter(false);
    drawn();
    EXPECT_TRUE(near(backend().pixelColor(540, 960), black));
}

TEST_F(ImageDrawTest, CanvasesDrawBackToFrontAndMasksClip) {
    image("under", canvas("under", "UI", 1), {0, 0}, {300, 300}, red);
    image("over", canvas("over", "UI", 5), {0, 0}, {100, 100}, blue);
    auto* c = canvas("list", "UI", 9);
    auto* viewport = element("viewport", c, {0, -400}, {200, 200});
    viewport->gameObject()->AddComponent<RectMask2D>();
    image("row", viewport, {0, 0}, {200, 600}, Color::green());
    drawn();
    EXPECT_TRUE(near(backend().pixelColor(540, 960), blue));
    EXPECT_TRUE(near(backend().pixelColor(420, 960), red));
    // The row is 600 tall but only its 200 inside the viewport (surface y 1260..1460) show.
    int green = 0;
    for (int y = 1000; y < 1800; ++y) green += near(backend().pixelColor(540, y), Color::green()) ? 1 : 0;
    EXPECT_NEAR(green, 200, 1);
}

TEST_F(ImageDrawTest, PreserveAspectFitsThePictureInsideTheRect) {
    auto* img = image("wide", canvas(), {0, 0}, {400, 400});
    img->setSprite(halves()); // 2 : 1
    img->setPreserveAspect(true);
    drawn();
    // 400 x 200 in the middle of the 400 x 400 rect: rows 860..1060 stay empty.
    EXPECT_TRUE(near(backend().pixelColor(540, 800), black));
    EXPECT_TRUE(near(backend().pixelColor(400, 960), red));
    EXPECT_TRUE(near(backend().pixelColor(700, 960), blue));
    img->setPreserveAspect(false);
    drawn();
    EXPECT_TRUE(near(backend().pixelColor(450, 800), red));
}

TEST_F(ImageDrawTest, AnImageFadesAndTurnsWithItsElement) {
    auto* img = image("square", canvas(), {0, 0}, {200, 200}, Color::white());
    img->setAlpha(0.5f);
    drawn();
    EXPECT_NEAR(backend().pixelColor(540, 960).r, 0.5f, 0.02f);
    img->setAlpha(1.0f);
    img->transform()->setLocalEulerAngles({0, 0, 45});
    drawn();
    // A corner of the unturned square is now empty; the diamond reaches further along the axis.
    EXPECT_TRUE(near(backend().pixelColor(445, 865), black));
    EXPECT_TRUE(near(backend().pixelColor(540, 960 - 135), white));
}

} // namespace
