#include "content/game/models.h"

#include <cmath>
#include <string>

#include "content/game/mesh_batch.h"
#include "platform/core/world.h"
#include "platform/visual/material.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/resources.h"

using engine::Color;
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

void piece(engine::Object& root, const char* name, PrimitiveType type, Vec3 position, Vec3 scale,
           const std::shared_ptr<engine::Material>& look, Quat rotation = engine::quatIdentity()) {
    engine::Object& o = root.world().createObject(name, &root);
    o.transform().setLocalPosition(position);
    o.transform().setLocalRotation(rotation);
    o.transform().setLocalScale(scale);
    o.addComponent<engine::MeshRenderer>(type).setSharedMaterial(look);
}

// A gable roof over walls of width w and depth d whose top is at height y: a box turned 45°
// about the ridge and squashed to `rise`, its lower half hidden in the walls.
void roof(MeshBatch& batch, const std::shared_ptr<engine::Material>& look, float w, float d, float y,
          float rise, float overhang) {
    const float half = w * 0.5f + overhang;
    engine::Mat4 m = placement(Vec3(0.0f, y, 0.0f), engine::quatIdentity(), Vec3(half, rise, 1.0f));
    m *= placement(Vec3(0.0f), engine::quatAngleAxis(45.0f, engine::axis::forward),
                   Vec3(std::sqrt(2.0f), std::sqrt(2.0f), d + overhang * 2.0f));
    batch.add(PrimitiveType::Cube, look, m);
}

} // namespace

