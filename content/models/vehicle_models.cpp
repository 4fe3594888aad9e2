// The vehicles and the drone. Each faces +z with its right side at +x and stands on y = 0;
// wheels are parts at their centres (see model_library.h).
#include "content/models/model_library.h"
#include "content/models/model_parts.h"

namespace models {

namespace {

constexpr float kAcross = 90.0f; // turns a y-axis shape onto x

// The four wheels: the steering pair hangs from bare knuckle pivots.
struct WheelSet {
    Vec3 front; // the right front wheel's centre; the left one mirrors it in x
    Vec3 rear;
    // A wheel meets the ground only if its centre's y equals its radius. Nothing here checks that,
    // so change the two together.
    float frontRadius, frontWidth, rearRadius, rearWidth;
    Color rim;
    bool rearLugs = false;
    bool rearSteers = false;
};

// Left is -x and right is +x. The part names made here are the ones animation code has to look up,
// so their spelling is part of the model's contract.
void addWheels(engine::ModelBuilder& m, const WheelSet& w) {
    for (float side : {-1.0f, 1.0f}) {
        const char* s = side < 0 ? "L" : "R";
        const Vec3 front(side * w.front.x, w.front.y, w.front.z);
        const Vec3 rear(side * w.rear.x, w.rear.y, w.rear.z);
        const std::string fw = std::string("WheelF") + s;
        const std::string rw = std::string("WheelR") + s;
        // The knuckle takes the wheel's place in the model and the wheel hangs from it at offset
        // zero. Steering turns the knuckle and rolling turns the wheel, so neither rotation
        // disturbs the other. The knuckle is made first because the wheel names it as its parent.
        if (!w.rearSteers) {
            m.part(std::string("KnuckleF") + s, front);
            addWheel(m.part(fw, {}, std::string("KnuckleF") + s), w.frontRadius, w.frontWidth, w.rim, false);
            addWheel(m.part(rw, rear), w.rearRadius, w.rearWidth, w.rim, w.rearLugs);
        } else {
            // With rear steering the roles swap: the front wheels hang directly from the model and
            // the knuckles go to the back.
            addWheel(m.part(fw, front), w.frontRadius, w.frontWidth, w.rim, false);
            m.part(std::string("KnuckleR") + s, rear);
            addWheel(m.part(rw, {}, std::string("KnuckleR") + s), w.rearRadius, w.rearWidth, w.rim,
                     w.rearLugs);
        }
    }
}

// A mudguard: half a ring over a wheel, `inner` to `outer` radius, `width` across (along x).
void addMudguard(MeshBuilder& b, Vec3 centre, float inner, float outer, float width, Color colour, float from,
                 float to) {
    // One closed outline: out along the outer edge, then back along the inner one.
    std::vector<Vec2> arc;
    constexpr int kSteps = 8;
    // Both ends are included, which gives nine points an edge. From 10 to 170 degrees the step is
    // 20, and the fifth point is the top at 90.
    for (int i = 0; i <= kSteps; ++i) {
        const float a = engine::kDeg2Rad * (from + (to - from) * static_cast<float>(i) / kSteps);
        arc.emplace_back(std::cos(a) * outer, std::sin(a) * outer);
    }
    // Runs backwards so that the outline does not cross itself between the two edges.
    for (int i = kSteps; i >= 0; --i) {
        const float a = engine::kDeg2Rad * (from + (to - from) * static_cast<float>(i) / kSteps);
        arc.emplace_back(std::cos(a) * inner, std::sin(a) * inner);
    }
    // The arc is drawn in the z-y plane: its x becomes the vehicle's z.
    b.extrusion(arc, width, colour, at(centre, {0, 90, 0}));
}

// A cab of four posts, glass all round and a roof, from floor height `floor` to `roof`.
void addCab(MeshBuilder& b, Vec3 centre, Vec3 size, Color frame, Color roof) {
    // `centre` is the middle of the cab and not its floor: the tractor's cab, 1.3 high and centred
    // at 2.0, spans 1.35 to 2.65.
    const Vec3 h = size * 0.5f;
    // Posts are pulled in by half their 0.07 thickness, which puts their outer faces flush with
    // `size`.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            b.box({0.07f, size.y, 0.07f}, frame,
                  at(centre + Vec3(sx * (h.x - 0.035f), 0, sz * (h.z - 0.035f))));
    // The panes lie 0.02 inside the cab's outer faces, so the posts stand out as a frame.
    b.box({size.x - 0.1f, size.y - 0.08f, 0.02f}, paint::glass, at(centre + Vec3(0, 0, h.z - 0.03f)));
    b.box({size.x - 0.1f, size.y - 0.08f, 0.02f}, paint::glass, at(centre + Vec3(0, 0, -h.z + 0.03f)));
    for (float sx : {-1.0f, 1.0f})
        b.box({0.02f, size.y - 0.08f, size.z - 0.1f}, paint::glass,
              at(centre + Vec3(sx * (h.x - 0.03f), 0, 0)));
    // The roof overhangs by 0.08 at each side and 0.1 at front and back, and sinks 0.01 into the
    // posts so that no gap shows.
    b.bevelledBox({size.x + 0.16f, 0.12f, size.z + 0.2f}, 0.04f, roof, at(centre + Vec3(0, h.y + 0.05f, 0)));
}

// Places a pair mirrored about x = 0. `x` and `z` are a lamp's centre, so it has to stick out of
// the panel behind it by less than half its depth to stay attached.
void addLights(MeshBuilder& b, float x, float y, float z, Vec3 size, Color c) {
    for (float side : {-1.0f, 1.0f})
        b.box(size, c, at({side * x, y, z}));
}

} // namespace

