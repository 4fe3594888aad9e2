#pragma once
// Which meshes a view (or a shadow map drawn for it) needs: boxes against the planes of a view,
// and a caster's shadow swept towards the ground.
#include <array>

#include "platform/core/math.h"

namespace engine {

/// The six planes of a view-projection (Gribb and Hartmann), each facing into the view.
struct ViewFrustum {
    std::array<Vec4, 6> planes;

    /// From a GL view-projection (clip space x, y, z in [-1, 1]).
    explicit ViewFrustum(const Mat4& viewProjection);
    /// False when the world box lies wholly outside one of the planes (it may still be
    /// outside when true: near a corner of the view, say).
    bool sees(Vec3 min, Vec3 max) const;
    /// False when the box, moved anywhere up to `length` world units along `direction`, stays
    /// wholly outside one of the planes.
    bool seesSwept(Vec3 min, Vec3 max, Vec3 direction, float length) const;
    /// The same view ending `distance` world units in front of `eye` along the unit `forward`
    /// (for a perspective view: nearer than its far plane).
    ViewFrustum endingAt(Vec3 eye, Vec3 forward, float distance) const;
};

/// How far a camera is from a world box for choosing a far look (MeshRenderer::setFarMesh):
/// from `eye` to the box's nearest point (0 inside it) for a perspective view; for an
/// orthographic one, which shows everything at one size, the distance at which a 60 degree view
/// would show its `orthographicSize` (half its height, world units) whole.
float lodDistance(Vec3 eye, bool orthographic, float orthographicSize, Vec3 min, Vec3 max);

/// Whether a shadow caster in the world box [min, max] can darken anything the view sees:
/// its box swept along the sun's unit `sunDirection` down to the height `floor` (nothing that
/// receives shadows lies lower), or by `maxLength` world units where the sun is too low for that.
bool shadowReachesView(const ViewFrustum& view, Vec3 min, Vec3 max, Vec3 sunDirection, float floor,
                       float maxLength);

} // namespace engine
