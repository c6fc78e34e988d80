/*
 * Tracks how many levels the player has completed and which one is being played, and passes values
 * from the level documents to the board, the coin reward and the menu. Other systems reach it by
 * raising the events bound in OnEnable. The user record sets levelCount; a win writes the next
 * count and moves levelCount only once that write succeeds. currentLevel and the slots of levels
 * count from 0 while level numbers count from 1, so levelCount is the newest level's index and
 * levelCount + 1 its number. Documents arrive later through callbacks, which do nothing if the
 * manager is gone.
 */
#include "progression/LevelManager.h"

#include "board/LevelSO.h"
#include "events/BoardEvents.h"
#include "events/CameraManagerEvents.h"
#include "events/DataBaseManagerEvents.h"
#include "events/ItemDeliveryManagerEvents.h"
#include "events/LocalizationManagerEvents.h"
#include "events/MainMenuEvents.h"
#include "events/SmartDropEvents.h"
#include "events/SoundManagerEvents.h"
#include "events/TimeManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "events/UserManagerEvents.h"
#include "foundation/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Image.h"
#include "shared/Item.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Ostrel::Level {

using Platform::FieldMap;
using Platform::FieldValue;
using Platform::Log;
using Platform::Ref;
using Platform::Routine;
using UserInterface::UIManagerEvents;

namespace {

// Does nothing while no GameManager instance exists.
void ShowServerPanel() {
    if (auto* manager = GameManager::GameManager::instance.get()) manager->TryErrorPanel(true, Enums::ErrorType::Server);
}

// Gives nothing for NaN, infinity and values outside int, since casting such a double to int is
// undefined. The range is tested after rounding: 2.5 gives 2, 3.5 gives 4, and 3000000000 gives
// nothing.
std::optional<int> WholeNumber(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double rounded = std::nearbyint(value); // halves to even
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(rounded);
}

} // namespace

// ---------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------

void LevelManager::OnEnable() {
    DataBaseManagerEvents::OnDataLoaded.attach(this, &LevelManager::HandleLevelDataLoaded);
    onSetLevel.attach(this, &LevelManager::SetLevel);
    onSetLevelCount.attach(this, &LevelManager::SetLevelCount);
    onHasLevelAsset.attach(this, &LevelManager::HasLevelAsset);
    OnSetLevelDifficulty.attach(this, &LevelManager::SetLevelDifficulty);
    onCurrentLevel.attach(this, &LevelManager::SetCurrentLevel);
    OnResetLevelData.attach(this, &LevelManager::ResetLevelData);
    OnSuccess.attach(this, &LevelManager::SuccessEvent);
    OnLoadGameSceneAsync.attach(this, &LevelManager::LoadGameSceneAsync);
    OnLoadLevelDetails.attach(this, &LevelManager::LoadLevelDetails);
    OnLoadLevelCoinAmount.attach(this, &LevelManager::LoadLevelCoinAmount);
    OnLoadMainDetails.attach(this, &LevelManager::LoadMainDetails);
}

// Mirrors OnEnable entry by entry; a handler added to one list needs its partner in the other.
void LevelManager::OnDisable() {
    DataBaseManagerEvents::OnDataLoaded.detach(this, &LevelManager::HandleLevelDataLoaded);
    onSetLevel.detach(this, &LevelManager::SetLevel);
    onSetLevelCount.detach(this, &LevelManager::SetLevelCount);
    onHasLevelAsset.detach(this, &LevelManager::HasLevelAsset);
    OnSetLevelDifficulty.detach(this, &LevelManager::SetLevelDifficulty);
    onCurrentLevel.detach(this, &LevelManager::SetCurrentLevel);
    OnResetLevelData.detach(this, &LevelManager::ResetLevelData);
    OnSuccess.detach(this, &LevelManager::SuccessEvent);
    OnLoadGameSceneAsync.detach(this, &LevelManager::LoadGameSceneAsync);
    OnLoadLevelDetails.detach(this, &LevelManager::LoadLevelDetails);
    OnLoadLevelCoinAmount.detach(this, &LevelManager::LoadLevelCoinAmount);
    OnLoadMainDetails.detach(this, &LevelManager::LoadMainDetails);
}

// ---------------------------------------------------------------------------
// Level list
// ---------------------------------------------------------------------------

