#pragma once
// Fixtures for the backend tests: a fresh data folder and player preferences
// per test, the default cloud backend over a real SQLite store in a temp
// folder (behind a store double that can fail or cancel chosen operations),
// and frame helpers that let the store's answers arrive without sleeping.
//
// StartRig builds what the menu scene holds for the start-up chain: the game
// manager with its error panels, the backend host with the data layer, and
// the managers' holder with the administrator manager and a probe that
// records what the data layer broadcasts.

#include "backend/AdminManager.h"
#include "backend/DataBaseManager.h"
#include "backend/FireBaseInit.h"
#include "foundation/GameManager.h"
#include "platform/cloud/CloudBackend.h"
#include "platform/cloud/CloudFailureSwitch.h"
#include "platform/cloud/SqliteDocumentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThread.h"
#include "platform/core/Time.h"
#include "platform/device/Reachability.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Ostrel::Testing {

// The SQLite store, except for operations on paths that a script names:
// those fail with the script's error or are cancelled, at a later frame, as
// a real failure would. Scripts are set and read on the main thread.
class ScriptedStore : public Platform::DocumentStore {
public:
    enum class Kind { Read, Write };
    struct Script {
        Kind kind;
        std::string pathPrefix;
        bool cancel = false;
        std::string error = "internal: scripted failure";
    };

    explicit ScriptedStore(std::shared_ptr<Platform::SqliteDocumentStore> inner) : inner_(std::move(inner)) {}

    void fail(Kind kind, std::string pathPrefix, std::string error = "internal: scripted failure") {
        scripts_.push_back({kind, std::move(pathPrefix), false, std::move(error)});
    }
    void cancel(Kind kind, std::string pathPrefix) { scripts_.push_back({kind, std::move(pathPrefix), true}); }
    void clear() { scripts_.clear(); }
    // Paths of every read and query asked for, in order.
    const std::vector<std::string>& reads() const { return reads_; }
    // Every write asked for (also those a script fails), in order.
    const std::vector<Platform::DocumentWrite>& writes() const { return writes_; }

    Platform::Task<Platform::DocumentSnapshot> Get(Platform::StoreCaller caller, std::string path) override {
        reads_.push_back(path);
        if (const Script* s = match(Kind::Read, path)) return scripted<Platform::DocumentSnapshot>(*s);
        return inner_->Get(std::move(caller), std::move(path));
    }
    Platform::Task<Platform::QuerySnapshot> Query(Platform::StoreCaller caller, std::string path) override {
        reads_.push_back(path);
        if (const Script* s = match(Kind::Read, path)) return scripted<Platform::QuerySnapshot>(*s);
        return inner_->Query(std::move(caller), std::move(path));
    }
    Platform::Task<void> Write(Platform::StoreCaller caller, Platform::DocumentWrite write) override {
        writes_.push_back(write);
        if (const Script* s = match(Kind::Write, write.path)) return scripted<void>(*s);
        return inner_->Write(std::move(caller), std::move(write));
    }
    Platform::Task<int> SeedMissing(std::vector<Platform::SeedDocument> defaults) override {
        return inner_->SeedMissing(std::move(defaults));
    }
    bool WaitForIdle(std::chrono::milliseconds timeout) override { return inner_->WaitForIdle(timeout); }

private:
    const Script* match(Kind kind, const std::string& path) const {
        for (const Script& s : scripts_) {
            if (s.kind == kind && path.starts_with(s.pathPrefix)) return &s;
        }
        return nullptr;
    }
    template <class T>
    static Platform::Task<T> scripted(const Script& s) {
        Platform::TaskSource<T> source;
        if (s.cancel) {
            source.SetCanceled("canceled: scripted");
        } else {
            source.SetError(s.error);
        }
        return source.GetTask();
    }

    std::shared_ptr<Platform::SqliteDocumentStore> inner_;
    std::vector<Script> scripts_;
    std::vector<std::string> reads_;
    std::vector<Platform::DocumentWrite> writes_;
};

// A manager of the managers' holder: records what the data layer broadcasts
// and in which frame.
class RecordProbe : public Platform::Component {
public:
    std::vector<Platform::FieldMap> records;
    std::vector<Platform::FieldMap> activities;
    std::int64_t recordFrame = -1;
    float recordTime = -1.0f;

protected:
    void OnEnable() override {
        DataBaseManager::OnDataLoaded.attach(this, &RecordProbe::OnRecord);
        DataBaseManager::OnDBUserActivityDataLoaded.attach(this, &RecordProbe::OnActivity);
    }
    void OnDisable() override {
        DataBaseManager::OnDataLoaded.detach(this, &RecordProbe::OnRecord);
        DataBaseManager::OnDBUserActivityDataLoaded.detach(this, &RecordProbe::OnActivity);
    }

private:
    void OnRecord(const Platform::FieldMap& data) {
        records.push_back(data);
        recordFrame = Platform::Time::frameCount();
        recordTime = Platform::Time::time();
    }
    void OnActivity(const Platform::FieldMap& data) { activities.push_back(data); }
};

struct StartRig {
    Platform::Ref<Platform::GameObject> root, errorPanel, network, server, noInternet, managers, backend, testArea;
    Platform::Ref<GameManager::GameManager> manager;
    Platform::Ref<FireBaseInit> signIn;
    Platform::Ref<DataBaseManager> data;
    Platform::Ref<Admin::AdminManager> admin;
    Platform::Ref<RecordProbe> probe;
};

