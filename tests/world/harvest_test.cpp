// Crop fields and the harvest: the share cut and the full field, the cutter, the field's card
// and speed limit, the hint, and the unloading point.
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/kits/minimap/minimap_camera.h"
#include "platform/kits/minimap/minimap_item.h"
#include "platform/kits/minimap/minimap_renderer.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/kits/vehicle/trailer.h"
#include "platform/kits/vehicle/vehicle_buttons.h"
#include "platform/tween/tween_animation.h"
#include "platform/visual/animator.h"
#include "platform/visual/particle_system.h"
#include "world/crop_collection.h"
#include "world/crop_to_collect.h"
#include "world/field_info_controller.h"
#include "world/harvester_cutter.h"
#include "world/harvester_tutorial.h"
#include "world/parts/crop_field_controller.h"
#include "world/unload_crops_to_truck.h"
#include "world_fixture.h"

using namespace worldtest;

namespace {

// The tests here build a field with field(), start the level through playWith and then cut plants
// by switching their objects off. The accessors look objects up in the running scene at each call,
// so they stay right after a test plays a second level.
class Harvest : public WorldTest {
protected:
    // A field at `at` of `count` crops in rows of `perRow` (each row an untagged object), 2 m
    // apart, each a capsule trigger tagged "Crops".
    CropCollection& field(Object& root, int count, Vec3 at = Vec3(0.0f, 0.0f, 10.0f), int perRow = 4,
                          float spacing = 2.0f) {
        // The collection is added before any plant exists, so it can't gather them here. Its crops
        // list and CropQuantity are read by the tests only once the level is playing.
        engine::World& w = root.world();
        Object& f = w.createObject("Field", &root);
        f.transform().setPosition(at);
        auto& crops = f.addComponent<CropCollection>();
        Object* row = nullptr;
        for (int i = 0; i < count; ++i) {
            // A new row begins at every multiple of perRow, so eight plants in rows of four make
            // Row 0 with plants 0 to 3 and Row 1 with 4 to 7. With a count of zero the loop never
            // runs and the field stays empty.
            if (i % perRow == 0) {
                row = &w.createObject("Row " + std::to_string(i / perRow), &f);
                // The distance between rows is fixed at 2 m. The spacing argument changes only the
                // distance between plants inside a row.
                row->transform().setLocalPosition(Vec3(0.0f, 0.0f, 2.0f * static_cast<float>(i / perRow)));
            }
            Object& crop = w.createObject("Crop " + std::to_string(i), row);
            crop.setTag("Crops");
            // This centres the row on the field's x. Four in a row give -1.5, -0.5, 0.5 and 1.5,
            // which the default spacing of 2 turns into -3, -1, 1 and 3 m.
            const float across = static_cast<float>(i % perRow) - 0.5f * static_cast<float>(perRow - 1);
            crop.transform().setLocalPosition(Vec3(spacing * across, 0.0f, 0.0f));
            auto& capsule = crop.addComponent<engine::CapsuleCollider>();
            capsule.setIsTrigger(true);
            capsule.setRadius(0.3f);
            capsule.setHeight(1.2f);
            capsule.setCenter(Vec3(0.0f, 0.6f, 0.0f));
            // Each plant is given its field, so a plant that is switched off has a collection to
            // report to.
            crop.addComponent<CropToCollect>().cropCollection = engine::Ref<CropCollection>(crops);
        }
        return crops;
    }
    CropCollection& crops() { return get<CropCollection>("Level (1)/Field"); }
    // Searches the gathered list by name instead of the scene path, so a caller needn't know the
    // row. Cut plants stay in that list, which lets a test show one again. Only plants made by
    // field() carry these names, and an unknown number throws.
    Object& crop(int i) {
        for (const auto& c : crops().crops)
            if (c->name() == "Crop " + std::to_string(i))
                return *c;
        throw std::runtime_error("no crop " + std::to_string(i));
    }
    engine::CarController& car() { return *player().getComponent<engine::CarController>(); }
};

} // namespace