int LevelManager::LoadLevels(const std::filesystem::path& folder) {
    // Reads the files first and then rebuilds the list from nothing, so a slot from an earlier
    // load does not survive. Returns how many files were placed, which can differ from the size of
    // the list because of gaps.
    std::vector<std::string> errors;
    std::vector<std::shared_ptr<LevelSO>> read = LevelSO::LoadAll(folder, &errors);
    for (const std::string& error : errors) Log::Error(error);

    levels.clear();
    int count = 0;
    for (auto& asset : read) {
        if (!asset) continue;
        // The list is sized by the highest number: one beyond the level
        // documents' five digits would ask for billions of slots.
        if (asset->level < 1 || asset->level > LevelSO::kMaxLevel) {
            Log::Error("Level file with level number " + std::to_string(asset->level) + " left out");
            continue;
        }
        const auto index = static_cast<std::size_t>(asset->level - 1);
        // Grows the list just far enough and leaves null in the gaps: level 7 read into an empty
        // list makes seven slots, with 0 to 5 null until their files come. This is why readers of
        // the list test the slot as well as the range. A later file with the same number takes
        // over the slot.
        if (levels.size() <= index) levels.resize(index + 1);
        levels[index] = std::move(asset);
        ++count;
    }
    return count;
}

std::shared_ptr<LevelSO> LevelManager::SetLevel() {
    // The bounds are tested before the slot is read, so the order of these conditions matters.
    // currentLevel 4 reads slot 4, which holds level number 5, hence the + 1 in the message.
    if (currentLevel < 0 || currentLevel >= static_cast<int>(levels.size()) ||
        !levels[static_cast<std::size_t>(currentLevel)]) {
        Log::Error("No level asset for level " + std::to_string(currentLevel + 1));
        return nullptr;
    }
    return levels[static_cast<std::size_t>(currentLevel)];
}

int LevelManager::SetLevelCount() { return levelCount; }

// Takes a level number counted from 1, unlike currentLevel: 5 looks in slot 4, and 0 is false.
// Gaps in the list also give false, and nothing is logged.
bool LevelManager::HasLevelAsset(int level) const {
    return level >= 1 && level <= static_cast<int>(levels.size()) && levels[static_cast<std::size_t>(level - 1)];
}

// The value is used as an index from 0, both into levels and against levelCount.
void LevelManager::SetCurrentLevel(int levelNo) { currentLevel = levelNo; }

// Changes the count in memory only; nothing is written to the store here.
void LevelManager::ResetLevelData(int lvl) { levelCount = lvl; }

// ---------------------------------------------------------------------------
// Completed-level count
// ---------------------------------------------------------------------------

std::optional<int> LevelManager::ReadInt(const FieldMap& fields, const std::string& key) {
    // A missing key gives nothing without a message, so callers can treat a field as optional. A
    // key that is present but unusable also gives nothing, but is logged below.
    const auto found = fields.find(key);
    if (found == fields.end()) return std::nullopt;
    const FieldValue& value = found->second;
    std::optional<int> number;
    if (value.IsInteger()) {
        const std::int64_t whole = value.AsInteger();
        // Checked before narrowing, so a large 64-bit value is refused instead of being cut down
        // to a wrong int.
        if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())
            number = static_cast<int>(whole);
    } else if (value.IsDouble()) {
        number = WholeNumber(value.AsDouble());
    } else if (value.IsText()) {
        const std::string& text = value.AsText();
        double parsed = 0.0;
        // The parse must use up the whole text: "12" gives 12 and "7.5" rounds to 8, while
        // "12abc", " 12" and an empty text are refused. from_chars ignores the locale, so the
        // decimal point is a dot on every device.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty()) number = WholeNumber(parsed);
    }
    if (!number) Log::Error("Level data field \"" + key + "\" is not a number: " + value.ToText());
    return number;
}

void LevelManager::HandleLevelDataLoaded(const FieldMap& userData) {
    if (userData.find("general/uml") != userData.end()) {
        // A stored count that is not a number is reported and left alone,
        // rather than written over with 0.
        if (const auto count = ReadInt(userData, "general/uml")) levelCount = *count;
        return;
    }
    // Reached only when the record has no count at all; the starting value 0 is then written.
    StartCoroutine(CallDBMaxLevel());
}

