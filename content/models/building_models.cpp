// Buildings and the things laid along the ground: barn, silo, farmhouse, greenhouse, fences,
// gates, roads and a pond. Each stands on y = 0 with its front towards +z.
#include <algorithm>
#include <cmath>

#include "content/models/model_library.h"
#include "content/models/model_parts.h"

namespace models {

namespace {

const Color kBarnRed{0.7f, 0.16f, 0.12f, 1};
// Shared beyond the barn: the farmhouse, stable and windmill use it directly, and the shed and
// garage get it through addWindow and addDoor, so a new shade here repaints them all.
const Color kTrim{0.96f, 0.95f, 0.9f, 1};
const Color kRoof{0.32f, 0.3f, 0.32f, 1};

// A window: frame, glass and a cross of glazing bars, on a wall facing +z (or turned).
void addWindow(MeshBuilder& b, const Mat4& on, float w, float h) {
    // The frame, glass and bars share one centre plane and grow deeper in turn (0.06, 0.08, 0.1),
    // so each stands 0.01 proud of the one before. Equal depths would put their faces in one plane
    // and make them flicker.
    b.box({w + 0.16f, h + 0.16f, 0.06f}, kTrim, on);
    b.box({w, h, 0.08f}, paint::darkGlass, on);
    b.box({0.05f, h, 0.1f}, kTrim, on);
    b.box({w, 0.05f, 0.1f}, kTrim, on);
}

// A barn door with its white frame and cross braces.
void addDoor(MeshBuilder& b, Vec3 centre, float w, float h, Color colour) {
    // `centre` is the middle of the leaf, not its foot: a door 4 high has to be placed at y = 2 to
    // reach the ground. There is no turn to pass, so the door faces +z.
    b.box({w, h, 0.1f}, colour, at(centre));
    b.box({w + 0.2f, 0.14f, 0.14f}, kTrim, at(centre + Vec3(0, h * 0.5f, 0)));
    for (float side : {-1.0f, 1.0f})
        b.box({0.14f, h, 0.14f}, kTrim, at(centre + Vec3(side * w * 0.5f, 0, 0)));
    // A brace is a flat box as long as the leaf's diagonal, turned about z by the diagonal's own
    // angle. A leaf of 4 x 4 gives 5.66 at 45 degrees, one of 1.5 x 2.2 gives 2.66 at about 56
    // degrees.
    const float diagonal = std::sqrt(w * w + h * h);
    const float angle = std::atan2(h, w) * engine::kRad2Deg;
    // The step of 0.02 forward brings the braces' front to 0.08, just past the frame's 0.07, so
    // the two don't share a plane where they cross.
    for (float side : {-1.0f, 1.0f})
        b.box({diagonal, 0.12f, 0.12f}, kTrim, at(centre + Vec3(0, 0, 0.02f), {0, 0, side * angle}));
}

} // namespace

engine::Model barn() {
    engine::ModelBuilder m("Barn");
    MeshBuilder& b = m.body();
    const float w = 10.0f, d = 14.0f, wall = 5.0f;
    b.box({w, wall, d}, kBarnRed, at({0, wall * 0.5f, 0}));
    // A footing 0.1 wider than the walls, so it shows 0.05 beyond them on each side instead of
    // lying in their faces.
    b.box({w + 0.1f, 0.3f, d + 0.1f}, {0.45f, 0.42f, 0.4f, 1}, at({0, 0.15f, 0}));
    // The gable ends under a gambrel roof, and the roof itself as a shell along the barn.
    const std::vector<Vec2> gable{
        {-w * 0.5f, 0}, {w * 0.5f, 0}, {w * 0.5f - 1.2f, 2.4f}, {0, 4.0f}, {-w * 0.5f + 1.2f, 2.4f}};
    // The gable slabs are 0.2 thick and centred 0.1 inside the ends, which brings their outer
    // faces flush with the walls at z = -7 and 7.
    for (float z : {-d * 0.5f + 0.1f, d * 0.5f - 0.1f})
        b.extrusion(gable, 0.2f, kBarnRed, at({0, wall, z}));
    // The shell's outer line, from the left eave over the ridge to the right eave. Heights count
    // from the top of the walls, so the eaves at -0.25 hang below it.
    std::vector<Vec2> roof{{-w * 0.5f - 0.45f, -0.25f},
                           {-w * 0.5f + 0.95f, 2.6f},
                           {0, 4.35f},
                           {w * 0.5f - 0.95f, 2.6f},
                           {w * 0.5f + 0.45f, -0.25f}};
    // The shell's inner line has to run back from right to left, so that the two lists joined make
    // one closed ring; in the other order the outline would cross itself. It meets the gable's
    // peak at 4.0 and passes 0.05 below its breaks at 2.4, which leaves no gap under the roof.
    const std::vector<Vec2> under{{w * 0.5f + 0.15f, -0.4f},
                                  {w * 0.5f - 1.2f, 2.35f},
                                  {0, 4.0f},
                                  {-w * 0.5f + 1.2f, 2.35f},
                                  {-w * 0.5f - 0.15f, -0.4f}};
    roof.insert(roof.end(), under.begin(), under.end());
    b.extrusion(roof, d + 0.8f, kRoof, at({0, wall, 0}));
    addDoor(b, {0, 2.0f, d * 0.5f + 0.06f}, 4.0f, 4.0f, {0.62f, 0.13f, 0.1f, 1});
    addDoor(b, {0, 7.0f, d * 0.5f + 0.06f}, 1.6f, 1.5f, {0.62f, 0.13f, 0.1f, 1});
    // The posts are centred on the wall's corners, so they show 0.125 beyond both faces there.
    for (float x : {-w * 0.5f, w * 0.5f})
        for (float z : {-d * 0.5f, d * 0.5f})
            b.box({0.25f, wall, 0.25f}, kTrim, at({x, wall * 0.5f, z}));
    // The quarter turn lays a window against a side wall. One turn serves both sides because a
    // window looks the same from front and back.
    for (float side : {-1.0f, 1.0f})
        for (float z : {-4.0f, 0.0f, 4.0f})
            addWindow(b, at({side * (w * 0.5f + 0.02f), 3.0f, z}, {0, 90, 0}), 1.0f, 1.0f);
    // A square turned by 45 degrees becomes a diamond about 1.27 across.
    b.box({0.9f, 0.9f, 0.05f}, kTrim, at({0, 8.5f, d * 0.5f + 0.15f}, {0, 0, 45}));
    return m.build();
}

engine::Model silo() {
    engine::ModelBuilder m("Silo");
    MeshBuilder& b = m.body();
    const Color metal{0.7f, 0.74f, 0.78f, 1};
    const float r = 2.2f, h = 12.0f;
    b.cylinder(r, h, 16, metal, at({0, h * 0.5f, 0}));
    // Counting from 1 to 5 puts the hoops at 2, 4, 6, 8 and 10 and leaves out both ends, where the
    // footing and the dome's rim are. The extra 0.04 of radius keeps them off the wall's surface.
    for (int i = 1; i < 6; ++i)
        b.cylinder(r + 0.04f, 0.12f, 16, paint::steel, at({0, h * static_cast<float>(i) / 6.0f, 0}));
    // The profile's points are (radius, height above the wall). It starts 0.1 outside the wall as
    // a lip and ends at radius 0, which closes the dome on the axis.
    b.lathe({{r + 0.1f, 0.0f}, {r * 0.85f, 0.9f}, {r * 0.4f, 1.6f}, {0.0f, 1.8f}}, 16,
            {0.82f, 0.84f, 0.86f, 1}, at({0, h, 0}));
    b.cylinder(0.3f, 0.4f, 8, paint::steel, at({0, h + 1.9f, 0}));
    b.cylinder(r + 0.2f, 0.5f, 16, paint::stone, at({0, 0.25f, 0}));
    // A ladder up the front.
    for (float side : {-1.0f, 1.0f})
        b.box({0.06f, h, 0.06f}, paint::darkSteel, at({side * 0.25f, h * 0.5f + 0.3f, r + 0.15f}));
    // The rungs run from 0.6 to 12.1, inside rails that run from 0.3 to 12.3. The count of 24 is
    // not derived from `h`, so a taller silo needs more rungs.
    for (int i = 0; i < 24; ++i)
        b.box({0.5f, 0.04f, 0.04f}, paint::darkSteel,
              at({0, 0.6f + 0.5f * static_cast<float>(i), r + 0.15f}));
    b.box({0.8f, 0.6f, 0.5f}, paint::darkSteel, at({0, 0.8f, r + 0.1f}));
    return m.build();
}

engine::Model farmhouse() {
    engine::ModelBuilder m("Farmhouse");
    MeshBuilder& b = m.body();
    const Color walls{0.95f, 0.88f, 0.72f, 1};
    const Color roof{0.55f, 0.2f, 0.15f, 1};
    const float w = 9.0f, d = 7.0f, wall = 5.2f;
    b.box({w, wall, d}, walls, at({0, wall * 0.5f, 0}));
    b.box({w + 0.2f, 0.5f, d + 0.2f}, paint::stone, at({0, 0.25f, 0}));
    // This profile spans the depth `d`, not the width, because the ridge runs along x. The quarter
    // turn below swings it from facing z to facing x.
    const std::vector<Vec2> gable{{-d * 0.5f, 0}, {d * 0.5f, 0}, {0, 2.6f}};
    for (float x : {-w * 0.5f + 0.1f, w * 0.5f - 0.1f})
        b.extrusion(gable, 0.2f, walls, at({x, wall, 0}, {0, 90, 0}));
    // The roof's two slopes, overhanging the walls.
    const float slope = std::sqrt(d * d * 0.25f + 2.6f * 2.6f) + 0.7f;
    const float angle = std::atan2(2.6f, d * 0.5f) * engine::kRad2Deg;
    // Each slab is centred halfway up its slope, then moved 0.1 outwards, which gives more of the
    // overhang to the eaves. `side` also flips the tilt, so both slabs fall away from the ridge.
    for (float side : {-1.0f, 1.0f})
        b.box({w + 1.0f, 0.2f, slope}, roof,
              at({0, wall + 1.3f + 0.08f, side * (d * 0.25f + 0.1f)}, {side * angle, 0, 0}));
    b.box({w + 1.0f, 0.25f, 0.3f}, {0.45f, 0.16f, 0.12f, 1}, at({0, wall + 2.7f, 0}));
    // The chimney runs from 6.4 to 8.8: its foot is buried under the slope, which is at about 7.1
    // there, and its top clears the ridge at 7.8.
    b.box({0.8f, 2.4f, 0.8f}, {0.62f, 0.3f, 0.24f, 1}, at({2.4f, wall + 2.4f, -1.0f}));
    b.box({0.95f, 0.15f, 0.95f}, paint::darkSteel, at({2.4f, wall + 3.65f, -1.0f}));
    // Door with a porch, and windows on both floors.
    b.box({1.1f, 2.1f, 0.1f}, {0.35f, 0.5f, 0.3f, 1}, at({0, 1.55f, d * 0.5f + 0.05f}));
    b.box({0.1f, 0.1f, 0.05f}, {0.85f, 0.7f, 0.3f, 1}, at({0.4f, 1.5f, d * 0.5f + 0.12f}));
    b.box({3.0f, 0.15f, 1.6f}, roof, at({0, 3.1f, d * 0.5f + 0.8f}, {-12, 0, 0}));
    for (float side : {-1.0f, 1.0f})
        b.box({0.15f, 2.6f, 0.15f}, kTrim, at({side * 1.35f, 1.8f, d * 0.5f + 1.45f}));
    b.box({3.0f, 0.2f, 1.7f}, paint::wood, at({0, 0.5f, d * 0.5f + 0.85f}));
    for (float x : {-3.0f, -1.6f, 1.6f, 3.0f})
        addWindow(b, at({x, 4.0f, d * 0.5f + 0.02f}), 0.9f, 1.0f);
    // The ground floor has windows only at the outer places; at -1.6 and 1.6 they would run into
    // the porch, which reaches 1.5 to each side.
    for (float x : {-3.0f, 3.0f})
        addWindow(b, at({x, 1.7f, d * 0.5f + 0.02f}), 1.0f, 1.2f);
    for (float side : {-1.0f, 1.0f})
        addWindow(b, at({side * (w * 0.5f + 0.02f), 2.0f, 0}, {0, 90, 0}), 1.0f, 1.2f);
    return m.build();
}

engine::Model greenhouse() {
    engine::ModelBuilder m("Greenhouse");
    MeshBuilder& b = m.body();
    const float w = 5.0f, d = 9.0f, wall = 1.2f, rise = 1.6f;
    const Color frame{0.9f, 0.92f, 0.92f, 1};
    b.box({w + 0.2f, 0.3f, d + 0.2f}, paint::stone, at({0, 0.15f, 0}));
    b.box({w - 0.8f, 0.1f, d - 0.6f}, paint::soil, at({0, 0.32f, 0}));
    // Ribs: posts up the walls and an arch over the top, every metre and a half.
    constexpr int kArch = 8;
    // Points on half an ellipse, from the right wall's top (i = 0) over the crown (i = 4) to the
    // left wall's top (i = 8). With `grow` 0 these are (2.5, 1.5), (0, 3.1) and (-2.5, 1.5).
    // `grow` widens both radii, so two calls with different values bound a curved band.
    auto archPoint = [&](int i, float grow) {
        const float a = engine::kPi * static_cast<float>(i) / kArch;
        return Vec2(std::cos(a) * (w * 0.5f + grow), 0.3f + wall + std::sin(a) * (rise + grow));
    };
    for (int k = 0; k <= 6; ++k) {
        const float z = -d * 0.5f + d * static_cast<float>(k) / 6.0f;
        // A rib is a closed ring: out along the larger arch, then back along the smaller one. The
        // second loop must count down, or the outline would cross itself. The band is 0.08 thick.
        std::vector<Vec2> rib;
        for (int i = 0; i <= kArch; ++i)
            rib.push_back(archPoint(i, 0.06f));
        for (int i = kArch; i >= 0; --i)
            rib.push_back(archPoint(i, -0.02f));
        b.extrusion(rib, 0.08f, frame, at({0, 0, z}));
        for (float side : {-1.0f, 1.0f})
            b.box({0.08f, wall, 0.08f}, frame, at({side * w * 0.5f, wall * 0.5f + 0.3f, z}));
    }
    for (float side : {-1.0f, 1.0f})
        b.box({0.08f, 0.08f, d}, frame, at({side * w * 0.5f, wall + 0.3f, 0}));
    b.box({1.1f, 2.1f, 0.08f}, frame, at({0, 1.35f, d * 0.5f + 0.02f}));
    // Green rows growing inside.
    for (float x : {-1.4f, 0.0f, 1.4f})
        for (int k = 0; k < 6; ++k)
            b.sphere(0.35f, 6, 4, k % 2 == 0 ? paint::leaf : paint::darkLeaf,
                     at({x, 0.55f, -d * 0.5f + 1.0f + 1.4f * static_cast<float>(k)}, {}, {1.0f, 0.8f, 1.0f}));
    // The glass: walls, ends and the curved roof, see-through.
    MeshBuilder& glass = m.seeThrough("Glass", 0.35f);
    const Color pane{0.8f, 0.92f, 0.95f, 1};
    for (float side : {-1.0f, 1.0f})
        glass.box({0.03f, wall, d}, pane, at({side * w * 0.5f, wall * 0.5f + 0.3f, 0}));
    // The end pane starts at the right wall's foot, climbs over the arch and comes down to the
    // left foot; the closing edge runs along the floor at 0.3.
    std::vector<Vec2> end;
    end.emplace_back(w * 0.5f, 0.3f);
    for (int i = 0; i <= kArch; ++i)
        end.push_back(archPoint(i, 0.0f));
    end.emplace_back(-w * 0.5f, 0.3f);
    for (float z : {-d * 0.5f, d * 0.5f})
        glass.extrusion(end, 0.03f, pane, at({0, 0, z}));
    // The skin lies between -0.01 and 0.02, inside the ribs' band of -0.02 to 0.06, so the ribs
    // stand out on both faces of the glass.
    std::vector<Vec2> roof;
    for (int i = 0; i <= kArch; ++i)
        roof.push_back(archPoint(i, 0.02f));
    for (int i = kArch; i >= 0; --i)
        roof.push_back(archPoint(i, -0.01f));
    // No placement is needed: the profile already holds its heights above the ground, and the
    // extrusion is centred on z.
    glass.extrusion(roof, d, pane);
    return m.build();
}

// A gable roof of two slabs over walls `w` wide (across the slope) and `d` long, whose eaves
// are at `eaves` and ridge `rise` above them; the gable ends filled in `wall`.
void addGableRoof(MeshBuilder& b, float w, float d, float eaves, float rise, Color wall, Color roof,
                  float overhang) {
    // The ridge runs along z here. A building whose ridge runs along x has to swap `w` and `d` and
    // turn the result, as stable() does.
    const std::vector<Vec2> gable{{-w * 0.5f, 0}, {w * 0.5f, 0}, {0, rise}};
    for (float z : {-d * 0.5f + 0.1f, d * 0.5f - 0.1f})
        b.extrusion(gable, 0.2f, wall, at({0, eaves, z}));
    const float half = w * 0.5f;
    // Half the width and the rise give the slope, and `overhang` lengthens it. For the shed, 3.7
    // and 1.1 give 3.86 + 0.3 = 4.16 at about 16.6 degrees.
    const float slope = std::sqrt(half * half + rise * rise) + overhang;
    const float angle = std::atan2(rise, half) * engine::kRad2Deg;
    for (float side : {-1.0f, 1.0f})
        b.box({slope, 0.18f, d + 2.0f * overhang}, roof,
              at({side * (half * 0.5f + 0.05f), eaves + rise * 0.5f + 0.1f, 0}, {0, 0, -side * angle}));
    // The ridge piece is 0.05 longer than the slabs, so their end faces don't share a plane.
    b.box({0.3f, 0.22f, d + 2.0f * overhang + 0.05f}, engine::lerp(roof, Color::black(), 0.2f),
          at({0, eaves + rise + 0.08f, 0}));
}

engine::Model shed() {
    engine::ModelBuilder m("Shed");
    MeshBuilder& b = m.body();
    const Color planks{0.56f, 0.38f, 0.24f, 1};
    const Color darkPlanks{0.44f, 0.29f, 0.18f, 1};
    const float w = 7.4f, d = 5.6f, wall = 2.7f;
    b.box({w + 0.2f, 0.2f, d + 0.2f}, paint::stone, at({0, 0.1f, 0}));
    b.box({w, wall, d}, planks, at({0, wall * 0.5f + 0.2f, 0}));
    // Battens up the walls, so the walls read as boards.
    for (int i = 0; i <= 4; ++i) {
        // Five battens for four equal bays, 1.85 apart from -3.7 to 3.7; the outer two are centred
        // on the corners.
        const float x = -w * 0.5f + w * static_cast<float>(i) / 4.0f;
        for (float z : {-d * 0.5f - 0.03f, d * 0.5f + 0.03f})
            b.box({0.12f, wall, 0.06f}, darkPlanks, at({x, wall * 0.5f + 0.2f, z}));
    }
    // The walls stand on a slab 0.2 high, so the eaves are at `wall` + 0.2; without that the roof
    // would sink into the walls.
    addGableRoof(b, w, d, wall + 0.2f, 1.1f, planks, {0.3f, 0.34f, 0.3f, 1}, 0.3f);
    // Two leaves of 1.5 with centres 1.55 apart make a double door: the gap of 0.05 is filled by
    // their overlapping frame posts.
    addDoor(b, {-0.9f, 1.3f, d * 0.5f + 0.08f}, 1.5f, 2.2f, {0.62f, 0.2f, 0.14f, 1});
    addDoor(b, {0.65f, 1.3f, d * 0.5f + 0.08f}, 1.5f, 2.2f, {0.62f, 0.2f, 0.14f, 1});
    addWindow(b, at({-w * 0.5f - 0.04f, 1.8f, 0}, {0, 90, 0}), 0.8f, 0.7f);
    // With its frame the window spans 2.12 to 3.08, between the battens at 1.85 and 3.7.
    addWindow(b, at({2.6f, 1.9f, d * 0.5f + 0.05f}), 0.8f, 0.7f);
    // A woodpile against the side wall.
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 3 - row; ++i)
            b.cylinder(0.16f, 1.2f, 6, paint::bark,
                       at({w * 0.5f + 0.3f, 0.36f + 0.28f * static_cast<float>(row),
                           -1.2f + 0.34f * static_cast<float>(i) + 0.17f * static_cast<float>(row)},
                          {90, 0, 0}));
    return m.build();
}