void building(engine::Object& root, BuildingKind kind) {
    engine::World& world = root.world();
    const Vec3 s = buildingSize(kind);
    const auto wood = material(world, "barn_red", {0.68f, 0.16f, 0.12f, 1});
    const auto white = material(world, "wall_white", {0.92f, 0.9f, 0.84f, 1});
    const auto roofGrey = material(world, "roof_grey", {0.32f, 0.32f, 0.36f, 1});
    const auto roofRed = material(world, "roof_red", {0.55f, 0.2f, 0.15f, 1});
    const auto metal = material(world, "metal", {0.72f, 0.74f, 0.76f, 1});
    const auto door = material(world, "door", {0.3f, 0.2f, 0.12f, 1});
    const auto glass = material(world, "glass", {0.75f, 0.9f, 0.95f, 0.55f});
    MeshBatch batch;
    switch (kind) {
    case BuildingKind::Barn:
    case BuildingKind::Stable: {
        const float wall = s.y * (kind == BuildingKind::Barn ? 0.6f : 0.65f);
        batch.add(PrimitiveType::Cube, wood, Vec3(0, wall * 0.5f, 0), Vec3(s.x, wall, s.z));
        roof(batch, roofGrey, s.x, s.z, wall, s.y - wall, 0.4f);
        // Doors on the front and a white trim, so the front reads from afar.
        batch.add(PrimitiveType::Cube, door, Vec3(0, wall * 0.35f, s.z * 0.5f + 0.05f),
                  Vec3(s.x * 0.35f, wall * 0.7f, 0.1f));
        batch.add(PrimitiveType::Cube, white, Vec3(0, wall * 0.72f, s.z * 0.5f + 0.06f),
                  Vec3(s.x * 0.4f, 0.25f, 0.1f));
        break;
    }
    case BuildingKind::House: {
        const float wall = s.y * 0.55f;
        batch.add(PrimitiveType::Cube, white, Vec3(0, wall * 0.5f, 0), Vec3(s.x, wall, s.z));
        roof(batch, roofRed, s.z, s.x, wall, s.y - wall, 0.5f);
        batch.add(PrimitiveType::Cube, door, Vec3(0, 1.1f, s.z * 0.5f + 0.05f), Vec3(1.2f, 2.2f, 0.1f));
        for (float x : {-s.x * 0.3f, s.x * 0.3f})
            batch.add(PrimitiveType::Cube, glass, Vec3(x, wall * 0.6f, s.z * 0.5f + 0.05f),
                      Vec3(1.4f, 1.2f, 0.1f));
        batch.add(PrimitiveType::Cube, roofGrey, Vec3(s.x * 0.3f, s.y - 0.5f, 0), Vec3(0.8f, 2.0f, 0.8f));
        break;
    }
    case BuildingKind::Silo:
        batch.add(PrimitiveType::Cylinder, metal, Vec3(0, s.y * 0.45f, 0), Vec3(s.x, s.y * 0.45f, s.z));
        batch.add(PrimitiveType::Sphere, metal, Vec3(0, s.y * 0.9f, 0), Vec3(s.x, s.y * 0.2f, s.z));
        break;
    case BuildingKind::Shed:
    case BuildingKind::Garage: {
        const float wall = s.y * 0.8f;
        batch.add(PrimitiveType::Cube, kind == BuildingKind::Shed ? wood : white, Vec3(0, wall * 0.5f, 0),
                  Vec3(s.x, wall, s.z));
        roof(batch, roofGrey, s.x, s.z, wall, s.y - wall, 0.3f);
        batch.add(PrimitiveType::Cube, kind == BuildingKind::Shed ? door : metal,
                  Vec3(0, wall * 0.4f, s.z * 0.5f + 0.05f), Vec3(s.x * 0.6f, wall * 0.8f, 0.1f));
        break;
    }
    case BuildingKind::Greenhouse:
        batch.add(PrimitiveType::Cube, glass, Vec3(0, s.y * 0.35f, 0), Vec3(s.x, s.y * 0.7f, s.z));
        roof(batch, glass, s.x, s.z, s.y * 0.7f, s.y * 0.3f, 0.0f);
        batch.add(PrimitiveType::Cube, white, Vec3(0, 0.15f, 0), Vec3(s.x + 0.2f, 0.3f, s.z + 0.2f));
        break;
    case BuildingKind::Windmill: {
        batch.add(PrimitiveType::Cylinder, white, Vec3(0, s.y * 0.4f, 0), Vec3(s.x, s.y * 0.4f, s.z));
        batch.add(PrimitiveType::Sphere, roofRed, Vec3(0, s.y * 0.8f, 0),
                  Vec3(s.x * 0.9f, s.x * 0.7f, s.z * 0.9f));
        for (int blade = 0; blade < 4; ++blade)
            batch.add(
                PrimitiveType::Cube, white, Vec3(0, s.y * 0.8f, s.z * 0.5f + 0.4f),
                Vec3(0.6f, s.y * 0.8f, 0.1f),
                engine::quatAngleAxis(45.0f + 90.0f * static_cast<float>(blade), engine::axis::forward));
        break;
    }
    }
    batch.build(root, "Model");
}

void tree(MeshBatch& batch, engine::World& world, TreeKind kind, Vec3 base, float size) {
    const auto bark = material(world, "bark", {0.4f, 0.27f, 0.16f, 1});
    if (kind == TreeKind::Pine) {
        const auto needles = material(world, "pine", {0.15f, 0.35f, 0.25f, 1});
        const auto snow = material(world, "snow_cap", {0.93f, 0.95f, 0.98f, 1});
        batch.add(PrimitiveType::Cylinder, bark, base + Vec3(0, 1.0f * size, 0),
                  Vec3(0.5f, 1.0f, 0.5f) * size);
        // Three cones of shrinking boxes turned about the trunk make a fir's tiers.
        for (int tier = 0; tier < 3; ++tier) {
            const float t = static_cast<float>(tier);
            const float width = (3.6f - t * 1.0f) * size;
            const Vec3 at = base + Vec3(0, (2.4f + t * 1.6f) * size, 0);
            batch.add(PrimitiveType::Cube, needles, at, Vec3(width, 1.6f * size, width),
                      engine::quatAngleAxis(45.0f * t, engine::axis::up));
        }
        batch.add(PrimitiveType::Cube, snow, base + Vec3(0, 6.4f * size, 0), Vec3(1.0f, 0.5f, 1.0f) * size);
        return;
    }
    const auto leaves = material(world, "leaves", {0.22f, 0.5f, 0.2f, 1});
    batch.add(PrimitiveType::Cylinder, bark, base + Vec3(0, 1.5f * size, 0), Vec3(0.5f, 1.5f, 0.5f) * size);
    batch.add(PrimitiveType::Sphere, leaves, base + Vec3(0, 4.2f * size, 0), Vec3(4.2f, 3.6f, 4.2f) * size);
}

