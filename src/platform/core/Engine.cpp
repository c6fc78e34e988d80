/*
 * Runs game objects through frames and owns their memory, scenes, templates, routines and delayed
 * calls. step() advances the clocks, runs fixed steps, starts, updates, delayed calls, routines
 * and registered stages in a set order, then closes with destruction and scene loads. Hooks may
 * create, switch or destroy objects while lists are being walked, so loops go by index or over
 * copies, and state flags change before the hook that reports them. Destruction has two phases:
 * tear-down runs the last hooks and moves ownership to the graveyards, and freeGraveyard releases
 * the memory later, which keeps raw pointers valid in between.
 */
#include "platform/core/Engine.h"

#include "platform/core/BackgroundWork.h"
#include "platform/core/DrawGeneration.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/Random.h"
#include "platform/core/SafeCall.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <exception>
#include <random>

namespace Ostrel::Platform {

Engine* Engine::current_ = nullptr;

namespace {
// Waits and due times allow this much slack so that exact multiples of the
// frame time land on the frame a designer expects.
constexpr double kTimeSlack = 1e-6;
// A worker that takes longer than this is not waited for (a stuck disk must
// not hang the game).
constexpr std::chrono::milliseconds kSettleTimeout{10000};
} // namespace

// ---- Engine lifetime ---------------------------------------------------------

Engine::Engine(EngineOptions options) : settleBackgroundWork_(options.settleBackgroundWork) {
    if (current_) Log::Error("a second Engine was created while one exists; the newest becomes current");
    current_ = this;
    Log::MarkMainThread();
    Random::SetProcessSeed(options.seed ? *options.seed : std::random_device{}());
    // There is an active scene from the start, so objects can be made before any scene is loaded.
    // The first completed load tears this one down like any other.
    scenes_.push_back(std::make_unique<Scene>("Untitled"));
    active_ = scenes_.back().get();
    active_->loaded_ = true;
    persistent_.loaded_ = true;
}

Engine::~Engine() {
    // Objects go first, while current_ still points here and the systems still exist, because
    // OnDisable and OnDestroy hooks may use both. Systems then go in the reverse of their order in
    // systemOrder_.
    destroyEverything();
    for (auto it = systemOrder_.rbegin(); it != systemOrder_.rend(); ++it) systems_.erase(*it);
    MainThread::Clear();
    if (current_ == this) current_ = nullptr;
}

// Ends the process when there is no engine, so callers get a reference they need not check. Code
// that may run without one asks exists() first, as Component::setEnabled does.
Engine& Engine::current() {
    if (!current_) {
        Log::Error("no Engine exists");
        std::terminate();
    }
    return *current_;
}

bool Engine::exists() { return current_ != nullptr; }

void Engine::destroyEverything() {
    auto tearAll = [this](Scene& scene) {
        // A copy, because tearDown erases the root from scene.roots_ and would upset a loop over
        // the original.
        auto roots = scene.roots_;
        for (GameObject* root : roots) tearDown(root);
    };
    for (auto& scene : scenes_) tearAll(*scene);
    tearAll(persistent_);
    // The roots are gathered first because tearDown also erases their entries from templates_,
    // which would invalidate an iterator over the map.
    std::vector<GameObject*> templateRoots;
    for (auto& [name, root] : templates_) templateRoots.push_back(root);
    for (GameObject* root : templateRoots) tearDown(root);
    // Whatever is left (template parts, objects made during tear-down) goes too.
    while (!objects_.empty()) {
        GameObject* top = objects_.begin()->second->transform_->root()->gameObject();
        // An object can still be listed under a root that was already torn down, for instance one
        // parented there by a hook. tearDown returns at once for such a root, so the object is
        // moved to the graveyard directly; otherwise this loop would never end.
        if (top->torn_) {
            objectGraveyard_.push_back(std::move(objects_.begin()->second));
            objects_.erase(objects_.begin());
        } else {
            tearDown(top);
        }
    }
    destroyQueue_.clear();
    timedDestroys_.clear();
    pendingLoads_.clear();
    freeGraveyard();
    for (auto& state : routines_) {
        if (state->handle) state->handle.destroy();
        // The state may outlive this list through a RoutineHandle held elsewhere, so the handle is
        // emptied once its coroutine frame is gone.
        state->handle = {};
    }
    routines_.clear();
    invocations_.clear();
    objects_.clear();
}

// ---- The frame -------------------------------------------------------------------

void Engine::step(double realSeconds) {
    if (realSeconds < 0.0) realSeconds = 0.0;
    inFrame_ = true;
    clock_.frameCount++;
    clock_.unscaledDeltaTime = static_cast<float>(realSeconds);
    double scaled = realSeconds * clock_.timeScale;
    // The cap applies after scaling and to game time only. With a cap of 0.1 and a timeScale of 2,
    // a frame of 0.2 s scales to 0.4 and is cut to 0.1, while unscaledTime and realtime still
    // advance by 0.2.
    if (scaled > Time::maximumDeltaTime) scaled = Time::maximumDeltaTime;
    clock_.deltaTime = static_cast<float>(scaled);
    clock_.time += scaled;
    clock_.unscaledTime += realSeconds;
    clock_.realtime += realSeconds;

    if (settleBackgroundWork_ && !BackgroundWork::Settle(kSettleTimeout)) {
        Log::Warning("engine: a background worker is still busy after " +
                     std::to_string(kSettleTimeout.count()) + " ms; the frame goes on without it");
    }
    MainThread::Drain();
    runFixedSteps();
    runStage(FrameStage::Input);
    // Starts come after the fixed steps and before Update. A component waiting in the queue here
    // can get its first Update in this same frame, but its first FixedUpdate in the next frame at
    // the earliest, since runUpdates skips components that have not started.
    runStarts();
    runUpdates(0);
    runInvokes();
    runRoutines();
    runStage(FrameStage::Tweens);
    runStage(FrameStage::Animation);
    runUpdates(1);
    runStage(FrameStage::Draw);
    endOfFrame();
    inFrame_ = false;
}

void Engine::onStage(FrameStage stage, std::function<void()> work) { stages_[stage].push_back(std::move(work)); }

void Engine::runStage(FrameStage stage) {
    auto it = stages_.find(stage);
    if (it == stages_.end()) return;
    for (std::size_t i = 0; i < it->second.size(); ++i) SafeCall("frame system", it->second[i]);
}

// Turns a variable frame time into whole steps and carries the rest over. With a step of 0.02 and
// a deltaTime of 0.05, two steps run and 0.01 stays for the next frame. The slack lets a sum just
// short of a step count as one; the accumulator then dips slightly below zero and the next frame
// makes up for it.
void Engine::runFixedSteps() {
    clock_.fixedAccumulator += clock_.deltaTime;
    while (clock_.fixedAccumulator + kTimeSlack >= fixedDeltaTime) {
        clock_.fixedAccumulator -= fixedDeltaTime;
        clock_.inFixedStep = true;
        runUpdates(2);
        runStage(FrameStage::FixedStep);
        clock_.inFixedStep = false;
        // Advanced after the step's hooks, so they read the time at which their step begins.
        clock_.fixedTime += fixedDeltaTime;
    }
}

void Engine::runStarts() {
    // The queue is taken away whole, so a component enabled by a Start hook lands in the fresh
    // queue and has its own Start in the next frame.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (Component* c : queue) {
        if (c->destroyed_ || c->started_) {
            c->startQueued_ = false;
            continue;
        }
        if (!c->onEnabled_) {
            // Switched off before its Start: queued again when it is enabled,
            // so the many pieces' parts that stay off cost no frame anything.
            c->startQueued_ = false;
            continue;
        }
        // Set before the hook, so that switching the component off and on inside its Start does
        // not queue it a second time.
        c->started_ = true;
        c->startQueued_ = false;
        SafeCall("Start", [c] { c->Start(); });
    }
}

