#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, Plane, Quad };

/// "Cube", "Sphere", ...; "" for a value outside the enumeration.
std::string_view primitiveName(PrimitiveType type);
bool isPrimitiveType(PrimitiveType type);

/// Triangles as the window backend uploads them, in the object's own frame.
///
/// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the surface, along
/// its normal. The world frame is x right, y up, z forward, so a camera's view and projection
/// (Camera) show front faces clockwise on screen: the backend sets clockwise front faces.
struct Mesh {
    std::string name = {};
    std::vector<Vec3> vertices = {};
    /// One per vertex, unit length.
    std::vector<Vec3> normals = {};
    /// One per vertex, or none.
    std::vector<Vec2> uvs = {};
    /// One per vertex, or none (white). The material's colour multiplies them, so one white
    /// material draws a whole model of many colours.
    std::vector<Color32> colors = {};
    /// Three per triangle, each below vertices.size().
    std::vector<std::uint32_t> indices = {};
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};

    std::size_t triangleCount() const { return indices.size() / 3; }
    void recalculateBounds();
    /// Smooth normals: each vertex gets the area-weighted sum of its triangles' normals.
    void recalculateNormals();
    /// Empty when the arrays fit together (sizes, index range, finite positions); otherwise
    /// what is wrong.
    std::string validate() const;
};

/// The shared primitive of that type, built on the first request and kept for the process.
/// Sizes: cube 1 on each side; sphere 1 across; cylinder and capsule 2 tall (along y) and 1
/// across; plane 10 x 10 on x-z facing +y; quad 1 x 1 on x-y facing -z (towards a camera
/// that looks along +z). All are centred on the origin.
std::shared_ptr<const Mesh> primitiveMesh(PrimitiveType type);

/// A mesh of triangles from positions and indices, with smooth normals computed; null with
/// the reason in `error` when the data does not fit together.
std::shared_ptr<const Mesh> makeMesh(std::string name, std::vector<Vec3> vertices,
                                     const std::vector<int>& indices, std::string& error);

} // namespace engine
