/*
 * Turns script text and direct calls into pointer, finger, key and text events for the engine's
 * InputSystem. A script goes from ReadFile through Parse into a list of steps, and LoadFile hands
 * each step to Schedule, which passes it on with its time. The direct calls build an InputEvent
 * without a time and queue it at once. This code holds no state of its own between calls.
 * Scheduling and queueing do nothing while no engine exists, whereas Parse needs none.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/core/BoundedFile.h"
#include "platform/core/Engine.h"
#include "platform/core/PathText.h"
#include "platform/input/InputSystem.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Ostrel::Platform {

namespace {
// Fetched anew at each use, so no reference outlives an engine. Callers test Engine::exists()
// first.
InputSystem& system() { return Engine::current().system<InputSystem>(); }

// Shared by the pointer and finger calls. The field that does not apply stays at zero: a finger
// event carries button 0, a pointer event finger 0.
void queue(InputEvent::Kind kind, Vector2 position, int button = 0, std::int64_t finger = 0) {
    if (!Engine::exists()) return;
    InputEvent event;
    event.kind = kind;
    event.position = position;
    event.button = button;
    event.finger = finger;
    system().queue(std::move(event));
}

// Move leaves the switch for the last return, which also gives a value outside the enum a defined
// result.
InputEvent::Kind kindOf(ScriptedInput::Action action) {
    switch (action) {
    case ScriptedInput::Action::Down: return InputEvent::Kind::PointerDown;
    case ScriptedInput::Action::Up: return InputEvent::Kind::PointerUp;
    case ScriptedInput::Action::Move: break;
    }
    return InputEvent::Kind::PointerMove;
}

// The number must fill the token to its last character, so "12px" is refused. from_chars ignores
// the locale and takes no leading plus sign, but it does read "inf" and "nan", hence the isfinite
// test.
std::optional<double> number(std::string_view token) {
    double value = 0.0;
    auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc{} || end != token.data() + token.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A coordinate as the pointer holds it: a number past a float's range is
// refused rather than turned into an infinite position.
std::optional<float> coordinate(std::string_view token) {
    const auto value = number(token);
    // Compared as a double, before narrowing: "1e39" is a finite double, yet beyond the largest
    // float of about 3.4e38.
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*value);
}

// The views point into the text behind `line`, which must outlive them.
std::vector<std::string_view> tokens(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of a line leave start equal to i; without this test they would add an
        // empty token and spoil the field count.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}
} // namespace

// ---- Scripts ---------------------------------------------------------------------

std::optional<std::string> ScriptedInput::Parse(std::string_view text, std::string_view source,
                                                std::vector<Step>& steps) {
    // Steps gather here first, so a bad line further down can return without having touched the
    // caller's list.
    std::vector<Step> parsed;
    int lineNumber = 0;
    std::size_t at = 0;
    // The bound includes text.size(): after a final newline one more, empty line is visited and
    // skipped. Without that newline `at` becomes size + 1 and the loop ends.
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        // tokens() does not split at '\r', so with Windows line endings it would cling to the y
        // field and make number() refuse it.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Cut before the fields are counted: "1 down 5 5 # tap" has four, and a line that is all
        // comment has none and is skipped.
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto parts = tokens(line);
        if (parts.empty()) continue;

        auto fail = [&](const std::string& why) {
            return std::string(source) + ":" + std::to_string(lineNumber) + ": " + why +
                   " (expected \"<seconds> down|move|up <x> <y>\")";
        };
        if (parts.size() != 4) {
            return fail("expected 4 fields, found " + std::to_string(parts.size()));
        }
        Step step;
        auto seconds = number(parts[0]);
        if (!seconds || *seconds < 0.0) return fail("\"" + std::string(parts[0]) + "\" is not a time in seconds");
        step.seconds = *seconds;
        if (parts[1] == "down") {
            step.action = Action::Down;
        } else if (parts[1] == "move") {
            step.action = Action::Move;
        } else if (parts[1] == "up") {
            step.action = Action::Up;
        } else {
            return fail("unknown action \"" + std::string(parts[1]) + "\"");
        }
        auto x = coordinate(parts[2]);
        auto y = coordinate(parts[3]);
        if (!x) return fail("\"" + std::string(parts[2]) + "\" is not an x coordinate");
        if (!y) return fail("\"" + std::string(parts[3]) + "\" is not a y coordinate");
        step.x = *x;
        step.y = *y;
        parsed.push_back(step);
    }
    // Appends behind what the caller's list already holds, so several scripts can be gathered in
    // one.
    steps.insert(steps.end(), parsed.begin(), parsed.end());
    return std::nullopt;
}

std::optional<std::string> ScriptedInput::ReadFile(const std::filesystem::path& path, std::vector<Step>& steps) {
    const std::string shown = PathText::Short(path);
    BoundedFile::Result read = BoundedFile::Read(path, kMaxFileBytes);
    switch (read.status) {
    case BoundedFile::Status::Read: break;
    case BoundedFile::Status::Missing: return "cannot read input script " + shown + ": no such file";
    case BoundedFile::Status::Refused: return "input script " + shown + " refused: " + read.error;
    case BoundedFile::Status::Failed: return "cannot read input script " + shown + ": " + read.error;
    }
    return Parse(read.bytes, shown, steps);
}

std::optional<std::string> ScriptedInput::LoadFile(const std::filesystem::path& path) {
    std::vector<Step> steps;
    // Scheduling begins after the whole file has parsed, so a bad last line cannot leave the first
    // half of a gesture scheduled.
    if (auto error = ReadFile(path, steps)) return error;
    for (const Step& step : steps) Schedule(step.seconds, step.action, step.x, step.y);
    return std::nullopt;
}

// Hands the position on in reference pixels from the top-left, unconverted, unlike the direct
// calls below, whose positions are screen pixels.
void ScriptedInput::Schedule(double seconds, Action action, float x, float y) {
    if (!Engine::exists()) return;
    system().schedule(seconds, kindOf(action), {x, y});
}

// ---- Events for the next snapshot ------------------------------------------------------

void ScriptedInput::Press(Vector2 screen, int button) { queue(InputEvent::Kind::PointerDown, screen, button); }
void ScriptedInput::Move(Vector2 screen) { queue(InputEvent::Kind::PointerMove, screen); }
void ScriptedInput::Release(Vector2 screen, int button) { queue(InputEvent::Kind::PointerUp, screen, button); }
void ScriptedInput::FingerDown(std::int64_t finger, Vector2 screen) {
    queue(InputEvent::Kind::FingerDown, screen, 0, finger);
}
void ScriptedInput::FingerMove(std::int64_t finger, Vector2 screen) {
    queue(InputEvent::Kind::FingerMove, screen, 0, finger);
}
void ScriptedInput::FingerUp(std::int64_t finger, Vector2 screen) { queue(InputEvent::Kind::FingerUp, screen, 0, finger); }

void ScriptedInput::KeyDown(Key key) {
    if (!Engine::exists()) return;
    InputEvent event;
    event.kind = InputEvent::Kind::KeyDown;
    event.key = key;
    system().queue(std::move(event));
}

void ScriptedInput::KeyUp(Key key) {
    if (!Engine::exists()) return;
    InputEvent event;
    event.kind = InputEvent::Kind::KeyUp;
    event.key = key;
    system().queue(std::move(event));
}

// The whole string travels as one Text event, however many characters it has.
void ScriptedInput::Type(std::string text) {
    if (!Engine::exists()) return;
    InputEvent event;
    event.kind = InputEvent::Kind::Text;
    event.text = std::move(text);
    system().queue(std::move(event));
}

} // namespace Ostrel::Platform