// All but the wheels and their knuckles is one rigid body mesh. The pieces are placed in the
// tractor's own coordinates, so moving the bonnet or the cab means moving what sits on it too.
engine::Model tractor() {
    engine::ModelBuilder m("Tractor");
    const Color red{0.8f, 0.16f, 0.12f, 1};
    const Color darkRed{0.55f, 0.1f, 0.08f, 1};
    MeshBuilder& b = m.body();
    b.box({0.72f, 0.35f, 3.0f}, paint::darkSteel, at({0, 0.72f, 0.35f}));
    b.bevelledBox({0.9f, 0.66f, 1.8f}, 0.1f, red, at({0, 1.2f, 1.05f}));
    b.box({0.78f, 0.5f, 0.05f}, paint::darkSteel, at({0, 1.18f, 1.96f}));
    // Four bars from y = 1.0 to 1.33. Their fronts reach z = 2.0, just ahead of the dark grille's
    // at 1.985.
    for (int i = 0; i < 4; ++i)
        b.box({0.7f, 0.035f, 0.02f}, paint::steel, at({0, 1.0f + 0.11f * static_cast<float>(i), 1.99f}));
    addLights(b, 0.32f, 1.42f, 1.95f, {0.16f, 0.1f, 0.04f}, paint::headlight);
    b.bevelledBox({0.8f, 0.28f, 0.3f}, 0.05f, paint::darkSteel, at({0, 0.7f, 2.05f}));
    b.bevelledBox({1.3f, 0.5f, 1.3f}, 0.08f, red, at({0, 1.05f, -0.6f}));
    b.box({1.2f, 0.06f, 1.3f}, paint::darkSteel, at({0, 1.32f, -0.6f}));
    // The cab's lower edge, 2.0 - 0.65 = 1.35, rests on the floor plate, whose top is 1.32 + 0.03.
    addCab(b, {0, 2.0f, -0.55f}, {1.25f, 1.3f, 1.2f}, paint::darkSteel, paint::white);
    b.bevelledBox({0.45f, 0.12f, 0.45f}, 0.03f, paint::black, at({0, 1.55f, -0.75f}));
    b.box({0.42f, 0.5f, 0.08f}, paint::black, at({0, 1.8f, -0.98f}));
    // The column and the steering wheel share one tilt, which keeps the wheel square to its
    // column.
    b.cylinder(0.04f, 0.35f, 6, paint::darkSteel, at({0, 1.6f, -0.2f}, {-30, 0, 0}));
    b.cylinder(0.16f, 0.03f, 10, paint::black, at({0, 1.75f, -0.28f}, {-30, 0, 0}));
    // The exhaust starts at y = 1.45, inside the bonnet (top at 1.53), and ends at 2.45 within its
    // cap.
    b.cylinder(0.055f, 1.0f, 8, paint::darkSteel, at({0.3f, 1.95f, 1.5f}));
    b.cylinder(0.075f, 0.12f, 8, paint::black, at({0.3f, 2.48f, 1.5f}));
    for (float side : {-1.0f, 1.0f}) {
        // The rear guard's centre repeats the rear wheel's centre given to addWheels() below, so
        // move both together. Guards belong to the body and stay still when the front wheels
        // steer.
        addMudguard(b, {side * 0.92f, 0.8f, -0.75f}, 0.84f, 0.92f, 0.5f, red, 10.0f, 170.0f);
        addMudguard(b, {side * 0.82f, 0.48f, 1.35f}, 0.5f, 0.56f, 0.34f, darkRed, 30.0f, 150.0f);
        b.box({0.3f, 0.04f, 0.25f}, paint::darkSteel, at({side * 0.72f, 0.55f, -0.05f}));
    }
    addLights(b, 0.6f, 1.15f, -1.27f, {0.1f, 0.12f, 0.03f}, paint::tailLight);
    b.box({0.3f, 0.12f, 0.3f}, paint::darkSteel, at({0, 0.6f, -1.35f}));
    // rearSteers is left at its default, false, so the knuckles go to the front wheels.
    addWheels(m, {.front = {0.82f, 0.46f, 1.35f},
                  .rear = {0.92f, 0.8f, -0.75f},
                  .frontRadius = 0.46f,
                  .frontWidth = 0.3f,
                  .rearRadius = 0.8f,
                  .rearWidth = 0.44f,
                  .rim = paint::rim,
                  .rearLugs = true});
    return m.build();
}

