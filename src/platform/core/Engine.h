#pragma once
// Engine: the one context that owns the objects, scenes, clock, routines and
// delayed calls, and runs the frame.
//
// One frame, in this order:
//   0. work handed over from other threads (MainThread, completed Tasks)
//   1. fixed steps of 0.02 s, as many as have come due: FixedUpdate, then the
//      FixedStep systems (trigger callbacks)
//   2. Input systems (the input snapshot)
//   3. Start of components enabled since the last frame
//   4. Update, in the order components were first enabled
//   5. delayed and repeating calls that are due, by due time, then by the
//      order they were scheduled
//   6. routines that are due, in the order they were started
//   7. Tween systems
//   8. Animation systems (animators, particles)
//   9. LateUpdate
//  10. Draw systems
//  11. end of frame: deferred destruction, then scene-load completion
// Other platform modules plug in as systems (Engine::system<S>()), created on
// first use and run at their stage. Exactly one engine exists at a time;
// Engine::current() reaches it.

#include "platform/core/AsyncOperation.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Ostrel::Platform {

class Component;
class GameObject;
class Transform;
struct Vector3;
struct Quaternion;

enum class FrameStage { FixedStep, Input, Tweens, Animation, Draw, EndOfFrame };

struct EngineOptions {
    std::optional<std::uint64_t> seed; // none: a random process seed
    // Each frame first waits for the background workers (BackgroundWork),
    // so that a run replays frame for frame whatever the machine's load.
    bool settleBackgroundWork = false;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    // ---- The frame --------------------------------------------------------
    // Runs one frame of `realSeconds` real time.
    void step(double realSeconds);
    bool isInFrame() const { return inFrame_; }

    // ---- Systems of other modules -----------------------------------------
    // A system is created on first use with `S(Engine&)` and destroyed with
    // the engine, after every object.
    template <class S>
    S& system();
    template <class S>
    S* findSystem() const;
    // Runs `work` at `stage` of every frame, in the order added.
    void onStage(FrameStage stage, std::function<void()> work);

    // ---- Objects (used by GameObject, Object, Component) -------------------
    GameObject* createObject(std::string name, Transform* parent);
    GameObject* instantiate(const GameObject* original, Transform* parent, const Vector3* position,
                            const Quaternion* rotation);
    void destroy(Object* object, float delay);
    void dontDestroyOnLoad(Object* object);
    GameObject* find(std::string_view name) const;
    std::vector<GameObject*> liveObjects() const;
    std::size_t objectCount() const { return objects_.size(); }

    void activationChanged(GameObject* object);
    void componentAdded(Component* component);
    void componentEnabledChanged(Component* component);

    // ---- Scenes ------------------------------------------------------------
    void registerScene(std::string name, std::function<void()> builder);
    bool hasScene(std::string_view name) const;
    void loadScene(std::string_view name, std::shared_ptr<AsyncOperation::State> operation, bool async);
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return persistent_; }
    // The scene new root objects go to.
    Scene& targetScene() { return building_ ? *building_ : *active_; }

    // ---- Templates ---------------------------------------------------------
    void registerTemplate(std::string name, std::function<GameObject*()> builder);
    bool hasTemplate(std::string_view name) const;
    GameObject* getTemplate(std::string_view name);
    bool buildingTemplate() const { return templateDepth_ > 0; }

    // ---- Routines and delayed calls ------------------------------------------
    RoutineHandle startRoutine(Component* owner, Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopRoutines(Component* owner);
    void routineFinished(detail::RoutineState* state);
    void invoke(Component* owner, std::string name, float delay, float rate, std::function<void()> call);
    void cancelInvoke(Component* owner, const std::string* name);
    bool isInvoking(const Component* owner, const std::string* name) const;

    // ---- Clock ---------------------------------------------------------------
    struct Clock {
        double time = 0.0;
        double unscaledTime = 0.0;
        double realtime = 0.0;
        double fixedTime = 0.0;
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float timeScale = 1.0f;
        std::int64_t frameCount = 0;
        bool inFixedStep = false;
        double fixedAccumulator = 0.0;
    };
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    static constexpr float fixedDeltaTime = 0.02f;

private:
    bool settleBackgroundWork_ = false;
    struct SystemBase {
        virtual ~SystemBase() = default;
    };
    template <class S>
    struct SystemHolder : SystemBase {
        explicit SystemHolder(Engine& e) : system(e) {}
        S system;
    };
    struct Invocation {
        Component* owner;
        std::string name;
        double due;
        float rate; // < 0: once
        std::uint64_t order;
        std::function<void()> call;
        bool cancelled = false;
    };
    struct TimedDestroy {
        std::shared_ptr<detail::Anchor> target;
        double due;
    };
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation::State> operation;
        std::int64_t completeAtFrame;
    };

    void runFixedSteps();
    void runStarts();
    void runUpdates(int which);
    void runInvokes();
    void runRoutines();
    void runStage(FrameStage stage);
    void endOfFrame();
    void resumeRoutine(const std::shared_ptr<detail::RoutineState>& state);
    bool routineDue(const detail::RoutineState& state) const;

    void refreshHierarchy(GameObject* object, bool parentActive);
    void enableComponent(Component* component);
    void disableComponent(Component* component);
    void tearDown(GameObject* object);
    void tearDownComponent(Component* component);
    void processDestroyQueue();
    void freeGraveyard();
    void completeSceneLoad(PendingLoad load);
    void destroyEverything();

    static Engine* current_;

    Clock clock_;
    bool inFrame_ = false;

    // Every object (live and template) by instance id, so creation order is kept.
    std::map<std::uint64_t, std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<std::unique_ptr<GameObject>> objectGraveyard_;
    std::vector<std::shared_ptr<detail::Anchor>> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;

    // Per-frame lists in first-enabled order; destroyed entries are removed
    // at the end of the frame before anything is freed.
    std::vector<Component*> updateList_;
    std::vector<Component*> lateUpdateList_;
    std::vector<Component*> fixedUpdateList_;
    std::vector<Component*> startQueue_;
    bool listsDirty_ = false;

    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    std::uint64_t routineOrder_ = 0;
    std::vector<Invocation> invocations_;
    std::uint64_t invokeOrder_ = 0;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene persistent_{"DontDestroyOnLoad"};
    Scene* building_ = nullptr;
    std::unordered_map<std::string, std::function<void()>> sceneBuilders_;
    std::vector<PendingLoad> pendingLoads_;

    std::unordered_map<std::string, std::function<GameObject*()>> templateBuilders_;
    std::unordered_map<std::string, GameObject*> templates_;
    int templateDepth_ = 0;

    std::unordered_map<std::type_index, std::unique_ptr<SystemBase>> systems_;
    std::vector<std::type_index> systemOrder_;
    std::map<FrameStage, std::vector<std::function<void()>>> stages_;
};

template <class S>
S& Engine::system() {
    auto key = std::type_index(typeid(S));
    auto it = systems_.find(key);
    if (it == systems_.end()) {
        auto holder = std::make_unique<SystemHolder<S>>(*this);
        S& s = holder->system;
        systems_.emplace(key, std::move(holder));
        systemOrder_.push_back(key);
        return s;
    }
    return static_cast<SystemHolder<S>*>(it->second.get())->system;
}

template <class S>
S* Engine::findSystem() const {
    auto it = systems_.find(std::type_index(typeid(S)));
    return it == systems_.end() ? nullptr : &static_cast<SystemHolder<S>*>(it->second.get())->system;
}

} // namespace Ostrel::Platform
