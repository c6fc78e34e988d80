#pragma once
// ProcessLauncher: starts a helper program (xdg-open, notify-send) without a
// shell: the arguments go to the program as they are, so nothing in them is
// ever interpreted as a command. The program is looked up on PATH, its
// output goes to /dev/null, and it is not waited for; it is reaped in the
// background when it exits.

#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Platform {

class ProcessLauncher {
public:
    // argv[0] is the program. False, with the reason, when it could not be started.
    static bool Spawn(const std::vector<std::string>& argv, std::string* error = nullptr);
    // Whether a program of that name is on PATH and executable.
    static bool IsOnPath(std::string_view program);
};

} // namespace Ostrel::Platform
