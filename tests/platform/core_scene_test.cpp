/*
 * Checks how a world swaps one scene for another, and how a template builds placed copies of an
 * object tree. The scene tests load by name, which runs a registered callback to create that
 * scene's objects, and then step frames to let an asynchronous load progress. Spies write
 * lifecycle calls into a list held by the fixture, and the tests read it to tell which objects
 * woke and which were destroyed. The singleton lives in static fields shared by the whole process,
 * so it has to be cleared before each test builds anything.
 */
#include <gtest/gtest.h>

#include "platform/core/template.h"
#include "spy.h"

using namespace engine;
using namespace enginetest;

namespace {

// A singleton in the way the game's long-lived managers are written.
struct Manager : Component {
    static inline Ref<Manager> instance;
    static inline int awakeWork = 0;
    void awake() override {
        // The claim fails when another instance already holds the slot, so a duplicate leaves here
        // and awakeWork counts only successful claims.
        if (!claimSingleton(instance, *this))
            return;
        ++awakeWork;
    }
};

struct Scenes_ : ::testing::Test {
    Calls calls; // outlives the world, whose removal still reports to it
    World world{quietSettings()};

    void SetUp() override {
        // Statics outlive the fixture, so without this reset a test would start with the count and
        // claim left by the one before.
        Manager::instance.reset();
        Manager::awakeWork = 0;
        // Registering only stores the callback. The objects are created on each load, so loading
        // Splash twice builds a second Manager.
        world.scenes().registerScene("Splash", [this](World& w) {
            Object& m = w.createObject("Manager");
            m.addComponent<Manager>();
            // Added after Manager on the same object, so its awake call shows whether components
            // behind a rejected duplicate still wake.
            m.addComponent<Spy>(calls, "manager");
            w.createObject("SplashPanel").addComponent<Spy>(calls, "splash");
        });
        world.scenes().registerScene(
            "Menu", [this](World& w) { w.createObject("MenuPanel").addComponent<Spy>(calls, "menu"); });
    }
};

TEST_F(Scenes_, AsyncLoadReportsProgressAndReplacesTheScene) {
    ASSERT_TRUE(world.scenes().loadNow("Splash"));
    EXPECT_EQ(world.scenes().activeSceneName(), "Splash");
    world.step(0.02f);
    auto load = world.scenes().loadAsync("Menu");
    std::vector<float> seen;
    // Progress is sampled before each step, so the first sample is the value before any frame has
    // run. The fourth step completes the load, which gives four samples; the limit of 10 keeps a
    // stuck load from hanging the test.
    for (int i = 0; i < 10 && !load->isDone(); ++i) {
        seen.push_back(load->progress());
        world.step(0.02f);
    }
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(load->progress(), 1.0f);
    ASSERT_EQ(seen.size(), 4u) << "progress climbs over a few frames";
    EXPECT_EQ(seen[0], 0.0f);
    EXPECT_EQ(seen[1], 0.3f);
    EXPECT_EQ(seen[2], 0.6f);
    EXPECT_EQ(seen[3], 0.9f) << "exactly 0.9 on the frame before activation";
    EXPECT_EQ(world.scenes().activeSceneName(), "Menu");
    EXPECT_EQ(world.find("SplashPanel"), nullptr);
    EXPECT_NE(world.find("MenuPanel"), nullptr);
    EXPECT_NE(world.find("Manager"), nullptr) << "the singleton's object is kept across scenes";
    EXPECT_EQ(only(calls, "splash.onDestroy").size(), 1u);
}

TEST_F(Scenes_, LoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    world.scenes().loadNow("Splash");
    auto load = world.scenes().loadAsync("Menu");
    // Set before the first step, so the load cannot activate on its own. Twenty frames are far
    // more than the four an unheld load takes.
    load->allowSceneActivation = false;
    for (int i = 0; i < 20; ++i)
        world.step(0.02f);
    EXPECT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(world.scenes().activeSceneName(), "Splash");
    load->allowSceneActivation = true;
    // Only the activation is left to do, so a single frame finishes the load.
    world.step(0.02f);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(world.scenes().activeSceneName(), "Menu");
}

TEST_F(Scenes_, ReloadingASceneWithTheSingletonRemovesTheDuplicate) {
    world.scenes().loadNow("Splash");
    Manager* first = Manager::instance.get();
    ASSERT_NE(first, nullptr);
    world.scenes().loadAsync("Splash");
    for (int i = 0; i < 10; ++i)
        world.step(0.02f);
    EXPECT_EQ(Manager::instance.get(), first) << "the first instance stays in use";
    // Awake work stays at 1 although the Splash callback ran twice, because the second Manager
    // failed its claim.
    EXPECT_EQ(Manager::awakeWork, 1) << "the duplicate did nothing more";
    EXPECT_EQ(world.findObjectsOfType<Manager>().size(), 1u);
    EXPECT_EQ(only(calls, "manager.awake").size(), 1u) << "the duplicate's other components never woke";
}

// A long-lived manager need not sit on a root object: the claim keeps its root (and so itself)
// across scene changes, and a later duplicate on a child removes only its own object.
TEST_F(Scenes_, ASingletonOnAChildObjectSurvivesSceneChangesWithItsRoot) {
    world.scenes().registerScene("Managers", [this](World& w) {
        Object& root = w.createObject("Managers");
        w.createObject("Audio", &root).addComponent<Manager>();
        w.createObject("Sibling", &root).addComponent<Spy>(calls, "sibling");
        w.createObject("Panel").addComponent<Spy>(calls, "panel");
    });
    world.scenes().loadNow("Managers");
    Manager* first = Manager::instance.get();
    ASSERT_NE(first, nullptr);
    // The first change leaves the claimed scene, the second brings in a duplicate under a new
    // root, and the third removes what the reload left behind.
    for (const char* next : {"Menu", "Managers", "Menu"}) {
        world.scenes().loadAsync(next);
        for (int i = 0; i < 10; ++i)
            world.step(0.02f);
        ASSERT_EQ(world.scenes().activeSceneName(), next);
        EXPECT_EQ(Manager::instance.get(), first) << "after loading " << next;
    }
    EXPECT_EQ(world.findObjectsOfType<Manager>().size(), 1u);
    EXPECT_EQ(first->object().path(), "Managers/Audio");
    // The two children are Audio and Sibling. Removing the duplicate must not take anything from
    // the root that was kept.
    EXPECT_EQ(first->object().parentObject()->transform().childCount(), 2) << "the first root stays whole";
    // The reloaded scene's root lost its duplicate manager and then went with its scene.
    EXPECT_EQ(only(calls, "sibling.onDestroy").size(), 1u);
    // Panel is a root without a singleton, so it goes on both changes to Menu: once from the first
    // load and once from the reload.
    EXPECT_EQ(only(calls, "panel.onDestroy").size(), 2u) << "the scene's own objects go";
    EXPECT_EQ(Manager::awakeWork, 1);
}

TEST_F(Scenes_, UnknownSceneIsAnErrorAndChangesNothing) {
    world.scenes().loadNow("Splash");
    EXPECT_FALSE(world.scenes().loadNow("Nowhere"));
    auto load = world.scenes().loadAsync("Nowhere");
    // The failure is known before any frame runs. The load never becomes done either, so a caller
    // that waits on isDone alone would wait forever.
    EXPECT_TRUE(load->failed());
    for (int i = 0; i < 10; ++i)
        world.step(0.02f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(world.scenes().activeSceneName(), "Splash");
    EXPECT_TRUE(world.log().contains("Scene \"Nowhere\" cannot be loaded"));
}

TEST_F(Scenes_, TemplateInstancesArePlacedBeforeTheyWake) {
    struct Placed : Component {
        // A start value that no expected position matches, so an awake that never ran cannot pass
        // for a correct one.
        Vec3 atAwake{-1.0f};
        void awake() override { atAwake = transform().position(); }
    };
    Template tree("Tree", [](World& w) -> Object& {
        Object& root = w.createObject("Tree");
        w.createObject("Leaf", &root).transform().setLocalPosition({0, 1, 0});
        root.addComponent<Placed>();
        return root;
    });
    Object& parent = world.createObject("Parent");
    // The offset tells world from local placement: the requested (5, 0, 0) would come out at x =
    // 105 if it were taken relative to this parent.
    parent.transform().setPosition({100, 0, 0});
    Object& copy = tree.instantiate(world, {5, 0, 0}, quatIdentity(), &parent);
    EXPECT_EQ(copy.getComponent<Placed>()->atAwake, Vec3(5, 0, 0));
    EXPECT_EQ(copy.parentObject(), &parent);
    // The leaf keeps its local offset, so (0, 1, 0) under a root at (5, 0, 0) ends up at (5, 1,
    // 0).
    EXPECT_EQ(copy.findChild("Leaf")->transform().position(), Vec3(5, 1, 0));
    Object& second = tree.instantiate(world);
    EXPECT_NE(&second, &copy) << "each instance is a fresh build";
}

} // namespace
