/*
 * Computes and checks triangle mesh data and generates the six built-in shapes. For those, a
 * Builder collects vertices, normals and texture points, turns each triangle to agree with its
 * normals, and hands over a const mesh with its bounds set; primitiveMesh makes all six on its
 * first call and then shares them. makeMesh takes a caller's data instead, and has to validate it
 * before computing normals, because recalculateNormals uses the indices unchecked.
 */
#include "platform/visual/mesh.h"

#include <array>
#include <cmath>

namespace engine {

std::string_view primitiveName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Cube:
        return "Cube";
    case PrimitiveType::Sphere:
        return "Sphere";
    case PrimitiveType::Cylinder:
        return "Cylinder";
    case PrimitiveType::Capsule:
        return "Capsule";
    case PrimitiveType::Plane:
        return "Plane";
    case PrimitiveType::Quad:
        return "Quad";
    }
    return "";
}

bool isPrimitiveType(PrimitiveType type) {
    // A type is valid when the switch above names it, so a shape added to the enumeration needs a
    // case there or primitiveMesh returns null for it.
    return !primitiveName(type).empty();
}

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = Vec3(0.0f);
        return;
    }
    // Starting from a real vertex matters: starting from zero would stretch the box of a mesh far
    // from the origin until it contained the origin.
    boundsMin = boundsMax = vertices.front();
    for (const Vec3& v : vertices) {
        boundsMin = glm::min(boundsMin, v);
        boundsMax = glm::max(boundsMax, v);
    }
}

void Mesh::recalculateNormals() {
    normals.assign(vertices.size(), Vec3(0.0f));
    // Comparing i + 2 skips an incomplete last triangle and cannot wrap around on an empty list:
    // with 7 indices the loop runs for i = 0 and 3. Each index must already be below
    // vertices.size().
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // The cross product's length is twice the area: bigger triangles weigh more.
        const Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        // Normals also sum to nearly zero when a vertex's triangles have no area or cancel out;
        // the test below avoids dividing by that length.
        const float len = glm::length(n);
        n = len > 1e-20f ? n / len : axis::up; // a vertex of no triangle still gets a unit normal
    }
}

std::string Mesh::validate() const {
    // The first mismatch found is the one reported. Unlike texture points and colours, normals may
    // not be left out, so a caller without any has to fill the array first.
    if (normals.size() != vertices.size())
        return std::to_string(normals.size()) + " normals for " + std::to_string(vertices.size()) +
               " vertices";
    if (!uvs.empty() && uvs.size() != vertices.size())
        return std::to_string(uvs.size()) + " texture points for " + std::to_string(vertices.size()) +
               " vertices";
    if (!colors.empty() && colors.size() != vertices.size())
        return std::to_string(colors.size()) + " colours for " + std::to_string(vertices.size()) +
               " vertices";
    if (indices.size() % 3 != 0)
        return std::to_string(indices.size()) + " indices do not make whole triangles";
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            return "index " + std::to_string(i) + " is " + std::to_string(indices[i]) + ", past the " +
                   std::to_string(vertices.size()) + " vertices";
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vec3& v = vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return "vertex " + std::to_string(i) + " is not a finite point";
    }
    return {};
}

namespace {

// Primitive geometry is generated here rather than loaded: there are no model files to read,
// and six shapes of a few hundred vertices are quick to build once.
class Builder {
public:
    explicit Builder(std::string name) { m_mesh.name = std::move(name); }

    // Returns the new vertex's index for use in triangle and quad. The normal may have any length
    // but zero, since it is normalised here.
    std::uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        m_mesh.vertices.push_back(p);
        m_mesh.normals.push_back(glm::normalize(n));
        m_mesh.uvs.push_back(uv);
        return static_cast<std::uint32_t>(m_mesh.vertices.size() - 1);
    }

