/*
 * Turns script text into checked lines, then runs them in order against a world until one does not
 * pass. Text goes through parseScript into a Script, run looks up the command of each line and
 * hands it a context, and report prints whatever ends the run early. The command table, the frame
 * runner and the backlog of log lines belong to the runner and carry over from one run to the
 * next. Commands must be added before a script using them is read, because unknown names are
 * rejected at that point. The world must outlive the runner, whose destructor still reaches into
 * its log.
 */
#include "platform/script/script_runner.h"

#include <iostream>
#include <sstream>

#include "platform/core/files.h"
#include "platform/core/type_name.h"
#include "platform/core/world.h"
#include "platform/script/script_args.h"
#include "platform/ui/text.h"

namespace engine {

namespace {

/// Scripts are small; anything beyond this is not one.
constexpr std::uintmax_t kMaxScriptBytes = 16u << 20;

/// The first child of `parent` (or root, when `parent` is null) named `name` from which the
/// rest of the path resolves; objects being removed are skipped, so a duplicate that removes
/// itself this frame does not hide the live one.
Object* resolvePath(const World& world, Object* parent, std::string_view path) {
    // Leading slashes are dropped at each level, so "/A//B/" resolves like "A/B".
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    // No segments left: `parent` is the answer. For a path of slashes alone that is still null, so
    // it finds nothing.
    if (path.empty())
        return parent;
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    std::vector<Object*> candidates;
    if (parent == nullptr)
        candidates = world.roots();
    else
        for (Transform* child : parent->transform().children())
            candidates.push_back(&child->object());
    // A candidate with the right name is only a try: when the rest does not resolve below it, the
    // loop goes on to the next of that name. With two roots "A" of which only the second holds
    // "B", "A/B" is found through the second.
    for (Object* o : candidates) {
        if (o->pendingRemoval() || o->name() != name)
            continue;
        if (Object* found = resolvePath(world, o, rest))
            return found;
    }
    return nullptr;
}

// Lists the live objects' quoted names for a message, at most twelve of them.
std::string childNames(const std::vector<Object*>& objects) {
    std::string out;
    int shown = 0;
    for (Object* o : objects) {
        if (o->pendingRemoval())
            continue;
        // Tested before appending, so the ellipsis appears only when a thirteenth live object
        // exists; exactly twelve are listed without it.
        if (shown == 12) {
            out += ", ...";
            break;
        }
        out += (shown++ == 0 ? "" : ", ") + script::quote(o->name());
    }
    return out.empty() ? "nothing" : out;
}

} // namespace

Object* ScriptContext::findObject(std::string_view path) const {
    // Only the test trims. The path itself is resolved as given, so blanks in it must match those
    // in the object's name.
    if (script::trim(path).empty())
        return nullptr;
    return resolvePath(*m_world, nullptr, path);
}

std::string ScriptContext::describeMissing(std::string_view path) const {
    // Walk as far as the path resolves, taking the first live object of each name.
    Object* at = nullptr;
    // The segments resolved so far, joined by single slashes. For "A/B/C" where only "C" is
    // missing it ends as "A/B", and the message lists what "B" holds.
    std::string walked;
    while (!path.empty()) {
        while (!path.empty() && path.front() == '/')
            path.remove_prefix(1);
        if (path.empty())
            break;
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        std::vector<Object*> candidates;
        if (at == nullptr)
            candidates = m_world->roots();
        else
            for (Transform* child : at->transform().children())
                candidates.push_back(&child->object());
        Object* next = nullptr;
        for (Object* o : candidates)
            if (!o->pendingRemoval() && o->name() == name) {
                next = o;
                break;
            }
        if (next == nullptr) {
            if (at == nullptr)
                return "no root object " + script::quote(name) + " (roots: " + childNames(candidates) + ")";
            return script::quote(walked) + " has no child " + script::quote(name) +
                   " (children: " + childNames(candidates) + ")";
        }
        walked += (walked.empty() ? "" : "/") + std::string(name);
        at = next;
    }
    // Reached when no segment failed: the path had none, or all of them resolved.
    return "no object at " + script::quote(walked);
}

// Gives a failure rather than a script error, so a run stopped by it ends with kScriptFailed.
std::optional<CommandResult> ScriptContext::refuseAfterQuit() const {
    if (!m_world->quitRequested())
        return std::nullopt;
    return CommandResult::fail("the game has quit; no more frames run");
}

ScriptRunner::ScriptRunner(World& world, ScriptRunnerSettings settings)
    : m_world(&world), m_settings(settings), m_frames(world, settings.frameSeconds) {
    // Null streams are replaced here once, which is why report and run dereference them without a
    // test.
    if (m_settings.out == nullptr)
        m_settings.out = &std::cout;
    if (m_settings.err == nullptr)
        m_settings.err = &std::cerr;
    // A sink of our own rather than the log's capture: it is bounded, and what expect-log has
    // matched can be let go.
    m_logSink = world.log().addSink([this](const LogLine& line) {
        // The new line goes in before the limit is tested, so the newest survives and the oldest
        // goes. With a limit of 3, a fourth line pushes out the first and the dropped count
        // becomes 1.
        m_logLines.push_back(line.text);
        if (m_logLines.size() > m_settings.logLineLimit) {
            m_logLines.pop_front();
            ++m_logLinesDropped;
        }
    });
    addBuiltInCommands();
}

ScriptRunner::~ScriptRunner() {
    // The sink holds `this` and writes to m_logLines, so it must be gone before the members are
    // destroyed.
    m_world->log().removeSink(m_logSink);
}

// Replacing a command replaces its check too: leaving `check` out removes the earlier one. `run`
// must hold a callable, as it is invoked without a test. A name containing a blank or tab, or
// starting with '#', cannot be reached from script text, given how parseScript splits lines.
void ScriptRunner::addCommand(std::string name, ScriptCommand run, ScriptCheck check) {
    m_commands[std::move(name)] = Command{std::move(run), std::move(check)};
}

bool ScriptRunner::hasCommand(std::string_view name) const {
    // The map's std::less<> comparator allows this lookup by string_view without building a
    // std::string.
    return m_commands.find(name) != m_commands.end();
}

// The names come out sorted, in the map's order.
std::vector<std::string> ScriptRunner::commandNames() const {
    std::vector<std::string> names;
    for (const auto& [name, command] : m_commands)
        names.push_back(name);
    return names;
}

std::optional<Script> ScriptRunner::parse(std::string_view text, std::string source,
                                          std::string& errors) const {
    int firstBad = 0;
    return parseScript(text, std::move(source), errors, firstBad);
}

// Goes on after a bad line so that one reading reports them all. `firstBad` gets the number of the
// first, or stays 0 when there is none. Nothing is executed here beyond the commands' checks.
std::optional<Script> ScriptRunner::parseScript(std::string_view text, std::string source,
                                                std::string& errors, int& firstBad) const {
    Script script;
    script.source = std::move(source);
    errors.clear();
    firstBad = 0;
    int number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto eol = text.find('\n', at);
        std::string_view raw =
            text.substr(at, eol == std::string_view::npos ? std::string_view::npos : eol - at);
        // Steps past the newline, so text ending in one yields no extra empty line.
        at = eol == std::string_view::npos ? text.size() : eol + 1;
        // Counted before blank and '#' lines are skipped, so numbers match the lines of the source
        // text.
        ++number;
        // Drops the carriage return of files with CRLF line ends.
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        const std::string_view line = script::trim(raw);
        if (line.empty() || line.front() == '#')
            continue;
        std::size_t end = 0;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t')
            ++end;
        // "  wait 0.5 " becomes command "wait", args "0.5" and text "wait 0.5".
        ScriptLine entry{number, std::string(line.substr(0, end)),
                         std::string(script::trim(line.substr(end))), std::string(line)};
        const auto found = m_commands.find(entry.command);
        std::string problem;
        if (found == m_commands.end()) {
            std::string known;
            for (const auto& [name, command] : m_commands)
                known += (known.empty() ? "" : ", ") + name;
            problem = "unknown command " + script::quote(entry.command) + " (known: " + known + ")";
        } else if (found->second.check) {
            problem = found->second.check(entry.args);
        }
        if (!problem.empty()) {
            errors += script.source + ":" + std::to_string(number) + ": " + problem + "\n";
            if (firstBad == 0)
                firstBad = number;
        }
        // Bad lines are added as well; this does no harm, since any error discards the whole
        // script below.
        script.lines.push_back(std::move(entry));
    }
    if (!errors.empty())
        return std::nullopt;
    return script;
}