engine::Model garage() {
    engine::ModelBuilder m("Garage");
    MeshBuilder& b = m.body();
    const Color walls{0.86f, 0.84f, 0.8f, 1};
    const Color roof{0.4f, 0.44f, 0.5f, 1};
    const float w = 9.6f, d = 9.4f, wall = 3.8f;
    b.box({w + 0.2f, 0.3f, d + 0.2f}, paint::stone, at({0, 0.15f, 0}));
    b.box({w, wall, d}, walls, at({0, wall * 0.5f + 0.3f, 0}));
    // A low-pitched metal roof, ribbed along its slope.
    const float eaves = wall + 0.3f;
    const std::vector<Vec2> gable{{-w * 0.5f, 0}, {w * 0.5f, 0}, {0, 0.9f}};
    for (float z : {-d * 0.5f + 0.1f, d * 0.5f - 0.1f})
        b.extrusion(gable, 0.2f, walls, at({0, eaves, z}));
    // 0.81 is the rise of 0.9 squared. The rise is also written in the gable and the angle, so all
    // three must change together. The slope comes to 4.88 + 0.4 = 5.28 at about 10.6 degrees.
    const float slope = std::sqrt(w * w * 0.25f + 0.81f) + 0.4f;
    const float angle = std::atan2(0.9f, w * 0.5f) * engine::kRad2Deg;
    for (float side : {-1.0f, 1.0f}) {
        b.box({slope, 0.16f, d + 0.6f}, roof, at({side * w * 0.25f, eaves + 0.5f, 0}, {0, 0, -side * angle}));
        // The ribs sit in the middle of five equal strips, 1.88 apart. They are raised by 0.1 over
        // a slab of half thickness 0.08, so they show above it while their undersides stay sunk in
        // it.
        for (int i = 0; i < 5; ++i)
            b.box({slope, 0.08f, 0.1f}, engine::lerp(roof, Color::black(), 0.15f),
                  at({side * w * 0.25f, eaves + 0.6f, -d * 0.5f + d * (static_cast<float>(i) + 0.5f) / 5.0f},
                     {0, 0, -side * angle}));
    }
    // Two roller doors, their slats in bands, under a trim; a side door and windows.
    for (float x : {-2.3f, 2.3f}) {
        // The door runs from 0.3, the footing's top, to 3.5, where the trim overlaps it by 0.05.
        // The slats are deeper than the door, 0.16 against 0.12, so they stand out as bands.
        b.box({3.7f, 3.2f, 0.12f}, paint::steel, at({x, 1.9f, d * 0.5f + 0.06f}));
        for (int i = 0; i < 5; ++i)
            b.box({3.7f, 0.05f, 0.16f}, paint::darkSteel,
                  at({x, 0.6f + 0.6f * static_cast<float>(i), d * 0.5f + 0.06f}));
        b.box({3.9f, 0.2f, 0.2f}, {0.25f, 0.4f, 0.6f, 1}, at({x, 3.55f, d * 0.5f + 0.08f}));
    }
    b.box({w + 0.1f, 0.35f, 0.1f}, {0.25f, 0.4f, 0.6f, 1}, at({0, eaves - 0.15f, d * 0.5f + 0.05f}));
    b.box({1.0f, 2.1f, 0.1f}, {0.25f, 0.4f, 0.6f, 1}, at({w * 0.5f + 0.05f, 1.35f, 2.6f}, {0, 90, 0}));
    addWindow(b, at({w * 0.5f + 0.03f, 2.3f, -1.5f}, {0, 90, 0}), 1.2f, 0.8f);
    for (float z : {-2.4f, 2.4f})
        addWindow(b, at({-w * 0.5f - 0.03f, 2.3f, z}, {0, 90, 0}), 1.2f, 0.8f);
    return m.build();
}

