// The farmer showroom and the farmer-selection screen.
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

using namespace menutest;

namespace {

// Opens the screen through its start-menu button and reads the outcome from three sides: the model
// and name on display, the player record in memory, and the save file.
class FarmerSelection : public GameTest {
protected:
    void open() {
        press(kStart + "/FarmerSelectionButton");
        // A failed ASSERT returns from this helper only; the calling test runs on.
        ASSERT_EQ(nav().GetCurrentMenuName(), MenuNames::FARMER_SELECTION_MENU);
    }
    FarmersStore& showroom() { return get<FarmersStore>("Showroom"); }
    /// The one farmer model shown, from 0; -1 when none or several are.
    int shownModel() {
        // A second visible model turns the result into -1, so comparing it with an index also
        // proves that the other three are hidden. Object names count from 1: index 0 is Farmer1.
        int found = -1;
        for (int i = 0; i < 4; ++i)
            if (shown("Showroom/Farmers/Farmer" + std::to_string(i + 1))) {
                if (found != -1)
                    return -1;
                found = i;
            }
        return found;
    }
    std::string name() { return text(kFarmers + "/FarmerName"); }
    std::string farmerName(int i) { return *(*record().farmers)[static_cast<std::size_t>(i)].farmerName; }
};

} // namespace

TEST_F(FarmerSelection, TheShowroomOpensOnTheStoredFarmer) {
    // Written before launch(), because the showroom takes its opening farmer from the save.
    writeSave([](PlayerData& d) { d.currentlySelectedFarmer = 3; });
    launch();
    EXPECT_EQ(GameConstants::currentlySelectedFarmer, 3);
    // currentIndex follows the model on display, while currentlySelectedFarmer is the stored
    // choice. They agree at launch and part while the player browses.
    EXPECT_EQ(showroom().currentIndex, 3);
    EXPECT_EQ(shownModel(), 3);
    EXPECT_EQ(showroom().GetCurrentFocusPoint(), CameraFocus::StartMenu);
    EXPECT_FALSE(shown("Canvas/MobileDrag"));
    open();
    EXPECT_EQ(name(), farmerName(3));
    EXPECT_TRUE(shown("Canvas/MobileDrag")) << "the drag area comes with the farmer-selection framing";
    EXPECT_EQ(showroom().GetCurrentFocusPoint(), CameraFocus::FarmerSelection);
}

TEST_F(FarmerSelection, BrowsingWrapsAroundBothWays) {
    // Index 3 is the last of four, so the first press of next already wraps to 0 and previous
    // wraps back to 3.
    writeSave([](PlayerData& d) { d.currentlySelectedFarmer = 3; });
    launch();
    open();
    press(kFarmers + "/NextButton");
    EXPECT_EQ(shownModel(), 0) << "next from the last farmer";
    EXPECT_EQ(name(), farmerName(0));
    press(kFarmers + "/PreviousButton");
    EXPECT_EQ(shownModel(), 3) << "previous from the first farmer";
    EXPECT_EQ(name(), farmerName(3));
    // These button names count from 0, unlike the model objects: FarmerButton1 shows index 1,
    // which is the object Farmer2.
    press(kFarmers + "/FarmerButtons/FarmerButton1");
    EXPECT_EQ(shownModel(), 1);
    EXPECT_EQ(name(), farmerName(1));
    EXPECT_FALSE(shown(kFarmers + "/DeclineText"));
    EXPECT_TRUE(shown(kFarmers + "/SelectButton"));
    EXPECT_FALSE(shown(kFarmers + "/UnlockButton"));

    // Browsing without choosing changes nothing stored; back keeps the choice.
    EXPECT_EQ(record().currentlySelectedFarmer, 3);
    nav().OnClick_HandleBackMenu();
    EXPECT_EQ(record().currentlySelectedFarmer, 3);
    EXPECT_EQ(GameConstants::currentlySelectedFarmer, 3);
    EXPECT_FALSE(shown("Canvas/MobileDrag"));
    // The showroom goes on from the farmer last displayed.
    open();
    EXPECT_EQ(shownModel(), 1);
}

TEST_F(FarmerSelection, OpeningUnlocksEveryFarmerInTheSaveFile) {
    writeSave([](PlayerData& d) {
        for (PlayerFarmer& f : *d.farmers)
            f.isLocked = true;
    });
    launch();
    // Shows that the lock survived the launch, so the unlocking found below comes from opening the
    // screen.
    ASSERT_TRUE(readSave().farmers->at(0).isLocked);
    open();
    // The named copy keeps the loaded save alive while the loop runs over its farmers.
    const PlayerData saved = readSave();
    for (const PlayerFarmer& f : *saved.farmers)
        EXPECT_FALSE(f.isLocked) << *f.farmerName;
}

TEST_F(FarmerSelection, SelectingAFarmerStoresItAndMovesOnToMapSelection) {
    launch();
    open();
    press(kFarmers + "/NextButton");
    press(kFarmers + "/NextButton");
    press(kFarmers + "/SelectButton");
    EXPECT_EQ(record().currentlySelectedFarmer, 2);
    EXPECT_EQ(GameConstants::currentlySelectedFarmer, 2);
    // Read back from disk to show that selecting also saves, beyond changing the record in memory.
    EXPECT_EQ(readSave().currentlySelectedFarmer, 2);
    EXPECT_EQ(nav().GetCurrentMenuName(), MenuNames::MAP_SELECTION);
}

