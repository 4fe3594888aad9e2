#pragma once
// Low-poly shapes built in code: boxes (bevelled too), cylinders, cones, spheres, wedges,
// lathes and extrusions, each placed by a transform and painted one colour, merged into one
// mesh with flat normals and vertex colours, so that a whole model is one draw call.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/visual/mesh.h"

namespace engine {

/// A shape's placement: scaled, then turned (Euler degrees, as quatFromEuler), then moved.
Mat4 place(Vec3 position, Vec3 eulerDegrees = Vec3(0.0f), Vec3 scale = Vec3(1.0f));
/// Turns a shape's y axis onto the line from `from` to `to` and puts its origin at the line's
/// middle (no scaling: give the shape the line's length). A zero line keeps y up.
Mat4 placeAlong(Vec3 from, Vec3 to);

/// Collects shapes into one mesh. Every shape is centred on its own origin before `at` places
/// it. Faces are flat (each face has its own vertices and normal) and wound outwards (see
/// Mesh); a mirroring placement keeps them outwards. Sizes must be finite and above 0, and
/// side counts at least 3: a shape that breaks this is left out and reported by errors().
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name = "Mesh");

    MeshBuilder& box(Vec3 size, Color color, const Mat4& at = Mat4(1.0f));
    /// A box whose edges and corners are cut off `bevel` deep (0 < bevel < half the smallest
    /// side).
    MeshBuilder& bevelledBox(Vec3 size, float bevel, Color color, const Mat4& at = Mat4(1.0f));
    /// A cylinder along y, `height` tall, with `sides` flat sides.
    MeshBuilder& cylinder(float radius, float height, int sides, Color color, const Mat4& at = Mat4(1.0f));
    /// A cone or frustum along y: radius `bottom` at -height/2 and `top` at +height/2 (either
    /// may be 0 for a point, not both).
    MeshBuilder& cone(float bottom, float top, float height, int sides, Color color,
                      const Mat4& at = Mat4(1.0f));
    /// A sphere of `segments` sides around y and `rings` bands from pole to pole (2 or more).
    MeshBuilder& sphere(float radius, int segments, int rings, Color color, const Mat4& at = Mat4(1.0f));
    /// A sphere whose segments alternate between two colours, in stripes from pole to pole (a
    /// melon, a beach ball).
    MeshBuilder& stripedSphere(float radius, int segments, int rings, Color color, Color stripe,
                               const Mat4& at = Mat4(1.0f));
    /// A ramp: a box of `size` whose top slopes from full height at its -z end to nothing at
    /// its +z end.
    MeshBuilder& wedge(Vec3 size, Color color, const Mat4& at = Mat4(1.0f));
    /// A surface turned about y: `profile` holds (radius, height) points from one end to the
    /// other (radii 0 or more, at least two points); an end of radius above 0 is closed by a
    /// flat cap. The side facing away from the axis while the profile climbs is the outside.
    MeshBuilder& lathe(const std::vector<Vec2>& profile, int sides, Color color, const Mat4& at = Mat4(1.0f));
    /// A prism: the polygon `outline` (x, y points in order, either way round, not crossing
    /// itself; concave is fine) pushed `depth` along z, centred on z = 0.
    MeshBuilder& extrusion(const std::vector<Vec2>& outline, float depth, Color color,
                           const Mat4& at = Mat4(1.0f));
    /// One flat convex face: `points` in order, seen counter-clockwise from the side it faces.
    MeshBuilder& polygon(const std::vector<Vec3>& points, Color color, const Mat4& at = Mat4(1.0f));
    /// Another mesh's triangles placed by `at`, in its vertex colours (white without) times
    /// `tint`; its normals turned with it.
    MeshBuilder& append(const Mesh& mesh, const Mat4& at = Mat4(1.0f), Color tint = Color::white());

    std::size_t vertexCount() const { return m_mesh.vertices.size(); }
    std::size_t triangleCount() const { return m_mesh.triangleCount(); }
    bool empty() const { return m_mesh.indices.empty(); }
    /// What was left out, one line a shape; empty when every shape went in.
    const std::vector<std::string>& errors() const { return m_errors; }

    /// The mesh so far, bounds set; the builder starts again empty.
    Mesh takeMesh();
    std::shared_ptr<const Mesh> build() { return std::make_shared<const Mesh>(takeMesh()); }

private:
    struct Placement;
    bool refuse(bool bad, const char* shape, const std::string& why);
    // A convex face in the shape's own frame, turned so that its normal points away from
    // `inside` (a point inside the convex shape).
    void convexFace(const Placement& at, std::vector<Vec3> points, Vec3 inside, Color color);
    // A convex face turned to face along `outward` (own frame).
    void facing(const Placement& at, std::vector<Vec3> points, Vec3 outward, Color color);
    // A face already wound outwards, in the shape's own frame.
    void emit(const Placement& at, const std::vector<Vec3>& points, Color color);

    Mesh m_mesh;
    std::vector<std::string> m_errors;
};

} // namespace engine