// The argument picks the list: 0 for Update, 1 for LateUpdate, anything else for FixedUpdate.
// Components are skipped while off, destroyed or not started, but keep their place in the list, so
// the order of first enabling holds when they come back.
void Engine::runUpdates(int which) {
    auto& list = which == 0 ? updateList_ : (which == 1 ? lateUpdateList_ : fixedUpdateList_);
    auto hasHook = [which](const detail::ComponentType& type) {
        return which == 0 ? type.hasUpdate : (which == 1 ? type.hasLateUpdate : type.hasFixedUpdate);
    };
    // The count is fixed up front, so components added by a hook wait for the next pass. Access
    // goes by index because such an addition may reallocate the vector.
    const std::size_t count = list.size();
    bool hookless = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c->destroyed_ || !c->onEnabled_ || !c->started_) continue;
        const detail::ComponentType& type = *c->type_;
        if (!hasHook(type)) {
            hookless = true;
            continue;
        }
        try {
            if (which == 0) c->Update();
            else if (which == 1) c->LateUpdate();
            else c->FixedUpdate();
        } catch (const std::exception& e) {
            Log::Exception(std::string("update of '") + c->gameObject()->name() + "': " + e.what());
        }
        // The base hook clears the type's flag when it runs, so the flag is read again after the
        // call. One component is enough to find out for its whole type.
        if (!hasHook(type)) hookless = true;
    }
    // A type found to have no such hook leaves the list for good (the order
    // of the rest is kept); its later components never join it.
    if (hookless) std::erase_if(list, [&](Component* c) { return !hasHook(*c->type_); });
}

