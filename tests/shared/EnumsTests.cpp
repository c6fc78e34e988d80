// The enumerators' numbers are stored in user and play records, sent in
// events and written inside reward texts, so a renumbered or reordered
// enumerator silently corrupts saved data. Each family is pinned by a table
// of every enumerator and its number; the table must also cover 0..n-1
// without gaps or repeats, and n is checked where the game fixes it.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string_view>
#include <type_traits>
#include <utility>

#include "shared/Constans.h"
#include "shared/Enums.h"
#include "shared/Item.h"

using namespace Ostrel::Enums;

namespace {

// One row pairs an enumerator with the number it must have. The list just refers to the braces
// written in the call, so it is good for the length of that call and must not be stored.
template <typename E>
using Rows = std::initializer_list<std::pair<E, std::int32_t>>;

// Checks one enum family in three passes: the number of rows, each row's number with no repeats,
// and an unbroken run from 0. E has to be written at the call, since it cannot be deduced from
// nested braces. C++ cannot list an enum's enumerators, so a new one needs its own row here and a
// higher expectedCount. The checks are EXPECT_, so one run reports all the wrong rows of a table.
template <typename E>
void ExpectPinned(const char* family, Rows<E> rows, std::size_t expectedCount) {
    // Several tests check more than one family; the trace puts the family's name on each failure.
    SCOPED_TRACE(family);
    EXPECT_EQ(rows.size(), expectedCount) << "enumerator count";
    // A std::set keeps the numbers sorted, so the gap check below can walk them upwards whatever
    // order the rows are written in.
    std::set<std::int32_t> seen;
    for (const auto& [value, number] : rows) {
        EXPECT_EQ(ToInt(value), number) << "row for number " << number;
        // insert reports false in `second` when the number is already there: if two enumerators
        // were both 4, the second row would fail here and the set would end one short.
        EXPECT_TRUE(seen.insert(ToInt(value)).second) << "number " << ToInt(value) << " used twice";
    }
    // Contiguous from 0: a gap would mean a row (or an enumerator) is missing.
    std::int32_t expected = 0;
    for (std::int32_t number : seen) {
        EXPECT_EQ(number, expected) << "numbers are not 0..n-1";
        // Set from the number found, not counted up by one, so a single gap gives a single
        // failure: with 0, 1, 3, 4 the 3 fails against 2, then 4 is expected and passes.
        expected = number + 1;
    }
}

} // namespace

// Checked by the compiler: if ToInt stopped being constexpr, or Star moved from 16, the build
// would fail before a test could run.
static_assert(ToInt(Items::Star) == 16, "ToInt is usable in constant expressions");

// A queue entry always names its kind and amount: there is no empty Item.
static_assert(std::is_constructible_v<Item, Items, std::int32_t>);
// Taking away the default constructor has effects for callers: code that must create blank items,
// such as resize on a std::vector<Item>, does not compile. Adding one to make such code work would
// fail here.
static_assert(!std::is_default_constructible_v<Item>);

TEST(StoredEnumNumbers, ItemKindsKeepTheNumbersOfRewardTexts) {
    // The timed boosters follow the plain ones in the same order, three higher: BoosterBigBomb 7
    // and BoosterBigBombTime 10, BoosterBomb 8 and BoosterBombTime 11, BoosterRocket 9 and
    // BoosterRocketTime 12. A new kind belongs at the end, as 17 with a count of 18; put anywhere
    // earlier, it would shift the numbers after it.
    ExpectPinned<Items>("Items",
                        {{Items::Life, 0},
                         {Items::TimeLife, 1},
                         {Items::JokerHammer, 2},
                         {Items::JokerVertical, 3},
                         {Items::JokerHorizontal, 4},
                         {Items::JokerShuffle, 5},
                         {Items::JokerSlide, 6},
                         {Items::BoosterBigBomb, 7},
                         {Items::BoosterBomb, 8},
                         {Items::BoosterRocket, 9},
                         {Items::BoosterBigBombTime, 10},
                         {Items::BoosterBombTime, 11},
                         {Items::BoosterRocketTime, 12},
                         {Items::Coin, 13},
                         {Items::Key, 14},
                         {Items::Orange, 15},
                         {Items::Star, 16}},
                        17);
}

TEST(StoredEnumNumbers, BoardStatesKeepTheirNumbers) {
    // Play is in both enums under different numbers, 1 in GameType and 0 in GameStatus, so a
    // stored number means nothing without knowing its family.
    ExpectPinned<GameType>("GameType", {{GameType::Wait, 0}, {GameType::Play, 1}}, 2);
    ExpectPinned<GameStatus>("GameStatus",
                             {{GameStatus::Play, 0}, {GameStatus::Success, 1}, {GameStatus::Fail, 2}}, 3);
}

