// Fuzz target for the script language of "farm --script": the reading of a whole script and, when
// it reads and would run only a few frames, its run against a small interface. Besides "never
// crash or hang" it checks that a bad script or a failure says why, and that no control byte of
// the script reaches the messages (they go to a terminal) other than the line breaks between them.

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "platform/core/operations.h"
#include "platform/core/world.h"
#include "platform/script/script_args.h"
#include "platform/script/script_runner.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "script_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

class FuzzPanel : public engine::Component {
public:
    void OnClick_Play() { world().log().info("Play pressed"); }
    void SetScore(int) {}
    void SetTitle(std::string value) { world().log().info(value); }
    void Pause() { world().time().setTimeScale(0.0f); }
    void Quit() { world().quit(); }
};

void CheckPrintable(const std::string& text, const char* where) {
    for (const char c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f)
            Fail("a control byte reaches the messages", where);
}

// The frames a script would run, at most; scripts that would run many are only read.
long long FramesAsked(const engine::Script& script) {
    long long frames = 0;
    for (const engine::ScriptLine& line : script.lines) {
        if (line.command == "frames")
            frames += engine::script::parseInteger(line.args).value_or(0);
        else if (line.command == "wait")
            frames += static_cast<long long>(engine::script::parseNumber(line.args).value_or(0.0) * 60.0) + 1;
        else
            frames += 2;
    }
    return frames;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::OperationRegistry& r = engine::OperationRegistry::global();
    r.add("FuzzPanel", "OnClick_Play", &FuzzPanel::OnClick_Play);
    r.add("FuzzPanel", "SetScore", &FuzzPanel::SetScore);
    r.add("FuzzPanel", "SetTitle", &FuzzPanel::SetTitle);
    r.add("FuzzPanel", "Pause", &FuzzPanel::Pause);
    r.add("FuzzPanel", "Quit", &FuzzPanel::Quit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    WorldSettings settings;
    settings.folders = AppFolders::under("/nonexistent-script-fuzz");
    settings.logEcho = false;
    World world(settings);
    Object& canvas = createCanvas(world, "Canvas");
    Object& menu = createUiObject(canvas, "Menu", RectSpec::stretch());
    menu.addComponent<FuzzPanel>();
    Object& play = createUiObject(menu, "Play", RectSpec{.anchoredPosition = {0, 0}, .sizeDelta = {200, 80}});
    play.addComponent<Image>();
    play.addComponent<Button>().onClick.addCall(*menu.getComponent<FuzzPanel>(), "FuzzPanel.OnClick_Play");
    createUiObject(menu, "Title", RectSpec{.anchoredPosition = {0, 200}})
        .addComponent<Text>()
        .setText("Level 01");
    createUiObject(canvas, "Exit Popup", RectSpec::stretch()).setActive(false);
    world.scenes().registerScene("Menu", [](World& w) { w.createObject("Ground"); });

    std::ostringstream out;
    std::ostringstream err;
    ScriptRunner runner(world, ScriptRunnerSettings{.out = &out, .err = &err});
    std::string errors;
    const std::optional<Script> script = runner.parse(text, "fuzz.script", errors);
    if (!script) {
        if (errors.empty())
            Fail("a refused script", "no message");
        CheckPrintable(errors, "the reading errors");
        return 0;
    }
    if (FramesAsked(*script) > 300)
        return 0;
    const ScriptOutcome outcome = runner.run(*script);
    if (outcome.status != kScriptPassed && outcome.message.empty())
        Fail("a failed run", "no message");
    CheckPrintable(outcome.message, "the outcome");
    CheckPrintable(err.str(), "the error stream");
    CheckPrintable(out.str(), "the output");
    return 0;
}
