/*
 * Plays the game's sounds and music in answer to events attached while the component is enabled. A
 * cue first checks isSoundOn or ismusicOn, then picks a catalogue entry by list and index.
 * PlayDirect uses the entry's own source, while PlayCopy hands its clip to the audio system as a
 * one-shot. The two flags live in memory and change through onSoundOnOff and onMusicOnOff; the
 * save methods write the preference and raise those events, and ApplyStoredSwitches raises them
 * from what is stored.
 */
#include "foundation/SoundManager.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/Tween.h"

#include <string>

namespace Ostrel::Sound {

using Enums::Missiontype;
using Enums::SoundType;
using Platform::AudioSource;
using Platform::Log;
using Platform::PlayerPrefs;
using Platform::Random;
using Platform::Ref;
using Platform::Tween;

namespace {
// These are indices into musicSound, inBoard_Objects and uiSound, and must follow the order of the
// rows in SoundCatalogue.
constexpr int gameTrack = 0;
constexpr int menuTrack = 1;
constexpr int washLoop = 1;
constexpr int winSound = 6;
// Match cues from this pitch up take the brighter clip.
constexpr float highMatchPitch = 1.4f;
} // namespace

// ---- Stored switches ---------------------------------------------------------------

bool SoundManager::StoredSoundOn() { return PlayerPrefs::GetInt(soundPrefKey, 1) == 1; }

// A player with nothing stored gets 1, which is on. Any stored value other than 1 reads as off.
bool SoundManager::StoredMusicOn() { return PlayerPrefs::GetInt(musicPrefKey, 1) == 1; }

void SoundManager::SaveSoundOnOff(bool on) {
    PlayerPrefs::SetInt(soundPrefKey, on ? 1 : 0);
    // Written before the event, so a listener that reads the preference finds the new value.
    PlayerPrefs::Save();
    onSoundOnOff.raise(on);
}

void SoundManager::SaveMusicOnOff(bool on) {
    PlayerPrefs::SetInt(musicPrefKey, on ? 1 : 0);
    PlayerPrefs::Save();
    if (on) {
        // The volumes are for the game track and the menu track, in that order: 1.0 and 0.5 when
        // on.
        onMusicOnOff.raise(true, 1.0f, 0.5f);
    } else {
        onMusicOnOff.raise(false, 0.0f, 0.0f);
    }
}

// Brings the flags in line with the preferences without writing them. Music goes first: the sound
// event leads to OnMuteSound, where sound controllers ask for either switch, so ismusicOn must be
// up to date by then.
void SoundManager::ApplyStoredSwitches() {
    if (StoredMusicOn()) {
        onMusicOnOff.raise(true, 1.0f, 0.5f);
    } else {
        onMusicOnOff.raise(false, 0.0f, 0.0f);
    }
    onSoundOnOff.raise(StoredSoundOn());
}

// ---- Lifecycle -------------------------------------------------------------------------

void SoundManager::OnEnable() {
    onSoundOnOff.attach(this, &SoundManager::SetSoundOnnOff);
    onMusicOnOff.attach(this, &SoundManager::SetMusicOnnOff);
    onSFX.attach(this, &SoundManager::PlaySFX);
    OnButtonSFX.attach(this, &SoundManager::PlayButtonSound);
    OnWhooshSFX.attach(this, &SoundManager::PlayWhooshSFX);
    OnBigbombWhooshSFX.attach(this, &SoundManager::PlayBigBombWhooshSFX);
    OnGeneratorWashSFX.attach(this, &SoundManager::SetGeneratorWashSFX);
    OnSetMainSFX.attach(this, &SoundManager::SetMainMenuSFX);
    OnMissionSFX.attach(this, &SoundManager::PlayMissionSFX);
    OnSceneMusicPass.attach(this, &SoundManager::SceneMusicPass);
    OnPlayCoinSound.attach(this, &SoundManager::PlayCoinSound);
    OnPlayWinSFX.attach(this, &SoundManager::PlayWinSFX);
    OnUIHitSFX.attach(this, &SoundManager::PlayUIHitSound);
    OnBombInitSFX.attach(this, &SoundManager::PlayBombInitSound);
    OnSetSound.attach(this, &SoundManager::SetSound);
}

// Has to detach the same handlers that OnEnable attached; add or remove them in pairs.
void SoundManager::OnDisable() {
    onSoundOnOff.detach(this, &SoundManager::SetSoundOnnOff);
    onMusicOnOff.detach(this, &SoundManager::SetMusicOnnOff);
    onSFX.detach(this, &SoundManager::PlaySFX);
    OnButtonSFX.detach(this, &SoundManager::PlayButtonSound);
    OnWhooshSFX.detach(this, &SoundManager::PlayWhooshSFX);
    OnBigbombWhooshSFX.detach(this, &SoundManager::PlayBigBombWhooshSFX);
    OnGeneratorWashSFX.detach(this, &SoundManager::SetGeneratorWashSFX);
    OnSetMainSFX.detach(this, &SoundManager::SetMainMenuSFX);
    OnMissionSFX.detach(this, &SoundManager::PlayMissionSFX);
    OnSceneMusicPass.detach(this, &SoundManager::SceneMusicPass);
    OnPlayCoinSound.detach(this, &SoundManager::PlayCoinSound);
    OnPlayWinSFX.detach(this, &SoundManager::PlayWinSFX);
    OnUIHitSFX.detach(this, &SoundManager::PlayUIHitSound);
    OnBombInitSFX.detach(this, &SoundManager::PlayBombInitSound);
    OnSetSound.detach(this, &SoundManager::SetSound);
}

// ---- Cues ---------------------------------------------------------------------------------

void SoundManager::PlaySFX(SoundType soundType, float pitchRange) {
    // Music cues are handled before the sound check because they follow the music switch. With
    // sound off and music on, InGame still stops the menu track and starts the game track.
    if (soundType == SoundType::InGame || soundType == SoundType::InMenu) {
        // The wash is a looping entry and would otherwise play on into the next scene.
        SetGeneratorWashSFX(false);
        if (soundType == SoundType::InGame) {
            StartMusic(gameTrack, menuTrack);
        } else {
            StartMusic(menuTrack, gameTrack);
        }
    }
    if (!isSoundOn) return;

    switch (soundType) {
    case SoundType::Drop:
        if (AudioSource* s = SourceOf(inBoard_GameMechanics, 0, "inBoard_GameMechanics")) {
            // A random pitch keeps repeated drops from sounding identical. It overwrites the
            // catalogue's pitch on the source.
            s->setPitch(Random::Range(0.6f, 1.0f));
            s->Play();
        }
        break;
    case SoundType::DropSingle:
        if (AudioSource* s = SourceOf(inBoard_GameMechanics, 1, "inBoard_GameMechanics")) {
            s->setPitch(Random::Range(0.5f, 0.7f));
            s->Play();
        }
        break;
    case SoundType::Match:
        // Pitch 1.3 plays entry 2 and pitch 1.4 plays entry 3. This is the one case that uses
        // pitchRange; the others ignore it.
        if (AudioSource* s = SourceOf(inBoard_GameMechanics, pitchRange < highMatchPitch ? 2 : 3,
                                      "inBoard_GameMechanics")) {
            s->setPitch(pitchRange);
            s->Play();
        }
        break;
    // Board blasts go through PlayCopy, at the volume and pitch held by the entry's source.
    case SoundType::Bomb: PlayCopy(inBoard_BombsRockets, 0, "inBoard_BombsRockets"); break;
    case SoundType::Rocket: PlayCopy(inBoard_BombsRockets, 1, "inBoard_BombsRockets"); break;
    case SoundType::BombPlus: PlayCopy(inBoard_BombsRockets, 2, "inBoard_BombsRockets"); break;
    case SoundType::BigBomb: PlayCopy(inBoard_BombsRockets, 3, "inBoard_BombsRockets"); break;
    case SoundType::BigBombPlus: PlayCopy(inBoard_BombsRockets, 4, "inBoard_BombsRockets"); break;
    case SoundType::RocketPlus: PlayCopy(inBoard_BombsRockets, 5, "inBoard_BombsRockets"); break;
    case SoundType::BigBombBom: PlayCopy(inBoard_BombsRockets, 6, "inBoard_BombsRockets"); break;
    case SoundType::JokerToothBrush: PlayDirect(jokerSound, 0, "jokerSound"); break;
    case SoundType::BombSpecial: PlayCopy(inBoard_BombsRockets, 7, "inBoard_BombsRockets"); break;
    case SoundType::UITicketReward: PlayCopy(uiSound, 1, "uiSound"); break;
    case SoundType::UITicketSlider: PlayCopy(uiSound, 2, "uiSound"); break;
    case SoundType::UITicketMidStarSlider: PlayCopy(uiSound, 3, "uiSound"); break;
    case SoundType::JokerShower: PlayDirect(jokerSound, 1, "jokerSound"); break;
    case SoundType::WashBashBroken: PlayCopy(inBoard_Objects, 4, "inBoard_Objects"); break;
    case SoundType::Slide: PlayDirect(inBoard_GameMechanics, 4, "inBoard_GameMechanics"); break;
    case SoundType::SmallSlide: PlayDirect(inBoard_GameMechanics, 5, "inBoard_GameMechanics"); break;
    case SoundType::JokerShuffle: PlayDirect(jokerSound, 2, "jokerSound"); break;
    case SoundType::LockBreakable: PlayCopy(inBoard_Objects, 6, "inBoard_Objects"); break;
    case SoundType::PreventLock: PlayDirect(inBoard_GameMechanics, 6, "inBoard_GameMechanics"); break;
    // The whoosh and the coins have events of their own; the rest make no sound.
    case SoundType::InGame:
    // Listed one by one instead of under a default, so a compiler can warn when a new SoundType
    // has no case.
    case SoundType::InMenu:
    case SoundType::Whoosh:
    case SoundType::GeneratorWashHit:
    case SoundType::CoinSound:
    case SoundType::CoinLongSound: break;
    }
}

void SoundManager::PlayButtonSound() {
    if (!isSoundOn) return;
    // The clip comes from uiSound, so changing the buttonSound list doesn't alter this cue.
    PlayDirect(uiSound, 0, "uiSound");
}

void SoundManager::PlayWhooshSFX(float pitchRange, float volumeRange) {
    if (!isSoundOn) return;
    if (AudioSource* s = SourceOf(commonSound, 0, "commonSound")) {
        s->Play();
        // Pitch and volume stay on the entry's source after the cue; the next call overwrites
        // them.
        s->setPitch(pitchRange);
        s->setVolume(volumeRange);
    }
}

void SoundManager::PlayBigBombWhooshSFX(float pitchRange, float volumeRange) {
    if (!isSoundOn) return;
    if (AudioSource* s = SourceOf(commonSound, 2, "commonSound")) {
        s->Play();
        s->setPitch(pitchRange);
        s->setVolume(volumeRange);
    }
}

// The catalogue marks this entry as looping, so once started it plays until a stop arrives.
void SoundManager::SetGeneratorWashSFX(bool isPlay) {
    if (!isSoundOn) return;
    AudioSource* s = SourceOf(inBoard_Objects, washLoop, "inBoard_Objects");
    if (!s) return;
    if (isPlay) {
        s->Play();
    } else {
        s->Stop();
    }
}

// Volume and pitchRange reach the WashBash case alone; the other missions take their volume from
// the entry.
void SoundManager::PlayMissionSFX(Missiontype missionType, float volume, float pitchRange) {
    if (!isSoundOn) return;
    switch (missionType) {
    case Missiontype::MobileBreakable:
        // EntryOf returns an entry only when its source exists, so reading the volume needs no
        // further check.
        if (const Noise* n = EntryOf(inBoard_Objects, 5, "inBoard_Objects")) PlaySound(*n, n->audioClip->volume(), 1.0f);
        break;
    case Missiontype::Egg:
        if (const Noise* n = EntryOf(inBoard_Objects, 0, "inBoard_Objects")) {
            // The egg is two one-shots together: one at the entry's own pitch and one at a random
            // pitch between 0.5 and 0.9.
            PlaySound(*n);
            PlaySound(*n, n->audioClip->volume(), Random::Range(0.5f, 0.9f));
        }
        break;
    case Missiontype::WashBash:
        if (const Noise* n = EntryOf(inBoard_Objects, 3, "inBoard_Objects")) PlaySound(*n, volume, pitchRange);
        break;
    case Missiontype::Generator:
        if (const Noise* n = EntryOf(inBoard_Objects, 2, "inBoard_Objects")) PlaySound(*n, n->audioClip->volume(), 1.0f);
        break;
    default: break;
    }
}

void SoundManager::PlayCoinSound(SoundType type) {
    if (!isSoundOn) return;
    // The long coin sound uses its own source, the short one a one-shot per call. Other sound
    // types are ignored.
    if (type == SoundType::CoinLongSound) {
        PlayDirect(uiSound, 5, "uiSound");
    } else if (type == SoundType::CoinSound) {
        PlayCopy(uiSound, 4, "uiSound");
    }
}

void SoundManager::PlayUIHitSound() {
    if (!isSoundOn) return;
    PlayCopy(uiSound, 7, "uiSound");
}

void SoundManager::PlayBombInitSound() {
    if (!isSoundOn) return;
    PlayCopy(inBoard_BombsRockets, 8, "inBoard_BombsRockets");
}

// ---- Music ----------------------------------------------------------------------------------

void SoundManager::StartMusic(int track, int other) {
    if (!ismusicOn) return;
    // Stops the other track first so that game and menu music don't play together.
    if (AudioSource* s = SourceOf(musicSound, other, "musicSound")) s->Stop();
    if (AudioSource* s = SourceOf(musicSound, track, "musicSound")) {
        // A fade still running from the track's last exit would silence it again.
        Tween::KillTarget(s);
        s->Play();
        // Also brings back a track that a fade left at 0, as PlayWinSFX does with the game track.
        s->setVolume(1.0f);
    }
}

void SoundManager::FadeMusic(int index, float duration, bool stopAtEnd) {
    AudioSource* s = SourceOf(musicSound, index, "musicSound");
    if (!s) return;
    // The tween outlives this call, so its callbacks hold a Ref and test it in case the source has
    // been destroyed meanwhile.
    Ref<AudioSource> source = s;
    // Runs from 1 to 0 whatever the present volume is. SetTarget ties the tween to the source,
    // which is how KillTarget finds it when the track starts again.
    Tween fade = Tween::Virtual(1.0f, 0.0f, duration, [source](float volume) {
                     if (source) source->setVolume(volume);
                 }).SetTarget(s);
    if (stopAtEnd) {
        fade.OnComplete([source] {
            if (source) source->Stop();
        });
    }
}

void SoundManager::SceneMusicPass(int index, float duration) {
    if (!ismusicOn) return;
    FadeMusic(index, duration, true);
}

// The argument is there to fit the event and has no effect. Unlike StartMusic, this leaves the
// game track alone.
void SoundManager::SetMainMenuSFX(bool /*isMute*/) {
    if (!ismusicOn) return;
    if (AudioSource* s = SourceOf(musicSound, menuTrack, "musicSound")) {
        Tween::KillTarget(s);
        s->setMute(false);
        s->setVolume(1.0f);
        s->Play();
    }
}

void SoundManager::PlayWinSFX(bool isPlay) {
    // The win sound is in uiSound but follows the music switch, not the sound switch.
    if (!ismusicOn) return;
    if (isPlay) {
        // Not stopped at the end: the game track plays on at volume 0 until StartMusic raises it.
        FadeMusic(gameTrack, 0.2f, false);
        PlayDirect(uiSound, winSound, "uiSound");
    } else if (AudioSource* s = SourceOf(uiSound, winSound, "uiSound")) {
        s->Stop();
    }
}

// ---- Switches ---------------------------------------------------------------------------------

void SoundManager::SetSoundOnnOff(bool value) {
    // Set before the event, because sound controllers answer it by calling back into SetSound for
    // the new value.
    isSoundOn = value;
    if (OnMuteSound.hasHandlers()) OnMuteSound.raise();
}

void SoundManager::SetMusicOnnOff(bool value, float gameVolume, float mainValume) {
    ismusicOn = value;
    // Mutes the sources without stopping them. Entries with no source are passed over here without
    // an error line.
    for (const Noise& n : musicSound) {
        if (n.audioClip) n.audioClip->setMute(!value);
    }
    if (AudioSource* s = SourceOf(musicSound, gameTrack, "musicSound")) s->setVolume(gameVolume);
    if (AudioSource* s = SourceOf(musicSound, menuTrack, "musicSound")) s->setVolume(mainValume);
}

// Answers from the flags in memory, not from the stored preferences.
bool SoundManager::SetSound(bool isMusic) { return isMusic ? ismusicOn : isSoundOn; }

// ---- Playing entries ------------------------------------------------------------------------------

AudioSource* SoundManager::PlaySound(const Noise& noise) {
    // The source is read for volume and pitch on the next line, so a missing one has to end the
    // call here.
    if (!noise.audioClip) return nullptr;
    return PlaySound(noise, noise.audioClip->volume(), noise.audioClip->pitch());
}

AudioSource* SoundManager::PlaySound(const Noise& noise, float volume, float pitch) {
    // Entries may have a source but no clip, like the catalogue's "Spare". Callers get null and an
    // error line naming the entry.
    if (!noise.audioClip || !noise.audioClip->clip()) {
        Log::Error("sound: catalogue entry '" + noise.name + "' has no clip");
        return nullptr;
    }
    // Volume and pitch apply to this one playback; the entry's own source keeps its settings.
    return Platform::Engine::current().system<Platform::AudioSystem>().PlayOneShot(noise.audioClip->clip(), volume,
                                                                                    pitch, gameObject());
}

const Noise* SoundManager::EntryOf(const std::vector<Noise>& list, int index, std::string_view listName) {
    // The bounds are tested before the element is touched. With the eight uiSound rows of the
    // catalogue, 7 is the last good index and 8 logs an error and returns null.
    if (index < 0 || index >= static_cast<int>(list.size()) || !list[static_cast<std::size_t>(index)].audioClip) {
        Log::Error("sound: the catalogue has no " + std::string(listName) + " entry " + std::to_string(index));
        return nullptr;
    }
    // Points into the vector, so it must not be kept across a change to the list.
    return &list[static_cast<std::size_t>(index)];
}

AudioSource* SoundManager::SourceOf(const std::vector<Noise>& list, int index, std::string_view listName) {
    const Noise* n = EntryOf(list, index, listName);
    return n ? n->audioClip.get() : nullptr;
}

// Plays with whatever pitch and volume the source holds now, including values an earlier cue left
// there.
void SoundManager::PlayDirect(const std::vector<Noise>& list, int index, std::string_view listName) {
    if (AudioSource* s = SourceOf(list, index, listName)) s->Play();
}

// The source that PlaySound returns is dropped, so a one-shot started here can't be stopped by the
// caller.
void SoundManager::PlayCopy(const std::vector<Noise>& list, int index, std::string_view listName) {
    if (const Noise* n = EntryOf(list, index, listName)) PlaySound(*n);
}

} // namespace Ostrel::Sound
