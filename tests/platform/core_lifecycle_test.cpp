/*
 * Pins down when the world calls each component hook and how long objects and references to them
 * live. Spies write "label.hook" into one shared list, and a test compares that list with the
 * exact order it expects, clearing it between phases. Waking happens on creation or activation,
 * the other hooks run inside world.step(), and removal waits for the end of a step. Later tests
 * cover parenting, lookups and the refusal of bad values.
 */
#include <gtest/gtest.h>

#include "spy.h"

using namespace engine;
using namespace enginetest;

namespace {

struct Lifecycle : ::testing::Test {
    Calls calls; // outlives the world, whose removal still reports to it
    World world{quietSettings()};
    // The label goes in front of each hook's name, so spyOn(a, "a1") reports "a1.awake",
    // "a1.update" and so on into calls.
    Spy& spyOn(Object& o, const std::string& label) { return o.addComponent<Spy>(calls, label); }
};

TEST_F(Lifecycle, OneFrameRunsHooksInOrderAcrossObjects) {
    {
        // While the scope is open nothing wakes; the inner block closes it before the check that
        // follows.
        World::BuildScope scope(world);
        Object& a = world.createObject("a");
        Object& b = world.createObject("b");
        spyOn(a, "a1");
        spyOn(a, "a2");
        spyOn(b, "b1");
    }
    // Woken per component in creation order once the build is complete.
    EXPECT_EQ(calls,
              (Calls{"a1.awake", "a1.onEnable", "a2.awake", "a2.onEnable", "b1.awake", "b1.onEnable"}));
    calls.clear();
    // Each phase goes through all components before the next one begins. The step equals the fixed
    // step of 0.02 s, so exactly one fixedUpdate falls into it.
    world.step(0.02f);
    EXPECT_EQ(calls, (Calls{"a1.start", "a2.start", "b1.start", "a1.fixedUpdate", "a2.fixedUpdate",
                            "b1.fixedUpdate", "a1.update", "a2.update", "b1.update", "a1.lateUpdate",
                            "a2.lateUpdate", "b1.lateUpdate"}));
    calls.clear();
    world.step(0.02f);
    EXPECT_EQ(only(calls, ".start"), Calls{}) << "start runs once";
}

TEST_F(Lifecycle, ComponentAddedOutsideABuildWakesAtOnce) {
    Object& a = world.createObject("a");
    spyOn(a, "x");
    // With no build scope open, both hooks have run by the time addComponent returns.
    EXPECT_EQ(calls, (Calls{"x.awake", "x.onEnable"}));
}

TEST_F(Lifecycle, ActivationCascadesThroughTheHierarchy) {
    Object& parent = world.createObject("parent");
    Object& child = world.createObject("child", &parent);
    // Switched off before the spy is added, so the spy has not been woken when the parent comes
    // back.
    parent.setActive(false);
    spyOn(child, "c");
    EXPECT_TRUE(calls.empty()) << "a component of an inactive object is not woken";
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());

    world.step(0.02f);
    EXPECT_TRUE(calls.empty()) << "a child of an inactive parent gets no updates";

    // The first activation brings awake as well as onEnable; later ones bring onEnable alone.
    parent.setActive(true);
    EXPECT_EQ(calls, (Calls{"c.awake", "c.onEnable"}));
    calls.clear();
    world.step(0.02f);
    EXPECT_EQ(calls, (Calls{"c.start", "c.fixedUpdate", "c.update", "c.lateUpdate"}));

    calls.clear();
    parent.setActive(false);
    EXPECT_EQ(calls, (Calls{"c.onDisable"}));
    calls.clear();
    // The child is already off through its parent, so switching it off itself reports nothing.
    child.setActive(false);
    parent.setActive(true);
    EXPECT_TRUE(calls.empty()) << "an object switched off itself stays off when its parent comes back";
    child.setActive(true);
    EXPECT_EQ(calls, (Calls{"c.onEnable"}));
}