engine::Model stable() {
    engine::ModelBuilder m("Stable");
    MeshBuilder& b = m.body();
    const Color walls{0.55f, 0.3f, 0.18f, 1};
    const Color stall{0.42f, 0.22f, 0.13f, 1};
    const float w = 15.4f, d = 7.4f, wall = 3.0f;
    b.box({w + 0.2f, 0.2f, d + 0.2f}, paint::stone, at({0, 0.1f, 0}));
    b.box({w, wall, d}, walls, at({0, wall * 0.5f + 0.2f, 0}));
    // The ridge runs along the stable: a gable roof turned onto x, overhanging the stall doors.
    MeshBuilder roof;
    // Depth and length are passed swapped, since the helper lays its ridge along z. It takes no
    // placement of its own, so the roof is built apart and turned as one mesh when it is appended.
    addGableRoof(roof, d, w, wall + 0.2f, 1.5f, walls, {0.34f, 0.32f, 0.32f, 1}, 0.5f);
    b.append(roof.takeMesh(), at({}, {0, 90, 0}));
    // Four stalls, each a split door (its top half open) framed in white.
    for (int i = 0; i < 4; ++i) {
        // The middle of each quarter of the front: -5.775, -1.925, 1.925 and 5.775.
        const float x = -w * 0.5f + w * (static_cast<float>(i) + 0.5f) / 4.0f;
        const Vec3 front(x, 0, d * 0.5f + 0.06f);
        b.box({1.4f, 1.1f, 0.1f}, stall, at(front + Vec3(0, 0.8f, 0)));
        // The open upper half is a black panel, not a hole in the wall. It is set back 0.02 so the
        // leaf below stands in front of it.
        b.box({1.4f, 0.9f, 0.1f}, paint::black, at(front + Vec3(0, 1.9f, -0.02f)));
        b.box({1.6f, 0.12f, 0.16f}, kTrim, at(front + Vec3(0, 1.38f, 0)));
        b.box({1.6f, 0.14f, 0.16f}, kTrim, at(front + Vec3(0, 2.4f, 0)));
        for (float side : {-1.0f, 1.0f})
            b.box({0.12f, 2.2f, 0.16f}, kTrim, at(front + Vec3(side * 0.75f, 1.3f, 0)));
        // One brace across the lower leaf alone, 1.4 x 1.1: 1.78 long at about 38 degrees, centred
        // at the leaf's height of 0.8.
        const float diagonal = std::sqrt(1.4f * 1.4f + 1.1f * 1.1f);
        b.box({diagonal, 0.1f, 0.12f}, kTrim,
              at(front + Vec3(0, 0.8f, 0.02f), {0, 0, std::atan2(1.1f, 1.4f) * engine::kRad2Deg}));
    }
    // A cupola on the ridge, and a hay door at one end.
    b.box({1.0f, 0.7f, 1.0f}, kTrim, at({0, wall + 0.2f + 1.7f, 0}));
    // Four sides and a top radius of 0 make the cone a pyramid. Its base is at 2.05 above the
    // eaves, exactly on the cupola's top (1.7 + 0.35).
    b.cone(0.85f, 0.0f, 0.6f, 4, {0.34f, 0.32f, 0.32f, 1}, at({0, wall + 0.2f + 2.35f, 0}, {0, 45, 0}));
    addDoor(b, {w * 0.5f + 0.06f, 1.2f, 0}, 2.0f, 2.0f, stall);
    return m.build();
}

