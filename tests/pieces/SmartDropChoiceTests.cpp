// The colour choice: the relief bands, the anti-repeat rule, the relief a
// helpful dot uses up, the reruns of the move search, and one pinned run.

#include "reference/smartdrop/SnapshotGenerator.h"
#include "reference/smartdrop/SnapshotText.h"
#include "pieces/SmartDropSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using Ostrel::Enums::DotType;
using Ostrel::Platform::Vector2Int;

// Checks how the smart drop model picks a colour once the cards are known, mostly by handing
// RunPolicy made-up cards and setting relief, cascade and dot counters directly. RunPolicy returns
// a colour and the card behind it: a null card means the dot is not meant to help, and the colour
// None leaves it to a later draw from all. Placing a dot is a separate step that updates the
// snapshot and uses up relief. The later tests run whole refills to count move searches and to pin
// the colours of one seed.
ColorCard Card(DotType t, float point, bool automatic) {
    ColorCard c;
    c.type = t;
    c.cardPoint = point;
    c.isAutoMatch = automatic;
    c.smartMatches.push_back(SmartMatch{});
    return c;
}

// Nothing is sorted here: callers list the cards from the lowest point to the highest, as the
// choices by rank expect. The types are copied before the cards are moved, which keeps matchType
// and matchCard in step index by index.
Smart Cards(std::vector<ColorCard> match, std::vector<DotType> noMatch) {
    Smart s;
    for (const ColorCard& c : match) s.matchType.push_back(c.type);
    s.matchCard = std::move(match);
    s.noMatchType = std::move(noMatch);
    return s;
}

// A model that has seen a snapshot of the given level with plenty of dots.
struct Policy {
    SmartDropSearch model;
    SmartDropSnapshot snap;
    // The board has no placeholder, so this pass chooses nothing. The counters are set after it,
    // because the pass works out its own. The snapshot is a member because the model goes on using
    // the one it was given, so it has to live as long as the model.
    Policy(int level, float relief, std::uint64_t seed = 3) : model(seed) {
        snap = SnapshotText::Board({"R G B"});
        snap.level = level;
        snap.totalMoves = 10;
        model.BoardSmartDrop(snap);
        model.totalDotCount = 30;
        model.potentials.add({0, 0}, DotType::Red, {}); // some slide exists
        model.reliefAmount = relief;
    }
};

TEST(SmartDropChoice, each_relief_band_picks_as_its_selector_says) {
    // Green is the least helpful card and the best one without an automatic match; red is the best
    // card overall. The picked colour therefore tells which selector ran.
    const Smart twoCards = Cards({Card(DotType::Green, 0.0f, false), Card(DotType::Red, 2.3f, true)},
                                 {DotType::Blue, DotType::Yellow});
    struct Case {
        const char* name;
        float relief;
        int autoRun, boardRun;
        DotType colour; // None: any no-match colour, without a card
        bool withCard;
    } cases[] = {
        {"negative relief withholds help: a colour that matches nothing", -5.0f, 0, 1, DotType::None, false},
        {"low relief: the least helpful card", 20.0f, 0, 1, DotType::Green, true},
        {"medium relief after two cascades: the best card without an automatic match", 40.0f, 2, 1,
         DotType::Green, true},
        {"high relief: the best card", 60.0f, 0, 1, DotType::Red, true},
        {"high relief on every fourth dot: a colour that matches nothing", 60.0f, 0, 4, DotType::None, false},
        {"high relief after three cascades: the best card without an automatic match", 60.0f, 3, 1,
         DotType::Green, true},
        {"very high relief still gives the best card after three cascades", 80.0f, 3, 1, DotType::Red, true},
        {"very high relief after four cascades: the best card without an automatic match", 80.0f, 4, 1,
         DotType::Green, true},
    };
    for (const Case& c : cases) {
        // Level 40 is past the early levels, whose own rule would otherwise hold back the
        // automatic red.
        Policy p(40, c.relief);
        p.model._boardAutoMatchCount = c.autoRun;
        p.model._boardRun = c.boardRun;
        const auto pick = p.model.RunPolicy(twoCards);
        if (c.colour == DotType::None) {
            EXPECT_TRUE(pick.first == DotType::Blue || pick.first == DotType::Yellow) << c.name;
        } else {
            EXPECT_EQ(pick.first, c.colour) << c.name;
        }
        EXPECT_EQ(pick.second != nullptr, c.withCard) << c.name;
    }
}