TEST_F(Lifecycle, EnablingAndDisablingAComponent) {
    Object& a = world.createObject("a");
    Spy& s = spyOn(a, "s");
    // Disabled before its first frame, so start has not run yet; it comes in the first frame that
    // finds the component enabled.
    s.setEnabled(false);
    world.step(0.02f);
    EXPECT_EQ(calls, (Calls{"s.awake", "s.onEnable", "s.onDisable"}));
    calls.clear();
    s.setEnabled(true);
    world.step(0.02f);
    EXPECT_EQ(calls, (Calls{"s.onEnable", "s.start", "s.fixedUpdate", "s.update", "s.lateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentOnActiveObjectIsAwokenButNotEnabled) {
    Object& a = world.createObject("a");
    a.setActive(false);
    Spy& s = spyOn(a, "s");
    // The object is still off, so the component can be disabled before it wakes. awake needs only
    // an active object, while onEnable needs the component enabled too.
    s.setEnabled(false);
    a.setActive(true);
    EXPECT_EQ(calls, (Calls{"s.awake"}));
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsBeforeItsFirstUpdate) {
    Object& a = world.createObject("a");
    Spy& creator = spyOn(a, "creator");
    creator.onUpdate = [&](Spy& self) {
        self.onUpdate = nullptr;
        Object& late = world.createObject("late");
        spyOn(late, "late");
    };
    world.step(0.02f);
    // The new component woke at once but is first updated next frame, after its start.
    EXPECT_EQ(only(calls, "late.awake").size(), 1u);
    EXPECT_TRUE(only(calls, "late.update").empty());
    EXPECT_TRUE(only(calls, "late.start").empty());
    calls.clear();
    world.step(0.02f);
    Calls lateCalls;
    // rfind with position 0 tests for a prefix; it drops the creator's own calls, which mix with
    // the new ones.
    for (const auto& c : calls)
        if (c.rfind("late.", 0) == 0)
            lateCalls.push_back(c);
    EXPECT_EQ(lateCalls, (Calls{"late.start", "late.fixedUpdate", "late.update", "late.lateUpdate"}));
}

TEST_F(Lifecycle, RemovalHappensAtTheEndOfTheFrameAndReferencesReadEmpty) {
    Object& parent = world.createObject("parent");
    Object& child = world.createObject("child", &parent);
    Spy& p = spyOn(parent, "p");
    Spy& c = spyOn(child, "c");
    // One handle is to the removed object and one to a component of its child, to show that
    // removal empties handles throughout the subtree.
    Ref<Object> parentRef = parent.ref();
    Ref<Spy> childSpy(c);
    world.step(0.02f);
    calls.clear();

    // The parent updates before the child, so the child is already marked when its turn comes in
    // the same pass.
    p.onUpdate = [&](Spy&) { world.destroy(parent); };
    world.step(0.02f);
    // Removal was asked for during parent's update: the child's update is skipped; both get
    // onDisable then onDestroy at the end of the frame, and the handles read empty after.
    EXPECT_EQ(calls, (Calls{"p.fixedUpdate", "c.fixedUpdate", "p.update", "p.onDisable", "c.onDisable",
                            "p.onDestroy", "c.onDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childSpy);
    EXPECT_EQ(childSpy.get(), nullptr);
    EXPECT_EQ(world.objectCount(), 0u);
    EXPECT_EQ(world.find("child"), nullptr);
}

TEST_F(Lifecycle, ReferencesStayValidUntilTheEndOfTheFrame) {
    Object& a = world.createObject("a");
    Ref<Object> ref = a.ref();
    world.destroy(a);
    EXPECT_TRUE(ref) << "removal is deferred to the end of the frame";
    // Until the step ends the handle still works, and pendingRemoval() is what tells a marked
    // object from one that stays.
    EXPECT_TRUE(ref->pendingRemoval());
    world.step(0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, SlotReuseDoesNotRevivePreviousReferences) {
    Object& a = world.createObject("a");
    Ref<Object> old = a.ref();
    world.destroy(a);
    world.step(0.02f);
    Object& b = world.createObject("b"); // takes the freed slot
    // The slot is in use again, yet the old handle must not lead to its new occupant.
    EXPECT_FALSE(old);
    EXPECT_EQ(Ref<Object>(b)->name(), "b");
}

TEST_F(Lifecycle, ReferencesIntoAGoneWorldReadEmpty) {
    // Declared outside the block so that it outlives the world it points into.
    Ref<Object> ref;
    {
        World other(quietSettings());
        ref = other.createObject("x").ref();
        EXPECT_TRUE(ref);
    }
    World again(quietSettings());
    // Gives the stale handle an object in another world that it could wrongly match.
    again.createObject("y");
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, RemovingOneComponentLeavesTheOthers) {
    Object& a = world.createObject("a");
    Spy& s1 = spyOn(a, "s1");
    spyOn(a, "s2");
    world.step(0.02f);
    calls.clear();
    // Marked before the step, so s1 gets no updates in it; its last two hooks come after s2 has
    // finished the frame.
    world.destroy(s1);
    world.step(0.02f);
    EXPECT_EQ(calls, (Calls{"s2.fixedUpdate", "s2.update", "s2.lateUpdate", "s1.onDisable", "s1.onDestroy"}));
    EXPECT_EQ(a.getComponents<Spy>().size(), 1u);
}

TEST_F(Lifecycle, DestroyInAwakeStopsTheObjectBeforeAnythingElseRuns) {
    // Removes its own object while it wakes and records the two hooks that must not follow.
    struct SelfRemover : Component {
        Calls* calls;
        explicit SelfRemover(Calls& c) : calls(&c) {}
        void awake() override {
            calls->push_back("remover.awake");
            world().destroy(object());
        }
        void onEnable() override { calls->push_back("remover.onEnable"); }
        void start() override { calls->push_back("remover.start"); }
    };
    {
        // The scope holds back waking until the sibling is there too; without it the remover would
        // wake before the sibling was added.
        World::BuildScope scope(world);
        Object& a = world.createObject("dup");
        a.addComponent<SelfRemover>(calls);
        spyOn(a, "sibling");
    }
    world.step(0.02f);
    EXPECT_EQ(calls, (Calls{"remover.awake"}))
        << "nothing on a removed object runs, not even its siblings' awake";
}

TEST_F(Lifecycle, ReparentingKeepsOrResetsWorldPlacement) {
    Object& a = world.createObject("a");
    a.transform().setPosition({10, 0, 0});
    Object& b = world.createObject("b");
    b.transform().setPosition({1, 2, 3});
    // With true the world position stays and the local one is worked out: 1 - 10 = -9.
    b.transform().setParent(&a.transform(), true);
    EXPECT_EQ(b.transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(b.transform().localPosition(), Vec3(-9, 2, 3));
    Object& c = world.createObject("c");
    c.transform().setPosition({1, 2, 3});
    // With false the local position stays and the object moves in the world: 10 + 1 = 11.
    c.transform().setParent(&a.transform(), false);
    EXPECT_EQ(c.transform().position(), Vec3(11, 2, 3));
    EXPECT_EQ(a.transform().childCount(), 2);
    // c was attached after b, so it has to move to come first.
    c.transform().setAsFirstSibling();
    EXPECT_EQ(&a.transform().child(0).object(), &c);
    EXPECT_EQ(a.findChild("b"), &b);
    EXPECT_EQ(world.find("a/b"), &b);
    EXPECT_EQ(b.path(), "a/b");

    // b is already a child of a, so this would close a loop; a stays without a parent and the
    // refusal is logged.
    a.transform().setParent(&b.transform());
    EXPECT_EQ(a.parentObject(), nullptr) << "a cycle is refused";
    EXPECT_TRUE(world.log().contains("descendants"));
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDeactivates) {
    Object& off = world.createObject("off");
    off.setActive(false);
    Object& a = world.createObject("a");
    spyOn(a, "a");
    // Drops awake and onEnable from the adding, so that only the effect of the new parent is left.
    calls.clear();
    a.transform().setParent(&off.transform());
    EXPECT_FALSE(a.activeInHierarchy());
    EXPECT_EQ(calls, (Calls{"a.onDisable"}));
}

TEST_F(Lifecycle, LookupsByTypeTagAndName) {
    Object& a = world.createObject("a");
    Object& b = world.createObject("b", &a);
    b.setTag("Player");
    spyOn(b, "b");
    Object& hidden = world.createObject("hidden");
    // Lookups pass over inactive objects; only findObjectsOfType with true counts this one.
    hidden.setActive(false);
    spyOn(hidden, "h");
    EXPECT_EQ(world.findWithTag("Player"), &b);
    EXPECT_EQ(world.find("b"), &b);
    EXPECT_EQ(world.find("hidden"), nullptr);
    EXPECT_EQ(world.findObjectsOfType<Spy>().size(), 1u);
    EXPECT_EQ(world.findObjectsOfType<Spy>(true).size(), 2u);
    EXPECT_NE(a.getComponentInChildren<Spy>(), nullptr);
    // The search upwards begins at the object itself: a has no spy, so the one found is b's own.
    EXPECT_NE(b.getComponentInParent<Spy>(), nullptr);
    EXPECT_EQ(a.getComponentInParent<Spy>(), nullptr);
}

TEST_F(Lifecycle, SettersRefuseBadValues) {
    Object& a = world.createObject("a");
    const float before = world.time().timeScale();
    // Each value goes to both setters, and both must keep what they had.
    for (float bad :
         {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        world.time().setTimeScale(bad);
        world.time().setFixedDeltaTime(bad);
        EXPECT_EQ(world.time().timeScale(), before);
        EXPECT_EQ(world.time().fixedDeltaTime(), 0.02f);
    }
    // Tested apart from the loop because a time scale of 0 is allowed and freezes the game, while
    // a fixed step of 0 would never move time on.
    world.time().setFixedDeltaTime(0.0f);
    EXPECT_EQ(world.time().fixedDeltaTime(), 0.02f);
    // 32 and -1 are both refused, so the layer is still the 0 it began with.
    a.setLayer(32);
    a.setLayer(-1);
    EXPECT_EQ(a.layer(), 0);
    // A negative step must not turn time back; it stays at 0.
    world.step(-1.0f);
    EXPECT_EQ(world.time().time(), 0.0);
}

} // namespace
