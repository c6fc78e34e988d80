#pragma once
// SoundManagerEvents: the static events of SoundManager, which derives from this struct (so
// SoundManager::X and SoundManagerEvents::X name one event).

#include "platform/event/Event.h"
#include "shared/Enums.h"

namespace Ostrel::Sound {

struct SoundManagerEvents {
    // ---- Events ---------------------------------------------------------------
    using eventSFX = Platform::Event<void(Enums::SoundType soundType, float pitchRange)>;
    using GameButtonSFX = Platform::Event<void()>;
    using GameWhooshSFX = Platform::Event<void(float pitchRange, float volumeRange)>;
    using GameBigbombWhooshSFX = Platform::Event<void(float pitchRange, float volumeRange)>;
    using GameGeneratorWashSFX = Platform::Event<void(bool isPlay)>;
    using GameSetMainSFX = Platform::Event<void(bool isMute)>;
    using GameMissionSFX = Platform::Event<void(Enums::Missiontype missionType, float volume, float pitchRange)>;
    using GameSceneMusicPass = Platform::Event<void(int index, float duration)>;
    using GamePlayCoinSound = Platform::Event<void(Enums::SoundType type)>;
    using GamePlayWinSFX = Platform::Event<void(bool isPlay)>;
    using GameHitSFX = Platform::Event<void()>;
    using GameBombInitSFX = Platform::Event<void()>;
    using GameSoundOnOff = Platform::Event<void(bool value)>;
    using GameMusicOnOff = Platform::Event<void(bool value, float gameVolume, float mainValume)>;
    using GameSetSound = Platform::Event<bool(bool isMusic)>;
    using GameMuteSound = Platform::Event<void()>;

    // The board's cues, by sound type; pitchRange is read by Match only.
    static inline eventSFX onSFX;
    static inline GameButtonSFX OnButtonSFX;
    static inline GameWhooshSFX OnWhooshSFX;
    static inline GameBigbombWhooshSFX OnBigbombWhooshSFX;
    // Starts or stops the generators' wash loop.
    static inline GameGeneratorWashSFX OnGeneratorWashSFX;
    // The main-menu music comes back (the prize wheel closed); the argument is unused.
    static inline GameSetMainSFX OnSetMainSFX;
    // A piece hit as a goal.
    static inline GameMissionSFX OnMissionSFX;
    // Fades music track `index` from 1 to 0 over `duration` seconds, then stops it.
    static inline GameSceneMusicPass OnSceneMusicPass;
    static inline GamePlayCoinSound OnPlayCoinSound;
    static inline GamePlayWinSFX OnPlayWinSFX;
    static inline GameHitSFX OnUIHitSFX;
    static inline GameBombInitSFX OnBombInitSFX;
    // The settings panel's switches, at start and on every toggle.
    static inline GameSoundOnOff onSoundOnOff;
    static inline GameMusicOnOff onMusicOnOff;
    // Query: the music switch when asked with true, the sound switch with false.
    static inline GameSetSound OnSetSound;
    // Raised here when the sound switch changes; every SoundController re-applies its mute.
    static inline GameMuteSound OnMuteSound;
};

} // namespace Ostrel::Sound
