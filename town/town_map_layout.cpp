#include "town/town_map_layout.h"

#include <algorithm>
#include <cmath>

namespace tavrin {

using glm::vec2;
using namespace town_grid;

bool PointInConvex(const std::vector<vec2>& poly, vec2 p, float eps) {
    if (poly.size() < 3) return false;
    int sign = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        vec2 e = b - a;
        float len = std::max(1e-6f, std::sqrt(e.x * e.x + e.y * e.y));
        float c = (e.x * (p.y - a.y) - e.y * (p.x - a.x)) / len;  // signed distance from the edge
        if (std::abs(c) <= eps) continue;
        int s = c > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return true;
}

bool TownMapLayout::IsWalkable(vec2 p) const {
    for (auto& poly : walkable)
        if (PointInConvex(poly, p)) return true;
    return false;
}

namespace {

// An iso rectangle u0..u1 x v0..v1 as a world polygon: bottom, right, top, left (counter-clockwise).
std::vector<vec2> IsoRect(float u0, float u1, float v0, float v1) {
    return {IsoToWorld(u0, v0), IsoToWorld(u1, v0), IsoToWorld(u1, v1), IsoToWorld(u0, v1)};
}

// Cuts a convex polygon to the map rectangle (one half-plane at a time).
std::vector<vec2> ClipToRect(std::vector<vec2> poly, vec2 lo, vec2 hi) {
    auto clip = [&](auto inside, auto cross) {
        std::vector<vec2> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
            bool ia = inside(a), ib = inside(b);
            if (ia) out.push_back(a);
            if (ia != ib) out.push_back(cross(a, b));
        }
        poly = std::move(out);
    };
    auto atX = [](float x) {
        return [x](vec2 a, vec2 b) { float t = (x - a.x) / (b.x - a.x); return vec2(x, a.y + (b.y - a.y) * t); };
    };
    auto atY = [](float y) {
        return [y](vec2 a, vec2 b) { float t = (y - a.y) / (b.y - a.y); return vec2(a.x + (b.x - a.x) * t, y); };
    };
    clip([&](vec2 p) { return p.x >= lo.x; }, atX(lo.x));
    clip([&](vec2 p) { return p.x <= hi.x; }, atX(hi.x));
    clip([&](vec2 p) { return p.y >= lo.y; }, atY(lo.y));
    clip([&](vec2 p) { return p.y <= hi.y; }, atY(hi.y));
    return poly;
}

TownMapLayout Make() {
    TownMapLayout L;
    L.min = {-8.4f, -6.4f};
    L.max = {8.4f, 6.4f};
    L.minOrthoSize = 2.f;
    L.maxOrthoSize = 6.f;
    L.startOrthoSize = 3.6f;  // 720 pixels high at 100 pixels per unit

    // blocks: bottom (group 1), right (2), left (3), top (4); in each, the bottom, left and
    // right corner hold a building and the top corner is a park
    const int blockI[4] = {0, 1, 0, 1}, blockJ[4] = {0, 0, 1, 1};
    const float pave = (kStreetHalf + kWalkHalf) * 0.5f;  // middle of the pavement
    for (int g = 0; g < 4; ++g) {
        float u0 = kLines[blockI[g]] + kWalkHalf, u1 = kLines[blockI[g] + 1] - kWalkHalf;
        float v0 = kLines[blockJ[g]] + kWalkHalf, v1 = kLines[blockJ[g] + 1] - kWalkHalf;
        float um = (u0 + u1) * 0.5f, vm = (v0 + v1) * 0.5f;
        const float m = 0.06f;  // gap between neighbouring plots
        struct Q { float a0, a1, b0, b1; };
        Q quads[3] = {{u0, um - m, v0, vm - m}, {u0, um - m, vm + m, v1}, {um + m, u1, v0, vm - m}};
        for (int k = 0; k < 3; ++k) {
            TownPlot& p = L.plots[g * 3 + k];
            const Q& q = quads[k];
            p.buildingId = g * 3 + k + 1;
            p.group = g + 1;
            p.footprint = {IsoToWorld(q.a0, q.b0), IsoToWorld(q.a1, q.b0), IsoToWorld(q.a1, q.b1), IsoToWorld(q.a0, q.b1)};
            p.center = IsoToWorld((q.a0 + q.a1) * 0.5f, (q.b0 + q.b1) * 0.5f);
            p.size = {p.footprint[1].x - p.footprint[3].x, p.footprint[2].y - p.footprint[0].y};
            float bm = (q.b0 + q.b1) * 0.5f, am = (q.a0 + q.a1) * 0.5f;
            float su = kLines[blockI[g]] + pave, sv = kLines[blockJ[g]] + pave;
            std::vector<vec2> stands;
            if (k == 2) {
                // the right corner faces the street below it on the right
                p.navPoint = IsoToWorld(am, sv);
                stands = {IsoToWorld(am, sv), IsoToWorld(q.a0 + 0.35f, sv), IsoToWorld(q.a1 - 0.35f, sv)};
            } else {
                p.navPoint = IsoToWorld(su, bm);
                stands = {IsoToWorld(su, bm), IsoToWorld(su, q.b0 + 0.35f), IsoToWorld(su, q.b1 - 0.35f)};
                if (k == 0) stands.push_back(IsoToWorld(am, sv));
            }
            for (vec2 s : stands) p.standOffsets.push_back(s - p.center);
        }
        float pu0 = um + m, pv0 = vm + m;
        L.parks[g] = {IsoToWorld(pu0, pv0), IsoToWorld(u1, pv0), IsoToWorld(u1, v1), IsoToWorld(pu0, v1)};
        L.walkable.push_back(IsoRect(pu0, u1, pv0, v1));
    }
    L.startCamera = L.plots[0].navPoint;

    // street graph: the nine crossings, then the four roads out of town
    auto& S = L.streets;
    auto node = [](int i, int j) { return i * 3 + j; };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) S.points.push_back(IsoToWorld(kLines[i], kLines[j]));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            S.edges.push_back({node(i, j), node(i, j + 1)});
            S.edges.push_back({node(j, i), node(j + 1, i)});
        }
    // how far along a grid axis the middle streets run before leaving the map
    const float far = std::min(L.max.x / kIsoScale, 2 * L.max.y / kIsoScale);
    struct Spoke { float u, v; int from; };
    const Spoke spokes[4] = {{0, far, node(1, 2)}, {0, -far, node(1, 0)}, {far, 0, node(2, 1)}, {-far, 0, node(0, 1)}};
    for (const Spoke& s : spokes) {
        S.endPoints.push_back(static_cast<int>(S.points.size()));
        S.edges.push_back({s.from, static_cast<int>(S.points.size())});
        S.points.push_back(IsoToWorld(s.u, s.v));
    }

    // walkable: crossings, the street pieces between them and the roads out, roadway and pavements
    const float w = kWalkHalf;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) L.walkable.push_back(IsoRect(kLines[i] - w, kLines[i] + w, kLines[j] - w, kLines[j] + w));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            L.walkable.push_back(IsoRect(kLines[i] - w, kLines[i] + w, kLines[j] + w, kLines[j + 1] - w));
            L.walkable.push_back(IsoRect(kLines[j] + w, kLines[j + 1] - w, kLines[i] - w, kLines[i] + w));
        }
    const float edge = far + 2;
    L.walkable.push_back(ClipToRect(IsoRect(-w, w, kTownHalf, edge), L.min, L.max));
    L.walkable.push_back(ClipToRect(IsoRect(-w, w, -edge, -kTownHalf), L.min, L.max));
    L.walkable.push_back(ClipToRect(IsoRect(kTownHalf, edge, -w, w), L.min, L.max));
    L.walkable.push_back(ClipToRect(IsoRect(-edge, -kTownHalf, -w, w), L.min, L.max));
    return L;
}

}  // namespace

const TownMapLayout& TownMapLayout::Get() {
    static const TownMapLayout layout = Make();
    return layout;
}

}  // namespace tavrin
