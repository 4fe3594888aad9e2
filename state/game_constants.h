#pragma once

#include <string>

// The game context: the menu choices and the outcome of a level, carried across scene changes.
// Process-wide, never saved; every member starts at its launch value and keeps the last value
// written until the process ends (changing scene does not reset it).
class GameConstants {
public:
    GameConstants() = delete;

    static int currentlySelectedMap;
    // Position of the chosen level within the chosen map; the level loader loads the one numbered
    // one higher.
    static int currentlySelectedLevel;
    static std::string currentlySelectedLevelDescription;
    static int currentlySelectedFarmer;
    // Never cleared when a level starts: it keeps the last value set.
    static bool isPlayerWin;
    // True makes the main menu open on level selection.
    static bool openLevels;

    // Puts every member back to its launch value. For tests, which run many "launches" in one
    // process; the game itself never calls it.
    static void ResetToLaunchValues();
};
