// A canvas of 400 widgets laid out and drawn with the software renderer at
// the reference size. Target: layout and drawing together at most 2 ms per
// frame (release build).
//   cards        a 10 x 10 grid of level cards filling the whole screen, each
//                a nine-slice panel, an icon, a rich-text label and a filled
//                bar: every widget drawn, the worst case;
//   scroll list  100 rows of the same four widgets in a scroll view: the
//                shape of the game's long lists;
// plus what the interface costs without pixels, and the surface clear alone
// (the floor the software renderer sets). A frame whose screen did not
// change skips its layout pass, so every laid-out frame here marks a change
// first: each measures a layout pass as a changing screen pays it.

#include "platform/core/DrawGeneration.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Ostrel::Platform;

namespace {

const char* panelSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\">"
    "<rect x=\"1\" y=\"1\" width=\"46\" height=\"46\" rx=\"12\" fill=\"#3a4f8f\" stroke=\"#ffffff\" stroke-width=\"2\"/></svg>";
const char* iconSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
    "<circle cx=\"32\" cy=\"32\" r=\"28\" fill=\"#f5c542\"/><circle cx=\"32\" cy=\"32\" r=\"14\" fill=\"#e07b20\"/></svg>";

// A backend that draws nothing: what the interface itself costs per frame
// (layout, draw list, the calls), without the pixels.
class CountingBackend : public RenderBackend {
public:
    struct Picture : Texture {
        Picture(int w, int h) : Texture(w, h, false) {}
    };
    SizeI size() const override { return {Screen::width(), Screen::height()}; }
    std::shared_ptr<Texture> spriteTexture(const Sprite&, int w, int h) override { return std::make_shared<Picture>(w, h); }
    std::shared_ptr<Texture> svgTexture(const std::string&, int w, int h) override { return std::make_shared<Picture>(w, h); }
    std::shared_ptr<Texture> textTexture(const std::string&, const TextStyle&) override { return std::make_shared<Picture>(1, 1); }
    SizeI measureText(const std::string&, const TextStyle&) override { return {1, 1}; }
    std::shared_ptr<Texture> rgbaTexture(int w, int h, const std::uint8_t*) override { return std::make_shared<Picture>(w, h); }
    void clear(Color) override {}
    void drawTexture(const Texture&, std::optional<RectF>, RectF, float, Vector2, Color, bool, bool, BlendMode) override {
        ++stats_.drawCalls;
    }
    void fillRect(RectF, Color, BlendMode) override { ++stats_.drawCalls; }
    void pushClip(RectF) override {}
    void popClip() override {}
    RectF clip() const override { return {0, 0, float(Screen::width()), float(Screen::height())}; }
};

struct CardScreen {
    Engine engine{{.seed = 5}};
    FrameDriver driver{engine};
    SoftwareRenderBackend backend;
    std::vector<Label*> labels;
    std::vector<Image*> bars;
    int widgets = 0;

