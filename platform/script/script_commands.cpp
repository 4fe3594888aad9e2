// The built-in commands of scripted runs.
#include <sstream>

#include "platform/core/input.h"
#include "platform/core/operations.h"
#include "platform/core/type_name.h"
#include "platform/core/world.h"
#include "platform/script/script_args.h"
#include "platform/script/script_runner.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace engine {

namespace {

// Both limits are themselves allowed: the checks refuse values above them.
constexpr long long kMaxFrames = 10'000'000;
constexpr double kMaxWaitSeconds = 86400.0;

// A stream's default format keeps six significant digits and drops trailing zeros: 2.50 prints as
// 2.5 and 1234567 as 1.23457e+06.
std::string formatNumber(double value) {
    std::ostringstream s;
    s << value;
    return s.str();
}

std::string formatPoint(Vec2 p) {
    return "(" + formatNumber(p.x) + ", " + formatNumber(p.y) + ")";
}

/// The words of `args`, or an error text.
struct Words {
    std::vector<std::string> words;
    std::string error;
};
// Calls takeWord until it gives nothing more. A quote error stops the split but keeps the words
// before it: 0 down "12 gives two words and an error, so callers look at error before they trust
// the count.
Words splitWords(std::string_view args) {
    Words out;
    while (true) {
        std::string error;
        std::optional<std::string> w = script::takeWord(args, &error);
        if (!error.empty()) {
            out.error = error;
            return out;
        }
        if (!w)
            return out;
        out.words.push_back(std::move(*w));
    }
}

/// Empty when `w` was split and holds `count` words; else what is wrong, with `usage`.
std::string checkWordCount(const Words& w, std::size_t count, const std::string& usage) {
    // A split error goes first, because the words before a bad quote would make the count
    // misleading.
    if (!w.error.empty())
        return w.error;
    if (w.words.size() != count)
        return "usage: " + usage;
    return {};
}

/// Checks for a command taking exactly `count` words, described by `usage`.
ScriptCheck wordCount(std::size_t count, std::string usage) {
    // The check owns its copy of usage, since it is called after wordCount has returned.
    return [count, usage = std::move(usage)](std::string_view args) -> std::string {
        return checkWordCount(splitWords(args), count, usage);
    };
}

/// Empty when `text` is seconds of game time `command` may run for; else its error.
std::string checkSeconds(const std::string& command, std::string_view text) {
    const auto s = script::parseNumber(text);
    // The test for an unreadable number must come first, as the comparisons dereference s. Both 0
    // and the limit pass.
    if (!s || *s < 0.0 || *s > kMaxWaitSeconds)
        return command + " takes seconds of game time from 0 to " + formatNumber(kMaxWaitSeconds) + ", not " +
               script::quote(text);
    return {};
}

std::string componentList(const Object& o) {
    std::string out;
    for (const auto& owned : o.components()) {
        // typeid on a reference to a polymorphic object names its actual class, so the list shows
        // the derived types rather than Component.
        const Component& c = *owned;
        out += (out.empty() ? "" : ", ") + demangledName(typeid(c));
    }
    return out.empty() ? "none" : out;
}

/// Type and operation of "Type.Operation", or an error text.
struct CallTarget {
    std::string type;
    std::string operation;
    std::string argText;
    std::string error;
};
// takeWord moves args past the name, so what is left for argText is the argument alone. Callers
// that report problems test error first; type and operation are filled in just when it is empty.
CallTarget readCall(std::string_view args) {
    CallTarget t;
    std::string error;
    std::optional<std::string> name = script::takeWord(args, &error);
    if (!name) {
        t.error = error.empty() ? "usage: call Type.Operation [ARG]" : error;
        return t;
    }
    // The last dot splits the name, so a type may itself hold dots: A.B.Run is the operation Run
    // of A.B. A dot at either end would leave one half empty and is refused.
    const auto dot = name->rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name->size()) {
        t.error = "call takes Type.Operation, not " + script::quote(*name);
        return t;
    }
    t.type = name->substr(0, dot);
    t.operation = name->substr(dot + 1);
    // restText strips the quotes, so an argument of "" and a missing argument both arrive as empty
    // text.
    t.argText = script::restText(args);
    return t;
}

std::string argKindName(ArgKind kind) {
    switch (kind) {
    case ArgKind::None:
        return "no argument";
    case ArgKind::Int:
        return "an int";
    case ArgKind::Float:
        return "a float";
    case ArgKind::Bool:
        return "true or false";
    case ArgKind::Text:
        return "a text";
    }
    return "?";
}

