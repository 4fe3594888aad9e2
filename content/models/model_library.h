#pragma once
// The game's models, built in code from primitives (platform/visual/mesh_builder.h): every
// model a function, and a library that builds each once per world and places copies in a
// scene. Units are metres, y is up, models face +z and stand on y = 0 at their origin.
//
// Named moving parts (children of the model's object, found with engine::findModelPart):
//   vehicles    WheelFL, WheelFR, WheelRL, WheelRR (pivots at the wheel centres, they roll
//               about their x axis); the front wheels hang from KnuckleFL, KnuckleFR (bare
//               pivots that steer about y; the harvester steers with its rear wheels, so
//               its knuckles are KnuckleRL, KnuckleRR)
//   harvester   Reel (turns about x), UnloadingPipe (swings about y)
//   loader      Arm (lifts about x at its pivot), Arm/Bucket (tips about x)
//   trailer     Load (the heap shown when loaded; hide it for an empty trailer)
//   drone       Propeller1 .. Propeller4 (spin about y)
//   farmers     Head (turns about y at the neck), ArmL, ArmR (at the shoulders), LegL, LegR
//               (at the hips); FarmerPose swings them
//   gate        Gate (swings about y at its hinge, on the post at -x)
//   windmill    Sails (turn about z at the hub)
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/service.h"
#include "platform/visual/model.h"
#include "state/enums.h"

namespace engine {
class Object;
class World;
} // namespace engine

namespace models {

/// Growth stages of a crop, from seeded ground to ripe.
inline constexpr int kCropStages = 4;
inline constexpr int kFarmerCount = 4;

// One function per model. Each builds a new model every call; the library keeps one.
engine::Model farmer(int index);
engine::Model tractor();
engine::Model harvester();
engine::Model pickup();
engine::Model frontLoader();
engine::Model trailer();
engine::Model drone();
/// A 2 x 2 m patch of the crop at `stage` (0 .. kCropStages - 1); Mix holds all four crops.
engine::Model cropPatch(FieldType type, int stage);
/// One ripe plant of the crop standing on its origin (about 1 m across), for fields drawn plant
/// by plant; Mix gives the wheat plant (a mixed field mixes the others by row).
engine::Model cropPlant(FieldType type);
engine::Model tomatoPlant(int stage);
engine::Model fruitTree(int stage);
engine::Model cow();
engine::Model chicken();
engine::Model hayBale();
engine::Model seedCrate();
engine::Model snowBank();
/// Variants 0 .. 2: a broadleaf, a pine, a birch; `far`: the look for far away (see
/// kTreeFarDistance), in fewer faces.
engine::Model tree(int variant, bool far = false);
/// From how far a tree may show its far look, metres.
inline constexpr float kTreeFarDistance = 70.0f;
engine::Model bush(int variant);
engine::Model rock(int variant);
engine::Model barn();
engine::Model silo();
engine::Model farmhouse();
engine::Model greenhouse();
engine::Model shed();
engine::Model garage();
engine::Model stable();
engine::Model windmill();
/// A straight run of fence `length` metres long along +z from the origin; `far`: the look for
/// beyond kFenceFarDistance, in fewer faces.
engine::Model fence(float length, bool far = false);
/// From how far a fence may show its far look, metres.
inline constexpr float kFenceFarDistance = 50.0f;
engine::Model farmGate();
/// A dirt road `length` metres long along +z from the origin, `width` wide.
engine::Model road(float length, float width);
engine::Model pond(float radius);

/// How the ground of a level looks: flat where the level is played, rising into gentle hills
/// beyond, out to a distance the fog hides.
struct GroundSpec {
    /// Metres around the origin kept at height 0 (where the level's colliders are).
    float flatRadius = 140.0f;
    /// How far the ground reaches; keep it beyond the scene's fog end.
    float extent = 1600.0f;
    /// Highest hill, metres.
    float hillHeight = 28.0f;
    engine::Color grass{0.42f, 0.62f, 0.28f, 1.0f};
    engine::Color hills{0.36f, 0.55f, 0.26f, 1.0f};
    unsigned seed = 1;
};
engine::Model ground(const GroundSpec& spec = {});
/// The ground's height at (x, z): 0 inside the flat radius.
float groundHeight(const GroundSpec& spec, float x, float z);

/// The library's names: "Farmer 1" .. "Farmer 4", "Tractor", "Harvester", "Pickup",
/// "Front Loader", "Trailer", "Drone", "<Crop> <stage>" for Wheat, Corn, Pumpkin, Watermelon
/// and Mix (stage 0 .. 3), "<Crop> Plant" for the same five, "Tomato Plant <stage>", "Fruit Tree <stage>",
/// "Cow", "Chicken", "Hay Bale", "Seed Crate", "Snow Bank", "Tree <variant>", "Bush <variant>", "Rock
/// <variant>" (variant 1 .. 3), "Barn", "Silo", "Farmhouse", "Greenhouse", "Shed", "Garage", "Stable",
/// "Windmill", "Fence" (6 m), "Farm Gate", "Road"
/// (40 m by 5 m), "Pond" (8 m across), "Ground".
std::vector<std::string> modelNames();

/// Every model of modelNames(), built once per world on first use.
class ModelLibrary : public engine::Service {
public:
    using Service::Service;

    /// The model of that name, built now if it was not yet; null, with an error in the log
    /// naming it, for a name the library does not know.
    const engine::Model* find(std::string_view name);
    /// Builds every model not built yet (at start, so the first level does not stall).
    void buildAll();
    std::size_t builtCount() const { return m_models.size(); }

private:
    const engine::Model& add(const std::string& name, engine::Model model);

    std::map<std::string, engine::Model, std::less<>> m_models;
};

/// A copy of the library's model `name` under `parent` (a root object when null), as
/// engine::instantiateModel makes it; null, with an error in the log, for an unknown name.
engine::Object* spawnModel(engine::World& world, std::string_view name, engine::Object* parent = nullptr);

} // namespace models