TEST(SmartDropChoice, medium_relief_picks_the_middle_card_or_the_one_after_it) {
    // With three cards the middle index is 3 / 2 = 1, red, and the one after it is blue; green at
    // index 0 must not appear.
    const Smart three = Cards({Card(DotType::Green, 0.1f, false), Card(DotType::Red, 0.5f, false),
                               Card(DotType::Blue, 1.0f, false)},
                              {});
    std::set<DotType> seen;
    Policy p(40, 40.0f);
    for (int i = 0; i < 60; ++i) {
        const long long before = p.model.randomDraws;
        seen.insert(p.model.RunPolicy(three).first);
        // The choice costs exactly one random draw, which keeps the later draws of a refill in
        // step.
        EXPECT_EQ(p.model.randomDraws, before + 1);
    }
    EXPECT_EQ(seen, (std::set<DotType>{DotType::Red, DotType::Blue}));
}

TEST(SmartDropChoice, early_levels_never_hand_out_an_automatic_match_while_another_colour_is_left) {
    const Smart cards = Cards({Card(DotType::Green, 0.0f, false), Card(DotType::Red, 2.0f, true)},
                              {DotType::Blue, DotType::Yellow});
    std::set<DotType> seen;
    // A relief of 90 would give the automatic red on a later level, so its absence shows that the
    // early-level rule comes before the relief bands.
    Policy p(12, 90.0f);
    for (int i = 0; i < 200; ++i) seen.insert(p.model.RunPolicy(cards).first);
    EXPECT_EQ(seen, (std::set<DotType>{DotType::Green, DotType::Blue, DotType::Yellow}));
    // Only an automatic card left: no colour is named, the dot is drawn from all.
    EXPECT_EQ(p.model.RunPolicy(Cards({Card(DotType::Red, 2.0f, true)}, {})).first, DotType::None);
}

TEST(SmartDropChoice, few_dots_and_no_slide_take_a_possible_match_first) {
    // A relief of -50 alone would withhold help. With 15 dots and no slide left, the rescue comes
    // first: a possible match, then an automatic one, then a colour that matches nothing.
    Policy p(40, -50.0f);
    p.model.totalDotCount = 15;
    p.model.potentials.clear();
    const Smart cards = Cards({Card(DotType::Green, 0.0f, false), Card(DotType::Red, 2.0f, true)}, {DotType::Blue});
    for (int i = 0; i < 20; ++i) EXPECT_EQ(p.model.RunPolicy(cards).first, DotType::Green);
    EXPECT_EQ(p.model.RunPolicy(Cards({Card(DotType::Red, 2.0f, true)}, {DotType::Blue})).first, DotType::Red);
    EXPECT_EQ(p.model.RunPolicy(Cards({}, {DotType::Blue})).first, DotType::Blue);
}

TEST(SmartDropChoice, a_relief_that_is_not_a_number_leaves_the_colour_to_chance) {
    // Ordered comparisons with NaN are false, so no relief band claims the dot and the choice
    // falls through without a colour or a card.
    Policy p(40, std::numeric_limits<float>::quiet_NaN());
    const auto pick = p.model.RunPolicy(Cards({Card(DotType::Red, 1.0f, false)}, {DotType::Blue}));
    EXPECT_EQ(pick.first, DotType::None);
    EXPECT_EQ(pick.second, nullptr);
}

TEST(SmartDropChoice, a_third_dot_of_the_same_colour_is_swapped_for_one_that_matches_nothing) {
    Policy p(40, 20.0f);
    // Stands in for two reds already placed in this refill. Low relief would pick the red card
    // again, making three in a row.
    p.model.smartDotTypes = {DotType::Red, DotType::Red};
    const Smart cards = Cards({Card(DotType::Red, 0.5f, false)}, {DotType::Blue, DotType::Green, DotType::Yellow});
    const auto pick = p.model.RunPolicy(cards);
    EXPECT_NE(pick.first, DotType::Red);
    EXPECT_EQ(pick.second, nullptr);
    // With a single colour that matches nothing the first card without an
    // automatic match stands instead, here the same one.
    const auto kept = p.model.RunPolicy(Cards({Card(DotType::Red, 0.5f, false)}, {DotType::Blue}));
    EXPECT_EQ(kept.first, DotType::Red);
}

