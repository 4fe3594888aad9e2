/*
 * Checks the player state that exists before a save is involved: the values a PlayerData holds
 * when constructed, and the one MakeFirstRunPlayerData builds from the default data that
 * SampleDefaults supplies. The two are tied together, since the first-run result is compared with
 * a constructed object in which just four fields were changed. Throughout, an absent list and an
 * empty one count as different results. The colour test stands apart and covers the text form of a
 * colour.
 */
#include <gtest/gtest.h>

#include "state/player_data.h"

namespace {

TEST(PlayerData, ConstructorValues) {
    const PlayerData data;
    EXPECT_EQ(data.playerCash, 0.0f);
    EXPECT_EQ(data.currentPlayerLevel, 0);
    EXPECT_FALSE(data.playerName.has_value());
    EXPECT_FALSE(data.farmers.has_value());
    EXPECT_FALSE(data.maps.has_value());
    EXPECT_EQ(data.maxGifts, 10);
    EXPECT_EQ(data.maxSpin, 5);
    EXPECT_EQ(data.socialReward, 150);
    EXPECT_TRUE(data.isBackgroundMusicOn);
    EXPECT_TRUE(data.isSoundFxOn);
    EXPECT_TRUE(data.isMirrorOn);
    EXPECT_EQ(data.controlsType, ControlsType::Buttons);
    EXPECT_EQ(data.quality, Quality::Low);
    EXPECT_EQ(data.gameVolume, 0.5f);
    EXPECT_EQ(data.cameraSensitivity, 0.5f);
    EXPECT_FALSE(Map{}.routes.has_value());
}

// Alpha is passed in but leaves no trace in the text: 1, 2, 3 with alpha 0 gives 010203. Each
// channel takes two digits, so 18, 171, 3 becomes 12, AB, 03.
TEST(ColorToHex, RedGreenBlueAsUpperCaseDigitsWithLeadingZeros) {
    struct Case {
        std::uint8_t r, g, b, a;
        const char* hex;
    };
    const Case cases[] = {
        {18, 171, 3, 255, "12AB03"},    {255, 0, 0, 255, "FF0000"}, {0, 0, 0, 0, "000000"},
        {255, 255, 255, 255, "FFFFFF"}, {1, 2, 3, 0, "010203"},     {10, 11, 12, 200, "0A0B0C"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorToHex(c.r, c.g, c.b, c.a), c.hex);
    }
}

DefaultPlayerDataValues SampleDefaults() {
    DefaultPlayerDataValues defaults;
    defaults.playerCash = 1500.0f;
    // The ids 0 and 7 leave a gap, so a copy that used the list position as the id would show up
    // in the second farmer.
    defaults.farmers = {
        {.id = 0, .unlockPrice = 0, .isLocked = false, .farmerName = "Ada"},
        {.id = 7, .unlockPrice = 1000, .isLocked = true, .farmerName = std::nullopt},
    };
    // The second map has an empty route list and no description, two cases where empty and absent
    // must stay apart.
    defaults.maps = {
        {.id = 0,
         .isLocked = false,
         .mapName = "Green Valley",
         .unlockPrice = 0,
         .mapDescription = "Fields",
         .routes = {{.id = 0, .isLocked = false, .reward = 500, .isPlayed = true},
                    {.id = 1, .isLocked = true, .reward = 600, .isPlayed = false}}},
        {.id = 5,
         .isLocked = true,
         .mapName = "Empty",
         .unlockPrice = 900,
         .mapDescription = std::nullopt,
         .routes = {}},
    };
    return defaults;
}

TEST(MakeFirstRunPlayerData, CopiesTheDefaultDataInOrder) {
    const PlayerData data = MakeFirstRunPlayerData(SampleDefaults());

    EXPECT_EQ(data.playerCash, 1500.0f);
    // A first run starts at level 1, whereas the constructor leaves 0.
    EXPECT_EQ(data.currentPlayerLevel, 1);
    ASSERT_TRUE(data.farmers.has_value());
    ASSERT_EQ(data.farmers->size(), 2u);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((*data.farmers)[0],
              (PlayerFarmer{.id = 0, .unlockPrice = 0, .isLocked = false, .farmerName = "Ada"}));
    EXPECT_EQ((*data.farmers)[1],
              (PlayerFarmer{.id = 7, .unlockPrice = 1000, .isLocked = true, .farmerName = std::nullopt}));

    ASSERT_TRUE(data.maps.has_value());
    ASSERT_EQ(data.maps->size(), 2u);
    const Map& first = (*data.maps)[0];
    EXPECT_EQ(first.id, 0);
    EXPECT_EQ(first.mapName, "Green Valley");
    EXPECT_EQ(first.mapDescription, "Fields");
    EXPECT_EQ(first.levelCompleted, 0);
    ASSERT_TRUE(first.routes.has_value());
    ASSERT_EQ(first.routes->size(), 2u);
    EXPECT_EQ((*first.routes)[0], (Level{.id = 0, .isLocked = false, .reward = 500, .isPlayed = true}));
    EXPECT_EQ((*first.routes)[1], (Level{.id = 1, .isLocked = true, .reward = 600, .isPlayed = false}));

    // A map without levels still gets a list, empty rather than absent.
    const Map& second = (*data.maps)[1];
    EXPECT_EQ(second.id, 5);
    EXPECT_TRUE(second.isLocked);
    EXPECT_EQ(second.unlockPrice, 900);
    EXPECT_FALSE(second.mapDescription.has_value());
    ASSERT_TRUE(second.routes.has_value());
    EXPECT_TRUE(second.routes->empty());

    // Everything else is as the constructor leaves it.
    PlayerData expected;
    expected.playerCash = 1500.0f;
    expected.currentPlayerLevel = 1;
    // Both lists were checked item by item above, so they are taken over here and the comparison
    // below tests the remaining fields.
    expected.farmers = data.farmers;
    expected.maps = data.maps;
    EXPECT_EQ(data, expected);
}

TEST(MakeFirstRunPlayerData, EmptyDefaultsGiveEmptyListsNotAbsentOnes) {
    const PlayerData data = MakeFirstRunPlayerData(DefaultPlayerDataValues{});
    ASSERT_TRUE(data.farmers.has_value());
    ASSERT_TRUE(data.maps.has_value());
    EXPECT_TRUE(data.farmers->empty());
    EXPECT_TRUE(data.maps->empty());
}

} // namespace
