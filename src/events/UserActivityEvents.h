#pragma once
// UserActivityEvents: the static events of UserActivity, which derives from this struct (so
// UserActivity::X and UserActivityEvents::X name one event).

#include "platform/event/Event.h"
#include "shared/Enums.h"

namespace Ostrel::User::ActivityRange {

struct UserActivityEvents {
    // ---- Events -------------------------------------------------------------
    // The board: at a level's start with Play and then Fail; on a win with
    // Success.
    using GameUpdateTwentyDayActivity = Platform::Event<void(Enums::GameStatus status)>;
    static inline GameUpdateTwentyDayActivity OnUpdateTwentyDayActivity;
    // The board at a level's start, after the two activity events.
    using GameUpdatePlayerPointsBasedOnTime = Platform::Event<void()>;
    static inline GameUpdatePlayerPointsBasedOnTime OnUpdatePlayerPointsBasedOnTime;
    // The board at a level's start, last: the decision goes to the smart drop.
    using GameUpdateDifficultyDecision = Platform::Event<void()>;
    static inline GameUpdateDifficultyDecision OnDifficultyDecision;
    // The debug panel's difficulty slider; the next decision replaces it.
    using GameSetDifficultyDecision = Platform::Event<void(float value)>;
    static inline GameSetDifficultyDecision OnSetDifficultyDecision;
};

} // namespace Ostrel::User::ActivityRange