// A plain round-half-up would pass most of these rows but fail on 0.5, 2.5, 12.5 and 62.5, which
// must go down to the even neighbour. The eighths are the shares a field of eight plants produces.
TEST(RoundHalfToEven, HalvesGoToTheEvenNeighbour) {
    const std::pair<float, int> cases[] = {{0.5f, 0},    {1.5f, 2},   {2.5f, 2},      {12.5f, 12},
                                           {37.5f, 38},  {62.5f, 62}, {33.3333f, 33}, {66.6667f, 67},
                                           {99.5f, 100}, {0.49f, 0},  {100.0f, 100},  {3.0f, 3}};
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(RoundHalfToEven(value), rounded) << value;
}

TEST_F(Harvest, ThePopupClimbsWithTheShareCutRoundedHalfToEven) {
    struct Case {
        int crops;
        std::vector<int> shown; // after each cut
    };
    // Three plants give 33.3, 66.7 and 100. Eight give steps of 12.5, so the halves fall both
    // ways: 12.5 shows 12 and 62.5 shows 62, while 37.5 shows 38 and 87.5 shows 88.
    const Case cases[] = {{3, {33, 67, 100}}, {8, {12, 25, 38, 50, 62, 75, 88, 100}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crops);
        // Each case plays its own level, so the second field starts uncut and the percentage
        // begins again from nothing.
        playWith(LevelType::Vehicle, VehicleType::Harvestor, [&](Object& root) { field(root, c.crops); });
        EXPECT_EQ(crops().CropQuantity, static_cast<float>(c.crops));
        for (int i = 0; i < c.crops; ++i) {
            // Switching the plant off is all that a cut is to the field, so no cutter is needed in
            // this test.
            crop(i).setActive(false);
            const int expected = c.shown[static_cast<std::size_t>(i)];
            EXPECT_EQ(crops().cropPercentage, expected);
            EXPECT_TRUE(infoShown());
            EXPECT_EQ(info(),
                      expected == 100 ? "Crops: 100% Full" : "Crops: " + std::to_string(expected) + "%");
        }
        EXPECT_TRUE(GameConstants::isPlayerWin);
        EXPECT_FALSE(car().engineRunning()) << "the full field stops the harvester";
        for (const auto& plant : crops().crops)
            EXPECT_FALSE(plant->getComponent<engine::CapsuleCollider>()->enabled());
        // The two waits bracket the delay: at 2.9 s the menu must still be hidden, at 3.1 s it
        // must be up.
        seconds(2.9);
        EXPECT_FALSE(hud().gameOverMenu->object().activeSelf());
        seconds(0.2);
        EXPECT_TRUE(hud().gameOverMenu->object().activeSelf()) << "won 3 s after the field is full";
    }
}

// With winsLevel off, a full field still shows its text and disables the plants' colliders, but it
// calls onFull in place of ending the level and leaves the engine alone.
TEST_F(Harvest, AFieldWhoseLevelGoesOnSaysItIsFullInsteadOfWinning) {
    int full = 0;
    playWith(LevelType::Vehicle, VehicleType::Harvestor, [&](Object& root) {
        CropCollection& f = field(root, 3);
        f.winsLevel = false;
        f.onFull.add([&full] { ++full; });
    });
    // The engine is started by hand first, so finding it running after the last cut shows that the
    // full field did not stop it.
    car().startEngine();
    for (int i = 0; i < 3; ++i)
        crop(i).setActive(false);
    EXPECT_EQ(full, 1);
    EXPECT_EQ(info(), "Crops: 100% Full");
    for (const auto& plant : crops().crops)
        EXPECT_FALSE(plant->getComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_TRUE(car().engineRunning()) << "the harvester drives on to unload";
    // Four seconds is longer than the 3 s a winning field takes to open the menu, so a win that
    // was merely delayed would show up here.
    seconds(4.0);
    EXPECT_FALSE(GameConstants::isPlayerWin);
    EXPECT_FALSE(hud().gameOverMenu->object().activeSelf());
    // Counts past full keep the text and say nothing again.
    crops().CropPercentage();
    EXPECT_EQ(full, 1);
}

// The tag alone decides what is gathered. Untagged rows and beds are passed through at any depth,
// and a tagged plant is still searched for tagged children. A parent comes before its children,
// and siblings keep the order they were created in.
TEST_F(Harvest, CropsNestedBelowUntaggedObjectsAreGatheredDepthFirst) {
    playWith(LevelType::Vehicle, VehicleType::Harvestor, [&](Object& root) {
        CropCollection& f = field(root, 6, Vec3(0.0f, 0.0f, 10.0f), 3);
        // A tagged plant with a tagged offshoot, and a deeper one under an untagged bed.
        Object& stalk = root.world().createObject("Stalk", &f.object());
        stalk.setTag("Crops");
        // The three extra plants carry no CropToCollect, yet they count in the total: six from
        // field() and these three make 9.
        root.world().createObject("Offshoot", &stalk).setTag("Crops");
        Object& bed = root.world().createObject("Bed", &f.object());
        root.world().createObject("Deep", &root.world().createObject("Inner", &bed)).setTag("Crops");
    });
    std::vector<std::string> names;
    for (const auto& c : crops().crops)
        names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Crop 0", "Crop 1", "Crop 2", "Crop 3", "Crop 4", "Crop 5",
                                               "Stalk", "Offshoot", "Deep"}));
    EXPECT_EQ(crops().CropQuantity, 9.0f);
}