// Besides its wheels the harvester has two moving parts, the reel and the unloading pipe. Each is
// built around its own pivot, so their coordinates are relative to that pivot and not to the
// machine.
engine::Model harvester() {
    engine::ModelBuilder m("Harvester");
    const Color green{0.3f, 0.56f, 0.22f, 1};
    const Color yellow{0.96f, 0.78f, 0.16f, 1};
    MeshBuilder& b = m.body();
    b.bevelledBox({2.3f, 1.9f, 4.6f}, 0.15f, green, at({0, 1.85f, -0.8f}));
    b.box({2.34f, 0.12f, 4.5f}, yellow, at({0, 1.6f, -0.8f}));
    // The slats are on the right side only, where the body's face is at x = 1.15.
    for (int i = 0; i < 5; ++i)
        b.box({0.02f, 0.7f, 0.12f}, paint::darkSteel,
              at({1.16f, 1.9f, -2.6f + 0.25f * static_cast<float>(i)}));
    // The grain tank, open at the top and holding grain.
    b.box({2.0f, 0.8f, 2.0f}, green, at({0, 3.15f, -1.2f}));
    b.box({1.9f, 0.06f, 1.9f}, paint::grain, at({0, 3.5f, -1.2f}));
    b.box({2.1f, 0.08f, 2.1f}, yellow, at({0, 3.58f, -1.2f}));
    addCab(b, {0, 3.35f, 0.9f}, {1.6f, 1.2f, 1.3f}, paint::darkSteel, paint::white);
    b.box({1.6f, 0.5f, 1.3f}, green, at({0, 2.55f, 0.9f}));
    b.cylinder(0.08f, 0.9f, 8, paint::darkSteel, at({-0.7f, 3.2f, -2.7f}));
    b.wedge({1.3f, 0.9f, 1.7f}, green, at({0, 1.5f, 2.1f}, {180, 0, 0}));
    b.box({1.2f, 0.6f, 1.6f}, paint::darkSteel, at({0, 1.0f, 2.1f}, {-20, 0, 0}));
    addLights(b, 0.6f, 3.9f, 1.55f, {0.18f, 0.1f, 0.05f}, paint::headlight);
    addLights(b, 1.0f, 1.2f, -3.12f, {0.12f, 0.14f, 0.04f}, paint::tailLight);
    // The header: a wide trough with a cutter bar of teeth along its lip.
    const float width = 5.0f;
    b.box({width, 0.08f, 1.3f}, yellow, at({0, 0.32f, 3.4f}));
    b.box({width, 0.8f, 0.08f}, yellow, at({0, 0.7f, 2.78f}));
    b.wedge({width, 0.35f, 0.5f}, yellow, at({0, 0.5f, 3.1f}));
    for (float side : {-1.0f, 1.0f})
        b.wedge({0.08f, 0.9f, 1.4f}, yellow, at({side * width * 0.5f, 0.75f, 3.35f}));
    // The cylinder is built along y and laid across the header, 0.1 short of its width at each
    // end.
    b.cylinder(0.12f, width - 0.2f, 8, paint::darkSteel, at({0, 0.5f, 3.3f}, {0, 0, kAcross}));
    for (int i = 0; i < 24; ++i) {
        // Dividing by 23, one less than the count, puts the first and last of the 24 teeth exactly
        // at x = -2.35 and 2.35, about 0.2 apart.
        const float x = -width * 0.5f + 0.15f + (width - 0.3f) * static_cast<float>(i) / 23.0f;
        b.cone(0.05f, 0.0f, 0.22f, 4, paint::steel, at({x, 0.3f, 4.1f}, {90, 0, 0}));
    }
    // The reel's arms stand at x = 2.35 on either side, which is where its 4.7 m axle ends.
    for (float side : {-1.0f, 1.0f})
        b.box({0.08f, 0.9f, 0.08f}, paint::darkSteel,
              at({side * (width * 0.5f - 0.15f), 1.0f, 3.2f}, {-35, 0, 0}));
    // The reel turns about its axle above the cutter bar.
    MeshBuilder& reel = m.part("Reel", {0, 1.3f, 3.55f});
    // The axle lies on the part's origin, so turning the part about x spins the reel in place.
    reel.cylinder(0.07f, width - 0.3f, 8, paint::darkSteel, at({}, {0, 0, kAcross}));
    for (int i = 0; i < 6; ++i) {
        // Six bats, 60 degrees apart and 0.6 from the axle. With the axle at 1.3 the lowest passes
        // at 0.7, above the teeth at 0.3.
        const float a = 2.0f * engine::kPi * static_cast<float>(i) / 6.0f;
        const Vec3 out(0, std::cos(a) * 0.6f, std::sin(a) * 0.6f);
        reel.box({width - 0.4f, 0.05f, 0.12f}, yellow, at(out));
        // Three spokes for each bat, placed from the axle to the bat; their 0.6 length has to
        // match the bats' distance.
        for (float x : {-1.8f, 0.0f, 1.8f})
            reel.box({0.04f, 0.6f, 0.04f}, paint::darkSteel,
                     engine::placeAlong(Vec3(x, 0, 0), out + Vec3(x, 0, 0)));
    }
    // The unloading pipe, folded back along the left side; it swings out about y.
    MeshBuilder& pipe = m.part("UnloadingPipe", {-0.95f, 3.3f, -1.9f});
    // Centred at half its length, so that one end lies on the pivot and the pipe swings about that
    // end. As built it runs from z = -1.9 to 1.7 of the machine.
    pipe.cylinder(0.14f, 3.6f, 8, green, at({0, 0, 1.8f}, {90, 0, 0}));
    pipe.cylinder(0.17f, 0.25f, 8, paint::darkSteel, at({0, 0, 0.1f}, {90, 0, 0}));
    pipe.cone(0.14f, 0.1f, 0.5f, 8, paint::darkSteel, at({0, -0.15f, 3.6f}, {150, 0, 0}));
    // rearSteers puts the knuckles behind, under the small wheels.
    addWheels(m, {.front = {1.3f, 0.82f, 1.0f},
                  .rear = {1.15f, 0.5f, -2.5f},
                  .frontRadius = 0.82f,
                  .frontWidth = 0.6f,
                  .rearRadius = 0.5f,
                  .rearWidth = 0.36f,
                  .rim = yellow,
                  .rearLugs = false,
                  .rearSteers = true});
    return m.build();
}

