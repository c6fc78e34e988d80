#pragma once
// GoogleSheetsReadDataEvents: the static events of GoogleSheetsReadData,
// which posts telemetry rows to the configured web forms. Nothing in the
// game raises them yet.

#include "platform/event/Event.h"

#include <string>
#include <vector>

struct GoogleSheetsReadDataEvents {
    // ---- Events -------------------------------------------------------------
    // A board row (29 values) for the board form.
    using GameWriteSmartData = Ostrel::Platform::Event<void(std::vector<std::string> currentBoard)>;
    static inline GameWriteSmartData OnWriteSmartData;
    // A difficulty-decision row (10 values) for the decision form.
    using GameWriteDifficultyDecision = Ostrel::Platform::Event<void(std::vector<std::string> difficultyDecision)>;
    static inline GameWriteDifficultyDecision OnWriteDifficultyDecision;
};
