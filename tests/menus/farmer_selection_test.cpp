// The farmer showroom and the farmer-selection screen.
#include <gtest/gtest.h>

#include "menu_fixture.h"

using namespace menutest;

namespace {

class FarmerSelection : public GameTest {
protected:
    void open() {
        press(kStart + "/FarmerSelectionButton");
        ASSERT_EQ(nav().GetCurrentMenuName(), MenuNames::FARMER_SELECTION_MENU);
    }
    FarmersStore& showroom() { return get<FarmersStore>("Showroom"); }
    /// The one farmer model shown, from 0; -1 when none or several are.
    int shownModel() {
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
    writeSave([](PlayerData& d) { d.currentlySelectedFarmer = 3; });
    launch();
    EXPECT_EQ(GameConstants::currentlySelectedFarmer, 3);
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
    writeSave([](PlayerData& d) { d.currentlySelectedFarmer = 3; });
    launch();
    open();
    press(kFarmers + "/NextButton");
    EXPECT_EQ(shownModel(), 0) << "next from the last farmer";
    EXPECT_EQ(name(), farmerName(0));
    press(kFarmers + "/PreviousButton");
    EXPECT_EQ(shownModel(), 3) << "previous from the first farmer";
    EXPECT_EQ(name(), farmerName(3));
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
    ASSERT_TRUE(readSave().farmers->at(0).isLocked);
    open();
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
    EXPECT_EQ(readSave().currentlySelectedFarmer, 2);
    EXPECT_EQ(nav().GetCurrentMenuName(), MenuNames::MAP_SELECTION);
}

TEST_F(FarmerSelection, AskingForTheFocusAlreadySetLeavesTheDragAreaAlone) {
    launch();
    Object& drag = at("Canvas/MobileDrag");
    showroom().ChangeCameraFocusPoint(CameraFocus::FarmerSelection);
    EXPECT_TRUE(drag.activeSelf());
    drag.setActive(false);
    showroom().ChangeCameraFocusPoint(CameraFocus::FarmerSelection);
    EXPECT_FALSE(drag.activeSelf());
    showroom().ChangeCameraFocusPoint(CameraFocus::StartMenu);
    drag.setActive(true);
    showroom().ChangeCameraFocusPoint(CameraFocus::StartMenu);
    EXPECT_TRUE(drag.activeSelf());
}

TEST_F(FarmerSelection, AStoredFarmerWithoutAModelFallsBackToTheFirst) {
    writeSave([](PlayerData& d) { d.currentlySelectedFarmer = 9; });
    launch();
    EXPECT_TRUE(world().log().contains("has no farmer model 9"));
    EXPECT_EQ(shownModel(), 0);
}
