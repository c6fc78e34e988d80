#pragma once
// SceneStoreTest: the real scenes on an embedded store in a temporary
// folder, seeded with the game's defaults; frames let the store answer as
// fast as it can before each one.

#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudBackend.h"
#include "platform/cloud/CloudStore.h"
#include "platform/cloud/SqliteDocumentStore.h"
#include "platform/core/MainThread.h"
#include "platform/device/AssetFolder.h"
#include "platform/device/Reachability.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PlayerPrefs.h"
#include "board/Board.h"
#include "foundation/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GameScene.h"
#include "scenes/GameScenes.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace Ostrel::Testing {

class SceneStoreTest : public EngineTest {
protected:
    static constexpr std::chrono::seconds kBound{20};

    SceneStoreTest() : data_("ostrel-scene"), storeFolder_("ostrel-scene-store") {
        Platform::DataFolder::Set(data_.path());
        Platform::PlayerPrefs::Reset();
        Platform::Reachability::SetOffline(false);
        GameManager::GameManager::instance = nullptr;
        sqlite_ = std::make_shared<Platform::SqliteDocumentStore>(storeFolder_.path());
        Platform::CloudBackend::SetDefault(
            std::make_unique<Platform::CloudBackend>(Platform::CloudBackend::Options{data_.path(), "", sqlite_}));
        (void)Platform::CloudStore::DefaultInstance().SeedMissingDefaults(Platform::AssetFolder::Path("config/store"));
        settle();
        Scenes::GameScenes::Register();
        // Levels play as free boards here; the lessons' own scenarios switch them on.
        Scenes::GameScenes::SetLessons(false);
    }
    ~SceneStoreTest() override {
        sqlite_->WaitForIdle(kBound);
        Platform::MainThread::Drain();
        Platform::CloudBackend::ShutdownDefault();
        sqlite_.reset();
        Platform::MainThread::Clear();
        Platform::Reachability::SetOffline(false);
        GameManager::GameManager::instance = nullptr;
        Platform::PlayerPrefs::Reset();
        Platform::DataFolder::Set({});
    }

    void settle() {
        ASSERT_TRUE(sqlite_->WaitForIdle(kBound));
        Platform::MainThread::Drain();
    }
    void signIn() {
        (void)Platform::CloudAuth::DefaultInstance().SignInAnonymouslyAsync();
        settle();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(sqlite_->WaitForIdle(kBound)) << "the store never went idle";
            driver.advance(1);
        }
    }
    void seconds(double s) { frames(int(s * 60.0 + 0.5)); }

    // The start straight on a level, as `--level N` makes it (sign the
    // player in first): the menu scene's managers and interface come up and
    // launch the level behind the curtain.
    Board::Board* startOnLevel(int level) {
        if (auto error = Scenes::GameScenes::StartOnLevel(level)) {
            ADD_FAILURE() << *error;
            return nullptr;
        }
        Platform::SceneManager::LoadScene(Scenes::GameScenes::First());
        return waitForLevel(level);
    }
    // The game scene's board once level `level` is ready for a move, or
    // null after 20 s.
    Board::Board* waitForLevel(int level) {
        for (int i = 0; i < 60 * 20; ++i) {
            frames(1);
            if (Platform::SceneManager::GetActiveScene().name() != Scenes::GameScene::Name) continue;
            Board::Board* board = Scenes::GameScene::CurrentBoard();
            if (board && board->levelSO && board->moveCount > 0 && board->gameType == Enums::GameType::Wait) {
                return board;
            }
        }
        ADD_FAILURE() << "level " << level << " never became ready for a move";
        return nullptr;
    }

    // Frames until `done` holds, at most `maxSeconds`; tells whether it came to hold.
    bool waitFor(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < int(maxSeconds * 60) && !done(); ++i) frames(1);
        return done();
    }
    // The main menu is up: start-up has switched its first item on.
    static bool menuOpen() {
        GameManager::GameManager* gm = GameManager::GameManager::instance.get();
        return gm && !gm->mainMenuItems.empty() && gm->mainMenuItems.front() &&
               gm->mainMenuItems.front()->activeInHierarchy();
    }
    // The element named `name` under `root`, at any depth.
    static Platform::GameObject* Under(Platform::Transform* root, const std::string& name) {
        for (int i = 0; i < root->childCount(); ++i) {
            Platform::Transform* child = root->GetChild(i);
            if (child->gameObject()->name() == name) return child->gameObject();
            if (Platform::GameObject* found = Under(child, name)) return found;
        }
        return nullptr;
    }

    // A press and release at the centre of an interface element.
    void press(Platform::GameObject* target) {
        ASSERT_NE(target, nullptr);
        const Platform::Vector3 at = Platform::RectTransform::Of(target)->position();
        Platform::ScriptedInput::Press({at.x, at.y});
        frames(2);
        Platform::ScriptedInput::Release({at.x, at.y});
        frames(2);
    }

    const std::filesystem::path& dataFolder() const { return data_.path(); }
    const std::filesystem::path& storeFile() const { return sqlite_->File(); }

    // A stored document as the store tool reads it, bound by no access rule
    // (play records are write-only for the player).
    Platform::FieldMap storedDocument(const std::string& path) {
        auto read = sqlite_->Get(Platform::StoreCaller::Operator(), path);
        settle();
        return read.IsSucceeded() && read.Result().Exists() ? read.Result().ToDictionary() : Platform::FieldMap{};
    }

private:
    TempFolder data_, storeFolder_;
    std::shared_ptr<Platform::SqliteDocumentStore> sqlite_;
};

} // namespace Ostrel::Testing