engine::Model windmill() {
    engine::ModelBuilder m("Windmill");
    MeshBuilder& b = m.body();
    const Color tower{0.93f, 0.9f, 0.82f, 1};
    const Color cap{0.55f, 0.2f, 0.15f, 1};
    const float h = 9.0f;
    b.cylinder(2.5f, 0.5f, 8, paint::stone, at({0, 0.25f, 0}, {0, 22.5f, 0}));
    // Footing, tower and gallery each have eight sides and the same turn of 22.5 degrees, half a
    // side, so their edges line up. The tower narrows from 2.3 to 1.5 and is 1.9 at the gallery,
    // which therefore sticks out by 0.1.
    b.cone(2.3f, 1.5f, h, 8, tower, at({0, 0.5f + h * 0.5f, 0}, {0, 22.5f, 0}));
    // A gallery round the tower where the sails are reefed, and the turning cap above.
    b.cylinder(2.0f, 0.15f, 8, paint::wood, at({0, 5.0f, 0}, {0, 22.5f, 0}));
    b.lathe({{1.75f, 0.0f}, {1.7f, 0.6f}, {1.2f, 1.6f}, {0.0f, 2.3f}}, 8, cap, at({0, 0.5f + h, 0}));
    // The axle reaches z = 2.1 at the height of the sails' hub, which starts at 2.0, so the two
    // overlap. Moving the hub means moving this too.
    b.box({0.7f, 0.7f, 1.6f}, paint::darkWood, at({0, h + 1.4f, 1.3f}));
    // The tilt of -5 degrees follows the tower's taper: 0.8 over a height of 9 is about 5.1
    // degrees.
    b.box({1.2f, 2.0f, 0.12f}, paint::darkWood, at({0, 1.5f, 2.18f}, {-5, 0, 0}));
    b.box({1.4f, 0.15f, 0.2f}, kTrim, at({0, 2.55f, 2.2f}));
    addWindow(b, at({0, 6.8f, 1.86f}, {-5, 0, 0}), 0.6f, 0.8f);
    addWindow(b, at({1.9f, 3.2f, 0}, {0, 95, 0}), 0.6f, 0.8f);
    addWindow(b, at({-1.9f, 3.2f, 0}, {0, -95, 0}), 0.6f, 0.8f);
    // The sails turn about the axle (z) at their hub, in front of the cap.
    MeshBuilder& sails = m.part("Sails", {0, h + 1.4f, 2.2f});
    // Everything in this part is placed from the hub as its origin; a position measured from the
    // ground would swing wide of the axle when the sails turn.
    sails.cylinder(0.35f, 0.4f, 8, paint::darkWood, at({}, {90, 0, 0}));
    for (int blade = 0; blade < 4; ++blade) {
        const float turn = 45.0f + 90.0f * static_cast<float>(blade);
        // Each blade is laid out along +y and then turned about the hub, so `arm` must stand on
        // the left of the product. The whip reaches from 0.2, inside the hub, to 5.4; pointing
        // straight down it ends at y = 5.0.
        const Mat4 arm = at({}, {0, 0, turn});
        sails.box({0.18f, 5.2f, 0.14f}, paint::darkWood, arm * at({0, 2.8f, 0}));
        // The sail cloth on a lattice, to one side of the whip.
        sails.box({1.0f, 3.8f, 0.05f}, paint::white, arm * at({0.62f, 3.4f, 0.04f}));
        for (int i = 0; i < 3; ++i)
            sails.box({1.1f, 0.06f, 0.08f}, paint::darkWood,
                      arm * at({0.6f, 1.9f + 1.5f * static_cast<float>(i), 0.08f}));
    }
    return m.build();
}

