// Ray-cast wheels and ball joints: they simulate with their bodies and survive rebuilds.
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/ball_joint.h"
#include "platform/physics/raycast_vehicle.h"

using namespace physicstest;

namespace {

struct PhysicsLinks : Scene, ::testing::Test {};

} // namespace
