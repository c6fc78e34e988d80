// Frame times of the game as a player meets them.
//   level  - the game scene playing a seeded level of the benchmark's own
//            (bench/assets/levels: 16 x 16 and 9 x 11, five colours, every
//            cell random) for 3,600 frames of 1/60 s: whenever the board
//            rests, a finger drags the first row or column slide that
//            lines up three, so the frames hold slides, matches, cascades,
//            special pieces and their effects. Once headless without
//            drawing, once drawn by the software renderer at 1080 x 1920.
//            Targets (16 x 16): drawn p99 <= 6 ms and median <= 3 ms; not
//            drawn p99 <= 1 ms; at least 100 game seconds per wall second
//            (200 on 9 x 11).
//   menu   - the main menu's scene for a returning player, drawn, 600 frames.
// Each run prints p50, p90, p99 and max of the frame time (ms) and the game
// seconds simulated per wall second. Release build; the machine may be
// shared, so read the minimum and the median of the repetitions.

#include "board/Board.h"
#include "board/LevelSO.h"
#include "events/LevelManagerEvents.h"
#include "foundation/GameManager.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudBackend.h"
#include "platform/cloud/CloudStore.h"
#include "platform/cloud/SqliteDocumentStore.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/device/AssetFolder.h"
#include "platform/device/Reachability.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "scenes/BoardMoves.h"
#include "scenes/GameScene.h"
#include "scenes/GameScenes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Ostrel;
using namespace Ostrel::Platform;
namespace BoardMoves = Ostrel::Testing::BoardMoves;

namespace {

constexpr int kLevelFrames = 3600;
constexpr int kMenuFrames = 600;

void UseAssets() {
    if (!std::getenv("OSTREL_ASSET_DIR")) setenv("OSTREL_ASSET_DIR", OSTREL_ASSET_DIR_DEFAULT, 0);
    Log::SetEcho(false);
    Screen::setSize(Screen::referenceWidth, Screen::referenceHeight);
}

// Frame times in milliseconds, and the figures read from them.
struct FrameTimes {
    std::vector<double> ms;
    double wallSeconds = 0.0;
    int slides = 0; // slides dragged, so a board that never moves shows

    double Percentile(double p) const {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t at = std::min(sorted.size() - 1, std::size_t(p / 100.0 * double(sorted.size())));
        return sorted[at];
    }
    void Report(benchmark::State& state, double gameSeconds) const {
        state.counters["p50_ms"] = Percentile(50);
        state.counters["p90_ms"] = Percentile(90);
        state.counters["p99_ms"] = Percentile(99);
        state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
        state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
        state.counters["frames"] = double(ms.size());
        state.counters["slides"] = double(slides);
    }
};

// The game scene on a level file, waiting for the first move, drawing on
// the software backend when asked.
class LevelPlay {
public:
    LevelPlay(const std::string& file, bool drawn) {
        UseAssets();
        Scenes::GameScenes::SetLessons(false); // a free board, not a guided first level
        Scenes::GameScene::Build();
        std::string error;
        level_ = LevelSO::Load(std::filesystem::path(OSTREL_BENCH_ASSET_DIR) / "levels" / file, &error);
        if (!level_) throw std::runtime_error("bench level " + file + ": " + error);
        Level::LevelManagerEvents::onSetLevel.attach(this, [this] { return level_; });
        board_ = Scenes::GameScene::CurrentBoard();
        if (drawn) {
            backend_ = std::make_unique<SoftwareRenderBackend>(Screen::referenceWidth, Screen::referenceHeight);
            engine.system<RenderSystem>().setBackend(backend_.get());
        }
        driver.advance(1); // the board builds
        Board::Board::OnLoadMoveCount.raise(9999);
        driver.advanceSeconds(1.5); // the level's elements are set up
    }
    ~LevelPlay() {
        engine.system<RenderSystem>().setBackend(nullptr);
        Level::LevelManagerEvents::onSetLevel.detachAll(this);
    }

    // `frames` frames of play, each timed.
    FrameTimes Play(int frames) {
        FrameTimes times;
        times.ms.reserve(std::size_t(frames));
        const auto started = std::chrono::steady_clock::now();
        auto step = [&](int n) {
            for (int i = 0; i < n && int(times.ms.size()) < frames; ++i) {
                const auto t0 = std::chrono::steady_clock::now();
                driver.advance(1);
                times.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            }
        };
        while (int(times.ms.size()) < frames) {
            if (board_->gameType != Enums::GameType::Wait) {
                step(1);
                continue;
            }
            const auto slides = BoardMoves::MatchingSlides(BoardMoves::ColoursOf(*board_));
            if (slides.empty()) {
                step(1);
                continue;
            }
            BoardMoves::DragRun(slides.front(), step);
            ++times.slides;
        }
        times.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return times;
    }