    // Winds each triangle so that it faces along its vertices' normals, and drops the
    // zero-area ones that a grid makes at a pole.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& v = m_mesh.vertices;
        const Vec3 n = glm::cross(v[b] - v[a], v[c] - v[a]);
        if (glm::length(n) < 1e-9f)
            return;
        const auto& nn = m_mesh.normals;
        // The sum of the corner normals tells which side is outside. A negative dot product means
        // a, b, c winds the wrong way, and swapping two corners turns it round, so callers can
        // pass corners in either direction.
        if (glm::dot(n, nn[a] + nn[b] + nn[c]) < 0.0f)
            std::swap(b, c);
        m_mesh.indices.insert(m_mesh.indices.end(), {a, b, c});
    }

    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // The corners must follow the outline, because both triangles share the diagonal a-c.
        // Where a and b coincide, as in a grid's first row at a pole, the first triangle is
        // dropped and the second fills the cell.
        triangle(a, b, c);
        triangle(a, c, d);
    }

    // A surface sampled on a (columns + 1) x (rows + 1) grid of (s, t) in [0, 1].
    template <class Point, class Normal>
    void grid(int columns, int rows, Point point, Normal normal) {
        // Remembering the first index lets a grid follow other geometry in the same mesh. On a
        // closed shape the first and last columns share positions but stay separate vertices,
        // because their texture coordinates differ (s = 0 and s = 1).
        const std::uint32_t first = static_cast<std::uint32_t>(m_mesh.vertices.size());
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c) {
                const float s = static_cast<float>(c) / static_cast<float>(columns);
                const float t = static_cast<float>(r) / static_cast<float>(rows);
                vertex(point(s, t), normal(s, t), Vec2(s, 1.0f - t));
            }
        const auto at = [&](int c, int r) {
            // Rows lie one after another with columns + 1 vertices each: with 24 columns, column 2
            // of row 1 is first + 27.
            return first + static_cast<std::uint32_t>(r * (columns + 1) + c);
        };
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                quad(at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r + 1));
    }

    // A flat disc of `segments` sides at height y, facing `normal`.
    void disc(int segments, float radius, float y, Vec3 normal) {
        const std::uint32_t centre = vertex(Vec3(0.0f, y, 0.0f), normal, Vec2(0.5f));
        std::vector<std::uint32_t> ring;
        // The last ring vertex repeats the position of the first, so the triangles below need no
        // wrap-around. The ring is separate from a cylinder's wall because its normals differ,
        // which keeps the rim sharp.
        for (int i = 0; i <= segments; ++i) {
            const float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            const float x = std::cos(phi), z = std::sin(phi);
            ring.push_back(
                vertex(Vec3(radius * x, y, radius * z), normal, Vec2(0.5f + 0.5f * x, 0.5f + 0.5f * z)));
        }
        for (int i = 0; i < segments; ++i)
            triangle(centre, ring[i], ring[i + 1]);
    }

    std::shared_ptr<const Mesh> finish() {
        // The mesh is moved out in the next step, so a Builder can be finished only once.
        m_mesh.recalculateBounds();
        return std::make_shared<const Mesh>(std::move(m_mesh));
    }

private:
    Mesh m_mesh;
};

constexpr int kSegments = 24; // around the y axis
constexpr int kRings = 16;    // from pole to pole

