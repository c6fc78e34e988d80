#pragma once
// SoundManager: owns every sound of the game (the two music tracks, the
// board's cues, the joker and interface sounds) and the player's sound and
// music switches. Nobody calls it directly: sounds are asked for through its
// static events, which the one SoundManager handles while it is enabled.
//
// An entry plays either directly (its own source restarts: one voice per
// entry) or as a one-shot copy (a new source on this object with the entry's
// clip, volume and pitch, removed after the clip's length in game time, so
// copies overlap). The sound switch only decides whether new sounds start;
// it never stops or mutes the catalogue's own sources. Music fades are
// tweens on game time with the default ease.

#include "events/SoundManagerEvents.h"
#include "foundation/Noise.h"
#include "platform/core/Component.h"
#include "shared/Enums.h"

#include <string_view>
#include <vector>

namespace Ostrel::Sound {

class SoundManager : public Platform::Component, public SoundManagerEvents {
public:
    // ---- Catalogue (filled by SoundCatalogue) ------------------------------------
    // 0 the in-game track, 1 the main-menu track.
    std::vector<Noise> musicSound;
    // Kept for designers; nothing plays from it.
    std::vector<Noise> buttonSound;
    // 0 whoosh, 2 big-bomb whoosh.
    std::vector<Noise> commonSound;
    // 0 toothbrush, 1 shower, 2 shuffle.
    std::vector<Noise> jokerSound;
    // 0 egg hit, 1 generator wash loop, 2 generator hit, 3 wash-bash hit,
    // 4 wash-bash broken, 5 mobile-breakable hit, 6 lock breakable.
    std::vector<Noise> inBoard_Objects;
    // 0 drop, 1 single drop, 2 match, 3 high match, 4 slide, 5 small slide, 6 prevented lock.
    std::vector<Noise> inBoard_GameMechanics;
    // 0 bomb, 1 rocket, 2 bomb plus, 3 big bomb, 4 big bomb plus, 5 rocket plus,
    // 6 big-bomb-bomb, 7 special bomb, 8 bomb placed.
    std::vector<Noise> inBoard_BombsRockets;
    // 0 button, 1 ticket reward, 2 ticket slider, 3 ticket mid-star slider,
    // 4 coin, 5 long coin, 6 win, 7 interface hit.
    std::vector<Noise> uiSound;

    // ---- Switches ----------------------------------------------------------------
    bool isSoundOn = true;
    bool ismusicOn = true;

    // ---- Stored switches -----------------------------------------------------------
    // The device keeps both switches as integers, 1 on and 0 off, default 1;
    // any value but 1 reads as off.
    static constexpr std::string_view soundPrefKey = "Sound";
    static constexpr std::string_view musicPrefKey = "Music";
    static bool StoredSoundOn();
    static bool StoredMusicOn();
    // Stores the switch (saved at once, a toggle must survive the app being
    // killed) and raises its event, as the settings panel does on a toggle.
    static void SaveSoundOnOff(bool on);
    static void SaveMusicOnOff(bool on);
    // Raises both switch events from the stored values, as the settings
    // panel does when it starts: music (true, 1, 0.5) or (false, 0, 0).
    static void ApplyStoredSwitches();

    // ---- Handlers ------------------------------------------------------------------
    void PlaySFX(Enums::SoundType soundType, float pitchRange);
    void PlayButtonSound();
    void PlayWhooshSFX(float pitchRange, float volumeRange);
    void PlayBigBombWhooshSFX(float pitchRange, float volumeRange);
    void SetGeneratorWashSFX(bool isPlay);
    void SetMainMenuSFX(bool isMute);
    void PlayMissionSFX(Enums::Missiontype missionType, float volume, float pitchRange);
    void SceneMusicPass(int index, float duration);
    void PlayCoinSound(Enums::SoundType type);
    void PlayWinSFX(bool isPlay);
    void PlayUIHitSound();
    void PlayBombInitSound();
    void SetSoundOnnOff(bool value);
    void SetMusicOnnOff(bool value, float gameVolume, float mainValume);
    bool SetSound(bool isMusic);

    // ---- Playing entries -------------------------------------------------------------
    // A one-shot copy at the entry's own volume and pitch, or at the given
    // ones; null when the entry has no source or clip.
    Platform::AudioSource* PlaySound(const Noise& noise);
    Platform::AudioSource* PlaySound(const Noise& noise, float volume, float pitch);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The entry's source; null, with an error logged, when the catalogue lacks it.
    static Platform::AudioSource* SourceOf(const std::vector<Noise>& list, int index, std::string_view listName);
    static const Noise* EntryOf(const std::vector<Noise>& list, int index, std::string_view listName);
    void PlayDirect(const std::vector<Noise>& list, int index, std::string_view listName);
    void PlayCopy(const std::vector<Noise>& list, int index, std::string_view listName);
    // Stops `other`, starts `track` at volume 1 (the music switch permitting).
    void StartMusic(int track, int other);
    // Volume of the track from 1 to 0 over `duration`; stops it at the end when asked.
    void FadeMusic(int index, float duration, bool stopAtEnd);
};

} // namespace Ostrel::Sound
