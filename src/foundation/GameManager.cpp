/*
 * Holds the start until the device is reachable and runs the panels, object switches and
 * single-field writes that other subsystems rely on. Awake switches the managers and the backend
 * off, then Start enters StartGameMaanger, which reschedules itself while offline and switches the
 * backend on once online. The managers wait for OnSetManagers and the menu items for OnStartMenu.
 * While offline, two delayed calls run side by side: the start retry and the poll that closes the
 * connectivity panels. The administrator tools send each value through WriteField, which raises
 * OnResetValue before the caller's own follow-up.
 */
#include "foundation/GameManager.h"

#include "events/AdminManagerEvents.h"
#include "events/DailySpinEvents.h"
#include "events/DataBaseManagerEvents.h"
#include "events/LevelManagerEvents.h"
#include "events/TimeManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Reachability.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/Tween.h"

namespace Ostrel::GameManager {

using Platform::FieldValue;
using Platform::GameObject;
using Platform::Log;
using Platform::Object;
using Platform::PlayerPrefs;
using Platform::Reachability;
using Platform::Ref;
using UserInterface::UIManagerEvents;

namespace {

constexpr const char* kStartStep = "StartGameMaanger";
// CancelInvoke finds the poll by this text, so scheduling and cancelling must use the same key.
constexpr const char* kReachabilityCheck = "CheckInternetConnection";
constexpr const char* kGameCountKey = "gameCount";
constexpr float kRetrySeconds = 5.0f;

// An empty reference is skipped, so a scene may leave out a panel or holder without breaking the
// steps that switch it.
void SetActive(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// Reads the object's own flag, not its parents': a panel left active inside a hidden frame still
// counts as shown. A missing panel counts as not shown.
bool IsShown(const Ref<GameObject>& object) { return object && object->activeSelf(); }

void DestroyObject(const Ref<GameObject>& object) {
    if (object) Object::Destroy(object.get());
}

void KeepAcrossLoads(const Ref<GameObject>& object) {
    if (object) Object::DontDestroyOnLoad(object.get());
}

} // namespace

// ===== Lifecycle =====

void GameManager::Awake() {
    SetActive(managers, false);
    SetActive(backendHolder, false);
}

void GameManager::OnEnable() {
    OnStartMenu.attach(this, &GameManager::SetGameStart);
    OnSetManagers.attach(this, &GameManager::SetManagers);
    OnSetLevelTreeMap.attach(this, &GameManager::SetLevelTreeMap);
}

void GameManager::OnDisable() {
    OnStartMenu.detach(this, &GameManager::SetGameStart);
    OnSetManagers.detach(this, &GameManager::SetManagers);
    OnSetLevelTreeMap.detach(this, &GameManager::SetLevelTreeMap);
}

void GameManager::Start() { StartGameMaanger(); }

// ===== Start =====

void GameManager::StartGameMaanger() {
    if (!Reachability::IsReachable()) {
        TryErrorPanel(true, Enums::ErrorType::Network);
        // Nothing below the return has run on an offline pass, so the retry takes the step from
        // the top without repeating any set-up.
        Invoke(kStartStep, kRetrySeconds, [this] { StartGameMaanger(); });
        return;
    }

    // This test follows the reachability test, so a later copy loaded while offline shows its own
    // network panel and retries before it gives way.
    if (instance && instance.get() != this) {
        // The menu scene was loaded again: the first manager stays in charge.
        UIManagerEvents::onGameMenu.raise(false);
        UIManagerEvents::onMainMenu.raise(true);
        // These are the copy's own references; the objects kept across loads belong to the manager
        // in `instance`.
        DestroyObject(canvas);
        DestroyObject(areaHolder);
        DestroyObject(levelTreeMap);
        Object::Destroy(gameObject());
        return;
    }

    if (PlayerPrefs::HasKey(kGameCountKey)) {
        _gameCount = PlayerPrefs::GetInt(kGameCountKey);
    } else {
        PlayerPrefs::SetInt(kGameCountKey, _gameCount);
        PlayerPrefs::Save();
    }
    // Starting the game leaves the count alone, so the panel returns on every start until the
    // player accepts: a stored 0 shows it, a stored 1 does not.
    if (_gameCount == 0) SetActive(privacyPolicyPanel, true);

    SetActive(backendHolder, true);
    Platform::Tween::SetCapacity(1000, 100);

    instance = this;
    Object::DontDestroyOnLoad(gameObject());
    KeepAcrossLoads(canvas);
    KeepAcrossLoads(areaHolder);
    KeepAcrossLoads(levelTreeMap);
}

void GameManager::AgreePrivacyPolicy() {
    _gameCount += 1;
    // The count is saved before the panel closes, so the acceptance does not depend on a later
    // save.
    PlayerPrefs::SetInt(kGameCountKey, _gameCount);
    PlayerPrefs::Save();
    SetActive(privacyPolicyPanel, false);
}

// ===== Start-up chain =====

void GameManager::SetManagers() { SetActive(managers, true); }

void GameManager::SetGameStart() {
    for (const Ref<GameObject>& item : mainMenuItems) SetActive(item, true);
    UIManagerEvents::OnSceneLoadPanel.raise(false, false);
    DailySpinEvents::OnCheckSpinAvailability.raise(false);
}

// The level tree map follows the menu side: hidden with the main menu,
// back when the menu scene returns (its drum shows only while its panel is open).
void GameManager::SetLevelTreeMap(bool value) { SetActive(levelTreeMap, value); }

void GameManager::SetAreas(bool isActiveted) { SetActive(areaHolder, isActiveted); }

// ===== Error panels =====

void GameManager::TryErrorPanel(bool value, Enums::ErrorType errorType) {
    SetActive(errorPanel, value);
    // Hiding ignores the error type and also ends the poll, which would have nothing left to
    // close. The start retry has its own key and goes on.
    if (!value) {
        SetActive(networkPanel, false);
        SetActive(serverPanel, false);
        SetActive(noInternetPanel, false);
        CancelInvoke(kReachabilityCheck);
        return;
    }
    // Reachability says nothing about the server, so this branch starts no poll and leaves a
    // running one alone.
    if (errorType == Enums::ErrorType::Server) {
        SetActive(serverPanel, true);
        return;
    }
    // Any type other than Server and NoInternet ends up on the network panel.
    const Ref<GameObject>& panel = errorType == Enums::ErrorType::NoInternet ? noInternetPanel : networkPanel;
    // A repeated report while the panel is up stops here, so the poll keeps its rhythm: reports at
    // 0 s and 2 s still give checks at 0, 5 and 10 s.
    if (IsShown(panel)) return;
    SetActive(panel, true);
    // One poll serves both connectivity panels.
    CancelInvoke(kReachabilityCheck);
    // With no initial delay, a panel raised while the device is reachable is closed by the very
    // first check.
    InvokeRepeating(kReachabilityCheck, 0.0f, kRetrySeconds, [this] { CheckInternetConnection(); });
}

void GameManager::ShowWriteFailurePanel() {
    if (Reachability::IsReachable()) return;
    TryErrorPanel(true, Enums::ErrorType::NoInternet);
}

void GameManager::CloseServerPanel() {
    SetActive(serverPanel, false);
    if (!IsShown(networkPanel) && !IsShown(noInternetPanel)) SetActive(errorPanel, false);
}

void GameManager::CheckInternetConnection() {
    Log::Info("Internet Check");
    if (!Reachability::IsReachable()) return;
    // The server panel keeps its own state, and the frame it stands in.
    if (!IsShown(serverPanel)) SetActive(errorPanel, false);
    // Both panels are cleared because one can open while the other is still up; the poll they
    // share then ends with them.
    SetActive(networkPanel, false);
    SetActive(noInternetPanel, false);
    CancelInvoke(kReachabilityCheck);
}

// ===== Administrator tools =====

bool GameManager::IsSignedInAdmin(const char* operation) const {
    // Both tools ask here before their first write, so a refusal leaves the store untouched.
    if (Admin::AdminManagerEvents::OnIsSignedInAdmin.raise()) return true;
    Log::Warning(std::string(operation) + " refused: the signed-in user is not an administrator");
    return false;
}

// The completion holds its own copies of the names and the value, because it may run after the
// caller's strings are gone.
void GameManager::WriteField(const std::string& group, const std::string& field, FieldValue value,
                             std::function<void(bool)> done) {
    // Owners hear of every reset value that reached the store.
    auto onComplete = [group, field, value, done = std::move(done)](bool ok) {
        if (ok) OnResetValue.raise(group, field, value);
        if (done) done(ok);
    };
    StartCoroutine(DataBaseManagerEvents::OnUpdateUserField.raise(group, field, value, std::move(onComplete)));
}

namespace {

// Logs `success` (when given) on success and `failure` otherwise.
std::function<void(bool)> Report(std::string success, std::string failure) {
    // The returned function owns both texts, so they last until the write reports back.
    return [success = std::move(success), failure = std::move(failure)](bool ok) {
        if (ok) {
            if (!success.empty()) Log::Info(success);
        } else {
            Log::Error(failure);
        }
    };
}

} // namespace

void GameManager::ResetData() {
    if (!IsSignedInAdmin("ResetData")) return;

    // Goes out before the first write starts, so listeners hear of the reset as a whole before any
    // OnResetValue for a single field.
    OnResetData.raise();

    // Each field is a separate write: one that fails logs its own error and does not stop the
    // rest. The level, coin and star events wait for success, so they do not announce a value the
    // store refused.
    WriteField("general", "uml", 0, [](bool ok) {
        if (ok) {
            Level::LevelManagerEvents::OnResetLevelData.raise(0);
        } else {
            Log::Error("Failed to update level data");
        }
    });
    WriteField("spin", "uskc", 1, Report("", "Failed to update Spin Key Count"));
    WriteField("general", "coin", 2000, [](bool ok) {
        if (ok) {
            UIManagerEvents::OnCoinText.raise(2000);
            Log::Info("Coin Added");
        } else {
            Log::Error("Failed to update General Coin");
        }
    });
    WriteField("general", "star", 0, [](bool ok) {
        if (ok) {
            UIManagerEvents::OnStarText.raise(0);
        } else {
            Log::Error("Failed to update General Star");
        }
    });
    WriteField("booster", "ubbc", 3, Report("Booster BigBomb data updated", "Failed to update Booster BigBomb "));
    WriteField("booster", "ubc", 3, Report("Booster Bomb data updated", "Failed to update Booster Bomb "));
    WriteField("booster", "urc", 3, Report("Booster Rocket data updated", "Failed to update Booster Rocket "));
    WriteField("joker", "uhc", 3, Report("", "Failed to update Joker Hammer"));
    WriteField("joker", "uvrc", 3, Report("", "Failed to update Joker Vertical Rocket"));
    WriteField("joker", "uhrc", 3, Report("", "Failed to update Joker Horizontal Rocket"));
    WriteField("joker", "ushufflec", 3, Report("", "Failed to update Joker Shuffle"));
    WriteField("joker", "usc", 3, Report("", "Failed to update Joker Slide"));
    WriteField("general", "life", 5, Report("", "Failed to update life data"));
    WriteField("general", "ap", "00-1000000000", Report("", "Failed to update area progress data"));

    // Raised without waiting for the life write above, and whatever its outcome.
    TimeManagerEvents::OnUpdateMaxLife.raise(5);

    // The writes go on: this manager survives the reload.
    Platform::SceneManager::ReloadActiveScene();
}

void GameManager::TestLevel() {
    if (!IsSignedInAdmin("TestLevel")) return;
    // No scene reload follows here, unlike in ResetData; the level event alone passes the new
    // value on.
    WriteField("general", "uml", 55, [](bool ok) {
        if (ok) {
            Level::LevelManagerEvents::OnResetLevelData.raise(55);
        } else {
            Log::Error("Failed to update level data");
        }
    });
}

} // namespace Ostrel::GameManager
