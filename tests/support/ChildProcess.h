#pragma once
// ChildProcess: runs a helper program of a crash test to its end (or its
// death) and gives its wait status (WIFEXITED, WIFSIGNALED and the rest).

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace Ostrel::Testing {

// -1 when the program could not be started.
inline int RunChild(std::string program, std::vector<std::string> args) {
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
