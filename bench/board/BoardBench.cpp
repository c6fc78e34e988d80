// The board's heaviest frames, on the game scene with a 16 x 16 board of
// plain dots (tiles, colour goals counting, the pieces' match particles):
//   blast  - the frame in which big bomb + big bomb hits every cell, 3.3 s
//            after the tap (target: at most 2 ms of update)
//   merge  - a frame of big bomb + bomb while it turns dots into bombs, with
//            50 live effects and 100 copies flying into the big bomb's
//            swirl (targets: at most 0.5 ms of update, 6 ms drawn by the
//            software renderer at 1080 x 1920)
//   goals  - a frame with 100 goal copies flying from the board to their
//            slots on the goals bar (target: at most 0.5 ms of update)
// Update is one fixed-step frame with drawing off; drawing is one whole
// frame on the software backend. Release build; on a shared machine read
// the minimum of the repetitions.

#include "board/Board.h"
#include "board/BoardTestAccess.h"
#include "board/LevelSO.h"
#include "events/LevelManagerEvents.h"
#include "events/PopUpManagerEvents.h"
#include "pieces/Dot.h"
#include "pieces/PopUpManager.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Screen.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "progression/MissionManager.h"
#include "scenes/GameScene.h"
#include "scenes/GameScenes.h"
#include "scenes/GoalSlots.h"
#include "ui/ScreenToCanvas.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Ostrel;
using namespace Ostrel::Platform;
using Ostrel::Board::Inside;
using Enums::GameType;

namespace {

constexpr int kSize = 16;
constexpr int kEffects = 50;
constexpr int kCopies = 100;

double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// A 16 x 16 level of plain dots where no two neighbours share a colour, with
// two special pieces side by side in the middle row, (7, 8) and (8, 8). The
// four colour goals are far from done, so every hit counts one.
std::shared_ptr<LevelSO> SpecialPairLevel(const char* left, const char* right) {
    static const char* const colours[] = {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"};
    auto level = std::make_shared<LevelSO>();
    level->level = 1;
    level->width = level->height = kSize;
    for (int x = 0; x < kSize; ++x) {
        for (int y = 0; y < kSize; ++y) {
            const char* name = colours[(x + 2 * y) % 6];
            if (y == kSize / 2 && x == kSize / 2 - 1) name = left;
            if (y == kSize / 2 && x == kSize / 2) name = right;
            DotInfo cell;
            cell.dotObject = ObjectTemplates::Get(name);
            level->column(x).push_back(cell);
        }
    }
    for (std::size_t i = 0; i < level->colorDots.size(); ++i) level->colorDots[i] = ObjectTemplates::Get(colours[i]);
    level->blueCount = level->greenCount = level->redCount = level->yellowCount = 1000;
    return level;
}

// The game scene with the level built and waiting for the player, drawing
// off until a frame is drawn on purpose.
class BoardScene {
public:
    BoardScene(const char* left, const char* right) {
        if (!std::getenv("OSTREL_ASSET_DIR")) setenv("OSTREL_ASSET_DIR", OSTREL_ASSET_DIR_DEFAULT, 0);
        Log::SetEcho(false);
        Screen::setSize(Screen::referenceWidth, Screen::referenceHeight);
        Scenes::GameScenes::SetLessons(false); // a free board, not a guided first level
        Scenes::GameScene::Build();
        level_ = SpecialPairLevel(left, right);
        Level::LevelManagerEvents::onSetLevel.attach(this, [this] { return level_; });
        board = Scenes::GameScene::CurrentBoard();
        driver.advance(1); // the board builds
        Board::Board::OnLoadMoveCount.raise(10);
        driver.advanceSeconds(1.1); // the level's elements are set up
        board->gameType = GameType::Wait;
    }
    ~BoardScene() { Level::LevelManagerEvents::onSetLevel.detachAll(this); }

    // The tap on the left piece as the board's press and release leave it:
    // the pressed piece, its cell and its runs; then the choice of explosion.
    void TapLeft() {
        const int x = kSize / 2 - 1, y = kSize / 2;
        Dot* piece = PieceAt(x, y);
        auto inside = Inside(*board);
        inside.firstDot = piece;
        inside.firstDotStartPos = {x, y};
        inside.dotLine = {piece->gameObject()};
        inside.dotColumn = {piece->gameObject()};
        board->gameType = GameType::Play;
        inside.ChooseBomb(piece);
    }

    Dot* PieceAt(int x, int y) const {
        GameObject* object = board->matchArray(x, y).get();
        return object ? object->GetComponent<Dot>() : nullptr;
    }

    int Pieces() const { return static_cast<int>(board->currentDots.size()); }
    // The pieces standing now, to count later how many of them are gone.
    std::vector<Ref<GameObject>> Standing() const {
        return std::vector<Ref<GameObject>>(board->currentDots.begin(), board->currentDots.end());
    }
    static int Gone(const std::vector<Ref<GameObject>>& pieces) {
        return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [](const auto& p) { return !p; }));
    }
    int GoalsLeft() const { return board->blueCount + board->greenCount + board->redCount + board->yellowCount; }
    static int Particles() {
        int n = 0;
        for (auto* system : Object::FindObjectsOfType<ParticleSystem>()) n += system->particleCount();
        return n;
    }

