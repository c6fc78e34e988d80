/*
 * Chooses between the menu and the privacy panel by one stored counter, which the accept handler
 * raises and saves before it loads the menu.
 */
#include "backend/FirstOpen.h"

#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"

using Ostrel::Platform::PlayerPrefs;
using Ostrel::Platform::SceneManager;

namespace {

constexpr const char* kGameCountKey = "gameCount";
constexpr const char* kMenuScene = "MainMenu";

} // namespace

void FirstOpen::InitializeGame() {
    if (PlayerPrefs::HasKey(kGameCountKey)) {
        _gameCount = PlayerPrefs::GetInt(kGameCountKey);
    } else {
        PlayerPrefs::SetInt(kGameCountKey, _gameCount);
        PlayerPrefs::Save();
    }
    if (_gameCount != 0) {
        SceneManager::LoadScene(kMenuScene);
        return;
    }
    if (privacyPolicyPanel) privacyPolicyPanel->SetActive(true);
}

void FirstOpen::AgreePrivacyPolicy() {
    _gameCount += 1;
    // Stored and flushed before the scene change, so the acceptance is on record when the menu
    // loads: 0 becomes 1, and the next launch goes past the panel.
    PlayerPrefs::SetInt(kGameCountKey, _gameCount);
    PlayerPrefs::Save();
    if (privacyPolicyPanel) privacyPolicyPanel->SetActive(false);
    SceneManager::LoadScene(kMenuScene);
}
