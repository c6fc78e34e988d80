#pragma once
// ScriptedInput: input without a player, for tests and the headless game.
//
// A script file (`--input FILE`) has one step per line:
//     <seconds> down|move|up <x> <y>
// seconds of real time since the game started (not scaled, so a time scale
// of 0 does not stop a script), x and y in pixels of the 1080 x 1920
// reference with the origin at the top-left, as a screenshot shows them.
// '#' starts a comment; blank lines are ignored. Steps drive the primary
// pointer (mouse button 0) and are converted to the screen's size and
// bottom-left origin when they are fed. A step is fed at the first frame
// whose real time has reached it; steps with equal times keep file order,
// and lines need not be in time order. A script with any malformed line is
// refused whole, with a message naming the file and the line.
//
// The programmatic calls queue events for the next snapshot directly, in
// screen pixels (origin bottom-left), like a device would.

#include "platform/core/Vector2.h"
#include "platform/input/Key.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Platform {

class ScriptedInput {
public:
    enum class Action { Down, Move, Up };
    struct Step {
        double seconds = 0.0;
        Action action = Action::Move;
        float x = 0.0f; // reference pixels, origin top-left
        float y = 0.0f;
    };

    // ---- Scripts ---------------------------------------------------------------
    // Hours of dense gestures fit in far less; the file is refused beyond it.
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

    // Reads and schedules a script file; on any error schedules nothing and
    // answers the message.
    static std::optional<std::string> LoadFile(const std::filesystem::path& path);
    // Reads and parses a script file without scheduling it. Only a regular
    // file of at most kMaxFileBytes is read (BoundedFile); a folder, a device
    // or a larger file is refused with a message naming it.
    static std::optional<std::string> ReadFile(const std::filesystem::path& path, std::vector<Step>& steps);
    // Parses script text; `source` names it in messages. On error `steps` is
    // left as it was.
    static std::optional<std::string> Parse(std::string_view text, std::string_view source, std::vector<Step>& steps);
    // One step at `seconds` of real time since start, reference pixels, top-left.
    static void Schedule(double seconds, Action action, float x, float y);

    // ---- Events for the next snapshot (screen pixels, origin bottom-left) -----
    static void Press(Vector2 screen, int button = 0);
    static void Move(Vector2 screen);
    static void Release(Vector2 screen, int button = 0);
    static void FingerDown(std::int64_t finger, Vector2 screen);
    static void FingerMove(std::int64_t finger, Vector2 screen);
    static void FingerUp(std::int64_t finger, Vector2 screen);
    static void KeyDown(Key key);
    static void KeyUp(Key key);
    static void Type(std::string text);
};

} // namespace Ostrel::Platform