    Engine engine{{.seed = 29}};
    FrameDriver driver{engine};

private:
    std::shared_ptr<LevelSO> level_;
    Board::Board* board_ = nullptr;
    std::unique_ptr<SoftwareRenderBackend> backend_;
};

void RunLevel(benchmark::State& state, const char* file, bool drawn) {
    for (auto _ : state) {
        state.PauseTiming();
        auto play = std::make_unique<LevelPlay>(file, drawn);
        state.ResumeTiming();
        const FrameTimes times = play->Play(kLevelFrames);
        state.SetIterationTime(times.wallSeconds);
        times.Report(state, kLevelFrames * play->driver.frameSeconds());
    }
}

void BM_Level16x16NotDrawn(benchmark::State& state) { RunLevel(state, "board16x16.json", false); }
void BM_Level16x16Drawn(benchmark::State& state) { RunLevel(state, "board16x16.json", true); }
void BM_Level9x11NotDrawn(benchmark::State& state) { RunLevel(state, "board9x11.json", false); }

// ---- The main menu ---------------------------------------------------------------------------

// The real start on an embedded store in a temporary folder, for a
// returning player past the first levels, up to the open main menu.
class MenuPlay {
public:
    MenuPlay() : folder_(std::filesystem::temp_directory_path() / ("ostrel-frame-bench-" + std::to_string(::getpid()))) {
        UseAssets();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "data");
        DataFolder::Set(folder_ / "data");
        PlayerPrefs::Reset();
        Reachability::SetOffline(false);
        GameManager::GameManager::instance = nullptr;
        store_ = std::make_shared<SqliteDocumentStore>(folder_ / "store");
        CloudBackend::SetDefault(std::make_unique<CloudBackend>(CloudBackend::Options{folder_ / "data", "", store_}));
        (void)CloudStore::DefaultInstance().SeedMissingDefaults(AssetFolder::Path("config/store"));
        Settle();
        Scenes::GameScenes::Register();
        PlayerPrefs::SetInt("gameCount", 1);
        (void)CloudAuth::DefaultInstance().SignInAnonymouslyAsync();
        Settle();
        const std::string general = "users/" + CloudAuth::DefaultInstance().CurrentUserId() + "/general/general";
        (void)CloudStore::DefaultInstance().Document(general).SetAsync({{"uml", FieldValue(10)}, {"coin", FieldValue(2000)}});
        Settle();
        engine.system<RenderSystem>().setBackend(&backend_);
        SceneManager::LoadScene(Scenes::GameScenes::First());
        for (int i = 0; i < 60 * 10 && !MenuOpen(); ++i) Frame();
        if (!MenuOpen()) throw std::runtime_error("the main menu never opened");
        for (int i = 0; i < 60; ++i) Frame();
    }
    ~MenuPlay() {
        engine.system<RenderSystem>().setBackend(nullptr);
        store_->WaitForIdle(std::chrono::seconds(20));
        MainThread::Drain();
        CloudBackend::ShutdownDefault();
        store_.reset();
        MainThread::Clear();
        GameManager::GameManager::instance = nullptr;
        PlayerPrefs::Reset();
        DataFolder::Set({});
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    FrameTimes Play(int frames) {
        FrameTimes times;
        const auto started = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            Frame();
            times.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        times.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return times;
    }

    Engine engine{{.seed = 29}};
    FrameDriver driver{engine};

private:
    static bool MenuOpen() {
        GameManager::GameManager* gm = GameManager::GameManager::instance.get();
        return gm && !gm->mainMenuItems.empty() && gm->mainMenuItems.front() &&
               gm->mainMenuItems.front()->activeInHierarchy();
    }
    void Settle() {
        store_->WaitForIdle(std::chrono::seconds(20));
        MainThread::Drain();
    }
    void Frame() {
        store_->WaitForIdle(std::chrono::seconds(20));
        driver.advance(1);
    }

    std::filesystem::path folder_;
    std::shared_ptr<SqliteDocumentStore> store_;
    SoftwareRenderBackend backend_{Screen::referenceWidth, Screen::referenceHeight};
};

void BM_MainMenuDrawn(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto menu = std::make_unique<MenuPlay>();
        state.ResumeTiming();
        const FrameTimes times = menu->Play(kMenuFrames);
        state.SetIterationTime(times.wallSeconds);
        times.Report(state, kMenuFrames * menu->driver.frameSeconds());
    }
}

} // namespace

// One pass of the frames is one iteration; repeat and read min and median.
#define OSTREL_FRAME_BENCH(name)                                                                                     \
    BENCHMARK(name)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond)->ComputeStatistics(   \
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })

OSTREL_FRAME_BENCH(BM_Level16x16NotDrawn);
OSTREL_FRAME_BENCH(BM_Level9x11NotDrawn);
OSTREL_FRAME_BENCH(BM_Level16x16Drawn);
OSTREL_FRAME_BENCH(BM_MainMenuDrawn);
