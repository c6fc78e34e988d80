// The menu's rewards at their busiest, drawn with the software renderer at
// the reference size (1080 x 1920): the prize wheel turning with its lights
// blinking, then its reward panel popping five slots while the delivery
// flies six coins and five pictures to their targets. Target: at most 3 ms
// per frame (release build). A cycle is a turn and a delivery; each
// measured frame is one engine frame with drawing.

#include "events/DataBaseManagerEvents.h"
#include "events/ItemDeliveryManagerEvents.h"
#include "events/ShopManagerEvents.h"
#include "events/TimeManagerEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "rewards/DailySpin.h"
#include "rewards/ItemDeliveryManager.h"
#include "scenes/RewardScreens.h"
#include "scenes/SceneWidgets.h"
#include "ui/UIManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Ostrel;
using namespace Ostrel::Platform;

namespace {

Routine AnswerNextFrame(std::function<void(bool)> done) {
    co_await NextFrame{};
    if (done) done(true);
}

struct MenuRewards {
    Engine engine{{.seed = 5}};
    FrameDriver driver{engine};
    SoftwareRenderBackend backend;
    DailySpin* wheel = nullptr;
    Component* runner = nullptr;
    std::int64_t local = 0;
    int frame = 0;

    MenuRewards() {
        if (!std::getenv("OSTREL_ASSET_DIR")) setenv("OSTREL_ASSET_DIR", OSTREL_ASSET_DIR_DEFAULT, 0);
        Screen::setSize(Screen::referenceWidth, Screen::referenceHeight);
        // The store and the owners answer at once; the clock moves half a day a cycle.
        DataBaseManagerEvents::OnUpdateUserFields.attach(this, [](std::string, FieldMap, std::function<void(bool)> done) {
            return AnswerNextFrame(std::move(done));
        });
        DataBaseManagerEvents::OnUpdateUserField.attach(this, [](std::string, std::string, FieldValue, std::function<void(bool)> done) {
            return AnswerNextFrame(std::move(done));
        });
        Shop::ShopManagerEvents::OnGrantItemOnce.attach(
            this, [](Enums::Items, int, std::string, std::function<void(bool)> done) { done(true); });
        TimeManagerEvents::OnHasServerTime.attach(this, [] { return true; });
        TimeManagerEvents::OnGetUserLocaleTime.attach(this, [this] { return local; });

        RectTransform* root = RectTransform::Create("Interface");
        auto* canvas = root->gameObject()->AddComponent<Canvas>();
        GameObject* screens = GameObject::Create("Screens");
        screens->SetActive(false); // only the references of the screen manager
        auto* ui = screens->AddComponent<UserInterface::UIManager>();
        ui->canvas = canvas;
        RectTransform* spinPanel = Scenes::SceneWidgets::Fill("SpinPanel", root->transform());
        ui->spinPanel = spinPanel;
        ui->dailyRewardPanel = Scenes::SceneWidgets::Fill("DailyRewardPanel", root->transform())->gameObject();
        ui->dailyRewardPanel->SetActive(false);
        GameObject* managers = GameObject::Create("Managers");
        wheel = Scenes::RewardScreens::Build(ui, managers->transform()).wheel;
        wheel->spinDuration = 3.0f;
        runner = GameObject::Create("Runner")->AddComponent<Component>();
        engine.system<RenderSystem>().setBackend(&backend);
        driver.advance(2);
        DataBaseManagerEvents::OnDataLoaded.raise(FieldMap{{"spin/uskc", FieldValue(1)}, {"spin/lstk", FieldValue(0)}});
        FieldMap texts;
        for (int k = 1; k <= 8; ++k) texts["spin/0" + std::to_string(k)] = FieldValue("13,50-2,1-3,1-7,1-1,900");
        DataBaseManagerEvents::OnGameDataLoaded.raise(texts);
        driver.advanceSeconds(2.5);
    }
    ~MenuRewards() {
        DataBaseManagerEvents::OnUpdateUserFields.detachAll(this);
        DataBaseManagerEvents::OnUpdateUserField.detachAll(this);
        Shop::ShopManagerEvents::OnGrantItemOnce.detachAll(this);
        TimeManagerEvents::OnHasServerTime.detachAll(this);
        TimeManagerEvents::OnGetUserLocaleTime.detachAll(this);
    }

    // Six seconds a cycle: the turn (3 s), then the panel and the flights.
    void Frame() {
        if (frame % 360 == 0) {
            DailySpinEvents::OnEndSpinRewardAnimation.raise();
            local += 12 * 3600;
            wheel->CheckSpinAvailability();
        }
        if (frame % 360 == 170) {
            ItemDeliveryManagerEvents::OnAddItemDelivery.raise(std::make_shared<Item>(Enums::Items::Coin, 5));
            ItemDeliveryManagerEvents::OnAddItemDelivery.raise(std::make_shared<Item>(Enums::Items::JokerHammer, 5));
            runner->StartCoroutine(ItemDeliveryManagerEvents::OnShowItemDelivery.raise(false));
        }
        ++frame;
        driver.advance(1);
    }
};

void BM_MenuFrameWithTheWheelThePanelAndTheFlights(benchmark::State& state) {
    Log::SetEcho(false);
    MenuRewards scene;
    for (auto _ : state) scene.Frame();
    state.counters["drawCalls"] = scene.backend.stats().drawCalls;
}
// The machine may be shared: the minimum of the repetitions is the figure to read.
BENCHMARK(BM_MenuFrameWithTheWheelThePanelAndTheFlights)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(6)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

} // namespace
