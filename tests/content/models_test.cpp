/*
 * Spawns models by name into a World and checks them as geometry: bounds, part names, triangle
 * counts, colours and joint angles. The cases share one path: the world's ModelLibrary service
 * finds a model, spawnModel makes an Object of it, and drawnBounds or findModelPart then reads
 * that instance. The pose case also needs a HeadlessRunner, because limbs are compared after
 * frames have run. The ground case calls the height function and the mesh builder directly, with
 * no world at all.
 */
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "content/models/farmer_pose.h"
#include "content/models/model_library.h"
#include "platform/core/runner.h"
#include "platform/core/world.h"
#include "platform/visual/mesh_renderer.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

// The box around everything an instance draws, parts in their places.
void drawnBounds(Object& root, Vec3& min, Vec3& max) {
    // The box starts inside out, so the first renderer found replaces both corners. If nothing is
    // drawn it stays that way, with min above max.
    min = Vec3(1e9f);
    max = Vec3(-1e9f);
    root.world().forEachObject(false, [&](Object& o) {
        // The climb starts at the object itself, so a renderer on the root counts too, while other
        // instances in the same world are left out.
        for (Object* up = &o; up != nullptr; up = up->parentObject())
            if (up == &root) {
                if (const auto* r = o.getComponent<MeshRenderer>()) {
                    Vec3 a, b;
                    r->worldBounds(a, b);
                    min = glm::min(min, a);
                    max = glm::max(max, b);
                }
                break;
            }
        return true;
    });
}

TEST(ModelLibrary, EveryModelBuildsWholeAndStandsOnTheGround) {
    World world(enginetest::quietSettings());
    models::ModelLibrary& library = world.service<models::ModelLibrary>();
    const std::vector<std::string> names = models::modelNames();
    // A lower bound lets models be added freely, yet an empty list cannot make the loop below pass
    // without testing anything.
    EXPECT_GT(names.size(), 60u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Model* model = library.find(name);
        ASSERT_NE(model, nullptr);
        // The streamed message is evaluated only when the check fails, so front() is read only
        // from a list that has an element.
        EXPECT_TRUE(model->errors.empty()) << model->errors.front();
        EXPECT_GT(model->triangleCount(), 10u);
        EXPECT_EQ(model->mesh->validate(), "");
        for (const ModelPart& p : model->parts) {
            // A part may have no mesh of its own, so null is skipped here and is not a failure.
            if (p.mesh != nullptr) {
                EXPECT_EQ(p.mesh->validate(), "") << p.name;
            }
        }
        Object* o = models::spawnModel(world, name);
        ASSERT_NE(o, nullptr);
        Vec3 min, max;
        drawnBounds(*o, min, max);
        if (name != "Ground") {
            // Touches the ground without floating; rocks and mounds may sink into it a little.
            EXPECT_LE(min.y, 0.08f) << "stands on the ground";
            EXPECT_GT(min.y, -0.4f) << "stands on the ground";
            // The sum is twice the centre's offset from x = 0. A model 2 wide may reach 0.25 * 2 +
            // 0.05 = 0.55, which puts its centre at most 0.275 off.
            EXPECT_LT(std::abs(min.x + max.x), 0.25f * (max.x - min.x) + 0.05f) << "centred across";
        }
        world.destroy(*o);
    }
    // Each name was asked for twice, by find and by spawnModel, so an equal count means the second
    // request reused the first build.
    EXPECT_EQ(library.builtCount(), names.size());
    // This must come before the lookups of an unknown name below, which write to the log on
    // purpose.
    EXPECT_FALSE(world.log().contains("error")) << "no model left a shape out";

    EXPECT_EQ(library.find("Combine"), nullptr);
    EXPECT_TRUE(world.log().contains("No model \"Combine\""));
    EXPECT_EQ(models::spawnModel(world, "Combine"), nullptr);
}

TEST(ModelLibrary, MovingPartsAreNamedWhereGameCodeLooksForThem) {
    World world(enginetest::quietSettings());
    // The lists need not be complete: a part missing from a model fails, an extra one does not.
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"Tractor", {"KnuckleFL", "KnuckleFR", "WheelFL", "WheelFR", "WheelRL", "WheelRR"}},
        {"Pickup", {"KnuckleFL", "KnuckleFR", "WheelFL", "WheelFR", "WheelRL", "WheelRR"}},
        {"Harvester", {"Reel", "UnloadingPipe", "KnuckleRL", "KnuckleRR", "WheelFL", "WheelRR"}},
        {"Front Loader", {"Arm", "Bucket", "WheelFL", "WheelRR"}},
        {"Trailer", {"Load", "WheelRL", "WheelRR"}},
        {"Drone", {"Propeller1", "Propeller2", "Propeller3", "Propeller4"}},
        {"Farm Gate", {"Gate"}},
        {"Windmill", {"Sails"}},
        {"Farmer 1", {"Head", "ArmL", "ArmR", "LegL", "LegR"}},
    };
    for (const auto& [name, parts] : expected) {
        Object* o = models::spawnModel(world, name);
        ASSERT_NE(o, nullptr);
        for (const std::string& part : parts)
            EXPECT_NE(findModelPart(*o, part), nullptr) << name << " has " << part;
    }
    // Steering wheels hang from their knuckles, so a knuckle's turn steers its wheel.
    Object* tractor = models::spawnModel(world, "Tractor");
    // Compares pointers within this one instance; the tractor spawned in the loop above has its
    // own knuckles.
    EXPECT_EQ(findModelPart(*tractor, "WheelFL")->parentObject(), findModelPart(*tractor, "KnuckleFL"));
    // The farmer's left arm is on their left: the farmer faces +z, so at -x.
    Object* farmer = models::spawnModel(world, "Farmer 1");
    EXPECT_LT(findModelPart(*farmer, "ArmL")->transform().position().x, 0.0f);
    // Wheels turn about x: a wheel is as wide across x as it is thin.
    Vec3 min, max;
    findModelPart(*tractor, "WheelRR")->getComponent<MeshRenderer>()->worldBounds(min, max);
    EXPECT_LT(max.x - min.x, 0.6f * (max.y - min.y));
}

