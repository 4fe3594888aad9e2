#pragma once
#include "platform/core/component.h"
#include "state/player_data.h"

// The first-run contents of the progress record, authored in the splash scene: the starting
// cash, the farmers and the maps with their levels. Read once, on the very first run.
class DataContainerPlayerData : public engine::Component, public DefaultPlayerDataValues {};