// A cut is a plant's own switch going off while everything above it is active. Plants that go dark
// because a parent was hidden must not count, or hiding a level would harvest it.
TEST_F(Harvest, OnlyAPlantSwitchedOffInItsLiveFieldCounts) {
    playWith(LevelType::Vehicle, VehicleType::Harvestor, [&](Object& root) { field(root, 8); });
    // Hiding a row, or the whole field as the level's start-up does, cuts nothing.
    at("Level (1)/Field/Row 0").setActive(false);
    at("Level (1)/Field").setActive(false);
    at("Level (1)/Field").setActive(true);
    at("Level (1)/Field/Row 0").setActive(true);
    EXPECT_EQ(crops().CropQuantity, 8.0f);
    EXPECT_FALSE(infoShown());
    // A plant of a hidden field switched off counts neither then nor later.
    at("Level (1)/Field").setActive(false);
    // Plant 5 is off by its own switch when the field returns, so it stays hidden, but the
    // quantity still includes it.
    crop(5).setActive(false);
    at("Level (1)/Field").setActive(true);
    EXPECT_EQ(crops().CropQuantity, 8.0f);
    // A plant cut, shown again and cut again counts once.
    crop(0).setActive(false);
    crop(0).setActive(true);
    crop(0).setActive(false);
    EXPECT_EQ(crops().CropQuantity, 7.0f);
    // One of eight is 12.5 %, shown as 12. Had plant 5 been counted as well, this would read 25 %.
    EXPECT_EQ(info(), "Crops: 12%");

    // The scene going away switches every plant off: nothing is counted, nothing won.
    levels = {LevelSpec{}};
    play();
    EXPECT_FALSE(GameConstants::isPlayerWin);
    EXPECT_FALSE(infoShown());
}

// With no plants there is no total to take a share of. The percentage must stay 0 and must not be
// taken for a full field, which would win the level at once. The count is called directly because
// there is no plant to set it off.
TEST_F(Harvest, AFieldWithoutPlantsShowsNothing) {
    playWith(LevelType::Vehicle, VehicleType::Harvestor, [&](Object& root) { field(root, 0); });
    crops().CropPercentage();
    EXPECT_FALSE(infoShown());
    EXPECT_EQ(crops().cropPercentage, 0);
    EXPECT_FALSE(GameConstants::isPlayerWin);
}

