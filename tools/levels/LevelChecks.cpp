#include "LevelChecks.h"

#include "board/BoardTemplates.h"
#include "board/LevelSO.h"
#include "pieces/Dot.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

using Ostrel::Enums::DotType;
using Ostrel::Enums::TileKind;

namespace {

// The most goals a level may have: the goal panel has layouts for one to five.
constexpr int kMaxGoals = 5;

std::string cellField(int x, int y) { return "dot" + std::to_string(x) + "[" + std::to_string(y) + "]"; }

bool isBoxKind(TileKind kind) { return kind == TileKind::Box || kind == TileKind::ColorBox; }

} // namespace

std::vector<std::string> LevelChecks::Check(const LevelSO& level) {
    std::vector<std::string> faults;
    std::set<DotType> colours;
    for (const auto& dot : level.colorDots) {
        if (!dot) continue;
        if (const auto* piece = dot->GetComponent<Dot>(); piece && piece->tileKind == TileKind::Dot)
            colours.insert(piece->dotType);
    }

    int boxes = 0, specialBoxes = 0, fixedBreakables = 0, mobileBreakables = 0, colourCells = 0;
    int eggs = 0, generators = 0, tubs = 0, monsters = 0, bubbles = 0;
    std::set<DotType> boardColours; // the colours of the dots the board starts with
    std::vector<std::pair<int, int>> specialBoxCells, specialCells; // special cells: where a special piece can stand
    int toys = 0, baskets = 0;
    std::vector<std::pair<std::string, std::string>> letters; // field and character of every letter
    std::set<std::string> letterBaskets;                      // the characters the letter baskets show
    int blocks = 0;
    std::vector<std::pair<int, int>> walls; // in the board's scan order: columns from the left, rows from the bottom
    for (int x = 0; x < level.width; ++x) {
        const auto& column = level.column(x);
        for (int y = 0; y < level.height && y < static_cast<int>(column.size()); ++y) {
            const DotInfo& cell = column[static_cast<std::size_t>(y)];
            const std::string field = cellField(x, y);
            if (!cell.dotObject) {
                if (cell.breakableLevel > 0 || !cell.lockLevel.empty() || cell.bubbleLevel > 0)
                    faults.push_back(field + ": a hole carries no layers, locks or bubbles");
                continue;
            }
            const auto* piece = cell.dotObject->GetComponent<Dot>();
            if (!piece) {
                faults.push_back(field + ".dotObject: \"" + cell.dotObject->name() + "\" is not a piece");
                continue;
            }
            const TileKind kind = piece->tileKind;
            const bool plain = kind == TileKind::Dot && piece->dotType != DotType::Smart;
            if (plain) ++colourCells;
            if (cell.bubbleLevel > 0) ++bubbles;
            if (kind == TileKind::Dot) {
                specialCells.push_back({x, y});
                if (!cell.isRandom) boardColours.insert(piece->dotType);
            }
            if (kind == TileKind::MultiDot && cell.dotObject->name().find("Cell") == std::string::npos) ++tubs;
            if (kind == TileKind::Monster && cell.dotObject->name().find("Cell") == std::string::npos) ++monsters;
            if (kind == TileKind::SpecialBox) specialBoxCells.push_back({x, y});

            if (cell.breakableLevel > BoardTemplates::kMaxLayers) {
                faults.push_back(field + ".breakableLevel: " + std::to_string(cell.breakableLevel) +
                                 " layers, at most " + std::to_string(BoardTemplates::kMaxLayers) + " can be shown");
            }
            if (cell.breakableLevel > 0 && !plain && !isBoxKind(kind)) {
                faults.push_back(field + ".breakableLevel: \"" + cell.dotObject->name() + "\" cannot wear layers");
            }
            if (cell.isLockBreakable && (cell.breakableLevel <= 0 || !plain)) {
                faults.push_back(field + ".isLockBreakable: needs a colour dot with breakableLevel above 0");
            }
            if (cell.isRandom && !plain) {
                faults.push_back(field + ".isRandom: \"" + cell.dotObject->name() + "\" never comes at random");
            }
            if (!cell.lockLevel.empty()) {
                std::set<char> sides;
                for (char side : cell.lockLevel) {
                    if (std::string("TDLR").find(side) == std::string::npos) {
                        faults.push_back(field + ".lockLevel: \"" + std::string(1, side) +
                                         "\" is not a side (T, D, L or R)");
                    } else if (!sides.insert(side).second) {
                        faults.push_back(field + ".lockLevel: side \"" + std::string(1, side) + "\" given twice");
                    }
                }
                if (!plain) faults.push_back(field + ".lockLevel: only a colour dot can be locked");
            }
            if (kind == TileKind::ColorBox && !colours.count(piece->dotType)) {
                faults.push_back(field + ".dotObject: \"" + cell.dotObject->name() +
                                 "\" is of a colour the level's colorDots leave out");
            }

            if (kind == TileKind::Box) ++boxes;
            if (kind == TileKind::SpecialBox) ++specialBoxes;
            if (kind == TileKind::Egg) ++eggs;
            if (kind == TileKind::Toy) ++toys;
            if (kind == TileKind::Basket) ++baskets;
            if (kind == TileKind::Letter) letters.emplace_back(field, cell.letter);
            if (kind == TileKind::LetterBasket) letterBaskets.insert(cell.letter);
            if (kind == TileKind::Generator) ++generators;
            if (kind == TileKind::Block) ++blocks;
            if (kind == TileKind::Wall) walls.push_back({x, y});
            if (plain && cell.breakableLevel > 0) {
                if (cell.isLockBreakable) ++fixedBreakables;
                else ++mobileBreakables;
            }
        }
    }

    // The goal panel has slots for at most five goals; a level with more
    // would show none of them.
    const int goalCounts[] = {level.blueCount,      level.redCount,        level.greenCount,
                              level.orangeCount,    level.purpleCount,     level.yellowCount,
                              level.breakableCount, level.mobileBreakableCount, level.seaBallCount,
                              level.boxCount,       level.specialBoxCount, level.toyCount,
                              level.letterCount,    level.grassCount,      level.washBashCount,
                              level.glassCount,     level.generatorWashMachineCount, level.blockMonsterCount,
                              level.monsterCount};
    const auto goalKinds = std::count_if(std::begin(goalCounts), std::end(goalCounts), [](int c) { return c > 0; });
    if (goalKinds > kMaxGoals) {
        faults.push_back("(goals): " + std::to_string(goalKinds) + " goals, the goal panel shows at most " +
                         std::to_string(kMaxGoals));
    }

    // A goal above what the board holds can never be met.
    const auto reachable = [&](const char* field, int goal, int available, const char* what) {
        if (goal > available) {
            faults.push_back(std::string(field) + ": " + std::to_string(goal) + " asked, the board holds " +
                             std::to_string(available) + " " + what);
        }
    };
    reachable("boxCount", level.boxCount, boxes, "boxes");
    reachable("specialBoxCount", level.specialBoxCount, specialBoxes, "special boxes");
    reachable("breakableCount", level.breakableCount, fixedBreakables, "fixed breakables");
    reachable("mobileBreakableCount", level.mobileBreakableCount, mobileBreakables, "breakable dots");
    reachable("seaBallCount", level.seaBallCount, eggs, "eggs");
    // A generator counts every hit, so one is enough for any goal.
    if (level.generatorWashMachineCount > 0 && generators == 0)
        faults.push_back("generatorWashMachineCount: " + std::to_string(level.generatorWashMachineCount) +
                         " asked, the board holds no generator");
    reachable("blockMonsterCount", level.blockMonsterCount, blocks, "blocks");
    // A press on a wall slides along the axis of the first two walls only:
    // walls off that line would slide along it too, not along their own.
    if (walls.size() >= 2) {
        const bool column = std::all_of(walls.begin(), walls.end(), [&](auto w) { return w.first == walls[0].first; });
        const bool row = std::all_of(walls.begin(), walls.end(), [&](auto w) { return w.second == walls[0].second; });
        if (!column && !row) {
            faults.push_back("(walls): the walls do not stand in one row or one column; the first two, " +
                             cellField(walls[0].first, walls[0].second) + " and " +
                             cellField(walls[1].first, walls[1].second) + ", set the slide's axis for all");
        }
    }
    // A toy can only count in a basket, a letter only in the basket of its
    // own character.
    reachable("toyCount", level.toyCount, toys, "toys");
    if (toys > 0 && baskets == 0) faults.push_back("(cells): toys but no basket to bring them to");
    reachable("letterCount", level.letterCount, static_cast<int>(letters.size()), "letters");
    for (const auto& [field, letter] : letters) {
        if (!letterBaskets.count(letter))
            faults.push_back(field + ".letter: no letter basket shows \"" + letter + "\"");
    }
    if (colourCells == 0) faults.push_back("(cells): no cell holds a colour dot");

    // A goal of a kind nothing on the board can count down: the level
    // could never be won, however it is played. (Toys, letters, eggs,
    // generators and blocks are held to their pieces above.)
    const std::pair<const char*, int> colourGoals[] = {{"blueCount", level.blueCount},     {"greenCount", level.greenCount},
                                                       {"orangeCount", level.orangeCount}, {"purpleCount", level.purpleCount},
                                                       {"redCount", level.redCount},       {"yellowCount", level.yellowCount}};
    const DotType goalColours[] = {DotType::Blue, DotType::Green, DotType::Orange, DotType::Purple, DotType::Red, DotType::Yellow};
    for (std::size_t c = 0; c < std::size(colourGoals); ++c) {
        if (colourGoals[c].second > 0 && !colours.count(goalColours[c]) && !boardColours.count(goalColours[c]))
            faults.push_back(std::string(colourGoals[c].first) + ": no dot of that colour is on the board or in colorDots");
    }
    const auto nothingFor = [&](const char* field, int goal, int pieces, const char* what) {
        if (goal > 0 && pieces == 0) faults.push_back(std::string(field) + ": the board holds no " + what);
    };
    nothingFor("washBashCount", level.washBashCount, tubs, "tub");
    nothingFor("monsterCount", level.monsterCount, monsters, "monster");
    nothingFor("glassCount", level.glassCount, bubbles, "bubbles");
    // Special boxes open to blasts only: a special piece must be able to
    // stand in the box's row or column for a rocket's blast to reach it.
    if (level.specialBoxCount > 0) {
        for (const auto& [bx, by] : specialBoxCells) {
            const bool reached = std::any_of(specialCells.begin(), specialCells.end(),
                                             [&](auto c) { return c.first == bx || c.second == by; });
            if (!reached) {
                faults.push_back(cellField(bx, by) + ": no special piece can stand in this special box's row or column");
            }
        }
    }
    return faults;
}
