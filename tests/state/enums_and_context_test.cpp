/*
 * Pins the integer values of the shared enumerations and the launch values of the global game
 * constants. The enumeration test compares a table of computed values with numbers written out by
 * hand, so an inserted or reordered member shows up as a failing row. The constants test changes
 * the static fields and resets them, and because those fields are shared by the whole process it
 * begins and ends with a reset.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "state/enums.h"
#include "state/game_constants.h"

namespace {

// Converts an enumerator to the signed 32-bit type used by both number columns of the table. The
// cast is explicit so that it also works for scoped enumerations, which do not convert to integers
// by themselves.
template <typename E>
constexpr std::int32_t V(E value) {
    return static_cast<std::int32_t>(value);
}

// The integers are stored in authored data and in save files; a reordered member would change the
// meaning of every file already written.
TEST(SharedEnumerations, StoredIntegersKeepTheirMeaning) {
    struct Case {
        // Printed when a row fails, since the two integers alone would not tell which member
        // changed.
        const char* member;
        std::int32_t actual;
        // Written as a literal and not derived from the enumeration. Adjusting it to make a
        // failing row pass would hide exactly the change this test is meant to catch.
        std::int32_t stored;
    };
    // PopupNames jumps from 5 for SHARE_REWARD to 7 for REWARD_COLLECTOR, so plain consecutive
    // numbering would shift the last two members. FieldType::Watermellon (3) and
    // TaskType::Watermelon (6) are separate members with different spellings and values. A member
    // without a row here is not checked, so a new one needs its own line.
    const Case cases[] = {
        {"VehicleType::Tractor", V(VehicleType::Tractor), 0},
        {"VehicleType::Harvestor", V(VehicleType::Harvestor), 1},
        {"VehicleType::PickupTruck", V(VehicleType::PickupTruck), 2},
        {"VehicleType::Loader", V(VehicleType::Loader), 3},
        {"VehicleType::Drone", V(VehicleType::Drone), 4},
        {"LevelType::ThirdPerson", V(LevelType::ThirdPerson), 0},
        {"LevelType::Vehicle", V(LevelType::Vehicle), 1},
        {"FieldType::Wheat", V(FieldType::Wheat), 0},
        {"FieldType::Corn", V(FieldType::Corn), 1},
        {"FieldType::pumpkin", V(FieldType::pumpkin), 2},
        {"FieldType::Watermellon", V(FieldType::Watermellon), 3},
        {"FieldType::Mix", V(FieldType::Mix), 4},
        {"TimeMode::UseTime", V(TimeMode::UseTime), 0},
        {"TimeMode::Unlimited", V(TimeMode::Unlimited), 1},
        {"Cinematics::No", V(Cinematics::No), 0},
        {"Cinematics::Yes", V(Cinematics::Yes), 1},
        {"DiableField::No", V(LevelManagerEnums::DiableField::No), 0},
        {"DiableField::Yes", V(LevelManagerEnums::DiableField::Yes), 1},
        {"TaskType::Seeding", V(TaskType::Seeding), 0},
        {"TaskType::Milking", V(TaskType::Milking), 1},
        {"TaskType::Egg", V(TaskType::Egg), 2},
        {"TaskType::Vaccine", V(TaskType::Vaccine), 3},
        {"TaskType::Tree", V(TaskType::Tree), 4},
        {"TaskType::Tomato", V(TaskType::Tomato), 5},
        {"TaskType::Watermelon", V(TaskType::Watermelon), 6},
        {"NeedGameOver::Yes", V(NeedGameOver::Yes), 0},
        {"NeedGameOver::No", V(NeedGameOver::No), 1},
        {"HarvesterState::CutterOff", V(HarvesterState::CutterOff), 0},
        {"HarvesterState::CutterOn", V(HarvesterState::CutterOn), 1},
        {"ControlsType::Buttons", V(ControlsType::Buttons), 0},
        {"ControlsType::Steering", V(ControlsType::Steering), 1},
        {"ControlsType::Tilt", V(ControlsType::Tilt), 2},
        {"Quality::Low", V(Quality::Low), 0},
        {"Quality::Medium", V(Quality::Medium), 1},
        {"Quality::High", V(Quality::High), 2},
        {"MenuNames::MAIN_MENU", V(MenuNames::MAIN_MENU), 0},
        {"MenuNames::FARMER_SELECTION_MENU", V(MenuNames::FARMER_SELECTION_MENU), 1},
        {"MenuNames::MAP_SELECTION", V(MenuNames::MAP_SELECTION), 2},
        {"MenuNames::LEVEL_SELECTION", V(MenuNames::LEVEL_SELECTION), 3},
        {"PopupNames::SETTINGS", V(PopupNames::SETTINGS), 0},
        {"PopupNames::DAILY_REWARD", V(PopupNames::DAILY_REWARD), 1},
        {"PopupNames::GIFT", V(PopupNames::GIFT), 2},
        {"PopupNames::LUCKY_SPIN_WHEEL", V(PopupNames::LUCKY_SPIN_WHEEL), 3},
        {"PopupNames::FREECASH_SOCIAL", V(PopupNames::FREECASH_SOCIAL), 4},
        {"PopupNames::SHARE_REWARD", V(PopupNames::SHARE_REWARD), 5},
        {"PopupNames::REWARD_COLLECTOR", V(PopupNames::REWARD_COLLECTOR), 7},
        {"PopupNames::RATE_US", V(PopupNames::RATE_US), 8},
        {"CameraFocus::StartMenu", V(CameraFocus::StartMenu), 0},
        {"CameraFocus::FarmerSelection", V(CameraFocus::FarmerSelection), 1},
        {"TimerButtonIDs::HourlyGift", V(TimerButtonIDs::HourlyGift), 0},
        {"TimerButtonIDs::LuckySpinWheel", V(TimerButtonIDs::LuckySpinWheel), 1},
        {"TimerButtonIDs::ShareReward", V(TimerButtonIDs::ShareReward), 2},
    };
    for (const Case& c : cases) {
        // EXPECT lets the loop go on after a mismatch, so one run lists all the members that
        // moved.
        EXPECT_EQ(c.actual, c.stored) << c.member;
    }
    // NeedGameOver runs the other way round from the yes/no pairs of the level data.
    EXPECT_NE(V(NeedGameOver::Yes), V(Cinematics::Yes));
    // The comparison goes through V because these are different enumeration types. Yes is 0 in
    // NeedGameOver but 1 in the other two.
    EXPECT_NE(V(NeedGameOver::Yes), V(LevelManagerEnums::DiableField::Yes));
}

TEST(GameConstants, StartsWithLaunchValuesAndResetRestoresThem) {
    // The fields are static and may have been changed by an earlier test in the same process, so
    // the first round starts from a reset.
    GameConstants::ResetToLaunchValues();
    EXPECT_EQ(GameConstants::currentlySelectedMap, 0);
    EXPECT_EQ(GameConstants::currentlySelectedLevel, 0);
    EXPECT_EQ(GameConstants::currentlySelectedLevelDescription, "Description");
    EXPECT_EQ(GameConstants::currentlySelectedFarmer, 0);
    EXPECT_FALSE(GameConstants::isPlayerWin);
    EXPECT_FALSE(GameConstants::openLevels);

    // Each field gets a value different from its launch value, so one left out of the reset would
    // fail a check below.
    GameConstants::currentlySelectedMap = 2;
    GameConstants::currentlySelectedLevel = 7;
    GameConstants::currentlySelectedLevelDescription = "Harvest the wheat";
    GameConstants::currentlySelectedFarmer = 3;
    GameConstants::isPlayerWin = true;
    GameConstants::openLevels = true;

    // This second reset also leaves the shared fields at their launch values for whichever test
    // runs next.
    GameConstants::ResetToLaunchValues();
    EXPECT_EQ(GameConstants::currentlySelectedMap, 0);
    EXPECT_EQ(GameConstants::currentlySelectedLevel, 0);
    EXPECT_EQ(GameConstants::currentlySelectedLevelDescription, "Description");
    EXPECT_EQ(GameConstants::currentlySelectedFarmer, 0);
    EXPECT_FALSE(GameConstants::isPlayerWin);
    EXPECT_FALSE(GameConstants::openLevels);
}

} // namespace
