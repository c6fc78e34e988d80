#pragma once
// The enumerations every subsystem shares. Their numbers are part of the
// game's data: they are stored in the user record and play records, travel
// in events, and appear inside reward texts ("type,amount" with an Items
// number). Never renumber or reorder an enumerator; add new ones at the end.
// Names are kept exactly as the rest of the game (and its stored data) uses
// them, odd spellings included.

#include <cstdint>
#include <type_traits>

namespace Ostrel::Enums {

// ---------------------------------------------------------------------------
// Items and rewards
// ---------------------------------------------------------------------------

// Every kind a grant, reward text, sprite table or spending log uses. The
// timed kinds (TimeLife, BoosterBigBombTime, BoosterBombTime,
// BoosterRocketTime) carry an amount in seconds.
enum class Items : std::int32_t {
    Life = 0,
    TimeLife = 1,
    JokerHammer = 2,
    JokerVertical = 3,
    JokerHorizontal = 4,
    JokerShuffle = 5,
    JokerSlide = 6,
    BoosterBigBomb = 7,
    BoosterBomb = 8,
    BoosterRocket = 9,
    BoosterBigBombTime = 10,
    BoosterBombTime = 11,
    BoosterRocketTime = 12,
    Coin = 13,
    Key = 14,
    Orange = 15,
    Star = 16,
};

// ---------------------------------------------------------------------------
// Board state
// ---------------------------------------------------------------------------

// Whether the board takes input: Wait accepts it, Play is resolving a move.
enum class GameType : std::int32_t {
    Wait = 0,
    Play = 1,
};

enum class GameStatus : std::int32_t {
    Play = 0,
    Success = 1,
    Fail = 2,
};

// ---------------------------------------------------------------------------
// Pieces and cells
// ---------------------------------------------------------------------------

// Piece kinds. 0..5 are the six colours; Smart is a new dot whose colour the
// smart drop has not chosen yet.
enum class DotType : std::int32_t {
    Blue = 0,
    Green = 1,
    Orange = 2,
    Purple = 3,
    Red = 4,
    Yellow = 5,
    Bomb = 6,
    Basket = 7,
    Toy = 8,
    Letter = 9,
    LetterBasket = 10,
    Egg = 11,
    Box = 12,
    SpecialBox = 13,
    Lock = 14,
    Wall = 15,
    Smart = 16,
    Blank = 17,
    HorRocket = 18,
    VerRocket = 19,
    BigBomb = 20,
    MultiDot = 21,
    Empty = 22,
    Generator = 23,
    Block = 24,
    Monster = 25,
    None = 26,
};

// Cell kinds of the board's kind table.
enum class TileKind : std::int32_t {
    Dot = 0,
    blank = 1,
    Breakable = 2,
    Empty = 3,
    Box = 4,
    SpecialBox = 5,
    Letter = 6,
    LetterBasket = 7,
    Basket = 8,
    Toy = 9,
    Egg = 10,
    Lock = 11,
    Wall = 12,
    ColorBox = 13,
    MobileBreakable = 14,
    MultiDot = 15,
    Generator = 16,
    Block = 17,
    Monster = 18,
};

// Goal kinds. A level's goals are 19 counters in this order, and the play
// record's "task" text lists them in it. The colour order differs from
// DotType's: never convert between the two by number.
enum class Missiontype : std::int32_t {
    Blue = 0,
    Red = 1,
    Green = 2,
    Orange = 3,
    Purple = 4,
    Yellow = 5,
    Breakable = 6,
    MobileBreakable = 7,
    Egg = 8,
    Box = 9,
    SpecialBox = 10,
    Toy = 11,
    Letter = 12,
    Grass = 13,
    WashBash = 14,
    Bubble = 15,
    Generator = 16,
    BlockMonster = 17,
    MonsterBlue = 18,
};

enum class ItemType : std::int32_t {
    Dot = 0,
    SpecialDot = 1,
    IceDot = 2,
    None = 3,
};

enum class BombType : std::int32_t {
    Bomb = 0,
    Rocket = 1,
    BigBomb = 2,
    Null = 3,
};

// The merge products of two special pieces.
enum class SpecialBombType : std::int32_t {
    Null = 0,
    BombPlus = 1,
    RocketPlus = 2,
    BigBombPlus = 3,
    SpecialRocket = 4,
    BigBombBomb = 5,
    BigBombRocket = 6,
};

enum class RocketType : std::int32_t {
    Horizontal = 0,
    Vertical = 1,
};

// The axis of a gesture: Free from the press until an axis locks.
enum class Direction : std::int32_t {
    Horizontal = 0,
    Vertical = 1,
    Free = 2,
};

enum class Movement : std::int32_t {
    None = 0,
    Left = 1,
    Right = 2,
    Top = 3,
    Down = 4,
};

enum class MoveType : std::int32_t {
    Swipe = 0,
    Movement = 1,
};

enum class WallDirection : std::int32_t {
    Null = 0,
    Vertical = 1,
    Horizontal = 2,
};

enum class MultiDotType : std::int32_t {
    Null = 0,
    WashBash = 1,
};

// The square a monster covers: Monster4x3 covers 3 x 3 despite its name,
// Monster4x4 4 x 4, Monster5x5 5 x 5.
enum class MonsterType : std::int32_t {
    Monster4x3 = 0,
    Monster4x4 = 1,
    Monster5x5 = 2,
};

// ---------------------------------------------------------------------------
// Inventory and progression
// ---------------------------------------------------------------------------

// Pre-level boosters placed on the board.
enum class BoosterType : std::int32_t {
    BigBomb = 0,
    Bomb = 1,
    Rocket = 2,
};

// In-level jokers; Null is "no joker armed".
enum class JokerType : std::int32_t {
    Null = 0,
    Hammer = 1,
    Vertical = 2,
    Horizontal = 3,
    Shuffle = 4,
    Slide = 5,
};

// A level's difficulty class (the "lD" field of a level document, 0 to 4).
enum class LevelDifficulty : std::int32_t {
    Normal = 0,
    Hard = 1,
    VeryHard = 2,
    SuperHard = 3,
    EndLevel = 4,
};

// ---------------------------------------------------------------------------
// Feedback
// ---------------------------------------------------------------------------

// Sound cues of SoundManager. InGame and InMenu switch the music track; a
// few cues (Whoosh, GeneratorWashHit, CoinSound, CoinLongSound) are played
// through their own events and are silent when sent as a plain cue.
enum class SoundType : std::int32_t {
    InGame = 0,
    InMenu = 1,
    Drop = 2,
    DropSingle = 3,
    Match = 4,
    Bomb = 5,
    Rocket = 6,
    BombPlus = 7,
    BigBomb = 8,
    BigBombPlus = 9,
    RocketPlus = 10,
    BigBombBom = 11,
    JokerToothBrush = 12,
    Whoosh = 13,
    BombSpecial = 14,
    UITicketReward = 15,
    UITicketSlider = 16,
    UITicketMidStarSlider = 17,
    JokerShower = 18,
    GeneratorWashHit = 19,
    WashBashBroken = 20,
    CoinSound = 21,
    CoinLongSound = 22,
    Slide = 23,
    SmallSlide = 24,
    JokerShuffle = 25,
    LockBreakable = 26,
    PreventLock = 27,
};

// Vibration patterns of HapticManager. BigBombHaptic plays the same pattern
// as BombHaptic.
enum class HapticTypes : std::int32_t {
    DecreaseHaptic = 0,
    SlideHaptic = 1,
    NoMatchHaptic = 2,
    BombHaptic = 3,
    RocketHaptic = 4,
    BigBombHaptic = 5,
    BigBombPlusHaptic = 6,
    SpecialRocketHaptic = 7,
    Soft = 8,
    Heavy = 9,
    Rigid = 10,
    Long = 11,
};

// ---------------------------------------------------------------------------
// Tutorial and errors
// ---------------------------------------------------------------------------

// The tutorial's current step; Null when no lesson runs. Steps 1 to 10 are
// the slide and special-piece lessons of levels 1 to 5, 11 and 12 the area
// lesson, 13 to 22 the joker lessons (a "choose" and a "use" step each), 23
// and 24 the prize-wheel lesson.
enum class TutorialType : std::int32_t {
    Null = 0,
    Beginning = 1,
    BeginningSec = 2,
    BeginningThirdy = 3,
    RocketTutorial = 4,
    RocketFinger = 5,
    BombTutorial = 6,
    bombFinger = 7,
    BigBombTutorial = 8,
    BigBombFinger = 9,
    SpecialBombTutorial = 10,
    AreaTutorial = 11,
    AreaStarTutorial = 12,
    JokerHammmer = 13,
    JokerHammerSec = 14,
    JokerShower = 15,
    JokerShowerSec = 16,
    JokerBrash = 17,
    JokerBrashSec = 18,
    JokerShuffle = 19,
    JokerShuffleSec = 20,
    JokerSlide = 21,
    JokerSlideSec = 22,
    TutorialSpin = 23,
    TutorialSpinSec = 24,
};

// What the error panel service shows: Network and NoInternet keep checking
// reachability until online, Server only shows its panel.
enum class ErrorType : std::int32_t {
    Network = 0,
    Server = 1,
    NoInternet = 2,
};

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

// The stored number of an enumerator, for records, events and texts.
template <typename E>
    requires std::is_enum_v<E> && std::is_same_v<std::underlying_type_t<E>, std::int32_t>
constexpr std::int32_t ToInt(E value) {
    return static_cast<std::int32_t>(value);
}

} // namespace Ostrel::Enums