engine::Model pickup() {
    engine::ModelBuilder m("Pickup");
    const Color blue{0.18f, 0.4f, 0.75f, 1};
    const Color darkBlue{0.12f, 0.26f, 0.5f, 1};
    MeshBuilder& b = m.body();
    b.bevelledBox({1.84f, 0.56f, 4.9f}, 0.1f, blue, at({0, 0.72f, 0}));
    // Bonnet and cab from a side profile (z, y), pushed across the width.
    const std::vector<Vec2> profile{{2.42f, 0.98f}, {2.42f, 1.12f},  {1.0f, 1.2f},
                                    {0.5f, 1.82f},  {-0.55f, 1.84f}, {-0.62f, 0.98f}};
    // The turn of -90 takes the profile's x to +z, so the bonnet at 2.42 faces forward; +90 would
    // put the nose at the back.
    b.extrusion(profile, 1.78f, blue, at({0, 0, 0}, {0, -90, 0}));
    // Windows: the windscreen along the slope, and the side and back windows.
    b.polygon({{-0.8f, 1.24f, 0.97f}, {0.8f, 1.24f, 0.97f}, {0.8f, 1.76f, 0.55f}, {-0.8f, 1.76f, 0.55f}},
              paint::darkGlass, at({0, 0.005f, 0.01f}));
    // The cab is 1.78 wide, so the side windows rest against its faces at x = 0.89.
    for (float side : {-1.0f, 1.0f})
        b.box({0.02f, 0.45f, 1.2f}, paint::darkGlass, at({side * 0.9f, 1.5f, 0.08f}));
    b.box({1.5f, 0.4f, 0.02f}, paint::darkGlass, at({0, 1.5f, -0.63f}));
    // The bed: floor and walls behind the cab.
    b.box({1.7f, 0.05f, 1.8f}, darkBlue, at({0, 1.0f, -1.55f}));
    // The wall's outer face, 0.885 + 0.035 = 0.92, is flush with the 1.84 m wide body.
    for (float side : {-1.0f, 1.0f})
        b.box({0.07f, 0.4f, 1.85f}, blue, at({side * 0.885f, 1.2f, -1.55f}));
    b.box({1.84f, 0.4f, 0.07f}, blue, at({0, 1.2f, -2.44f}));
    b.bevelledBox({1.9f, 0.18f, 0.14f}, 0.04f, paint::darkSteel, at({0, 0.56f, 2.46f}));
    b.bevelledBox({1.9f, 0.18f, 0.14f}, 0.04f, paint::darkSteel, at({0, 0.56f, -2.47f}));
    b.box({1.0f, 0.2f, 0.03f}, paint::darkSteel, at({0, 0.9f, 2.44f}));
    addLights(b, 0.68f, 0.92f, 2.44f, {0.28f, 0.12f, 0.03f}, paint::headlight);
    addLights(b, 0.8f, 1.15f, -2.48f, {0.14f, 0.22f, 0.03f}, paint::tailLight);
    for (float side : {-1.0f, 1.0f})
        b.box({0.18f, 0.12f, 0.05f}, paint::black, at({side * 1.0f, 1.45f, 0.8f}));
    // The same guard serves all four wheels, as both axles have one size and lie evenly about z =
    // 0.
    for (float side : {-1.0f, 1.0f})
        for (float z : {1.5f, -1.5f})
            addMudguard(b, {side * 0.86f, 0.42f, z}, 0.44f, 0.5f, 0.2f, darkBlue, 10.0f, 170.0f);
    // Both rear flags keep their defaults: plain tyres and front steering.
    addWheels(m, {.front = {0.82f, 0.4f, 1.5f},
                  .rear = {0.82f, 0.4f, -1.5f},
                  .frontRadius = 0.4f,
                  .frontWidth = 0.27f,
                  .rearRadius = 0.4f,
                  .rearWidth = 0.27f,
                  .rim = paint::rim});
    return m.build();
}

