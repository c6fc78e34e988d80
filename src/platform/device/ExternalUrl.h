#pragma once
// ExternalUrl: opens a web page (the store page of the update panel, the
// privacy policy) in the desktop's browser.
//
// Only https addresses are opened: anything else (http:, file:, javascript:,
// an address with spaces or control characters, an empty text) is refused
// and logged at error level. An accepted address is handed to `xdg-open` as
// its one argument, without a shell. A launch that fails is logged.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Platform {

class ExternalUrl {
public:
    // Starts the program argv[0] with its arguments; false with a reason when it could not.
    using Launcher = std::function<bool(const std::vector<std::string>& argv, std::string* error)>;

    static bool IsAllowed(std::string_view url);
    // True when the address was accepted and handed to the browser launcher.
    static bool Open(std::string_view url);

    // Replaces the launcher (tests record instead of starting a browser);
    // an empty one restores the real launcher.
    static void SetLauncherForTests(Launcher launcher);
};

} // namespace Ostrel::Platform
