/*
 * Checks the shared primitive meshes, meshes made from caller data, and the renderer that chooses
 * between them. The primitives are tested by one parameterised body against a table of expected
 * bounds, then by exact facts for particular shapes. On bad data makeMesh returns null and fills
 * an error string, while a renderer logs the refusal and keeps the mesh it already draws.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/visual/mesh_renderer.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

struct PrimitiveCase {
    PrimitiveType type;
    Vec3 min;
    Vec3 max;
};

// Found by GoogleTest through the argument type, so failures show the primitive's name and not raw
// bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* os) {
    *os << primitiveName(c.type);
}

class Primitives : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitives, SizeNormalsAndWindingAreSound) {
    const PrimitiveCase& c = GetParam();
    const auto mesh = primitiveMesh(c.type);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, primitiveName(c.type));
    EXPECT_EQ(mesh->validate(), "");
    EXPECT_GT(mesh->triangleCount(), 0u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(mesh->boundsMin[i], c.min[i], 1e-5f) << "axis " << i;
        EXPECT_NEAR(mesh->boundsMax[i], c.max[i], 1e-5f) << "axis " << i;
    }
    for (const Vec3& n : mesh->normals)
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-5f);
    const auto& v = mesh->vertices;
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
        const auto a = mesh->indices[i], b = mesh->indices[i + 1], cc = mesh->indices[i + 2];
        const Vec3 face = glm::cross(v[b] - v[a], v[cc] - v[a]);
        ASSERT_GT(glm::length(face), 0.0f) << "triangle " << i / 3 << " has no area";
        // On curved shapes a vertex normal differs from its face's, so the sum of the three is
        // only required to lie on the same side as the face.
        const Vec3 vertexNormals = mesh->normals[a] + mesh->normals[b] + mesh->normals[cc];
        ASSERT_GT(glm::dot(face, vertexNormals), 0.0f) << "triangle " << i / 3 << " faces inwards";
        // Faces point away from the centre: true of every shape here, all convex.
        const Vec3 centroid = (v[a] + v[b] + v[cc]) / 3.0f;
        // Plane and Quad lie in a plane through the origin, so the dot product would be 0 for them
        // and fail the check.
        if (c.type != PrimitiveType::Plane && c.type != PrimitiveType::Quad) {
            ASSERT_GT(glm::dot(face, centroid), 0.0f) << "triangle " << i / 3;
        }
    }
    EXPECT_EQ(primitiveMesh(c.type), mesh) << "built once and shared";
}

INSTANTIATE_TEST_SUITE_P(
    AllShapes, Primitives,
    testing::Values(PrimitiveCase{PrimitiveType::Cube, Vec3(-0.5f), Vec3(0.5f)},
                    PrimitiveCase{PrimitiveType::Sphere, Vec3(-0.5f), Vec3(0.5f)},
                    PrimitiveCase{PrimitiveType::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
                    PrimitiveCase{PrimitiveType::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
                    PrimitiveCase{PrimitiveType::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
                    PrimitiveCase{PrimitiveType::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}}),
    [](const testing::TestParamInfo<PrimitiveCase>& shape) {
        // The text becomes part of the test name, so it has to be unique and made of letters,
        // digits and underscores.
        return std::string(primitiveName(shape.param.type));
    });

TEST(PrimitiveMeshes, ShapesHaveTheirNormals) {
    for (const Vec3& n : primitiveMesh(PrimitiveType::Plane)->normals)
        EXPECT_EQ(n, axis::up);
    for (const Vec3& n : primitiveMesh(PrimitiveType::Quad)->normals)
        EXPECT_EQ(n, -axis::forward) << "a quad faces a camera looking along +z";
    const auto sphere = primitiveMesh(PrimitiveType::Sphere);
    for (std::size_t i = 0; i < sphere->vertices.size(); ++i) {
        EXPECT_NEAR(glm::length(sphere->vertices[i]), 0.5f, 1e-5f);
        EXPECT_NEAR(glm::dot(sphere->normals[i], glm::normalize(sphere->vertices[i])), 1.0f, 1e-5f);
    }
    // Capsule: every point lies 0.5 from the segment between (0, -0.5, 0) and (0, 0.5, 0).
    for (const Vec3& p : primitiveMesh(PrimitiveType::Capsule)->vertices) {
        // The nearest point of the segment to p. At y = 0.8 it is the cap centre 0.5, at y = 0.2
        // it is p's own height, so one distance check covers caps and side.
        const Vec3 onAxis(0.0f, std::clamp(p.y, -0.5f, 0.5f), 0.0f);
        EXPECT_NEAR(glm::length(p - onAxis), 0.5f, 1e-5f);
    }
    EXPECT_EQ(primitiveMesh(static_cast<PrimitiveType>(42)), nullptr);
}

TEST(UserMeshes, TrianglesGetNormalsAndBadDataIsRefused) {
    std::string error;
    // A square on x-z wound to face +y.
    const auto mesh =
        makeMesh("floor", {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}, {0, 1, 2, 0, 2, 3}, error);
    ASSERT_NE(mesh, nullptr) << error;
    // From the first triangle, (0,0,1) x (1,0,1) = (0,1,0), which is up.
    for (const Vec3& n : mesh->normals)
        EXPECT_NEAR(glm::dot(n, axis::up), 1.0f, 1e-6f);
    EXPECT_EQ(mesh->boundsMax, Vec3(1.0f, 0.0f, 1.0f));

    struct Bad {
        std::vector<Vec3> vertices;
        std::vector<int> indices;
        const char* reason;
    };
    // Indices are signed here, so -1 reaches the check as a negative number and does not turn into
    // a huge unsigned one. Each row breaks one rule only.
    const std::vector<Bad> bad{
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1}, "whole triangles"},
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3}, "past the 3 vertices"},
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, -1, 2}, "negative"},
        {{{0, 0, 0}, {std::nanf(""), 0, 0}, {0, 1, 0}}, {0, 1, 2}, "not a finite point"},
    };
    for (const Bad& b : bad) {
        // Cleared each time, so a message left from the case before cannot satisfy the search.
        error.clear();
        EXPECT_EQ(makeMesh("bad", b.vertices, b.indices, error), nullptr);
        EXPECT_NE(error.find(b.reason), std::string::npos) << error;
    }
}

TEST(MeshRenderer, OwnMeshesReplaceThePrimitiveUntilRefusedOrCleared) {
    World w(enginetest::quietSettings());
    Object& o = w.createObject("Marker");
    auto& r = o.addComponent<MeshRenderer>();
    EXPECT_EQ(r.primitive(), PrimitiveType::Cube);
    EXPECT_EQ(r.mesh(), primitiveMesh(PrimitiveType::Cube));

    ASSERT_TRUE(r.setMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2}));
    EXPECT_TRUE(r.hasOwnMesh());
    const auto own = r.mesh();
    EXPECT_EQ(own->triangleCount(), 1u);

    EXPECT_FALSE(r.setMesh({{0, 0, 0}}, {0, 0, 5}));
    EXPECT_TRUE(w.log().contains("Marker: mesh refused"));
    EXPECT_EQ(r.mesh(), own) << "a refused mesh keeps the one drawn";

    // A null mesh gives up the own one and returns to the primitive, still Cube.
    r.setMesh(nullptr);
    EXPECT_EQ(r.mesh(), primitiveMesh(PrimitiveType::Cube));
    r.setMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2});
    r.setPrimitive(PrimitiveType::Cylinder);
    EXPECT_FALSE(r.hasOwnMesh()) << "choosing a primitive drops the own mesh";

    o.transform().setPosition({1.0f, 2.0f, 3.0f});
    o.transform().setLocalScale({2.0f, 1.0f, 1.0f});
    Vec3 min, max;
    // Local bounds of the cylinder are 0.5 in x and 1 in y either side of the centre. Scale 2 in x
    // gives 1 +/- 1, so 0 to 2; y stays 2 +/- 1, so 1 to 3.
    r.worldBounds(min, max);
    EXPECT_NEAR(min.x, 0.0f, 1e-5f);
    EXPECT_NEAR(max.x, 2.0f, 1e-5f);
    EXPECT_NEAR(min.y, 1.0f, 1e-5f);
    EXPECT_NEAR(max.y, 3.0f, 1e-5f);
}

} // namespace
