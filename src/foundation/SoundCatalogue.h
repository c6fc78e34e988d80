#pragma once
// SoundCatalogue: the game's sound catalogue as the designers set it up:
// which clip each SoundManager entry plays, at what volume and pitch, and
// whether it loops. Every entry gets a child object of the SoundManager's
// object carrying its audio source. The clips are the ones tools/synth
// writes; the two music tracks and the generators' wash loop loop, since
// they are started once and stopped explicitly.

#include <span>
#include <string_view>

namespace Ostrel::Platform {
class Transform;
}

namespace Ostrel::Sound {

class SoundManager;

class SoundCatalogue {
public:
    SoundCatalogue() = delete;

    // Which SoundManager list an entry belongs to.
    enum class List { Music, Button, Common, Joker, Objects, GameMechanics, BombsRockets, Ui };
    struct Entry {
        List list;
        std::string_view name;   // designer's label
        std::string_view clip;   // sound file, without ".wav"; empty: a slot no code plays
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
    };

    // Every entry, each list in index order.
    static std::span<const Entry> Entries();
    // Fills the manager's lists, one child object and source per entry.
    static void Fill(SoundManager& manager);
    // A new object "SoundManager" under `parent` with a filled manager.
    static SoundManager* Create(Platform::Transform* parent = nullptr);
};

} // namespace Ostrel::Sound
