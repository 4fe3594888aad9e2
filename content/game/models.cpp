#include "content/game/models.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/game/mesh_batch.h"
#include "content/models/farmer_pose.h"
#include "content/models/model_library.h"
#include "platform/core/world.h"
#include "platform/visual/material.h"
#include "platform/visual/mesh_builder.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/model.h"
#include "platform/visual/resources.h"

using engine::Color;
using engine::Object;
using engine::PrimitiveType;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace content::model {

std::shared_ptr<engine::Material> material(engine::World& world, std::string_view name, Color colour) {
    const std::string path = "level/" + std::string(name) + "_mat";
    engine::Resources& resources = world.service<engine::Resources>();
    if (auto found = resources.find<engine::Material>(path))
        return found;
    return resources.addMaterial(path, engine::Material(std::string(name), colour));
}

namespace {

void piece(Object& root, const char* name, PrimitiveType type, Vec3 position, Vec3 scale,
           const std::shared_ptr<engine::Material>& look, Quat rotation = engine::quatIdentity()) {
    Object& o = root.world().createObject(name, &root);
    o.transform().setLocalPosition(position);
    o.transform().setLocalRotation(rotation);
    o.transform().setLocalScale(scale);
    o.addComponent<engine::MeshRenderer>(type).setSharedMaterial(look);
}

// A copy of the library's model under `parent`. The library knows every name asked for here; a
// missing one is the library's fault, so an empty object keeps the scene whole.
Object& libraryModel(Object& parent, std::string_view name) {
    if (Object* made = models::spawnModel(parent.world(), name, &parent))
        return *made;
    return parent.world().createObject(std::string(name), &parent);
}

unsigned seedOf(const std::string& text) {
    unsigned h = 2166136261u;
    for (char c : text)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

} // namespace

void ground(Object& parent, const MapLayout& layout) {
    models::GroundSpec shape;
    // Flat over the whole fenced ground, corners included, where the colliders lie.
    shape.flatRadius = glm::length(layout.size * 0.5f) + 4.0f;
    shape.hillHeight = layout.hillHeight;
    shape.grass = layout.groundColour;
    shape.hills = layout.hillColour.value_or(engine::lerp(layout.groundColour, Color::black(), 0.12f));
    shape.seed = seedOf(layout.scene);
    // Flat where anything stands: its shadows would fall on nothing but itself.
    for (engine::MeshRenderer* r : engine::instantiateModel(parent.world(), models::ground(shape), &parent)
                                       .getComponentsInChildren<engine::MeshRenderer>())
        r->setCastShadows(false);
}

const char* buildingModelName(BuildingKind kind) {
    switch (kind) {
    case BuildingKind::Barn:
        return "Barn";
    case BuildingKind::House:
        return "Farmhouse";
    case BuildingKind::Silo:
        return "Silo";
    case BuildingKind::Shed:
        return "Shed";
    case BuildingKind::Greenhouse:
        return "Greenhouse";
    case BuildingKind::Stable:
        return "Stable";
    case BuildingKind::Garage:
        return "Garage";
    case BuildingKind::Windmill:
        return "Windmill";
    }
    return "Barn";
}

void building(Object& root, BuildingKind kind) {
    libraryModel(root, buildingModelName(kind));
}

void tree(Object& parent, TreeKind kind, Vec3 base, float size) {
    const int variant = kind == TreeKind::Pine ? 1 : 0;
    Object& t = libraryModel(parent, "Tree " + std::to_string(variant + 1));
    // The far looks are shared by every tree of every scene, made once.
    static const std::shared_ptr<const engine::Mesh> far[] = {models::tree(0, true).mesh,
                                                              models::tree(1, true).mesh};
    if (auto* body = t.getComponent<engine::MeshRenderer>())
        body->setFarMesh(far[variant], models::kTreeFarDistance);
    t.transform().setLocalPosition(base);
    t.transform().setLocalScale(Vec3(size));
    // Turned by its place, so the same model does not repeat itself row after row.
    t.transform().setLocalRotation(
        engine::quatAngleAxis(std::fmod(base.x * 37.0f + base.z * 53.0f, 360.0f), engine::axis::up));
}

// A whole field of the library's plants would be hundreds of thousands of faces: the fields
// standing in the scene are drawn cheaper, the standing crops (wheat, corn) as rows with a
// ragged top and the fruit as the library's plants, the whole field one mesh.
namespace {

// A row of standing crop along x, `length` long, `width` deep: a prism whose top goes up and
// down every `tuft` metres between `low` and `high`.
void cropRidge(engine::MeshBuilder& b, float length, float width, float low, float high, float tuft,
               Color colour, Vec3 centre) {
    std::vector<Vec2> outline;
    const int tufts = std::max(1, static_cast<int>(length / tuft));
    const float step = length / static_cast<float>(tufts);
    outline.push_back({length * 0.5f, 0.0f});
    outline.push_back({-length * 0.5f, 0.0f});
    for (int i = 0; i <= tufts * 2; ++i) {
        const float x = -length * 0.5f + step * 0.5f * static_cast<float>(i);
        const float wobble = 0.06f * std::sin(static_cast<float>(i) * 2.3f + centre.z);
        outline.push_back({x, (i % 2 == 0 ? low : high) + wobble});
    }
    b.extrusion(outline, width, colour, engine::place(centre));
}

// A pumpkin or a melon among two leaves, in a few faces: seen from across the map, in fields of
// a hundred or more.
void fieldFruit(engine::MeshBuilder& b, bool pumpkin, Vec3 at, float turn, float size, bool leaf) {
    const engine::Mat4 place = engine::place(at, Vec3(0, turn, 0), Vec3(size));
    // A leaf lying on the ground beside the fruit: one flat face.
    if (leaf)
        b.polygon({{0.05f, 0.04f, -0.25f}, {0.6f, 0.04f, -0.1f}, {0.55f, 0.04f, 0.3f}, {0.1f, 0.04f, 0.25f}},
                  Color{0.3f, 0.58f, 0.22f, 1}, place);
    if (pumpkin) {
        const float r = 0.32f;
        b.lathe({{0.0f, 0.0f}, {r, 0.4f * r}, {r * 0.75f, 0.95f * r}, {0.0f, 1.05f * r}}, 5,
                {0.95f, 0.52f, 0.1f, 1}, place);
    } else {
        b.sphere(0.26f, 5, 3, {0.16f, 0.42f, 0.16f, 1},
                 place * engine::place(Vec3(0, 0.2f, 0), Vec3(0, 0, 90), Vec3(1.0f, 1.4f, 1.0f)));
    }
}

} // namespace

// From how far a field's patch shows its far look, metres.
constexpr float kFieldFarDistance = 60.0f;

void cropField(Object& field, FieldType type, Vec2 size) {
    engine::World& world = field.world();
    const Color soil{0.36f, 0.25f, 0.16f, 1};
    const Color wheat{0.88f, 0.74f, 0.34f, 1};
    const Color wheatDark{0.8f, 0.64f, 0.28f, 1};
    const Color corn{0.34f, 0.58f, 0.2f, 1};
    const Color cob{0.98f, 0.82f, 0.25f, 1};
    const float rowGap = 2.2f;
    const int rows = std::max(1, static_cast<int>((size.y - 1.0f) / rowGap));
    const float length = size.x - 1.0f;
    // In patches of about 20 m a side, each its own mesh, so that a camera (or the shadow map)
    // draws only the patches it sees: a whole field is some four thousand faces.
    constexpr float kPatch = 20.0f;
    const int across = std::max(1, static_cast<int>(std::ceil(size.x / kPatch)));
    const int rowsPerPatch = std::max(1, static_cast<int>(kPatch / rowGap));
    const int deep = (rows + rowsPerPatch - 1) / rowsPerPatch;
    const float patchLength = length / static_cast<float>(across);
    for (int pz = 0; pz < deep; ++pz)
        for (int px = 0; px < across; ++px) {
            // The soil under the patch: the field's whole width and depth, cut where the patches meet.
            const float x0 = -size.x * 0.5f + size.x * static_cast<float>(px) / static_cast<float>(across);
            const float x1 =
                -size.x * 0.5f + size.x * static_cast<float>(px + 1) / static_cast<float>(across);
            const float z0 = pz == 0 ? -size.y * 0.5f
                                     : -size.y * 0.5f + 0.5f + rowGap * static_cast<float>(pz * rowsPerPatch);
            const float z1 =
                pz + 1 == deep ? size.y * 0.5f
                               : -size.y * 0.5f + 0.5f + rowGap * static_cast<float>((pz + 1) * rowsPerPatch);
            // The rows' stretch on this patch.
            const float from = -length * 0.5f + patchLength * static_cast<float>(px);
            const float to = from + patchLength;
            const float middle = (from + to) * 0.5f;
            const auto here = [&](float x) { return x >= from && (x < to || px + 1 == across); };
            // Far away (kFieldFarDistance) the rows have half the tufts, and the cobs, tassels and
            // the fruit's leaves are left out: a few pixels each there.
            const auto patch = [&](bool far) {
                engine::MeshBuilder b("Field " + std::string(fieldTypeName(type)) + " " +
                                      std::to_string(pz * across + px) + (far ? " far" : ""));
                b.box(Vec3(x1 - x0, 0.06f, z1 - z0), soil,
                      engine::place(Vec3((x0 + x1) * 0.5f, 0.03f, (z0 + z1) * 0.5f)));
                const float tufts = far ? 2.0f : 1.0f;
                for (int r = pz * rowsPerPatch; r < std::min(rows, (pz + 1) * rowsPerPatch); ++r) {
                    const float z = -size.y * 0.5f + 0.5f + rowGap * (static_cast<float>(r) + 0.5f);
                    FieldType crop = type;
                    if (type == FieldType::Mix) {
                        const FieldType mixed[] = {FieldType::Wheat, FieldType::Corn, FieldType::Watermellon,
                                                   FieldType::pumpkin};
                        crop = mixed[r % 4];
                    }
                    switch (crop) {
                    case FieldType::Wheat:
                    case FieldType::Mix:
                        cropRidge(b, patchLength, 1.7f, 0.72f, 0.92f, 1.1f * tufts,
                                  r % 2 == 0 ? wheat : wheatDark, Vec3(middle, 0.04f, z));
                        break;
                    case FieldType::Corn: {
                        cropRidge(b, patchLength, 1.1f, 1.6f, 2.0f, 1.2f * tufts, corn,
                                  Vec3(middle, 0.04f, z));
                        if (far)
                            break;
                        // Cobs on the row's sides, and tassels over it.
                        int k = 0;
                        for (float x = -length * 0.5f + 0.8f; x < length * 0.5f - 0.4f; x += 3.4f, ++k) {
                            if (!here(x))
                                continue;
                            const float side = k % 2 == 0 ? 1.0f : -1.0f;
                            b.cone(0.08f, 0.03f, 0.32f, 4, cob,
                                   engine::place(Vec3(x, 1.1f, z + side * 0.56f), Vec3(side * 25.0f, 0, 0)));
                            b.cone(0.0f, 0.07f, 0.25f, 3, Color{0.9f, 0.78f, 0.42f, 1},
                                   engine::place(Vec3(x + 1.7f, 2.1f, z)));
                        }
                        break;
                    }
                    case FieldType::pumpkin:
                    case FieldType::Watermellon: {
                        const int count = std::max(1, static_cast<int>(length / 2.4f));
                        for (int i = 0; i < count; ++i) {
                            const float x = -length * 0.5f + 2.4f * (static_cast<float>(i) + 0.5f);
                            if (!here(x))
                                continue;
                            // A little wobble so the rows do not look stamped.
                            const float jitter = 0.3f * std::sin(static_cast<float>(i * 7 + r * 13));
                            fieldFruit(b, crop == FieldType::pumpkin, Vec3(x + jitter, 0.05f, z + jitter),
                                       40.0f * static_cast<float>(i * 5 + r), 1.0f + 0.3f * std::fabs(jitter),
                                       !far);
                        }
                        break;
                    }
                    }
                }
                return b.build();
            };
            Object& plants = world.createObject("Plants " + std::to_string(pz * across + px + 1), &field);
            auto& renderer = plants.addComponent<engine::MeshRenderer>();
            renderer.setMesh(patch(false));
            renderer.setFarMesh(patch(true), kFieldFarDistance);
        }
}

void fence(Object& parent, Vec2 from, Vec2 to) {
    const Vec2 d = to - from;
    const float length = glm::length(d);
    if (length <= 0.0f)
        return;
    // In pieces of a few posts, so that the static batches of the ground's patches take them
    // and a camera draws only the pieces it sees.
    constexpr float kPiece = 24.0f;
    const int pieces = std::max(1, static_cast<int>(std::ceil(length / kPiece)));
    const engine::Model piece = models::fence(length / static_cast<float>(pieces));
    const std::shared_ptr<const engine::Mesh> far =
        models::fence(length / static_cast<float>(pieces), true).mesh;
    const Vec2 step = d / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) {
        Object& f = engine::instantiateModel(parent.world(), piece, &parent);
        if (auto* body = f.getComponent<engine::MeshRenderer>())
            body->setFarMesh(far, models::kFenceFarDistance);
        const Vec2 start = from + step * static_cast<float>(i);
        f.transform().setLocalPosition(Vec3(start.x, 0.0f, start.y));
        f.transform().setLocalRotation(engine::quatLookRotation(Vec3(d.x, 0.0f, d.y)));
    }
}

void road(Object& parent, const RoadLayout& road) {
    const Vec2 d = road.to - road.from;
    const float length = glm::length(d);
    if (length <= 0.0f)
        return;
    const Vec2 along = d / length;
    // Longer by the width, so that roads meeting at a corner leave no notch.
    const Vec2 start = road.from - along * (road.width * 0.5f);
    Object& r =
        engine::instantiateModel(parent.world(), models::road(length + road.width, road.width), &parent);
    r.transform().setLocalPosition(Vec3(start.x, 0.0f, start.y));
    r.transform().setLocalRotation(engine::quatLookRotation(Vec3(along.x, 0.0f, along.y)));
    for (engine::MeshRenderer* m : r.getComponentsInChildren<engine::MeshRenderer>())
        m->setCastShadows(false);
}

void water(Object& parent, const WaterLayout& water) {
    piece(parent, "Water", PrimitiveType::Cube, Vec3(water.at.x, 0.03f, water.at.y),
          Vec3(water.size.x, 0.04f, water.size.y),
          material(parent.world(), "water", {0.25f, 0.5f, 0.75f, 1}));
}

Object& farmer(Object& root, int index) {
    Object& made = libraryModel(
        root,
        "Farmer " + std::to_string(
                        ((index % models::kFarmerCount) + models::kFarmerCount) % models::kFarmerCount + 1));
    made.addComponent<models::FarmerPose>();
    return made;
}

void seedBucket(Object& root) {
    piece(root, "Bucket", PrimitiveType::Cylinder, Vec3(0), Vec3(0.22f, 0.12f, 0.22f),
          material(root.world(), "bucket", {0.75f, 0.75f, 0.8f, 1}));
}

void wateringCan(Object& root) {
    const auto green = material(root.world(), "watering_can", {0.25f, 0.55f, 0.3f, 1});
    piece(root, "Can", PrimitiveType::Cylinder, Vec3(0), Vec3(0.2f, 0.12f, 0.2f), green);
    piece(root, "Spout", PrimitiveType::Cube, Vec3(0, 0.05f, 0.18f), Vec3(0.04f, 0.04f, 0.25f), green,
          engine::quatAngleAxis(-30.0f, engine::axis::right));
}

void axe(Object& root) {
    piece(root, "Handle", PrimitiveType::Cube, Vec3(0, 0.2f, 0), Vec3(0.04f, 0.6f, 0.04f),
          material(root.world(), "fence_wood", {0.55f, 0.4f, 0.25f, 1}));
    piece(root, "Blade", PrimitiveType::Cube, Vec3(0, 0.45f, 0.07f), Vec3(0.03f, 0.14f, 0.16f),
          material(root.world(), "metal", {0.72f, 0.74f, 0.76f, 1}));
}

void melon(Object& root) {
    piece(root, "Melon", PrimitiveType::Sphere, Vec3(0), Vec3(0.35f, 0.28f, 0.28f),
          material(root.world(), "watermelon", {0.18f, 0.45f, 0.18f, 1}));
}

Object& tractor(Object& root) {
    return libraryModel(root, "Tractor");
}

Object& harvester(Object& root) {
    return libraryModel(root, "Harvester");
}

Object& pickup(Object& root) {
    return libraryModel(root, "Pickup");
}

Object& loader(Object& root) {
    return libraryModel(root, "Front Loader");
}

Object& trailer(Object& root) {
    return libraryModel(root, "Trailer");
}

Object& drone(Object& root) {
    return libraryModel(root, "Drone");
}

void droneLoad(Object& root, int index) {
    engine::World& world = root.world();
    switch (index) {
    case 0:
        piece(root, "Sack", PrimitiveType::Sphere, Vec3(0, -0.35f, 0), Vec3(0.35f, 0.3f, 0.3f),
              material(world, "sack", {0.8f, 0.7f, 0.5f, 1}));
        break;
    case 1:
        piece(root, "Tank", PrimitiveType::Cylinder, Vec3(0, -0.35f, 0), Vec3(0.3f, 0.15f, 0.3f),
              material(world, "tank", {0.3f, 0.6f, 0.85f, 1}));
        break;
    case 2:
        melon(root);
        root.transform().setLocalPosition(Vec3(0, -0.35f, 0));
        break;
    case 3: {
        auto warn = material(world, "warning_light", {1.0f, 0.3f, 0.1f, 1});
        warn->setColor("_EmissionColor", {0.8f, 0.2f, 0.0f, 1});
        piece(root, "Light", PrimitiveType::Sphere, Vec3(0, 0.15f, 0), Vec3(0.12f), warn);
        break;
    }
    default:
        libraryModel(root, "Seed Crate").transform().setLocalPosition(Vec3(0, -0.9f, 0));
        break;
    }
}

Object& goods(Object& parent, std::string_view name) {
    return libraryModel(parent, name);
}

void siteMarker(Object& root) {
    engine::World& world = root.world();
    auto glow = material(world, "site_glow", {1.0f, 0.85f, 0.2f, 0.22f});
    glow->setColor("_EmissionColor", {0.6f, 0.45f, 0.05f, 1});
    auto ring = material(world, "site_ring", {1.0f, 0.8f, 0.15f, 1});
    ring->setColor("_EmissionColor", {0.5f, 0.35f, 0.0f, 1});
    // A ring of short bars lying on the ground round the spot, and the column of light over it.
    MeshBatch bars;
    constexpr int kBars = 16;
    constexpr float kRadius = 2.2f;
    for (int i = 0; i < kBars; ++i) {
        const Quat turn = engine::quatAngleAxis(360.0f * static_cast<float>(i) / kBars, engine::axis::up);
        bars.add(PrimitiveType::Cube, ring, turn * Vec3(0, 0.05f, kRadius), Vec3(0.8f, 0.06f, 0.25f), turn);
    }
    bars.build(root, "Ring");
    piece(root, "Column", PrimitiveType::Cylinder, Vec3(0, 10.0f, 0), Vec3(0.9f, 10.0f, 0.9f), glow);
}

} // namespace content::model
