// ostrel-levels: the level designer's tool (see LevelTool.h for the commands).
// It runs headless on an engine of its own, for the templates level files name.

#include "LevelTool.h"

#include "board/BoardTemplates.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // A play makes an engine of its own, seeded as asked.
    if (!args.empty() && args[0] == "play") return LevelTool::Run(args, std::cout, std::cerr);
    Ostrel::Platform::Engine engine({.seed = 1});
    BoardTemplates::Register();
    return LevelTool::Run(args, std::cout, std::cerr);
}
