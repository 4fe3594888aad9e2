/*
 * Checks that a switch shows the sprites of its state, slides its handle across and reports each
 * change to its owner. buildSwitch() assembles the toggle, images and SwitchToggle on a canvas and
 * links recording owners to it. Each test then runs one frame, so that the component has started,
 * before it flips the toggle and looks at the owners' calls. The runner moves 0.05 s a frame,
 * which turns frame counts into slide times.
 */
#include <gtest/gtest.h>

#include "meta/switch_toggle.h"
#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/toggle.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

// Keeps the calls in order with the toggle's address, so a test can check the count, the value and
// which toggle was passed.
class OwnerSpy : public SwitchToggleOwner {
public:
    std::vector<std::pair<bool, Toggle*>> calls;
    void ChangeBGM(bool value, Toggle& toggle) override { calls.emplace_back(value, &toggle); }
};

// Plain pointers to components that the world owns; they must not be used once the world or the
// component is gone.
struct SwitchRig {
    Toggle* toggle = nullptr;
    RectTransform* handle = nullptr;
    SwitchToggle* sw = nullptr;
    Image* background = nullptr;
    Image* handleImage = nullptr;
};

std::shared_ptr<const Sprite> namedSprite(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    return s;
}

// A null owner leaves that reference of the switch empty, which is how the tests choose who is
// linked.
SwitchRig buildSwitch(World& world, bool on, OwnerSpy* settings, OwnerSpy* pause) {
    SwitchRig rig;
    Object& canvas = createCanvas(world);
    Object& o = createUiObject(canvas, "Switch", RectSpec{.sizeDelta = {120, 50}});
    rig.background = &o.addComponent<Image>();
    rig.toggle = &o.addComponent<Toggle>();
    // Set silently and before SwitchToggle exists, so the switch has to pick up the starting state
    // by itself.
    rig.toggle->setIsOnWithoutNotify(on);
    // x = -30 is the off position; on is its mirror image, +30.
    Object& h = createUiObject(o, "Handle", RectSpec{.anchoredPosition = {-30, 0}, .sizeDelta = {40, 40}});
    rig.handleImage = &h.addComponent<Image>();
    rig.handle = h.getComponent<RectTransform>();
    // No build scope is open, so the component wakes here, before its references are filled in
    // below. They are in place by the time it starts in the first frame.
    rig.sw = &o.addComponent<SwitchToggle>();
    rig.sw->toggle = Ref<Toggle>(rig.toggle);
    rig.sw->uiHandleRectTransform = Ref<RectTransform>(rig.handle);
    // Index 0 is the off sprite and index 1 the on sprite, here and for the handle.
    rig.sw->backgroundSprites = {namedSprite("bg off"), namedSprite("bg on")};
    rig.sw->handleSprites = {namedSprite("handle off"), namedSprite("handle on")};
    if (settings != nullptr)
        rig.sw->settingsPopup = Ref<SwitchToggleOwner>(settings);
    if (pause != nullptr)
        rig.sw->gamePauseMenuManager = Ref<SwitchToggleOwner>(pause);
    return rig;
}

} // namespace

TEST(SwitchToggle, SlidesInUnscaledTimeAndTellsItsOwner) {
    World world{enginetest::quietSettings()};
    HeadlessRunner run{world, 0.05f};
    OwnerSpy& owner = world.createObject("Settings").addComponent<OwnerSpy>();
    SwitchRig rig = buildSwitch(world, true, &owner, nullptr);
    world.time().setTimeScale(0.0f); // a paused game: the handle still slides
    run.frames(1);
    ASSERT_EQ(owner.calls.size(), 1u) << "a switch that starts on reports it at once";
    EXPECT_TRUE(owner.calls[0].first);
    EXPECT_EQ(owner.calls[0].second, rig.toggle);
    EXPECT_EQ(rig.background->sprite()->name, "bg on");
    EXPECT_EQ(rig.handleImage->sprite()->name, "handle on");
    // Ten frames are 0.5 s, enough for the 0.4 s slide to end at +30.
    run.frames(10);
    EXPECT_NEAR(rig.handle->anchoredPosition().x, 30.0f, 1e-3f) << "mirrored after 0.4 s";

    rig.toggle->setIsOn(false);
    run.frames(10);
    EXPECT_NEAR(rig.handle->anchoredPosition().x, -30.0f, 1e-3f);
    EXPECT_EQ(rig.background->sprite()->name, "bg off");
    EXPECT_EQ(rig.handleImage->sprite()->name, "handle off");
    // One report at the start and one for this flip; the slide itself adds none.
    ASSERT_EQ(owner.calls.size(), 2u);
    EXPECT_FALSE(owner.calls[1].first);
}

TEST(SwitchToggle, OnlyASingleOwnerIsCalled) {
    struct Case {
        bool settings;
        bool pause;
        int settingsCalls;
        int pauseCalls;
    };
    // With both owners linked neither is called, just as with none.
    for (const Case c : {Case{true, false, 1, 0}, Case{false, true, 0, 1}, Case{true, true, 0, 0},
                         Case{false, false, 0, 0}}) {
        World world{enginetest::quietSettings()};
        HeadlessRunner run{world, 0.05f};
        OwnerSpy& settings = world.createObject("Settings").addComponent<OwnerSpy>();
        OwnerSpy& pause = world.createObject("Pause").addComponent<OwnerSpy>();
        // Starts off, which reports nothing, so the counts below come from the one flip.
        SwitchRig rig =
            buildSwitch(world, false, c.settings ? &settings : nullptr, c.pause ? &pause : nullptr);
        run.frames(1);
        rig.toggle->setIsOn(true);
        EXPECT_EQ(static_cast<int>(settings.calls.size()), c.settingsCalls) << c.settings << c.pause;
        EXPECT_EQ(static_cast<int>(pause.calls.size()), c.pauseCalls) << c.settings << c.pause;
    }
}

TEST(SwitchToggle, ARemovedSwitchNoLongerListens) {
    World world{enginetest::quietSettings()};
    HeadlessRunner run{world, 0.05f};
    OwnerSpy& owner = world.createObject("Settings").addComponent<OwnerSpy>();
    SwitchRig rig = buildSwitch(world, false, &owner, nullptr);
    run.frames(1);
    world.destroy(*rig.sw);
    // Removal waits for the end of a frame, so one has to pass before the flip. Only SwitchToggle
    // goes; the toggle stays and can still change.
    run.frames(1);
    rig.toggle->setIsOn(true);
    EXPECT_TRUE(owner.calls.empty());
}