    CardScreen() {
        if (!std::getenv("OSTREL_ASSET_DIR")) setenv("OSTREL_ASSET_DIR", OSTREL_ASSET_DIR_DEFAULT, 0);
        Screen::setSize(Screen::referenceWidth, Screen::referenceHeight);
        auto panel = Sprite::FromSvg("panel", panelSvg);
        auto icon = Sprite::FromSvg("icon", iconSvg);
        auto* canvas = Canvas::Create("Canvas");
        auto* grid = RectTransform::Create("grid", canvas->transform());
        grid->stretchToParent();
        auto* layout = grid->gameObject()->AddComponent<GridLayoutGroup>();
        layout->setCellSize({100, 180});
        layout->setSpacing({8, 12});
        layout->setPadding({4, 4, 8, 8});
        layout->setConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
        layout->setConstraintCount(10);
        for (int i = 0; i < 100; ++i) {
            auto* card = RectTransform::Create("card", grid);
            auto* background = card->gameObject()->AddComponent<Image>();
            background->setSprite(panel);
            background->setType(Image::Type::Sliced);
            background->setBorder({14, 14, 14, 14});
            card->gameObject()->AddComponent<Button>();

            auto* iconRect = RectTransform::Create("icon", card);
            iconRect->place({0.5f, 1.0f}, {0, -12}, {64, 64});
            iconRect->gameObject()->AddComponent<Image>()->setSprite(icon);

            auto* textRect = RectTransform::Create("text", card);
            textRect->place({0.5f, 0.5f}, {0, -20}, {96, 40});
            auto* label = textRect->gameObject()->AddComponent<Label>();
            label->setText("Lv <b>" + std::to_string(i + 1) + "</b>");
            label->setFontSize(26);
            label->setAlignment(TextAnchor::MiddleCenter);
            labels.push_back(label);

            auto* barRect = RectTransform::Create("bar", card);
            barRect->place({0.5f, 0.0f}, {0, 14}, {80, 14});
            auto* bar = barRect->gameObject()->AddComponent<Image>();
            bar->setColor(Color::FromBytes(90, 220, 120));
            bar->setType(Image::Type::Filled);
            bar->setFillMethod(Image::FillMethod::Horizontal);
            bar->setFillAmount((i % 10) / 10.0f + 0.05f);
            bars.push_back(bar);
        }
        engine.system<RenderSystem>().setBackend(&backend);
        driver.advance(2); // lays out, rasterises every picture and text once
        widgets = static_cast<int>(engine.system<CanvasSystem>().itemCount());
    }
};

} // namespace

// 100 rows of four widgets (row panel, icon, label, bar) in a scroll view
// that shows about a tenth of them: the shape of the game's long lists. Rows
// outside the view are laid out and listed but not drawn.
struct ScrollScreen {
    Engine engine{{.seed = 6}};
    FrameDriver driver{engine};
    SoftwareRenderBackend backend;
    int widgets = 0;

    ScrollScreen() {
        if (!std::getenv("OSTREL_ASSET_DIR")) setenv("OSTREL_ASSET_DIR", OSTREL_ASSET_DIR_DEFAULT, 0);
        Screen::setSize(Screen::referenceWidth, Screen::referenceHeight);
        auto panel = Sprite::FromSvg("panel", panelSvg);
        auto icon = Sprite::FromSvg("icon", iconSvg);
        auto* canvas = Canvas::Create("Canvas");
        auto* view = RectTransform::Create("view", canvas->transform());
        view->place({0.5f, 0.5f}, {0, 0}, {900, 1400});
        view->gameObject()->AddComponent<Image>()->setColor(Color::FromBytes(20, 24, 40));
        auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->setHorizontal(false);
        auto* content = RectTransform::Create("content", view);
        content->place({0.5f, 1.0f}, {0, 0}, {900, 0});
        auto* group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
        group->setSpacing(10);
        group->setChildForceExpandHeight(false);
        content->gameObject()->AddComponent<ContentSizeFitter>()->setVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        scroll->setContent(content);
        for (int i = 0; i < 100; ++i) {
            auto* row = RectTransform::Create("row", content);
            row->setSizeDelta({900, 130});
            auto* background = row->gameObject()->AddComponent<Image>();
            background->setSprite(panel);
            background->setType(Image::Type::Sliced);
            background->setBorder({14, 14, 14, 14});
            row->gameObject()->AddComponent<Button>();
            auto* iconRect = RectTransform::Create("icon", row);
            iconRect->place({0.0f, 0.5f}, {20, 0}, {96, 96});
            iconRect->gameObject()->AddComponent<Image>()->setSprite(icon);
            auto* textRect = RectTransform::Create("text", row);
            textRect->place({0.0f, 0.5f}, {140, 10}, {500, 60});
            auto* label = textRect->gameObject()->AddComponent<Label>();
            label->setText("Step <b>" + std::to_string(i + 1) + "</b> reward");
            label->setFontSize(40);
            auto* barRect = RectTransform::Create("bar", row);
            barRect->place({0.0f, 0.0f}, {140, 20}, {600, 20});
            auto* bar = barRect->gameObject()->AddComponent<Image>();
            bar->setColor(Color::FromBytes(90, 220, 120));
            bar->setType(Image::Type::Filled);
            bar->setFillMethod(Image::FillMethod::Horizontal);
            bar->setFillAmount((i % 10) / 10.0f);
        }
        engine.system<RenderSystem>().setBackend(&backend);
        driver.advance(2);
        scroll->setVerticalNormalizedPosition(0.5f);
        driver.advance(2);
        widgets = static_cast<int>(engine.system<CanvasSystem>().itemCount()) - 1;
    }
};

