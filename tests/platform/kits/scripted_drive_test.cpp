// A scripted drive repeats exactly: the farmer, a tractor with its trailer and the drone, all on
// the keys a script holds for given times, end in the same poses bit for bit in a fresh world.
#include <cstdint>
#include <cstring>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/kits/character/character_controller.h"
#include "platform/kits/drone/drone_movement.h"
#include "platform/script/script_runner.h"
#include "tests/platform/kits/vehicle_scene.h"
#include "tests/platform/spy.h"

using namespace engine;
using namespace kitstest;

namespace {

// What one run leaves for comparison. The status starts at -1 until the script's own is stored.
// The tractor's position is kept apart from the hash because a hash can't tell whether anything
// moved.
struct Outcome {
    std::uint64_t hash = 0;
    Vec3 tractor{0.0f};
    int status = -1;
};

// FNV-1a over the bytes of every pose.
void mix(std::uint64_t& h, const Transform& t) {
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    // Seven floats lie side by side without padding, so the 28 bytes hashed depend on the pose
    // alone. Comparing bytes is stricter than comparing values: 0.0 and -0.0 are equal as floats
    // but hash differently.
    const float values[] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
    unsigned char bytes[sizeof values];
    std::memcpy(bytes, values, sizeof values);
    for (unsigned char b : bytes)
        h = (h ^ b) * 1099511628211ull;
}

// Builds its own world on each call, so nothing is carried over from one run to the next. The
// objects are created in a fixed order, which has to stay the same for both runs.
Outcome drive(const std::string& script) {
    World world{enginetest::quietSettings()};
    flatGround(world);
    staticBox(world, "Barn", {6, 2, 14}, {6, 4, 6});
    staticBox(world, "Kerb", {-3, 0.1f, 5}, {4, 0.2f, 1});

    CarController& car = tractor(world);
    // The scene helper leaves player input off; without this the script's keys would not reach the
    // tractor.
    car.setPlayerInput(true);
    Trailer& trailer = trailerBehind(world, car);
    trailer.hitch(car);

    Object& farmer = world.createObject("Farmer");
    farmer.transform().setPosition({-8, 0, 0});
    farmer.addComponent<Rigidbody>().setIsKinematic(true);
    auto& capsule = farmer.addComponent<CapsuleCollider>();
    // Half of the 1.8 height, which puts the capsule's bottom at the object's origin, on the
    // ground.
    capsule.setCenter({0, 0.9f, 0});
    capsule.setRadius(0.3f);
    capsule.setHeight(1.8f);
    farmer.addComponent<CharacterController>();

    Object& drone = world.createObject("Drone");
    drone.transform().setPosition({8, 6, -6});
    drone.addComponent<Rigidbody>().setMass(2.0f);
    drone.addComponent<BoxCollider>().setSize({0.8f, 0.2f, 0.8f});
    drone.addComponent<DroneMovement>();

    std::ostringstream sink;
    ScriptRunner runner(world, ScriptRunnerSettings{.out = &sink, .err = &sink});
    Outcome out;
    out.status = runner.runText(script, "drive.script").status;
    std::uint64_t h = 1469598103934665603ull;
    // The order is part of the hash, since each pose is mixed into the result of the one before.
    for (const Transform* t :
         {&car.transform(), &trailer.transform(), &farmer.transform(), &drone.transform()})
        mix(h, *t);
    for (const CarWheel& w : car.wheels)
        mix(h, w.visual->transform());
    out.hash = h;
    out.tractor = car.transform().position();
    return out;
}

TEST(KitsScriptedDrive, RepeatsExactly) {
    const std::string script = "hold W 2\nhold D 1.5\nhold I 0.5\nhold W 1.2\nhold Space 0.3\nhold S 2\n"
                               "hold A 0.7\nhold LeftShift 0.1\nframes 30\n";
    const Outcome first = drive(script);
    // Checked before the hashes, as two runs that both failed early could also match.
    ASSERT_EQ(first.status, kScriptPassed);
    // The tractor starts at the origin, so the length of its position is the distance it ended
    // from there.
    EXPECT_GT(glm::length(first.tractor), 5.0f) << "it did drive";
    const Outcome second = drive(script);
    EXPECT_EQ(first.hash, second.hash);
    // The hash sees a difference of a tenth of a second held.
    const Outcome other = drive("hold W 2\nhold D 1.4\nhold I 0.5\nhold W 1.2\nhold Space 0.3\nhold S 2\n"
                                "hold A 0.7\nhold LeftShift 0.1\nframes 30\n");
    EXPECT_NE(first.hash, other.hash);
}

} // namespace
