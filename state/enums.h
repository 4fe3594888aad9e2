#pragma once

#include <cstdint>

// Enumerations shared between scenes. The integers are stored in authored level data and in the
// save file, so a member's value must never change once a build has shipped.

enum class VehicleType : std::int32_t { Tractor = 0, Harvestor = 1, PickupTruck = 2, Loader = 3, Drone = 4 };

enum class LevelType : std::int32_t { ThirdPerson = 0, Vehicle = 1 };

enum class FieldType : std::int32_t { Wheat = 0, Corn = 1, pumpkin = 2, Watermellon = 3, Mix = 4 };

enum class TimeMode : std::int32_t { UseTime = 0, Unlimited = 1 };

enum class Cinematics : std::int32_t { No = 0, Yes = 1 };

// The level component declares its field switch inside itself; that component lives in another
// folder, so the enumeration sits here in a namespace of the same shape. The component can make
// `LevelManager::DiableField` with `using DiableField = LevelManagerEnums::DiableField;`.
namespace LevelManagerEnums {
enum class DiableField : std::int32_t { No = 0, Yes = 1 };
} // namespace LevelManagerEnums

enum class TaskType : std::int32_t {
    Seeding = 0,
    Milking = 1,
    Egg = 2,
    Vaccine = 3,
    Tree = 4,
    Tomato = 5,
    Watermelon = 6
};

// Yes is 0 here, the reverse of Cinematics and DiableField.
enum class NeedGameOver : std::int32_t { Yes = 0, No = 1 };

enum class HarvesterState : std::int32_t { CutterOff = 0, CutterOn = 1 };

// Stored in the save file (PlayerData.controlsType).
enum class ControlsType : std::int32_t { Buttons = 0, Steering = 1, Tilt = 2 };

// Stored in the save file (PlayerData.quality).
enum class Quality : std::int32_t { Low = 0, Medium = 1, High = 2 };

// The value is also the screen's position in the main menu's screen list.
enum class MenuNames : std::int32_t {
    MAIN_MENU = 0,
    FARMER_SELECTION_MENU = 1,
    MAP_SELECTION = 2,
    LEVEL_SELECTION = 3
};

// The value is also the popup's position in the main menu's popup list; 6 is unused, so that
// list keeps an empty slot there.
enum class PopupNames : std::int32_t {
    SETTINGS = 0,
    DAILY_REWARD = 1,
    GIFT = 2,
    LUCKY_SPIN_WHEEL = 3,
    FREECASH_SOCIAL = 4,
    SHARE_REWARD = 5,
    REWARD_COLLECTOR = 7,
    RATE_US = 8
};

enum class CameraFocus : std::int32_t { StartMenu = 0, FarmerSelection = 1 };

enum class TimerButtonIDs : std::int32_t { HourlyGift = 0, LuckySpinWheel = 1, ShareReward = 2 };
