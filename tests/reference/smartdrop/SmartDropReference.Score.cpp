// The board difficulty score, the overall difficulty, the relief and the
// difficulty log.

#include "reference/smartdrop/SmartDropReference.h"

#include <charconv>
#include <cmath>

using Ostrel::Enums::DotType;
using Ostrel::Enums::SpecialBombType;

namespace {

// Numbers are written the same on every device: a point for decimals, no
// grouping, an upper-case exponent and the words of the invariant culture.
std::string Special(float v) {
    // NaN is tested first because every comparison with it is false, so the next line would write
    // it as "-Infinity".
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

// "{0}": the shortest text that reads back as the same number.
std::string General(float v) {
    if (!std::isfinite(v)) return Special(v);
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    std::string out(text, end);
    for (char& ch : out) {
        if (ch == 'e') ch = 'E';
    }
    return out;
}

// "F2".
std::string TwoDecimals(float v) {
    if (!std::isfinite(v)) return Special(v);
    char text[64];
    // The largest float has 39 digits before the point, so sign, point and two decimals still fit
    // the 64 characters.
    const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(v), std::chars_format::fixed, 2).ptr;
    return std::string(text, end);
}

// Rounded to a whole number, halves to the even neighbour, no decimals; a
// value that rounds to zero is written 0.
std::string Rounded(float v) {
    if (!std::isfinite(v)) return Special(v);
    double r = std::floor(static_cast<double>(v));
    const double rest = static_cast<double>(v) - r;
    // Floor leaves a rest from 0 up to 1, for negative values too. 2.5 gives 2 with rest 0.5 and
    // stays 2, as 2 is even; 3.5 goes from 3 to 4; -0.5 goes from -1 to 0. fmod gives -1 for a
    // negative odd number, hence the test against 0 and not 1.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    if (r == 0.0) return "0";
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, r, std::chars_format::fixed, 0).ptr;
    return std::string(text, end);
}

float OnBoard(DotType t) {
    if (t == DotType::Bomb) return 0.4f;
    if (t == DotType::HorRocket || t == DotType::VerRocket) return 0.3f;
    if (t == DotType::BigBomb) return 1.0f;
    return 0.0f;
}

float WouldMake(DotType t) {
    if (t == DotType::Bomb) return 0.3f;
    if (t == DotType::HorRocket || t == DotType::VerRocket) return 0.2f;
    if (t == DotType::BigBomb) return 0.5f;
    return 0.0f;
}

float PairOnBoard(SpecialBombType t) {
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

// A pair that still needs its new piece weighs less than the same pair in PairOnBoard: BombPlus
// takes off 0.6 here, 2 there.
float BesideNewPiece(SpecialBombType t) {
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

// Reads the counts the last accepted snapshot left behind. With no moves left it returns before
// any write, so the earlier scores and relief stay and nothing is logged or reported.
void SmartDropReference::CalculateDifficultyScore(bool isUpdate) {
    // 1.
    if (currMovesLeft == 0) return;
    // 2.
    difficultyScore = 0.0f;
    // 3.
    const int d = currMovesLeft > 1 ? currMovesLeft - 1 : currMovesLeft;
    // The division is between whole numbers and drops the remainder. With 29 missions left, 6 for
    // the best move and 9 moves, it is 23 / 8 = 2, so the board scores 28 before deductions. The
    // last move is not subtracted, which keeps d from being 0.
    const int q = (currMissionsLeftCombined - currMaxMissionsWithOneMove) / d;
    // 4.
    float deduction = 0.0f;
    // Repeats count each time: two bombs on the board take off 0.8.
    for (const DotType t : missionPotential.currBombCount) deduction += OnBoard(t);
    for (const DotType t : missionPotential.currPotantialBombCount) deduction += WouldMake(t);
    for (const SpecialBombType t : missionPotential.currSpecialBombCount) deduction += PairOnBoard(t);
    for (const SpecialBombType t : missionPotential.boardPotensielSpecialBomb) deduction += BesideNewPiece(t);
    // 5.
    const float raw = 14.0f * static_cast<float>(q) - deduction;
    if (raw < 0.0f) {
        boardDifficultyScore = 0.0f;
    } else {
        boardDifficultyScore = raw < 100.0f ? raw : 100.0f;
    }
    // 6.
    difficultyScore = (levelDifficultyScore + boardDifficultyScore) * 0.5f;
    // 7.
    reliefAmount = (currMovesLeft < 6 ? 80.0f : difficultyScore) - playerDifficultyDecision;
    // 8.
    if (outlet.smartDebug) {
        outlet.smartDebug(TwoDecimals(playerDifficultyDecision), TwoDecimals(difficultyScore), TwoDecimals(reliefAmount));
    }
    // 9.
    if (isUpdate) UpdateScores();
}

// One row per smart pass: moves, combined missions, board score, relief. A board score of 27.6 and
// a relief of -11.2 at 9 moves and 29 missions give "9|29|28|-11".
void SmartDropReference::UpdateScores() {
    difficultyScores.push_back(std::to_string(currMovesLeft) + "|" + std::to_string(currMissionsLeftCombined) + "|" +
                               Rounded(boardDifficultyScore) + "|" + Rounded(reliefAmount));
}

// Logs the bare value, then recalculates with false so that no row follows it. Before the first
// board there are 0 moves, so the relief does not change yet.
void SmartDropReference::SetplayerDifficultyDecision(float value) {
    playerDifficultyDecision = value;
    difficultyScores.push_back(General(value));
    CalculateDifficultyScore(false);
}

// Starts the log anew with the level's score as its first entry. Nothing is recalculated here; the
// score counts from the next CalculateDifficultyScore.
void SmartDropReference::SetLevelDifficultyScore(float score) {
    difficultyScores.clear();
    levelDifficultyScore = score;
    difficultyScores.push_back(General(score));
}