void Engine::endOfFrame() {
    for (std::size_t i = 0; i < timedDestroys_.size();) {
        if (clock_.time + kTimeSlack >= timedDestroys_[i].due) {
            // The anchor's object is null once the target has been freed, so a target that went
            // away earlier is dropped without effect. destroy() only queues; the
            // processDestroyQueue call below tears the target down in this same frame.
            if (Object* o = timedDestroys_[i].target->object) destroy(o, 0.0f);
            timedDestroys_.erase(timedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    processDestroyQueue();
    if (!pendingLoads_.empty()) {
        std::vector<PendingLoad> due;
        std::vector<PendingLoad> later;
        // Loads are split before any of them completes, so a load requested by a hook or scene
        // builder during completion goes into the fresh pendingLoads_ and waits for a later frame.
        for (auto& load : pendingLoads_) (load.completeAtFrame <= clock_.frameCount ? due : later).push_back(load);
        pendingLoads_ = std::move(later);
        for (auto& load : due) {
            completeSceneLoad(std::move(load));
            processDestroyQueue();
        }
    }
    runStage(FrameStage::EndOfFrame);
    // Last, so that objects torn down by the work of the EndOfFrame stage are released in the same
    // frame too.
    freeGraveyard();
}

// ---- Objects -----------------------------------------------------------------------

GameObject* Engine::createObject(std::string name, Transform* parent) {
    auto* go = new GameObject(std::move(name));
    objects_.emplace(go->GetInstanceID(), std::unique_ptr<GameObject>(go));
    // A child follows its parent. Without a parent, the object is a template only while
    // getTemplate is running a builder, which is when templateDepth_ is above 0.
    go->isTemplate_ = parent ? parent->gameObject()->isTemplate_ : templateDepth_ > 0;
    go->attachComponent(new Transform(), GameObject::typeOf<Transform>());
    if (parent) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
    } else if (!go->isTemplate_) {
        // Only roots get a scene and a place in its roots_. A template root gets neither, and
        // activationChanged reads the missing scene as inactive.
        go->scene_ = &targetScene();
        go->scene_->roots_.push_back(go);
    }
    activationChanged(go);
    return go;
}

// Works out whether the surroundings allow the object to be active: a child depends on its parent,
// a root on its scene being activated. While a scene is being built, activated_ is false, so its
// new objects do not wake yet.
void Engine::activationChanged(GameObject* object) {
    DrawGeneration::bump();
    Transform* parent = object->transform_->parent_;
    bool parentActive;
    if (parent) {
        parentActive = parent->gameObject()->activeInHierarchy_;
    } else {
        Scene* scene = object->scene_;
        parentActive = scene && scene->activated_;
    }
    refreshHierarchy(object, parentActive);
}

// Brings activeInHierarchy_ up to date for an object and its descendants and runs the hooks that
// follow from the change, parents before children. Templates and torn objects count as inactive
// whatever their own switch says, so their components do not wake here.
void Engine::refreshHierarchy(GameObject* go, bool parentActive) {
    const bool now = parentActive && go->activeSelf_ && !go->isTemplate_ && !go->torn_;
    // An unchanged object ends the walk, since its children depend on nothing else above it.
    // Turning on the parent of a child whose activeSelf_ is false therefore leaves that child's
    // whole subtree alone.
    if (now == go->activeInHierarchy_) return;
    // Written before the hooks run, so a hook that switches this object again starts a nested call
    // that sees the new state. The loops below check the flag on each round and give way to that
    // nested call.
    go->activeInHierarchy_ = now;
    if (now) {
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            if (!go->activeInHierarchy_) return; // switched off again by a hook; that call did the rest
            Component* c = go->components_[i].get();
            if (c->destroyed_) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                SafeCall("Awake", [c] { c->Awake(); });
            }
            // The conditions are read again after Awake, which may have disabled or destroyed the
            // component or switched the object off.
            if (go->activeInHierarchy_ && c->enabled_ && !c->onEnabled_ && !c->destroyed_) enableComponent(c);
        }
        for (std::size_t i = 0; i < go->transform_->children_.size(); ++i) {
            if (!go->activeInHierarchy_) return;
            refreshHierarchy(go->transform_->children_[i]->gameObject(), true);
        }
    } else {
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            if (go->activeInHierarchy_) return; // switched on again by a hook
            Component* c = go->components_[i].get();
            if (c->onEnabled_) disableComponent(c);
            // Going inactive ends the routines, while delayed calls stay pending. Disabling only
            // the component goes through componentEnabledChanged, which leaves its routines
            // running as well.
            if (c->routineCount_ > 0) stopRoutines(c);
        }
        for (std::size_t i = 0; i < go->transform_->children_.size(); ++i) {
            if (go->activeInHierarchy_) return;
            refreshHierarchy(go->transform_->children_[i]->gameObject(), false);
        }
    }
}

