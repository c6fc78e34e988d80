/*
 * Checks an address and passes it to a launcher program. Open refuses what IsAllowed rejects, then
 * uses the test launcher if one is set and ProcessLauncher otherwise; both report failure through
 * the same error text.
 */
#include "platform/device/ExternalUrl.h"

#include "platform/core/Log.h"
#include "platform/device/ProcessLauncher.h"

#include <mutex>

namespace Ostrel::Platform {
namespace {

constexpr std::size_t longestUrl = 4096;

std::mutex launcherMutex;
ExternalUrl::Launcher testLauncher;

bool startsWithHttps(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != scheme[i]) return false;
    }
    return true;
}

} // namespace

bool ExternalUrl::IsAllowed(std::string_view url) {
    if (url.size() > longestUrl || !startsWithHttps(url)) return false;
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        // Refuses the space, control characters and DEL; bytes from 0x80 up pass.
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    // A host must follow the scheme.
    std::string_view rest = url.substr(8);
    auto hostEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, hostEnd);
    // Skips user information to reach the host: "user@host" leaves "host", while "user@" leaves
    // nothing and is refused. A bare port such as ":443" is refused below.
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    return !authority.empty() && authority[0] != ':';
}

bool ExternalUrl::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        // Not echoed: a refused text may be anything, and the reason is enough.
        Log::Error("Refused to open an address that is not an https web address");
        return false;
    }
    Launcher launcher;
    {
        std::lock_guard lock(launcherMutex);
        // Copied so that the launcher runs without the lock held.
        launcher = testLauncher;
    }
    std::vector<std::string> argv{"xdg-open", std::string(url)};
    std::string error;
    bool started = launcher ? launcher(argv, &error) : ProcessLauncher::Spawn(argv, &error);
    if (!started) {
        Log::Error("Could not open the web page: " + (error.empty() ? std::string("xdg-open failed") : error));
    }
    return started;
}

void ExternalUrl::SetLauncherForTests(Launcher launcher) {
    std::lock_guard lock(launcherMutex);
    testLauncher = std::move(launcher);
}

} // namespace Ostrel::Platform
