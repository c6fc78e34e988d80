// The `--input` scripts of the headless game ("<seconds> down|move|up <x>
// <y>" a line). The steps read are printed back, one a line, and must read
// back the same.

#include "FuzzSupport.h"

#include "platform/input/ScriptedInput.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace Ostrel;
using Ostrel::Platform::ScriptedInput;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = Fuzz::Text(data, size);
    std::vector<ScriptedInput::Step> steps;
    // Parse answers with an error when it refuses a script; a refusal must leave steps empty.
    if (ScriptedInput::Parse(text, "fuzz.input", steps)) {
        Fuzz::Expect(steps.empty(), "a refused script left steps", text);
        return 0;
    }
    std::string printed;
    for (const auto& step : steps) {
        // Indexed by the action's numeric value, so the order here must match the enum's.
        static const char* const kActions[] = {"down", "move", "up"};
        char line[160];
        // Seventeen significant digits bring back a double exactly and nine a float: 0.1 seconds
        // prints as 0.10000000000000001 and reads back as the same value.
        std::snprintf(line, sizeof line, "%.17g %s %.9g %.9g\n", step.seconds,
                      kActions[static_cast<int>(step.action)], static_cast<double>(step.x),
                      static_cast<double>(step.y));
        printed += line;
    }
    std::vector<ScriptedInput::Step> again;
    const auto error = ScriptedInput::Parse(printed, "printed.input", again);
    Fuzz::Expect(!error, "printed steps are refused: " + error.value_or(""), text);
    // Expect aborts on a mismatch, so the loop below can index both lists by the same i.
    Fuzz::Expect(again.size() == steps.size(), "printed steps read as another number of steps", text);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Equality is exact, with no tolerance. A NaN differs from itself, so a step holding one
        // would fail here.
        Fuzz::Expect(again[i].seconds == steps[i].seconds && again[i].action == steps[i].action &&
                         again[i].x == steps[i].x && again[i].y == steps[i].y,
                     "a printed step reads back otherwise", text);
    }
    return 0;
}