// Catches a new component up with its object. On an inactive object nothing runs yet;
// refreshHierarchy wakes the component when the object is first activated.
void Engine::componentAdded(Component* c) {
    DrawGeneration::bump();
    GameObject* go = c->gameObject_;
    if (!go->activeInHierarchy_) return;
    c->awoken_ = true;
    SafeCall("Awake", [c] { c->Awake(); });
    if (go->activeInHierarchy_ && c->enabled_ && !c->onEnabled_ && !c->destroyed_) enableComponent(c);
}

void Engine::componentEnabledChanged(Component* c) {
    DrawGeneration::bump();
    // enabled_ was already stored by setEnabled. If the component has not awoken or its object is
    // inactive, that is enough, because refreshHierarchy reads the switch when the object becomes
    // active.
    if (c->destroyed_ || !c->awoken_ || !c->gameObject_->activeInHierarchy_) return;
    if (c->enabled_ && !c->onEnabled_) enableComponent(c);
    else if (!c->enabled_ && c->onEnabled_) disableComponent(c);
}

void Engine::enableComponent(Component* c) {
    c->onEnabled_ = true;
    // Joining the per-frame lists happens once in a component's life. Disabling does not remove
    // it, so enabling it again must not add a second entry, which would run its hooks twice a
    // frame.
    if (!c->everEnabled_) {
        c->everEnabled_ = true;
        // Every type is listed until its base hook reports it has none.
        if (c->type_->hasUpdate) updateList_.push_back(c);
        if (c->type_->hasLateUpdate) lateUpdateList_.push_back(c);
        if (c->type_->hasFixedUpdate) fixedUpdateList_.push_back(c);
    }
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.push_back(c);
    }
    SafeCall("OnEnable", [c] { c->OnEnable(); });
}

void Engine::disableComponent(Component* c) {
    c->onEnabled_ = false;
    SafeCall("OnDisable", [c] { c->OnDisable(); });
}

void Engine::destroy(Object* object, float delay) {
    if (!object) return;
    if (delay > 0.0f) {
        // Delayed requests keep the anchor rather than the pointer, because the object may be
        // freed before the time comes. The delay counts game time, so it stands still while
        // timeScale is 0. The object is not marked yet, and an immediate destroy can still
        // overtake this one.
        timedDestroys_.push_back({object->anchor(), clock_.time + delay});
        return;
    }
    if (object->isDestroyRequested()) return;
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("a Transform cannot be destroyed on its own; destroy its game object instead");
        return;
    }
    // The mark keeps a second request from queuing the object again. The object keeps working
    // until the queue is processed at the end of the frame.
    object->markDestroyRequested();
    DrawGeneration::bump();
    destroyQueue_.push_back(object->anchor());
}

// OnDisable and OnDestroy hooks may request further destruction, so the queue is taken in batches
// until none is left. If object A asks for B's destruction in its OnDestroy, B goes in the next
// round of this same call.
void Engine::processDestroyQueue() {
    while (!destroyQueue_.empty()) {
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& anchor : batch) {
            Object* o = anchor->object;
            // The object was already freed, and the shared anchor is all that remains of it.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) tearDown(go);
            else if (auto* c = dynamic_cast<Component*>(o)) tearDownComponent(c);
        }
    }
}

// Ends a whole subtree: marks it, disables it, runs OnDestroy, unlinks the root and moves the
// objects to the graveyard. The subtree is collected up front so that the steps below cover the
// same objects even if hooks change the hierarchy.
void Engine::tearDown(GameObject* root) {
    if (root->torn_) return;
    DrawGeneration::bump();
    std::vector<GameObject*> subtree;
    auto collect = [&subtree](auto& self, GameObject* go) -> void {
        subtree.push_back(go);
        for (Transform* child : go->transform_->children_) self(self, child->gameObject());
    };
    collect(collect, root);
    // The whole subtree is marked before any hook runs. refreshHierarchy treats torn objects as
    // inactive, so a hook that switches one of them on cannot bring it back.
    for (GameObject* go : subtree) go->torn_ = true;
    // Disabled first (handlers detach), then destroyed, parents before children.
    refreshHierarchy(root, false);
    for (GameObject* go : subtree) {
        go->markDestroyRequested();
        for (auto& c : go->components_) {
            if (c->destroyed_) continue;
            if (c->onEnabled_) disableComponent(c.get());
            // Set before OnDestroy, so that the hook can no longer add delayed calls or start
            // routines for this component; invoke and startRoutine both turn destroyed owners
            // away.
            c->destroyed_ = true;
            c->markDestroyRequested();
            if (c->awoken_) SafeCall("OnDestroy", [&c] { c->OnDestroy(); });
            if (c->routineCount_ > 0) stopRoutines(c.get());
            if (c->invokeCount_ > 0) cancelInvoke(c.get(), nullptr);
        }
    }
    // Out of the tree and the scene.
    Transform* t = root->transform_;
    if (t->parent_) {
        // Only the root is unlinked. Links inside the subtree stay intact, since its objects go to
        // the graveyard together.
        std::erase(t->parent_->children_, t);
        t->parent_ = nullptr;
        t->markDirty();
    } else if (root->scene_) {
        std::erase(root->scene_->roots_, root);
    }
    root->scene_ = nullptr;
    for (GameObject* go : subtree) {
        auto it = objects_.find(go->GetInstanceID());
        if (it != objects_.end()) {
            objectGraveyard_.push_back(std::move(it->second));
            objects_.erase(it);
        }
    }
    // A torn template loses its name entry, so the next getTemplate for that name builds it afresh
    // instead of returning a dead pointer.
    for (auto it = templates_.begin(); it != templates_.end();) {
        it = it->second == root ? templates_.erase(it) : std::next(it);
    }
    listsDirty_ = true;
}

