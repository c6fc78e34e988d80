/*
 * Puts the game's smart drop and the reference into one common form, so that their results can be
 * set side by side. StateOf gathers the fields of either into a State, and Watch hooks the outlet
 * of either so that each call becomes a line in a Heard record, in the order the calls come. Watch
 * has to run before the steps whose calls are to be heard.
 */
#include "reference/smartdrop/SmartDropSides.h"

namespace {

// Both sides keep their records under the same names.
template <class Side>
SmartDropDigest::State Records(const Side& m) {
    // The lists and tallies are held by address and the numbers by value, so the side must outlive
    // the State, and a later step on it changes the lists but not the numbers. The potentials are
    // left to StateOf, as the two sides store them differently.
    SmartDropDigest::State s;
    s.missionPotential = &m.missionPotential;
    s.currMaxMissionsWithOneMove = m.currMaxMissionsWithOneMove;
    s.currMissionsLeftSingle = m.currMissionsLeftSingle;
    s.currMissionsLeftCombined = m.currMissionsLeftCombined;
    s.currMovesLeft = m.currMovesLeft;
    s.totalDotCount = m.totalDotCount;
    s.levelDifficultyScore = m.levelDifficultyScore;
    s.playerDifficultyDecision = m.playerDifficultyDecision;
    s.boardDifficultyScore = m.boardDifficultyScore;
    s.difficultyScore = m.difficultyScore;
    s.reliefAmount = m.reliefAmount;
    s.boardRun = m._boardRun;
    s.boardAutoMatchCount = m._boardAutoMatchCount;
    s.randomDraws = m.randomDraws;
    s.difficultyScores = &m.difficultyScores;
    s.smartDotTypes = &m.smartDotTypes;
    s.currBombTypes = &m.currBombTypes;
    s.doubleBombsControlList = &m.doubleBombsControlList;
    s.smarts = &m.smarts;
    s.matches = &m.matches;
    s.columnTraverses = &m.columnTraverses;
    s.rowTraverses = &m.rowTraverses;
    s.snapshot = m.snapshot();
    return s;
}

// The callbacks hold heard by reference, so it must live as long as they can be called. They
// replace those set before.
template <class Outlet>
void Listen(Outlet& outlet, SmartDropDigest::Heard& heard) {
    outlet.addedCombineBombs = [&heard](std::vector<Ostrel::Platform::Vector2Int>& pair) {
        heard.lines.push_back(SmartDropDigest::CombineLine(pair));
    };
    outlet.placeDot = [&heard](Ostrel::Platform::Vector2Int cell, Ostrel::Enums::DotType c, int index) {
        heard.lines.push_back(SmartDropDigest::PlaceLine(cell, c, index));
    };
    outlet.smartDebug = [&heard](const std::string& a, const std::string& b, const std::string& c) {
        heard.lines.push_back(SmartDropDigest::DebugLine(a, b, c));
    };
}

} // namespace

namespace SmartDropSides {

SmartDropDigest::State StateOf(const SmartDropModel& game) {
    SmartDropDigest::State s = Records(game);
    s.potentials = game.potentials.ToPotentials();
    return s;
}

SmartDropDigest::State StateOf(const SmartDropReference& reference) {
    SmartDropDigest::State s = Records(reference);
    s.potentials = reference.potentials;
    return s;
}

void Watch(SmartDropModel& game, SmartDropDigest::Heard& heard) {
    Listen(game.outlet, heard);
    // Set apart from Listen because the two sides pass different list types; the line takes just
    // the count.
    game.outlet.potentialLight = [&heard](const PotentialList& p) {
        heard.lines.push_back(SmartDropDigest::LightLine(p.size()));
    };
}

void Watch(SmartDropReference& reference, SmartDropDigest::Heard& heard) {
    Listen(reference.outlet, heard);
    reference.outlet.potentialLight = [&heard](const std::vector<Potential>& p) {
        heard.lines.push_back(SmartDropDigest::LightLine(static_cast<int>(p.size())));
    };
}

} // namespace SmartDropSides
