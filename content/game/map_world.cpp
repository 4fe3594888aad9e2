/*
 * Turns a map layout into a scene of objects under one root, "Environment". The builder makes the
 * sky and sun first, then gathers all scenery that never moves under one holder, giving the
 * ground, fences, trees and buildings simple colliders of their own beside their models. Windmill
 * sails and crop fields go under separate holders, because the last geometry step merges the still
 * holder's meshes. That merge therefore has to follow every addition to the holder and every
 * removal from it. The caller gets back the root and the field objects.
 */
#include "content/game/map_world.h"

#include <string>

#include "content/game/models.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/physics/collider.h"
#include "platform/visual/animator.h"
#include "platform/visual/environment.h"
#include "platform/visual/light.h"
#include "platform/visual/model.h"
#include "platform/visual/static_batching.h"

using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace content {

namespace {

// These names are part of the object paths that the header lists, so renaming one changes a path.
// A value outside the enum falls through to plain "Field".
const char* fieldObjectName(FieldType type) {
    switch (type) {
    case FieldType::Wheat:
        return "WheatField";
    case FieldType::Corn:
        return "CornField";
    case FieldType::pumpkin:
        return "PumpkinField";
    case FieldType::Watermellon:
        return "WatermelonField";
    case FieldType::Mix:
        return "MixField";
    }
    return "Field";
}

// The first letter is raised by ASCII arithmetic, so the kind's name must be non-empty and begin
// with a lower-case a to z: "barn" with number 2 would become "Barn 2".
std::string buildingObjectName(BuildingKind kind, int number) {
    std::string name(buildingKindName(kind));
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name + " " + std::to_string(number);
}

// Position and heading are local to `parent`; the heading turns the object about the vertical
// axis.
Object& child(Object& parent, std::string name, Vec3 position = Vec3(0.0f), float heading = 0.0f) {
    Object& o = parent.world().createObject(std::move(name), &parent);
    o.transform().setLocalPosition(position);
    o.transform().setLocalRotation(engine::quatAngleAxis(heading, engine::axis::up));
    return o;
}

// The windmill's sails keep turning, so they leave Static (which is merged into fixed meshes)
// for a holder of their own at the same place under `turning`.
void turnSails(Object& building, Object& turning) {
    // A model without a part called "Sails" is left as it is, with no holder made.
    Object* sails = engine::findModelPart(building, "Sails");
    if (sails == nullptr)
        return;
    Object& holder = turning.world().createObject(building.name() + " Sails", &turning);
    // The holder takes over the sails' pose before they move under it. The animation then sets
    // their rotation relative to that pose, so a key of zero is the sails as built.
    holder.transform().setPosition(sails->transform().position());
    holder.transform().setRotation(sails->transform().rotation());
    sails->transform().setParent(&holder.transform());
    auto& animator = sails->addComponent<engine::Animator>();
    // A turn every six seconds, in quarter turns so that no key is a whole turn from the last.
    engine::AnimatorTrack track{.kind = engine::AnimatorTrackKind::LocalRotation};
    // Five keys, at 0, 1.5, 3, 4.5 and 6 seconds, run from 0 to -360 degrees; the last has the
    // same orientation as the first, so the loop closes without a jump.
    for (int quarter = 0; quarter <= 4; ++quarter)
        track.key(1.5f * static_cast<float>(quarter), Vec3(0.0f, 0.0f, -90.0f * static_cast<float>(quarter)));
    animator.addClip({.name = "Turn", .loop = true, .tracks = {std::move(track)}});
    animator.setDefaultClip("Turn");
}

// Layout points are flat: their y becomes the world's z.
Vec3 ground(Vec2 at) {
    return {at.x, kGroundHeight, at.y};
}

// A solid wall along a fence, tall enough that nothing climbs it.
void fenceCollider(Object& parent, const std::string& name, Vec2 from, Vec2 to) {
    const Vec2 d = to - from;
    const float length = glm::length(d);
    // A fence of no length has no direction to turn the box along, so it gets no collider.
    if (length <= 0.0f)
        return;
    // The box's long side is its local z, turned along the fence about its midpoint. From (-10, 5)
    // to (10, 5) it is 20 long and centred at x 0, z 5; raising its centre by 1 rests its 2 units
    // of height on the ground.
    Object& o = parent.world().createObject(name, &parent);
    o.transform().setLocalPosition(ground(from + d * 0.5f));
    o.transform().setLocalRotation(engine::quatLookRotation(Vec3(d.x, 0.0f, d.y)));
    auto& box = o.addComponent<engine::BoxCollider>();
    box.setSize(Vec3(0.4f, 2.0f, length));
    box.setCenter(Vec3(0.0f, 1.0f, 0.0f));
}

void sky(Object& env, const MapLayout& layout) {
    auto& look = env.addComponent<engine::Environment>();
    look.skyZenith = engine::lerp(layout.skyColour, engine::Color{0.1f, 0.25f, 0.6f, 1.0f}, 0.35f);
    look.skyHorizon = engine::lerp(layout.skyColour, engine::Color::white(), 0.45f);
    // Mixes in the horizon colour, so it has to come after skyHorizon is set.
    look.skyGround = engine::lerp(layout.groundColour, look.skyHorizon, 0.5f);
    // The fog hides where the ground ends; the fenced ground stays clear of it.
    look.fogStart = glm::length(layout.size) * 0.6f;
    look.fogEnd = 900.0f;
}

} // namespace

// A radius of 2.5 closes gaps narrower than about 5 units to every route.
engine::NavMeshSettings levelNavMeshSettings() {
    return engine::NavMeshSettings{.agentRadius = 2.5f,
                                   .agentHeight = 2.0f,
                                   .agentClimb = 0.4f,
                                   .agentMaxSlope = 40.0f,
                                   .cellSize = 0.5f,
                                   .cellHeight = 0.2f};
}

MapWorld buildMapWorld(engine::World& world, const MapLayout& layout, bool navigation) {
    MapWorld out;
    Object& env = world.createObject("Environment");
    out.environment = &env;
    sky(env, layout);
    const Vec2 half = layout.size * 0.5f;

    Object& sun = child(env, "Sun");
    sun.transform().setLocalRotation(engine::quatFromEuler(layout.sun.x, layout.sun.y, 0.0f));
    auto& light = sun.addComponent<engine::Light>(engine::LightType::Directional);
    light.setColor({1.0f, 0.97f, 0.9f, 1.0f});

    // Everything below Static stands still for good: it is merged into few draws at the end.
    Object& still = child(env, "Static");
    Object& groundObject = child(still, "Ground");
    auto& groundBox = groundObject.addComponent<engine::BoxCollider>();
    // The box is 1 thick with its centre half a unit down, which puts its top exactly at
    // kGroundHeight.
    groundBox.setSize(Vec3(layout.size.x, 1.0f, layout.size.y));
    groundBox.setCenter(Vec3(0.0f, kGroundHeight - 0.5f, 0.0f));
    groundBox.setNavigationWalkable(true);
    model::ground(groundObject, layout);

    Object& roads = child(still, "Roads");
    for (const RoadLayout& road : layout.roads)
        model::road(roads, road);
    Object& water = child(still, "Water");
    for (const WaterLayout& w : layout.water)
        model::water(water, w);

    // The layout's fences and one round the ground's edge.
    Object& fences = child(still, "Fences");
    std::vector<FenceLayout> all = layout.fences;
    // The edge fence stands 2 units inside the ground's rim: on a 200 by 100 ground its corners
    // are at 98 and 48 from the centre.
    const Vec2 e = half - Vec2(2.0f);
    all.push_back({{-e.x, -e.y}, {e.x, -e.y}});
    all.push_back({{e.x, -e.y}, {e.x, e.y}});
    all.push_back({{e.x, e.y}, {-e.x, e.y}});
    all.push_back({{-e.x, e.y}, {-e.x, -e.y}});
    int fence = 0;
    // Edge fences come last in the numbering: after three layout fences they are "Fence 4" to
    // "Fence 7". A fence of no length still uses up its number.
    for (const FenceLayout& f : all) {
        model::fence(fences, f.from, f.to);
        fenceCollider(fences, "Fence " + std::to_string(++fence), f.from, f.to);
    }

    Object& trees = child(still, "Trees");
    int tree = 0;
    for (const Vec2& at : layout.trees) {
        // Sizes vary a little with the place, the same on every build.
        const float size = 0.85f + 0.3f * std::fabs(std::sin(at.x * 0.37f + at.y * 0.61f));
        model::tree(trees, layout.treeKind, ground(at), size);
        // The collider has its own object beside the model, scaled by the same 0.85 to 1.15, so
        // trunk and picture agree; its capsule starts at the ground.
        Object& t = child(trees, "Tree " + std::to_string(++tree), ground(at));
        auto& trunk = t.addComponent<engine::CapsuleCollider>();
        trunk.setRadius(0.4f * size);
        trunk.setHeight(6.0f * size);
        trunk.setCenter(Vec3(0.0f, 3.0f * size, 0.0f));
    }

    Object& buildings = child(still, "Buildings");
    Object& turning = child(env, "Turning");
    int building = 0;
    // One count runs through all kinds, so a building's number is its place in the layout, not its
    // place among its own kind.
    for (const BuildingLayout& b : layout.buildings) {
        Object& o =
            child(buildings, buildingObjectName(b.kind, ++building), ground(b.place.at), b.place.heading);
        const Vec3 size = buildingSize(b.kind);
        auto& box = o.addComponent<engine::BoxCollider>();
        box.setSize(size);
        box.setCenter(Vec3(0.0f, size.y * 0.5f, 0.0f));
        model::building(o, b.kind);
        // Needs the model built just above, and must run before the merge below, or the sails
        // would be merged while still under Static.
        if (b.kind == BuildingKind::Windmill)
            turnSails(o, turning);
    }

    // The fields are hidden and shown by the levels, so they stay out of the merge.
    Object& fields = child(env, "Fields");
    // The index serves as FieldType value and as position in both arrays, so the enum's values
    // must run from 0 without gaps.
    for (int t = 0; t < kFieldTypes; ++t) {
        const auto type = static_cast<FieldType>(t);
        const FieldLayout& f = layout.fields[static_cast<std::size_t>(t)];
        Object& field = child(fields, fieldObjectName(type), ground(f.place.at), f.place.heading);
        model::cropField(field, type, f.size);
        out.fields[static_cast<std::size_t>(t)] = &field;
    }
    engine::combineStaticMeshes(still, 24.0f);

    if (navigation) {
        Object& nav = child(env, "NavMesh");
        nav.addComponent<engine::NavMeshSurface>().settings = levelNavMeshSettings();
    }
    return out;
}

} // namespace content
