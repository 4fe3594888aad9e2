/*
 * Checks which web addresses are accepted, what a headless world does with a request to open one,
 * and how a helper program is started and its result reported. Tests that start programs put the
 * UrlOpener into System mode and point it at a script or a plain command, with DISPLAY set because
 * nothing starts without a display. A started program is collected while frames run, so such tests
 * run frames until none is left before they read its output or its exit status.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/files.h"
#include "platform/core/runner.h"
#include "platform/os/url_opener.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

/// Sets an environment variable for the scope of a test and puts the old value back.
class EnvironmentValue {
public:
    // The old value is copied before the change, because setenv may invalidate the pointer getenv
    // returned. A null value removes the variable for the scope.
    EnvironmentValue(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that was not set before is removed again rather than left as an empty string,
    // which a program could tell apart.
    ~EnvironmentValue() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    // A copy would put the old value back a second time, possibly after another change.
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

// The process id keeps test processes running side by side apart, and removing the folder first
// clears what an earlier process with the same id left behind.
std::string freshFolder(const std::string& name) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("farm-os-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

/// Runs frames, letting real time pass, until the opener has collected its programs.
void waitForOpeners(World& world) {
    HeadlessRunner run(world, 0.01f);
    // The rounds are limited, so a program that hangs fails the check below after some two seconds
    // of sleeping instead of blocking the test run.
    for (int i = 0; i < 1000 && world.service<UrlOpener>().runningOpeners() > 0; ++i) {
        // Headless frames advance only the world's own time, while the started program needs real
        // time to finish.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        run.frames(1);
    }
    EXPECT_EQ(world.service<UrlOpener>().runningOpeners(), 0u);
}

} // namespace

TEST(WebAddress, OnlyPlainHttpAndHttpsAddressesPass) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The accepted rows include capitals in scheme and host, a port, a bracketed IPv6 address and
    // a trailing dot. The refused ones each break one thing: port 99999 is above 65535, for
    // example, and "%2" lacks its second hex digit.
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.varnel.farm", true},
        {"http://example.com", true},
        {"HTTPS://Example.COM/Path", true},
        {"https://example.com:8080/a/b#frag", true},
        {"https://[2001:db8::1]:443/", true},
        {"https://example.com./", true},
        {"https://192.168.0.1/x", true},
        {"https://example.com/a%20b", true},
        {"https://example.com/x;touch$IFS'pwned'&c=$(id)", true}, // harmless: never seen by a shell
        {"", false},
        {"example.com", false},
        {"ftp://example.com/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com/", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {"https://example.com/\x7f", false},
        {"https://ex\xc3\xa4mple.com/", false},
        {"https://user@example.com/", false},
        {"https://example.com:/", false},
        {"https://example.com:99999/", false},
        {"https://example.com:8a/", false},
        {"https://-bad.com/", false},
        {"https://a..b/", false},
        {"https://.example.com/", false},
        {"https://ex_ample.com/", false},
        {"https://[zz::1]/", false},
        {"https://[::1/", false},
        {"https://example.com/a%2", false},
        {"https://example.com/a%zz", false},
        {"https://example.com/<script>", false},
        {"https://example.com/a\\b", false},
        {"https://example.com/{x}", false},
        {"-https://example.com", false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(isWebAddress(c.url, &why), c.ok) << c.url << " (" << why << ")";
        // A refusal must say why, as the caller has nothing else to report.
        if (!c.ok) {
            EXPECT_FALSE(why.empty()) << c.url;
        }
    }
}

TEST(UrlOpener, HeadlessRequestsAreRecordedAndBadOnesRefused) {
    World world(enginetest::quietSettings());
    // Accepting and launching are separate: headless, a good address returns true and is recorded
    // although no program runs.
    EXPECT_TRUE(openUrl(world, "https://play.google.com/store/apps/dev?id=1"));
    EXPECT_FALSE(openUrl(world, "market://details?id=x"));
    EXPECT_TRUE(world.log().contains("refused"));
    const auto& requests = world.service<UrlOpener>().requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].url, "https://play.google.com/store/apps/dev?id=1");
    EXPECT_TRUE(requests[0].accepted);
    EXPECT_FALSE(requests[0].launched) << "nothing is started headless";
    EXPECT_FALSE(requests[1].accepted);
    world.service<UrlOpener>().clearRequests();
    EXPECT_TRUE(world.service<UrlOpener>().requests().empty());
}

TEST(UrlOpener, TheOpenerGetsTheAddressAsItsOneArgument) {
    const std::string dir = freshFolder("argv");
    const std::string script = dir + "/opener";
    const std::string out = dir + "/args";
    {
        // The inner scope closes the file before the script runs; Linux refuses to execute a file
        // that is still open for writing.
        std::ofstream f(script);
        // The script writes the number of arguments and the first one to a temporary name and then
        // renames it, so the output file appears only when complete.
        f << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out << ".tmp'\nmv '" << out << ".tmp' '" << out
          << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    EnvironmentValue display("DISPLAY", ":99");

    World world(enginetest::quietSettings());
    UrlOpener& opener = world.service<UrlOpener>();
    opener.setMode(UrlOpenerMode::System);
    opener.setProgram(script);
    // A shell would split this at the semicolon and run touch, leaving a file named pwned. Passed
    // directly as an argument it stays one string.
    const std::string url = "https://example.com/x;touch$IFS'pwned'&c=$(id)";
    ASSERT_TRUE(opener.open(url));
    EXPECT_TRUE(opener.requests().back().launched);
    waitForOpeners(world);
    // The leading 1 is the argument count, which shows that the address arrived whole and alone.
    EXPECT_EQ(readFileText(out).value_or("none"), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(world.log().contains("failed"));
}

TEST(UrlOpener, FailuresOfTheOpenerAreReported) {
    EnvironmentValue display("DISPLAY", ":99");
    World world(enginetest::quietSettings());
    UrlOpener& opener = world.service<UrlOpener>();
    opener.setMode(UrlOpenerMode::System);

    // A program that cannot be started makes open() itself return false. One that starts and then
    // fails, as below, is known only once it has been collected.
    opener.setProgram("farm-no-such-opener");
    EXPECT_FALSE(opener.open("https://example.com/"));
    EXPECT_TRUE(world.log().contains("starting farm-no-such-opener failed"));
    EXPECT_FALSE(opener.requests().back().launched);

    opener.setProgram("false");
    EXPECT_TRUE(opener.open("https://example.com/")) << "it started";
    waitForOpeners(world);
    EXPECT_TRUE(world.log().contains("false failed to open an address (exit status 1)"));

    // The log is cleared so that the message checked next belongs to the bad address.
    world.log().clearLines();
    opener.setProgram("true");
    EXPECT_FALSE(opener.open("https://example .com/")) << "a bad address starts nothing";
    EXPECT_TRUE(world.log().contains("refused"));
}

TEST(UrlOpener, WithoutADisplayNothingIsStarted) {
    // Both variables are removed because a desktop may offer X11, Wayland or both. The program
    // named below exists, so the missing display is the only reason to refuse.
    EnvironmentValue display("DISPLAY", nullptr);
    EnvironmentValue wayland("WAYLAND_DISPLAY", nullptr);
    World world(enginetest::quietSettings());
    UrlOpener& opener = world.service<UrlOpener>();
    opener.setMode(UrlOpenerMode::System);
    opener.setProgram("true");
    EXPECT_FALSE(opener.open("https://example.com/"));
    EXPECT_TRUE(world.log().contains("no desktop display"));
}

TEST(Application, QuitAsksTheWorldToEnd) {
    World world(enginetest::quietSettings());
    EXPECT_FALSE(world.quitRequested());
    // This only records a request: the world is still there afterwards for the flag to be read.
    quitApplication(world);
    EXPECT_TRUE(world.quitRequested());
}
