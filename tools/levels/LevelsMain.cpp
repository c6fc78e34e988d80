// ostrel-levels: the level designer's tool (see LevelTool.h for the commands).
// It runs headless on an engine of its own, for the templates level files name.

#include "LevelTool.h"

#include "board/BoardTemplates.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <iostream>

int main(int argc, char** argv) {
    Ostrel::Platform::Engine engine({.seed = 1});
    BoardTemplates::Register();
    std::vector<std::string> args(argv + 1, argv + argc);
    return LevelTool::Run(args, std::cout, std::cerr);
}