// Prints a non-empty message and ends it with exactly one added newline if it lacks one; parse
// errors already end in theirs. The returned outcome keeps the message without that addition.
ScriptOutcome ScriptRunner::report(int status, int line, std::string message, int commandsRun) {
    ScriptOutcome outcome{status, line, std::move(message), commandsRun};
    if (!outcome.message.empty()) {
        *m_settings.err << outcome.message;
        if (outcome.message.back() != '\n')
            *m_settings.err << '\n';
        m_settings.err->flush();
    }
    return outcome;
}

// The context lives on this stack frame and points to `script.source`, so a command must not keep
// a reference to it after returning.
ScriptOutcome ScriptRunner::run(const Script& script) {
    ScriptContext context;
    context.m_world = m_world;
    context.m_frames = &m_frames;
    context.m_out = m_settings.out;
    context.m_source = &script.source;
    int done = 0;
    for (const ScriptLine& line : script.lines) {
        // Looked up again although parse did so, because commands may have been added or replaced
        // since, and hand-made lines were never looked up.
        const auto found = m_commands.find(line.command);
        const std::string where = script.source + ":" + std::to_string(line.number) + ": ";
        if (found == m_commands.end())
            return report(kScriptError, line.number, where + "unknown command " + script::quote(line.command),
                          done);
        // Lines put together by hand rather than read by parse get the same check.
        if (found->second.check)
            if (std::string problem = found->second.check(line.args); !problem.empty())
                return report(kScriptError, line.number, where + problem, done);
        context.m_line = line.number;
        const CommandResult result = found->second.run(context, line.args);
        switch (result.status) {
        case CommandResult::Status::Passed:
            // Only passed commands count: a failure in the third command gives commandsRun 2.
            ++done;
            break;
        // A failure also quotes the line itself, with control characters escaped; a script error
        // gives only the position and message.
        case CommandResult::Status::Failed:
            return report(kScriptFailed, line.number,
                          where + script::escapeControls(line.text) + "\n  " + result.message, done);
        case CommandResult::Status::ScriptError:
            return report(kScriptError, line.number, where + result.message, done);
        }
    }
    // A script without commands ends here too, passed with 0 run.
    return ScriptOutcome{kScriptPassed, 0, {}, done};
}