// Goes from the broad to the narrow (syntax, type, operation, argument), so that the message names
// the first thing that is wrong. The call command uses it as its check and again for the text of
// an error while running.
std::string checkCall(std::string_view args) {
    const CallTarget t = readCall(args);
    if (!t.error.empty())
        return t.error;
    const OperationRegistry& registry = OperationRegistry::global();
    if (!registry.hasType(t.type))
        return "no operations are registered for " + script::quote(t.type);
    const auto overloads = registry.overloads(t.type, t.operation);
    if (overloads.empty())
        return t.type + " has no registered operation " + script::quote(t.operation);
    OperationArg arg;
    // The operation exists but none of its overloads takes this argument. The message joins what
    // they do take, for example "an int or true or false".
    if (registry.resolve(t.type, t.operation, t.argText, arg) == nullptr) {
        std::string takes;
        for (const Operation* op : overloads)
            takes += (takes.empty() ? "" : " or ") + argKindName(op->arg);
        return t.type + "." + t.operation + " takes " + takes + ", not " +
               (t.argText.empty() ? std::string("no argument") : script::quote(t.argText));
    }
    return {};
}

/// Runs frames one by one while the game has not asked to quit.
void runFrames(ScriptContext& ctx, long long count) {
    for (long long i = 0; i < count && !ctx.world().quitRequested(); ++i)
        ctx.frames().frames(1);
}

/// Game time run by runGameTime: `ran` seconds, short of those asked for when the game stopped its
/// time (time scale 0) on the way; a quit ends the run early without counting as short.
struct GameTimeRun {
    double ran = 0.0;
    bool cutShort = false;
};
/// Runs frames, at least one, until `seconds` of game time have passed, the time scale is 0, or
/// the game has asked to quit.
GameTimeRun runGameTime(ScriptContext& ctx, double seconds) {
    World& world = ctx.world();
    const double start = world.time().time();
    const double end = start + seconds;
    // The body runs before the test, so even 0 seconds advances one frame.
    do {
        ctx.frames().frames(1);
    } while (world.time().time() + kTimeTolerance < end && world.time().timeScale() > 0.0f &&
             !world.quitRequested());
    // With time still left and no quit, a stopped time scale is the one reason remaining for the
    // loop to have ended.
    return {.ran = world.time().time() - start,
            .cutShort = world.time().time() + kTimeTolerance < end && !world.quitRequested()};
}

} // namespace

