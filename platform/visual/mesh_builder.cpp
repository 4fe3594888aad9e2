/*
 * Assembles one coloured mesh from many simple shapes. Shape methods check their arguments through
 * refuse, which records a message so the shape is left out, and then make faces in the shape's own
 * frame. Most faces go through convexFace or facing, which choose the winding, to emit, which
 * places them and appends flat-shaded triangles; append copies a finished mesh with its own
 * normals. Each call only adds to m_mesh, so shapes can come in any order until takeMesh hands the
 * result over and resets the builder.
 */
#include "platform/visual/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Mat4 place(Vec3 position, Vec3 eulerDegrees, Vec3 scale) {
    // The product applies from right to left: scale, turn, move. With scale 2, no turn and
    // position (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0).
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(quatFromEuler(eulerDegrees)) *
           glm::scale(Mat4(1.0f), scale);
}

Mat4 placeAlong(Vec3 from, Vec3 to) {
    const Vec3 line = to - from;
    // Turns +y onto the line without scaling, so a cylinder of height |to - from| spans the two
    // points: from (0, 0, 0) to (0, 0, 4) its centre lands on (0, 0, 2). Coinciding points give no
    // direction, hence no turn.
    const Quat turn = glm::length(line) > 1e-9f ? quatFromTo(axis::up, line) : quatIdentity();
    return glm::translate(Mat4(1.0f), (from + to) * 0.5f) * glm::mat4_cast(turn);
}

