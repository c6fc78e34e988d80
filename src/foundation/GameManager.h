#pragma once
// GameManager: the persistent root of the menu scene. It holds the start back
// until the internet is reachable (trying again every 5 s), shows the privacy
// policy on the first run, switches the backend on, and keeps itself, its
// canvas, the area holder and the level tree map across scene loads. It owns
// the error panel service every subsystem uses for network and server
// trouble, switches the managers on once the user record is read, and opens
// the main menu when start-up ends.
//
// The one singleton of the game: the first manager that starts online becomes
// `instance`; a later copy (the menu scene loaded again) hands the interface
// back to the main menu and destroys itself with its three objects.
//
// Also carries the administrator tools bound to buttons (full reset, jump to
// level 55); both refuse unless the signed-in user is an administrator.

#include "events/GameManagerEvents.h"
#include "platform/cloud/FieldValue.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "shared/Enums.h"

#include <functional>
#include <string>
#include <vector>

namespace Ostrel::GameManager {

class GameManager : public Platform::Component, public GameManagerEvents {
public:
    // ---- Fields -------------------------------------------------------------
    // The first manager that passed the start step; empty before (and once it
    // is gone).
    static inline Platform::Ref<GameManager> instance;

    // Set in the scene.
    Platform::Ref<Platform::GameObject> managers;      // off until the user record is read
    Platform::Ref<Platform::GameObject> areaHolder;    // kept across scene loads
    Platform::Ref<Platform::GameObject> levelTreeMap;  // kept across scene loads
    Platform::Ref<Platform::GameObject> backendHolder; // off until the start step passes online
    Platform::Ref<Platform::GameObject> canvas;        // error and privacy panels; kept
    Platform::Ref<Platform::GameObject> privacyPolicyPanel;
    std::vector<Platform::Ref<Platform::GameObject>> mainMenuItems;
    Platform::Ref<Platform::GameObject> errorPanel; // frame of the three panels below
    Platform::Ref<Platform::GameObject> networkPanel;
    Platform::Ref<Platform::GameObject> serverPanel;
    Platform::Ref<Platform::GameObject> noInternetPanel;
    Platform::Ref<Platform::GameObject> leoadingPanel; // unused
    // This manager's copy of the preference "gameCount".
    int _gameCount = 0;

    // ---- Start ----------------------------------------------------------------
    // Offline: network panel and another try in 5 s. Online: the first manager
    // runs the privacy gate, switches the backend on and persists; a later one
    // destroys itself.
    void StartGameMaanger();
    // The privacy panel's accept button.
    void AgreePrivacyPolicy();

    // ---- Services to the other subsystems ------------------------------------
    // Shows (value true) the frame and the panel of the type, or hides them
    // all. A network or no-internet panel that was not showing starts the
    // reachability poll: at once, then every 5 s, until the device is online.
    void TryErrorPanel(bool value, Enums::ErrorType errorType);
    // A write the player waited for has failed: the no-internet panel when
    // the device is offline. Online the data layer has shown the server panel.
    void ShowWriteFailurePanel();
    // The server panel's button: closes that panel, and the frame only when
    // no other panel in it is still showing.
    void CloseServerPanel();
    // Shows or hides the area holder after a scene load.
    void SetAreas(bool isActiveted);

    // ---- Administrator tools (buttons) ---------------------------------------
    // Puts the player's record back to a new player's values and reloads the
    // scene; the writes go on across the reload.
    void ResetData();
    // Sets the player's level to 55.
    void TestLevel();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void SetGameStart();
    void SetManagers();
    void SetLevelTreeMap(bool value);
    void CheckInternetConnection();

    bool IsSignedInAdmin(const char* operation) const;
    // One single-field write run on this manager; `done` gets the outcome.
    void WriteField(const std::string& group, const std::string& field, Platform::FieldValue value,
                    std::function<void(bool)> done);
};

} // namespace Ostrel::GameManager
