/*
 * Turns the world's colliders into a Detour navigation mesh that path queries can run on.
 * collectGeometry flattens the enabled, non-trigger colliders into one triangle list with a
 * walkable flag per triangle. buildNavMesh marks the triangles an agent can stand on, lays a grid
 * of square tiles over the walkable ground and has TileBuild take each tile through Recast, from
 * voxels to polygons. The tiles go into one dtNavMesh, and the query is set up last on the
 * finished mesh. Triangles that cannot be walked on stay in as obstacles. A failed build returns
 * null and puts the reason in error.
 */
#include "platform/navigation/nav_mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_geometry.h"

namespace engine::detail {

namespace {

// Tiles keep each one's vertex count within Detour's 16-bit indices on large maps.
constexpr int kTileCells = 64;
// At most 2^14 = 16384 tiles. Tiles and polygons share 22 bits in buildNavMesh, so raising this
// leaves fewer polygons per tile; at 14 there are 8 bits left, or 256 polygons.
constexpr int kMaxTileBits = 14;
// Size of the query's node pool; a search that uses it up ends with a partial path.
constexpr int kQueryNodes = 8192;

void addVertex(NavGeometry& g, Vec3 v) {
    g.vertices.insert(g.vertices.end(), {v.x, v.y, v.z});
}

// The index counts vertices while the array holds three floats for each, so vertex 5 starts at
// element 15.
Vec3 vertexAt(const NavGeometry& g, int i) {
    const auto k = static_cast<std::size_t>(i) * 3;
    return {g.vertices[k], g.vertices[k + 1], g.vertices[k + 2]};
}

// Adds triangle abc, wound so that its normal ((b − a) × (c − a), the way Recast measures
// slopes) points away from `inside`.
void addOutwardTriangle(NavGeometry& g, int a, int b, int c, Vec3 inside, bool walkable) {
    const Vec3 pa = vertexAt(g, a);
    const Vec3 n = glm::cross(vertexAt(g, b) - pa, vertexAt(g, c) - pa);
    const Vec3 centroid = (pa + vertexAt(g, b) + vertexAt(g, c)) / 3.0f;
    // A normal facing the inside point means the winding is reversed, and swapping two corners
    // turns it round. This works for convex shapes, where that point lies behind every face.
    if (glm::dot(n, centroid - inside) < 0.0f)
        std::swap(b, c);
    g.triangles.insert(g.triangles.end(), {a, b, c});
    g.walkable.push_back(walkable);
}

void appendBox(const BoxCollider& box, bool walkable, NavGeometry& g) {
    const Transform& t = box.transform();
    // Earlier colliders own the vertices already in g, so the new indices count from here; this
    // has to be read before a vertex is added.
    const int base = static_cast<int>(g.vertices.size() / 3);
    const Vec3 half = box.size() * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the side: 1 for x, 2 for y, 4 for z. Corner 5 is (+x, -y, +z), and
        // kFaces relies on this numbering.
        const Vec3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
        addVertex(g, t.transformPoint(box.center() + corner));
    }
    const Vec3 inside = t.transformPoint(box.center());
    // Each face lists its corners going round the edge, so triangles 0-1-2 and 0-2-3 cover it
    // without overlap. The winding may differ between faces, since addOutwardTriangle corrects it,
    // also under a mirroring scale.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : kFaces) {
        addOutwardTriangle(g, base + f[0], base + f[1], base + f[2], inside, walkable);
        addOutwardTriangle(g, base + f[0], base + f[2], base + f[3], inside, walkable);
    }
}