// Layout (grid, every element placed, draw list rebuilt) and drawing, as a frame does.
static void BM_LayOutAndDraw400Widgets(benchmark::State& state) {
    Log::SetEcho(false);
    CardScreen screen;
    auto& render = screen.engine.system<RenderSystem>();
    for (auto _ : state) {
        DrawGeneration::bump();
        render.drawFrame(screen.backend);
    }
    state.counters["widgets"] = screen.widgets;
    state.counters["drawCalls"] = screen.backend.stats().drawCalls;
}
BENCHMARK(BM_LayOutAndDraw400Widgets)->Unit(benchmark::kMillisecond);

// The same with ten counters changing and every bar moving each frame.
static void BM_LayOutAndDraw400WidgetsWithChangingCounters(benchmark::State& state) {
    Log::SetEcho(false);
    CardScreen screen;
    auto& render = screen.engine.system<RenderSystem>();
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) screen.labels[(frame * 10 + i) % 100]->setText(std::to_string(frame * 10 + i));
        for (auto* bar : screen.bars) bar->setFillAmount(float((frame + 1) % 100) / 100.0f);
        render.drawFrame(screen.backend);
        ++frame;
    }
}
BENCHMARK(BM_LayOutAndDraw400WidgetsWithChangingCounters)->Unit(benchmark::kMillisecond);

// The interface's own work per frame, on a backend that draws no pixels.
static void BM_LayOutAndIssue400WidgetsWithoutPixels(benchmark::State& state) {
    Log::SetEcho(false);
    CardScreen screen;
    CountingBackend counting;
    auto& render = screen.engine.system<RenderSystem>();
    render.drawFrame(counting);
    for (auto _ : state) {
        DrawGeneration::bump();
        render.drawFrame(counting);
    }
    state.counters["drawCalls"] = counting.stats().drawCalls;
}
BENCHMARK(BM_LayOutAndIssue400WidgetsWithoutPixels)->Unit(benchmark::kMicrosecond);

// The floor the software renderer sets: clearing the 1080 x 1920 surface, no interface.
static void BM_ClearOnly(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine{{.seed = 5}};
    Screen::setSize(Screen::referenceWidth, Screen::referenceHeight);
    SoftwareRenderBackend backend;
    auto& render = engine.system<RenderSystem>();
    for (auto _ : state) render.drawFrame(backend);
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond);

static void BM_LayOutAndDraw400WidgetsInAScrollList(benchmark::State& state) {
    Log::SetEcho(false);
    ScrollScreen screen;
    auto& render = screen.engine.system<RenderSystem>();
    for (auto _ : state) {
        DrawGeneration::bump();
        render.drawFrame(screen.backend);
    }
    state.counters["widgets"] = screen.widgets;
    state.counters["drawCalls"] = screen.backend.stats().drawCalls;
}
BENCHMARK(BM_LayOutAndDraw400WidgetsInAScrollList)->Unit(benchmark::kMillisecond);

// The layout pass alone (what every frame's start and every raycast cost).
static void BM_LayOut400Widgets(benchmark::State& state) {
    Log::SetEcho(false);
    CardScreen screen;
    auto& canvases = screen.engine.system<CanvasSystem>();
    for (auto _ : state) {
        DrawGeneration::bump();
        canvases.refresh();
    }
}
BENCHMARK(BM_LayOut400Widgets)->Unit(benchmark::kMicrosecond);

// A whole frame of the engine: input, the event system's pass and raycast, drawing.
static void BM_Frame400Widgets(benchmark::State& state) {
    Log::SetEcho(false);
    CardScreen screen;
    for (auto _ : state) screen.driver.advance(1);
}
BENCHMARK(BM_Frame400Widgets)->Unit(benchmark::kMillisecond);