    // One fixed-step frame without drawing, in milliseconds of wall time.
    double TimedFrame() {
        const auto t0 = std::chrono::steady_clock::now();
        driver.advance(1);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }

    Engine engine{{.seed = 11}};
    FrameDriver driver{engine};
    Board::Board* board = nullptr;

private:
    std::shared_ptr<LevelSO> level_;
};

// ---- The resting board: what every frame costs -------------------------------------------

void BM_RestingBoardFrameUpdate(benchmark::State& state) {
    BoardScene scene("Blue", "Green");
    for (auto _ : state) scene.driver.advance(1);
    state.counters["pieces"] = scene.Pieces();
}

// ---- Big bomb + big bomb: the blast frame ----------------------------------------------

// The frames from the tap to the one in which the blast hits the board
// (the first that takes more than half the pieces; the refill fills the
// board again in the same frame); the scene is seeded, so every run meets it
// at the same frame. Without a blast, the frame 3.3 s on.
int FramesToBlast() {
    static const int frames = [] {
        BoardScene scene("BigBomb", "BigBomb");
        scene.TapLeft();
        const int fallback = static_cast<int>(3.3 / scene.driver.frameSeconds()) + 1;
        for (int frame = 1; frame <= fallback + 60; ++frame) {
            const auto standing = scene.Standing();
            scene.driver.advance(1);
            if (BoardScene::Gone(standing) > static_cast<int>(standing.size()) / 2) return frame;
        }
        return fallback;
    }();
    return frames;
}

void BM_BigBombPlusBigBombBlastFrameUpdate(benchmark::State& state) {
    const int blast = FramesToBlast();
    int hit = 0, counted = 0, particles = 0;
    for (auto _ : state) {
        auto scene = std::make_unique<BoardScene>("BigBomb", "BigBomb");
        scene->TapLeft();
        scene->driver.advance(blast - 1);
        const auto standing = scene->Standing();
        const int goals = scene->GoalsLeft();
        state.SetIterationTime(scene->TimedFrame() / 1000.0);
        hit = BoardScene::Gone(standing);
        counted = goals - scene->GoalsLeft();
        particles = BoardScene::Particles();
    }
    state.counters["blastFrame"] = blast;
    state.counters["piecesHit"] = hit;
    state.counters["goalsCounted"] = counted;
    state.counters["particles"] = particles;
    state.counters["target_ms"] = 2.0;
}

// ---- Big bomb + bomb: a busy frame ----------------------------------------------------

// The merge 1 s after the tap, turning dots into bombs, topped up to 50 live
// effects and 100 copies in flight: the blasts go off over the last 0.3 s,
// the copies leave dots of the far columns over the last 0.25 s so that all
// are still on their way at the measured frame.
class MergeScene : public BoardScene {
public:
    MergeScene() : BoardScene("BigBomb", "Bomb") {
        TapLeft();
        driver.advanceSeconds(0.7);
        swirl_ = PopUp::PopUpManagerEvents::OnBigBombAnim.raise(kSize / 2 - 1, kSize / 2);
        const int frames = 18;
        int effectsMade = LiveEffects(), copiesMade = 0;
        for (int frame = 0; frame < frames; ++frame) {
            for (; effectsMade * frames < kEffects * (frame + 1) && effectsMade < kEffects; ++effectsMade)
                Blast(effectsMade);
            if (frame >= frames - 15)
                for (; copiesMade * 15 < kCopies * (frame - (frames - 15) + 1) && copiesMade < kCopies; ++copiesMade)
                    Copy(copiesMade);
            driver.advance(1);
        }
    }