// A sphere, or a capsule along `axis`: rings of a globe whose two halves are pushed apart by
// `halfLength`.
void appendRounded(const Collider& c, bool walkable, NavGeometry& g) {
    const Transform& t = c.transform();
    // The scale goes in here, so place applies only rotation and position; transformPoint there
    // would scale a second time.
    const ShapeGeometry s = measureShape(c, t.lossyScale());
    // A sphere has no long axis, so its poles are put on local y.
    const int axis = c.shape() == ColliderShape::Capsule ? s.axis : 1;
    const Vec3 center = t.transformPoint(shapeCenter(c));
    const Quat rotation = t.rotation();
    constexpr int kSegments = 12;
    constexpr int kHalfRings = 4;
    auto place = [&](float along, float across1, float across2) {
        Vec3 local{0.0f};
        local[axis] = along;
        // The other two axes follow in a cycle: for axis 1 (y), across1 goes to z and across2 to
        // x.
        local[(axis + 1) % 3] = across1;
        local[(axis + 2) % 3] = across2;
        addVertex(g, center + rotation * local);
    };
    const int base = static_cast<int>(g.vertices.size() / 3);
    place(s.radius + s.halfLength, 0.0f, 0.0f); // top pole
    // Rings from the top: the upper half's rings then the lower half's, the equator in both.
    int rings = 0;
    // The upper half takes k = 1 to 4 and the lower half k = 4 to 7: 8 rings of 12 points, 98
    // vertices with the poles. Both rings at k = 4 are the equator, moved by +halfLength and
    // -halfLength, and the band between them is the capsule's cylinder.
    for (int half = 0; half < 2; ++half)
        for (int k = half == 0 ? 1 : kHalfRings; k <= (half == 0 ? kHalfRings : 2 * kHalfRings - 1); ++k) {
            const float lat = kPi * static_cast<float>(k) / static_cast<float>(2 * kHalfRings);
            const float offset = half == 0 ? s.halfLength : -s.halfLength;
            for (int j = 0; j < kSegments; ++j) {
                const float lon = 2.0f * kPi * static_cast<float>(j) / kSegments;
                place(offset + s.radius * std::cos(lat), s.radius * std::sin(lat) * std::cos(lon),
                      s.radius * std::sin(lat) * std::sin(lon));
            }
            ++rings;
        }
    place(-s.radius - s.halfLength, 0.0f, 0.0f); // bottom pole
    // The order of the place calls fixes the indices: top pole at base, then the rings, then the
    // bottom pole at base + 97.
    const int bottom = base + 1 + rings * kSegments;
    // The remainder closes the ring, as j = 12 is point 0 again.
    auto ring = [&](int r, int j) { return base + 1 + r * kSegments + (j % kSegments); };
    for (int j = 0; j < kSegments; ++j) {
        addOutwardTriangle(g, base, ring(0, j), ring(0, j + 1), center, walkable);
        addOutwardTriangle(g, bottom, ring(rings - 1, j + 1), ring(rings - 1, j), center, walkable);
        // With a halfLength of 0 the two equator rings coincide and the band between them has no
        // area.
        for (int r = 0; r + 1 < rings; ++r) {
            addOutwardTriangle(g, ring(r, j), ring(r + 1, j), ring(r + 1, j + 1), center, walkable);
            addOutwardTriangle(g, ring(r, j), ring(r + 1, j + 1), ring(r, j + 1), center, walkable);
        }
    }
}

void appendMesh(const MeshCollider& mesh, bool walkable, NavGeometry& g) {
    const Transform& t = mesh.transform();
    const int base = static_cast<int>(g.vertices.size() / 3);
    for (const Vec3& v : mesh.vertices())
        addVertex(g, t.transformPoint(v));
    const auto& idx = mesh.indices();
    // An incomplete triple at the end of the indices is dropped.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        int a = base + idx[i];
        int b = base + idx[i + 1];
        int c = base + idx[i + 2];
        // Ground may be authored with either winding; walk on the face that looks up.
        const Vec3 pa = vertexAt(g, a);
        // The vertices are already in world space here, so a rotated mesh is judged as it lies in
        // the world.
        if (glm::cross(vertexAt(g, b) - pa, vertexAt(g, c) - pa).y < 0.0f)
            std::swap(b, c);
        g.triangles.insert(g.triangles.end(), {a, b, c});
        g.walkable.push_back(walkable);
    }
}

// Gathers Recast's error messages for buildNavMesh's error text; warnings and progress messages
// are dropped.
struct NavContext : rcContext {
    NavContext() : rcContext(true) {}
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR)
            errors.append(msg, static_cast<std::size_t>(len)).append("; ");
    }
    std::string errors;
};

// Recast's objects must go back through their own free functions. As a unique_ptr deleter this
// releases them on every early return of TileBuild::build.
template <class T, void (*Free)(T*)>
struct RecastFree {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Smallest number of bits with 2^bits >= n: 5 and 8 both give 3, 1 gives 0.
int bitsFor(int n) {
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    return bits;
}

// Holds what all tiles of one build share, plus two lists whose memory is reused from tile to
// tile. buildNavMesh fills it by position, so the order of the fields matters, and the referenced
// objects must outlive it.
struct TileBuild {
    const NavGeometry& geometry;
    const std::vector<unsigned char>& areas;
    const std::vector<float>& triangleBounds; // min x, min z, max x, max z per triangle
    rcConfig config;
    NavMeshSettings settings;
    NavContext& context;
    std::vector<int> tileTriangles;
    std::vector<unsigned char> tileAreas;