engine::Model fence(float length, bool far) {
    // A longer run is cut to 200 without notice, so a caller has to lay it as several fences. The
    // fence starts at the origin and runs along +z; it is not centred.
    length = std::clamp(length, 1.0f, 200.0f);
    engine::ModelBuilder m(far ? "Fence far" : "Fence");
    MeshBuilder& b = m.body();
    // Enough posts that no gap exceeds 2: a length of 7 gives 4 gaps and 5 posts, 1.75 apart. At
    // least two are needed, as the spacing below divides by `posts` - 1.
    const int posts = std::max(2, static_cast<int>(std::ceil(length / 2.0f)) + 1);
    for (int i = 0; i < posts; ++i) {
        const float z = length * static_cast<float>(i) / static_cast<float>(posts - 1);
        b.box({0.14f, 1.2f, 0.14f}, paint::darkWood, at({0, 0.6f, z}));
        // The posts' pointed tops, a pixel high from afar, are left out there.
        if (!far)
            b.cone(0.1f, 0.0f, 0.12f, 4, paint::darkWood, at({0, 1.26f, z}, {0, 45, 0}));
    }
    for (float y : {0.45f, 0.95f})
        b.box({0.06f, 0.14f, length}, paint::wood, at({0.07f, y, length * 0.5f}));
    return m.build();
}

