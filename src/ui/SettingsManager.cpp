/*
 * Keeps the sound, music, notification and account controls in step with the "settings" group of
 * the user record. Start first applies the choices stored on the device; HandleSettingsDataLoaded
 * later replaces them with the record's. Sound and music presses and loads share one path:
 * WriteSwitch raises the cover, WriteField starts the write, and its callback updates the buttons
 * and SoundManager on success. The account buttons only change what is shown, while Restart spends
 * a life and reloads the game scene.
 */
#include "ui/SettingsManager.h"

#include "events/BoardEvents.h"
#include "events/DataBaseManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "events/TimeManagerEvents.h"
#include "events/UIManagerEvents.h"
#include "foundation/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "ui/PanelTools.h"
#include "ui/SwitchToggle.h"

#include <limits>

namespace Ostrel::Settings {
using namespace Platform;
using Sound::SoundManager;
using UserInterface::PanelTools;
using UserInterface::UIManagerEvents;

namespace {
constexpr const char* kGroup = "settings";
constexpr const char* kGameScene = "GameScene";

// A stored integer, or a value that is neither 0 nor 1 for anything else.
int StoredInt(const FieldValue& value) {
    // The smallest int stands for "not usable": callers test for 0 and 1, so it matches neither.
    if (!value.IsInteger()) return std::numeric_limits<int>::min();
    const std::int64_t v = value.AsInteger();
    // The range is checked while the value is still 64 bits wide; a bare cast would turn
    // 4294967297 into 1, which reads as switched on.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(v);
}

void RaiseMusic(bool on) {
    if (on) {
        Sound::SoundManagerEvents::onMusicOnOff.raise(true, 1.0f, 0.5f);
    } else {
        Sound::SoundManagerEvents::onMusicOnOff.raise(false, 0.0f, 0.0f);
    }
}
} // namespace

// ===== Lifecycle =====

void SettingsManager::OnEnable() {
    // First, so the record's switches are known before anything else reacts.
    DataBaseManagerEvents::OnDataLoaded.attach(this, &SettingsManager::HandleSettingsDataLoaded);
    onAppleSignIn.attach(this, &SettingsManager::SignApple);
    onAppleSignOut.attach(this, &SettingsManager::SignOutApple);
    onFacebookSignIn.attach(this, &SettingsManager::SignFacebook);
    onFacebookSignOut.attach(this, &SettingsManager::SignOutFacebook);
    OnSetNotifacationData.attach(this, &SettingsManager::SetNotifacationData);
    OnGetNotifacationData.attach(this, &SettingsManager::GetNotifacationData);
}

// Mirrors OnEnable entry for entry. A handler attached there but not detached here would still be
// called while this component is disabled.
void SettingsManager::OnDisable() {
    DataBaseManagerEvents::OnDataLoaded.detach(this, &SettingsManager::HandleSettingsDataLoaded);
    onAppleSignIn.detach(this, &SettingsManager::SignApple);
    onAppleSignOut.detach(this, &SettingsManager::SignOutApple);
    onFacebookSignIn.detach(this, &SettingsManager::SignFacebook);
    onFacebookSignOut.detach(this, &SettingsManager::SignOutFacebook);
    OnSetNotifacationData.detach(this, &SettingsManager::SetNotifacationData);
    OnGetNotifacationData.detach(this, &SettingsManager::GetNotifacationData);
}

void SettingsManager::Start() {
    // Before the record is known the device's own choices show and sound.
    const bool music = SoundManager::StoredMusicOn();
    // Applied directly rather than through MusicOn or MusicOff, so starting up writes nothing to
    // the record.
    RaiseMusic(music);
    ShowMusic(music);
    const bool sound = SoundManager::StoredSoundOn();
    ShowSound(sound);
    if (!sound) PlayerPrefs::SetInt(SoundManager::soundPrefKey, 0);
    Sound::SoundManagerEvents::onSoundOnOff.raise(sound);
    // No overlay is lowered here: this component opened none, and the
    // overlay counts its openers (lowering another's would uncover its write).
}

// ===== Sound and music =====

void SettingsManager::SoundOn() {
    // The buttons and SoundManager change only once the write has succeeded; after a failure both
    // stay as they were.
    WriteSwitch("s", true, [this] {
        ShowSound(true);
        SoundManager::SaveSoundOnOff(true);
    });
}

void SettingsManager::SoundOff() {
    WriteSwitch("s", false, [this] {
        ShowSound(false);
        SoundManager::SaveSoundOnOff(false);
    });
}

void SettingsManager::MusicOn() {
    WriteSwitch("m", true, [this] {
        ShowMusic(true);
        SoundManager::SaveMusicOnOff(true);
    });
}

void SettingsManager::MusicOff() {
    WriteSwitch("m", false, [this] {
        ShowMusic(false);
        SoundManager::SaveMusicOnOff(false);
    });
}

void SettingsManager::WriteSwitch(const std::string& field, bool on, std::function<void()> applied) {
    UIManagerEvents::OnControlDataLoadPanel.raise(true);
    // The callback owns copies of field and applied, because it may run after this call has
    // returned and its arguments are gone.
    WriteField(field, on ? 1 : 0, [field, applied = std::move(applied)](bool ok) {
        if (ok) {
            applied();
        } else {
            Log::Warning("Failed to update Settings " + field);
        }
        // The cover this switch raised comes down once, whatever the
        // outcome: a failed write offline would otherwise leave the menu
        // covered for good.
        UIManagerEvents::OnControlDataLoadPanel.raise(false);
    });
}

void SettingsManager::ShowSound(bool on) {
    // Each state has two buttons, and the on pair and the off pair always get opposite visibility.
    // An unassigned reference is skipped by Show.
    for (const Ref<Button>* shown : {&soundOn, &mainSoundOn}) PanelTools::Show(*shown, on);
    for (const Ref<Button>* shown : {&soundOff, &mainSoundOff}) PanelTools::Show(*shown, !on);
}

void SettingsManager::ShowMusic(bool on) {
    for (const Ref<Button>* shown : {&musicOn, &mainMusicOn}) PanelTools::Show(*shown, on);
    for (const Ref<Button>* shown : {&musicOff, &mainMusicOff}) PanelTools::Show(*shown, !on);
}

// ===== The record =====

void SettingsManager::HandleSettingsDataLoaded(const FieldMap& userData) {
    // The pointer returned refers into userData, so it is used only within this call; StoredInt
    // copies the number out before any write starts.
    const auto find = [&userData](const char* key) -> const FieldValue* {
        auto it = userData.find(key);
        return it == userData.end() ? nullptr : &it->second;
    };
    // The lookup key carries the "settings/" prefix, but the field name passed along does not,
    // since WriteField supplies the group separately.
    LoadAccount(find("settings/al"), "al", appleData, &SettingsManager::ShowApple, "AppleLogin");
    LoadAccount(find("settings/fl"), "fl", facebookData, &SettingsManager::ShowFacebook, "FacebookLogin");
    // The record's sound and music win over the device's and are written
    // again, each at every load.
    if (const FieldValue* sound = find("settings/s")) {
        soundData = StoredInt(*sound);
        // A stored value such as 2 matches neither test: nothing is written and the buttons keep
        // their present state.
        if (soundData == 0) SoundOff();
        if (soundData == 1) SoundOn();
    } else {
        // A record without this field counts as switched on, and the write creates it with 1.
        SoundOn();
    }
    if (const FieldValue* music = find("settings/m")) {
        musicData = StoredInt(*music);
        if (musicData == 0) MusicOff();
        if (musicData == 1) MusicOn();
    } else {
        MusicOn();
    }
    if (const FieldValue* notification = find("settings/n")) {
        // Anything but 1, including an unusable value, shows as not allowed.
        notifacationData = StoredInt(*notification);
        // Shown without notifying: a load never reaches the notification service.
        const bool allowed = notifacationData == 1;
        if (notificationToggle) notificationToggle->SetIsOnWithoutNotify(allowed);
        if (notificationSwitch) notificationSwitch->OnSwitch(allowed);
    }
}

// Serves both accounts: data refers to the member that receives the stored value, and show is the
// method that swaps that account's buttons.
void SettingsManager::LoadAccount(const FieldValue* stored, const char* field, int& data,
                                  void (SettingsManager::*show)(bool), const char* name) {
    if (stored) {
        data = StoredInt(*stored);
        // Other values are kept in data but leave the buttons alone.
        if (data == 0 || data == 1) (this->*show)(data == 1);
        return;
    }
    // A new record: not linked, written so.
    WriteField(field, 0, [this, show, failure = std::string("Failed to update Settings ") + name](bool ok) {
        if (ok) {
            (this->*show)(false);
        } else {
            Log::Warning(failure);
        }
    });
}

void SettingsManager::SetNotifacationData(int data) {
    WriteField("n", data, [this, data](bool ok) {
        if (ok) {
            // Set only after the write has succeeded, so a failed one leaves the last known value
            // in place.
            notifacationData = data;
        } else {
            Log::Warning("Failed to update Notifacation Data");
        }
    });
}

// ===== Accounts =====

void SettingsManager::ShowApple(bool linked) {
    // Exactly one of the two is asked to show: sign-out when linked, sign-in otherwise.
    PanelTools::Show(appleSignIn, !linked);
    PanelTools::Show(appleSignOut, linked);
}

void SettingsManager::ShowFacebook(bool linked) {
    PanelTools::Show(facebookSignIn, !linked);
    PanelTools::Show(facebookSignOut, linked);
}

// The buttons swap only after kAppleShowDelay, whereas the Facebook handlers swap theirs at once.
void SettingsManager::SignApple() { Invoke("CheckApple", kAppleShowDelay, [this] { CheckApple(); }); }

void SettingsManager::CheckApple() {
    ShowApple(true);
    Log::Info("Apple Login");
}

void SettingsManager::SignOutApple() { ShowApple(false); }

void SettingsManager::SignFacebook() { ShowFacebook(true); }

void SettingsManager::SignOutFacebook() { ShowFacebook(false); }

// ===== Restart =====

void SettingsManager::Restart() {
    const bool lives = TimeManagerEvents::onCurrentLife.raise() > 0;
    const bool unlimited = TimeManagerEvents::onCurrentTimeLife.raise() > 0;
    // Either source is enough: 0 lives with unlimited time left still restarts. With neither, the
    // method returns before anything is spent, written or loaded.
    if (!lives && !unlimited) return;
    TimeManagerEvents::onLifeDecrease.raise();
    TimeManagerEvents::onSaveTimeLife.raise();
    Board::BoardEvents::onWriteFinishedDataBase.raise("R");
    // Requested last, after the life and board events have been raised in the running scene.
    SceneManager::LoadScene(kGameScene);
}

// ===== Writes =====

void SettingsManager::WriteField(const std::string& field, int value, std::function<void(bool)> done) {
    // done is passed without being moved, because it is still needed below if no write comes back.
    Routine write = DataBaseManagerEvents::OnUpdateUserField.raise(kGroup, field, FieldValue(value), done);
    if (write.empty()) {
        // An empty routine has nothing to run, so failure is reported here at once. Without this,
        // WriteSwitch would never lower its cover. The test on done matters because calling an
        // empty std::function throws.
        if (done) done(false);
        return;
    }
    StartCoroutine(std::move(write));
}

} // namespace Ostrel::Settings