// The same steps for a single component, whose object lives on. Ownership moves to the graveyard,
// because the per-frame lists and running loops may still hold the raw pointer until
// freeGraveyard.
void Engine::tearDownComponent(Component* c) {
    if (c->destroyed_) return;
    if (c->onEnabled_) disableComponent(c);
    c->destroyed_ = true;
    if (c->awoken_) SafeCall("OnDestroy", [c] { c->OnDestroy(); });
    if (c->routineCount_ > 0) stopRoutines(c);
    if (c->invokeCount_ > 0) cancelInvoke(c, nullptr);
    auto& list = c->gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) {
        componentGraveyard_.push_back(std::move(*it));
        list.erase(it);
    }
    listsDirty_ = true;
}

void Engine::freeGraveyard() {
    // The lists must be cleaned before anything is freed: the test reads destroyed_ through the
    // raw pointers, which would dangle afterwards.
    if (listsDirty_) {
        auto gone = [](Component* c) { return c->destroyed_; };
        std::erase_if(updateList_, gone);
        std::erase_if(lateUpdateList_, gone);
        std::erase_if(fixedUpdateList_, gone);
        std::erase_if(startQueue_, gone);
        listsDirty_ = false;
    }
    // Refs read as empty from here on.
    for (auto& c : componentGraveyard_) c->anchor()->object = nullptr;
    for (auto& go : objectGraveyard_) {
        go->anchor()->object = nullptr;
        for (auto& c : go->components_) c->anchor()->object = nullptr;
    }
    componentGraveyard_.clear();
    objectGraveyard_.clear();
}

void Engine::dontDestroyOnLoad(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    }
    if (!go || go->isTemplate_ || go->torn_) return;
    // Only roots belong to a scene, so asking for a child or a component keeps the entire tree it
    // sits in.
    GameObject* root = go->transform_->root()->gameObject();
    if (root->scene_ == &persistent_) return;
    if (root->scene_) std::erase(root->scene_->roots_, root);
    root->scene_ = &persistent_;
    persistent_.roots_.push_back(root);
    // The active state may change with the move: a root taken from a scene still being built no
    // longer waits for that scene to be activated.
    activationChanged(root);
}

// Finds active objects only. A plain name is looked up among the engine's objects at any depth. A
// path such as "HUD/Score/Text" is split at the first slash: "HUD" must be an active root, and
// "Score/Text" is looked up below it. The active scene is tried before the persistent one, and a
// root without a match does not stop the search.
GameObject* Engine::find(std::string_view name) const {
    if (auto slash = name.find('/'); slash != std::string_view::npos) {
        std::string_view head = name.substr(0, slash);
        auto fromRoots = [&](const Scene& scene) -> GameObject* {
            for (GameObject* root : scene.roots_) {
                if (root->name() != head || !root->activeInHierarchy_) continue;
                if (Transform* t = root->transform_->Find(name.substr(slash + 1))) {
                    if (t->gameObject()->activeInHierarchy_) return t->gameObject();
                }
            }
            return nullptr;
        };
        if (GameObject* go = fromRoots(*active_)) return go;
        return fromRoots(persistent_);
    }
    for (const auto& [id, go] : objects_) {
        if (go->activeInHierarchy_ && !go->torn_ && go->name() == name) return go.get();
    }
    return nullptr;
}

// Inactive objects are included; templates and torn objects are not.
std::vector<GameObject*> Engine::liveObjects() const {
    std::vector<GameObject*> live;
    live.reserve(objects_.size());
    for (const auto& [id, go] : objects_) {
        if (!go->isTemplate_ && !go->torn_) live.push_back(go.get());
    }
    return live;
}