TEST(StoredEnumNumbers, PieceKindsKeepTheirNumbers) {
    // The six colours take 0 to 5, ahead of the other kinds. Blue is 0, so a number left at zero
    // reads as a blue dot and not as None, which is 26 and counts as a row like the rest.
    ExpectPinned<DotType>("DotType",
                          {{DotType::Blue, 0},       {DotType::Green, 1},      {DotType::Orange, 2},
                           {DotType::Purple, 3},     {DotType::Red, 4},        {DotType::Yellow, 5},
                           {DotType::Bomb, 6},       {DotType::Basket, 7},     {DotType::Toy, 8},
                           {DotType::Letter, 9},     {DotType::LetterBasket, 10}, {DotType::Egg, 11},
                           {DotType::Box, 12},       {DotType::SpecialBox, 13}, {DotType::Lock, 14},
                           {DotType::Wall, 15},      {DotType::Smart, 16},     {DotType::Blank, 17},
                           {DotType::HorRocket, 18}, {DotType::VerRocket, 19}, {DotType::BigBomb, 20},
                           {DotType::MultiDot, 21},  {DotType::Empty, 22},     {DotType::Generator, 23},
                           {DotType::Block, 24},     {DotType::Monster, 25},   {DotType::None, 26}},
                          27);
}

TEST(StoredEnumNumbers, CellKindsKeepTheirNumbers) {
    // Many names are shared with DotType but not their numbers: Box is 4 here and 12 there, Egg 10
    // and 11, Monster 18 and 25. A cast from one enum to the other would give a wrong kind without
    // an error. `blank` (1) and Empty (3) are two separate kinds.
    ExpectPinned<TileKind>("TileKind",
                           {{TileKind::Dot, 0},
                            {TileKind::blank, 1},
                            {TileKind::Breakable, 2},
                            {TileKind::Empty, 3},
                            {TileKind::Box, 4},
                            {TileKind::SpecialBox, 5},
                            {TileKind::Letter, 6},
                            {TileKind::LetterBasket, 7},
                            {TileKind::Basket, 8},
                            {TileKind::Toy, 9},
                            {TileKind::Egg, 10},
                            {TileKind::Lock, 11},
                            {TileKind::Wall, 12},
                            {TileKind::ColorBox, 13},
                            {TileKind::MobileBreakable, 14},
                            {TileKind::MultiDot, 15},
                            {TileKind::Generator, 16},
                            {TileKind::Block, 17},
                            {TileKind::Monster, 18}},
                           19);
}

// The play record's "task" text and a level's 19 goal counters use these
// numbers; the colours are in a different order from DotType's.
TEST(StoredEnumNumbers, GoalKindsAreNineteenInTaskTextOrder) {
    // The colours again come first, as 0 to 5, so a goal's number always looks like a valid
    // DotType colour even where it is the wrong one; the two checks after the table guard against
    // treating them as equal.
    ExpectPinned<Missiontype>("Missiontype",
                              {{Missiontype::Blue, 0},
                               {Missiontype::Red, 1},
                               {Missiontype::Green, 2},
                               {Missiontype::Orange, 3},
                               {Missiontype::Purple, 4},
                               {Missiontype::Yellow, 5},
                               {Missiontype::Breakable, 6},
                               {Missiontype::MobileBreakable, 7},
                               {Missiontype::Egg, 8},
                               {Missiontype::Box, 9},
                               {Missiontype::SpecialBox, 10},
                               {Missiontype::Toy, 11},
                               {Missiontype::Letter, 12},
                               {Missiontype::Grass, 13},
                               {Missiontype::WashBash, 14},
                               {Missiontype::Bubble, 15},
                               {Missiontype::Generator, 16},
                               {Missiontype::BlockMonster, 17},
                               {Missiontype::MonsterBlue, 18}},
                              19);
    // Red is 1 as a goal and 4 as a dot, Green 2 and 1. Blue (0) and Yellow (5) have the same
    // number in both enums, so code that mixed the two up would still look right for those
    // colours; that is why Red and Green are the ones compared.
    EXPECT_NE(ToInt(Missiontype::Red), ToInt(DotType::Red));
    EXPECT_NE(ToInt(Missiontype::Green), ToInt(DotType::Green));
}

