#pragma once
// Log: the game's one log, callable from any thread.
//
// Every message goes to stderr (unless echo is off) and to every hook, on the
// thread that logged it. Where stderr is a terminal, rich-text colour tags
// ("<color=red>...</color>") are echoed as the terminal's colours; hooks
// always get the text as it was logged. A hook learns the message, its type, where it came
// from ("file:line function") and whether the main thread logged it. The main
// thread is the one that first called Log::MarkMainThread (the engine does so
// when it is created).

#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

namespace Ostrel::Platform {

enum class LogType { Info, Warning, Error, Exception };

struct LogMessage {
    LogType type;
    std::string text;
    std::string origin;   // "file:line function" of the call
    bool mainThread;
};

class Log {
public:
    using Hook = std::function<void(const LogMessage&)>;

    static void Info(std::string_view text, std::source_location where = std::source_location::current());
    static void Warning(std::string_view text, std::source_location where = std::source_location::current());
    static void Error(std::string_view text, std::source_location where = std::source_location::current());
    // An exception that reached the engine (a routine, a callback); logged, never rethrown.
    static void Exception(std::string_view text, std::source_location where = std::source_location::current());
    static void Write(LogType type, std::string_view text, std::source_location where);

    // Hooks run in the order added; a hook may not add or remove hooks.
    // What a hook logs is echoed but not passed to the hooks again.
    static std::uint64_t AddHook(Hook hook);
    static void RemoveHook(std::uint64_t id);

    // Echo to stderr; on by default. Tests switch it off to keep output short.
    static void SetEcho(bool on);
    // Messages below this type are not echoed (hooks still get them).
    static void SetEchoLevel(LogType lowest);

    // The text with its colour tags of known colours turned into terminal
    // colour codes (unknown colours stay as they are written).
    static std::string ForTerminal(std::string_view text);

    static void MarkMainThread();
    static bool IsMainThread();
};

const char* ToString(LogType type);

} // namespace Ostrel::Platform
