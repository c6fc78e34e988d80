#pragma once
// SmartDropDigest: everything a smart drop decided and kept after a snapshot,
// as one text: potentials, tallies, cards, choices, runs, the snapshot as it
// was left, the scores, the log and the random draws. It reads either side
// (the game's or the reference) through the records they share only; two
// sides agree exactly when their digests are equal, and the first differing
// line tells where. SmartDropSides fills the records from each side.

#include "pieces/Match.h"
#include "pieces/MissionPotential.h"
#include "pieces/Potential.h"
#include "pieces/Smart.h"
#include "pieces/SmartDropSnapshot.h"
#include "pieces/Traverse.h"

#include <string>
#include <vector>

class SmartDropDigest {
public:
    using Vector2Int = Ostrel::Platform::Vector2Int;
    using DotType = Ostrel::Enums::DotType;

    // What a side told the board and the interface, in order.
    struct Heard {
        std::vector<std::string> lines;
    };

    // What a side kept after a snapshot. The lists are the side's own,
    // borrowed for the digest; the potentials are copied as the board gets them.
    struct State {
        std::vector<Potential> potentials;
        const MissionPotential* missionPotential = nullptr;
        int currMaxMissionsWithOneMove = 0;
        int currMissionsLeftSingle = 0;
        int currMissionsLeftCombined = 0;
        int currMovesLeft = 0;
        int totalDotCount = 0;
        float levelDifficultyScore = 0.0f;
        float playerDifficultyDecision = 0.0f;
        float boardDifficultyScore = 0.0f;
        float difficultyScore = 0.0f;
        float reliefAmount = 0.0f;
        int boardRun = 0;
        int boardAutoMatchCount = 0;
        long long randomDraws = 0;
        const std::vector<std::string>* difficultyScores = nullptr;
        const std::vector<DotType>* smartDotTypes = nullptr;
        const std::vector<DotType>* currBombTypes = nullptr;
        const std::vector<std::vector<Vector2Int>>* doubleBombsControlList = nullptr;
        const std::vector<Smart>* smarts = nullptr;
        const std::vector<Match>* matches = nullptr;
        const std::vector<Traverse>* columnTraverses = nullptr;
        const std::vector<Traverse>* rowTraverses = nullptr;
        const SmartDropSnapshot* snapshot = nullptr; // null before the first sound snapshot
    };

    static std::string Of(const State& state, const Heard& heard);
    // "" when equal, else the first differing lines of the two.
    static std::string FirstDifference(const std::string& literal, const std::string& game);

    // The lines both sides' watchers write.
    static std::string LightLine(int potentials);
    static std::string CombineLine(const std::vector<Vector2Int>& pair);
    static std::string PlaceLine(Vector2Int cell, DotType color, int dotIndex);
    static std::string DebugLine(const std::string& decision, const std::string& difficulty, const std::string& relief);
};