class BackendTest : public EngineTest {
protected:
    BackendTest() : data_("ostrel-backend-data"), storeFolder_("ostrel-backend-store") {
        Platform::DataFolder::Set(data_.path());
        Platform::PlayerPrefs::Reset();
        Platform::Reachability::SetOffline(false);
        Platform::CloudFailureSwitch::Clear();
        GameManager::GameManager::instance = nullptr;
        sqlite = std::make_shared<Platform::SqliteDocumentStore>(storeFolder_.path());
        store = std::make_shared<ScriptedStore>(sqlite);
        Platform::CloudBackend::SetDefault(
            std::make_unique<Platform::CloudBackend>(Platform::CloudBackend::Options{data_.path(), "", store}));
    }
    ~BackendTest() override {
        sqlite->WaitForIdle(kBound);
        Platform::MainThread::Drain();
        Platform::CloudBackend::ShutdownDefault();
        store.reset();
        sqlite.reset();
        Platform::MainThread::Clear();
        Platform::Reachability::SetOffline(false);
        Platform::CloudFailureSwitch::Clear();
        GameManager::GameManager::instance = nullptr;
        Platform::PlayerPrefs::Reset();
        Platform::DataFolder::Set({});
    }

    static constexpr std::chrono::seconds kBound{20};

    // ---- Frames ---------------------------------------------------------------
    // Each frame first lets the store post what it has, so that its answers
    // arrive at the frame's start as they would with a fast store.
    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(sqlite->WaitForIdle(kBound)) << "the store never went idle";
            driver.advance(1);
        }
    }
    void seconds(double s) { frames(static_cast<int>(std::ceil(s / driver.frameSeconds() - 1e-9))); }
    bool until(const std::function<bool()>& predicate, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (predicate()) return true;
            frames(1);
        }
        return predicate();
    }

    // ---- The player and the store ----------------------------------------------
    std::string signIn() {
        // The account changes inside the call; the task only reports it.
        (void)Platform::CloudAuth::DefaultInstance().SignInAnonymouslyAsync();
        return Platform::CloudAuth::DefaultInstance().CurrentUserId();
    }
    // Direct access as the store tool has it, bound by no access rule.
    void put(const std::string& path, Platform::FieldMap fields) {
        auto task = sqlite->Write(Platform::StoreCaller::Operator(),
                                  Platform::DocumentWrite{Platform::WriteKind::Set, path, std::move(fields), false});
        ASSERT_TRUE(sqlite->WaitForIdle(kBound));
        Platform::MainThread::Drain();
        ASSERT_TRUE(task.IsSucceeded()) << task.Error();
    }
    Platform::DocumentSnapshot peek(const std::string& path) {
        auto task = sqlite->Get(Platform::StoreCaller::Operator(), path);
        EXPECT_TRUE(sqlite->WaitForIdle(kBound));
        Platform::MainThread::Drain();
        EXPECT_TRUE(task.IsSucceeded()) << task.Error();
        return task.Result();
    }

    // ---- The start rig ------------------------------------------------------------
    // The sign-in component (already started, so it does nothing of its own),
    // then the menu scene's manager object. Nothing has run a frame yet.
    StartRig buildStartRig() {
        using Platform::GameObject;
        StartRig r;
        GameObject* signInObject = GameObject::Create("FireBaseInit");
        signInObject->SetActive(false);
        FireBaseInit* signIn = signInObject->AddComponent<FireBaseInit>();
        signIn->_isStart = true;
        signIn->auth = &Platform::CloudAuth::DefaultInstance();
        signInObject->SetActive(true);
        r.signIn = signIn;

        // Fields are set before the objects wake, as a scene load does.
        GameObject* root = GameObject::Create("GameManager");
        root->SetActive(false);
        r.root = root;
        GameObject* canvas = GameObject::Create("GameManagerCanvas");
        r.errorPanel = child(canvas, "ErrorPanel");
        r.network = child(r.errorPanel.get(), "NetworkPanel");
        r.server = child(r.errorPanel.get(), "ServerPanel");
        r.noInternet = child(r.errorPanel.get(), "NoInternetPanel");
        r.managers = GameObject::Create("Managers", root->transform());
        r.backend = GameObject::Create("Backend", root->transform());
        GameManager::GameManager* m = root->AddComponent<GameManager::GameManager>();
        m->managers = r.managers;
        m->backendHolder = r.backend;
        m->canvas = canvas;
        m->errorPanel = r.errorPanel;
        m->networkPanel = r.network;
        m->serverPanel = r.server;
        m->noInternetPanel = r.noInternet;
        m->privacyPolicyPanel = child(canvas, "PrivacyPolicyPanel");
        r.manager = m;

        r.data = r.backend->AddComponent<DataBaseManager>();
        r.admin = r.managers->AddComponent<Admin::AdminManager>();
        r.testArea = child(root, "SettingTestArea");
        r.admin->settingTestArea = r.testArea;
        r.probe = r.managers->AddComponent<RecordProbe>();
        root->SetActive(true);
        // The manager's Awake switched both holders off.
        EXPECT_FALSE(r.backend->activeSelf());
        EXPECT_FALSE(r.managers->activeSelf());
        return r;
    }

    static Platform::Ref<Platform::GameObject> child(Platform::GameObject* parent, const char* name) {
        Platform::GameObject* go = Platform::GameObject::Create(name, parent->transform());
        go->SetActive(false);
        return go;
    }

    std::shared_ptr<Platform::SqliteDocumentStore> sqlite;
    std::shared_ptr<ScriptedStore> store;

private:
    TempFolder data_;
    TempFolder storeFolder_;
};

} // namespace Ostrel::Testing
