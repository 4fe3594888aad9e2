// The map carousel: browsing, the lock display, unlocking with cash, choosing.
#include <gtest/gtest.h>

#include "menu_fixture.h"

using namespace menutest;

namespace {

// Walks the map carousel through its buttons and compares the widgets with the record in memory
// and, after a purchase or a choice, with the save file. Browsing moves only the carousel's own
// index; the select button copies it to the record and the game constants and opens level
// selection. The unlock button spends cash from the same record, after which the lock display and
// the top bar must agree with it. Tests that need other cash or open maps write the save before
// launching.
class MapSelection : public GameTest {
protected:
    void open() {
        press(kStart + "/MapSelectionButton");
        ASSERT_EQ(nav().GetCurrentMenuName(), MenuNames::MAP_SELECTION);
    }
    MapSelectionMenuManager& screen() { return get<MapSelectionMenuManager>(kMaps); }
    std::string mapName() { return text(kMaps + "/MapName"); }
    // The lock icon and the unlock button appear together and the select button takes their place
    // on an open map, so all three are checked at each call.
    void expectLockedDisplay(bool locked) {
        EXPECT_EQ(shown(kMaps + "/LockedIcon"), locked);
        EXPECT_EQ(shown(kMaps + "/UnlockButton"), locked);
        EXPECT_EQ(shown(kMaps + "/SelectButton"), !locked);
    }
    engine::Color dot(int i) { return get<engine::Image>(kMaps + "/Dots/Dot" + std::to_string(i)).color(); }
};

} // namespace

// With three maps, two presses of next go from 0 to 2, a third wraps to 0, and previous then wraps
// back to 2.
TEST_F(MapSelection, BrowsingWrapsAroundBothWays) {
    launch();
    open();
    const std::vector<Map>& maps = *record().maps;
    ASSERT_EQ(maps.size(), 3u);
    EXPECT_EQ(mapName(), *maps[0].mapName);
    press(kMaps + "/NextButton");
    press(kMaps + "/NextButton");
    EXPECT_EQ(screen().GetMapIndex(), 2);
    EXPECT_EQ(mapName(), *maps[2].mapName);
    EXPECT_EQ(text(kMaps + "/MapDescription"), *maps[2].mapDescription);
    EXPECT_EQ(get<engine::Image>(kMaps + "/MapImage").sprite(), screen().mapSprite[2]);
    EXPECT_EQ(dot(2), screen().newDotColor);
    EXPECT_EQ(dot(0), engine::Color::white());
    EXPECT_EQ(dot(1), engine::Color::white());

    press(kMaps + "/NextButton");
    EXPECT_EQ(screen().GetMapIndex(), 0) << "next from the last map";
    press(kMaps + "/PreviousButton");
    EXPECT_EQ(screen().GetMapIndex(), 2) << "previous from the first map";
    EXPECT_EQ(mapName(), *maps[2].mapName);
}

TEST_F(MapSelection, ALockedMapShowsItsPriceAndTheUnlockButton) {
    launch();
    open();
    expectLockedDisplay(false);
    press(kMaps + "/NextButton");
    expectLockedDisplay(true);
    EXPECT_EQ(text(kMaps + "/UnlockButton/Price"), std::to_string((*record().maps)[1].unlockPrice));
}

// The price comparison includes equality: cash equal to the price buys the map and leaves exactly
// 0.
TEST_F(MapSelection, CashEqualToThePriceUnlocksAndTheBarFollows) {
    writeSave([](PlayerData& d) { d.playerCash = static_cast<float>((*d.maps)[1].unlockPrice); });
    launch();
    open();
    press(kMaps + "/NextButton");
    const std::size_t clicks = plays(content::clip::kClick);
    press(kMaps + "/UnlockButton");
    EXPECT_EQ(plays(content::clip::kClick), clicks) << "unlocking makes no click";
    EXPECT_EQ(record().playerCash, 0.0f);
    EXPECT_FALSE((*record().maps)[1].isLocked);
    EXPECT_EQ(text(kTopBar + "/CashText"), "0") << "the bar shows the balance at once";
    expectLockedDisplay(false);

    // Saved at once: a phone that kills the game right after the purchase keeps it.
    const PlayerData saved = readSave();
    EXPECT_FALSE((*saved.maps)[1].isLocked);
    EXPECT_EQ(saved.playerCash, 0.0f);
    // A new world has nothing but the file to read, so this shows that both the open map and the
    // spent cash survive a restart.
    newWorld();
    launch();
    EXPECT_FALSE((*record().maps)[1].isLocked);
    EXPECT_EQ(record().playerCash, 0.0f);
}

// Being half a unit short is enough to be refused, and the whole record is compared, so neither
// cash nor lock may change.
TEST_F(MapSelection, CashBelowThePriceChangesNothing) {
    writeSave([](PlayerData& d) { d.playerCash = static_cast<float>((*d.maps)[2].unlockPrice) - 0.5f; });
    launch();
    open();
    // From the first map, previous wraps to the third, whose price the cash was set against.
    press(kMaps + "/PreviousButton");
    ASSERT_EQ(screen().GetMapIndex(), 2);
    const PlayerData before = record();
    press(kMaps + "/UnlockButton");
    EXPECT_EQ(record(), before);
    expectLockedDisplay(true);
}

TEST_F(MapSelection, AnOpenMapIsNeverPaidForAgain) {
    launch();
    open();
    const float cash = record().playerCash;
    // The unlock button is hidden on an open map, so the handler is called directly to reach its
    // own check.
    screen().OnClick_UnlockMapWithCash();
    EXPECT_EQ(record().playerCash, cash);
}

// Opening the third map in the save makes its select button available without a purchase.
TEST_F(MapSelection, ChoosingAMapOpensLevelSelectionAndSavesTheChoice) {
    writeSave([](PlayerData& d) { (*d.maps)[2].isLocked = false; });
    launch();
    open();
    press(kMaps + "/PreviousButton");
    press(kMaps + "/SelectButton");
    EXPECT_EQ(record().currentlySelectedMap, 2);
    EXPECT_EQ(GameConstants::currentlySelectedMap, 2);
    EXPECT_EQ(nav().GetCurrentMenuName(), MenuNames::LEVEL_SELECTION);
    EXPECT_EQ(readSave().currentlySelectedMap, 2);

    // Browsing without choosing is forgotten when the screen opens again.
    nav().OnClick_HandleBackMenu();
    // This moves the carousel from 2 around to 0. Leaving without a choice keeps the record at 2,
    // and reopening the screen starts from there.
    press(kMaps + "/NextButton");
    nav().OnClick_HandleBackMenu();
    press(kStart + "/MapSelectionButton");
    EXPECT_EQ(screen().GetMapIndex(), 2);

    // The next launch copies the stored map into the game context, and the carousel opens on it.
    newWorld();
    launch();
    EXPECT_EQ(GameConstants::currentlySelectedMap, 2);
    open();
    EXPECT_EQ(screen().GetMapIndex(), 2);
}
