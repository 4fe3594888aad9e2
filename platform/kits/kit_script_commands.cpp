/*
 * Registers script commands that move the clock, change the focus, set how ads and consent answer,
 * and check stored preferences. A command is added as a name with two functions: the first runs
 * it, the second checks its arguments and returns an empty string or a message saying what is
 * wrong. The running functions index words and dereference parsed values without testing them, so
 * they need arguments that the check has accepted. A new argument form must therefore be added to
 * both.
 */
#include "platform/kits/kit_script_commands.h"

#include <chrono>
#include <cmath>

#include "platform/core/clock.h"
#include "platform/core/world.h"
#include "platform/kits/ads.h"
#include "platform/script/script_args.h"
#include "platform/script/script_runner.h"

namespace engine {

namespace {

// Keeps the conversion to nanoseconds within 64 bits: ten years are 315,360,000 s, or about
// 3.15e17 ns, against a limit of about 9.2e18.
constexpr double kMaxClockSeconds = 10.0 * 365.0 * 86400.0;

// Takes words off its own copy of the view until none is left, so the caller's view is unchanged.
// Blank arguments give an empty list, which is why the checks test the size before indexing.
std::vector<std::string> words(std::string_view args) {
    std::vector<std::string> out;
    while (auto w = script::takeWord(args))
        out.push_back(*w);
    return out;
}

// Rounds to the nearest nanosecond, so 1.5 becomes 1,500,000,000. The argument must be small
// enough for the result to fit in 64 bits; the clock command's check sees to that.
std::chrono::nanoseconds toNanoseconds(double seconds) {
    return std::chrono::nanoseconds(static_cast<std::int64_t>(std::llround(seconds * 1e9)));
}

} // namespace

void addKitScriptCommands(ScriptRunner& runner) {
    runner.addCommand(
        "clock",
        [](ScriptContext& ctx, std::string_view args) {
            // Tested when the command runs, since the argument check gets no world to look at.
            auto* clock = dynamic_cast<ManualClock*>(&ctx.world().clock());
            if (clock == nullptr)
                return CommandResult::fail("clock needs the world on a manual clock");
            const std::vector<std::string> w = words(args);
            // The check lets through just three first words, so the last branch is "shift", and
            // both branches that read w[1] have a number there.
            if (w[0] == "reboot")
                clock->reboot();
            else if (w[0] == "pass")
                clock->advance(toNanoseconds(*script::parseNumber(w[1])));
            else
                clock->shift(toNanoseconds(*script::parseNumber(w[1])));
            return CommandResult::ok();
        },
        [](std::string_view args) -> std::string {
            const std::vector<std::string> w = words(args);
            const std::string usage = "usage: clock pass SECONDS | clock shift SECONDS | clock reboot";
            if (w.size() == 1 && w[0] == "reboot")
                return {};
            if (w.size() != 2 || (w[0] != "pass" && w[0] != "shift"))
                return usage;
            const auto s = script::parseNumber(w[1]);
            // Only "pass" refuses negative values: "pass -5" fails here, while "shift -5" is
            // accepted and sets the wall clock back.
            if (!s || std::fabs(*s) > kMaxClockSeconds || (w[0] == "pass" && *s < 0.0))
                return w[0] + " takes seconds" + (w[0] == "pass" ? " from 0" : " of either sign") +
                       " up to ten years, not " + script::quote(w[1]);
            return {};
        });

    runner.addCommand(
        "expect-preference",
        [](ScriptContext& ctx, std::string_view args) {
            const std::vector<std::string> w = words(args);
            Preferences& prefs = ctx.world().preferences();
            if (!prefs.hasKey(w[0]))
                return CommandResult::fail("expected the stored preference " + script::quote(w[0]) +
                                           ", but there is none");
            if (w.size() == 2) {
                // The whole number under the key, written as text, is the default for getString,
                // so a stored number can be compared too. The comparison is between texts: "03"
                // does not match the number 3.
                const std::string seen = prefs.getString(w[0], std::to_string(prefs.getInt(w[0])));
                if (seen != w[1])
                    return CommandResult::fail("expected the stored preference " + script::quote(w[0]) +
                                               " to be " + script::quote(w[1]) + ", saw " +
                                               script::quote(seen));
            }
            return CommandResult::ok();
        },
        [](std::string_view args) -> std::string {
            const std::size_t n = words(args).size();
            return n == 1 || n == 2 ? "" : "usage: expect-preference KEY [VALUE]";
        });

    runner.addCommand(
        "focus",
        [](ScriptContext& ctx, std::string_view args) {
            ctx.world().setApplicationFocus(*script::parseBool(script::trim(args)));
            // Runs one frame before the command ends, so the next command sees what the game did
            // in answer to the change.
            ctx.frames().frames(1);
            return CommandResult::ok();
        },
        [](std::string_view args) -> std::string {
            return script::parseBool(script::trim(args)) ? "" : "usage: focus true|false";
        });

    runner.addCommand(
        "ads",
        [](ScriptContext& ctx, std::string_view args) {
            const std::vector<std::string> w = words(args);
            Ads& ads = ctx.world().service<Ads>();
            // Anything other than "ok" and "fail" falls through to Empty, so a new outcome needs
            // its own case here as well as in the check.
            ads.setLoadOutcome(w[1] == "ok"     ? AdLoadOutcome::Ok
                               : w[1] == "fail" ? AdLoadOutcome::Fail
                                                : AdLoadOutcome::Empty);
            return CommandResult::ok();
        },
        [](std::string_view args) -> std::string {
            const std::vector<std::string> w = words(args);
            if (w.size() != 2 || w[0] != "load" || (w[1] != "ok" && w[1] != "fail" && w[1] != "empty"))
                return "usage: ads load ok|fail|empty";
            return {};
        });

    runner.addCommand(
        "consent",
        [](ScriptContext& ctx, std::string_view args) {
            const std::string w(script::trim(args));
            Consent& consent = ctx.world().service<Consent>();
            // Sets the answer without asking for consent, so it has to come before the game's
            // request. The last case stands for "no-ads", the one word left after the check.
            consent.setOutcome(w == "ok"             ? ConsentOutcome::Ok
                               : w == "update-error" ? ConsentOutcome::UpdateError
                               : w == "form-error"   ? ConsentOutcome::FormError
                                                     : ConsentOutcome::NoAds);
            return CommandResult::ok();
        },
        [](std::string_view args) -> std::string {
            const std::string w(script::trim(args));
            if (w != "ok" && w != "update-error" && w != "form-error" && w != "no-ads")
                return "usage: consent ok|update-error|form-error|no-ads";
            return {};
        });
}

} // namespace engine
