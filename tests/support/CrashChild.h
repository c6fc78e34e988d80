#pragma once
// CrashChild: the start every crash test's child shares: the SQLite store
// behind a CrashingStore as the cloud backend, the data folder's player
// signed in (its id written to "uid" for the parent), frames that first let
// the store's writes land, the sign-in object switched on before the
// managers read the record, its arguments, the wallet on a standing
// server clock and the data layer's start.

#include "CrashingStore.h"
#include "backend/DataBaseManager.h"
#include "backend/FireBaseInit.h"
#include "backend/TimeManager.h"
#include "backend/UserManager.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudBackend.h"
#include "platform/cloud/SqliteDocumentStore.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/AppConfig.h"
#include "platform/device/AssetFolder.h"
#include "platform/prefs/DataFolder.h"
#include "progression/BoosterManager.h"
#include "progression/JokerManager.h"
#include "progression/ShopManager.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Ostrel::Testing {

inline std::shared_ptr<Platform::SqliteDocumentStore> UseCrashingStore(const std::filesystem::path& data,
                                                                       const std::string& file, int killAfter,
                                                                       CrashingStore::Watched watched) {
    auto sqlite = std::make_shared<Platform::SqliteDocumentStore>(file);
    Platform::CloudBackend::SetDefault(std::make_unique<Platform::CloudBackend>(Platform::CloudBackend::Options{
        data, "", std::make_shared<CrashingStore>(sqlite, killAfter, std::move(watched))}));
    return sqlite;
}

inline Platform::CloudAuth& SignInChild(const std::filesystem::path& data) {
    auto& auth = Platform::CloudAuth::DefaultInstance();
    if (auth.CurrentUserId().empty()) (void)auth.SignInAnonymouslyAsync();
    std::ofstream(data / "uid") << auth.CurrentUserId();
    return auth;
}

inline void ChildFrames(Platform::FrameDriver& driver, Platform::SqliteDocumentStore& sqlite, int count) {
    for (int i = 0; i < count; ++i) {
        sqlite.WaitForIdle(CrashingStore::kBound);
        driver.advance(1);
    }
}

inline void StartSignIn(Platform::CloudAuth& auth) {
    Platform::GameObject* object = Platform::GameObject::Create("FireBaseInit");
    object->SetActive(false);
    auto* signIn = object->AddComponent<FireBaseInit>();
    signIn->_isStart = true;
    signIn->auth = &auth;
    object->SetActive(true);
}

// A child's arguments: DATA STORE claim N, or DATA STORE restart.
struct ChildArgs {
    std::filesystem::path data;
    std::string store;
    bool claiming = false;
    long long number = -1; // N; -1 on a restart
};

// Reads the arguments and points the child at DATA and the game's
// configuration; its log is echoed when OSTREL_CHILD_LOG is set.
inline std::optional<ChildArgs> StartChild(int argc, char** argv) {
    if (argc < 4) return std::nullopt;
    ChildArgs args{argv[1], argv[2], std::string(argv[3]) == "claim"};
    if (args.claiming && argc != 5) return std::nullopt;
    if (args.claiming) args.number = std::stoll(argv[4]);
    Platform::Log::SetEcho(std::getenv("OSTREL_CHILD_LOG") != nullptr);
    Platform::DataFolder::Set(args.data);
    Platform::AppConfig::UseFilesForTests(Platform::AssetFolder::Path("config/game.json"), {});
    return args;
}

// The server clock standing at `now` (UTC seconds) and the wallet with the
// owners of the boosters and jokers, under `managers`.
inline User::UserManager* StartWallet(Platform::Transform* managers, std::int64_t now) {
    using Platform::GameObject;
    auto* time = GameObject::Create("TimeManager", managers)->AddComponent<TimeManager>();
    time->serverTimeRequest = [now] {
        return Platform::Task<std::string>::FromResult(Platform::CloudFunctions::ServerTimeReply(
            std::chrono::system_clock::time_point{std::chrono::seconds{now}}));
    };
    auto* user = GameObject::Create("UserManager", managers)->AddComponent<User::UserManager>();
    GameObject::Create("JokerManager", managers)->AddComponent<Joker::JokerManager>();
    GameObject::Create("BoosterManager", managers)->AddComponent<Booster::BoosterManager>();
    GameObject::Create("ShopManager", managers)->AddComponent<Shop::ShopManager>();
    return user;
}

// The data layer switched on after the managers, and frames until it has
// read the player's record; false when it never did.
inline bool StartDataLayer(const std::function<void(int)>& frames) {
    bool recordRead = false;
    DataBaseManager::OnDataLoaded.attach(&recordRead, [&recordRead](const Platform::FieldMap&) { recordRead = true; });
    Platform::GameObject::Create("Backend")->AddComponent<DataBaseManager>();
    for (int i = 0; i < 600 && !recordRead; ++i) frames(1);
    DataBaseManager::OnDataLoaded.detachAll(&recordRead);
    return recordRead;
}

} // namespace Ostrel::Testing
