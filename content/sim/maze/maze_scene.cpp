/*
 * Builds a playable maze world from settings and lets drones explore it. buildMazeScene checks the
 * settings, generates the layout, then creates ground, tagged walls, the grid holder and the
 * drones, and returns references to what callers follow. Every drone leaves the builder with its
 * explorer disabled and a mazeLaunch beside it, whose update enables the explorer once the drone
 * hovers at its point. Meanwhile mazeContacts sorts collisions by the wall tag or by the other
 * object's own mazeContacts, so tagging and component set-up in the builder decide what gets
 * counted. The small template functions wrap the shapes which the explorers and the map drawer are
 * handed.
 */
#include "content/sim/maze/maze_scene.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "content/sim/sim_content.h"
#include "maze/data_drawer.h"
#include "maze/move_obstacle.h"
#include "maze/screen.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/visual/material.h"
#include "platform/visual/mesh_renderer.h"

using engine::Color;
using engine::Object;
using engine::Vec3;
using engine::World;

namespace {

constexpr const char* kWallTag = "Wall";
// The drones' own layer: the sensing rays look past it, so that one drone does not map
// another (a wall cell is a wall for good).
constexpr int kDroneLayer = 8;

// A null material leaves the renderer with the one it starts with; a null parent makes a root
// object.
Object& primitive(World& world, const std::string& name, engine::PrimitiveType type,
                  std::shared_ptr<engine::Material> material, Object* parent = nullptr) {
    Object& o = world.createObject(name, parent);
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.setPrimitive(type);
    if (material)
        r.setSharedMaterial(std::move(material));
    return o;
}

} // namespace

// --- Contacts ---------------------------------------------------------------------------

namespace {
enum class ContactKind { Other, Wall, Drone };
// The tag is tested before the component, so an object with both counts as a wall. A collision
// without an object, or with anything else such as the ground, is Other and changes no counter.
ContactKind kindOf(const engine::Collision& collision) {
    const Object* o = collision.object;
    if (o == nullptr)
        return ContactKind::Other;
    if (o->compareTag(kWallTag))
        return ContactKind::Wall;
    return o->getComponent<mazeContacts>() != nullptr ? ContactKind::Drone : ContactKind::Other;
}
} // namespace

// Each entry raises two numbers: a running total that is not lowered again, and the count of
// present contacts that onCollisionExit takes back down. A count rather than a flag is needed in a
// corner: touching two walls gives 2, leaving one gives 1, and touchingWall() stays true.
void mazeContacts::onCollisionEnter(const engine::Collision& collision) {
    switch (kindOf(collision)) {
    case ContactKind::Wall:
        ++m_wallContacts;
        ++m_touchingWalls;
        break;
    case ContactKind::Drone:
        ++m_droneContacts;
        ++m_touchingDrones;
        break;
    case ContactKind::Other:
        break;
    }
}

void mazeContacts::onCollisionExit(const engine::Collision& collision) {
    switch (kindOf(collision)) {
    case ContactKind::Wall:
        // The guard keeps the count from going below zero when an exit arrives without a counted
        // entry; a negative count would hide the next real contact.
        if (m_touchingWalls > 0)
            --m_touchingWalls;
        break;
    case ContactKind::Drone:
        if (m_touchingDrones > 0)
            --m_touchingDrones;
        break;
    case ContactKind::Other:
        break;
    }
}

// --- Launch ---------------------------------------------------------------------------

void mazeLaunch::update() {
    // Without an explorer nothing happens, and after the launch this returns at once, so an
    // explorer disabled later is not switched on again from here.
    mazeExplorer* e = explorer.get();
    if (m_launched || e == nullptr)
        return;
    const Vec3 here = transform().position();
    const float dt = time().deltaTime();
    // Vertical speed comes from the height change since the previous update. On the first update,
    // or when no time has passed, there is no speed to measure, so a huge value stands in and the
    // hover test fails.
    const float climb = m_hasLast && dt > 0.0f ? (here.y - m_last.y) / dt : 1.0e9f;
    m_last = here;
    m_hasLast = true;
    const float goal = e->getSinglePointPosition().y;
    // Both height and speed must be within tolerance, or a drone shooting past the point would
    // count as hovering. At 0.1 units below the goal, rising 0.01 in 0.02 s is a speed of 0.5 and
    // fails; rising 0.002 is 0.1 and passes the default 0.15.
    if ((std::fabs(goal - here.y) < tolerance && std::fabs(climb) < tolerance) || time().time() > timeout) {
        m_launched = true;
        e->setEnabled(true);
    }
}

// --- Templates --------------------------------------------------------------------------

engine::Template mazeCircuitTemplate() {
    return waypointCircuitTemplate({Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f)});
}

