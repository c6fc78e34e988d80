/*
 * Formats each message, echoes it to stderr and passes it to the registered hooks, all on the
 * calling thread. One mutex covers both the hook list and normal delivery, so messages from
 * different threads reach the hooks one at a time. The echo settings are atomics that can change
 * without that lock. Colour tags are converted only for a terminal echo, and a main-thread mark,
 * set once, lets each message tell where it was logged.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Ostrel::Platform {
namespace {

struct HookEntry {
    std::uint64_t id;
    Log::Hook hook;
};

// Function-local statics are built on first use, so logging also works during the static
// initialisation of other files.
std::mutex& mutex() {
    static std::mutex m;
    return m;
}
std::vector<HookEntry>& hooks() {
    static std::vector<HookEntry> h;
    return h;
}
std::uint64_t nextHookId = 1;
std::atomic<bool> echo{true};
std::atomic<int> echoLevel{static_cast<int>(LogType::Info)};
std::thread::id mainThreadId;
std::once_flag mainThreadOnce;
std::atomic<bool> mainThreadSet{false};

std::string originOf(const std::source_location& where) {
    std::string file = where.file_name();
    // Cuts at the first "/src/" and keeps what follows its slash: "/work/src/platform/A.cpp"
    // becomes "src/platform/A.cpp". A path with neither folder stays whole.
    if (auto slash = file.find("/src/"); slash != std::string::npos) file = file.substr(slash + 1);
    else if (auto tests = file.find("/tests/"); tests != std::string::npos) file = file.substr(tests + 1);
    return file + ":" + std::to_string(where.line()) + " " + where.function_name();
}

// The terminal colour of a colour tag's name, empty when it has none.
std::string_view terminalColor(std::string_view name) {
    struct Entry {
        std::string_view name, code;
    };
    static constexpr Entry table[] = {
        {"black", "\x1b[30m"},  {"red", "\x1b[31m"},    {"green", "\x1b[32m"},          {"yellow", "\x1b[33m"},
        {"blue", "\x1b[34m"},   {"purple", "\x1b[35m"}, {"orange", "\x1b[38;5;208m"}, {"white", "\x1b[37m"},
    };
    for (const Entry& e : table) {
        if (e.name == name) return e.code;
    }
    return {};
}

bool stderrIsTerminal() {
    static const bool terminal = isatty(STDERR_FILENO) == 1;
    return terminal;
}

void echoLine(LogType type, const std::string& text) {
    const std::string shown = stderrIsTerminal() ? Log::ForTerminal(text) : text;
    std::fprintf(stderr, "[%s] %s\n", ToString(type), shown.c_str());
}

} // namespace

// Scans once from left to right, replacing tags as it meets them. "<color=red>hi</color>" becomes
// the red code, "hi" and the reset code.
std::string Log::ForTerminal(std::string_view text) {
    static constexpr std::string_view open = "<color=", close = "</color>", reset = "\x1b[0m";
    std::string out;
    // Only a closing tag that ends a converted opening one becomes a reset.
    int converted = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text.substr(at).starts_with(open)) {
            std::size_t end = text.find('>', at + open.size());
            if (end != std::string_view::npos) {
                std::string_view code = terminalColor(text.substr(at + open.size(), end - at - open.size()));
                // An unknown colour leaves converted as it was and falls through to the plain
                // copy, so "<color=pink>x</color>" comes out unchanged, closing tag included.
                if (!code.empty()) {
                    out += code;
                    ++converted;
                    at = end + 1;
                    continue;
                }
            }
        } else if (converted > 0 && text.substr(at).starts_with(close)) {
            out += reset;
            --converted;
            at += close.size();
            continue;
        }
        // Tags that were not converted are copied one character at a time, which also keeps the
        // loop moving past an opening tag with no '>'.
        out += text[at++];
    }
    // An unclosed colour is ended here so that it does not run into later terminal output.
    if (converted > 0) out += reset;
    return out;
}

const char* ToString(LogType type) {
    switch (type) {
    case LogType::Info: return "info";
    case LogType::Warning: return "warning";
    case LogType::Error: return "error";
    case LogType::Exception: return "exception";
    }
    return "info";
}

void Log::Info(std::string_view text, std::source_location where) { Write(LogType::Info, text, where); }
void Log::Warning(std::string_view text, std::source_location where) { Write(LogType::Warning, text, where); }
void Log::Error(std::string_view text, std::source_location where) { Write(LogType::Error, text, where); }
void Log::Exception(std::string_view text, std::source_location where) { Write(LogType::Exception, text, where); }

void Log::Write(LogType type, std::string_view text, std::source_location where) {
    // A message logged by a hook itself (an error capture whose write fails,
    // say) is echoed but not handed to the hooks again: that would deadlock
    // on the lock below, or loop for ever.
    thread_local bool inHook = false;
    LogMessage message{type, std::string(text), originOf(where), IsMainThread()};
    // The flag is per thread, so a hook running on one thread does not keep another thread's
    // message from the hooks. This branch echoes without the lock, which this thread already
    // holds.
    if (inHook) {
        if (echo && static_cast<int>(type) >= echoLevel) echoLine(type, message.text);
        return;
    }
    std::lock_guard lock(mutex());
    // The comparison relies on LogType being declared from least to most severe: at level Warning
    // (1), Info (0) is skipped and Error (2) is shown.
    if (echo && static_cast<int>(type) >= echoLevel) echoLine(type, message.text);
    inHook = true;
    // The lock stays held while hooks run, so a slow hook delays every other thread that logs.
    for (auto& entry : hooks()) entry.hook(message);
    inHook = false;
}

std::uint64_t Log::AddHook(Hook hook) {
    std::lock_guard lock(mutex());
    hooks().push_back({nextHookId, std::move(hook)});
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
    // hook.
    return nextHookId++;
}

void Log::RemoveHook(std::uint64_t id) {
    std::lock_guard lock(mutex());
    std::erase_if(hooks(), [id](const HookEntry& e) { return e.id == id; });
}

void Log::SetEcho(bool on) { echo = on; }
void Log::SetEchoLevel(LogType lowest) { echoLevel = static_cast<int>(lowest); }

void Log::MarkMainThread() {
    std::call_once(mainThreadOnce, [] {
        // The id is written before the atomic flag, and readers test the flag first, so no thread
        // reads a half-written id.
        mainThreadId = std::this_thread::get_id();
        mainThreadSet = true;
    });
}

bool Log::IsMainThread() {
    // False on every thread until MarkMainThread has run.
    return mainThreadSet && std::this_thread::get_id() == mainThreadId;
}

} // namespace Ostrel::Platform
