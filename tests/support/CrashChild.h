#pragma once
// CrashChild: the start every crash test's child shares: the SQLite store
// behind a CrashingStore as the cloud backend, the data folder's player
// signed in (its id written to "uid" for the parent), frames that first let
// the store's writes land, and the sign-in object switched on before the
// managers read the record.

#include "CrashingStore.h"
#include "backend/FireBaseInit.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudBackend.h"
#include "platform/cloud/SqliteDocumentStore.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/GameObject.h"

#include <filesystem>
#include <fstream>
#include <memory>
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

} // namespace Ostrel::Testing