// The lambda holds its own share of the material, so the template may outlive the caller's
// pointer, and all markers made from it share that one material.
engine::Template mazeNodeMarkerTemplate(std::shared_ptr<engine::Material> material) {
    return engine::Template("maze/node", [material](World& world) -> Object& {
        Object& o = primitive(world, "Node", engine::PrimitiveType::Sphere, material);
        o.transform().setLocalScale(Vec3(0.6f));
        return o;
    });
}

engine::Template mazeWallBrickTemplate(std::shared_ptr<engine::Material> material) {
    return engine::Template("maze/brick", [material](World& world) -> Object& {
        Object& o = primitive(world, "Brick", engine::PrimitiveType::Cube, material);
        o.transform().setLocalScale(Vec3(0.2f, 0.2f, 0.5f));
        return o;
    });
}

engine::Template mazeDronePinTemplate(std::shared_ptr<engine::Material> material) {
    return engine::Template("maze/pin", [material](World& world) -> Object& {
        Object& o = primitive(world, "Pin", engine::PrimitiveType::Cylinder, material);
        o.transform().setLocalScale(Vec3(1.0f, 2.0f, 1.0f));
        return o;
    });
}

// --- The scene --------------------------------------------------------------------------

MazeScene buildMazeScene(World& world, const MazeSceneSettings& settings, std::string* error) {
    MazeScene scene;
    // Fills the message if the caller wants one and returns an empty scene, for which ok() is
    // false. Refusals must come before the first createObject, so that the world stays untouched.
    auto refuse = [&](std::string why) {
        if (error != nullptr)
            *error = std::move(why);
        return MazeScene{};
    };
    if (settings.drones < 1 || settings.drones > dataCollector::kMaxDrones)
        return refuse(fmt::format("{} drones asked for: 1 to {} explore one maze", settings.drones,
                                  dataCollector::kMaxDrones));
    std::string why;
    scene.layout = MazeLayout::generate(settings.layout, &why);
    if (scene.layout.empty())
        return refuse(why);
    const MazeLayout& maze = scene.layout;
    const int n = maze.size();
    // This check also lets the cell search below end: with more drones than cells its list could
    // never reach the wanted length.
    if (settings.drones > n * n)
        return refuse(fmt::format("{} drones do not fit in {} cells", settings.drones, n * n));

    auto wallMaterial = std::make_shared<engine::Material>("maze/wall", Color{0.55f, 0.5f, 0.45f, 1.0f});
    auto groundMaterial = std::make_shared<engine::Material>("maze/ground", Color{0.35f, 0.45f, 0.3f, 1.0f});
    auto nodeMaterial = std::make_shared<engine::Material>("maze/node", Color{0.1f, 0.7f, 1.0f, 1.0f});
    auto deadMaterial = std::make_shared<engine::Material>("maze/dead_node", Color{0.3f, 0.3f, 0.3f, 1.0f});
    auto brickMaterial = std::make_shared<engine::Material>("maze/brick", Color{0.9f, 0.2f, 0.2f, 1.0f});
    auto pinMaterial = std::make_shared<engine::Material>("maze/pin", Color::yellow());

    // Ground: a plane under the whole maze (the primitive plane is 10 units on a side).
    const Vec3 origin = maze.settings().origin;
    // The ground is centred on the maze, so the extra 20 units give a margin of 10 on each side.
    // For an extent of 40 the side is 60, reaching from -10 to 50 relative to the origin.
    const float side = maze.extent() + 20.0f;
    {
        // Colliders are sized, not scaled; the scaled primitive hangs below as a child.
        Object& ground = world.createObject("Ground");
        ground.transform().setPosition(origin + Vec3(maze.extent() * 0.5f, 0.0f, maze.extent() * 0.5f));
        auto& box = ground.addComponent<engine::BoxCollider>();
        box.setSize({side, 0.2f, side});
        // With a thickness of 0.2, a centre at -0.1 puts the top of the collider level with the
        // ground object, where the visible plane lies.
        box.setCenter({0.0f, -0.1f, 0.0f});
        Object& plane = primitive(world, "Plane", engine::PrimitiveType::Plane, groundMaterial, &ground);
        plane.transform().setLocalScale(Vec3(side / 10.0f, 1.0f, side / 10.0f));
    }
    Object& walls = world.createObject("Maze");
    for (const MazeWall& w : maze.walls()) {
        Object& o = world.createObject("Wall", &walls);
        // The tag belongs on the object that carries the collider, since kindOf tests the object
        // reported by the collision; the visible cube below it is untagged.
        o.setTag(kWallTag);
        o.transform().setPosition(w.center);
        o.addComponent<engine::BoxCollider>().setSize(w.size);
        primitive(world, "Cube", engine::PrimitiveType::Cube, wallMaterial, &o)
            .transform()
            .setLocalScale(w.size);
    }
    // The two props of the maze scenes, out of the drones' way beside the maze.
    {
        Object& obstacle = primitive(world, "TurningObstacle", engine::PrimitiveType::Cube, wallMaterial);
        // Six units outside the maze corner is still within the ground's margin of 10.
        obstacle.transform().setPosition(origin + Vec3(-6.0f, 1.0f, -6.0f));
        obstacle.addComponent<moveObstacle>();
        world.createObject("Screen").addComponent<screen>();
    }

    // The grid owner and the map drawer, with the drawer's two containers; the map lies
    // beside the maze on the ground.
    {
        // The scope lasts to the end of the block, so it spans the holder's creation and the
        // filling in of the drawer's fields.
        World::BuildScope scope(world);
        Object& holder = world.createObject("dataCollector");
        holder.setTag("dataCollector");
        holder.transform().setPosition(origin + Vec3(maze.extent() + 20.0f, 0.0f, 0.0f));
        world.createObject("wallspinscontainer", &holder);
        world.createObject("dronepinscontainer", &holder);
        auto& collector = holder.addComponent<dataCollector>();
        // Without the map, scene.drawer stays null; ok() does not ask for it.
        if (settings.drawMap) {
            auto& drawer = holder.addComponent<dataDrawer>();
            drawer.wallObject = mazeWallBrickTemplate(brickMaterial);
            drawer.dronePin = mazeDronePinTemplate(pinMaterial);
            collector.dW = &drawer;
            scene.drawer = &drawer;
        }
        scene.collector = &collector;
    }

    // Drones: the first in the middle cell, the others in the cells spiralling out from it.
    std::vector<std::pair<int, int>> cells;
    const int mid = n / 2;
    // Ring r keeps the cells whose larger distance from the middle, along i or j, is exactly r, so
    // no cell comes up twice. With n = 5 and 3 drones the list is (2,2), (1,1), (1,2). Cells
    // outside the grid are skipped, and the size test inside stops in the middle of a ring.
    for (int ring = 0; static_cast<int>(cells.size()) < settings.drones; ++ring)
        for (int i = mid - ring; i <= mid + ring; ++i)
            for (int j = mid - ring; j <= mid + ring; ++j)
                if ((std::abs(i - mid) == ring || std::abs(j - mid) == ring) && i >= 0 && j >= 0 && i < n &&
                    j < n && static_cast<int>(cells.size()) < settings.drones)
                    cells.emplace_back(i, j);
    const engine::Template marker = mazeNodeMarkerTemplate(nodeMaterial);
    for (int d = 0; d < settings.drones; ++d) {
        const auto [ci, cj] = cells[static_cast<std::size_t>(d)];
        // On the ground; the launch lifts it to the explorer's point before the explorer starts.
        const Vec3 at = maze.cellCenter(ci, cj) + Vec3(0.0f, 0.1f, 0.0f);
        World::BuildScope scope(world);
        Object& drone = simulatedDroneTemplate().instantiate(world, at, droneRotationForHeading(0.0f));
        drone.setName(fmt::format("Drone {}", d));
        drone.setLayer(kDroneLayer);
        auto& explorer = drone.addComponent<mazeExplorer>();
        explorer.baseWaypointCircuit = mazeCircuitTemplate();
        explorer.singlePointObject = singlePointTemplate();
        explorer.NodeObject = marker;
        explorer.deadNodeMaterial = deadMaterial;
        explorer.doNotSpawnAnything = !settings.showMarkers;
        // Every bit is set except bit 8, giving 0xFFFFFEFF. The mask and setLayer must use the
        // same constant.
        explorer.sensedLayers = ~(std::uint32_t{1} << kDroneLayer);
        // Disabled while the drone's scope is still open; mazeLaunch, added next, enables it
        // later.
        explorer.setEnabled(false);
        drone.addComponent<mazeLaunch>().explorer = &explorer;
        // Besides counting, this component is the mark by which kindOf recognises a drone; without
        // it, contacts with this drone would be Other.
        auto& contacts = drone.addComponent<mazeContacts>();
        scene.explorers.emplace_back(&explorer);
        scene.contacts.emplace_back(&contacts);
    }
    return scene;
}

void registerMazeScene(engine::Scenes& scenes, MazeSceneSettings settings) {
    // The settings are copied into the lambda, so they need not outlive this call. A refused build
    // ends up in the world's log with its reason.
    scenes.registerScene(kMazeSceneName, [settings](World& world) {
        std::string error;
        if (!buildMazeScene(world, settings, &error).ok())
            world.log().error("Maze scene: " + error);
    });
}
