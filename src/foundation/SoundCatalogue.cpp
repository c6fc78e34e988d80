/*
 * Holds the sound table and builds a SoundManager's lists from it. Create makes the object and its
 * manager, then Fill walks the table and gives each entry a child object with a configured audio
 * source. An entry's place among those of the same list becomes its index there, and SoundManager
 * plays sounds by that number, so the order of the table matters as much as its contents.
 */
#include "foundation/SoundCatalogue.h"

#include "foundation/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

#include <array>
#include <string>

namespace Ostrel::Sound {

using Platform::AudioSource;
using Platform::GameObject;

namespace {

using Entry = SoundCatalogue::Entry;
using List = SoundCatalogue::List;

// Volumes balance the synthesised clips against each other: frequent board
// sounds (drops, slides) sit under the matches and blasts.
constexpr std::array entries{
    Entry{List::Music, "Game music", "Music0", 1.0f, 1.0f, true},
    Entry{List::Music, "Menu music", "Music1", 1.0f, 1.0f, true},

    Entry{List::Button, "Button", "Button", 0.8f},

    Entry{List::Common, "Whoosh", "Whoosh", 0.8f},
    Entry{List::Common, "Spare", ""},
    Entry{List::Common, "Big bomb whoosh", "BigBombWhoosh", 0.9f},

    Entry{List::Joker, "Toothbrush", "JokerToothBrush", 0.9f},
    Entry{List::Joker, "Shower", "JokerShower", 0.9f},
    Entry{List::Joker, "Shuffle", "JokerShuffle", 0.9f},

    Entry{List::Objects, "Egg hit", "EggHit", 0.8f},
    Entry{List::Objects, "Generator wash", "GeneratorWash", 0.4f, 1.0f, true},
    Entry{List::Objects, "Generator hit", "GeneratorWashHit", 0.8f},
    Entry{List::Objects, "Wash-bash hit", "WashBashHit", 0.8f},
    Entry{List::Objects, "Wash-bash broken", "WashBashBroken", 0.8f},
    Entry{List::Objects, "Mobile breakable hit", "MobileBreakableHit", 0.8f},
    Entry{List::Objects, "Lock breakable", "LockBreakable", 0.8f},

    Entry{List::GameMechanics, "Drop", "Drop", 0.6f},
    Entry{List::GameMechanics, "Drop single", "DropSingle", 0.6f},
    Entry{List::GameMechanics, "Match", "Match", 0.9f},
    Entry{List::GameMechanics, "Match high", "MatchHigh", 0.9f},
    Entry{List::GameMechanics, "Slide", "Slide", 0.5f},
    Entry{List::GameMechanics, "Small slide", "SmallSlide", 0.5f},
    Entry{List::GameMechanics, "Prevent lock", "PreventLock", 0.8f},

    Entry{List::BombsRockets, "Bomb", "Bomb"},
    Entry{List::BombsRockets, "Rocket", "Rocket"},
    Entry{List::BombsRockets, "Bomb plus", "BombPlus"},
    Entry{List::BombsRockets, "Big bomb", "BigBomb"},
    Entry{List::BombsRockets, "Big bomb plus", "BigBombPlus"},
    Entry{List::BombsRockets, "Rocket plus", "RocketPlus"},
    Entry{List::BombsRockets, "Big bomb bomb", "BigBombBom"},
    Entry{List::BombsRockets, "Bomb special", "BombSpecial"},
    Entry{List::BombsRockets, "Bomb placed", "BombPlaced", 0.7f},

    Entry{List::Ui, "Button", "Button", 0.8f},
    Entry{List::Ui, "Ticket reward", "UITicketReward", 0.9f},
    Entry{List::Ui, "Ticket slider", "UITicketSlider", 0.7f},
    Entry{List::Ui, "Ticket mid-star slider", "UITicketMidStarSlider", 0.7f},
    Entry{List::Ui, "Coin", "CoinSound", 0.8f},
    Entry{List::Ui, "Coin long", "CoinLongSound", 0.8f},
    Entry{List::Ui, "Win", "Win"},
    Entry{List::Ui, "Interface hit", "UIHit", 0.8f},
};

// Returns a reference into the manager, so Fill appends straight to its lists.
std::vector<Noise>& listOf(SoundManager& m, List list) {
    switch (list) {
    case List::Music: return m.musicSound;
    case List::Button: return m.buttonSound;
    case List::Common: return m.commonSound;
    case List::Joker: return m.jokerSound;
    case List::Objects: return m.inBoard_Objects;
    case List::GameMechanics: return m.inBoard_GameMechanics;
    case List::BombsRockets: return m.inBoard_BombsRockets;
    // Leaves the switch for the return below, which gives the function a result on every path.
    case List::Ui: break;
    }
    return m.uiSound;
}

} // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const SoundCatalogue::Entry> SoundCatalogue::Entries() { return entries; }

// Appends without clearing: a second call would add a duplicate set behind the first, with the
// first indices unchanged. "Spare" takes index 1 of commonSound, which puts the big bomb whoosh at
// 2, where PlayBigBombWhooshSFX looks for it; removing or inserting a row shifts every later index
// of that list.
void SoundCatalogue::Fill(SoundManager& manager) {
    for (const Entry& e : entries) {
        // Parented to the manager's transform, so the sources sit under the manager in the scene.
        GameObject* holder = GameObject::Create(std::string(e.name), manager.transform());
        auto* source = holder->AddComponent<AudioSource>();
        // An empty name leaves the source without a clip but still takes up an index. PlaySound
        // logs an error for such an entry instead of playing it.
        if (!e.clip.empty()) source->setClip(Platform::AudioClip::Load(e.clip));
        // Rows that leave out volume, pitch or loop get 1, 1 and false from the Entry defaults.
        source->setVolume(e.volume);
        source->setPitch(e.pitch);
        source->setLoop(e.loop);
        listOf(manager, e.list).push_back(Noise{std::string(e.name), source});
    }
}

SoundManager* SoundCatalogue::Create(Platform::Transform* parent) {
    GameObject* object = GameObject::Create("SoundManager", parent);
    auto* manager = object->AddComponent<SoundManager>();
    // Fill needs the manager's transform and lists, so the component has to exist first.
    Fill(*manager);
    return manager;
}

} // namespace Ostrel::Sound