TEST(SmartDropChoice, a_helpful_dot_uses_up_relief_for_the_rest_of_the_refill) {
    struct Case {
        // A placed card costs ten times its points: 60 - 2.5 x 10 = 35, while a card of 0 points
        // leaves the 20 as it was.
        float relief, point, after;
    } cases[] = {{60.0f, 2.5f, 35.0f}, {20.0f, 0.0f, 20.0f}};
    for (const Case& c : cases) {
        SmartDropSearch model(1);
        // The 24 plain dots keep the board above the limit of 20, below which each new dot would
        // rerun the move search.
        SmartDropSnapshot s = SnapshotText::Board({"? R G B Y O P R G B Y O P R G B Y O P R G B Y O P"});
        s.isSmart = false;
        s.totalMoves = 10;
        model.BoardSmartDrop(s); // a check: nothing placed yet
        model.reliefAmount = c.relief;
        const ColorCard card = Card(DotType::Red, c.point, false);
        model.UpdateDotOnBoard({0, 0}, DotType::Red, &card);
        EXPECT_FLOAT_EQ(model.reliefAmount, c.after);
        // The model writes through to the snapshot passed to BoardSmartDrop, so that snapshot must
        // outlive the calls that place dots.
        EXPECT_EQ(s.type[0], DotType::Red);
        EXPECT_EQ(s.colors[Ostrel::Enums::ToInt(DotType::Red)].back(), (Vector2Int{0, 0}));
        EXPECT_EQ(model.rowTraverses[0].colors[0], DotType::Red) << "the run sees the new dot";
    }
}

TEST(SmartDropChoice, the_move_search_reruns_every_fifth_dot_or_after_every_dot_on_an_empty_board) {
    // Each run of the search reports the pair of bombs once in each order;
    // walls keep every possible group away from them.
    struct Case {
        const char* name;
        std::vector<std::string> board;
        int searches;
    } cases[] = {
        {"20 or more plain dots: after the fifth and the tenth new dot",
         {"? ? ? ? ? ? ? ? ? ? ? ?", "W W W W W W W W W W W W", "b b W G B Y O P R G B Y",
          "O P R G B Y O P R G B Y"},
         2},
        {"fewer than 20: after every new dot",
         {"? ? ? ? ? ? ? ? ? ? ? ?", "W W W W W W W W W W W W", "b b W G B Y O P R G B Y"}, 12},
    };
    for (const Case& c : cases) {
        SmartDropSearch model(1);
        int pairs = 0;
        model.outlet.addedCombineBombs = [&pairs](std::vector<Vector2Int>&) { ++pairs; };
        SmartDropSnapshot s = SnapshotText::Board(c.board);
        s.isSmart = true;
        s.totalMoves = 10;
        model.BoardSmartDrop(s);
        // Two reports per search give 4 for the first board and 24 for the second.
        EXPECT_EQ(pairs, 2 * c.searches) << c.name;
        EXPECT_EQ(model.missionPotential.currSpecialBombCount.size(), 2u)
            << c.name << ": a rerun finds the pairs already counted";
    }
    // The count carries over to the next refill of the turn.
    SmartDropSearch model(1);
    int pairs = 0;
    model.outlet.addedCombineBombs = [&pairs](std::vector<Vector2Int>&) { ++pairs; };
    // Each round gets a fresh snapshot but the same model, which is where the count of new dots
    // lives.
    for (int round = 0; round < 2; ++round) {
        SmartDropSnapshot s = SnapshotText::Board({"? ? ? . . . . . . . . .", "W W W W W W W W W W W W",
                                                   "b b W G B Y O P R G B Y", "O P R G B Y O P R G B Y"});
        s.isSmart = true;
        s.totalMoves = 10;
        model.BoardSmartDrop(s);
    }
    EXPECT_EQ(pairs, 2) << "three dots, then three more: the fifth new dot reruns the search once";
}

TEST(SmartDropChoice, a_seed_and_a_refill_give_the_same_colours_every_time) {
    const SmartDropSnapshot board = SnapshotGenerator::Make(77, SnapshotGenerator::Profile::Mixed, 8, 8, true);
    std::vector<DotType> first;
    for (int run = 0; run < 2; ++run) {
        SmartDropSearch model(2024);
        model.SetLevelDifficultyScore(60);
        model.SetplayerDifficultyDecision(20);
        // A refill writes into its snapshot, so both runs need their own copy of the untouched
        // board.
        SmartDropSnapshot s = board;
        model.BoardSmartDrop(s);
        if (run == 0) first = model.smartDotTypes;
        EXPECT_EQ(model.smartDotTypes, first);
    }
    std::string pinned;
    for (const DotType t : first) pinned += std::to_string(Ostrel::Enums::ToInt(t)) + " ";
    // Comparing two runs cannot notice a change that shifts both alike, such as an added or
    // reordered random draw; the fixed list can.
    EXPECT_EQ(pinned, "4 4 0 3 0 ");
}

} // namespace