Vec3 onSphere(float theta, float phi) {
    // theta is measured down from +y and phi around it from +x towards +z: theta = 0 gives (0, 1,
    // 0), and theta = pi / 2 with phi = 0 gives (1, 0, 0).
    return {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
}

std::shared_ptr<const Mesh> buildCube() {
    Builder b("Cube");
    const std::array<Vec3, 6> faces{axis::right, -axis::right,  axis::up,
                                    -axis::up,   axis::forward, -axis::forward};
    for (const Vec3& n : faces) {
        // u must not be parallel to n, or the cross product would vanish; faces looking along y
        // therefore use the x axis and the others use y.
        const Vec3 u = std::abs(n.y) > 0.5f ? axis::right : axis::up;
        const Vec3 v = glm::cross(n, u);
        const Vec3 c = 0.5f * n;
        // Each face has its own four vertices, 24 in all, so normals stay flat across the edges.
        // C++ leaves the evaluation order of these arguments open, which can change the numbering
        // but not which corner each index stands for.
        b.quad(b.vertex(c - 0.5f * u - 0.5f * v, n, {0, 0}), b.vertex(c + 0.5f * u - 0.5f * v, n, {1, 0}),
               b.vertex(c + 0.5f * u + 0.5f * v, n, {1, 1}), b.vertex(c - 0.5f * u + 0.5f * v, n, {0, 1}));
    }
    return b.finish();
}

std::shared_ptr<const Mesh> buildSphere() {
    Builder b("Sphere");
    b.grid(
        kSegments, kRings, [](float s, float t) { return 0.5f * onSphere(t * kPi, s * 2.0f * kPi); },
        [](float s, float t) { return onSphere(t * kPi, s * 2.0f * kPi); });
    return b.finish();
}

std::shared_ptr<const Mesh> buildCylinder() {
    Builder b("Cylinder");
    // One row is enough for a straight wall. Its normals have no y part, and the two discs close
    // the ends.
    b.grid(
        kSegments, 1,
        [](float s, float t) {
            const float phi = s * 2.0f * kPi;
            return Vec3(0.5f * std::cos(phi), 1.0f - 2.0f * t, 0.5f * std::sin(phi));
        },
        [](float s, float) { return Vec3(std::cos(s * 2.0f * kPi), 0.0f, std::sin(s * 2.0f * kPi)); });
    b.disc(kSegments, 0.5f, 1.0f, axis::up);
    b.disc(kSegments, 0.5f, -1.0f, -axis::up);
    return b.finish();
}

std::shared_ptr<const Mesh> buildCapsule() {
    // Two hemispheres of radius 0.5 whose centres sit 0.5 above and below the middle; the
    // grid row between the two equators is the straight part.
    Builder b("Capsule");
    // With kRings = 16, half is 8 and there are 17 rows of cells: 8 for each hemisphere and 1 for
    // the straight part.
    constexpr int half = kRings / 2;
    constexpr int rows = 2 * half + 1;
    const auto theta = [](int row) {
        // Rows 8 and 9 both get k = 8, the equator at pi / 2, once for each hemisphere's centre;
        // row 17 gets k = 16, the lower pole.
        const int k = row <= half ? row : row - 1;
        return kPi * static_cast<float>(k) / static_cast<float>(2 * half);
    };
    // grid passes t as row / rows, so rounding recovers the row number where truncation could fall
    // one short after a floating-point error.
    const auto rowOf = [](float t) { return static_cast<int>(std::lround(t * static_cast<float>(rows))); };
    b.grid(
        kSegments, rows,
        [&](float s, float t) {
            const int row = rowOf(t);
            const float centre = row <= half ? 0.5f : -0.5f;
            return 0.5f * onSphere(theta(row), s * 2.0f * kPi) + Vec3(0.0f, centre, 0.0f);
        },
        [&](float s, float t) { return onSphere(theta(rowOf(t)), s * 2.0f * kPi); });
    return b.finish();
}

std::shared_ptr<const Mesh> buildPlane() {
    Builder b("Plane");
    b.grid(
        10, 10, [](float s, float t) { return Vec3(10.0f * s - 5.0f, 0.0f, 5.0f - 10.0f * t); },
        [](float, float) { return axis::up; });
    return b.finish();
}

std::shared_ptr<const Mesh> buildQuad() {
    Builder b("Quad");
    const Vec3 n = -axis::forward;
    b.quad(b.vertex({-0.5f, -0.5f, 0.0f}, n, {0, 0}), b.vertex({0.5f, -0.5f, 0.0f}, n, {1, 0}),
           b.vertex({0.5f, 0.5f, 0.0f}, n, {1, 1}), b.vertex({-0.5f, 0.5f, 0.0f}, n, {0, 1}));
    return b.finish();
}

} // namespace

std::shared_ptr<const Mesh> primitiveMesh(PrimitiveType type) {
    // Built on first use and never changed afterwards; static initialisation is thread safe.
    static const std::array<std::shared_ptr<const Mesh>, 6> meshes{
        buildCube(), buildSphere(), buildCylinder(), buildCapsule(), buildPlane(), buildQuad()};
    if (!isPrimitiveType(type))
        return nullptr;
    // The enumeration value is the array index, so the list above must keep the enumeration's
    // order, and the type check must come before this line.
    return meshes[static_cast<std::size_t>(type)];
}

std::shared_ptr<const Mesh> makeMesh(std::string name, std::vector<Vec3> vertices,
                                     const std::vector<int>& indices, std::string& error) {
    Mesh mesh;
    mesh.name = std::move(name);
    mesh.vertices = std::move(vertices);
    mesh.indices.reserve(indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // The sign is tested before the cast, which would turn -1 into 4294967295 and make the
        // message from validate misleading.
        if (indices[i] < 0) {
            error = "index " + std::to_string(i) + " is negative";
            return nullptr;
        }
        mesh.indices.push_back(static_cast<std::uint32_t>(indices[i]));
    }
    // These normals are placeholders: validate wants one per vertex, and the real ones can be
    // computed only once the indices are known to be in range.
    mesh.normals.assign(mesh.vertices.size(), axis::up);
    error = mesh.validate();
    if (!error.empty())
        return nullptr;
    mesh.recalculateNormals();
    mesh.recalculateBounds();
    return std::make_shared<const Mesh>(std::move(mesh));
}

} // namespace engine
