// The quadcopter simulation tools: headless flights now; further subcommands register in
// commands.h the same way.
#include <CLI/CLI.hpp>

#include "commands.h"

int main(int argc, char** argv) {
    CLI::App app{"Quadcopter simulation tools"};
    app.require_subcommand(1);
    int exitCode = 0;
    addFlyCommand(app, exitCode);
    addExploreCommand(app, exitCode);
    addGaCommand(app, exitCode);
    addTwiddleCommand(app, exitCode);
    CLI11_PARSE(app, argc, argv);
    return exitCode;
}