// Copies a subtree in two passes, first the objects and then their components, and links and
// activates the result at the end. No activation hook is triggered from here until the copy is
// complete and placed.
GameObject* Engine::instantiate(const GameObject* original, Transform* parent, const Vector3* position,
                                const Quaternion* rotation) {
    if (!original || original->torn_) {
        Log::Error("Instantiate: the object to copy does not exist");
        return nullptr;
    }
    std::vector<const GameObject*> originals;
    auto collect = [&originals](auto& self, const GameObject* go) -> void {
        originals.push_back(go);
        for (Transform* child : go->transform_->children_) self(self, child->gameObject());
    };
    collect(collect, original);

    std::unordered_map<const GameObject*, GameObject*> copyOf;
    std::vector<GameObject*> copies;
    detail::CloneMap::begin();
    for (const GameObject* o : originals) {
        auto* copy = new GameObject(o->name());
        copy->tag_ = o->tag_;
        copy->layer_ = o->layer_;
        copy->activeSelf_ = o->activeSelf_;
        // Originals are paired with the anchors of their copies for the whole subtree before the
        // first component is cloned, so the map is complete whichever component is copied first.
        detail::CloneMap::prepare(o, copy->anchor());
        for (const auto& c : o->components_) {
            if (!c->destroyed_) detail::CloneMap::prepare(c.get(), std::make_shared<detail::Anchor>());
        }
        copyOf[o] = copy;
        copies.push_back(copy);
    }
    for (const GameObject* o : originals) {
        GameObject* copy = copyOf[o];
        for (const auto& c : o->components_) {
            if (c->destroyed_) continue;
            Component* cc = c->type_->clone(*c);
            if (!cc) {
                Log::Error(std::string("Instantiate: a component of type ") + c->type_->name + " on '" + o->name() +
                           "' cannot be copied");
                continue;
            }
            cc->gameObject_ = copy;
            copy->components_.emplace_back(cc);
            if (!copy->transform_) {
                if (auto* t = dynamic_cast<Transform*>(cc)) copy->transform_ = t;
            }
        }
        if (o != original) {
            // The originals were collected parents first, so the parent's copy already has its
            // transform here. The same order keeps siblings in their original sequence.
            Transform* parentCopy = copyOf[o->transform_->parent_->gameObject()]->transform_;
            copy->transform_->parent_ = parentCopy;
            parentCopy->children_.push_back(copy->transform_);
        }
    }
    detail::CloneMap::end();

    GameObject* root = copies.front();
    // Only the root is renamed: a copy of "Bolt" is called "Bolt(Clone)", and its children keep
    // their names.
    root->setName(original->name() + "(Clone)");
    const bool asTemplate = parent ? parent->gameObject()->isTemplate_ : templateDepth_ > 0;
    for (GameObject* copy : copies) {
        copy->isTemplate_ = asTemplate;
        objects_.emplace(copy->GetInstanceID(), std::unique_ptr<GameObject>(copy));
    }
    if (parent) {
        root->transform_->parent_ = parent;
        parent->children_.push_back(root->transform_);
    } else if (!asTemplate) {
        root->scene_ = &targetScene();
        root->scene_->roots_.push_back(root);
    }
    // Placed after linking to the parent and before activation, so Awake and OnEnable already find
    // the copy in its final position.
    if (position) root->transform_->setPosition(*position);
    if (rotation) root->transform_->setRotation(*rotation);
    activationChanged(root);
    return root;
}

// ---- Scenes ------------------------------------------------------------------------

void Engine::registerScene(std::string name, std::function<void()> builder) {
    sceneBuilders_[std::move(name)] = std::move(builder);
}

bool Engine::hasScene(std::string_view name) const { return sceneBuilders_.count(std::string(name)) > 0; }

void Engine::loadScene(std::string_view name, std::shared_ptr<AsyncOperation::State> operation, bool async) {
    if (!hasScene(name)) {
        Log::Error("LoadScene: no scene named '" + std::string(name) + "' is registered");
        if (operation) {
            // An unknown scene finishes the operation at once, so code waiting on it does not wait
            // forever.
            operation->done = true;
            operation->progress = 1.0f;
        }
        return;
    }
    if (operation) operation->progress = 0.1f;
    // Outside a frame, "this frame" is the next one to run.
    const std::int64_t thisFrame = inFrame_ ? clock_.frameCount : clock_.frameCount + 1;
    pendingLoads_.push_back({std::string(name), std::move(operation), thisFrame + (async ? 1 : 0)});
}