// The lifting gear is a chain: the bucket hangs from the arm and the arm from the body. Lifting
// the arm therefore carries the bucket along, tilting it too unless it is tipped back.
engine::Model frontLoader() {
    engine::ModelBuilder m("Front Loader");
    const Color yellow{0.97f, 0.72f, 0.1f, 1};
    MeshBuilder& b = m.body();
    b.bevelledBox({1.8f, 1.0f, 2.0f}, 0.12f, yellow, at({0, 1.25f, -1.25f}));
    b.box({1.5f, 0.5f, 0.05f}, paint::darkSteel, at({0, 1.3f, -2.26f}));
    b.box({1.2f, 0.6f, 1.8f}, yellow, at({0, 0.95f, 0.6f}));
    b.box({0.8f, 0.5f, 0.6f}, paint::darkSteel, at({0, 0.8f, -0.3f}));
    addCab(b, {0, 2.35f, -0.5f}, {1.3f, 1.3f, 1.3f}, paint::darkSteel, yellow);
    b.box({1.3f, 0.3f, 1.3f}, yellow, at({0, 1.6f, -0.5f}));
    b.cylinder(0.07f, 0.7f, 8, paint::darkSteel, at({0.55f, 2.1f, -1.8f}));
    addLights(b, 0.7f, 1.5f, -2.27f, {0.1f, 0.14f, 0.03f}, paint::tailLight);
    // The z values are those of the two axles handed to addWheels() below and have to follow them.
    for (float side : {-1.0f, 1.0f})
        for (float z : {1.0f, -1.3f})
            addMudguard(b, {side * 0.95f, 0.72f, z}, 0.76f, 0.84f, 0.55f, yellow, 20.0f, 160.0f);
    // The arms lift about their pivot over the front axle; the bucket tips at their ends.
    MeshBuilder& arm = m.part("Arm", {0, 1.7f, 0.4f});
    // Positions are relative to the arm's pivot. Tilted by 22 degrees, the 2.3 m beam starts close
    // to the pivot and its front end comes down at about y = -0.88, z = 2.07, where the bucket is
    // hinged.
    for (float side : {-1.0f, 1.0f})
        arm.bevelledBox({0.16f, 0.26f, 2.3f}, 0.05f, yellow, at({side * 0.62f, -0.45f, 1.0f}, {22, 0, 0}));
    arm.box({1.4f, 0.2f, 0.2f}, yellow, at({0, -0.55f, 1.3f}));
    arm.cylinder(0.08f, 1.5f, 8, paint::darkSteel, at({}, {0, 0, kAcross}));
    // The offset is measured from the arm's pivot: at rest the hinge is at y = 1.7 - 0.9 = 0.8 and
    // z = 0.4 + 2.05 = 2.45 of the loader.
    MeshBuilder& bucket = m.part("Bucket", {0, -0.9f, 2.05f}, "Arm");
    const std::vector<Vec2> scoop{{-0.05f, 0.55f}, {0.05f, 0.55f}, {0.05f, 0.0f}, {0.8f, -0.35f},
                                  {0.85f, -0.28f}, {0.02f, 0.1f},  {-0.05f, 0.1f}};
    bucket.extrusion(scoop, 2.3f, paint::darkSteel, at({}, {0, -90, 0}));
    // End plates close the scoop at half its 2.3 m width.
    for (float side : {-1.0f, 1.0f})
        bucket.extrusion({{0.0f, 0.55f}, {0.05f, 0.0f}, {0.82f, -0.32f}}, 0.05f, paint::darkSteel,
                         at({side * 1.15f, 0, 0}, {0, -90, 0}));
    // The wheels are all one size, but only the rear pair has lugs, since addWheels() gives the
    // front none.
    addWheels(m, {.front = {0.95f, 0.72f, 1.0f},
                  .rear = {0.95f, 0.72f, -1.3f},
                  .frontRadius = 0.72f,
                  .frontWidth = 0.5f,
                  .rearRadius = 0.72f,
                  .rearWidth = 0.5f,
                  .rim = yellow,
                  .rearLugs = true});
    return m.build();
}