engine::Model farmGate() {
    engine::ModelBuilder m("Farm Gate");
    MeshBuilder& b = m.body();
    const float w = 3.6f;
    for (float x : {-w * 0.5f, w * 0.5f})
        b.box({0.22f, 1.5f, 0.22f}, paint::darkWood, at({x, 0.75f, 0}));
    // The gate swings about its hinge on the left post.
    MeshBuilder& gate = m.part("Gate", {-w * 0.5f + 0.14f, 0, 0});
    // The gate's x counts from the hinge. At 3.3 long its free end comes to 1.64, which leaves
    // 0.05 before the right post's inner face at 1.69.
    const float g = w - 0.3f;
    for (float y : {0.3f, 0.75f, 1.2f})
        gate.box({g, 0.12f, 0.06f}, paint::white, at({g * 0.5f, y, 0}));
    for (float x : {0.05f, g - 0.05f})
        gate.box({0.1f, 1.1f, 0.07f}, paint::white, at({x, 0.75f, 0}));
    // 0.81 is 0.9 squared, the height between the lowest and highest bars. The brace is 3.42 long
    // at about 15.3 degrees; moving those bars means changing both numbers.
    const float diagonal = std::sqrt(g * g + 0.81f);
    gate.box({diagonal, 0.1f, 0.05f}, paint::white,
             at({g * 0.5f, 0.75f, 0.02f}, {0, 0, std::atan2(0.9f, g) * engine::kRad2Deg}));
    return m.build();
}