    // Builds tile (tx, ty); false on a Recast error. A tile with nothing walkable gives no data.
    bool build(int tx, int ty, const float* meshMin, const float* meshMax, unsigned char*& data, int& size,
               int& polygons) {
        // Cleared first, so that true with data still null tells the caller that the tile is
        // empty.
        data = nullptr;
        size = 0;
        polygons = 0;
        rcConfig cfg = config;
        const float tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
        const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
        // The tile is widened by the border on each side, so that erosion and regions take the
        // neighbouring ground into account. With cs 0.25 and borderSize 5, tile 1 covers 16 to 32
        // from meshMin but is built from 14.75 to 33.25, which is 74 cells and matches cfg.width.
        cfg.bmin[0] = meshMin[0] + static_cast<float>(tx) * tileWidth - border;
        cfg.bmin[1] = meshMin[1];
        cfg.bmin[2] = meshMin[2] + static_cast<float>(ty) * tileWidth - border;
        cfg.bmax[0] = meshMin[0] + static_cast<float>(tx + 1) * tileWidth + border;
        cfg.bmax[1] = meshMax[1];
        cfg.bmax[2] = meshMin[2] + static_cast<float>(ty + 1) * tileWidth + border;

        tileTriangles.clear();
        tileAreas.clear();
        const std::size_t count = geometry.walkable.size();
        for (std::size_t i = 0; i < count; ++i) {
            const float* b = &triangleBounds[i * 4];
            // Compares x and z only. A triangle that just touches the bounds is kept, and one that
            // spans several tiles goes into each of them.
            if (b[2] < cfg.bmin[0] || b[0] > cfg.bmax[0] || b[3] < cfg.bmin[2] || b[1] > cfg.bmax[2])
                continue;
            tileTriangles.insert(tileTriangles.end(),
                                 geometry.triangles.begin() + static_cast<std::ptrdiff_t>(i * 3),
                                 geometry.triangles.begin() + static_cast<std::ptrdiff_t>(i * 3 + 3));
            tileAreas.push_back(areas[i]);
        }
        if (std::none_of(tileAreas.begin(), tileAreas.end(),
                         [](unsigned char a) { return a != RC_NULL_AREA; }))
            return true;

        Heightfield solid(rcAllocHeightfield());
        if (!solid ||
            !rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
            return false;
        // The whole vertex array is passed because the tile's triangles keep their indices into
        // it.
        if (!rcRasterizeTriangles(&context, geometry.vertices.data(),
                                  static_cast<int>(geometry.vertices.size() / 3), tileTriangles.data(),
                                  tileAreas.data(), static_cast<int>(tileAreas.size()), *solid,
                                  cfg.walkableClimb))
            return false;
        // This filter can make spans walkable again, such as a curb no higher than the climb, so
        // it runs before the two that take away ledges and places with too little headroom.
        rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);

        CompactHeightfield chf(rcAllocCompactHeightfield());
        if (!chf || !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
            return false;
        // The compact field holds its own copy of the spans, so the voxels are freed before the
        // next allocations.
        solid.reset();
        // Erosion keeps the agent's centre its radius away from walls and ledges, and has to
        // shrink the area before regions are formed from it. rcBuildRegions reads the distance
        // field, so that comes first as well.
        if (!rcErodeWalkableArea(&context, cfg.walkableRadius, *chf) ||
            !rcBuildDistanceField(&context, *chf) ||
            !rcBuildRegions(&context, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
            return false;
        ContourSet contours(rcAllocContourSet());
        if (!contours ||
            !rcBuildContours(&context, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
            return false;
        // The filters and erosion can use up all the ground; that makes an empty tile, not an
        // error.
        if (contours->nconts == 0)
            return true;
        PolyMesh poly(rcAllocPolyMesh());
        if (!poly || !rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *poly))
            return false;
        PolyMeshDetail detailMesh(rcAllocPolyMeshDetail());
        if (!detailMesh || !rcBuildPolyMeshDetail(&context, *poly, *chf, cfg.detailSampleDist,
                                                  cfg.detailSampleMaxError, *detailMesh))
            return false;
        // dtCreateNavMeshData refuses a tile without polygons, so such a tile leaves here as
        // empty.
        if (poly->npolys == 0)
            return true;
        // Polygons with flags 0 never pass a query filter.
        for (int i = 0; i < poly->npolys; ++i)
            poly->flags[i] = poly->areas[i] != RC_NULL_AREA ? 1 : 0;

        dtNavMeshCreateParams params{};
        params.verts = poly->verts;
        params.vertCount = poly->nverts;
        params.polys = poly->polys;
        params.polyAreas = poly->areas;
        params.polyFlags = poly->flags;
        params.polyCount = poly->npolys;
        params.nvp = poly->nvp;
        params.detailMeshes = detailMesh->meshes;
        params.detailVerts = detailMesh->verts;
        params.detailVertsCount = detailMesh->nverts;
        params.detailTris = detailMesh->tris;
        params.detailTriCount = detailMesh->ntris;
        // These three are in world units, while their namesakes in cfg count cells.
        params.walkableHeight = settings.agentHeight;
        params.walkableRadius = settings.agentRadius;
        params.walkableClimb = settings.agentClimb;
        params.tileX = tx;
        params.tileY = ty;
        params.tileLayer = 0;
        // rcBuildContours takes the border off the bounds again, so these are the tile's own;
        // cfg.bmin would shift the vertices by the border.
        rcVcopy(params.bmin, poly->bmin);
        rcVcopy(params.bmax, poly->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        // On success data is a block from Detour's allocator, which the caller has to hand on or
        // release with dtFree.
        if (!dtCreateNavMeshData(&params, &data, &size)) {
            context.errors += "a tile's polygons could not be packed (too many vertices); ";
            return false;
        }
        polygons = poly->npolys;
        return true;
    }
};

} // namespace

// Replaces whatever out held before. The casts rely on shape() matching the collider's class. A
// walkable collider is taken even with a rigidbody, while one that is not walkable counts as an
// obstacle only without it.
void collectGeometry(World& world, NavGeometry& out) {
    out = {};
    for (Collider* c : world.findObjectsOfType<Collider>()) {
        if (!c->enabled() || c->isTrigger())
            continue;
        const bool walkable = c->navigationWalkable();
        if (!walkable && c->attachedRigidbody() != nullptr)
            continue; // things that move are no part of the map
        const std::size_t before = out.walkable.size();
        switch (c->shape()) {
        case ColliderShape::Box:
            appendBox(static_cast<const BoxCollider&>(*c), walkable, out);
            break;
        case ColliderShape::Sphere:
        case ColliderShape::Capsule:
            appendRounded(*c, walkable, out);
            break;
        case ColliderShape::Mesh:
            appendMesh(static_cast<const MeshCollider&>(*c), walkable, out);
            break;
        }
        // Set only when triangles were really added, so a walkable mesh without any does not get
        // past buildNavMesh's first check.
        if (walkable && out.walkable.size() > before)
            out.hasWalkable = true;
    }
}

NavMeshData::NavMeshData() = default;

// The query points into the mesh, so it goes first. Both calls accept null, which covers a build
// that stopped halfway.
NavMeshData::~NavMeshData() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

std::unique_ptr<NavMeshData> buildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings,
                                          std::string& error) {
    if (!geometry.hasWalkable) {
        error = "no enabled collider is marked walkable";
        return nullptr;
    }
    const int vertexCount = static_cast<int>(geometry.vertices.size() / 3);
    const int triangleCount = static_cast<int>(geometry.walkable.size());

    // Slopes first, then everything that is not walkable ground becomes an obstacle.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
    NavContext context;
    // Marks only triangles whose normal points up steeply enough; the rest keep RC_NULL_AREA.
    // Undersides therefore drop out, and the cap of 89.9 degrees keeps vertical faces out too.
    rcMarkWalkableTriangles(&context, std::min(settings.agentMaxSlope, 89.9f), geometry.vertices.data(),
                            vertexCount, geometry.triangles.data(), triangleCount, areas.data());
    float meshMin[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::max()};
    float meshMax[3] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
                        std::numeric_limits<float>::lowest()};
    std::vector<float> triangleBounds(static_cast<std::size_t>(triangleCount) * 4);
    for (int i = 0; i < triangleCount; ++i) {
        const auto t = static_cast<std::size_t>(i);
        if (!geometry.walkable[t])
            areas[t] = RC_NULL_AREA;
        float* b = &triangleBounds[t * 4];
        b[0] = b[1] = std::numeric_limits<float>::max();
        b[2] = b[3] = std::numeric_limits<float>::lowest();
        for (int k = 0; k < 3; ++k) {
            const float* v = &geometry.vertices[static_cast<std::size_t>(
                                                    geometry.triangles[t * 3 + static_cast<std::size_t>(k)]) *
                                                3];
            b[0] = std::min(b[0], v[0]);
            b[1] = std::min(b[1], v[2]);
            b[2] = std::max(b[2], v[0]);
            b[3] = std::max(b[3], v[2]);
            // Only walkable colliders set the extent of the grid, so distant obstacles add no
            // tiles. hasWalkable guarantees at least one such triangle; without it the bounds
            // would keep their inverted start values.
            if (geometry.walkable[t])
                for (int axis = 0; axis < 3; ++axis) {
                    meshMin[axis] = std::min(meshMin[axis], v[axis]);
                    meshMax[axis] = std::max(meshMax[axis], v[axis]);
                }
        }
    }
    meshMax[1] += settings.agentHeight; // obstacles within headroom above the ground count
    meshMin[1] -= settings.cellHeight;

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = std::min(settings.agentMaxSlope, 89.9f);
    // Rounded against the agent: height and radius up, climb down. Height 2, climb 0.4 and radius
    // 0.5 with cells of 0.3 give 7, 1 and 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    // 12 world units counted in cells, so 48 at a cell size of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(std::ceil(2.0f / (cfg.cs * cfg.cs))); // islands under 2 m² go
    cfg.mergeRegionArea = 400;
    // Detour's own limit per polygon; dtCreateNavMeshData fails on a larger value.
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = kTileCells;
    // The border has to be wider than the erosion, or walls just beyond the tile's edge would not
    // push the ground back.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    int gridWidth = 0;
    int gridHeight = 0;
    rcCalcGridSize(meshMin, meshMax, cfg.cs, &gridWidth, &gridHeight);
    // Rounds up: 128 cells need 2 tiles, 130 need 3.
    const int tilesX = (gridWidth + kTileCells - 1) / kTileCells;
    const int tilesY = (gridHeight + kTileCells - 1) / kTileCells;
    // Widened before multiplying, since the product could overflow an int on a huge map.
    if (static_cast<long long>(tilesX) * tilesY > (1 << kMaxTileBits)) {
        error = "the walkable area needs " + std::to_string(tilesX) + " x " + std::to_string(tilesY) +
                " tiles at cell size " + std::to_string(cfg.cs) + ", more than " +
                std::to_string(1 << kMaxTileBits);
        return nullptr;
    }
    const int tileBits = std::min(bitsFor(tilesX * tilesY), kMaxTileBits);
    dtNavMeshParams params{};
    // Detour counts tile positions from this corner. TileBuild::build places its tiles from the
    // same meshMin, and the two must agree.
    rcVcopy(params.orig, meshMin);
    params.tileWidth = static_cast<float>(kTileCells) * cfg.cs;
    params.tileHeight = params.tileWidth;
    params.maxTiles = 1 << tileBits;
    // With 32-bit polygon references, 22 bits leave 10 for the salt, the fewest Detour accepts.
    // 100 tiles take 7 bits, which gives room for 128 tiles of 32768 polygons.
    params.maxPolys = 1 << (22 - tileBits);

    auto data = std::make_unique<NavMeshData>();
    data->mesh = dtAllocNavMesh();
    if (data->mesh == nullptr || dtStatusFailed(data->mesh->init(&params))) {
        error = "the navigation mesh could not be set up";
        return nullptr;
    }
    TileBuild tiles{geometry, areas, triangleBounds, cfg, settings, context, {}, {}};
    for (int ty = 0; ty < tilesY; ++ty)
        for (int tx = 0; tx < tilesX; ++tx) {
            unsigned char* tile = nullptr;
            int size = 0;
            int polygons = 0;
            if (!tiles.build(tx, ty, meshMin, meshMax, tile, size, polygons)) {
                error = "Recast failed: " + context.errors;
                return nullptr;
            }
            if (tile == nullptr)
                continue;
            // With DT_TILE_FREE_DATA the mesh owns the block once the tile is added. On failure it
            // still belongs to this function, hence the dtFree.
            if (dtStatusFailed(data->mesh->addTile(tile, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(tile);
                error = "a tile could not be added to the navigation mesh";
                return nullptr;
            }
            data->polygons += polygons;
        }
    // Empty tiles are skipped without a message, so a map where all of them came out empty is
    // noticed here.
    if (data->polygons == 0) {
        error = "nothing walkable is left once the agent's radius, height and slope are kept";
        return nullptr;
    }
    // The query keeps a pointer to the mesh, which is why both live in the same NavMeshData.
    data->query = dtAllocNavMeshQuery();
    if (data->query == nullptr || dtStatusFailed(data->query->init(data->mesh, kQueryNodes))) {
        error = "the path query could not be set up";
        return nullptr;
    }
    return data;
}

} // namespace engine::detail
