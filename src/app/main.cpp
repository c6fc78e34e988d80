// ostrel: the game's entry point.

#include "app/CommandLine.h"
#include "app/GameApp.h"

#include <csignal>
#include <cstdio>

using namespace Ostrel;

namespace {
// Only passes the request on; the loop ends after its current frame and Run returns as usual.
void onSignal(int) { App::GameApp::RequestQuit(); }
} // namespace

int main(int argc, char** argv) {
    App::CommandLine options;
    if (auto error = App::CommandLine::Parse(argc, argv, options)) {
        std::fprintf(stderr, "ostrel: %s\n\n%s", error->c_str(), App::CommandLine::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(App::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    // Installed before Run, so an interrupt or termination request leads to an orderly end with an
    // exit code.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    return App::GameApp(options).Run();
}
