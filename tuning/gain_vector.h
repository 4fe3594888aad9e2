#pragma once
// The gain vector: 24 floats that fully define a drone's flight controller.
//
//   0 .. 3    altitude loop (yPID): kP, kI, kD, kU
//   4 .. 7    forward and side loops (zPID and xPID, two controllers from the same values)
//   8 .. 11   yaw loop
//   12 .. 15  pitch and roll loops (two controllers from the same values)
//   16 .. 20  constVertVel, constVertAcc, constAxisVel, constAxisAcc, constYawVel
//   21        carried along, not used by the controller
//   22, 23    constHorizVel, constHorizAcc
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/pid.h"

class droneMovementController;

namespace gainVector {

inline constexpr std::size_t count = 24;
inline constexpr std::size_t unused = 21;

/// The controller's built-in gains and loop constants as a gain vector (index 21 is 0): a
/// drone given these flies exactly as one left to its defaults.
std::vector<float> defaults();

/// The six loop controllers of a gain vector, in the order the controller's setKs takes them.
struct Controllers {
    PID y, z, x, pitch, roll, yaw;
};
/// `v` must hold at least `count` values.
Controllers controllersOf(std::span<const float> v);

/// Installs `v` into `dmc`: new loop controllers and the seven loop constants (which switches
/// the controller to them). A vector shorter than `count` is refused (false, `error` set) and
/// nothing changes. `installed` gets copies of the new controllers.
bool install(droneMovementController& dmc, std::span<const float> v, std::string* error = nullptr,
             std::optional<Controllers>* installed = nullptr);

} // namespace gainVector