// Registers each command as a name, a body and a check that returns an empty string for good
// arguments. Bodies dereference parse results without testing them, so a body must not run on
// arguments its check has refused; loosening a check means changing its body too. The commands
// that run frames ask refuseAfterQuit first and hand back its result if there is one, while call,
// dump and the expect commands go ahead without asking.
void ScriptRunner::addBuiltInCommands() {
    addCommand(
        "frames",
        [](ScriptContext& ctx, std::string_view args) {
            if (auto refused = ctx.refuseAfterQuit())
                return *refused;
            // A quit on the way ends the run early and still counts as success.
            runFrames(ctx, *script::parseInteger(args));
            return CommandResult::ok();
        },
        [](std::string_view args) -> std::string {
            const auto n = script::parseInteger(args);
            if (!n || *n < 0 || *n > kMaxFrames)
                return "frames takes a whole number of frames from 0 to " + std::to_string(kMaxFrames) +
                       ", not " + script::quote(args);
            return {};
        });

    addCommand(
        "wait",
        [](ScriptContext& ctx, std::string_view args) {
            if (auto refused = ctx.refuseAfterQuit())
                return *refused;
            const double seconds = *script::parseNumber(args);
            World& world = ctx.world();
            // runGameTime would run one frame before noticing the stopped time; testing here fails
            // the wait without advancing the game.
            if (world.time().timeScale() == 0.0f)
                return CommandResult::fail("game time is stopped (time scale 0): a wait of " +
                                           formatNumber(seconds) + " s cannot end; use frames");
            const GameTimeRun run = runGameTime(ctx, seconds);
            // A wait cut short fails, so the script does not carry on as if the time had passed. A
            // wait ended by a quit is a success.
            if (run.cutShort)
                return CommandResult::fail("game time stopped (time scale 0) after " + formatNumber(run.ran) +
                                           " of " + formatNumber(seconds) + " s");
            return CommandResult::ok();
        },
        [](std::string_view args) -> std::string { return checkSeconds("wait", args); });

    // The whole argument text goes to keyFromName as it stands, so quotes around the name are not
    // taken off here as they are in hold.
    addCommand(
        "key",
        [](ScriptContext& ctx, std::string_view args) {
            if (auto refused = ctx.refuseAfterQuit())
                return *refused;
            ctx.world().input().queueKeyTap(*keyFromName(args));
            // One frame runs at once, so the next command finds the game after it had a chance to
            // react to the tap.
            ctx.frames().frames(1);
            return CommandResult::ok();
        },
        [](std::string_view args) -> std::string {
            if (!keyFromName(args))
                return "unknown key " + script::quote(args) + " (keys are named E, Escape, Space, Return, " +
                       "UpArrow, Alpha1, F1 ...)";
            return {};
        });

    addCommand(
        "hold",
        [](ScriptContext& ctx, std::string_view args) {
            if (auto refused = ctx.refuseAfterQuit())
                return *refused;
            // takeWord consumes args, so the order of these reads matters: the key comes off first
            // and the next call finds the seconds.
            const std::string name = *script::takeWord(args);
            const Key key = *keyFromName(name);
            const double seconds = *script::parseNumber(*script::takeWord(args));
            World& world = ctx.world();
            // Tested before the key goes down, so a refused hold queues no input at all.
            if (world.time().timeScale() == 0.0f)
                return CommandResult::fail("game time is stopped (time scale 0): " + name +
                                           " cannot be held for " + formatNumber(seconds) + " s");
            // Down from the first frame run, up from the frame after the last: held on every frame
            // of that game time.
            world.input().queueKeyDown(key);
            const GameTimeRun run = runGameTime(ctx, seconds);
            // The release is queued before cutShort is looked at; returning the failure first
            // would leave the key down for the commands that follow. No frame runs here, so the
            // release waits for the next one.
            world.input().queueKeyUp(key);
            if (run.cutShort)
                return CommandResult::fail("game time stopped (time scale 0) after " + name +
                                           " was held for " + formatNumber(run.ran) + " of " +
                                           formatNumber(seconds) + " s");
            return CommandResult::ok();
        },
        [](std::string_view args) -> std::string {
            const Words w = splitWords(args);
            // The count must be settled first, because the lines below index words 0 and 1.
            if (std::string wrong = checkWordCount(w, 2, "hold KEY SECONDS"); !wrong.empty())
                return wrong;
            if (!keyFromName(w.words[0]))
                return "unknown key " + script::quote(w.words[0]) + " (keys are named E, Escape, Space, W, " +
                       "UpArrow, Alpha1, F1 ...)";
            return checkSeconds("hold", w.words[1]);
        });

    // Queues one touch event and runs one frame for it, so a tap is written as two commands, down
    // and then up, which land in different frames. The finger number ties the events of one touch
    // together.
    addCommand(
        "touch",
        [](ScriptContext& ctx, std::string_view args) {
            if (auto refused = ctx.refuseAfterQuit())
                return *refused;
            const Words w = splitWords(args);
            const long long finger = *script::parseInteger(w.words[0]);
            const std::string& phase = w.words[1];
            const Vec2 at{static_cast<float>(*script::parseNumber(w.words[2])),
                          static_cast<float>(*script::parseNumber(w.words[3]))};
            Input& input = ctx.world().input();
            // The check lets through down, move and up, so the last branch is an up.
            if (phase == "down")
                input.queueTouchDown(finger, at);
            else if (phase == "move")
                input.queueTouchMove(finger, at);
            else
                input.queueTouchUp(finger, at);
            ctx.frames().frames(1);
            return CommandResult::ok();
        },
        [](std::string_view args) -> std::string {
            const Words w = splitWords(args);
            // With the count fixed at four, the tests below can index the words freely.
            if (std::string wrong = checkWordCount(w, 4, "touch FINGER down|move|up X Y"); !wrong.empty())
                return wrong;
            const auto finger = script::parseInteger(w.words[0]);
            if (!finger || *finger < 0 || *finger > 9)
                return "touch takes a finger from 0 to 9, not " + script::quote(w.words[0]);
            if (w.words[1] != "down" && w.words[1] != "move" && w.words[1] != "up")
                return "a touch goes down, move or up, not " + script::quote(w.words[1]);
            if (!script::parseNumber(w.words[2]) || !script::parseNumber(w.words[3]))
                return "touch takes a screen point X Y in pixels, not " +
                       script::quote(w.words[2] + " " + w.words[3]);
            return {};
        });

    // Clicks the centre of the object's rectangle as a pointer would, after making sure that the
    // click would land there. All the refusals come before any input is queued, so a failed click
    // leaves the game without a press.
    addCommand(
        "click",
        [](ScriptContext& ctx, std::string_view args) {
            if (auto refused = ctx.refuseAfterQuit())
                return *refused;
            const std::string path = *script::takeWord(args);
            Object* target = ctx.findObject(path);
            if (target == nullptr)
                return CommandResult::fail("cannot click " + script::quote(path) + ": " +
                                           ctx.describeMissing(path));
            // An object can be found by its path and still be inactive, so this gets its own
            // message.
            if (!target->activeInHierarchy())
                return CommandResult::fail("cannot click " + script::quote(path) + ": it is inactive");
            const RectTransform* rect = target->getComponent<RectTransform>();
            if (rect == nullptr)
                return CommandResult::fail(
                    "cannot click " + script::quote(path) +
                    ": it has no RectTransform (components: " + componentList(*target) + ")");
            UiSystem* ui = ctx.world().findService<UiSystem>();
            if (ui == nullptr)
                return CommandResult::fail("cannot click " + script::quote(path) + ": there is no interface");
            // Rectangles may have changed since the last frame; without this layout the centre
            // could be taken from old positions.
            ui->layout();
            const Vec2 centre = rect->screenRect().center();
            Object* hit = ui->raycast(centre);
            bool onTarget = false;
            // The topmost hit is often a child of the target, such as the label on a button, so
            // the walk goes up through the parents. A hit on Menu/Play/Label counts for Menu/Play,
            // while a hit on Menu does not.
            for (Object* o = hit; o != nullptr && !onTarget; o = o->parentObject())
                onTarget = o == target;
            // With no hit the walk above did not run and onTarget is false as well; this case must
            // come first, since the next message reads hit->path().
            if (hit == nullptr)
                return CommandResult::fail("cannot click " + script::quote(path) +
                                           ": nothing at its centre " + formatPoint(centre) +
                                           " takes the pointer");
            if (!onTarget)
                return CommandResult::fail("cannot click " + script::quote(path) + ": its centre " +
                                           formatPoint(centre) + " is covered by " +
                                           script::quote(hit->path()));
            // Press and release are queued for separate frames, so the game sees the pointer down
            // before it goes up. If the press makes the game quit, runFrames skips the second
            // frame.
            ctx.world().input().queuePointerDown(centre);
            ctx.frames().frames(1);
            ctx.world().input().queuePointerUp(centre);
            runFrames(ctx, 1);
            return CommandResult::ok();
        },
        wordCount(1, "click PATH"));

    // Finds the operation by type, name and argument, then invokes it on a component of that type
    // in the scene. It runs no frame itself, so effects that need one appear after a later command
    // that does.
    addCommand(
        "call",
        [](ScriptContext& ctx, std::string_view args) {
            const CallTarget t = readCall(args);
            OperationArg arg;
            const Operation* op = OperationRegistry::global().resolve(t.type, t.operation, t.argText, arg);
            // A call that cannot be resolved is an error of the script, with its text from
            // checkCall; a missing target or a failed invocation below is a failure of the run.
            if (op == nullptr)
                return CommandResult::error(checkCall(args));
            // The registry knows types whether or not the scene holds one, so the target is looked
            // up when the command runs.
            Component* target = findComponentByTypeName(ctx.world(), t.type);
            if (target == nullptr)
                return CommandResult::fail("no active, enabled " + t.type + " in the scene to call " +
                                           t.operation + " on");
            if (!invokeOperation(*target, op->qualifiedName(), arg, ctx.world().log()))
                return CommandResult::fail("the call of " + op->qualifiedName() + " failed (see the log)");
            return CommandResult::ok();
        },
        checkCall);

    // The check trims rather than calling restText: a bare command is refused, while a quoted
    // empty name still has its two quotes at that point and passes.
    addCommand(
        "expect-scene",
        [](ScriptContext& ctx, std::string_view args) {
            const std::string expected = script::restText(args);
            const Scenes& scenes = ctx.world().scenes();
            if (scenes.activeSceneName() == expected)
                return CommandResult::ok();
            std::string saw = "saw " + script::quote(scenes.activeSceneName());
            // A mismatch during a load may just mean that the expectation came too early, so the
            // message says that one is pending.
            if (scenes.loading())
                saw += " (a scene load is still pending)";
            return CommandResult::fail("expected scene " + script::quote(expected) + ", " + saw);
        },
        [](std::string_view args) -> std::string {
            // "" is allowed: the name before any scene was loaded.
            return script::trim(args).empty() ? "usage: expect-scene NAME" : "";
        });

    // Compares the state in the hierarchy, which depends on the parents too, and not the object's
    // own flag. A missing object fails whichever state was expected.
    addCommand(
        "expect-active",
        [](ScriptContext& ctx, std::string_view args) {
            const Words w = splitWords(args);
            const std::string& path = w.words[0];
            const bool expected = *script::parseBool(w.words[1]);
            Object* o = ctx.findObject(path);
            if (o == nullptr)
                return CommandResult::fail("expected " + script::quote(path) +
                                           (expected ? " active" : " inactive") + ", but " +
                                           ctx.describeMissing(path));
            if (o->activeInHierarchy() == expected)
                return CommandResult::ok();
            std::string saw = o->activeInHierarchy() ? "it is active" : "it is inactive";
            // When the object's own flag is on, some parent must be switched off. The walk starts
            // at the nearest parent and stops at the first inactive one, which is the one the
            // message names.
            if (!o->activeInHierarchy() && o->activeSelf())
                for (Object* p = o->parentObject(); p != nullptr; p = p->parentObject())
                    if (!p->activeSelf()) {
                        saw += " (its own flag is on, but " + script::quote(p->path()) + " is inactive)";
                        break;
                    }
            return CommandResult::fail("expected " + script::quote(path) +
                                       (expected ? " active" : " inactive") + "; " + saw);
        },
        [](std::string_view args) -> std::string {
            const Words w = splitWords(args);
            if (!w.error.empty())
                return w.error;
            // The count is tested before words[1] is read. A path with unquoted blanks splits into
            // too many words, hence the hint in the usage text.
            if (w.words.size() != 2 || !script::parseBool(w.words[1]))
                return "usage: expect-active PATH true|false (quote a path that holds blanks)";
            return {};
        });

    addCommand(
        "expect-text",
        [](ScriptContext& ctx, std::string_view args) {
            const std::string path = *script::takeWord(args);
            // Must follow takeWord, which has moved args past the path. With nothing left,
            // expected is empty and the command asks for an empty text.
            const std::string expected = script::restText(args);
            Object* o = ctx.findObject(path);
            if (o == nullptr)
                return CommandResult::fail("expected the text " + script::quote(expected) + " at " +
                                           script::quote(path) + ", but " + ctx.describeMissing(path));
            const Text* text = o->getComponent<Text>();
            if (text == nullptr)
                return CommandResult::fail(script::quote(path) +
                                           " has no Text (components: " + componentList(*o) + ")");
            // The match is exact, case and blanks included. Blanks at the ends of the expected
            // text survive if it is quoted.
            if (text->text() == expected)
                return CommandResult::ok();
            return CommandResult::fail("expected the text " + script::quote(expected) + ", saw " +
                                       script::quote(text->text()));
        },
        [](std::string_view args) -> std::string {
            std::string error;
            // Just the path is required here, since a missing text is a valid expectation.
            if (!script::takeWord(args, &error))
                return error.empty() ? "usage: expect-text PATH TEXT" : error;
            return {};
        });

    // The body captures this to reach the runner's expectLog, so the stored command must not
    // outlive the runner. Its check looks at the text after restText, so a quoted empty text is
    // refused here, unlike in expect-scene.
    addCommand(
        "expect-log",
        [this](ScriptContext&, std::string_view args) { return expectLog(script::restText(args)); },
        [](std::string_view args) -> std::string {
            return script::restText(args).empty() ? "usage: expect-log TEXT" : "";
        });

    addCommand(
        "dump",
        [](ScriptContext& ctx, std::string_view args) {
            // No error text is asked for: the check has already refused bad quotes, so nullopt
            // here means that no path was given and the whole world is dumped.
            const std::optional<std::string> path = script::takeWord(args);
            if (!path) {
                dumpWorld(ctx.out(), ctx.world());
                return CommandResult::ok();
            }
            Object* o = ctx.findObject(*path);
            if (o == nullptr)
                return CommandResult::fail("cannot dump " + script::quote(*path) + ": " +
                                           ctx.describeMissing(*path));
            dumpObjectTree(ctx.out(), *o);
            return CommandResult::ok();
        },
        [](std::string_view args) -> std::string {
            // Splitting the whole line catches a bad quote as well as a second word, so a path
            // with blanks has to be quoted.
            const Words w = splitWords(args);
            if (!w.error.empty())
                return w.error;
            return w.words.size() > 1 ? "usage: dump [PATH]" : "";
        });
}

} // namespace engine
