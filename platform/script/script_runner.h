#pragma once
// Scripted runs: a world driven without a window by a text script, one command a line, for
// tests, bug reports and checks from outside the game. Blank lines and lines starting with
// '#' are skipped ('#' further on in a line is part of it, as in "Level #1").
//
// Built-in commands (arguments as script_args.h reads them; PATH is an object path from a
// root object, '/'-separated, quoted when a name holds blanks):
//   frames N                  run N frames
//   wait SECONDS              run frames until SECONDS of game time have passed (at least one)
//   key NAME                  the key (an engine::Key name: E, Escape, UpArrow...) goes down
//                             in the frame this runs and up in the next
//   hold KEY SECONDS          the key is held down while frames run until SECONDS of game
//                             time have passed (at least one frame); it goes up on the next
//                             frame, whatever command runs it
//   touch FINGER down|move|up X Y   finger FINGER (0 to 9) goes down, moves or lifts at the
//                             screen pixel (X, Y) (origin bottom left), then a frame runs
//   click PATH                pointer down at the centre of the object's rectangle, a frame,
//                             pointer up there, a frame; the centre must show that object (or
//                             one of its children) on top
//   call Type.Operation [ARG] the registered operation on the first active, enabled component
//                             of that type (ARG: int, float, true/false or text)
//   expect-scene NAME         the active scene
//   expect-active PATH true|false   the object is (not) active in the hierarchy
//   expect-text PATH TEXT     the object's Text holds exactly TEXT (markup included)
//   expect-log TEXT           a log line containing TEXT came after the last line matched
//   dump [PATH]               prints the tree (all of it, or below PATH) to the output
// Games add their own commands with addCommand.
//
// A script is read whole before anything runs: an unknown command or bad arguments end the
// run with kScriptError, every bad line reported with its number. While it runs, the first
// failed expectation ends it with kScriptFailed, printing what was expected and what was seen.
#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/runner.h"

namespace engine {

class Object;
class World;

/// Exit statuses of a run.
inline constexpr int kScriptPassed = 0;
inline constexpr int kScriptFailed = 1;
inline constexpr int kScriptError = 2;

/// How one command ended.
struct CommandResult {
    enum class Status { Passed, Failed, ScriptError };
    Status status = Status::Passed;
    /// Failed: what was expected and what was seen. ScriptError: what is wrong with the line.
    std::string message;

    static CommandResult ok() { return {}; }
    static CommandResult fail(std::string message) { return {Status::Failed, std::move(message)}; }
    static CommandResult error(std::string message) { return {Status::ScriptError, std::move(message)}; }
    bool passed() const { return status == Status::Passed; }
};

class ScriptRunner;

/// What a command sees of the run.
class ScriptContext {
public:
    World& world() const { return *m_world; }
    HeadlessRunner& frames() const { return *m_frames; }
    /// Where dump and other reports go.
    std::ostream& out() const { return *m_out; }
    const std::string& source() const { return *m_source; }
    /// Number of the line running (from 1).
    int line() const { return m_line; }

    /// The object at `path` (inactive objects included, objects being removed skipped): the
    /// first segment names a root object, each further one a child. Null when there is none.
    Object* findObject(std::string_view path) const;
    /// Why findObject(path) found nothing: the deepest part that exists and what it holds.
    std::string describeMissing(std::string_view path) const;
    /// A failure for commands that need time to pass once the game has asked to quit; empty
    /// while it has not.
    std::optional<CommandResult> refuseAfterQuit() const;

private:
    friend class ScriptRunner;
    World* m_world = nullptr;
    HeadlessRunner* m_frames = nullptr;
    std::ostream* m_out = nullptr;
    const std::string* m_source = nullptr;
    int m_line = 0;
};

/// Runs a command with the rest of its line (leading and trailing blanks removed).
using ScriptCommand = std::function<CommandResult(ScriptContext&, std::string_view args)>;
/// Checks a command's arguments when the script is read: empty when they are fine, else what
/// is wrong. Commands without a check take any arguments.
using ScriptCheck = std::function<std::string(std::string_view args)>;

struct ScriptLine {
    int number = 0;
    std::string command;
    std::string args;
    /// The line as written (without the blanks around it), for messages.
    std::string text;
};

struct Script {
    /// The file name, or what the text was called, for messages ("boot.txt:12: ...").
    std::string source;
    std::vector<ScriptLine> lines;
};

struct ScriptOutcome {
    int status = kScriptPassed;
    /// The line that failed or was bad (0 when the whole script was; the first bad one).
    int line = 0;
    /// The report printed for a failure or an error; empty when passed.
    std::string message;
    /// Commands that ran to the end.
    int commandsRun = 0;
};

struct ScriptRunnerSettings {
    /// Length of each frame, seconds (real time; game time follows the time scale).
    float frameSeconds = 1.0f / 60.0f;
    /// dump output; the standard output unless set.
    std::ostream* out = nullptr;
    /// Failures and script errors; the standard error unless set.
    std::ostream* err = nullptr;
    /// Log lines kept for expect-log; beyond it the oldest are dropped.
    std::size_t logLineLimit = 10000;
};

/// Runs scripts against a world whose scene the caller has loaded. Keeps the world's log
/// lines from its creation on, for expect-log.
class ScriptRunner {
public:
    explicit ScriptRunner(World& world, ScriptRunnerSettings settings = {});
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    /// Adds a command, or replaces the one of that name (built-ins included). `check` runs
    /// on its arguments when a script is read.
    void addCommand(std::string name, ScriptCommand run, ScriptCheck check = {});
    bool hasCommand(std::string_view name) const;
    std::vector<std::string> commandNames() const;

    /// Reads a script. Nullopt when a line is bad; `errors` then holds one report a line
    /// ("boot.txt:3: unknown command ...").
    std::optional<Script> parse(std::string_view text, std::string source, std::string& errors) const;
    /// Runs a script read by parse, to its end or its first failure; prints the report of a
    /// failure or error to the error stream.
    ScriptOutcome run(const Script& script);
    /// parse, then run.
    ScriptOutcome runText(std::string_view text, std::string source = "script");
    /// Reads the file, then runText. An unreadable file is kScriptError.
    ScriptOutcome runFile(const std::string& path);

    World& world() const { return *m_world; }
    HeadlessRunner& frames() { return m_frames; }

private:
    struct Command {
        ScriptCommand run;
        ScriptCheck check;
    };
    std::optional<Script> parseScript(std::string_view text, std::string source, std::string& errors,
                                      int& firstBad) const;
    void addBuiltInCommands();
    CommandResult expectLog(std::string_view text);
    ScriptOutcome report(int status, int line, std::string message, int commandsRun);

    World* m_world;
    ScriptRunnerSettings m_settings;
    HeadlessRunner m_frames;
    std::map<std::string, Command, std::less<>> m_commands;
    std::deque<std::string> m_logLines;
    std::size_t m_logLinesDropped = 0;
    int m_logSink = 0;
};

/// The tree below `root` as dump prints it: one object a line, indented two blanks a level,
/// with its name, "[active]" or "[inactive]" (its own flag; "[removing]" when it is being
/// removed), its components' type names ("(disabled)" after a disabled one) and, for a Text,
/// its text in quotes.
void dumpObjectTree(std::ostream& out, const Object& root, int depth = 0);
/// Every root object's tree.
void dumpWorld(std::ostream& out, const World& world);

} // namespace engine
