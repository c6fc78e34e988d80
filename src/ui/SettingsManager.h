#pragma once
// SettingsManager: the settings controls of both scenes: the sound and music
// switches of the main menu's settings page and of the level's fly-out, the
// Apple and social-network account buttons, the notification toggle and
// the fly-out's restart.
//
// The player's choices live in the record's "settings" group ("s", "m",
// "al", "fl", "n"); sound and music are mirrored in the device preferences
// ("Sound", "Music"), which is what the switches show until the record has
// been read. A switch changes what is heard, shown and kept only once its
// cloud write has succeeded; it covers the interface with the data-load
// overlay meanwhile and lifts its own cover whatever the outcome.
//
// It sits on the interface kept across scene loads, so it serves both scenes.

#include "events/SettingsManagerEvents.h"
#include "platform/cloud/FieldValue.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <functional>
#include <string>

namespace Ostrel::Platform {
class Button;
class Toggle;
} // namespace Ostrel::Platform

namespace Ostrel::Settings {

class SwitchToggle;

class SettingsManager : public Platform::Component, public SettingsManagerEvents {
public:
    // ---- Set in the scene: the level's fly-out pairs (one of each pair shows) ----------
    Platform::Ref<Platform::Button> soundOn, soundOff, musicOn, musicOff;
    // ---- Set in the scene: the main menu's settings page ----------------------------------
    Platform::Ref<Platform::Button> mainSoundOn, mainSoundOff, mainMusicOn, mainMusicOff;
    Platform::Ref<Platform::GameObject> appleSignIn, appleSignOut;
    Platform::Ref<Platform::Button> facebookSignIn, facebookSignOut;
    // Shows the stored permission; its own changes belong to the
    // notification service.
    Platform::Ref<Platform::Toggle> notificationToggle;
    Platform::Ref<SwitchToggle> notificationSwitch; // the toggle's animated look

    // ---- Loaded from the record ---------------------------------------------------------
    int soundData = 1;
    int musicData = 1;
    int appleData = 0;
    int facebookData = 0;
    int notifacationData = 0;

    // Seconds from the Apple link report to the sign-out button.
    static constexpr float kAppleShowDelay = 1.0f;

    // ---- Button operations ---------------------------------------------------------------
    void SoundOn();
    void SoundOff();
    void MusicOn();
    void MusicOff();
    // A level starts again at once, for a life (or while unlimited lives run).
    void Restart();

    // ---- Handlers ------------------------------------------------------------------------
    void HandleSettingsDataLoaded(const Platform::FieldMap& userData);
    void SignApple();
    void SignOutApple();
    void SignFacebook();
    void SignOutFacebook();
    void SetNotifacationData(int data);
    int GetNotifacationData() const { return notifacationData; }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    // The shown halves of the switch pairs, in both scenes' menus.
    void ShowSound(bool on);
    void ShowMusic(bool on);
    void ShowApple(bool linked);
    void ShowFacebook(bool linked);
    // "settings/s" or "settings/m" written under the data-load overlay.
    void WriteSwitch(const std::string& field, bool on, std::function<void()> applied);
    void CheckApple();
    // "al" or "fl": the stored link shown, or 0 written for a new record
    // (its failure logged as "Failed to update Settings <name>").
    void LoadAccount(const Platform::FieldValue* stored, const char* field, int& data,
                     void (SettingsManager::*show)(bool), const char* name);
    // One single-field write of "settings" run here; `done` hears the outcome
    // (false at once when no data layer listens).
    void WriteField(const std::string& field, int value, std::function<void(bool)> done);
};

} // namespace Ostrel::Settings