void cropRows(MeshBatch& batch, engine::World& world, FieldType type, Vec2 size) {
    const auto soil = material(world, "soil", {0.36f, 0.25f, 0.16f, 1});
    batch.add(PrimitiveType::Cube, soil, Vec3(0, 0.03f, 0), Vec3(size.x, 0.06f, size.y));
    struct Crop {
        const char* name;
        Color colour;
        Vec3 plant; // one plant's size
        float spacing;
        PrimitiveType shape;
    };
    const Crop wheat{"wheat", {0.86f, 0.74f, 0.32f, 1}, {0.8f, 0.9f, 0.0f}, 0.0f, PrimitiveType::Cube};
    const Crop corn{"corn", {0.36f, 0.62f, 0.18f, 1}, {0.7f, 2.0f, 0.0f}, 0.0f, PrimitiveType::Cube};
    const Crop pumpkin{"pumpkin", {0.92f, 0.5f, 0.1f, 1}, {0.9f, 0.6f, 0.9f}, 2.0f, PrimitiveType::Sphere};
    const Crop melon{"watermelon", {0.18f, 0.45f, 0.18f, 1}, {1.0f, 0.6f, 0.7f}, 2.2f, PrimitiveType::Sphere};
    const float rowGap = 1.6f;
    const int rows = std::max(1, static_cast<int>((size.y - 1.0f) / rowGap));
    for (int r = 0; r < rows; ++r) {
        const float z = -size.y * 0.5f + 0.5f + rowGap * (static_cast<float>(r) + 0.5f);
        const Crop* crop = &wheat;
        switch (type) {
        case FieldType::Wheat:
            crop = &wheat;
            break;
        case FieldType::Corn:
            crop = &corn;
            break;
        case FieldType::pumpkin:
            crop = &pumpkin;
            break;
        case FieldType::Watermellon:
            crop = &melon;
            break;
        case FieldType::Mix: {
            const Crop* mix[] = {&wheat, &corn, &melon};
            crop = mix[r % 3];
            break;
        }
        }
        const auto look = material(world, crop->name, crop->colour);
        if (crop->spacing <= 0.0f) {
            // Standing crops: one long ridge per row.
            batch.add(crop->shape, look, Vec3(0, crop->plant.y * 0.5f, z),
                      Vec3(size.x - 1.0f, crop->plant.y, crop->plant.x));
            continue;
        }
        const int count = std::max(1, static_cast<int>((size.x - 1.0f) / crop->spacing));
        for (int i = 0; i < count; ++i) {
            const float x = -size.x * 0.5f + 0.5f + crop->spacing * (static_cast<float>(i) + 0.5f);
            // A little wobble so the rows do not look stamped.
            const float jitter = 0.25f * std::sin(static_cast<float>(i * 7 + r * 13));
            batch.add(crop->shape, look, Vec3(x + jitter, crop->plant.y * 0.4f, z + jitter), crop->plant);
        }
    }
}

