/*
 * Checks the services that surround the world: files and folders, random numbers, the clock, key
 * input, events, the headless runner and operations called by name. Tests that need a world create
 * their own and step it by hand, since queued keys and object removal take effect only as frames
 * run. Some state belongs to the process instead: the environment variables, the hook that makes a
 * rename fail, and the global operation registry. Tests that touch it must either put it back or
 * tolerate what an earlier test left there.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/core/event.h"
#include "platform/core/files.h"
#include "platform/core/runner.h"
#include "spy.h"

using namespace engine;

namespace {

// Gives a test an empty folder of its own. The process id keeps runs at the same time apart, and
// the removal clears files left under the same name, which would otherwise upset checks such as
// the numbering of set-aside copies.
std::string freshFolder(const std::string& name) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("farm-core-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

TEST(Files, AtomicWriteFailureBeforeRenameLeavesTheOldFile) {
    const std::string root = freshFolder("atomic");
    const std::string file = root + "/state.bin";
    ASSERT_TRUE(writeFileAtomically(file, std::string_view("old")));
    // The hook covers one rename only: the write further down succeeds without anything being
    // switched back.
    testhooks::failNextAtomicRename(true);
    std::string error;
    EXPECT_FALSE(writeFileAtomically(file, std::string_view("new"), &error));
    EXPECT_FALSE(error.empty());
    // A missing file would read as an empty string here, so this also proves that the old file
    // still exists.
    EXPECT_EQ(readFileText(file).value_or(""), "old");
    EXPECT_TRUE(writeFileAtomically(file, std::string_view("new")));
    EXPECT_EQ(readFileText(file).value_or(""), "new");
}

TEST(Files, MoveAsideNeverOverwritesAnEarlierCopy) {
    const std::string root = freshFolder("aside");
    const std::string file = root + "/GameState.Gd";
    // Each round writes the file anew because moving it aside takes it away. The copies are
    // numbered in turn, so the second one gets its own name and leaves the first alone.
    for (const char* content : {"first", "second"}) {
        ASSERT_TRUE(writeFileAtomically(file, std::string_view(content)));
        ASSERT_TRUE(moveFileAside(file).has_value());
    }
    EXPECT_EQ(readFileText(file + ".damaged-1").value_or(""), "first");
    EXPECT_EQ(readFileText(file + ".damaged-2").value_or(""), "second");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(Folders, EnvironmentOverridesEachFolder) {
    ::setenv("FARM_DATA_DIR", "/tmp/d/", 1);
    ::setenv("FARM_CACHE_DIR", "/tmp/c", 1);
    ::setenv("FARM_DESKTOP_DIR", "/tmp/k", 1);
    const AppFolders f = AppFolders::fromEnvironment();
    EXPECT_EQ(f.persistentData, "/tmp/d") << "no trailing separator";
    EXPECT_EQ(f.temporaryCache, "/tmp/c");
    EXPECT_EQ(f.desktop, "/tmp/k");
    ::unsetenv("FARM_DATA_DIR");
    ::unsetenv("FARM_CACHE_DIR");
    ::unsetenv("FARM_DESKTOP_DIR");
    ::setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    // FARM_DATA_DIR is unset by now, so the folder comes from XDG_DATA_HOME with the program's own
    // subfolder added.
    EXPECT_EQ(AppFolders::fromEnvironment().persistentData, "/tmp/xdg/farm");
    ::unsetenv("XDG_DATA_HOME");
}

TEST(Random, SeededSequencesRepeatAndStayInRange) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const float va = a.value();
        EXPECT_EQ(va, b.value());
        differs |= va != c.value();
        EXPECT_GE(va, 0.0f);
        EXPECT_LE(va, 1.0f);
        const float r = a.range(-2.0f, 3.0f);
        // The result is dropped, but b has to make the same draws as a, or the two sequences would
        // be out of step at the next comparison.
        b.range(-2.0f, 3.0f);
        EXPECT_GE(r, -2.0f);
        EXPECT_LE(r, 3.0f);
        // The integer range leaves out its upper bound, so this gives 0 to 4, while the float
        // range above may reach both ends.
        const int n = a.range(0, 5);
        b.range(0, 5);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 5);
    }
    EXPECT_TRUE(differs);
    // An empty integer range returns its lower bound, even though the upper bound is normally
    // excluded.
    EXPECT_EQ(a.range(7, 7), 7);
}

TEST(Clock, TicksCountFromYearOne) {
    // 1970-01-01 00:00 UTC is 621355968000000000 ticks; one hour of local offset adds 36e9.
    ManualClock clock(Clock::TimePoint{}, 3600);
    EXPECT_EQ(clock.ticks(), 621355968000000000LL + 36000000000LL);
    clock.advance(std::chrono::seconds(1));
    // One second is 10,000,000 ticks, so a tick is 100 nanoseconds.
    EXPECT_EQ(clock.ticks(), 621355968000000000LL + 36000000000LL + 10000000LL);
}

TEST(Input, KeysArePressedHeldAndReleasedByFrame) {
    World w(enginetest::quietSettings());
    // A queued tap spreads over two frames: the key is down and held in the first, and released in
    // the second. Nothing is visible until the world steps.
    w.input().queueKeyTap(Key::E);
    w.step(0.02f);
    EXPECT_TRUE(w.input().getKeyDown(Key::E));
    EXPECT_TRUE(w.input().getKey(Key::E));
    w.step(0.02f);
    EXPECT_FALSE(w.input().getKeyDown(Key::E));
    EXPECT_TRUE(w.input().getKeyUp(Key::E));
    EXPECT_FALSE(w.input().getKey(Key::E));
    w.input().queueKeyDown(Key::Escape);
    w.step(0.02f);
    EXPECT_TRUE(w.input().getBackKeyDown());
    EXPECT_EQ(keyFromName("UpArrow"), Key::UpArrow);
    EXPECT_FALSE(keyFromName("Nope").has_value());
}

TEST(Events, ListenersRunInOrderAndCanBeRemoved) {
    World w(enginetest::quietSettings());
    struct Target : Component {
        int hits = 0;
        void Hit(int n) { hits += n; }
    };
    Target& t = w.createObject("t").addComponent<Target>();
    Event<int> e;
    std::vector<int> order;
    // A lambda cannot be compared with another, so the returned id is the only handle for removing
    // it. A member listener is removed by naming its target and method again.
    ListenerId first = e.add([&](int) { order.push_back(1); });
    e.add(t, &Target::Hit);
    e.add([&](int) { order.push_back(3); });
    e.raise(5);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    EXPECT_EQ(t.hits, 5);
    e.remove(first);
    e.remove(t, &Target::Hit);
    e.raise(5);
    EXPECT_EQ(t.hits, 5);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 3}));
    e.add(t, &Target::Hit);
    w.destroy(t.object());
    // Removal takes effect at the end of the frame, so this step is needed before the target is
    // really gone.
    w.step(0.02f);
    e.raise(1); // the target is gone: skipped, not called
    e.removeAll();
    EXPECT_TRUE(e.empty());
}

TEST(Runner, RunsForGameSecondsOrUntilACondition) {
    World w(enginetest::quietSettings());
    HeadlessRunner run(w, 0.02f);
    run.gameSeconds(1.0);
    // One second in frames of 0.02 s makes 50 frames.
    EXPECT_EQ(w.time().frameCount(), 50);
    // Ten more frames reach 60, well inside the limit. The next call has a condition that never
    // holds, so it returns false once its limit is used up.
    EXPECT_TRUE(run.until([&] { return w.time().frameCount() == 60; }, 100));
    EXPECT_FALSE(run.until([] { return false; }, 3));
    w.time().setTimeScale(0.0f);
    // Game time stands still at scale zero, so the runner has to give up and report false instead
    // of stepping forever.
    EXPECT_FALSE(run.gameSeconds(1.0));
}

} // namespace

namespace {

// Each operation records its name and argument as text, so one list shows which overload ran, with
// what value and in what order.
struct Panel : Component {
    std::vector<std::string> calls;
    void OnClick_Open() { calls.push_back("open"); }
    void OnClick_Next() { calls.push_back("next"); }
    void OnClick_Next(int i) { calls.push_back("next " + std::to_string(i)); }
    void LoadLevel(const std::string& name) { calls.push_back("load " + name); }
    void SetVolume(float v) { calls.push_back("volume " + formatFloat(v)); }
};
struct Other : Component {};

// Both operation tests call this on the same global registry, so registering the same operations
// again must leave lookups working. The casts are needed because the name OnClick_Next alone does
// not say which overload is meant.
void registerPanel() {
    auto& r = OperationRegistry::global();
    r.add<Panel>("Panel", "OnClick_Open", &Panel::OnClick_Open);
    r.add<Panel>("Panel", "OnClick_Next", static_cast<void (Panel::*)()>(&Panel::OnClick_Next));
    r.add<Panel>("Panel", "OnClick_Next", static_cast<void (Panel::*)(int)>(&Panel::OnClick_Next));
    r.add<Panel>("Panel", "LoadLevel", &Panel::LoadLevel);
    r.add<Panel>("Panel", "SetVolume", &Panel::SetVolume);
}

TEST(Operations, ScriptsCallOperationsByNameWithTheRightOverload) {
    registerPanel();
    World w(enginetest::quietSettings());
    Object& hidden = w.createObject("hidden");
    hidden.addComponent<Panel>();
    // Created before the active panel, so a search that ignored the active state would find this
    // one first.
    hidden.setActive(false);
    Panel& p = w.createObject("p").addComponent<Panel>();
    ASSERT_EQ(findComponentByTypeName(w, "Panel"), &p) << "the first active one";
    EXPECT_EQ(findComponentByTypeName(w, "Nothing"), nullptr);

    const std::pair<const char*, const char*> calls[] = {
        {"OnClick_Next", ""}, {"OnClick_Next", "2"}, {"LoadLevel", "Level01"}, {"SetVolume", "0.5"}};
    for (auto [name, text] : calls) {
        OperationArg arg;
        // The text selects the overload: an empty one picks OnClick_Next(), while "2" picks
        // OnClick_Next(int) and is passed on through arg.
        const Operation* op = OperationRegistry::global().resolve("Panel", name, text, arg);
        ASSERT_NE(op, nullptr) << name << " " << text;
        EXPECT_TRUE(invokeOperation(p, op->qualifiedName(), arg, w.log()));
    }
    EXPECT_EQ(p.calls, (std::vector<std::string>{"next", "next 2", "load Level01", "volume 0.5"}));

    OperationArg arg;
    EXPECT_EQ(OperationRegistry::global().resolve("Panel", "OnClick_Open", "7", arg), nullptr)
        << "no overload takes a number";
    Other& o = w.createObject("o").addComponent<Other>();
    // The operation exists but belongs to Panel, so calling it on another component type is
    // refused.
    EXPECT_FALSE(invokeOperation(o, "Panel.OnClick_Open", {}, w.log()));
    EXPECT_FALSE(invokeOperation(p, "Panel.Missing", {}, w.log()));
    EXPECT_TRUE(w.log().contains("No operation Panel.Missing"));
}

TEST(Operations, EventListsCallWiredOperations) {
    registerPanel();
    World w(enginetest::quietSettings());
    Object& canvas = w.createObject("Canvas");
    Panel& p = w.createObject("Start", &canvas).addComponent<Panel>();
    Event<> onClick;
    onClick.addCall(p, "Panel.OnClick_Open");
    // The 3 is stored with the wiring and passed on raise, which also selects the int overload.
    onClick.addCall(p, "Panel.OnClick_Next", 3);
    onClick.raise();
    EXPECT_EQ(p.calls, (std::vector<std::string>{"open", "next 3"}));
    EXPECT_EQ(onClick.wiredCalls(), (std::vector<std::string>{"Canvas/Start -> Panel.OnClick_Open",
                                                              "Canvas/Start -> Panel.OnClick_Next(3)"}));
    w.destroy(p.object());
    w.step(0.02f);
    onClick.raise(); // the target is gone: nothing happens
    // A call whose target is gone is skipped quietly; it must not be logged as an unknown
    // operation.
    EXPECT_FALSE(w.log().contains("No operation"));
}

} // namespace
