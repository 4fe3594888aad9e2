#pragma once
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_world.h"

namespace engine {
class LineRenderer;
class World;
} // namespace engine

// The path line on the ground: the navigation mesh's route from this object to `destination`,
// drawn by the object's line renderer in world coordinates and redrawn every
// `recalculationTime` seconds until Stop().
class NavmeshPathDraw : public engine::Component {
public:
    /// The material a line without one is given: an unlit strip that fades near the camera
    /// (its shader reads "_PlayerPosition").
    static constexpr std::string_view kPathMaterial = "material/path_mat";

    /// The target; without one Draw() does nothing.
    engine::Ref<engine::Object> destination;
    bool recalculatePath = true;
    /// Seconds between redraws.
    float recalculationTime = 0.1f;
    /// Layers of the ground the path's ends are put on.
    engine::LayerMask groundLayers = engine::kAllLayers;
    /// How far the line is kept above the walkable ground under it (world units): the mesh
    /// floats a voxel or so over the ground, which would put the line over the farmer's boots;
    /// this clears the road strips laid on the ground.
    float groundClearance = 0.06f;

    void awake() override;
    void start() override;
    void update() override;

    /// Recomputes the route and puts its corners on the line; resumes redrawing. The ends are
    /// the destination's and this object's positions, each at the height of the ground object
    /// straight below it (that object's own height, not the point hit), or as they are when
    /// there is no ground below. Every corner is then laid on the walkable ground under it,
    /// `groundClearance` above it. No route leaves the line without points.
    void Draw();
    /// Clears the line and pauses redrawing until the next Draw().
    void Stop();

    /// The corners of the last route drawn (world units).
    const std::vector<engine::Vec3>& Path() const { return path; }
    bool Stopped() const { return stopped; }

private:
    engine::Vec3 OnGround(engine::Vec3 point);
    void LayOnGround(engine::Vec3& corner);

    std::vector<engine::Vec3> path;
    engine::Ref<engine::LineRenderer> lr;
    float time = 0.0f;
    bool stopped = false;
};

/// Registers "material/path_mat" (the path line's unlit strip) with the world's resources,
/// unless one is there already.
void registerPathMaterial(engine::World& world);