void fence(MeshBatch& batch, engine::World& world, Vec2 from, Vec2 to) {
    const auto wood = material(world, "fence_wood", {0.55f, 0.4f, 0.25f, 1});
    const Vec2 d = to - from;
    const float length = glm::length(d);
    if (length <= 0.0f)
        return;
    const Quat turn = engine::quatLookRotation(Vec3(d.x, 0.0f, d.y));
    const Vec3 mid(from.x + d.x * 0.5f, 0.0f, from.y + d.y * 0.5f);
    for (float h : {0.5f, 1.0f})
        batch.add(PrimitiveType::Cube, wood,
                  placement(mid + Vec3(0, h, 0), turn, Vec3(0.08f, 0.12f, length)));
    const int posts = std::max(1, static_cast<int>(length / 3.0f));
    for (int i = 0; i <= posts; ++i) {
        const Vec2 p = from + d * (static_cast<float>(i) / static_cast<float>(posts));
        batch.add(PrimitiveType::Cube, wood, Vec3(p.x, 0.6f, p.y), Vec3(0.16f, 1.2f, 0.16f));
    }
}

void road(MeshBatch& batch, engine::World& world, const RoadLayout& road, int layer) {
    const auto asphalt = material(world, "road", {0.5f, 0.46f, 0.4f, 1});
    const Vec2 d = road.to - road.from;
    const float length = glm::length(d);
    const Quat turn = engine::quatLookRotation(Vec3(d.x, 0.0f, d.y));
    const Vec3 mid(road.from.x + d.x * 0.5f, 0.02f + 0.004f * static_cast<float>(layer % 5),
                   road.from.y + d.y * 0.5f);
    // Longer by the width, so that roads meeting at a corner leave no notch.
    batch.add(PrimitiveType::Cube, asphalt,
              placement(mid, turn, Vec3(road.width, 0.02f, length + road.width)));
}

void hill(MeshBatch& batch, const HillLayout& hill, const std::shared_ptr<engine::Material>& look) {
    batch.add(PrimitiveType::Sphere, look, Vec3(hill.at.x, 0.0f, hill.at.y),
              Vec3(hill.radius * 2.0f, hill.height * 2.0f, hill.radius * 2.0f));
}

void water(MeshBatch& batch, engine::World& world, const WaterLayout& water) {
    const auto look = material(world, "water", {0.25f, 0.5f, 0.75f, 1});
    batch.add(PrimitiveType::Cube, look, Vec3(water.at.x, -0.02f, water.at.y),
              Vec3(water.size.x, 0.04f, water.size.y));
}

void siteMarker(engine::Object& root) {
    engine::World& world = root.world();
    auto glow = material(world, "site_glow", {1.0f, 0.85f, 0.2f, 0.3f});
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
    piece(root, "Column", PrimitiveType::Cylinder, Vec3(0, 10.0f, 0), Vec3(1.2f, 10.0f, 1.2f), glow);
}

} // namespace content::model