// The limit is strict. Of 60 plants, 3 left is exactly 5 % and marks nothing, while 2 left is
// about 3.3 % and marks both.
TEST_F(Harvest, FewerThanOneInTwentyLeftAreMarkedOnTheMinimap) {
    playWith(LevelType::Vehicle, VehicleType::Harvestor,
             [&](Object& root) { field(root, 60, Vec3(0, 0, 10), 10); });
    for (int i = 0; i < 57; ++i)
        crop(i).setActive(false);
    EXPECT_FALSE(crops().RemainingMarked()) << "3 of 60 is not fewer than 5 %";
    crop(57).setActive(false);
    ASSERT_TRUE(crops().RemainingMarked());
    auto highlighted = gameplay().minimap->highlightedItems();
    // The size is asserted, not just expected, because the next lines index into the list and
    // would read past its end if it were shorter.
    ASSERT_EQ(highlighted.size(), 2u);
    EXPECT_EQ(&highlighted[0]->object(), &crop(58));
    EXPECT_EQ(&highlighted[1]->object(), &crop(59));
    // The marks follow later cuts too: the plant cut after marking drops out and the other
    // remains.
    crop(58).setActive(false);
    ASSERT_EQ(gameplay().minimap->highlightedItems().size(), 1u) << "a cut plant leaves the minimap";
    EXPECT_EQ(&gameplay().minimap->highlightedItems()[0]->object(), &crop(59));
}

