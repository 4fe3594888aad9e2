/*
 * Checks the geometry that MeshBuilder and ModelBuilder produce by measuring it rather than
 * comparing vertex lists. Each shape case is built under several placements and taken out as a
 * Mesh, whose volume, closure, winding, normals and colours are then tested against a volume
 * worked out by hand. Bad input must leave the triangle count as it was and add one error, and
 * taking the mesh empties the builder. The model test follows named parts from the builder through
 * Model to live objects in a World.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/model.h"
#include "tests/platform/spy.h"

using namespace engine;

namespace {

// The divergence theorem: a closed surface wound outwards encloses a positive volume equal to
// the sum of its triangles' signed tetrahedra, and its area-weighted normals cancel out.
struct Enclosure {
    // Sum of signed tetrahedra from the origin; it comes out negative if the faces are wound
    // inwards.
    float volume = 0.0f;
    // Vector sum of the face areas along their normals, zero for a closed surface.
    Vec3 netArea{0.0f};
    // Total area, the scale against which netArea is judged small.
    float area = 0.0f;
};

Enclosure enclosure(const Mesh& m) {
    Enclosure e;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                   c = m.vertices[m.indices[i + 2]];
        // One tetrahedron between the origin and the triangle. For (1,0,0), (0,1,0), (0,0,1) the
        // cross product is (1,0,0), the dot is 1 and the volume 1/6. Parts outside the shape
        // cancel, so the origin need not lie inside.
        e.volume += glm::dot(a, glm::cross(b, c)) / 6.0f;
        const Vec3 n = glm::cross(b - a, c - a) * 0.5f;
        e.netArea += n;
        e.area += glm::length(n);
    }
    return e;
}

// Volume of a prism on a regular polygon inscribed in the radius, made of one isosceles triangle
// per side. For radius 1, 12 sides and height 2: 6 x sin(30) = 3, times 2 is 6, below the round
// cylinder's 6.28.
float prismVolume(float radius, int sides, float height) {
    return 0.5f * static_cast<float>(sides) * radius * radius *
           std::sin(2.0f * kPi / static_cast<float>(sides)) * height;
}

struct ShapeCase {
    const char* name;
    std::function<void(MeshBuilder&, const Mat4&)> add;
    float volume;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class Shapes : public testing::TestWithParam<ShapeCase> {};

const Color kPaint{0.8f, 0.4f, 0.2f, 1.0f};

TEST_P(Shapes, AreClosedWoundOutwardsFlatAndPainted) {
    const ShapeCase& c = GetParam();
    // Placed plainly, and turned, stretched and mirrored: a mirror must not turn faces inside out.
    const Mat4 placements[] = {Mat4(1.0f), place({3, -2, 5}, {30, 70, -10}, {2.0f, 0.5f, 1.5f}),
                               place({0, 1, 0}, {0, 0, 0}, {-1.0f, 1.0f, 1.0f})};
    // The absolute determinant of each placement, in the same order: 2 x 0.5 x 1.5 = 1.5 for the
    // stretched one, 1 for the mirrored one. A new placement needs its entry here.
    const float scales[] = {1.0f, 1.5f, 1.0f};
    for (std::size_t k = 0; k < std::size(placements); ++k) {
        SCOPED_TRACE("placement " + std::to_string(k));
        MeshBuilder b("shape");
        c.add(b, placements[k]);
        ASSERT_TRUE(b.errors().empty()) << b.errors().front();
        const Mesh m = b.takeMesh();
        ASSERT_EQ(m.validate(), "");
        ASSERT_FALSE(m.indices.empty());
        const Enclosure e = enclosure(m);
        EXPECT_NEAR(e.volume, c.volume * scales[k], 1e-3f * c.volume * scales[k] + 1e-5f);
        EXPECT_LT(glm::length(e.netArea), 1e-3f * e.area) << "the surface is closed";
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const std::uint32_t ia = m.indices[i], ib = m.indices[i + 1], ic = m.indices[i + 2];
            const Vec3 face =
                glm::normalize(glm::cross(m.vertices[ib] - m.vertices[ia], m.vertices[ic] - m.vertices[ia]));
            // A cosine of 0.9999 allows under one degree, so even spheres and cylinders must have
            // separate vertices per face instead of smoothed normals.
            for (std::uint32_t v : {ia, ib, ic})
                ASSERT_GT(glm::dot(face, m.normals[v]), 0.9999f)
                    << "flat: the vertices carry the face's normal";
        }
        for (const Color32& col : m.colors)
            ASSERT_EQ(col, toColor32(kPaint));
        for (int axisIndex = 0; axisIndex < 3; ++axisIndex)
            EXPECT_LE(m.boundsMin[axisIndex], m.boundsMax[axisIndex]);
    }
}

// Counter-clockwise outline with an inward corner at (1, 1). Its area is 3 x 1 + 1 x 3 = 6, so a
// depth of 2 gives the 12 expected below.
const std::vector<Vec2> kLetterL{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 4}, {0, 4}};

INSTANTIATE_TEST_SUITE_P(
    MeshBuilder, Shapes,
    testing::Values(
        ShapeCase{"box",
                  [](MeshBuilder& b, const Mat4& at) {
                      b.box({1, 2, 3}, kPaint, at);
                  },
                  6.0f},
        ShapeCase{"bevelled box",
                  [](MeshBuilder& b, const Mat4& at) {
                      // Twelve edge prisms of 0.125 x 1 take off 1.5. Each corner cube of side 0.5
                      // keeps a tetrahedron of 0.125 / 6, which leaves about 5.67 in all.
                      b.bevelledBox({2, 2, 2}, 0.5f, kPaint, at);
                  },
                  // The cube less its twelve edge prisms and eight corner tetrahedra.
                  8.0f - 1.5f - 8.0f * (0.125f - 0.125f / 6.0f)},
        ShapeCase{"cylinder", [](MeshBuilder& b, const Mat4& at) { b.cylinder(1.0f, 2.0f, 12, kPaint, at); },
                  prismVolume(1.0f, 12, 2.0f)},
        ShapeCase{"cone", [](MeshBuilder& b, const Mat4& at) { b.cone(1.0f, 0.0f, 3.0f, 8, kPaint, at); },
                  prismVolume(1.0f, 8, 3.0f) / 3.0f},
        ShapeCase{"upside-down cone",
                  [](MeshBuilder& b, const Mat4& at) { b.cone(0.0f, 1.0f, 3.0f, 8, kPaint, at); },
                  prismVolume(1.0f, 8, 3.0f) / 3.0f},
        ShapeCase{"sphere", [](MeshBuilder& b, const Mat4& at) { b.sphere(1.0f, 24, 16, kPaint, at); },
                  // A 24 x 16 sphere holds 2.1 % less than the round one.
                  4.0f / 3.0f * kPi * 0.979118f},
        ShapeCase{"wedge",
                  [](MeshBuilder& b, const Mat4& at) {
                      b.wedge({2, 1, 3}, kPaint, at);
                  },
                  3.0f},
        ShapeCase{"lathe with a waist",
                  [](MeshBuilder& b, const Mat4& at) {
                      // Each pair is a radius and a height. A frustum holds (1 + 0.5 + 0.25) / 3
                      // of the prism on its wider end, about 1.516, and there are two.
                      b.lathe({{1.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 2.0f}}, 6, kPaint, at);
                  },
                  // Two frustums of radii 1 and 0.5, one high each.
                  2.0f * prismVolume(1.0f, 6, 1.0f) * (1.0f + 0.5f + 0.25f) / 3.0f},
        ShapeCase{"concave extrusion",
                  [](MeshBuilder& b, const Mat4& at) { b.extrusion(kLetterL, 2.0f, kPaint, at); }, 12.0f},
        ShapeCase{"clockwise extrusion",
                  [](MeshBuilder& b, const Mat4& at) {
                      b.extrusion(std::vector<Vec2>(kLetterL.rbegin(), kLetterL.rend()), 2.0f, kPaint, at);
                  },
                  12.0f}));

TEST(MeshBuilder, BadShapesAreLeftOutAndSaySo) {
    const float nan = std::nanf("");
    const std::function<void(MeshBuilder&)> bad[] = {
        [](MeshBuilder& b) {
            b.box({1, 0, 1}, kPaint);
        },
        [&](MeshBuilder& b) {
            b.box({1, nan, 1}, kPaint);
        },
        [](MeshBuilder& b) {
            b.bevelledBox({1, 1, 1}, 0.5f, kPaint);
        },
        [](MeshBuilder& b) {
            b.bevelledBox({1, 1, 1}, -0.1f, kPaint);
        },
        [](MeshBuilder& b) { b.cylinder(1.0f, 1.0f, 2, kPaint); },
        [](MeshBuilder& b) { b.cone(0.0f, 0.0f, 1.0f, 8, kPaint); },
        [](MeshBuilder& b) { b.cone(-1.0f, 1.0f, 1.0f, 8, kPaint); },
        [](MeshBuilder& b) { b.sphere(1.0f, 8, 1, kPaint); },
        [](MeshBuilder& b) {
            b.wedge({1, 1, -1}, kPaint);
        },
        [](MeshBuilder& b) {
            b.lathe({{1, 0}}, 8, kPaint);
        },
        [](MeshBuilder& b) {
            b.lathe({{1, 0}, {-1, 1}}, 8, kPaint);
        },
        [](MeshBuilder& b) {
            b.extrusion({{0, 0}, {1, 0}, {2, 0}}, 1.0f, kPaint);
        },
        [](MeshBuilder& b) { b.extrusion(kLetterL, 0.0f, kPaint); },
        [](MeshBuilder& b) {
            b.polygon({{0, 0, 0}, {1, 0, 0}}, kPaint);
        },
    };
    for (std::size_t i = 0; i < std::size(bad); ++i) {
        MeshBuilder b("bad");
        // A good box goes in first, so the count shows that a refused shape neither adds triangles
        // nor removes those already there.
        b.box({1, 1, 1}, kPaint);
        const std::size_t before = b.triangleCount();
        bad[i](b);
        EXPECT_EQ(b.triangleCount(), before) << "case " << i;
        ASSERT_EQ(b.errors().size(), 1u) << "case " << i;
        EXPECT_NE(b.errors().front().find("\"bad\""), std::string::npos) << b.errors().front();
    }
}

TEST(MeshBuilder, MergesShapesOfManyColoursIntoOneMesh) {
    MeshBuilder b("two");
    b.box({1, 1, 1}, Color::red()).sphere(0.5f, 8, 6, Color::blue(), place({0, 1, 0}));
    Mesh shapes = b.takeMesh();
    MeshBuilder merged("merged");
    merged.append(shapes, place({10, 0, 0}), Color{1.0f, 1.0f, 1.0f, 0.5f});
    const Mesh m = merged.takeMesh();
    EXPECT_EQ(m.vertices.size(), shapes.vertices.size());
    EXPECT_NEAR(m.boundsMin.x, 9.5f, 1e-5f);
    EXPECT_NEAR(m.boundsMax.y, 1.5f, 1e-5f);
    // Vertices keep their order: the front one belongs to the red box, the back one to the blue
    // sphere. Only alpha changes, as the tint's colour channels are 1.
    EXPECT_EQ(m.colors.front(), toColor32({1, 0, 0, 0.5f})) << "colours times the tint";
    EXPECT_EQ(m.colors.back(), toColor32({0, 0, 1, 0.5f}));
    EXPECT_TRUE(merged.empty()) << "taking the mesh empties the builder";
}

TEST(ModelBuilder, PartsHangFromTheirParentsAtTheirPivots) {
    World world(enginetest::quietSettings());
    ModelBuilder b("Cart");
    b.body().box({2, 1, 3}, Color::red());
    b.part("Knuckle", {1.0f, 0.0f, 1.0f});
    b.part("Wheel", {0.1f, 0.0f, 0.0f}, "Knuckle")
        .cylinder(0.5f, 0.2f, 10, Color::black(), place({}, {0, 0, 90}));
    b.part("Wheel", {0, 0, 0});           // a second part of that name
    b.part("Reel", {0, 0, 0}, "Nowhere"); // no such parent
    ASSERT_EQ(b.errors().size(), 2u);
    const Model model = b.build();
    ASSERT_EQ(model.parts.size(), 2u);
    EXPECT_EQ(model.parts[0].mesh, nullptr) << "a bare pivot";
    EXPECT_EQ(model.parts[model.findPart("Wheel")].parent, model.findPart("Knuckle"));
    // 12 for the body's box plus the wheel; the bare pivot adds none, and its null mesh must not
    // be dereferenced.
    EXPECT_EQ(model.triangleCount(), 12u + model.parts[1].mesh->triangleCount());

    Object& cart = instantiateModel(world, model);
    cart.transform().setPosition({5, 0, 0});
    Object* wheel = findModelPart(cart, "Wheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->transform().parent(), &findModelPart(cart, "Knuckle")->transform());
    // 5 for the cart, 1 for Knuckle and 0.1 for Wheel: offsets add up along the parents, and
    // moving the root after instantiating carries them along.
    EXPECT_NEAR(wheel->transform().position().x, 6.1f, 1e-5f);
    EXPECT_NE(wheel->getComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(findModelPart(cart, "Knuckle")->getComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(cart.getComponent<MeshRenderer>()->mesh(), model.mesh);
}

} // namespace