TEST(ModelLibrary, TheFourFarmersDifferInBuildAndLook) {
    World world(enginetest::quietSettings());
    std::set<int> heights;
    // A set of sets compares whole palettes, whatever the order of the colours or the number of
    // vertices using them.
    std::set<std::set<std::uint32_t>> palettes;
    for (int i = 0; i < models::kFarmerCount; ++i) {
        Object* o = models::spawnModel(world, "Farmer " + std::to_string(i + 1));
        o->transform().setPosition({static_cast<float>(i) * 5.0f, 0, 0});
        Vec3 min, max;
        drawnBounds(*o, min, max);
        const float height = max.y - min.y;
        EXPECT_GT(height, 1.6f);
        EXPECT_LT(height, 2.05f);
        // Rounding to hundredths keeps tiny differences from counting: 1.748 and 1.752 both become
        // 175.
        heights.insert(static_cast<int>(std::lround(height * 100.0f)));
        std::set<std::uint32_t> colours;
        const Model& m = *world.service<models::ModelLibrary>().find("Farmer " + std::to_string(i + 1));
        for (const Color32& c : m.mesh->colors)
            colours.insert(static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 |
                           c.b);
        palettes.insert(colours);
        const ModelPart& head = m.parts[static_cast<std::size_t>(m.findPart("Head"))];
        EXPECT_GT(head.mesh->triangleCount(), 80u) << "a face, hair and headwear, not a ball";
    }
    // Both sizes are written out as 4, so a change of kFarmerCount has to be followed here.
    EXPECT_EQ(heights.size(), 4u);
    EXPECT_EQ(palettes.size(), 4u);
}

TEST(FarmerPose, WalksWithOppositeLimbsAndStandsAtRest) {
    World world(enginetest::quietSettings());
    HeadlessRunner run(world);
    Object* farmer = models::spawnModel(world, "Farmer 2");
    auto& pose = farmer->addComponent<models::FarmerPose>();
    Transform& legL = findModelPart(*farmer, "LegL")->transform();
    Transform& legR = findModelPart(*farmer, "LegR")->transform();
    Transform& armL = findModelPart(*farmer, "ArmL")->transform();
    // The speed has not been set yet, so this checks the pose the component starts with.
    run.frames(30);
    EXPECT_LT(quatAngle(legL.localRotation(), quatIdentity()), 1.0f) << "standing: the legs are straight";

    pose.speed = 1.5f;
    float widest = 0.0f;
    // The legs pass each other during a stride, so only the widest angle over all the frames is
    // kept.
    for (int i = 0; i < 120; ++i) {
        run.frames(1);
        const float apart = quatAngle(legL.localRotation(), legR.localRotation());
        widest = std::max(widest, apart);
        // The left arm swings with the right leg.
        const float legForward = deltaAngle(0.0f, eulerFromQuat(legR.localRotation()).x);
        const float armForward = deltaAngle(0.0f, eulerFromQuat(armL.localRotation()).x);
        // Near upright the signs flip, so small swings are not judged. Beyond 10, a positive
        // product means that leg and arm lean the same way.
        if (std::abs(legForward) > 10.0f) {
            EXPECT_GT(legForward * armForward, 0.0f) << "frame " << i;
        }
    }
    EXPECT_GT(widest, 30.0f) << "a stride";

    // Set in mid-walk, so the legs must also come back together. A NaN in the rotations would fail
    // the check below, since comparing with NaN is false.
    pose.speed = std::nanf("");
    run.frames(60);
    EXPECT_LT(quatAngle(legL.localRotation(), legR.localRotation()), 3.0f) << "a bad speed stands still";
}

TEST(Ground, FlatWhereTheLevelIsPlayedAndHillsOutToTheFog) {
    const models::GroundSpec ground;
    // The factors 0.6 and 0.8 keep the point exactly r from the centre: r = 50 samples (30, 40).
    for (float r : {0.0f, 50.0f, ground.flatRadius - 1.0f})
        EXPECT_EQ(models::groundHeight(ground, r * 0.6f, r * 0.8f), 0.0f) << r;
    float highest = 0.0f;
    for (float a = 0.0f; a < 6.28f; a += 0.1f)
        highest = std::max(highest, models::groundHeight(ground, std::cos(a) * 600.0f, std::sin(a) * 600.0f));
    // The ring of samples may miss the peaks, so 40% of the hill height is enough, while the upper
    // limit leaves 1% for rounding.
    EXPECT_GT(highest, ground.hillHeight * 0.4f);
    EXPECT_LE(highest, ground.hillHeight * 1.01f);
    const Model g = models::ground(ground);
    EXPECT_GE(g.mesh->boundsMax.x, ground.extent * 0.98f);
    for (const Vec3& n : g.mesh->normals)
        ASSERT_GT(n.y, 0.5f) << "every face of the ground looks up";
}

} // namespace
