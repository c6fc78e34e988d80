// Colour cards: which slides a candidate colour would take part in, and the
// point each card gets.

#include "reference/smartdrop/SnapshotText.h"
#include "pieces/SmartDropSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using Ostrel::Enums::Direction;
using Ostrel::Enums::DotType;
using Ostrel::Platform::Vector2Int;
using Cells = std::vector<Vector2Int>;

// Feeds small hand-drawn boards to the smart drop model and checks the colour cards it builds for
// the new dots. A board is text with its top row first, so the last string is y = 0, and a
// question mark is a cell waiting for a colour. The snapshot made here is marked as a refill;
// BoardSmartDrop then leaves one Smart per examined placeholder, with a card for each of the
// level's colours, and writes the chosen colours back into the snapshot. A model subclass that
// records calls shows which runs are examined at all.
SmartDropSnapshot Refill(const std::vector<std::string>& board) {
    SmartDropSnapshot s = SnapshotText::Board(board);
    s.isSmart = true;
    s.totalMoves = 10;
    return s;
}

// The reference points into the given Smart, so it is good only while the model keeps that Smart.
// A colour without a card throws, which fails the test at once.
const ColorCard& CardOf(const Smart& smart, DotType colour) {
    for (const ColorCard& c : smart.cards) {
        if (c.type == colour) return c;
    }
    throw std::runtime_error("no card");
}

TEST(SmartDropCards, two_dots_below_the_placeholder_make_an_automatic_match_of_three) {
    SmartDropSearch model(1);
    SmartDropSnapshot s = Refill({"Y ? P", "O R G", "B R Y"});
    model.BoardSmartDrop(s);
    ASSERT_EQ(model.smarts.size(), 1u);
    const ColorCard& red = CardOf(model.smarts[0], DotType::Red);
    // The placeholder's own row first (the dot below lies across it), then the
    // rows of the two reds; the column itself has no red beside a start cell.
    ASSERT_EQ(red.smartMatches.size(), 3u);
    for (const SmartMatch& each : red.smartMatches) EXPECT_TRUE(each.isAutoMatch);
    const SmartMatch& m = red.smartMatches[0];
    EXPECT_EQ(m.target, (Vector2Int{1, 2}));
    // The two reds come first, nearest to the placeholder at (1, 2) leading, and the new dot's own
    // cell closes the group.
    EXPECT_EQ(m.neighbors, (Cells{{1, 1}, {1, 0}, {1, 2}}));
    EXPECT_TRUE(red.isAutoMatch);
    EXPECT_FLOAT_EQ(red.cardPoint, 2.0f);
    EXPECT_TRUE(CardOf(model.smarts[0], DotType::Green).smartMatches.empty());
}

TEST(SmartDropCards, card_points_rate_automatic_and_possible_matches) {
    // In the first board, sliding the left column up by one would bring a red new dot level with
    // the two reds. In the second, four reds in the row and one above make five. In the third, the
    // new dot joins reds above, below and to the right, and the box touches the upper one.
    struct Case {
        const char* name;
        std::vector<std::string> board;
        DotType colour;
        float point;
        bool automatic;
    } cases[] = {
        {"a possible match with no goal and no special scores 0", {"B Y G", "G R R", "? B Y"}, DotType::Red, 0.0f,
         false},
        {"an automatic five makes a rocket: 2.1", {". . R .", "R R ? R"}, DotType::Red, 2.1f, true},
        {"an automatic four beside a box: 2 plus a mission share of 4 x 1 / 4", {"X R .", "B ? R", "G R B"},
         DotType::Red, 3.0f, true},
    };
    for (const Case& c : cases) {
        SmartDropSearch model(1);
        SmartDropSnapshot s = Refill(c.board);
        model.BoardSmartDrop(s);
        ASSERT_EQ(model.smarts.size(), 1u) << c.name;
        const ColorCard& card = CardOf(model.smarts[0], c.colour);
        // A score of 0 could also come from a card without matches, so the first row needs this
        // check to mean anything.
        EXPECT_FALSE(card.smartMatches.empty()) << c.name;
        EXPECT_EQ(card.isAutoMatch, c.automatic) << c.name;
        EXPECT_FLOAT_EQ(card.cardPoint, c.point) << c.name;
    }
}