    // Live effects and copies: what the blasts, the swirls and the flights
    // have added to the scene and not yet removed, counted by name.
    int LiveEffects() const { return Count(false); }
    int LiveCopies() const { return Count(true); }

private:
    // Bomb, rocket, bomb + bomb and big bomb blasts in turn, spread over the board.
    void Blast(int i) {
        using Effects = PopUp::PopUpManagerEvents;
        const int x = (i * 5) % kSize, y = (i * 3) % kSize;
        const auto rocket = i % 8 == 1 ? Enums::RocketType::Horizontal : Enums::RocketType::Vertical;
        switch (i % 4) {
        case 0: Effects::onBombVFX.raise(x, y, nullptr); break;
        case 1: Effects::onRocketVFX.raise(kSize, kSize, x, y, rocket, nullptr); break;
        case 2: Effects::OnBombPlusVFX.raise(x, y); break;
        default: Effects::OnBigBombVFX.raise(x, y); break;
        }
    }
    // A copy of a plain dot flies into the swirl, as the big bomb alone sends them.
    void Copy(int i) {
        const int x = i % 2 == 0 ? i / 2 % 4 : kSize - 1 - i / 2 % 4, y = i / 8 % kSize;
        Dot* dot = PieceAt(x, y);
        if (dot && swirl_) Inside(*board).BigBombDestroyDotsAnim(dot, swirl_.get(), {kSize / 2 - 1, kSize / 2});
    }
    // Clones of the effect director's templates anywhere in the scene; the
    // copies are ghost clones standing on their own at the top level.
    int Count(bool copies) const {
        std::vector<std::string> effects;
        if (auto* manager = Object::FindObjectOfType<PopUp::PopUpManager>()) {
            for (const Ref<GameObject>* t :
                 {&manager->winVFX, &manager->bombVFX, &manager->bombPlusVFX, &manager->rocketWaterVFX,
                  &manager->horRocketVFX, &manager->verhorRocketVFX, &manager->rocketPlusVFX, &manager->bigBombAnim,
                  &manager->bigBombAnimVFX, &manager->specialBombAnim, &manager->bigBombPlusMergeAnim})
                if (*t) effects.push_back((*t)->name() + "(Clone)");
        }
        int n = 0;
        for (GameObject* object : engine.liveObjects()) {
            const std::string& name = object->name();
            if (copies) {
                n += object->transform()->parent() == nullptr && name.ends_with("Ghost(Clone)");
            } else {
                n += std::find(effects.begin(), effects.end(), name) != effects.end();
            }
        }
        return n;
    }

    Ref<GameObject> swirl_;
};

void BM_BigBombBombMergeFrameUpdate(benchmark::State& state) {
    int effects = 0, copies = 0;
    for (auto _ : state) {
        auto scene = std::make_unique<MergeScene>();
        effects = scene->LiveEffects();
        copies = scene->LiveCopies();
        state.SetIterationTime(scene->TimedFrame() / 1000.0);
    }
    state.counters["effects"] = effects;
    state.counters["copies"] = copies;
    state.counters["target_ms"] = 0.5;
}

void BM_BigBombBombMergeFrameDraw(benchmark::State& state) {
    MergeScene scene;
    auto& render = scene.engine.system<RenderSystem>();
    SoftwareRenderBackend backend;
    render.drawFrame(backend); // rasterises every picture once
    for (auto _ : state) render.drawFrame(backend);
    state.counters["effects"] = scene.LiveEffects();
    state.counters["copies"] = scene.LiveCopies();
    state.counters["particles"] = BoardScene::Particles();
    state.counters["drawCalls"] = backend.stats().drawCalls;
    state.counters["uploads/frame"] = backend.stats().textureUploads;
    state.counters["cachedMB"] = double(backend.cachedBytes()) / (1 << 20);
    state.counters["target_ms"] = 6.0;
}

