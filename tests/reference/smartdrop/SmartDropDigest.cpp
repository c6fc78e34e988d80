/*
 * Turns the result of a smart drop into plain text, one fact or list to a line, so that two runs
 * can be compared as strings. Of writes the heard lines first and then walks the state in a fixed
 * order, using List for the sequences and Card for each colour card. Since the comparison is by
 * text, the order and spacing of the output are part of the contract, and both sides must be
 * rendered by the same code. The small line builders give the watchers of both sides one common
 * wording for what they heard. FirstDifference then reads two such texts in step and reports where
 * they part.
 */
#include "reference/smartdrop/SmartDropDigest.h"

#include <charconv>
#include <sstream>

using Ostrel::Platform::Vector2Int;

namespace {

// Without a precision, to_chars gives the shortest text that reads back as the same float, so
// scores that differ only in the last bit still give different lines. It adds no terminator, hence
// the end taken from r.ptr.
std::string F(float v) {
    char buf[48];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Prints enums by number, which needs no name table and works for every enum type used here.
template <class E>
int N(E e) {
    return static_cast<int>(e);
}

// Has to stand before List: inside that template an operator declared later in this namespace
// would not be found for Vector2Int.
std::ostream& operator<<(std::ostream& o, Vector2Int c) { return o << '(' << c.x << ',' << c.y << ')'; }

// An empty list still writes its name and a line end, so a missing entry shows up at its own list
// and does not shift the lines after it.
template <class T>
void List(std::ostream& o, const char* name, const std::vector<T>& list) {
    o << name << ':';
    for (const auto& v : list) {
        // Decided at compile time because each branch is invalid for some element types: a scoped
        // enum has no stream output, and a cell or a string cannot be cast to int.
        if constexpr (std::is_enum_v<T>) {
            o << ' ' << N(v);
        } else {
            o << ' ' << v;
        }
    }
    o << '\n';
}

// Writes a card's summary line, its possible-match line (pM), its automatic-match line (aM) and
// then every smart match. Flags are run together as 0 and 1, so their position in the group tells
// which one differs.
void Card(std::ostream& o, const ColorCard& c) {
    o << "card " << N(c.type) << " pt " << F(c.cardPoint) << " auto " << c.isAutoMatch << " n " << c.maxMatchCount
      << " a " << c.autoMatchCount << " tm " << c.boardTotalMission << " mv " << c.boardcurrMovesLeft << '\n';
    o << " pM " << c.pMIsRocket << c.pMIsBomb << c.pMIsBigBomb << ' ' << c.pMBombMissions << ' '
      << c.pMIsBigBombPlusBigBomb << c.pMIsBigBombPlusBomb << c.pMIsBigBombPlusRocket << c.pMIsSpecialBomb
      << c.pMIsBombPlus << c.pMIsRocketPlus << ' ' << c.pMSpecialBombMissions << ' ' << c.pMIsHorRocketNeighbour
      << c.pMIsVerRocketNeighbour << c.pMIsBombNeighbour << c.pMIsBigBombNeighbour << ' ' << c.pMHorRocketNeigbourPos
      << c.pMVerRocketNeigbourPos << c.pMBombNeigbourPos << c.pMBigBombNeigbourPos << ' ' << c.pMMaxTileObjectCount
      << ',' << c.pMMaxBoxCount << ',' << c.pMMaxEggCount << ',' << c.pMIsToy << c.pMIsLetter << ','
      << c.pMMaxColorBoxCount << ',' << c.pMMaxMobileBreakableCount << ',' << c.pMMaxBreakableCount << ','
      << c.pMMaxLockCount << ',' << c.pMMaxMultiDotCount << ',' << c.pMMaxGeneratorMailBoxCount << ','
      << c.pMMaxMatchMission << '\n';
    // Uses the same field order as the pM line, so the two can be read one above the other.
    o << " aM " << c.aMIsRocket << c.aMIsBomb << c.aMIsBigBomb << ' ' << c.aMBombMissions << ' '
      << c.aMIsBigBombPlusBigBomb << c.aMIsBigBombPlusBomb << c.aMIsBigBombPlusRocket << c.aMIsSpecialBomb
      << c.aMIsBombPlus << c.aMIsRocketPlus << ' ' << c.aMSpecialBombMissions << ' ' << c.aMIsHorRocketNeighbour
      << c.aMIsVerRocketNeighbour << c.aMIsBombNeighbour << c.aMIsBigBombNeighbour << ' ' << c.aMHorRocketNeigbourPos
      << c.aMVerRocketNeigbourPos << c.aMBombNeigbourPos << c.aMBigBombNeigbourPos << ' ' << c.aMMaxTileObjectCount
      << ',' << c.aMMaxBoxCount << ',' << c.aMMaxEggCount << ',' << c.aMIsToy << c.aMIsLetter << ','
      << c.aMMaxColorBoxCount << ',' << c.aMMaxMobileBreakableCount << ',' << c.aMMaxBreakableCount << ','
      << c.aMMaxLockCount << ',' << c.aMMaxMultiDotCount << ',' << c.aMMaxGeneratorMailBoxCount << ','
      << c.aMMaxMatchMission << '\n';
    // Matches appear in the order they were recorded, so two sides that find the same matches in a
    // different order do not agree.
    for (const SmartMatch& m : c.smartMatches) {
        o << "  match " << m.target << ' ' << N(m.color) << " mc " << m.matchCount << " auto " << m.isAutoMatch << ' '
          << m.autoMatchCount << " bt " << N(m.bombType) << " merge " << m.isBigBombPlusBigBomb << m.isBigBombPlusBomb
          << m.isBigBombPlusRocket << m.isSpecialBomb << m.isBombPlus << m.isRocketPlus << " nb "
          << m.isHorRocketNeighbour << m.isVerRocketNeighbour << m.isBombNeighbour << m.isBigBombNeighbour << ' '
          << m.horRocketNeigbourPos << m.verRocketNeigbourPos << m.bombNeigbourPos << m.bigBombNeigbourPos << " mm "
          << m.maxMissionCount << " counts " << m.tileObjectCount << ',' << m.boxCount << ',' << m.eggCount << ','
          << m.isToy << m.isLetter << ',' << m.colorBoxCount << ',' << m.mobileBreakableCount << ','
          << m.breakableCount << ',' << m.lockCount << ',' << m.multiDotCount << ',' << m.generatorMailBoxCount
          << '\n';
        List(o, "   cells", m.neighbors);
        List(o, "   bombs", m.bombs);
        List(o, "   bombMissions", m.bombMissions);
        List(o, "   specialBombs", m.specialBombs);
        List(o, "   specialBombMissions", m.specialBombMissions);
    }
}

} // namespace

std::string SmartDropDigest::LightLine(int potentials) { return "light " + std::to_string(potentials); }

// Cells follow the word without a space, for example "combine(1,2)(1,3)"; the order of the pair is
// kept.
std::string SmartDropDigest::CombineLine(const std::vector<Vector2Int>& pair) {
    std::ostringstream o;
    o << "combine";
    for (const Vector2Int c : pair) o << c;
    return o.str();
}

std::string SmartDropDigest::PlaceLine(Vector2Int cell, DotType color, int dotIndex) {
    std::ostringstream o;
    o << "place " << cell << ' ' << N(color) << ' ' << dotIndex;
    return o.str();
}

std::string SmartDropDigest::DebugLine(const std::string& decision, const std::string& difficulty,
                                       const std::string& relief) {
    return "debug " + decision + ' ' + difficulty + ' ' + relief;
}

// Apart from snapshot, every pointer in the state is dereferenced without a test, so the caller
// must have set them all, and the borrowed lists must live until the call returns.
std::string SmartDropDigest::Of(const State& m, const Heard& heard) {
    std::ostringstream o;
    for (const auto& line : heard.lines) o << line << '\n';
    o << "potentials " << m.potentials.size() << '\n';
    for (const Potential& p : m.potentials) {
        o << p.originPos << ' ' << N(p.color) << ':';
        for (const Vector2Int c : p.neighbors) o << ' ' << c;
        o << '\n';
    }
    const MissionPotential& mp = *m.missionPotential;
    List(o, "static", mp.currCompletableStaticMissions);
    List(o, "mobile", mp.currCompletableMobileMissions);
    List(o, "toy", mp.currCompletableToyMissions);
    List(o, "tile", mp.currCompletableTileMissions);
    List(o, "bombCount", mp.currBombCount);
    List(o, "specialBombCount", mp.currSpecialBombCount);
    List(o, "potentialBombCount", mp.currPotantialBombCount);
    List(o, "besideBoard", mp.boardPotensielSpecialBomb);
    List(o, "forBombs", mp.currCompletableMissionForBombs);
    o << "max " << m.currMaxMissionsWithOneMove << " single " << m.currMissionsLeftSingle << " combined "
      << m.currMissionsLeftCombined << " moves " << m.currMovesLeft << " dots " << m.totalDotCount << '\n';
    o << "scores " << F(m.levelDifficultyScore) << ' ' << F(m.playerDifficultyDecision) << ' '
      << F(m.boardDifficultyScore) << ' ' << F(m.difficultyScore) << ' ' << F(m.reliefAmount) << " run "
      << m.boardRun << " auto " << m.boardAutoMatchCount << " draws " << m.randomDraws << '\n';
    List(o, "log", *m.difficultyScores);
    List(o, "smartDotTypes", *m.smartDotTypes);
    List(o, "currBombTypes", *m.currBombTypes);
    for (const auto& pair : *m.doubleBombsControlList) List(o, "pair", pair);
    for (const Smart& s : *m.smarts) {
        o << "smart " << s.originPos << '\n';
        List(o, " matchType", s.matchType);
        List(o, " noMatchType", s.noMatchType);
        for (const ColorCard& c : s.cards) Card(o, c);
        // Only type and point are repeated here, as the full cards were written above; this shows
        // the sorted order, including how equal points were placed.
        for (const ColorCard& c : s.matchCard) o << " sorted " << N(c.type) << ' ' << F(c.cardPoint) << '\n';
        for (const ColorCard& c : s.noMatchCard) o << " unmatched " << N(c.type) << '\n';
    }
    for (const Match& mt : *m.matches) {
        o << "logged " << mt.init << ' ' << N(mt.color) << ' ' << F(mt.point) << '\n';
        List(o, " cells", mt.neighbors);
        List(o, " types", mt.types);
    }
    // Columns are written before rows under the same labels, so a run is told apart by its cells
    // alone.
    for (const auto* runs : {m.columnTraverses, m.rowTraverses}) {
        for (const Traverse& t : *runs) {
            List(o, "run", t.positions);
            List(o, " colors", t.colors);
            o << " entry " << t.isEntry << '\n';
        }
    }
    // With no snapshot these lines are simply absent.
    if (const SmartDropSnapshot* s = m.snapshot) {
        List(o, "type", s->type);
        for (const auto& list : s->colors) List(o, "list", list);
    }
    return o.str();
}

std::string SmartDropDigest::FirstDifference(const std::string& a, const std::string& b) {
    if (a == b) return "";
    std::istringstream ia(a), ib(b);
    std::string la, lb;
    int line = 1;
    while (true) {
        // Both streams are read in every round, even when one has ended, so that line numbers stay
        // in step and the longer text can still supply its extra line.
        const bool ga = static_cast<bool>(std::getline(ia, la));
        const bool gb = static_cast<bool>(std::getline(ib, lb));
        // Reached when the texts differ but all their lines agree, as with "a" against "a" plus a
        // final line end.
        if (!ga && !gb) return "differ in length only";
        if (!ga || !gb || la != lb) {
            // A side that has run out is shown as <end>, which separates a missing line from an
            // empty one.
            return "line " + std::to_string(line) + ":\n  literal: " + (ga ? la : "<end>") + "\n  game:    " +
                   (gb ? lb : "<end>");
        }
        ++line;
    }
}
