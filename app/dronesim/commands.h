#pragma once
// The subcommands of dronesim. Each adds itself to the application; its callback runs the
// command and leaves the process's exit code in `exitCode`.
namespace CLI {
class App;
}

void addFlyCommand(CLI::App& app, int& exitCode);
void addEnvelopeCommand(CLI::App& app, int& exitCode);
void addExploreCommand(CLI::App& app, int& exitCode);
void addGaCommand(CLI::App& app, int& exitCode);
void addTwiddleCommand(CLI::App& app, int& exitCode);
void addViewCommand(CLI::App& app, int& exitCode);

/// The whole tool: parses the command line, runs the subcommand and returns the exit code.
int dronesimMain(int argc, const char* const* argv);