Routine LevelManager::CallDBMaxLevel() {
    co_await Platform::WaitForSeconds{1.0f};
    // The answer may come after this component is gone, so the callback tests the Ref before
    // touching levelCount. The play event is raised on success either way, and not after a failed
    // write.
    Ref<LevelManager> self(this);
    Routine write = DataBaseManagerEvents::OnUpdateUserField.raise("general", "uml", FieldValue(0), [self](bool ok) {
        if (!ok) {
            Log::Error("Failed to update level data");
            return;
        }
        Log::Info("Level Data Updated");
        if (self) self->levelCount = 0;
        MainMenu::MainMenuEvents::OnPlay.raise();
    });
    StartCoroutine(std::move(write));
}

// currentLevel is an index and levelCount a count, so they are equal exactly on the first level
// not yet completed: with 4 levels done, index 4 is level 5. Winning index 2 again then leaves the
// count at 4.
void LevelManager::SuccessEvent() {
    // Only the newest level's win moves the count on; a replay changes nothing.
    if (currentLevel != levelCount) return;
    SaveLevelData();
}

void LevelManager::SaveLevelData() {
    Ref<LevelManager> self(this);
    // Worked out once and captured by value. With levelCount 4 this writes 5, and levelCount stays
    // 4 until the store confirms, so a repeated win event before the answer writes 5 again rather
    // than 6. After a failure the level still counts as the newest and can be won again.
    const int next = levelCount + 1;
    Routine write = DataBaseManagerEvents::OnUpdateUserField.raise("general", "uml", FieldValue(next), [self, next](bool ok) {
        if (!ok) {
            Log::Error("Failed to update level data");
            return;
        }
        Log::Info("Level Data Updated");
        // The count the store now holds, even if another win came in between.
        if (self) self->levelCount = next;
    });
    StartCoroutine(std::move(write));
}

// ---------------------------------------------------------------------------
// Level documents
// ---------------------------------------------------------------------------

void LevelManager::LoadLevelDetails(int level) {
    // The level number travels with the callback so that messages name the level asked for.
    Ref<LevelManager> self(this);
    DataBaseManagerEvents::OnDBGetLevelData.raise(level, [self, level](std::optional<FieldMap> levelData) {
        if (self) self->HandleUserGameDataLoaded(level, levelData);
    });
}

void LevelManager::HandleUserGameDataLoaded(int level, const std::optional<FieldMap>& levelData) {
    // The board takes no move before its move count arrives, so a level
    // without one would sit waiting for ever: say so instead.
    const std::optional<int> moves = levelData ? ReadInt(*levelData, "mC") : std::nullopt;
    if (!moves) {
        Log::Error("No move count for level " + std::to_string(level) +
                   (levelData ? ": the level document has no \"mC\"" : ": the level document could not be read"));
        ShowServerPanel();
    } else {
        Board::BoardEvents::OnLoadMoveCount.raise(*moves);
    }
    // The move count is reported first because it covers the unread document too; past this line
    // levelData can be dereferenced. The difficulty score is optional and is sent even when the
    // move count was missing.
    if (!levelData) return;
    if (const auto score = ReadInt(*levelData, "dS")) {
        SmartDropEvents::OnSmartLevelDifficultyScore.raise(static_cast<float>(*score));
    }
}

void LevelManager::LoadLevelCoinAmount(int level) {
    Ref<LevelManager> self(this);
    DataBaseManagerEvents::OnDBGetLevelData.raise(level, [self, level](std::optional<FieldMap> levelData) {
        if (self) self->HandleLevelCoinCountLoaded(level, levelData);
    });
}

// A failure here is only logged, with no error panel.
void LevelManager::HandleLevelCoinCountLoaded(int level, const std::optional<FieldMap>& levelData) {
    if (!levelData) {
        Log::Error("The coin reward of level " + std::to_string(level) + " could not be read");
        return;
    }
    const auto amount = ReadInt(*levelData, "cC");
    if (!amount) return;
    // The same amount goes to the animation, the coin balance and the delivery queue. The returns
    // above come before all three, so a missing or unreadable amount sends none of them.
    UIManagerEvents::OnRewardCoinAnim.raise(*amount);
    User::UserManagerEvents::OnAddCoinsNoVisual.raise(*amount);
    // Behind the star the board queued first.
    ItemDeliveryManagerEvents::OnInsertItemDelivery.raise(std::make_shared<Item>(Enums::Items::Coin, *amount), 1);
}

void LevelManager::LoadMainDetails() {
    Ref<LevelManager> self(this);
    // The next level to play, counted from 1. It is fixed at the request, so a count that changes
    // before the answer does not alter the level named in the warning.
    const int level = levelCount + 1;
    DataBaseManagerEvents::OnDBGetLevelData.raise(level, [self, level](std::optional<FieldMap> levelData) {
        if (self) self->HandleLevelDifficultyLoaded(level, levelData);
    });
}