// A single axle at z = 0, with no steering. The load is a part of its own so that it can be
// hidden; its heap, of radius 1.0 and stretched 1.9 times along z, fits between the walls of the
// bed.
engine::Model trailer() {
    engine::ModelBuilder m("Trailer");
    const Color red{0.72f, 0.18f, 0.14f, 1};
    MeshBuilder& b = m.body();
    b.box({2.1f, 0.12f, 4.0f}, paint::wood, at({0, 0.95f, 0}));
    for (float side : {-1.0f, 1.0f})
        b.box({0.08f, 0.6f, 4.0f}, red, at({side * 1.05f, 1.3f, 0}));
    // The end walls are 2.18 wide, reaching the outer faces of the side walls at x = 1.09 and
    // closing the corners.
    for (float z : {-1.98f, 1.98f})
        b.box({2.18f, 0.6f, 0.08f}, red, at({0, 1.3f, z}));
    for (float side : {-1.0f, 1.0f})
        for (float z : {-1.2f, 0.0f, 1.2f})
            b.box({0.1f, 0.62f, 0.06f}, paint::darkSteel, at({side * 1.1f, 1.3f, z}));
    b.box({0.5f, 0.2f, 3.6f}, paint::darkSteel, at({0, 0.78f, 0}));
    // The drawbar runs from z = 1.9, under the bed, to 3.3, the centre of the hitch plate.
    b.box({0.12f, 0.12f, 1.4f}, paint::darkSteel, at({0, 0.65f, 2.6f}));
    b.cylinder(0.12f, 0.05f, 10, paint::darkSteel, at({0, 0.65f, 3.3f}));
    addLights(b, 0.85f, 1.0f, -2.03f, {0.2f, 0.1f, 0.03f}, paint::tailLight);
    for (float side : {-1.0f, 1.0f})
        addMudguard(b, {side * 1.2f, 0.5f, 0}, 0.52f, 0.58f, 0.34f, paint::darkSteel, 0.0f, 180.0f);
    // The load: a heap of grain filling the bed.
    m.part("Load", {0, 1.0f, 0})
        .lathe({{1.0f, 0.0f}, {0.95f, 0.35f}, {0.6f, 0.6f}, {0.0f, 0.72f}}, 10, paint::grain,
               at({}, {}, {1.0f, 1.0f, 1.9f}));
    // Added directly because addWheels() would make two axles. The names are those of rear wheels,
    // without knuckles.
    for (float side : {-1.0f, 1.0f})
        addWheel(m.part(side < 0 ? "WheelRL" : "WheelRR", {side * 1.2f, 0.45f, 0}), 0.45f, 0.3f, paint::rim,
                 false);
    return m.build();
}

