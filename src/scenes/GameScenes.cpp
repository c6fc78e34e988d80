/*
 * Keeps the start-up choices in file-level variables and gives the scene manager one build
 * function per scene. Register resets those choices, so the setters and StartOnLevel count only
 * when called after it. StartOnLevel stores a level number, First reads it to pick the opening
 * scene, and the menu scene's builder uses it up.
 */
#include "scenes/GameScenes.h"

#include "board/BoardTemplates.h"
#include "board/LevelSO.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/device/AssetFolder.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/EventSystem.h"
#include "scenes/GameScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/StartScene.h"

#include <algorithm>

namespace Ostrel::Scenes {
using namespace Platform;

namespace {
bool developerTools = false;
int startLevel = 0; // 0: the normal start; N: the first menu scene launches level N
ShopPages::BuyProduct shopPurchase;
bool lessons = true;

void BuildMenuScene() {
    if (startLevel <= 0) {
        MainMenuScene::Build();
        return;
    }
    // Only the first menu scene: going back to the menu later is the menu.
    const int level = startLevel;
    // Cleared before the build, so the number serves once: with 7 stored, the first menu build
    // launches level 7 and the next finds 0 and builds the plain menu.
    startLevel = 0;
    MainMenuScene::BuildStartingOnLevel(level);
}
} // namespace

void GameScenes::Register(bool developer) {
    developerTools = developer;
    startLevel = 0;
    shopPurchase = nullptr;
    lessons = true;
    SceneManager::RegisterScene(StartScene::Name, &StartScene::Build);
    SceneManager::RegisterScene(MainMenuScene::Name, &BuildMenuScene);
    SceneManager::RegisterScene(GameScene::Name, &GameScene::Build);
    Engine& engine = Engine::current();
    engine.system<EventSystem>();
    // The blocker is set on the engine that is current during this call.
    engine.system<PhysicsSystem>().setPressBlocker([] { return EventSystem::IsPointerOverGameObject(); });
}

bool GameScenes::DeveloperTools() { return developerTools; }

void GameScenes::SetShopPurchase(ShopPages::BuyProduct buyProduct) { shopPurchase = std::move(buyProduct); }

const ShopPages::BuyProduct& GameScenes::ShopPurchase() { return shopPurchase; }

void GameScenes::SetLessons(bool on) { lessons = on; }

bool GameScenes::Lessons() { return lessons; }

std::optional<std::string> GameScenes::StartOnLevel(int level) {
    BoardTemplates::Register();
    const auto folder = AssetFolder::Path("levels");
    std::vector<std::string> errors; // the level list reports them when it loads
    const auto levels = LevelSO::LoadAll(folder, &errors);
    // Compares the number held in each asset, not its place in the list: with levels 1, 2 and 5
    // loaded, 3 is refused. Null entries are skipped.
    const bool found =
        std::any_of(levels.begin(), levels.end(), [level](const auto& asset) { return asset && asset->level == level; });
    if (!found) {
        return "there is no level " + std::to_string(level) + ": no readable level file in " + folder.string() +
               " has that number";
    }
    // Reached only on a match, so a refused level leaves the earlier choice untouched.
    startLevel = level;
    return std::nullopt;
}

const char* GameScenes::First() { return startLevel > 0 ? MainMenuScene::Name : StartScene::Name; }

} // namespace Ostrel::Scenes
