#pragma once
// ChildProcess: runs a test's helper program as a process of its own and
// waits for it (the crash tests kill their children with SIGKILL).

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace Ostrel::Testing {

// The child's wait status (-1 when it could not start).
inline int RunChild(const std::string& program, std::vector<std::string> args) {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

} // namespace Ostrel::Testing
