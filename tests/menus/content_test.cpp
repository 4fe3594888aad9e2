// The authored scenes hold what the menus rely on: one object per enumeration value, one
// button per level, data for every map, and buttons wired to operations that exist.
#include <algorithm>

#include <gtest/gtest.h>

#include "content/game/game_assets.h"
#include "menu_fixture.h"
#include "platform/core/operations.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/visual/camera.h"

using namespace menutest;

namespace {
// Launching in SetUp gives each test body a running game, whose authored objects are then read
// through nav(), get and at.
class Content : public GameTest {
protected:
    void SetUp() override { launch(); }
};
} // namespace

TEST_F(Content, TheNavigatorIsWiredToEveryScreenAndPopup) {
    MainMenuManager& m = nav();
    EXPECT_NE(m.playerData, nullptr);
    EXPECT_TRUE(m.topBarMenu && m.startMenu && m.ownVehicleMenu && m.levelSelectionMenuManager &&
                m.garageVehicles);
    EXPECT_TRUE(m.mobileDrag && m.exitPopup && m.loadingMenu && m.loadingSlider && m.loadingProgressText);
    // menusList is compared by position, so adding or reordering a screen means changing this
    // array too.
    const char* screens[] = {"StartMenu", "FarmerSelection", "MapSelection", "LevelSelection"};
    ASSERT_EQ(m.menusList.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(m.menusList[i]) << i;
        EXPECT_EQ(m.menusList[i]->name(), screens[i]);
    }
    // Slot 6 is expected to be unset and the other slots set; the cast to bool lets one comparison
    // cover both cases.
    for (std::size_t i = 0; i < m.popupList.size(); ++i)
        EXPECT_EQ(static_cast<bool>(m.popupList[i]), i != 6) << i;
}

TEST_F(Content, EveryMapHasItsPictureDotObjectivesAndScene) {
    // The player record sets the expected length of the per-map lists on both screens, so a map
    // added there without its authored data fails this test.
    const std::size_t maps = record().maps->size();
    const auto& select = get<MapSelectionMenuManager>(kMaps);
    EXPECT_EQ(select.mapSprite.size(), maps);
    EXPECT_EQ(select.dots.size(), maps);
    for (const auto& s : select.mapSprite)
        EXPECT_NE(s, nullptr);

    const auto& levels = get<LevelSelectionMenuManager>(kLevels);
    // Asserted rather than expected, because the loop over the maps indexes both lists.
    ASSERT_EQ(levels.levelObjectives.size(), maps);
    ASSERT_EQ(levels.sceneName.size(), maps);
    EXPECT_NE(levels.typingSound, nullptr);
    EXPECT_TRUE(levels.selectedllevelSprite[0] && levels.selectedllevelSprite[1]);
    EXPECT_TRUE(levels.scrollRect && levels.contentPanel && levels.levelScrollRect && levels.levelImage &&
                levels.levelDescriptionText && levels.playButton && levels.lockedButton);
    for (std::size_t m = 0; m < maps; ++m) {
        const Map& map = (*record().maps)[m];
        // One set of buttons serves all the maps, so each map must have exactly as many routes,
        // and as many objectives, as there are buttons.
        EXPECT_EQ(map.routes->size(), levels.levelButtons.size()) << "one button per level of map " << m;
        EXPECT_EQ(levels.levelObjectives[m].objectives.size(), map.routes->size()) << m;
        EXPECT_FALSE(levels.sceneName[m].empty());
    }
    for (std::size_t i = 0; i < levels.levelButtons.size(); ++i) {
        const LevelUIButton& b = *levels.levelButtons[i];
        // The id must equal the button's place in the list, so reordering the buttons without
        // renumbering them fails here.
        EXPECT_EQ(b.id, static_cast<int>(i));
        EXPECT_TRUE(b.levelSelection && b.levelImage && b.selectedlevelImage && b.levelCountText &&
                    b.lockedIcon)
            << i;
        EXPECT_NE(b.levelSprite, nullptr) << i;
    }
}

TEST_F(Content, TheShowroomHasAModelPerFarmer) {
    const auto& store = get<FarmersStore>("Showroom");
    ASSERT_EQ(store.farmerModels.size(), record().farmers->size());
    // Keeps an empty showroom and an empty record from passing as equal.
    EXPECT_GE(store.farmerModels.size(), 4u);
    for (const auto& model : store.farmerModels)
        EXPECT_TRUE(model);
    EXPECT_TRUE(store.cameraOrbit);
    EXPECT_NE(at("Showroom/ShowroomCamera").getComponent<engine::Camera>(), nullptr);
    const auto& farmers = get<FarmerSelectionMenuManager>(kFarmers);
    EXPECT_TRUE(farmers.selectButton && farmers.selectedButton && farmers.unlockButton &&
                farmers.unlockPriceText && farmers.declineText && farmers.currentFarmerName);
}

TEST_F(Content, EveryButtonCallsAnOperationThatExists) {
    // The locked-farmer display stays hidden while every farmer is open; it has no action.
    const std::vector<std::string> displays = {kFarmers + "/SelectedButton", kFarmers + "/UnlockButton"};
    int buttons = 0;
    world().forEachObject(true, [&](Object& o) {
        const engine::Button* button = o.getComponent<engine::Button>();
        if (button == nullptr || std::find(displays.begin(), displays.end(), o.path()) != displays.end())
            return true;
        ++buttons;
        EXPECT_FALSE(button->onClick.empty()) << o.path() << " does nothing";
        for (const std::string& call : button->onClick.wiredCalls()) {
            // Takes the part after the arrow: "Menu -> Panel.Open(2)" leaves "Panel.Open(2)",
            // which is split below into the type "Panel" and the operation "Open".
            const std::string name = call.substr(call.find(" -> ") + 4);
            const auto dot = name.find('.');
            const auto paren = name.find('(');
            const std::string type = name.substr(0, dot);
            // The name ends at the parenthesis, or at the end of the text when there is none. In
            // "Panel.Open(2)" the dot is at 5 and the parenthesis at 10, so 10 - 5 - 1 = 4
            // characters are taken.
            const std::string op =
                name.substr(dot + 1, paren == std::string::npos ? std::string::npos : paren - dot - 1);
            EXPECT_FALSE(engine::OperationRegistry::global().overloads(type, op).empty()) << call;
        }
        return true;
    });
    // Without a minimum, a walk that met no buttons would pass, since the checks above run only
    // inside the callback.
    EXPECT_GT(buttons, 40);
}