TEST(StoredEnumNumbers, BoardMechanicsKeepTheirNumbers) {
    ExpectPinned<ItemType>("ItemType",
                           {{ItemType::Dot, 0}, {ItemType::SpecialDot, 1}, {ItemType::IceDot, 2}, {ItemType::None, 3}},
                           4);
    // Null is the last number here, 3, while SpecialBombType just below starts with it at 0. A
    // zero therefore reads as Bomb in the one and as Null in the other.
    ExpectPinned<BombType>("BombType",
                           {{BombType::Bomb, 0}, {BombType::Rocket, 1}, {BombType::BigBomb, 2}, {BombType::Null, 3}},
                           4);
    ExpectPinned<SpecialBombType>("SpecialBombType",
                                  {{SpecialBombType::Null, 0},
                                   {SpecialBombType::BombPlus, 1},
                                   {SpecialBombType::RocketPlus, 2},
                                   {SpecialBombType::BigBombPlus, 3},
                                   {SpecialBombType::SpecialRocket, 4},
                                   {SpecialBombType::BigBombBomb, 5},
                                   {SpecialBombType::BigBombRocket, 6}},
                                  7);
    ExpectPinned<RocketType>("RocketType", {{RocketType::Horizontal, 0}, {RocketType::Vertical, 1}}, 2);
    // Horizontal is 0 and Vertical 1, as in RocketType, so those two numbers agree between the
    // enums; Free (2) has no counterpart there.
    ExpectPinned<Direction>("Direction",
                            {{Direction::Horizontal, 0}, {Direction::Vertical, 1}, {Direction::Free, 2}}, 3);
    ExpectPinned<Movement>("Movement",
                           {{Movement::None, 0},
                            {Movement::Left, 1},
                            {Movement::Right, 2},
                            {Movement::Top, 3},
                            {Movement::Down, 4}},
                           5);
    ExpectPinned<MoveType>("MoveType", {{MoveType::Swipe, 0}, {MoveType::Movement, 1}}, 2);
    // The order is turned round compared with Direction and RocketType: Vertical is 1 and
    // Horizontal 2, with Null at 0. Numbers from those enums cannot be used as wall directions.
    ExpectPinned<WallDirection>("WallDirection",
                                {{WallDirection::Null, 0}, {WallDirection::Vertical, 1}, {WallDirection::Horizontal, 2}},
                                3);
    ExpectPinned<MultiDotType>("MultiDotType", {{MultiDotType::Null, 0}, {MultiDotType::WashBash, 1}}, 2);
    ExpectPinned<MonsterType>("MonsterType",
                              {{MonsterType::Monster4x3, 0}, {MonsterType::Monster4x4, 1}, {MonsterType::Monster5x5, 2}},
                              3);
}

TEST(StoredEnumNumbers, InventoryKindsKeepTheirNumbers) {
    // The order is that of the plain boosters in Items, 7 lower: BigBomb is 0 here and
    // BoosterBigBomb 7 there, Rocket 2 and BoosterRocket 9.
    ExpectPinned<BoosterType>("BoosterType",
                              {{BoosterType::BigBomb, 0}, {BoosterType::Bomb, 1}, {BoosterType::Rocket, 2}}, 3);
    // From Hammer to Slide the order is that of the joker kinds in Items, one lower: Hammer is 1
    // here and JokerHammer 2 there, Slide 5 and JokerSlide 6. Null takes the 0, so the two enums
    // are close but never equal for the same joker.
    ExpectPinned<JokerType>("JokerType",
                            {{JokerType::Null, 0},
                             {JokerType::Hammer, 1},
                             {JokerType::Vertical, 2},
                             {JokerType::Horizontal, 3},
                             {JokerType::Shuffle, 4},
                             {JokerType::Slide, 5}},
                            6);
    // The "lD" field of a level document holds 0 to 4.
    ExpectPinned<LevelDifficulty>("LevelDifficulty",
                                  {{LevelDifficulty::Normal, 0},
                                   {LevelDifficulty::Hard, 1},
                                   {LevelDifficulty::VeryHard, 2},
                                   {LevelDifficulty::SuperHard, 3},
                                   {LevelDifficulty::EndLevel, 4}},
                                  5);
}

TEST(StoredEnumNumbers, SoundCuesAreTwentyEight) {
    // Related cues are not next to each other: JokerToothBrush is 12, JokerShower 18 and
    // JokerShuffle 25. Sorting them into groups would renumber them, so a new cue goes to the end
    // as 28, and the count, also spelt out in the test's name, becomes 29.
    ExpectPinned<SoundType>("SoundType",
                            {{SoundType::InGame, 0},
                             {SoundType::InMenu, 1},
                             {SoundType::Drop, 2},
                             {SoundType::DropSingle, 3},
                             {SoundType::Match, 4},
                             {SoundType::Bomb, 5},
                             {SoundType::Rocket, 6},
                             {SoundType::BombPlus, 7},
                             {SoundType::BigBomb, 8},
                             {SoundType::BigBombPlus, 9},
                             {SoundType::RocketPlus, 10},
                             {SoundType::BigBombBom, 11},
                             {SoundType::JokerToothBrush, 12},
                             {SoundType::Whoosh, 13},
                             {SoundType::BombSpecial, 14},
                             {SoundType::UITicketReward, 15},
                             {SoundType::UITicketSlider, 16},
                             {SoundType::UITicketMidStarSlider, 17},
                             {SoundType::JokerShower, 18},
                             {SoundType::GeneratorWashHit, 19},
                             {SoundType::WashBashBroken, 20},
                             {SoundType::CoinSound, 21},
                             {SoundType::CoinLongSound, 22},
                             {SoundType::Slide, 23},
                             {SoundType::SmallSlide, 24},
                             {SoundType::JokerShuffle, 25},
                             {SoundType::LockBreakable, 26},
                             {SoundType::PreventLock, 27}},
                            28);
}