// Covers the whole effect of a live cutter: the plants are cut, the dust plays and the sound runs
// for a limited time. Plants and cutter overlap from the start, so the harvester never has to
// drive.
TEST_F(Harvest, TheLiveCutterCutsEveryPlantItTouches) {
    playWith(
        LevelType::Vehicle, VehicleType::Harvestor,
        [&](Object& root) {
            // Two plants where the cutter stands.
            field(root, 2, Vec3(0.0f, 0.0f, 2.6f), 2, 1.0f);
            Object& dust = root.world().createObject("Dust", &root);
            dust.addComponent<engine::ParticleSystem>();
        },
        Vec3(0.0f));
    auto& clips = world().service<engine::AudioClips>();
    clips.add("cutter", 2.0f);
    Object& cutterObject = at("Harvester/Cutter");
    auto& cutterSound = cutterObject.addComponent<engine::AudioSource>();
    // With play on awake off, the sound heard later can only have been started by the cutter.
    cutterSound.setPlayOnAwake(false);
    cutterSound.setClip(clips.find("cutter"));
    auto& cutter = cutterObject.addComponent<HarvesterCutter>();
    cutter.dustParticle = engine::Ref<Object>(at("Level (1)/Dust"));
    auto& switcher = *spawner().cropFieldController;

    // These frames give the overlapping plants time to be cut, so a full count afterwards shows
    // that touching a cutter that is off has no effect.
    run().frames(5);
    EXPECT_EQ(crops().CropQuantity, 2.0f) << "a cutter switched off cuts nothing";
    // The cutter is switched through the crop field controller, not by activating its object
    // directly.
    switcher.HarvesterCutterOn(true);
    run().frames(3);
    EXPECT_EQ(crops().CropQuantity, 0.0f);
    EXPECT_TRUE(at("Level (1)/Dust").getComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_TRUE(cutterSound.isPlaying());
    seconds(5.1);
    EXPECT_FALSE(cutterSound.isPlaying()) << "the sound stops 5 s after it began";
}

// The cutter goes on and off again before a frame runs, so no plant may be lost in between. Once
// it is on again it must cut the plants it already overlaps, although neither they nor the
// harvester have moved.
TEST_F(Harvest, TheCutterSwitchedOffIgnoresPlantsAndResumesWhenOn) {
    playWith(
        LevelType::Vehicle, VehicleType::Harvestor,
        [&](Object& root) { field(root, 4, Vec3(0, 0, 2.6f), 4, 0.8f); }, Vec3(0.0f));
    at("Harvester/Cutter").addComponent<HarvesterCutter>();
    auto& switcher = *spawner().cropFieldController;
    switcher.HarvesterCutterOn(true);
    switcher.HarvesterCutterOn(false);
    run().frames(5);
    EXPECT_EQ(crops().CropQuantity, 4.0f);
    switcher.HarvesterCutterOn(true);
    run().frames(3);
    EXPECT_EQ(crops().CropQuantity, 0.0f);
}

// Plays the same field volume three times, because the response depends on who enters: a harvester
// is slowed, stopped and offered its cutter button, a tractor is ignored, and a farmer on foot
// gets the owner's card.
TEST_F(Harvest, TheFieldsVolumeSlowsAndStopsTheHarvesterAndShowsTheFarmerItsCard) {
    auto build = [](Object& root) {
        auto& info = volume(root, "FieldVolume", Vec3(0.0f), Vec3(12.0f, 4.0f, 12.0f))
                         .addComponent<FieldInfoController>();
        info.OwnerName = "Old Tom";
        info.fieldTypeName = "Wheat";
    };
    playWith(LevelType::Vehicle, VehicleType::Harvestor, build);
    engine::Object& cutterButton = *hud().vehicleButtons->HarvesterControl;
    EXPECT_FALSE(cutterButton.activeSelf());
    moveTo(Vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(car().maxSpeed, 5.0f);
    EXPECT_FALSE(car().engineRunning());
    EXPECT_TRUE(cutterButton.activeSelf());
    // The volume is 12 m long, so z -30 is well outside it. Leaving does not restore the old top
    // speed.
    moveTo(Vec3(0.0f, 0.5f, -30.0f));
    EXPECT_EQ(car().maxSpeed, 5.0f) << "the limit stays";

    playWith(LevelType::Vehicle, VehicleType::Tractor, build);
    // The tractor's own top speed is read before it enters, so the check doesn't depend on how
    // that vehicle is set up.
    const float top = car().maxSpeed;
    moveTo(Vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(car().maxSpeed, top) << "a tractor is not tagged \"Harvester\"";
    EXPECT_TRUE(car().engineRunning());
    EXPECT_FALSE(hud().vehicleButtons->HarvesterControl->activeSelf());

    playOnFoot(build);
    engine::Animator& card = *gameplay().fieldInfoAnim;
    moveTo(Vec3(0.0f));
    EXPECT_EQ(text("Hud/Gameplay/FieldInfo/Owner"), "Old Tom");
    EXPECT_EQ(text("Hud/Gameplay/FieldInfo/Type"), "Wheat");
    moveTo(Vec3(0.0f, 0.0f, -20.0f));
    // The animator keeps its triggers in order, so this one comparison shows that entering and
    // leaving each fired once and nothing else did.
    EXPECT_EQ(card.triggersFired(), (std::vector<std::string>{"ShowFieldInfo", "HideFieldInfo"}));
}

// Showing the hint stops the engine, disables the vehicle's buttons and starts the tween. Pressing
// the harvester control gives the engine and buttons back.
TEST_F(Harvest, TheHintStopsTheHarvesterUntilTheCutterIsOn) {
    playWith(LevelType::Vehicle, VehicleType::Harvestor, [](Object& root) {
        Object& hint = root.world().createObject("Hint", &root);
        // The tween doesn't start by itself, so when it is found playing it was the tutorial that
        // started it.
        hint.addComponent<engine::TweenAnimation>().setSettings(
            {.kind = engine::TweenAnimationKind::Scale, .end = Vec3(1.2f), .loops = -1, .autoPlay = false});
        hint.setActive(false);
    });
    // The tutorial is added while the hint is hidden and gets its buttons before the hint is
    // shown, since showing it already acts on those buttons.
    auto& tutorial = at("Level (1)/Hint").addComponent<HarvesterTutorial>();
    tutorial.vehicleButtons = hud().vehicleButtons;
    at("Level (1)/Hint").setActive(true);
    EXPECT_FALSE(car().engineRunning());
    EXPECT_FALSE(hud().vehicleButtons->allEnabled());
    EXPECT_TRUE(at("Level (1)/Hint").getComponent<engine::TweenAnimation>()->isPlaying());
    gameplay().On_ClickHarvester();
    EXPECT_TRUE(car().engineRunning());
    EXPECT_TRUE(hud().vehicleButtons->allEnabled());
}

namespace {

// Builds an unloading point at the origin and, on request, a trailer behind the player's vehicle.
// Each test then moves the vehicle into the volume and follows the process by the clock.
class Unloading : public WorldTest {
protected:
    void build(VehicleType vehicle, bool trailer) {
        playWith(LevelType::Vehicle, vehicle, [](Object& root) {
            Object& point = volume(root, "Silo", Vec3(0.0f), Vec3(8.0f, 4.0f, 8.0f));
            auto& unload = point.addComponent<UnloadCropsToTruck>();
            Object& pipe = root.world().createObject("Pipe", &point);
            auto& swing = pipe.addComponent<engine::TweenAnimation>();
            // The swing takes 1 s and waits to be started. The stream is expected once it is done,
            // which is why the test looks at 1.2 s.
            swing.setSettings({.kind = engine::TweenAnimationKind::LocalRotate,
                               .end = Vec3(0.0f, 90.0f, 0.0f),
                               .duration = 1.0f,
                               .autoPlay = false});
            unload.harvesterPipe = engine::Ref<engine::TweenAnimation>(swing);
            Object& stream = root.world().createObject("Stream", &point);
            stream.addComponent<engine::AudioSource>().setPlayOnAwake(false);
            unload.cropParticle = engine::Ref<Object>(stream);
        });
        // The cart is made after the level has started because hitching needs the player's
        // vehicle, which car() finds only in a running scene. It stands at z -25, clear of the 8 m
        // volume.
        if (trailer) {
            Object& cart = world().createObject("Cart");
            cart.transform().setPosition(Vec3(0.0f, 0.0f, -25.0f));
            cart.addComponent<engine::Rigidbody>().setMass(400.0f);
            auto& bed = cart.addComponent<engine::BoxCollider>();
            bed.setSize(Vec3(1.8f, 0.5f, 2.5f));
            bed.setCenter(Vec3(0.0f, 0.9f, 0.0f));
            auto& t = cart.addComponent<engine::Trailer>();
            Object& load = world().createObject("Load", &cart);
            // The load starts hidden, so its appearing is the sign that the trailer has been
            // filled.
            load.setActive(false);
            t.CropObject = engine::Ref<Object>(load);
            run().frames(1);
            t.hitch(car());
            run().frames(2);
        }
    }
    engine::CarController& car() { return *player().getComponent<engine::CarController>(); }
    unsigned constraints() { return player().getComponent<engine::Rigidbody>()->constraints(); }
};

} // namespace

// Measured from entry, the stream is checked at 1.2 s, the load is still hidden at 4.9 s and shown
// at 5.1 s, and the closing message is up at 6.8 s and gone by 7.3 s. The waits add up, so
// changing one shifts every check after it.
TEST_F(Unloading, AVehicleIsHeldFiveSecondsWhileItsTrailerFillsThenReleased) {
    build(VehicleType::PickupTruck, true);
    // Without a hitched trailer the load would have no reason to appear, so the test stops here if
    // hitching failed.
    ASSERT_NE(car().trailer(), nullptr);
    moveTo(Vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(info(), "Wait till trailer filled");
    EXPECT_FALSE(car().engineRunning());
    EXPECT_EQ(constraints(), engine::RigidbodyConstraints::FreezeAll);
    EXPECT_FALSE(hud().vehicleButtons->allEnabled());
    seconds(1.2);
    EXPECT_TRUE(at("Level (1)/Silo/Stream").activeSelf()) << "the pipe in place shows the stream";
    seconds(3.7);
    EXPECT_FALSE(at("Cart/Load").activeSelf());
    seconds(0.2);
    EXPECT_TRUE(at("Cart/Load").activeSelf());
    EXPECT_EQ(info(), "Process Completed");
    EXPECT_TRUE(car().engineRunning());
    EXPECT_EQ(constraints(), engine::RigidbodyConstraints::None);
    EXPECT_TRUE(hud().vehicleButtons->allEnabled());
    EXPECT_FALSE(at("Level (1)/Silo/Stream").activeSelf());
    seconds(1.7);
    EXPECT_TRUE(infoShown());
    seconds(0.5);
    EXPECT_FALSE(infoShown()) << "2 s after the end";
}

// A missing trailer is logged but must not break off the process. The body is frozen on entry, so
// ending early would leave the player stuck.
TEST_F(Unloading, AVehicleWithoutATrailerIsReleasedAllTheSame) {
    build(VehicleType::Tractor, false);
    moveTo(Vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(constraints(), engine::RigidbodyConstraints::FreezeAll);
    seconds(5.1);
    EXPECT_TRUE(logged("has no trailer with a load to show"));
    EXPECT_EQ(info(), "Process Completed");
    EXPECT_EQ(constraints(), engine::RigidbodyConstraints::None);
    EXPECT_TRUE(car().engineRunning());
}
