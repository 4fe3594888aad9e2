/*
 * Registers the subcommands, then parses; the chosen one runs inside parse and stores its result
 * in exitCode.
 */
#include <CLI/CLI.hpp>

#include "commands.h"

int dronesimMain(int argc, const char* const* argv) {
    CLI::App app{"Quadcopter simulation tools"};
    app.require_subcommand(1);
    int exitCode = 0;
    addFlyCommand(app, exitCode);
    addEnvelopeCommand(app, exitCode);
    addExploreCommand(app, exitCode);
    addGaCommand(app, exitCode);
    addTwiddleCommand(app, exitCode);
    addViewCommand(app, exitCode);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help requests arrive here too, and exit gives them code 0.
        return app.exit(e);
    }
    return exitCode;
}