// ---- Goal copies in flight -------------------------------------------------------------

// The goals bar with three goals and its copies flying in: every frame's
// cost while a big turn's pieces head for their slots.
class GoalFlights {
public:
    static constexpr int kFlights = 100;

    GoalFlights() {
        if (!std::getenv("OSTREL_ASSET_DIR")) setenv("OSTREL_ASSET_DIR", OSTREL_ASSET_DIR_DEFAULT, 0);
        Log::SetEcho(false);
        Screen::setSize(Screen::referenceWidth, Screen::referenceHeight);
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->transform()->setPosition({3, 4, -10});
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->setOrthographicSize(8.0f);
        cameraObject->AddComponent<UserInterface::ScreenToCanvas>()->cam = camera;
        Canvas* canvas = Canvas::Create("GameCanvas");
        RectTransform* panel = RectTransform::Create("MissionPanel", canvas->transform());
        panel->setSizeDelta({520, 210});
        RectTransform::Create("GoalsTitle", panel->transform());
        missions = GameObject::Create("MissionManager")->AddComponent<MissionSystem::MissionManager>();
        Scenes::GoalSlots::BuildPanel(panel, missions);
        Scenes::GoalSlots::Assign(*missions);
        driver.advance(1);
        MissionSystem::MissionManagerEvents::onMission.raise(
            3, {Enums::Missiontype::Blue, Enums::Missiontype::Green, Enums::Missiontype::Generator});
    }

    // A hundred pieces collected over the board, a fall step's worth at a time.
    void Launch() {
        for (int i = 0; i < kFlights; ++i) {
            if (i % 10 == 0) MissionSystem::MissionManagerEvents::onSceneToCanvasDelay.raise();
            const Enums::Missiontype kind = i % 10 == 9   ? Enums::Missiontype::Generator
                                            : i % 2 == 0 ? Enums::Missiontype::Blue
                                                         : Enums::Missiontype::Green;
            MissionSystem::MissionManagerEvents::onLevelMissionInfo.raise(
                Vector3(float(i % 8), float(i / 8 % 8), 0.0f), kind, 1000 - i);
        }
        MissionSystem::MissionManagerEvents::onSceneToCanvasDelay.raise();
        driver.advance(1);
    }

    Engine engine{{.seed = 11}};
    FrameDriver driver{engine};
    MissionSystem::MissionManager* missions = nullptr;
};

void BM_GoalCopiesInFlightFrameUpdate(benchmark::State& state) {
    GoalFlights flights;
    // The copies fly for 0.9 s to 1 s: 45 frames are all in the air (the
    // last of a fall step leaves 0.45 s late); then a new hundred go.
    constexpr int kFramesInFlight = 45;
    int frame = kFramesInFlight;
    for (auto _ : state) {
        if (frame == kFramesInFlight) {
            flights.Launch();
            frame = 0;
        }
        const auto t0 = std::chrono::steady_clock::now();
        flights.driver.advance(1);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        ++frame;
    }
    state.counters["copies"] = GoalFlights::kFlights;
    state.counters["target_ms"] = 0.5;
}

} // namespace

BENCHMARK(BM_RestingBoardFrameUpdate)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3)
    ->Repetitions(3)
    ->ComputeStatistics("min", Min);
// Each iteration builds its own scene and times one frame of it.
BENCHMARK(BM_BigBombPlusBigBombBlastFrameUpdate)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3)
    ->Repetitions(6)
    ->ComputeStatistics("min", Min);
BENCHMARK(BM_BigBombBombMergeFrameUpdate)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3)
    ->Repetitions(6)
    ->ComputeStatistics("min", Min);
BENCHMARK(BM_BigBombBombMergeFrameDraw)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(6)
    ->ComputeStatistics("min", Min);
BENCHMARK(BM_GoalCopiesInFlightFrameUpdate)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(0.3)
    ->Repetitions(3)
    ->ComputeStatistics("min", Min);