namespace {

constexpr float kTiny = 1e-9f;

bool positive(float v) {
    // The finiteness test is needed for infinity, which would pass the comparison alone.
    return std::isfinite(v) && v > 0.0f;
}

bool positive(Vec3 v) {
    return positive(v.x) && positive(v.y) && positive(v.z);
}

// Newell's normal: exact for a flat polygon, and sound for one that is nearly flat.
Vec3 newellNormal(const std::vector<Vec3>& p) {
    // The result is twice the polygon's area long and points to the side from which the corners
    // run counter-clockwise: the unit square (0,0), (1,0), (1,1), (0,1) in x-y gives (0, 0, 2).
    Vec3 n(0.0f);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec3& a = p[i];
        const Vec3& b = p[(i + 1) % p.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

Vec3 centroid(const std::vector<Vec3>& p) {
    Vec3 c(0.0f);
    for (const Vec3& v : p)
        c += v;
    // The list must not be empty; convexFace makes sure of three points before calling.
    return c / static_cast<float>(p.size());
}

// Points of a polygon with neighbours that coincide (a cone's tip, a sphere's pole) merged.
std::vector<Vec3> withoutRepeats(std::vector<Vec3> p) {
    std::vector<Vec3> out;
    for (const Vec3& v : p)
        if (out.empty() || glm::length(v - out.back()) > 1e-7f)
            out.push_back(v);
    // The polygon is closed, so its last points can coincide with the first one as well.
    while (out.size() > 1 && glm::length(out.front() - out.back()) <= 1e-7f)
        out.pop_back();
    return out;
}

float signedArea(const std::vector<Vec2>& p) {
    float a = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    // Positive for counter-clockwise outlines and negative for clockwise ones; the unit square
    // walked counter-clockwise gives 1.
    return 0.5f * a;
}

float cross2(Vec2 o, Vec2 a, Vec2 b) {
    // Twice the signed area of the triangle o, a, b: positive when the path turns left at a.
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Needs a counter-clockwise triangle. Points on an edge count as inside, so an ear that
    // another corner touches is not cut.
    return cross2(a, b, p) >= 0.0f && cross2(b, c, p) >= 0.0f && cross2(c, a, p) >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon; triangles as index triples.
std::vector<std::array<std::size_t, 3>> triangulate(const std::vector<Vec2>& p) {
    std::vector<std::array<std::size_t, 3>> out;
    // Holds the corners not yet cut off, as indices into p, so the triangles refer to the original
    // points.
    std::vector<std::size_t> left(p.size());
    for (std::size_t i = 0; i < p.size(); ++i)
        left[i] = i;
    std::size_t guard = 0;
    // Each pass cuts one corner. A simple pentagon loses two here, and its last three corners form
    // the third triangle after the loop.
    while (left.size() > 3 && guard < p.size() * p.size()) {
        ++guard;
        bool clipped = false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            // Adding the size before subtracting 1 keeps the unsigned index from wrapping below
            // zero when i is 0.
            const std::size_t ia = left[(i + left.size() - 1) % left.size()];
            const std::size_t ib = left[i];
            const std::size_t ic = left[(i + 1) % left.size()];
            if (cross2(p[ia], p[ib], p[ic]) <= kTiny)
                continue; // reflex or flat: not an ear
            bool empty = true;
            for (std::size_t j : left)
                if (j != ia && j != ib && j != ic && insideTriangle(p[j], p[ia], p[ib], p[ic])) {
                    empty = false;
                    break;
                }
            if (!empty)
                continue;
            out.push_back({ia, ib, ic});
            // Erasing shifts the later corners, so the scan stops here and starts over on the
            // smaller polygon.
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped)
            break; // a polygon that crosses itself: what is left stays open
    }
    if (left.size() == 3)
        out.push_back({left[0], left[1], left[2]});
    return out;
}

} // namespace

// Applies a shape's matrix to its points. A negative determinant means the matrix mirrors, as a
// scale of (-1, 1, 1) does, which reverses windings; it is worked out once per shape because every
// face needs it.
struct MeshBuilder::Placement {
    Mat4 matrix;
    bool mirrors;
    explicit Placement(const Mat4& m) : matrix(m), mirrors(glm::determinant(Mat4(m)) < 0.0f) {}
    Vec3 operator()(Vec3 p) const { return Vec3(matrix * Vec4(p, 1.0f)); }
};

MeshBuilder::MeshBuilder(std::string name) {
    m_mesh.name = std::move(name);
}

bool MeshBuilder::refuse(bool bad, const char* shape, const std::string& why) {
    if (bad)
        m_errors.push_back(std::string(shape) + " left out of \"" + m_mesh.name + "\": " + why);
    // The condition is handed back so that callers can test, report and return in one statement.
    return bad;
}

void MeshBuilder::emit(const Placement& at, const std::vector<Vec3>& points, Color color) {
    // Points are placed before the normal is computed, so the normal is right even under uneven
    // scaling. The incoming order must already face outwards in the shape's own frame.
    std::vector<Vec3> p;
    p.reserve(points.size());
    for (const Vec3& v : points)
        p.push_back(at(v));
    if (at.mirrors)
        std::reverse(p.begin(), p.end());
    // Repeats are merged after placing as well, since a small scale can bring separate points
    // together.
    p = withoutRepeats(std::move(p));
    if (p.size() < 3)
        return;
    const Vec3 n = newellNormal(p);
    const float length = glm::length(n);
    // Written as a negation so that a NaN length also drops the face.
    if (!(length > kTiny))
        return;
    const Vec3 normal = n / length;
    const Color32 c = toColor32(color);
    const auto first = static_cast<std::uint32_t>(m_mesh.vertices.size());
    // Every face appends its own vertices with a single normal, which gives flat shading with hard
    // edges between faces.
    for (const Vec3& v : p) {
        m_mesh.vertices.push_back(v);
        m_mesh.normals.push_back(normal);
        m_mesh.colors.push_back(c);
    }
    // A fan around the first point, which fits convex faces only: four points give the triangles
    // 0, 1, 2 and 0, 2, 3.
    for (std::uint32_t i = 1; i + 1 < p.size(); ++i)
        m_mesh.indices.insert(m_mesh.indices.end(), {first, first + i, first + i + 1});
}

void MeshBuilder::facing(const Placement& at, std::vector<Vec3> points, Vec3 outward, Color color) {
    points = withoutRepeats(std::move(points));
    if (points.size() < 3)
        return;
    // Only the sign counts, so outward need not have unit length. The comparison is made in the
    // shape's own frame; emit deals with mirroring afterwards.
    if (glm::dot(newellNormal(points), outward) < 0.0f)
        std::reverse(points.begin(), points.end());
    emit(at, points, color);
}

void MeshBuilder::convexFace(const Placement& at, std::vector<Vec3> points, Vec3 inside, Color color) {
    points = withoutRepeats(std::move(points));
    if (points.size() < 3)
        return;
    // For a convex solid the direction from an inner point to a face's centre leads outwards.
    // Repeated points are merged first because they would pull the centre towards themselves.
    const Vec3 outward = centroid(points) - inside;
    facing(at, std::move(points), outward, color);
}

MeshBuilder& MeshBuilder::polygon(const std::vector<Vec3>& points, Color color, const Mat4& at) {
    if (refuse(points.size() < 3, "polygon", std::to_string(points.size()) + " points"))
        return *this;
    // With no outward direction to compare against, the caller's point order decides which side
    // the polygon faces.
    emit(Placement(at), points, color);
    return *this;
}

MeshBuilder& MeshBuilder::box(Vec3 size, Color color, const Mat4& at) {
    if (refuse(!positive(size), "box", "its size must be above 0"))
        return *this;
    const Placement where(at);
    const Vec3 h = size * 0.5f;
    for (int axisIndex = 0; axisIndex < 3; ++axisIndex)
        for (float side : {-1.0f, 1.0f}) {
            // The face is perpendicular to axisIndex, and u and v are the other two axes. For size
            // (2, 4, 6), axis 0 and side 1, the corners are (1, ±2, ±3), walked around the
            // rectangle.
            const int u = (axisIndex + 1) % 3;
            const int v = (axisIndex + 2) % 3;
            std::vector<Vec3> face;
            for (const auto& [su, sv] :
                 {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
                Vec3 p(0.0f);
                p[axisIndex] = side * h[axisIndex];
                p[u] = su * h[u];
                p[v] = sv * h[v];
                face.push_back(p);
            }
            convexFace(where, std::move(face), Vec3(0.0f), color);
        }
    return *this;
}

MeshBuilder& MeshBuilder::bevelledBox(Vec3 size, float bevel, Color color, const Mat4& at) {
    if (refuse(!positive(size), "bevelled box", "its size must be above 0"))
        return *this;
    const float smallest = std::min({size.x, size.y, size.z});
    // The bevel must stay below half the smallest side, otherwise the inner box would shrink to
    // nothing or turn inside out.
    if (refuse(!positive(bevel) || bevel >= smallest * 0.5f, "bevelled box",
               "a bevel of " + formatFloat(bevel) + " does not fit a smallest side of " +
                   formatFloat(smallest)))
        return *this;
    const Placement where(at);
    const Vec3 inner = size * 0.5f - Vec3(bevel);
    // The corner of the inner box in the directions s, pushed out by the bevel along one axis.
    auto point = [&](Vec3 s, int along) {
        // For a cube of size 2 with bevel 0.25, inner is 0.75 on each axis, so s = (1, 1, 1) along
        // axis 0 gives (1, 0.75, 0.75). Faces, edge strips and corners all use these points, so
        // their borders meet exactly.
        Vec3 p = inner * s;
        p[along] += bevel * s[along];
        return p;
    };
    const float signs[2] = {-1.0f, 1.0f};
    // The six faces.
    for (int a = 0; a < 3; ++a)
        for (float side : signs) {
            const int u = (a + 1) % 3;
            const int v = (a + 2) % 3;
            std::vector<Vec3> face;
            for (const auto& [su, sv] :
                 {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
                Vec3 s(0.0f);
                s[a] = side;
                s[u] = su;
                s[v] = sv;
                face.push_back(point(s, a));
            }
            convexFace(where, std::move(face), Vec3(0.0f), color);
        }
    // The twelve edge strips between two faces, along the third axis.
    for (int along = 0; along < 3; ++along) {
        const int a = (along + 1) % 3;
        const int b = (along + 2) % 3;
        for (float sa : signs)
            for (float sb : signs) {
                Vec3 lo(0.0f);
                lo[a] = sa;
                lo[b] = sb;
                lo[along] = -1.0f;
                Vec3 hi = lo;
                hi[along] = 1.0f;
                // lo and hi are the two ends of the edge. Each is pushed out once towards face a
                // and once towards face b, and the strip joins the two borders.
                convexFace(where, {point(lo, a), point(hi, a), point(hi, b), point(lo, b)}, Vec3(0.0f),
                           color);
            }
    }
    // The eight corner triangles.
    for (float sx : signs)
        for (float sy : signs)
            for (float sz : signs) {
                const Vec3 s(sx, sy, sz);
                convexFace(where, {point(s, 0), point(s, 1), point(s, 2)}, Vec3(0.0f), color);
            }
    return *this;
}

MeshBuilder& MeshBuilder::cylinder(float radius, float height, int sides, Color color, const Mat4& at) {
    // Shares the cone's checks, so a refused cylinder is reported as a cone.
    return cone(radius, radius, height, sides, color, at);
}

MeshBuilder& MeshBuilder::cone(float bottom, float top, float height, int sides, Color color,
                               const Mat4& at) {
    // One radius may be 0, which makes a tip; with both at 0 there would be no surface.
    const bool radii = std::isfinite(bottom) && std::isfinite(top) && bottom >= 0.0f && top >= 0.0f &&
                       (bottom > 0.0f || top > 0.0f);
    if (refuse(!radii || !positive(height) || sides < 3, "cone",
               "radii " + formatFloat(bottom) + " and " + formatFloat(top) + ", height " +
                   formatFloat(height) + ", " + std::to_string(sides) + " sides"))
        return *this;
    // At a tip the lathe's quads lose their repeated point and become triangles, and no cap is
    // made there.
    return lathe({{bottom, -height * 0.5f}, {top, height * 0.5f}}, sides, color, at);
}

MeshBuilder& MeshBuilder::sphere(float radius, int segments, int rings, Color color, const Mat4& at) {
    return stripedSphere(radius, segments, rings, color, color, at);
}

MeshBuilder& MeshBuilder::stripedSphere(float radius, int segments, int rings, Color color, Color stripe,
                                        const Mat4& at) {
    // At least two rings are needed: one ring would join pole to pole and enclose nothing.
    if (refuse(!positive(radius) || segments < 3 || rings < 2, "sphere",
               "radius " + formatFloat(radius) + ", " + std::to_string(segments) + " segments, " +
                   std::to_string(rings) + " rings"))
        return *this;
    const Placement where(at);
    auto point = [&](int ring, int segment) {
        const float theta = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        const float phi = 2.0f * kPi * static_cast<float>(segment) / static_cast<float>(segments);
        return radius *
               Vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    };
    // Cells touching a pole have two coinciding corners and end up as triangles. Colours alternate
    // by segment, so an odd number of segments puts two cells of the first colour side by side
    // where the circle closes.
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
            convexFace(where, {point(r, s), point(r, s + 1), point(r + 1, s + 1), point(r + 1, s)},
                       Vec3(0.0f), s % 2 == 0 ? color : stripe);
    return *this;
}

MeshBuilder& MeshBuilder::wedge(Vec3 size, Color color, const Mat4& at) {
    if (refuse(!positive(size), "wedge", "its size must be above 0"))
        return *this;
    const Placement where(at);
    const Vec3 h = size * 0.5f;
    // b0 to b3 are the bottom corners, and t0 and t1 the top edge at -z. The slope falls from
    // there to the bottom edge at +z and passes through the origin, which is why the origin cannot
    // serve as the inner point.
    const Vec3 b0(-h.x, -h.y, -h.z), b1(h.x, -h.y, -h.z), b2(h.x, -h.y, h.z), b3(-h.x, -h.y, h.z);
    const Vec3 t0(-h.x, h.y, -h.z), t1(h.x, h.y, -h.z);
    // Inside: a point a quarter of the way into the triangle's cross-section.
    const Vec3 inside(0.0f, -h.y * 0.5f, -h.z * 0.5f);
    convexFace(where, {b0, b1, b2, b3}, inside, color);
    convexFace(where, {b0, b1, t1, t0}, inside, color);
    convexFace(where, {t0, t1, b2, b3}, inside, color);
    convexFace(where, {b0, t0, b3}, inside, color);
    convexFace(where, {b1, t1, b2}, inside, color);
    return *this;
}

MeshBuilder& MeshBuilder::lathe(const std::vector<Vec2>& profile, int sides, Color color, const Mat4& at) {
    // Profile points are (radius, height) pairs. They are tested one by one because a negative
    // radius would cross the axis.
    bool sound = profile.size() >= 2 && sides >= 3;
    for (const Vec2& p : profile)
        sound = sound && std::isfinite(p.x) && std::isfinite(p.y) && p.x >= 0.0f;
    if (refuse(!sound, "lathe",
               std::to_string(profile.size()) + " profile points (radii 0 or more), " +
                   std::to_string(sides) + " sides"))
        return *this;
    const Placement where(at);
    auto around = [&](Vec2 p, int side) {
        const float phi = 2.0f * kPi * static_cast<float>(side) / static_cast<float>(sides);
        return Vec3(p.x * std::cos(phi), p.y, p.x * std::sin(phi));
    };
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const Vec2 a = profile[i];
        const Vec2 b = profile[i + 1];
        const Vec2 step = b - a;
        for (int s = 0; s < sides; ++s) {
            // Out of the profile's climbing side: (dy, -dr) in the (radius, height) plane.
            const float mid = 2.0f * kPi * (static_cast<float>(s) + 0.5f) / static_cast<float>(sides);
            // The profile's direction decides the facing: a step of (0, 2) climbs and faces away
            // from the axis, (0, -2) faces the axis, and (-1, 0) faces up.
            const Vec3 outward = Vec3(std::cos(mid), 0.0f, std::sin(mid)) * step.y + axis::up * -step.x;
            facing(where, {around(a, s), around(a, s + 1), around(b, s + 1), around(b, s)}, outward, color);
        }
    }
    auto cap = [&](Vec2 end, Vec2 next) {
        if (end.x <= 0.0f)
            return;
        std::vector<Vec3> ring;
        for (int s = 0; s < sides; ++s)
            ring.push_back(around(end, s));
        // The cap faces away from the neighbouring profile point: for a cylinder of height 2 this
        // is 2 at the top, facing up, and -2 at the bottom. Equal heights give no direction, so
        // the cap then faces down.
        const float away = end.y - next.y;
        facing(where, std::move(ring), axis::up * (away != 0.0f ? away : -1.0f), color);
    };
    cap(profile.front(), profile[1]);
    cap(profile.back(), profile[profile.size() - 2]);
    return *this;
}

MeshBuilder& MeshBuilder::extrusion(const std::vector<Vec2>& outline, float depth, Color color,
                                    const Mat4& at) {
    bool finite = true;
    for (const Vec2& p : outline)
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
    std::vector<Vec2> p = outline;
    // The area is computed only for finite outlines of three or more points; anything else gets 0
    // and is refused below.
    const float area = finite && p.size() >= 3 ? signedArea(p) : 0.0f;
    if (refuse(!finite || p.size() < 3 || !positive(depth) || std::abs(area) <= kTiny, "extrusion",
               std::to_string(outline.size()) + " outline points, depth " + formatFloat(depth)))
        return *this;
    // Either direction is accepted from the caller, but the side normals and triangulate rely on a
    // counter-clockwise outline.
    if (area < 0.0f)
        std::reverse(p.begin(), p.end());
    const Placement where(at);
    const float hz = depth * 0.5f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i];
        const Vec2 b = p[(i + 1) % p.size()];
        // The edge turned a quarter clockwise points out of a counter-clockwise outline: an edge
        // along (1, 0) gives (0, -1).
        const Vec3 outward(b.y - a.y, a.x - b.x, 0.0f);
        facing(where, {{a.x, a.y, -hz}, {b.x, b.y, -hz}, {b.x, b.y, hz}, {a.x, a.y, hz}}, outward, color);
    }
    // The ends are triangulated because the outline may be concave, where emit's fan would go
    // wrong. The end at +z keeps the corner order, and the one at -z swaps two corners to face the
    // other way.
    for (const auto& t : triangulate(p)) {
        const Vec2 a = p[t[0]], b = p[t[1]], c = p[t[2]];
        emit(where, {{a.x, a.y, hz}, {b.x, b.y, hz}, {c.x, c.y, hz}}, color);
        emit(where, {{a.x, a.y, -hz}, {c.x, c.y, -hz}, {b.x, b.y, -hz}}, color);
    }
    return *this;
}

MeshBuilder& MeshBuilder::append(const Mesh& mesh, const Mat4& at, Color tint) {
    // Validation guarantees that the normals, colours and indices read below are in range.
    if (const std::string why = mesh.validate(); refuse(!why.empty(), "mesh", why))
        return *this;
    const Placement where(at);
    // Normals need the inverse transpose to stay perpendicular to an unevenly scaled surface: a
    // scale of (2, 1, 1) halves their x part before they are normalised.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(at)));
    // Taken before vertices are added, because the incoming indices count from 0 and must be
    // shifted past those already present.
    const auto first = static_cast<std::uint32_t>(m_mesh.vertices.size());
    const Color32 white{255, 255, 255, 255};
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        m_mesh.vertices.push_back(where(mesh.vertices[i]));
        m_mesh.normals.push_back(normalizedOrZero(normalMatrix * mesh.normals[i]));
        // A mesh without colours counts as white, so it takes on the tint itself.
        const Color c = toColor(mesh.colors.empty() ? white : mesh.colors[i]);
        m_mesh.colors.push_back(toColor32({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}));
    }
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // A mirroring matrix reverses the winding, and swapping two corners restores it.
        if (where.mirrors)
            std::swap(b, c);
        m_mesh.indices.insert(m_mesh.indices.end(), {first + a, first + b, first + c});
    }
    return *this;
}

Mesh MeshBuilder::takeMesh() {
    Mesh out = std::move(m_mesh);
    // Bounds are computed here once and are not kept up to date while shapes are being added.
    out.recalculateBounds();
    // A fresh mesh replaces the moved-from one, whose contents are unspecified. The name is copied
    // back from the result so the builder can go on under it, while recorded errors are dropped
    // and must be read before this call.
    m_mesh = Mesh{};
    m_mesh.name = out.name;
    m_errors.clear();
    return out;
}

} // namespace engine