engine::Model drone() {
    engine::ModelBuilder m("Drone");
    const Color shell{0.93f, 0.93f, 0.9f, 1};
    const Color accent{0.96f, 0.45f, 0.12f, 1};
    MeshBuilder& b = m.body();
    b.bevelledBox({0.2f, 0.08f, 0.3f}, 0.025f, shell, at({0, 0.16f, 0}));
    b.bevelledBox({0.14f, 0.04f, 0.2f}, 0.015f, accent, at({0, 0.215f, -0.01f}));
    b.box({0.12f, 0.05f, 0.06f}, paint::darkSteel, at({0, 0.1f, 0.12f}));
    b.sphere(0.025f, 8, 6, paint::darkGlass, at({0, 0.09f, 0.155f}));
    // The order fixes the propellers' numbers: 1 front right, 2 front left, 3 rear left, 4 rear
    // right. The lamps below rely on it too, as the first two are the front ones.
    const Vec3 motors[4] = {
        {0.22f, 0.17f, 0.22f}, {-0.22f, 0.17f, 0.22f}, {-0.22f, 0.17f, -0.22f}, {0.22f, 0.17f, -0.22f}};
    for (int i = 0; i < 4; ++i) {
        const Vec3 p = motors[i];
        // The right-hand turn applies first: it stands the box's long z side up along y, the axis
        // placeAlong() lays from the hub to the motor. The 0.3 length nearly covers that distance
        // of 0.31.
        b.box({0.03f, 0.025f, 0.3f}, shell, engine::placeAlong(Vec3(0, 0.17f, 0), p) * at({}, {90, 0, 0}));
        b.cylinder(0.028f, 0.05f, 8, paint::darkSteel, at(p + Vec3(0, 0.01f, 0)));
        b.box({0.015f, 0.012f, 0.015f}, i < 2 ? Color{0.2f, 0.9f, 0.3f, 1} : Color{0.9f, 0.15f, 0.1f, 1},
              at(p + Vec3(0, -0.022f, 0)));
        // Each propeller is a part with its pivot above its motor, so it spins in place.
        MeshBuilder& prop = m.part("Propeller" + std::to_string(i + 1), p + Vec3(0, 0.042f, 0));
        // The turn only varies the resting pose, so that the four blades do not line up.
        prop.box({0.24f, 0.006f, 0.028f}, paint::black, at({}, {0, 30.0f * static_cast<float>(i), 0}));
        prop.cylinder(0.012f, 0.014f, 6, accent);
    }
    for (float side : {-1.0f, 1.0f}) {
        b.box({0.012f, 0.012f, 0.26f}, paint::darkSteel, at({side * 0.08f, 0.005f, 0}));
        // The legs splay outwards: a tilt of 12 degrees moves the foot from x = 0.07 to about
        // 0.08, onto the skid.
        b.box({0.012f, 0.11f, 0.012f}, paint::darkSteel,
              at({side * 0.07f, 0.06f, 0.08f}, {0, 0, side * 12.0f}));
        b.box({0.012f, 0.11f, 0.012f}, paint::darkSteel,
              at({side * 0.07f, 0.06f, -0.08f}, {0, 0, side * 12.0f}));
    }
    return m.build();
}

} // namespace models