engine::Model road(float length, float width) {
    // As with the fence, the length is limited without notice and the road runs from the origin
    // along +z, so pieces are joined end to start.
    length = std::clamp(length, 1.0f, 2000.0f);
    width = std::clamp(width, 1.0f, 30.0f);
    engine::ModelBuilder m("Road");
    MeshBuilder& b = m.body();
    // Raised a little above the ground's plane so the two never fight for the same pixels.
    b.box({width, 0.04f, length}, {0.62f, 0.5f, 0.36f, 1}, at({0, 0.02f, length * 0.5f}));
    // The layers' tops rise in small steps, 0.04 for the road, 0.0475 for the wheel tracks and
    // 0.052 for the green strip, so they don't flicker against each other. For a road 4 wide the
    // tracks are 0.64 wide at 0.88 from the middle.
    for (float side : {-1.0f, 1.0f})
        b.box({width * 0.16f, 0.045f, length}, {0.52f, 0.41f, 0.29f, 1},
              at({side * width * 0.22f, 0.025f, length * 0.5f}));
    b.box({width * 0.12f, 0.05f, length}, {0.45f, 0.6f, 0.3f, 1}, at({0, 0.027f, length * 0.5f}));
    return m.build();
}

engine::Model pond(float radius) {
    radius = std::clamp(radius, 0.5f, 100.0f);
    engine::ModelBuilder m("Pond");
    MeshBuilder& b = m.body();
    // The bank climbs from the ground to a crest of 0.06 and dips to 0.03 at the water's edge. The
    // water reaches 0.05 further out than that edge, which leaves no gap between them.
    b.lathe({{radius + 0.8f, 0.0f}, {radius + 0.3f, 0.06f}, {radius, 0.03f}}, 18, {0.78f, 0.7f, 0.5f, 1});
    b.cylinder(radius + 0.05f, 0.04f, 18, paint::water, at({0, 0.03f, 0}));
    for (int i = 0; i < 5; ++i) {
        // Steps of 1.3 radians end at 5.2, short of a full turn, so the leaves go round once. They
        // lie at 0.05, the water's surface.
        const float a = 1.3f * static_cast<float>(i);
        b.cylinder(0.3f, 0.02f, 8, paint::leaf,
                   at({std::cos(a) * radius * 0.55f, 0.06f, std::sin(a) * radius * 0.45f}));
    }
    for (int i = 0; i < 14; ++i) {
        const float a = 2.0f * engine::kPi * static_cast<float>(i) / 14.0f + 0.2f;
        // The remainders vary the reeds without chance, so the same radius gives the same pond:
        // distances cycle through 0.95, 1.03 and 1.11 of the radius, and heights alternate between
        // 0.9 and 1.1. The taller ones reach 0.1 below the ground, since all are centred at 0.45.
        const float r = radius * (0.95f + 0.08f * static_cast<float>(i % 3));
        b.cone(0.04f, 0.0f, 0.9f + 0.2f * static_cast<float>(i % 2), 4, {0.45f, 0.55f, 0.25f, 1},
               at({std::cos(a) * r, 0.45f, std::sin(a) * r}));
    }
    return m.build();
}

} // namespace models