// Replaces the active scene: the old one is torn down and freed before the new one is built, so
// the two never hold their objects at the same time. Objects in the persistent scene are not
// touched.
void Engine::completeSceneLoad(PendingLoad load) {
    DrawGeneration::bump();
    Scene* old = active_;
    auto roots = old->roots_;
    for (GameObject* root : roots) tearDown(root);
    processDestroyQueue();
    old->loaded_ = false;
    freeGraveyard();
    std::erase_if(scenes_, [old](const auto& s) { return s.get() == old; });

    scenes_.push_back(std::make_unique<Scene>(load.name));
    Scene* scene = scenes_.back().get();
    // Keeps the builder's objects asleep, so that Awake hooks run only after the whole scene has
    // been built and can find each other's objects.
    scene->activated_ = false;
    active_ = scene;
    building_ = scene;
    SafeCall("scene builder", sceneBuilders_[load.name]);
    building_ = nullptr;
    scene->activated_ = true;
    scene->loaded_ = true;
    // A copy, because Awake and OnEnable may add or remove roots. Roots added from now on wake by
    // themselves in createObject, as the scene is already activated.
    auto built = scene->roots_;
    for (GameObject* root : built) {
        if (!root->torn_) activationChanged(root);
    }
    if (load.operation) {
        load.operation->progress = 1.0f;
        load.operation->done = true;
    }
}

// ---- Templates ---------------------------------------------------------------------

void Engine::registerTemplate(std::string name, std::function<GameObject*()> builder) {
    templateBuilders_[std::move(name)] = std::move(builder);
}

bool Engine::hasTemplate(std::string_view name) const { return templateBuilders_.count(std::string(name)) > 0; }

// Builds a template on first request and returns the same object afterwards. A failed build is not
// stored, so the next request runs the builder again.
GameObject* Engine::getTemplate(std::string_view name) {
    std::string key(name);
    if (auto it = templates_.find(key); it != templates_.end()) return it->second;
    auto builder = templateBuilders_.find(key);
    if (builder == templateBuilders_.end()) {
        Log::Error("no object template named '" + key + "'");
        return nullptr;
    }
    // A counter rather than a flag, because a builder may ask for another template; when the inner
    // build ends, the outer one must still be producing templates.
    ++templateDepth_;
    GameObject* root = nullptr;
    SafeCall("template builder", [&] { root = builder->second(); });
    --templateDepth_;
    if (!root || !root->isTemplate_) {
        Log::Error("the builder of template '" + key + "' did not return a template object");
        return nullptr;
    }
    templates_[key] = root;
    return root;
}

// ---- Routines ----------------------------------------------------------------------

RoutineHandle Engine::startRoutine(Component* owner, Routine routine) {
    auto finished = std::make_shared<detail::RoutineState>();
    finished->done = true;
    if (routine.empty()) return RoutineHandle(finished);
    if (!owner || owner->destroyed_ || !owner->gameObject_->activeInHierarchy_) {
        Log::Warning("a routine could not be started because the object '" +
                     (owner ? owner->gameObject_->name() : std::string("?")) + "' is inactive");
        // release() gives up the routine's ownership of its coroutine frame, so the frame is
        // destroyed here by hand.
        routine.release().destroy();
        return RoutineHandle(finished);
    }
    auto h = routine.release();
    std::shared_ptr<detail::RoutineState> state = h.promise().state;
    state->handle = h;
    state->owner = owner;
    state->order = ++routineOrder_;
    state->started = true;
    // Registered and counted before the first resume, because the routine may stop itself or start
    // others during it.
    routines_.push_back(state);
    owner->routineCount_++;
    resumeRoutine(state);
    return RoutineHandle(state);
}

// The old wait is cleared before resuming, so the routine can set a new one when it suspends. The
// running flag blocks a nested resume and tells stopRoutine that the coroutine frame is in use and
// must not be destroyed yet.
void Engine::resumeRoutine(const std::shared_ptr<detail::RoutineState>& state) {
    if (state->done || state->running) return;
    state->wait = detail::WaitKind::None;
    state->predicate = nullptr;
    state->awaited.reset();
    state->running = true;
    state->handle.resume();
    state->running = false;
    if (state->done) routineFinished(state.get());
}

void Engine::routineFinished(detail::RoutineState* state) {
    if (state->handle) {
        state->handle.destroy();
        state->handle = {};
    }
    // stopped makes sure the owner's count drops once per routine, even if this is reached again.
    if (state->owner && !state->stopped) state->owner->routineCount_--;
    state->stopped = true;
    // Whoever waits on it goes on now, in the order they began waiting.
    auto waiters = std::move(state->waiters);
    for (auto& weak : waiters) {
        if (auto waiter = weak.lock()) {
            if (!waiter->done && waiter->wait == detail::WaitKind::Routine && waiter->awaited.get() == state) {
                resumeRoutine(waiter);
            }
        }
    }
}

void Engine::stopRoutine(const RoutineHandle& handle) {
    auto state = handle.state();
    if (!state || state->done) return;
    state->done = true;
    if (!state->running) routineFinished(state.get());
    // A routine that stops itself ends when it next suspends (resumeRoutine).
}

