#pragma once
// TimeManagerEvents: the static events of TimeManager, which derives from this struct (so
// TimeManager::X and TimeManagerEvents::X name one event).

#include "platform/event/Event.h"

#include <cstdint>
#include <functional>
#include <string>

struct TimeManagerEvents {
    // ---- Events -------------------------------------------------------------
    // Launching a level, retrying a lost one, restarting: spends one life.
    using GameLifeDecrease = Ostrel::Platform::Event<void()>;
    static inline GameLifeDecrease onLifeDecrease;
    // A won level once three levels are completed: the life comes back.
    using GameSuccessLifeData = Ostrel::Platform::Event<void()>;
    static inline GameSuccessLifeData onSuccessLifeData;
    using GameCurrentLife = Ostrel::Platform::Event<int()>;
    static inline GameCurrentLife onCurrentLife;
    // Unlimited-life seconds left.
    using GameCurrentTimeLife = Ostrel::Platform::Event<int()>;
    static inline GameCurrentTimeLife onCurrentTimeLife;
    // Pause, quit, level launch and leaving a level: stores the life timer.
    using GameSaveTimeLife = Ostrel::Platform::Event<void()>;
    static inline GameSaveTimeLife onSaveTimeLife;
    // The gold ticket (8) and the administrator reset (5) set the life cap.
    using GameUpdateMaxLife = Ostrel::Platform::Event<void(int newValue)>;
    static inline GameUpdateMaxLife OnUpdateMaxLife;
    // The app's resume: stop the tick and fetch the server time again.
    using GameGetServerTime = Ostrel::Platform::Event<void()>;
    static inline GameGetServerTime onGetServerTime;
    // The shop sets the unlimited-life seconds (nothing is written here).
    using GameGetTimeLife = Ostrel::Platform::Event<void(int time)>;
    static inline GameGetTimeLife OnGetTimeLife;
    // A grant of unlimited-life seconds, written with the life timer's other
    // writes: added to the seconds left when the write goes out, and to
    // memory when it succeeds. `done` hears the outcome.
    using GameAddTimeLife = Ostrel::Platform::Event<void(int time, std::function<void(bool ok)> done)>;
    static inline GameAddTimeLife OnAddTimeLife;
    // Server Unix seconds of the last tick; before the first tick of a run the
    // stored "general/ulsd" (0 for a new player).
    using GameServerTime = Ostrel::Platform::Event<std::int64_t()>;
    static inline GameServerTime OnServerTime;
    using GameFormatTimeFromSeconds = Ostrel::Platform::Event<std::string(int time)>;
    static inline GameFormatTimeFromSeconds OnFormatTimeFromSeconds;
    // The player's wall-clock time written as if it were UTC Unix seconds.
    using GameGetUserLocaleTime = Ostrel::Platform::Event<std::int64_t()>;
    static inline GameGetUserLocaleTime OnGetUserLocaleTime;
    // After every successful fetch, with the fetched server Unix seconds
    // (before the first tick advances them); the user record stamps its
    // creation date with the first one.
    using GameServerTimeFetched = Ostrel::Platform::Event<void(std::int64_t serverUnix)>;
    static inline GameServerTimeFetched OnServerTimeFetched;
    // Whether a fetch has succeeded in this run (false with no clock): the
    // rewards claim nothing on the stored time of an earlier run.
    using GameHasServerTime = Ostrel::Platform::Event<bool()>;
    static inline GameHasServerTime OnHasServerTime;
};
