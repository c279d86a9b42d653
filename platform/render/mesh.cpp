/*
 * Builds the triangle lists of the basic shapes and works out their bounds. Each shape function
 * passes corner points to Quad, Revolve or Tri, and all of them end in Tri, which settles normal
 * and winding and appends three vertices. Apart from Grid, a finished shape stays in a cache keyed
 * by kind and size, so callers with equal arguments share one instance. Round shapes and the
 * bevelled box also get smoothed normals, and the round ones are linked to a chain of coarser
 * twins. Code that edits vertices later must call Touch, because the bounding sphere is recomputed
 * only when the version has changed.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Adds one flat triangle; its normal is turned away from the mesh centre
// (every factory here builds convex shapes around the origin, or a plane).
// The corners are wound so that cross(b - a, c - a) points along the normal:
// the renderer skips the far side of closed meshes by their winding.
void Tri(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc, const Vec3* fixedNormal = nullptr) {
    Vec3 n;
    Vec3 cr = glm::cross(b - a, c - a);
    if (fixedNormal) {
        // Needed for flat sheets through the origin: their centre lies in the plane, so the dot
        // product below would be 0 and could not tell up from down.
        n = *fixedNormal;
    } else {
        float len = glm::length(cr);
        // cr is twice the triangle's area in length; dividing by a length near 0 would give a
        // useless normal, so the triangle is dropped.
        if (len < 1e-9f) return;  // degenerate (e.g. at a pole)
        n = cr / len;
        if (glm::dot(n, (a + b + c) / 3.f) < 0) n = -n;
    }
    // Swapping two corners reverses the winding without touching the normal. The texture
    // coordinates must move with their corners, or the image would be mirrored across the
    // triangle.
    if (glm::dot(cr, n) < 0) {
        std::swap(b, c);
        std::swap(ub, uc);
    }
    m.vertices.push_back({a, n, ua});
    m.vertices.push_back({b, n, ub});
    m.vertices.push_back({c, n, uc});
}

// a, b, c, d in order around the quad
void Quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua = {0, 0}, Vec2 ub = {1, 0}, Vec2 uc = {1, 1},
          Vec2 ud = {0, 1}, const Vec3* fixedNormal = nullptr) {
    // The quad is split along a-c. Corners may run either way round, since Tri rewinds each half,
    // but they must not cross over.
    Tri(m, a, b, c, ua, ub, uc, fixedNormal);
    Tri(m, a, c, d, ua, uc, ud, fixedNormal);
}

// Revolves a profile of (radius, y) points, bottom to top, around the y axis.
void Revolve(Mesh& m, const std::vector<Vec2>& profile, int segments) {
    // Fewer than three segments would enclose no volume. The profile itself must hold at least one
    // point, as front() and back() are read next.
    segments = std::max(3, segments);
    float y0 = profile.front().y, y1 = profile.back().y;
    // v follows height, not distance along the profile: on a cylinder from y -1 to 1 the side runs
    // from 0 to 1, while each flat cap has a single v. The lower limit avoids dividing by 0 for a
    // flat profile.
    float span = std::max(1e-6f, y1 - y0);
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        Vec2 p = profile[i], q = profile[i + 1];
        float vp = (p.y - y0) / span, vq = (q.y - y0) / span;
        for (int j = 0; j < segments; ++j) {
            float a0 = 2 * kPi * j / segments, a1 = 2 * kPi * (j + 1) / segments;
            // The last segment ends at u = 1 instead of wrapping to 0, so the texture closes at
            // the seam. That is why the seam has two sets of vertices at nearly the same place.
            float u0 = static_cast<float>(j) / segments, u1 = static_cast<float>(j + 1) / segments;
            Vec3 p0(p.x * std::cos(a0), p.y, p.x * std::sin(a0)), p1(p.x * std::cos(a1), p.y, p.x * std::sin(a1));
            Vec3 q0(q.x * std::cos(a0), q.y, q.x * std::sin(a0)), q1(q.x * std::cos(a1), q.y, q.x * std::sin(a1));
            // At a point on the axis both corners of that edge coincide, so one triangle replaces
            // the quad.
            if (p.x < 1e-6f) {
                Tri(m, p0, q1, q0, {u0, vp}, {u1, vq}, {u0, vq});
            } else if (q.x < 1e-6f) {
                Tri(m, p0, p1, q0, {u0, vp}, {u1, vp}, {u0, vq});
            } else {
                Quad(m, p0, p1, q1, q0, {u0, vp}, {u1, vp}, {u1, vq}, {u0, vq});
            }
        }
    }
}

// Half sphere of radius r centred at y = cy, from the pole to the equator (rings steps).
void HemisphereProfile(std::vector<Vec2>& out, float r, float cy, int rings, bool bottom) {
    for (int i = 0; i <= rings; ++i) {
        float t = static_cast<float>(i) / rings;                   // 0 pole .. 1 equator
        // Both halves climb in y, as Revolve expects: the bottom one goes from pole to equator,
        // the top one from equator to pole.
        float ang = bottom ? (-kPi / 2 + t * kPi / 2) : (t * kPi / 2);  // bottom: -90..0, top: 0..90
        out.push_back({r * std::cos(ang), cy + r * std::sin(ang)});
    }
}

// The map holds a strong reference, so a cached mesh outlives its users, and editing one changes
// it for every holder. Each kind of maker has its own map; the kind name still matters where one
// maker serves two, as for the box with and without a bottom.
template <class Key, class Make> std::shared_ptr<Mesh> CachedRaw(const char* kind, Key key, Make make) {
    static std::map<std::pair<std::string, Key>, std::shared_ptr<Mesh>> cache;
    auto& slot = cache[{kind, key}];
    if (!slot) {
        slot = std::make_shared<Mesh>();
        slot->name = kind;
        make(*slot);
    }
    return slot;
}

// Round shapes: face normals meeting at a corner within the crease angle are averaged.
template <class Key, class Make> std::shared_ptr<Mesh> Cached(const char* kind, Key key, Make make, float crease = 0.f) {
    return CachedRaw(kind, key, [&](Mesh& m) {
        make(m);
        if (crease > 0) Mesh::SmoothNormals(m, crease);
    });
}

} // namespace

// Gathers the vertices that share a position, then gives each the normalised sum of the group's
// normals that lie within the crease angle of its own. On a 12-sided cylinder neighbouring sides
// are 30 degrees apart and blend at a crease of 50, while side and cap are 90 apart and keep a
// sharp rim.
void Mesh::SmoothNormals(Mesh& m, float creaseDegrees) {
    // corners by position (quantised so seams of a revolved profile meet)
    auto keyOf = [](Vec3 p) {
        // Steps of 0.00001 units hide the rounding difference between the corners at angle 0 and
        // at a full turn.
        auto q = [](float v) { return static_cast<long long>(std::lround(v * 100000.f)); };
        return std::tuple<long long, long long, long long>(q(p.x), q(p.y), q(p.z));
    };
    std::map<std::tuple<long long, long long, long long>, std::vector<size_t>> corners;
    for (size_t i = 0; i < m.vertices.size(); ++i) corners[keyOf(m.vertices[i].position)].push_back(i);
    const float cosCrease = std::cos(creaseDegrees * kPi / 180.f);
    // Results go to a separate array because later corners must still compare the original face
    // normals, not averaged ones.
    std::vector<Vec3> out(m.vertices.size());
    for (auto& [key, list] : corners) {
        for (size_t i : list) {
            Vec3 face = m.vertices[i].normal, sum(0);
            for (size_t j : list) {
                Vec3 other = m.vertices[j].normal;
                if (glm::dot(face, other) >= cosCrease) sum += other;
            }
            float len = glm::length(sum);
            out[i] = len > 1e-6f ? sum / len : face;
        }
    }
    for (size_t i = 0; i < m.vertices.size(); ++i) m.vertices[i].normal = out[i];
    m.Touch();
}

Mesh::~Mesh() {
    // The mesh frees no GPU objects itself; it passes their ids and context to the hook, and does
    // so only if something was uploaded.
    if ((glVbo || glVao) && releaseHook) releaseHook(glVbo, glEbo, glVao, glContext);
}

void Mesh::BoundingSphere(Vec3& center, float& radius) const {
    // boundsVersion_ starts at 0 and version at 1, so the first call always computes.
    if (boundsVersion_ != version) {
        Vec3 mn, mx;
        Bounds(mn, mx);
        boundCenter_ = (mn + mx) * 0.5f;
        float r2 = 0;
        // Measuring to the farthest vertex gives a tighter sphere than the box diagonal for round
        // shapes. The unit box gets sqrt(0.75), about 0.87; an empty mesh gets radius 0 at the
        // origin.
        for (auto& v : vertices) r2 = std::max(r2, glm::dot(v.position - boundCenter_, v.position - boundCenter_));
        boundRadius_ = std::sqrt(r2);
        boundsVersion_ = version;
    }
    center = boundCenter_;
    radius = boundRadius_;
}

void Mesh::Bounds(Vec3& mn, Vec3& mx) const {
    if (vertices.empty()) { mn = mx = Vec3(0); return; }
    mn = mx = vertices.front().position;
    for (auto& v : vertices) {
        mn = glm::min(mn, v.position);
        mx = glm::max(mx, v.position);
    }
}

std::shared_ptr<Mesh> Mesh::Box(int segmentsZ, bool bottom) {
    // Clamped before it becomes the key, so Box(0) and Box(1) share one mesh.
    segmentsZ = std::clamp(segmentsZ, 1, 256);
    return Cached(bottom ? "Box" : "BoxOnGround", segmentsZ, [segmentsZ, bottom](Mesh& m) {
        const float h = 0.5f;
        for (int s = 0; s < segmentsZ; ++s) {
            float z0 = -h + static_cast<float>(s) / segmentsZ, z1 = -h + static_cast<float>(s + 1) / segmentsZ;
            float v0 = z0 + h, v1 = z1 + h;
            Quad(m, {h, -h, z0}, {h, h, z0}, {h, h, z1}, {h, -h, z1}, {0, v0}, {1, v0}, {1, v1}, {0, v1});
            Quad(m, {-h, -h, z0}, {-h, h, z0}, {-h, h, z1}, {-h, -h, z1}, {0, v0}, {1, v0}, {1, v1}, {0, v1});
            Quad(m, {-h, h, z0}, {h, h, z0}, {h, h, z1}, {-h, h, z1}, {0, v0}, {1, v0}, {1, v1}, {0, v1});
            if (bottom) Quad(m, {-h, -h, z0}, {h, -h, z0}, {h, -h, z1}, {-h, -h, z1}, {0, v0}, {1, v0}, {1, v1}, {0, v1});
        }
        // The two ends are not sliced, so they are added once, outside the loop.
        Quad(m, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h});
        Quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});
    });
}

// The lighter twins of a round mesh: half the segments (and rings) down to six
// around, then a last four-sided one for shapes only a few pixels across; the
// renderer picks the lightest whose outline stays within a pixel of the round one.
static void Coarse(const std::shared_ptr<Mesh>& m, int segments, int rings, int minRings, std::shared_ptr<Mesh> (*make)(int, int)) {
    // the widest angle between neighbouring corners, around or along the profile
    m->roundStep = std::max(2 * kPi / static_cast<float>(std::max(segments, 3)), rings > 0 ? kPi / static_cast<float>(rings) : 0.f);
    // With 12 segments the step is 0.524 radians and the departure 1 - cos(0.262), about 0.034 of
    // the radius.
    m->roundDeparture = 1.f - std::cos(m->roundStep * 0.5f);
    // A cached mesh asked for again already has its twin, so the chain is built once.
    if (m->coarse) return;
    // Sphere(12, 8) leads to (6, 4), then (4, 2). There neither number shrinks any more, so the
    // test below ends the recursion.
    int s = segments > 6 ? std::max(6, segments / 2) : 4;
    int r = segments > 6 ? std::max(minRings, rings / 2) : std::max(std::min(2, rings), rings / 2);
    if (s <= segments && r <= rings && (s < segments || r < rings)) m->coarse = make(s, r);
}

std::shared_ptr<Mesh> Mesh::Cylinder(int segments) {
    auto m = Cached("Cylinder", segments, [segments](Mesh& m) {
        Revolve(m, {{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}}, segments);
    }, 50.f);
    Coarse(m, segments, 0, 0, [](int s, int) { return Cylinder(s); });
    return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(int segments, int rings) {
    auto m = SphereMesh(segments, rings);
    Coarse(m, segments, std::max(2, rings), 4, [](int s, int r) { return Sphere(s, r); });
    return m;
}

std::shared_ptr<Mesh> Mesh::SphereMesh(int segments, int rings) {
    // Segments and rings are packed into one number, 12 and 8 giving 12008; this stays unique for
    // rings from 0 to 999.
    return Cached("Sphere", segments * 1000 + rings, [segments, rings](Mesh& m) {
        std::vector<Vec2> prof;
        int r = std::max(2, rings);
        for (int i = 0; i <= r; ++i) {
            float ang = -kPi / 2 + kPi * i / r;
            prof.push_back({0.5f * std::cos(ang), 0.5f * std::sin(ang)});
        }
        // Rounding leaves the cosine at the poles slightly off 0; an exact 0 puts all pole corners
        // on one point.
        prof.front().x = prof.back().x = 0;
        Revolve(m, prof, segments);
    }, 80.f);
}

std::shared_ptr<Mesh> Mesh::Capsule(int segments, int rings) {
    auto m = Cached("Capsule", segments * 1000 + rings, [segments, rings](Mesh& m) {
        std::vector<Vec2> prof;
        int half = std::max(1, rings / 2);
        HemisphereProfile(prof, 0.5f, -0.5f, half, true);
        // The jump from the last bottom point at y -0.5 to the first top point at y 0.5 becomes
        // the straight side.
        HemisphereProfile(prof, 0.5f, 0.5f, half, false);
        prof.front().x = prof.back().x = 0;
        Revolve(m, prof, segments);
    }, 80.f);
    // Passes the ring count really built, two equal halves, so an odd request does not distort the
    // step angle.
    Coarse(m, segments, 2 * std::max(1, rings / 2), 4, [](int s, int r) { return Capsule(s, r); });
    return m;
}

std::shared_ptr<Mesh> Mesh::Cone(int segments) {
    auto m = Cached("Cone", segments, [segments](Mesh& m) { Revolve(m, {{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, segments); }, 50.f);
    Coarse(m, segments, 0, 0, [](int s, int) { return Cone(s); });
    return m;
}

std::shared_ptr<Mesh> Mesh::Plane(int segments) {
    segments = std::clamp(segments, 1, 256);
    return Cached("Plane", segments, [segments](Mesh& m) {
        const Vec3 up(0, 1, 0);
        for (int i = 0; i < segments; ++i)
            for (int j = 0; j < segments; ++j) {
                float x0 = -5 + 10.f * i / segments, x1 = -5 + 10.f * (i + 1) / segments;
                float z0 = -5 + 10.f * j / segments, z1 = -5 + 10.f * (j + 1) / segments;
                Vec2 a{(x0 + 5) / 10, (z0 + 5) / 10}, c{(x1 + 5) / 10, (z1 + 5) / 10};
                Quad(m, {x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, a, {c.x, a.y}, c, {a.x, c.y}, &up);
            }
    });
}

std::shared_ptr<Mesh> Mesh::Grid(const std::vector<float>& xs, const std::vector<float>& zs) {
    auto m = std::make_shared<Mesh>();
    m->name = "Grid";
    // Too few lines make no cell, so the caller gets an empty mesh, not null. The check must
    // precede front() and back().
    if (xs.size() < 2 || zs.size() < 2) return m;
    const Vec3 up(0, 1, 0);
    const float x0 = xs.front(), w = xs.back() - x0, z0 = zs.front(), d = zs.back() - z0;
    // Texture coordinates follow position, not line number, so uneven cells do not stretch the
    // image: with lines at -10, 5 and 10, x = 5 gets u = 0.75.
    auto uv = [&](float x, float z) { return Vec2(w > 0 ? (x - x0) / w : 0.f, d > 0 ? (z - z0) / d : 0.f); };
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < zs.size(); ++j) {
            const float xa = xs[i], xb = xs[i + 1], za = zs[j], zb = zs[j + 1];
            Quad(*m, {xa, 0, za}, {xb, 0, za}, {xb, 0, zb}, {xa, 0, zb}, uv(xa, za), uv(xb, za), uv(xb, zb), uv(xa, zb), &up);
        }
    return m;
}

std::shared_ptr<Mesh> Mesh::RoundedBox(float bevel) {
    // The limits keep both the flat faces and the bevels from shrinking to nothing.
    bevel = std::clamp(bevel, 0.01f, 0.49f);
    int key = static_cast<int>(bevel * 10000);
    return Cached("RoundedBox", key, [bevel](Mesh& m) {
        const float h = 0.5f, in = 0.5f - bevel;
        // corner point of sign s pushed out along axis `which`
        auto P = [&](Vec3 s, int which) {
            // With bevel 0.15, corner (1, 1, 1) gives (0.5, 0.35, 0.35) for axis 0: on the x face,
            // drawn in along y and z.
            Vec3 p = s * in;
            p[which] = s[which] * h;
            return p;
        };
        for (int a = 0; a < 3; ++a)
            for (float sa : {-1.f, 1.f}) {
                int b = (a + 1) % 3, c = (a + 2) % 3;
                Vec3 s[4];
                float sb[4] = {-1, 1, 1, -1}, sc[4] = {-1, -1, 1, 1};
                for (int k = 0; k < 4; ++k) {
                    s[k][a] = sa;
                    s[k][b] = sb[k];
                    s[k][c] = sc[k];
                }
                Quad(m, P(s[0], a), P(s[1], a), P(s[2], a), P(s[3], a));
            }
        // Twelve edge strips, each running along axis c and joining the faces of a and b. They
        // tilt 45 degrees from both, within the crease of 50, so the shading flows across the
        // bevel.
        for (int a = 0; a < 3; ++a) {
            int b = (a + 1) % 3, c = (a + 2) % 3;
            for (float sa : {-1.f, 1.f})
                for (float sb : {-1.f, 1.f}) {
                    Vec3 lo, hi;
                    lo[a] = hi[a] = sa;
                    lo[b] = hi[b] = sb;
                    lo[c] = -1;
                    hi[c] = 1;
                    Quad(m, P(lo, a), P(lo, b), P(hi, b), P(hi, a));
                }
        }
        for (float x : {-1.f, 1.f})
            for (float y : {-1.f, 1.f})
                for (float z : {-1.f, 1.f}) {
                    Vec3 s(x, y, z);
                    Tri(m, P(s, 0), P(s, 1), P(s, 2), {0, 0}, {1, 0}, {0, 1});
                }
    }, 50.f);
}

} // namespace engine
