#pragma once
// Script commands for the clocks, the application's focus and the kits' desktop backends:
//   clock pass SECONDS      time passes: the wall clock and the boot clock move on
//   clock shift SECONDS     the player sets the wall clock by SECONDS (negative: back)
//   clock reboot            the device restarts: a new boot, the boot clock starts again
//   focus true|false        the application gains or loses the focus (a frame runs)
//   ads load ok|fail|empty  how the next rewarded-ad loads end
//   expect-preference KEY [VALUE]
//                           the stored preferences hold KEY (with that text or whole number)
//   consent ok|update-error|form-error|no-ads
//                           how the consent kit answers (before the game asks it)
// The clock commands need the world on a ManualClock (scripted runs are).
namespace engine {
class ScriptRunner;

void addKitScriptCommands(ScriptRunner& runner);
} // namespace engine
