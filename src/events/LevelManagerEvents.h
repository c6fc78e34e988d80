#pragma once
// LevelManagerEvents: the static events of LevelManager, which derives from this struct (so
// LevelManager::X and LevelManagerEvents::X name one event).

#include "platform/core/Routine.h"
#include "platform/event/Event.h"

#include <memory>
#include <string>

class LevelSO;

namespace Ostrel::Level {

struct LevelManagerEvents {
    // ---- Events -------------------------------------------------------------
    // The level asset of the current level (null when the index has none).
    using GameSetLevel = Platform::Event<std::shared_ptr<LevelSO>()>;
    static inline GameSetLevel onSetLevel;
    // The completed-level count.
    using GameSetLevelCount = Platform::Event<int()>;
    static inline GameSetLevelCount onSetLevelCount;
    // Whether a level file of that 1-based level is shipped: the menu shows
    // the coming-soon panel instead of a pre-level panel that could not start.
    using GameHasLevelAsset = Platform::Event<bool(int level)>;
    static inline GameHasLevelAsset onHasLevelAsset;
    // Recolours the Play button for difficulty class data and answers the
    // level label's text ("" for classes without one).
    using GameSetLevelDifficulty = Platform::Event<std::string(int data)>;
    static inline GameSetLevelDifficulty OnSetLevelDifficulty;
    // The menu launches a level: its 0-based index.
    using GameCurrentLevel = Platform::Event<void(int levelNo)>;
    static inline GameCurrentLevel onCurrentLevel;
    // The developer tools wrote "general/uml": the level count becomes lvl.
    using GameResetLevelData = Platform::Event<void(int lvl)>;
    static inline GameResetLevelData OnResetLevelData;
    // The board's win, first step: counts the win of the newest level.
    using GameSuccess = Platform::Event<void()>;
    static inline GameSuccess OnSuccess;
    // The scene-load routine; the raiser runs it on itself.
    using GameLoadGameSceneAsync = Platform::Event<Platform::Routine(std::string sceneName, bool isGoMainMenu)>;
    static inline GameLoadGameSceneAsync OnLoadGameSceneAsync;
    // Reads the level document of that 1-based level; its "mC" comes back
    // through Board.OnLoadMoveCount and its "dS" to the smart drop.
    using GameLoadLevelDetails = Platform::Event<void(int level)>;
    static inline GameLoadLevelDetails OnLoadLevelDetails;
    // Reads the document for the win's coin reward ("cC").
    using GameLoadLevelCoinAmount = Platform::Event<void(int level)>;
    static inline GameLoadLevelCoinAmount OnLoadLevelCoinAmount;
    // Reads the next new level's document for the menu's difficulty label.
    using GameLoadMainDetails = Platform::Event<void()>;
    static inline GameLoadMainDetails OnLoadMainDetails;
};

} // namespace Ostrel::Level
