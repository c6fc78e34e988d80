#pragma once
// LevelManager: the one owner of the player's progress through the levels.
// It holds the level assets, knows which level is played and how many are
// completed (the user record's "general/uml"), and reads each level's cloud
// document ("levels", named by the level number in five digits) to hand the
// move budget to the board, the difficulty score to the smart drop, the
// difficulty class to the menu and the coin reward to the win. It also
// carries the two end-of-level button actions and the scene-load routine.
//
// A persistent manager: it serves both scenes and keeps its state across
// scene loads. Everything reaches it through its static events, attached
// while it is enabled. Level documents answer asynchronously on the main
// thread, in any order.

#include "events/LevelManagerEvents.h"
#include "platform/cloud/FieldValue.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LevelSO;

namespace Ostrel::Platform {
class Image;
class Sprite;
} // namespace Ostrel::Platform

namespace Ostrel::Level {

class LevelManager : public Platform::Component, public LevelManagerEvents {
public:
    // ---- Fields -------------------------------------------------------------
    // Completed levels: the mirror of "general/uml", and the 0-based index
    // of the newest level not yet won.
    int levelCount = 0;
    // Set in the scene, in level order: index i holds level i + 1. A level
    // whose file could not be read leaves its slot empty.
    std::vector<std::shared_ptr<LevelSO>> levels;
    // 0-based index of the level being played; kept across scene loads, so a
    // retry replays it.
    int currentLevel = 0;
    int _life = 0; // lives read by the last retry
    // Set in the scene: the main menu's Play button, its colour for the
    // difficulty classes 0 to 4, and its pictures ([1] for class 4).
    Platform::Ref<Platform::Image> mainPlayButtonImg;
    std::vector<Platform::Color> diffColor;
    std::vector<std::shared_ptr<Platform::Sprite>> mainPlaySprites;

    // ---- Level list -----------------------------------------------------------
    // Fills `levels` from the level files of a folder, each asset at the
    // index of its level number; every broken file is logged as an error.
    // Returns the number of levels read.
    int LoadLevels(const std::filesystem::path& folder);

    // ---- Button actions ---------------------------------------------------------
    // Retry after a loss: spends a life and reloads the game scene, or opens
    // the more-lives panel when neither a life nor unlimited time is left.
    void LevelFail();
    // Continue after a win: the next level at once while fewer than three
    // levels are completed, otherwise back to the menu with the life returned.
    void LevelSuccess();

    // ---- Handlers -----------------------------------------------------------------
    void HandleLevelDataLoaded(const Platform::FieldMap& userData);
    std::shared_ptr<LevelSO> SetLevel();
    int SetLevelCount();
    bool HasLevelAsset(int level) const;
    std::string SetLevelDifficulty(int data);
    void SetCurrentLevel(int levelNo);
    void ResetLevelData(int lvl);
    void SuccessEvent();
    Platform::Routine LoadGameSceneAsync(std::string scene, bool goMainMenu);
    void LoadLevelDetails(int level);
    void LoadLevelCoinAmount(int level);
    void LoadMainDetails();

    // ---- Level document answers -------------------------------------------------
    // Each gets the document's fields, an empty map for a missing document,
    // or nothing when the read failed.
    void HandleUserGameDataLoaded(int level, const std::optional<Platform::FieldMap>& levelData);
    void HandleLevelCoinCountLoaded(int level, const std::optional<Platform::FieldMap>& levelData);
    void HandleLevelDifficultyLoaded(int level, const std::optional<Platform::FieldMap>& levelData);

    // A level-document or user-record number as a 32-bit integer: whole
    // numbers as they are, fractions to the nearest (halves to even), digit
    // texts parsed. Nothing for a missing key or a value that is not such a
    // number (logged as an error naming the key).
    static std::optional<int> ReadInt(const Platform::FieldMap& fields, const std::string& key);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // A new player's record lacks "uml": written as 0 one second later.
    Platform::Routine CallDBMaxLevel();
    void SaveLevelData();
};

} // namespace Ostrel::Level
