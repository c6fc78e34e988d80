#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace Ostrel::Platform {
namespace {

struct HookEntry {
    std::uint64_t id;
    Log::Hook hook;
};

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
    if (auto slash = file.find("/src/"); slash != std::string::npos) file = file.substr(slash + 1);
    else if (auto tests = file.find("/tests/"); tests != std::string::npos) file = file.substr(tests + 1);
    return file + ":" + std::to_string(where.line()) + " " + where.function_name();
}

} // namespace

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
    if (inHook) {
        if (echo && static_cast<int>(type) >= echoLevel) {
            std::fprintf(stderr, "[%s] %s\n", ToString(type), message.text.c_str());
        }
        return;
    }
    std::lock_guard lock(mutex());
    if (echo && static_cast<int>(type) >= echoLevel) {
        std::fprintf(stderr, "[%s] %s\n", ToString(type), message.text.c_str());
    }
    inHook = true;
    for (auto& entry : hooks()) entry.hook(message);
    inHook = false;
}

std::uint64_t Log::AddHook(Hook hook) {
    std::lock_guard lock(mutex());
    hooks().push_back({nextHookId, std::move(hook)});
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
        mainThreadId = std::this_thread::get_id();
        mainThreadSet = true;
    });
}

bool Log::IsMainThread() {
    return mainThreadSet && std::this_thread::get_id() == mainThreadId;
}

} // namespace Ostrel::Platform
