#pragma once
// Paying rewards into the live progress record. Each payment is saved at once: a phone may end
// the game behind a page, a share sheet or an advertisement, and a reward that only reached the
// disk with a later save would be lost.
#include <string>

namespace engine {
class World;
}
struct PlayerData;
class MainMenuNavigation;

/// The live record, or null (an error in the log naming `who`, unless `quiet`) when there is no
/// controller. Quiet suits code that runs while the game shuts down.
PlayerData* LiveRecord(engine::World& world, const std::string& who, bool quiet = false);
/// Adds `cash` to playerCash, saves, and refreshes the top bar when `navigation` is given.
void PayCash(engine::World& world, float cash, MainMenuNavigation* navigation, const std::string& who);
/// Saves the live record.
void SaveRecord(engine::World& world);