ScriptOutcome ScriptRunner::runText(std::string_view text, std::string source) {
    std::string errors;
    int firstBad = 0;
    std::optional<Script> script = parseScript(text, std::move(source), errors, firstBad);
    // No command has run yet, hence the 0; the outcome's line is the first bad one, while the
    // message holds them all.
    if (!script)
        return report(kScriptError, firstBad, errors, 0);
    return run(*script);
}

ScriptOutcome ScriptRunner::runFile(const std::string& path) {
    std::string error;
    const std::optional<std::string> text = readFileText(path, &error, kMaxScriptBytes);
    if (!text)
        return report(kScriptError, 0, "cannot read the script " + path + ": " + error, 0);
    return runText(*text, path);
}

// Searches from the oldest kept line. A match also discards the lines before it: with "a", "b",
// "c" kept, expecting "b" leaves only "c", so expecting "a" next fails. A failed search discards
// nothing.
CommandResult ScriptRunner::expectLog(std::string_view text) {
    for (auto it = m_logLines.begin(); it != m_logLines.end(); ++it)
        if (it->find(text) != std::string::npos) {
            // Later expectations look only at what came after this line.
            m_logLines.erase(m_logLines.begin(), it + 1);
            return CommandResult::ok();
        }
    std::string saw;
    if (m_logLines.empty()) {
        saw = "no log line since the last one matched";
    } else {
        constexpr std::size_t kShown = 10;
        // The size is compared first because the subtraction is unsigned and would wrap below ten
        // lines. With 25 lines, `from` is 15 and the last ten are shown.
        const std::size_t from = m_logLines.size() > kShown ? m_logLines.size() - kShown : 0;
        saw = std::to_string(m_logLines.size()) + " log line(s) since the last one matched";
        if (from > 0)
            saw += ", the last " + std::to_string(kShown);
        saw += ":";
        for (std::size_t i = from; i < m_logLines.size(); ++i)
            saw += "\n    " + script::escapeControls(m_logLines[i]);
    }
    // This count runs from the runner's creation and is not reset by a match. It hints that the
    // wanted line may have been pushed out by the limit.
    if (m_logLinesDropped > 0)
        saw += "\n  (" + std::to_string(m_logLinesDropped) + " older line(s) were dropped)";
    return CommandResult::fail("expected a log line containing " + script::quote(text) + "; saw " + saw);
}

// Writes a parent before its children, two blanks deeper per level, so depth 3 starts with six.
// `depth` must not be negative, since it is cast to an unsigned length.
void dumpObjectTree(std::ostream& out, const Object& root, int depth) {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << script::escapeControls(root.name())
        << ' ';
    // Objects being removed stay in the dump, although path lookup skips them; the mark explains
    // why a visible name may not be found.
    if (root.pendingRemoval())
        out << "[removing]";
    else
        out << (root.activeSelf() ? "[active]" : "[inactive]");
    bool first = true;
    for (const auto& owned : root.components()) {
        const Component& c = *owned;
        // typeid on the reference gives the component's actual class, not Component.
        out << (first ? " " : ", ") << demangledName(typeid(c));
        first = false;
        if (!c.enabled())
            out << " (disabled)";
        // The cast also accepts classes derived from Text, so their text is shown too.
        if (const auto* text = dynamic_cast<const Text*>(&c))
            out << ' ' << script::quote(text->text());
    }
    out << '\n';
    for (const Transform* child : root.transform().children())
        dumpObjectTree(out, child->object(), depth + 1);
}

// Roots being removed are printed as well; a world without roots prints nothing.
void dumpWorld(std::ostream& out, const World& world) {
    for (const Object* root : world.roots())
        dumpObjectTree(out, *root);
}

} // namespace engine