TEST_F(FarmerSelection, AskingForTheFocusAlreadySetLeavesTheDragAreaAlone) {
    launch();
    Object& drag = at("Canvas/MobileDrag");
    showroom().ChangeCameraFocusPoint(CameraFocus::FarmerSelection);
    EXPECT_TRUE(drag.activeSelf());
    // Sets the opposite of what this focus switches on, so a repeated call that ran the switch
    // again would show. The start-menu half below does the same with the values reversed.
    drag.setActive(false);
    showroom().ChangeCameraFocusPoint(CameraFocus::FarmerSelection);
    EXPECT_FALSE(drag.activeSelf());
    showroom().ChangeCameraFocusPoint(CameraFocus::StartMenu);
    drag.setActive(true);
    showroom().ChangeCameraFocusPoint(CameraFocus::StartMenu);
    EXPECT_TRUE(drag.activeSelf());
}

TEST_F(FarmerSelection, AStoredFarmerWithoutAModelFallsBackToTheFirst) {
    // The four models have indices 0 to 3, so 9 is out of range.
    writeSave([](PlayerData& d) { d.currentlySelectedFarmer = 9; });
    launch();
    EXPECT_TRUE(world().log().contains("has no farmer model 9"));
    EXPECT_EQ(shownModel(), 0);
}

// The drag area under the farmer-selection screen turns the showroom's farmer; a tap on it
// (down and up without moving past the drag threshold) leaves the farmer as it stood.
TEST_F(FarmerSelection, ADragOnTheShowroomTurnsTheFarmerAndATapDoesNot) {
    launch();
    // The first launch asks for consent over everything: answered first.
    if (world().find("ConsentForm/Window/Agree") != nullptr)
        press("ConsentForm/Window/Agree");
    open();
    Object& farmer = at("Showroom/Farmers/Farmer" + std::to_string(showroom().currentIndex + 1));
    // Heading of the model in degrees: a front of x = 0, z = 1 gives 0, and x = 1, z = 0 gives 90.
    // atan2 jumps between 180 and -180, so differences after a drag need folding.
    const auto yaw = [&] {
        const engine::Vec3 front = farmer.transform().rotation() * engine::axis::forward;
        return std::atan2(front.x, front.z) * engine::kRad2Deg;
    };
    auto& ui = world().service<engine::UiSystem>();
    // Brings the widget rectangles up to date for the screen just opened, before screenRect() and
    // raycast() rely on them.
    ui.layout();
    // A point of the drag area that no widget covers.
    const engine::UiRect screen = get<engine::RectTransform>("Canvas/MobileDrag").screenRect();
    std::optional<engine::Vec2> free;
    // Searches the middle of the area in steps of 5 % and stops both loops at the first point
    // where the raycast hits the drag area itself.
    for (float fx = 0.3f; fx <= 0.7f && !free; fx += 0.05f)
        for (float fy = 0.3f; fy <= 0.7f && !free; fy += 0.05f) {
            const engine::Vec2 p(screen.x + screen.width * fx, screen.y + screen.height * fy);
            if (ui.raycast(p) == &at("Canvas/MobileDrag"))
                free = p;
        }
    ASSERT_TRUE(free) << "the farmer-selection screen covers the whole drag area";
    const float before = yaw();

    // Press and release are each followed by a frame, so the UI handles them one after the other.
    world().input().queuePointerDown(*free);
    run().frames(1);
    world().input().queuePointerUp(*free);
    run().frames(1);
    EXPECT_NEAR(yaw(), before, 1e-3f) << "a tap";

    world().input().queuePointerDown(*free);
    run().frames(1);
    for (int step = 1; step <= 8; ++step) {
        // Each position is measured from the press point, not from the last move: step 1 is 12
        // pixels away and step 8 is 96, where the release follows.
        world().input().queuePointerMove(*free + engine::Vec2(12.0f * static_cast<float>(step), 0.0f));
        run().frames(1);
    }
    world().input().queuePointerUp(*free + engine::Vec2(96.0f, 0.0f));
    run().frames(1);
    // Folds the difference into -180 to 180: going from 170 to -170 gives -340, which becomes a
    // turn of 20.
    const float turned = std::remainder(yaw() - before, 360.0f);
    EXPECT_GT(std::fabs(turned), 10.0f) << "a drag of 96 pixels to the right";
    EXPECT_EQ(shownModel(), showroom().currentIndex) << "the drag shows the same farmer";

    // Back the other way, the farmer turns back.
    world().input().queuePointerDown(*free);
    run().frames(1);
    for (int step = 1; step <= 8; ++step) {
        world().input().queuePointerMove(*free - engine::Vec2(12.0f * static_cast<float>(step), 0.0f));
        run().frames(1);
    }
    world().input().queuePointerUp(*free - engine::Vec2(96.0f, 0.0f));
    run().frames(1);
    // Compares distances from the starting yaw, so it holds whichever way a rightward drag turns
    // the model.
    EXPECT_LT(std::fabs(std::remainder(yaw() - before, 360.0f)), std::fabs(turned));
}

// The farmer would stand over the map and level selection's pictures and texts: it steps off
// there and is back on the start menu.
TEST_F(FarmerSelection, TheShowroomFarmerStepsOffWhereTheMapsAndLevelsAreChosen) {
    launch();
    // Fixed before the menus change, so the last checks ask for the same farmer to return.
    const std::string farmer = "Showroom/Farmers/Farmer" + std::to_string(showroom().currentIndex + 1);
    EXPECT_TRUE(shown(farmer));
    for (MenuNames menu : {MenuNames::MAP_SELECTION, MenuNames::LEVEL_SELECTION}) {
        nav().ShowMenu(menu);
        run().frames(1);
        EXPECT_FALSE(shown(farmer)) << static_cast<int>(menu);
        EXPECT_FALSE(shown("Showroom/Stage")) << static_cast<int>(menu);
    }
    nav().ShowMenu(MenuNames::MAIN_MENU);
    run().frames(1);
    EXPECT_TRUE(shown(farmer));
    EXPECT_TRUE(shown("Showroom/Stage"));
}