TEST(SmartDropCards, a_bent_three_with_the_new_dot_is_no_match) {
    SmartDropSearch model(1);
    // On a board two cells wide and high no slide can line up three, so the bend itself is the one
    // group that could be counted.
    SmartDropSnapshot s = Refill({"? R", "R ."});
    model.BoardSmartDrop(s);
    EXPECT_TRUE(CardOf(model.smarts[0], DotType::Red).smartMatches.empty());
}

TEST(SmartDropCards, cards_are_split_by_match_and_equal_points_keep_the_level_colour_order) {
    SmartDropSearch model(1);
    SmartDropSnapshot s = Refill({"Y ? B", "G . R", "G . R"});
    model.BoardSmartDrop(s);
    const Smart& smart = model.smarts[0];
    // Sliding the top row left puts the new dot above the two greens, and sliding it right puts it
    // above the two reds. No other colour has a pair to join.
    ASSERT_EQ(smart.matchType, (std::vector<DotType>{DotType::Green, DotType::Red}));
    EXPECT_FLOAT_EQ(smart.matchCard[0].cardPoint, smart.matchCard[1].cardPoint);
    EXPECT_EQ(smart.noMatchType,
              (std::vector<DotType>{DotType::Blue, DotType::Orange, DotType::Purple, DotType::Yellow}));
    EXPECT_EQ(smart.cards.size(), 6u);
}

TEST(SmartDropCards, the_first_and_last_three_placeholders_get_cards_the_middle_ones_a_random_colour) {
    SmartDropSearch model(1);
    SmartDropSnapshot s = Refill({"?", "?", "?", "?", "?", "?", "?"});
    model.BoardSmartDrop(s);
    std::vector<int> rows;
    for (const Smart& smart : model.smarts) rows.push_back(smart.originPos.y);
    // The middle cell at y = 3 has no Smart, yet its colour is counted and written to the snapshot
    // like the others.
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 4, 5, 6}));
    EXPECT_EQ(model.smartDotTypes.size(), 7u);
    for (int y = 0; y < 7; ++y) EXPECT_LE(Ostrel::Enums::ToInt(s.type[static_cast<std::size_t>(y)]), 5) << y;
}

// Records which runs a card examines, without searching them.
class RunRecorder final : public SmartDropModel {
public:
    RunRecorder() : SmartDropModel(1) {}
    std::vector<std::tuple<Cells, Direction, DotType>> examined;

protected:
    // Left empty so that the move search adds nothing to the record.
    void ExamineRunForPotentials(int, Direction) override {}
    void ExamineRunForCard(int run, Direction d, DotType c, Vector2Int, const std::vector<Vector2Int>&,
                           const std::vector<std::uint32_t>&, std::uint32_t, ColorCard&) override {
        // The positions are copied, so the record does not depend on the model's run list.
        examined.emplace_back(Runs(d)[static_cast<std::size_t>(run)].positions, d, c);
    }
};

TEST(SmartDropCards, only_runs_of_same_colour_cells_within_three_columns_or_rows_are_simulated) {
    // The placeholder at (0,0); reds at (4,1) (four columns away: its row is
    // not simulated, its column is) and (3,5) (five rows away: the other way
    // round). Walls keep every run to one cell.
    RunRecorder model;
    SmartDropSnapshot s = Refill({
        "W W W R W",
        "W W W W W",
        "W W W W W",
        "W W W W W",
        "W W W W R",
        "? W W W W",
    });
    // One level colour means one card, which keeps the expected calls to a single pass.
    s.boardDotTypes = {DotType::Red};
    model.BoardSmartDrop(s);
    // The order counts too: both runs of the placeholder, then the row of (3,5), then the column
    // of (4,1). The red at (3,5) is exactly three columns away, so the limit is inclusive.
    std::vector<std::tuple<Cells, Direction, DotType>> expected{
        {Cells{{0, 0}}, Direction::Horizontal, DotType::Red},
        {Cells{{0, 0}}, Direction::Vertical, DotType::Red},
        {Cells{{3, 5}}, Direction::Horizontal, DotType::Red},
        {Cells{{4, 1}}, Direction::Vertical, DotType::Red},
    };
    EXPECT_EQ(model.examined, expected);
}

} // namespace
