// The board difficulty score, the relief and the difficulty log.

#include "pieces/SmartDropModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

using Ostrel::Enums::DotType;
using Ostrel::Enums::SpecialBombType;

namespace {

// Numbers in the log and on the debug labels are written the same on every
// device, whatever its language settings.
std::string NonFinite(float v) { return std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity"); }

// With no format given, to_chars writes the fewest digits that read back as the same float, so
// 0.1f gives "0.1". It may choose exponent form for large or small values; the loop then raises
// the letter, and 1e+20 becomes "1E+20".
std::string Shortest(float v) {
    if (!std::isfinite(v)) return NonFinite(v);
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    std::string out(buf, res.ptr);
    for (char& ch : out) {
        if (ch == 'e') ch = 'E';
    }
    return out;
}

// The buffer is ample: the largest float has 39 whole digits, so a sign, a point and two decimals
// bring it to 43 characters.
std::string Fixed2(float v) {
    if (!std::isfinite(v)) return NonFinite(v);
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::fixed, 2);
    return std::string(buf, res.ptr);
}

// Rounded to a whole number, halves to the even neighbour.
std::string Whole(float v) {
    if (!std::isfinite(v)) return NonFinite(v);
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    const double r = std::nearbyint(static_cast<double>(v));
    // A value such as -0.4 rounds to negative zero, which to_chars would print as "-0".
    if (r == 0.0) return "0";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, 0);
    return std::string(buf, res.ptr);
}

float BoardDeduction(DotType t) {
    switch (t) {
    case DotType::Bomb: return 0.4f;
    case DotType::HorRocket:
    case DotType::VerRocket: return 0.3f;
    case DotType::BigBomb: return 1.0f;
    default: return 0.0f;
    }
}

float PotentialDeduction(DotType t) {
    switch (t) {
    case DotType::Bomb: return 0.3f;
    case DotType::HorRocket:
    case DotType::VerRocket: return 0.2f;
    case DotType::BigBomb: return 0.5f;
    default: return 0.0f;
    }
}

float PairDeduction(SpecialBombType t) {
    switch (t) {
    case SpecialBombType::RocketPlus: return 0.5f;
    case SpecialBombType::BombPlus: return 2.0f;
    case SpecialBombType::SpecialRocket: return 4.0f;
    case SpecialBombType::BigBombBomb: return 6.0f;
    case SpecialBombType::BigBombRocket: return 6.0f;
    case SpecialBombType::BigBombPlus: return 7.0f;
    default: return 0.0f;
    }
}

float BesideDeduction(SpecialBombType t) {
    switch (t) {
    case SpecialBombType::RocketPlus: return 0.2f;
    case SpecialBombType::BombPlus: return 0.6f;
    case SpecialBombType::SpecialRocket: return 1.0f;
    case SpecialBombType::BigBombBomb: return 2.0f;
    case SpecialBombType::BigBombRocket: return 2.0f;
    case SpecialBombType::BigBombPlus: return 3.0f;
    default: return 0.0f;
    }
}

} // namespace

void SmartDropModel::CalculateDifficultyScore(bool isUpdate) {
    // With no moves left the earlier scores and relief stay as they were, and d below can't be
    // zero.
    if (currMovesLeft == 0) return;
    difficultyScore = 0.0f;
    const int d = currMovesLeft > 1 ? currMovesLeft - 1 : currMovesLeft;
    // Goals left after the best single move, spread over the other moves and cut to a whole
    // number. With 20 goals, a best move of 5 and 6 moves left, d is 5 and q is 15 / 5 = 3, so raw
    // starts at 42 before the deductions.
    const int q = (currMissionsLeftCombined - currMaxMissionsWithOneMove) / d;
    float deduction = 0.0f;
    for (const DotType t : missionPotential.currBombCount) deduction += BoardDeduction(t);
    for (const DotType t : missionPotential.currPotantialBombCount) deduction += PotentialDeduction(t);
    for (const SpecialBombType t : missionPotential.currSpecialBombCount) deduction += PairDeduction(t);
    for (const SpecialBombType t : missionPotential.boardPotensielSpecialBomb) deduction += BesideDeduction(t);
    const float raw = 14.0f * static_cast<float>(q) - deduction;
    // Many bombs, or a best move larger than the goals left, can push raw below zero, so the board
    // score is held within 0 to 100.
    boardDifficultyScore = raw < 0.0f ? 0.0f : std::min(raw, 100.0f);
    difficultyScore = (levelDifficultyScore + boardDifficultyScore) * 0.5f;
    // Under six moves a fixed 80 replaces the computed score. With a player value of 50 the relief
    // is then 30, whatever the board looks like.
    reliefAmount = (currMovesLeft < 6 ? 80.0f : difficultyScore) - playerDifficultyDecision;
    if (outlet.smartDebug) outlet.smartDebug(Fixed2(playerDifficultyDecision), Fixed2(difficultyScore), Fixed2(reliefAmount));
    if (isUpdate) UpdateScores();
}

void SmartDropModel::UpdateScores() {
    // One entry reads moves|goals|board score|relief, for example "12|20|42|-5".
    difficultyScores.push_back(std::to_string(currMovesLeft) + "|" + std::to_string(currMissionsLeftCombined) + "|" +
                               Whole(boardDifficultyScore) + "|" + Whole(reliefAmount));
}

void SmartDropModel::SetplayerDifficultyDecision(float value) {
    playerDifficultyDecision = value;
    difficultyScores.push_back(Shortest(value));
    // Passing false refreshes the relief for the new value without adding a second log entry.
    CalculateDifficultyScore(false);
}

void SmartDropModel::SetLevelDifficultyScore(float score) {
    // A new level score starts the log afresh, so its own value is the first entry.
    difficultyScores.clear();
    levelDifficultyScore = score;
    difficultyScores.push_back(Shortest(score));
}
