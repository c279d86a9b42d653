#include "platform/nav/nav_mesh_2d.h"

#include <algorithm>
#include <cmath>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

namespace engine {

namespace {

// Recast's world is y-up: the map's (x, y) is its (x, z), at height 0.
constexpr float kHeight = 0.f;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxWaypoints = 256;

// Frees what Recast allocated, whichever step a build stops at.
struct RecastParts {
    rcHeightfield* hf = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    ~RecastParts() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
    }
};

} // namespace

struct NavMesh2D::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};  // the mesh's bounds
    // query storage, kept so a path query does not allocate
    dtPolyRef polys[kMaxPathPolys];
    float straight[kMaxWaypoints * 3];
    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    bool Nearest(Vec2 p, dtPolyRef& ref, float out[3]) const {
        const float at[3] = {p.x, kHeight, p.y};
        // a search box around the point that reaches the whole mesh: any point finds its nearest polygon
        const float extents[3] = {std::max(std::abs(p.x - bmin[0]), std::abs(p.x - bmax[0])) + 0.01f, 1.f,
                                  std::max(std::abs(p.y - bmin[2]), std::abs(p.y - bmax[2])) + 0.01f};
        ref = 0;
        dtStatus s = query->findNearestPoly(at, extents, &filter, &ref, out);
        return dtStatusSucceed(s) && ref != 0;
    }
};

NavMesh2D::NavMesh2D() = default;
NavMesh2D::~NavMesh2D() = default;

bool NavMesh2D::empty() const { return !impl_; }

bool NavMesh2D::Build(const std::vector<std::vector<Vec2>>& polygons, const Settings& settings) {
    impl_.reset();
    stats_ = {};
    // triangle fans of the convex polygons
    std::vector<float> verts;
    std::vector<int> tris;
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const auto& poly : polygons) {
        if (poly.size() < 3) continue;
        int base = static_cast<int>(verts.size() / 3);
        for (Vec2 p : poly) {
            verts.insert(verts.end(), {p.x, kHeight, p.y});
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) tris.insert(tris.end(), {base, base + i, base + i + 1});
    }
    if (tris.empty()) return false;

    const float cs = settings.cellSize, ch = 0.05f;
    const float pad = cs * static_cast<float>(settings.insetCells + 2);
    const float bmin[3] = {lo.x - pad, kHeight - 0.5f, lo.y - pad};
    const float bmax[3] = {hi.x + pad, kHeight + 0.5f, hi.y + pad};
    int w = 0, h = 0;
    rcCalcGridSize(bmin, bmax, cs, &w, &h);
    stats_.gridWidth = w;
    stats_.gridHeight = h;

    rcContext ctx(false);  // no logs, no timers
    RecastParts parts;
    const int nt = static_cast<int>(tris.size() / 3);
    std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_WALKABLE_AREA);
    // everything lies at one height: any clearance and step will do
    const int walkableHeight = 2, walkableClimb = 1;
    parts.hf = rcAllocHeightfield();
    if (!parts.hf || !rcCreateHeightfield(&ctx, *parts.hf, w, h, bmin, bmax, cs, ch)) return false;
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), areas.data(), nt,
                              *parts.hf, walkableClimb))
        return false;
    parts.chf = rcAllocCompactHeightfield();
    if (!parts.chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *parts.hf, *parts.chf)) return false;
    // a voxel is kept when it touches a polygon at all, so the inset is what brings the
    // outline back inside the polygons
    if (settings.insetCells > 0 && !rcErodeWalkableArea(&ctx, settings.insetCells, *parts.chf)) return false;
    // monotone regions: no distance field, the fastest partition; the path's string pulling
    // does not care how long and thin the polygons are
    if (!rcBuildRegionsMonotone(&ctx, *parts.chf, 0, 0, 0)) return false;
    parts.cset = rcAllocContourSet();
    if (!parts.cset || !rcBuildContours(&ctx, *parts.chf, settings.maxEdgeError, 0, *parts.cset)) return false;
    parts.pmesh = rcAllocPolyMesh();
    if (!parts.pmesh || !rcBuildPolyMesh(&ctx, *parts.cset, DT_VERTS_PER_POLYGON, *parts.pmesh)) return false;
    rcPolyMesh& pm = *parts.pmesh;
    if (pm.npolys == 0) return false;
    for (int i = 0; i < pm.npolys; ++i) pm.flags[i] = 1;

    dtNavMeshCreateParams params{};
    params.verts = pm.verts;
    params.vertCount = pm.nverts;
    params.polys = pm.polys;
    params.polyAreas = pm.areas;
    params.polyFlags = pm.flags;
    params.polyCount = pm.npolys;
    params.nvp = pm.nvp;
    params.walkableHeight = static_cast<float>(walkableHeight) * ch;
    params.walkableRadius = static_cast<float>(settings.insetCells) * cs;
    params.walkableClimb = static_cast<float>(walkableClimb) * ch;
    rcVcopy(params.bmin, pm.bmin);
    rcVcopy(params.bmax, pm.bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return false;

    auto impl = std::make_unique<Impl>();
    impl->mesh = dtAllocNavMesh();
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        if (!impl->mesh) dtFree(data);
        return false;
    }
    impl->query = dtAllocNavMeshQuery();
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh, 2048))) return false;
    rcVcopy(impl->bmin, bmin);
    rcVcopy(impl->bmax, bmax);
    stats_.polygons = pm.npolys;
    stats_.vertices = pm.nverts;
    impl_ = std::move(impl);
    return true;
}

bool NavMesh2D::Nearest(Vec2 p, Vec2& out) const {
    if (!impl_) return false;
    dtPolyRef ref = 0;
    float at[3];
    if (!impl_->Nearest(p, ref, at)) return false;
    out = {at[0], at[2]};
    return true;
}

bool NavMesh2D::FindPath(Vec2 from, Vec2 to, std::vector<Vec2>& out) const {
    out.clear();
    if (!impl_) return false;
    Impl& m = *impl_;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (!m.Nearest(from, startRef, start) || !m.Nearest(to, endRef, end)) return false;
    int count = 0;
    dtStatus s = m.query->findPath(startRef, endRef, start, end, &m.filter, m.polys, &count, kMaxPathPolys);
    // a partial path stops at the polygon closest to the end: the end is out of reach
    if (dtStatusFailed(s) || dtStatusDetail(s, DT_PARTIAL_RESULT) || count == 0 || m.polys[count - 1] != endRef)
        return false;
    int points = 0;
    s = m.query->findStraightPath(start, end, m.polys, count, m.straight, nullptr, nullptr, &points, kMaxWaypoints);
    if (dtStatusFailed(s) || dtStatusDetail(s, DT_BUFFER_TOO_SMALL) || points == 0) return false;
    for (int i = 0; i < points; ++i) out.push_back({m.straight[i * 3], m.straight[i * 3 + 2]});
    return true;
}

} // namespace engine
