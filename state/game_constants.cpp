/*
 * Defines the menu choices and level outcome with their launch values; ResetToLaunchValues repeats
 * the same values, so a changed default has to be changed in both places.
 */
#include "state/game_constants.h"

int GameConstants::currentlySelectedMap = 0;
int GameConstants::currentlySelectedLevel = 0;
std::string GameConstants::currentlySelectedLevelDescription = "Description";
int GameConstants::currentlySelectedFarmer = 0;
bool GameConstants::isPlayerWin = false;
bool GameConstants::openLevels = false;

void GameConstants::ResetToLaunchValues() {
    currentlySelectedMap = 0;
    currentlySelectedLevel = 0;
    currentlySelectedLevelDescription = "Description";
    currentlySelectedFarmer = 0;
    isPlayerWin = false;
    openLevels = false;
}