void LevelManager::HandleLevelDifficultyLoaded(int level, const std::optional<FieldMap>& levelData) {
    if (!levelData) {
        Log::Warning("The difficulty of level " + std::to_string(level) + " could not be read");
        return;
    }
    const auto difficulty = ReadInt(*levelData, "lD");
    if (!difficulty) return;
    // This event hands back a routine, which runs on this component.
    StartCoroutine(UIManagerEvents::OnShowLevelDifficulty.raise(*difficulty));
}

// Styles the play button and returns the difficulty text in one call. Codes 1 to 3 change the
// colour and have a text; 4 changes colour and picture but has none; any other code falls back to
// colour 0 and picture 0, which undoes an earlier style.
std::string LevelManager::SetLevelDifficulty(int data) {
    std::size_t colour = 0;
    std::size_t picture = 0;
    std::string key;
    switch (data) {
    case 1: colour = 1; key = "hard"; break;
    case 2: colour = 2; key = "veryHard"; break;
    case 3: colour = 3; key = "superHard"; break;
    case 4: colour = 4; picture = 1; break;
    default: break;
    }
    if (mainPlayButtonImg) {
        // The colour and picture lists are filled elsewhere, so each index is checked; a list that
        // is too short leaves that part of the button as it was.
        if (colour < diffColor.size()) mainPlayButtonImg->setColor(diffColor[colour]);
        if (picture < mainPlaySprites.size()) mainPlayButtonImg->setSprite(mainPlaySprites[picture]);
    }
    if (key.empty()) return "";
    return LocalizationManagerEvents::OnGetDescriptionText.raise(key);
}

// ---------------------------------------------------------------------------
// Button actions and the scene load
// ---------------------------------------------------------------------------

void LevelManager::LevelFail() {
    // The retry is refused only when both values are used up: 0 lives with 120 of timed life left
    // still goes on. The test comes before the decrease, so the last life can be spent on this
    // retry.
    _life = TimeManagerEvents::onCurrentLife.raise();
    if (TimeManagerEvents::onCurrentTimeLife.raise() <= 0 && _life <= 0) {
        UIManagerEvents::OnSetMoreLivesPanel.raise(true);
        return;
    }
    TimeManagerEvents::onLifeDecrease.raise();
    UIManagerEvents::onFailPanel.raise(false);
    // Opens the loading panel that LoadGameSceneAsync closes once the scene is in.
    UIManagerEvents::OnSceneLoadPanel.raise(true, false);
    UIManagerEvents::OnSetDuckEnableded.raise(false);
    StartCoroutine(LoadGameSceneAsync("GameScene", false));
}

void LevelManager::LevelSuccess() {
    // levelCount is the confirmed count, so with fewer than 3 levels stored the next play starts
    // directly; from 3 on, the music change and the life event are raised instead.
    if (levelCount < 3) {
        MainMenu::MainMenuEvents::OnPlay.raise();
        UIManagerEvents::onSuccessPanel.raise(false, true);
    } else {
        Sound::SoundManagerEvents::OnSceneMusicPass.raise(0, 1.0f);
        UIManagerEvents::onSuccessPanel.raise(false, false);
        TimeManagerEvents::onSuccessLifeData.raise();
    }
    Sound::SoundManagerEvents::OnPlayWinSFX.raise(false);
}

// Runs on whoever started it and reads nothing of this manager.
Routine LevelManager::LoadGameSceneAsync(std::string scene, bool goMainMenu) {
    co_await Platform::WaitForSeconds{0.3f};
    Sound::SoundManagerEvents::OnGeneratorWashSFX.raise(false);
    Platform::AsyncOperation load = Platform::SceneManager::LoadSceneAsync(scene);
    while (!load.isDone()) co_await Platform::NextFrame{};
    UIManagerEvents::OnSceneLoadPanel.raise(false, goMainMenu);
    // Looked up after the load, not held across the waits, and may be null. The main camera event
    // is raised even then.
    auto* manager = GameManager::GameManager::instance.get();
    if (goMainMenu) {
        if (manager) manager->SetAreas(true);
        Cam::CameraManagerEvents::OnSetMainSceneCamera.raise();
    } else if (manager) {
        manager->SetAreas(false);
    }
}

} // namespace Ostrel::Level