TEST(StoredEnumNumbers, HapticPatternsAreTwelve) {
    // There is no Null here: 0 is a real pattern, DecreaseHaptic, so a zero cannot stand for no
    // haptic at all.
    ExpectPinned<HapticTypes>("HapticTypes",
                              {{HapticTypes::DecreaseHaptic, 0},
                               {HapticTypes::SlideHaptic, 1},
                               {HapticTypes::NoMatchHaptic, 2},
                               {HapticTypes::BombHaptic, 3},
                               {HapticTypes::RocketHaptic, 4},
                               {HapticTypes::BigBombHaptic, 5},
                               {HapticTypes::BigBombPlusHaptic, 6},
                               {HapticTypes::SpecialRocketHaptic, 7},
                               {HapticTypes::Soft, 8},
                               {HapticTypes::Heavy, 9},
                               {HapticTypes::Rigid, 10},
                               {HapticTypes::Long, 11}},
                              12);
}

TEST(StoredEnumNumbers, TutorialStepsAreTwentyFive) {
    // Null is counted among the 25, which leaves 24 real steps, 1 to 24. The tutorial scenario
    // tests lean on this order twice: number minus one is the slot of a step's finger data, and a
    // joker's choosing step plus one is its using step, as with JokerBrash (17) and JokerBrashSec
    // (18).
    ExpectPinned<TutorialType>("TutorialType",
                               {{TutorialType::Null, 0},
                                {TutorialType::Beginning, 1},
                                {TutorialType::BeginningSec, 2},
                                {TutorialType::BeginningThirdy, 3},
                                {TutorialType::RocketTutorial, 4},
                                {TutorialType::RocketFinger, 5},
                                {TutorialType::BombTutorial, 6},
                                {TutorialType::bombFinger, 7},
                                {TutorialType::BigBombTutorial, 8},
                                {TutorialType::BigBombFinger, 9},
                                {TutorialType::SpecialBombTutorial, 10},
                                {TutorialType::AreaTutorial, 11},
                                {TutorialType::AreaStarTutorial, 12},
                                {TutorialType::JokerHammmer, 13},
                                {TutorialType::JokerHammerSec, 14},
                                {TutorialType::JokerShower, 15},
                                {TutorialType::JokerShowerSec, 16},
                                {TutorialType::JokerBrash, 17},
                                {TutorialType::JokerBrashSec, 18},
                                {TutorialType::JokerShuffle, 19},
                                {TutorialType::JokerShuffleSec, 20},
                                {TutorialType::JokerSlide, 21},
                                {TutorialType::JokerSlideSec, 22},
                                {TutorialType::TutorialSpin, 23},
                                {TutorialType::TutorialSpinSec, 24}},
                               25);
}

TEST(StoredEnumNumbers, ErrorKindsKeepTheirNumbers) {
    // As with the haptics there is no Null, so 0 already names an error, Network.
    ExpectPinned<ErrorType>("ErrorType",
                            {{ErrorType::Network, 0}, {ErrorType::Server, 1}, {ErrorType::NoInternet, 2}}, 3);
}

// The tags are set on templates in the scene editor; a changed text would
// make every comparison fail without an error.
TEST(TagConstants, MatchTheTagsOnTheTemplates) {
    // The expected texts are written out again here on purpose of comparison: taken from the
    // constants themselves, they would follow a changed constant and the test could not fail.
    const std::pair<std::string_view, const char*> rows[] = {
        {Ostrel::Constans::VT, "VT"},     {Ostrel::Constans::VD, "VD"},
        {Ostrel::Constans::HL, "HL"},     {Ostrel::Constans::HR, "HR"},
        {Ostrel::Constans::Mask, "Mask"}, {Ostrel::Constans::TutorialFinger, "TutorialFinger"},
    };
    for (const auto& [tag, text] : rows) {
        // Both sides are string views, so the characters are compared and not the addresses. Case
        // and length count: "Mask" does not match "mask".
        EXPECT_EQ(tag, std::string_view(text));
    }
}