namespace content::model {

namespace {

const Color kShirts[] = {
    {0.8f, 0.2f, 0.2f, 1}, {0.2f, 0.45f, 0.8f, 1}, {0.25f, 0.6f, 0.3f, 1}, {0.85f, 0.6f, 0.2f, 1}};
const Color kHats[] = {
    {0.9f, 0.8f, 0.45f, 1}, {0.35f, 0.25f, 0.15f, 1}, {0.9f, 0.9f, 0.85f, 1}, {0.2f, 0.2f, 0.25f, 1}};

std::string numbered(const char* name, int index) {
    return std::string(name) + "_" + std::to_string(index);
}

} // namespace

void farmer(engine::Object& root, int index) {
    engine::World& world = root.world();
    const int i = ((index % 4) + 4) % 4;
    const auto skin = material(world, "farmer_skin", {0.93f, 0.76f, 0.62f, 1});
    const auto denim = material(world, "farmer_denim", {0.2f, 0.28f, 0.45f, 1});
    const auto boots = material(world, "farmer_boots", {0.25f, 0.17f, 0.1f, 1});
    MeshBatch body;
    body.add(PrimitiveType::Cube, boots, Vec3(0, 0.08f, 0.03f), Vec3(0.36f, 0.16f, 0.3f));
    body.add(PrimitiveType::Cube, denim, Vec3(0, 0.5f, 0), Vec3(0.34f, 0.7f, 0.22f));
    body.add(PrimitiveType::Capsule, material(world, numbered("farmer_shirt", i), kShirts[i]),
             Vec3(0, 1.17f, 0), Vec3(0.46f, 0.3f, 0.3f));
    for (float x : {-0.29f, 0.29f})
        body.add(PrimitiveType::Capsule, material(world, numbered("farmer_shirt", i), kShirts[i]),
                 Vec3(x, 1.12f, 0), Vec3(0.12f, 0.28f, 0.12f));
    body.build(root, "Body");
    engine::Object& head = root.world().createObject("Head", &root);
    head.transform().setLocalPosition(Vec3(0, 1.6f, 0));
    MeshBatch face;
    face.add(PrimitiveType::Sphere, skin, Vec3(0, 0.05f, 0), Vec3(0.28f));
    face.add(PrimitiveType::Cylinder, material(world, numbered("farmer_hat", i), kHats[i]), Vec3(0, 0.2f, 0),
             Vec3(0.44f, 0.03f, 0.44f));
    face.add(PrimitiveType::Cylinder, material(world, numbered("farmer_hat", i), kHats[i]), Vec3(0, 0.28f, 0),
             Vec3(0.26f, 0.09f, 0.26f));
    face.build(head, "Face");
}

void seedBucket(engine::Object& root) {
    piece(root, "Bucket", PrimitiveType::Cylinder, Vec3(0), Vec3(0.22f, 0.12f, 0.22f),
          material(root.world(), "bucket", {0.75f, 0.75f, 0.8f, 1}));
}

void wateringCan(engine::Object& root) {
    const auto green = material(root.world(), "watering_can", {0.25f, 0.55f, 0.3f, 1});
    piece(root, "Can", PrimitiveType::Cylinder, Vec3(0), Vec3(0.2f, 0.12f, 0.2f), green);
    piece(root, "Spout", PrimitiveType::Cube, Vec3(0, 0.05f, 0.18f), Vec3(0.04f, 0.04f, 0.25f), green,
          engine::quatAngleAxis(-30.0f, engine::axis::right));
}

void axe(engine::Object& root) {
    piece(root, "Handle", PrimitiveType::Cube, Vec3(0, 0.2f, 0), Vec3(0.04f, 0.6f, 0.04f),
          material(root.world(), "fence_wood", {0.55f, 0.4f, 0.25f, 1}));
    piece(root, "Blade", PrimitiveType::Cube, Vec3(0, 0.45f, 0.07f), Vec3(0.03f, 0.14f, 0.16f),
          material(root.world(), "metal", {0.72f, 0.74f, 0.76f, 1}));
}

void melon(engine::Object& root) {
    piece(root, "Melon", PrimitiveType::Sphere, Vec3(0), Vec3(0.35f, 0.28f, 0.28f),
          material(root.world(), "watermelon", {0.18f, 0.45f, 0.18f, 1}));
}

namespace {

// A body of boxes in one material each, for the vehicles.
struct Box {
    Vec3 at;
    Vec3 size;
    const char* look;
};

void boxes(engine::Object& root, std::initializer_list<Box> parts) {
    engine::World& world = root.world();
    auto look = [&](const char* name) {
        struct Paint {
            const char* name;
            Color colour;
        };
        static const Paint paints[] = {
            {"tractor_green", {0.2f, 0.55f, 0.2f, 1}}, {"harvester_yellow", {0.92f, 0.75f, 0.15f, 1}},
            {"pickup_blue", {0.2f, 0.4f, 0.75f, 1}},   {"loader_orange", {0.92f, 0.5f, 0.12f, 1}},
            {"cab_glass", {0.6f, 0.8f, 0.9f, 0.6f}},   {"dark_metal", {0.2f, 0.2f, 0.22f, 1}},
            {"metal", {0.72f, 0.74f, 0.76f, 1}},       {"trailer_red", {0.7f, 0.2f, 0.15f, 1}},
            {"drone_white", {0.92f, 0.93f, 0.95f, 1}}, {"light_red", {1.0f, 0.2f, 0.15f, 1}},
        };
        for (const Paint& p : paints)
            if (std::string_view(p.name) == name)
                return material(world, p.name, p.colour);
        return material(world, name, Color::white());
    };
    MeshBatch batch;
    for (const Box& b : parts)
        batch.add(PrimitiveType::Cube, look(b.look), b.at, b.size);
    batch.build(root, "Body");
}

} // namespace

void tractor(engine::Object& root) {
    boxes(root, {
                    {{0, 1.0f, 0.3f}, {1.2f, 0.8f, 2.6f}, "tractor_green"},
                    {{0, 1.05f, 1.55f}, {1.0f, 0.7f, 0.3f}, "dark_metal"},
                    {{0, 1.45f, -0.7f}, {1.5f, 0.15f, 1.3f}, "tractor_green"},
                    {{0, 2.05f, -0.7f}, {1.4f, 1.1f, 1.2f}, "cab_glass"},
                    {{0, 2.65f, -0.7f}, {1.6f, 0.1f, 1.4f}, "tractor_green"},
                    {{0.35f, 1.85f, 1.0f}, {0.1f, 0.7f, 0.1f}, "dark_metal"},
                });
}

void harvester(engine::Object& root) {
    boxes(root, {
                    {{0, 1.6f, -0.4f}, {2.6f, 1.8f, 5.0f}, "harvester_yellow"},
                    {{0, 3.0f, 1.2f}, {1.8f, 1.4f, 1.6f}, "cab_glass"},
                    {{0, 3.75f, 1.2f}, {2.0f, 0.1f, 1.8f}, "harvester_yellow"},
                    {{0, 2.8f, -2.2f}, {2.2f, 1.2f, 2.0f}, "harvester_yellow"},
                    {{1.6f, 3.2f, -1.0f}, {0.4f, 0.4f, 3.0f}, "dark_metal"},
                    {{0, 1.0f, 3.2f}, {5.0f, 0.6f, 0.9f}, "metal"},
                });
}

void pickup(engine::Object& root) {
    boxes(root, {
                    {{0, 0.85f, 0}, {1.9f, 0.6f, 4.6f}, "pickup_blue"},
                    {{0, 1.45f, 0.5f}, {1.8f, 0.7f, 1.8f}, "cab_glass"},
                    {{0, 1.85f, 0.5f}, {1.85f, 0.1f, 1.8f}, "pickup_blue"},
                    {{0, 1.3f, -1.5f}, {1.9f, 0.3f, 1.6f}, "pickup_blue"},
                    {{0, 0.7f, 2.35f}, {1.7f, 0.3f, 0.1f}, "metal"},
                });
}

void trailer(engine::Object& root) {
    boxes(root, {
                    {{0, 0.9f, 0}, {2.0f, 0.2f, 3.2f}, "trailer_red"},
                    {{0, 1.2f, 1.55f}, {2.0f, 0.5f, 0.1f}, "trailer_red"},
                    {{0, 1.2f, -1.55f}, {2.0f, 0.5f, 0.1f}, "trailer_red"},
                    {{0.95f, 1.2f, 0}, {0.1f, 0.5f, 3.2f}, "trailer_red"},
                    {{-0.95f, 1.2f, 0}, {0.1f, 0.5f, 3.2f}, "trailer_red"},
                    {{0, 0.7f, 2.0f}, {0.15f, 0.15f, 1.0f}, "dark_metal"},
                });
}

void trailerLoad(engine::Object& root) {
    piece(root, "Grain", PrimitiveType::Sphere, Vec3(0, 1.3f, 0), Vec3(1.8f, 0.8f, 3.0f),
          material(root.world(), "wheat", {0.86f, 0.74f, 0.32f, 1}));
}

void loader(engine::Object& root) {
    boxes(root, {
                    {{0, 1.0f, -0.3f}, {1.8f, 1.0f, 3.0f}, "loader_orange"},
                    {{0, 2.1f, -0.6f}, {1.4f, 1.2f, 1.3f}, "cab_glass"},
                    {{0, 2.75f, -0.6f}, {1.6f, 0.1f, 1.5f}, "loader_orange"},
                    {{0.7f, 1.4f, 1.6f}, {0.15f, 0.2f, 2.2f}, "dark_metal"},
                    {{-0.7f, 1.4f, 1.6f}, {0.15f, 0.2f, 2.2f}, "dark_metal"},
                    {{0, 0.7f, 2.8f}, {2.2f, 0.7f, 0.6f}, "metal"},
                });
}

engine::Object& wheel(engine::Object& parent, std::string_view name, Vec3 at, float radius, float width) {
    engine::Object& w = parent.world().createObject(std::string(name), &parent);
    w.transform().setLocalPosition(at);
    MeshBatch batch;
    // A cylinder lies along y: turned onto x it becomes a wheel on its axle.
    const Quat axle = engine::quatAngleAxis(90.0f, engine::axis::forward);
    batch.add(PrimitiveType::Cylinder, material(parent.world(), "tyre", {0.12f, 0.12f, 0.12f, 1}), Vec3(0),
              Vec3(radius * 2.0f, width * 0.5f, radius * 2.0f), axle);
    batch.add(PrimitiveType::Cylinder, material(parent.world(), "metal", {0.72f, 0.74f, 0.76f, 1}), Vec3(0),
              Vec3(radius * 1.1f, width * 0.52f, radius * 1.1f), axle);
    batch.build(w, "Tyre");
    return w;
}

void cutterReel(engine::Object& root, float width) {
    const auto red = material(root.world(), "reel_red", {0.75f, 0.15f, 0.1f, 1});
    MeshBatch batch;
    batch.add(PrimitiveType::Cylinder, red, Vec3(0), Vec3(0.5f, width * 0.5f, 0.5f),
              engine::quatAngleAxis(90.0f, engine::axis::forward));
    for (int bat = 0; bat < 3; ++bat)
        batch.add(PrimitiveType::Cube, red, Vec3(0), Vec3(width, 0.08f, 1.1f),
                  engine::quatAngleAxis(60.0f * static_cast<float>(bat), engine::axis::right));
    batch.build(root, "Reel");
}

void drone(engine::Object& root) {
    engine::World& world = root.world();
    const auto white = material(world, "drone_white", {0.92f, 0.93f, 0.95f, 1});
    const auto dark = material(world, "dark_metal", {0.2f, 0.2f, 0.22f, 1});
    const auto red = material(world, "light_red", {1.0f, 0.2f, 0.15f, 1});
    MeshBatch batch;
    batch.add(PrimitiveType::Cube, white, Vec3(0), Vec3(0.5f, 0.16f, 0.5f));
    for (int arm = 0; arm < 4; ++arm) {
        const Quat turn = engine::quatAngleAxis(45.0f + 90.0f * static_cast<float>(arm), engine::axis::up);
        batch.add(PrimitiveType::Cube, dark, turn * Vec3(0, 0, 0.45f), Vec3(0.08f, 0.06f, 0.6f), turn);
        batch.add(PrimitiveType::Cylinder, dark, turn * Vec3(0, 0.06f, 0.72f), Vec3(0.5f, 0.01f, 0.5f));
    }
    batch.add(PrimitiveType::Sphere, red, Vec3(0, 0, 0.27f), Vec3(0.08f));
    batch.add(PrimitiveType::Cube, dark, Vec3(0, -0.15f, 0), Vec3(0.06f, 0.2f, 0.06f));
    batch.build(root, "Body");
}

void droneLoad(engine::Object& root, int index) {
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
        piece(root, "Crate", PrimitiveType::Cube, Vec3(0, -0.45f, 0), Vec3(0.5f, 0.4f, 0.5f),
              material(world, "crate", {0.6f, 0.45f, 0.25f, 1}));
        break;
    }
}

} // namespace content::model
