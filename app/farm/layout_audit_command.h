#pragma once
// The game's layout audit: every screen and popup of the open scene (the Menu's four screens,
// its popups and their sub-panels, the exit popup, the More Games list and the kits' screens
// that are up; a level's HUD on foot, driving, paused and at each end of the level), in every
// language of the settings, each checked by engine::auditLayout at the window's size.
#include <string>
#include <vector>

namespace engine {
class ScriptRunner;
class ScriptContext;
} // namespace engine

/// The findings of a tour of the open scene, each line led by "[<width>x<height> <language>
/// <screen>]"; empty when the layout is fine. The language is put back as it was.
std::vector<std::string> auditSceneLayout(engine::ScriptContext& ctx);

/// Adds the script command "audit-layout": passes when the tour finds nothing (it prints
/// "layout ok"), fails with the list.
void addLayoutAuditCommand(engine::ScriptRunner& runner);

/// The script `farm --audit-layout` runs: from launch to the Menu, then the tour.
inline constexpr const char* kAuditLayoutScript = "wait 1.5\nexpect-scene Menu\naudit-layout\n";