void Engine::stopRoutines(Component* owner) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        // A shared copy and an index, because stopping a routine may resume its waiters, and these
        // may start new routines that make the vector grow.
        auto state = routines_[i];
        if (state->owner == owner && !state->done) stopRoutine(RoutineHandle(state));
    }
}

bool Engine::routineDue(const detail::RoutineState& s) const {
    using detail::WaitKind;
    // Tested before the frame check, so waiting on another routine can end in the frame it began.
    // The other waits need a later frame: one begun in frame 10 is not considered until frame 11,
    // even if its time is already up.
    if (s.wait == WaitKind::Routine) return !s.awaited || s.awaited->done;
    if (clock_.frameCount <= s.beganFrame) return false;
    switch (s.wait) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::GameTime: return clock_.time + kTimeSlack >= s.until;
    case WaitKind::RealTime: return clock_.unscaledTime + kTimeSlack >= s.until;
    case WaitKind::Until:
    // Without a predicate, Until and Completion do not come due, while While ends at the first
    // check.
    case WaitKind::Completion: return s.predicate && s.predicate();
    case WaitKind::While: return !s.predicate || !s.predicate();
    case WaitKind::Routine: return true;
    }
    return true;
}

void Engine::runRoutines() {
    // Routines started during this pass already ran up to their first wait in startRoutine, so
    // they are left for the next frame. Finished entries are erased only after the loop, which
    // keeps the indices steady.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto state = routines_[i];
        if (state->done || state->running) continue;
        bool due = false;
        SafeCall("routine wait", [&] { due = routineDue(*state); });
        if (due) resumeRoutine(state);
    }
    std::erase_if(routines_, [](const auto& s) { return s->done; });
}

// ---- Delayed calls -----------------------------------------------------------------

void Engine::invoke(Component* owner, std::string name, float delay, float rate, std::function<void()> call) {
    if (!owner || owner->destroyed_) return;
    // A negative delay counts as 0. The growing order number identifies the entry and settles ties
    // between calls due at the same time.
    invocations_.push_back({owner, std::move(name), clock_.time + std::max(0.0f, delay), rate, ++invokeOrder_,
                            std::move(call)});
    owner->invokeCount_++;
}

// Entries are only marked, because this may be called from inside a delayed call while runInvokes
// is at work; runInvokes erases them at its end. A null name matches each of the owner's calls.
void Engine::cancelInvoke(Component* owner, const std::string* name) {
    for (auto& inv : invocations_) {
        if (inv.cancelled || inv.owner != owner || (name && inv.name != *name)) continue;
        inv.cancelled = true;
        owner->invokeCount_--;
    }
}

bool Engine::isInvoking(const Component* owner, const std::string* name) const {
    return std::any_of(invocations_.begin(), invocations_.end(), [&](const Invocation& inv) {
        return !inv.cancelled && inv.owner == owner && (!name || inv.name == *name);
    });
}

void Engine::runInvokes() {
    if (invocations_.empty()) return;
    const std::uint64_t scheduledBefore = invokeOrder_;
    struct Due {
        double due;
        std::uint64_t order;
    };
    // Due calls are listed up front by time and then by order. Entries due at 1.0 (order 5), 0.5
    // (order 7) and 1.0 (order 3) run as 7, 3, 5. Calls scheduled meanwhile are not in the list
    // and wait for a later frame.
    std::vector<Due> due;
    for (const auto& inv : invocations_) {
        if (!inv.cancelled && inv.order <= scheduledBefore && inv.due <= clock_.time + kTimeSlack) {
            due.push_back({inv.due, inv.order});
        }
    }
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (const Due& d : due) {
        // Calls may schedule more; find the entry again by its order.
        auto it = std::find_if(invocations_.begin(), invocations_.end(),
                               [&](const Invocation& inv) { return inv.order == d.order; });
        if (it == invocations_.end() || it->cancelled) continue;
        // Copied, because the call may schedule others and so move the entry in memory while it
        // runs.
        auto call = it->call;
        Component* owner = it->owner;
        if (it->rate < 0.0f) {
            // Retired before it runs, so inside the call IsInvoking no longer counts it, and the
            // call may schedule itself again under the same name.
            it->cancelled = true;
            owner->invokeCount_--;
        } else {
            // The next time builds on the previous due time, not on the clock, so lateness does
            // not add up: due at 1.0 with a rate of 0.5 and run at 1.02, the next call is due at
            // 1.5. A call that has fallen behind catches up by one run a frame. With a rate of 0,
            // the due time is set just beyond the slack, so it waits until the clock moves on.
            it->due = it->rate > 0.0f ? it->due + it->rate : clock_.time + kTimeSlack * 2;
        }
        SafeCall("delayed call", call);
    }
    std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled; });
}

} // namespace Ostrel::Platform
