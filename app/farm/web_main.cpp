// The game in a web page: the browser build's entry point. The page mounts the browser's
// persistent storage at /farm before this runs (platform/window/browser_storage.js); the
// save file, the preferences and the analytics live there, the cache beside them.
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include <emscripten/emscripten.h>

#include "content/game/game_content.h"
#include "content/game/game_run.h"
#include "level/level_script_commands.h"
#include "platform/core/world.h"
#include "platform/os/url_opener.h"
#include "platform/script/script_runner.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/window/browser_game.h"

namespace {

engine::World* g_world = nullptr;
// The game's script expectations, for the page's tests to ask about the running game.
std::unique_ptr<engine::ScriptRunner> g_checks;
// Their reports go back to the page, not to its console (the page asks again and again).
std::ostringstream g_quiet;

} // namespace

int main() {
    ::setenv("FARM_DATA_DIR", "/farm/data", 0);
    ::setenv("FARM_CACHE_DIR", "/farm/cache", 0);
    ::setenv("FARM_DESKTOP_DIR", "/farm/desktop", 0);
    // The page keeps the world until it is closed.
    g_world = new engine::World();
    engine::World& world = *g_world;
    content::prepareGameRun(world);
    g_checks = std::make_unique<engine::ScriptRunner>(
        world, engine::ScriptRunnerSettings{.out = &g_quiet, .err = &g_quiet});
    addLevelScriptCommands(*g_checks);
    if (!world.scenes().has(kLaunchScene)) {
        world.log().error("The launch scene \"" + kLaunchScene + "\" is not authored yet; nothing to run");
        return 1;
    }
    world.scenes().loadNow(kLaunchScene);
    // Store and social pages open in a tab of their own.
    world.service<engine::UrlOpener>().setMode(engine::UrlOpenerMode::System);
    return engine::runInBrowser(world, engine::BrowserOptions{});
}

extern "C" {

/// Runs one of the game's script expectations ("expect-scene Menu", "expect-field
/// PlayerData.currentlySelectedFarmer 2", ...) on the running game, which it leaves as it is:
/// "" when it holds, else why not. Commands that would run frames are refused.
EMSCRIPTEN_KEEPALIVE const char* farm_web_check(const char* line) {
    static std::string answer;
    const std::string_view text = line != nullptr ? line : "";
    if (g_checks == nullptr)
        return (answer = "the game has not started").c_str();
    if (text.substr(0, 7) != "expect-" || text.find('\n') != std::string_view::npos)
        return (answer = "only one expect-... line can be checked on the running game").c_str();
    g_quiet.str({});
    const engine::ScriptOutcome outcome = g_checks->runText(text, "check");
    answer = outcome.status == engine::kScriptPassed ? "" : outcome.message;
    return answer.c_str();
}

/// Where to touch the object at PATH: "X Y" in CSS pixels of the canvas at the centre of its
/// rectangle, when that centre shows it (or one of its children) on top; else why not.
EMSCRIPTEN_KEEPALIVE const char* farm_web_locate(const char* path) {
    static std::string answer;
    engine::BrowserGame* game = engine::runningBrowserGame();
    if (g_world == nullptr || game == nullptr)
        return (answer = "no: the game has not started").c_str();
    engine::Object* target = g_world->find(path != nullptr ? path : "");
    if (target == nullptr || !target->activeInHierarchy())
        return (answer = std::string("no: nothing active at ") + path).c_str();
    const auto* rect = target->getComponent<engine::RectTransform>();
    auto* ui = g_world->findService<engine::UiSystem>();
    if (rect == nullptr || ui == nullptr)
        return (answer = std::string("no: ") + path + " is not on the interface").c_str();
    ui->layout();
    const engine::Vec2 centre = rect->screenRect().center();
    bool onTop = false;
    for (engine::Object* o = ui->raycast(centre); o != nullptr && !onTop; o = o->parentObject())
        onTop = o == target;
    if (!onTop)
        return (answer = std::string("no: ") + path + " is covered at its centre").c_str();
    const engine::Vec2 css = game->input().toCss(centre);
    return (answer = std::to_string(css.x) + " " + std::to_string(css.y)).c_str();
}
}
