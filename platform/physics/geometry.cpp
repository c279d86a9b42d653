/*
 * Answers distance, push-out, sweep, overlap and ray queries on world-space boxes, spheres and
 * capsules. Spheres and capsules are handled as a core, a point or a segment, thickened by a
 * radius, so many tests come down to the distance between cores. SegmentCoreDistance feeds
 * CapsulePushOut and CapsuleGap, and SweepCapsule steps along the move by asking CapsuleGap again
 * and again. No state is kept between calls; FinishBounds fills in the bounds once the other
 * fields are set.
 */
#include "platform/physics/geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::geom {

namespace {

constexpr float kEps = 1e-7f;

// Finds the closest points of two segments; either may be a single point, which is how sphere
// centres and ray origins are passed in.
void ClosestSegSeg(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, Vec3& c1, Vec3& c2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= kEps && e <= kEps) {
    } else if (a <= kEps) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            float b = glm::dot(d1, d2), denom = a * e - b * b;
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            // When t leaves its segment it is held at that end and s is worked out again for the
            // fixed point.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Squared distance between segment a + s*u (s in [0,1]) and the box [-e, e]; exact, the
// function is a convex piecewise quadratic in s with breaks where the segment crosses a slab.
float SegAabbDist2(const Vec3& a, const Vec3& u, const Vec3& e, float& sBest) {
    // Two ends plus at most two slab crossings on each of three axes.
    float brk[8];
    int n = 0;
    brk[n++] = 0.f;
    brk[n++] = 1.f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(u[i]) < 1e-12f) continue;
        for (float side : {-e[i], e[i]}) {
            float s = (side - a[i]) / u[i];
            if (s > 0.f && s < 1.f) brk[n++] = s;
        }
    }
    for (int i = 1; i < n; ++i)  // at most eight values
        for (int k = i; k > 0 && brk[k - 1] > brk[k]; --k) std::swap(brk[k - 1], brk[k]);
    float best = INFINITY;
    sBest = 0;
    for (int k = 0; k + 1 < n; ++k) {
        float s0 = brk[k], s1 = brk[k + 1];
        // No slab face is crossed within a piece, so its midpoint tells for the whole piece which
        // axes lie outside the box.
        float mid = 0.5f * (s0 + s1);
        float A = 0, B = 0, C = 0;
        for (int i = 0; i < 3; ++i) {
            float p = a[i] + mid * u[i];
            float off;
            if (p > e[i]) off = a[i] - e[i];
            else if (p < -e[i]) off = a[i] + e[i];
            else continue;
            A += u[i] * u[i];
            B += 2 * off * u[i];
            C += off * off;
        }
        // Lowest point of the piece's parabola, held within the piece. From (3, 0, 0) along (-1,
        // 0, 0) towards a box of half extent 1, A is 1, B is -4 and C is 4; the minimum at 2 is
        // held to 1, giving a squared distance of 1.
        float s = A > 1e-12f ? std::clamp(-B / (2 * A), s0, s1) : s0;
        float v = std::max(0.f, A * s * s + B * s + C);
        if (v < best) {
            best = v;
            sBest = s;
        }
    }
    return best;
}

Vec3 BoxLocal(const Shape& s, const Vec3& p) { return glm::transpose(s.axes) * (p - s.center); }

} // namespace

void FinishBounds(Shape& s) {
    switch (s.kind) {
    case Shape::Box: {
        Vec3 ext(0);
        // Each box axis adds its reach along x, y and z: a cube of half size 1 turned 45 degrees
        // about z reaches about 1.414 in x and y.
        for (int j = 0; j < 3; ++j) ext += glm::abs(s.axes[j]) * s.half[j];
        s.aabb = Bounds(s.center, ext * 2.f);
        break;
    }
    case Shape::Sphere: s.aabb = Bounds(s.center, Vec3(s.radius * 2)); break;
    case Shape::Capsule:
        s.aabb = Bounds::FromMinMax(glm::min(s.a, s.b) - Vec3(s.radius), glm::max(s.a, s.b) + Vec3(s.radius));
        break;
    }
}

// Measures to the shape's core: the solid box, the sphere's centre or the capsule's segment. Radii
// are left to the callers; a segment that enters the box gives 0.
float SegmentCoreDistance(const Vec3& a, const Vec3& b, const Shape& s, Vec3& onSegment, Vec3& onShape) {
    switch (s.kind) {
    case Shape::Box: {
        Vec3 la = BoxLocal(s, a), lb = BoxLocal(s, b);
        float t;
        SegAabbDist2(la, lb - la, s.half, t);
        Vec3 seg = la + (lb - la) * t;
        Vec3 box = glm::clamp(seg, -s.half, s.half);
        onSegment = s.center + s.axes * seg;
        onShape = s.center + s.axes * box;
        return glm::length(seg - box);
    }
    case Shape::Sphere:
        ClosestSegSeg(a, b, s.center, s.center, onSegment, onShape);
        return glm::length(onSegment - onShape);
    case Shape::Capsule:
        ClosestSegSeg(a, b, s.a, s.b, onSegment, onShape);
        return glm::length(onSegment - onShape);
    }
    return INFINITY;
}

Vec3 CapsulePushOut(const Vec3& a, const Vec3& b, float r, const Shape& s) {
    Vec3 onSeg, onShape;
    float d = SegmentCoreDistance(a, b, s, onSeg, onShape);
    float core = s.kind == Shape::Box ? 0.f : s.radius;
    float gap = d - r - core;
    if (gap >= 0) return Vec3(0);
    // Along the line between the closest points: with d 0.4 and r 0.5 against a box, the push is
    // 0.1. Closer cores give no usable direction, so the cases below choose one.
    if (d > 1e-5f) return (onSeg - onShape) / d * (-gap);
    if (s.kind != Shape::Box) return Vec3(0, r + core - d, 0);
    // the core is inside the box: leave through the face that needs the shortest push
    float best = INFINITY;
    Vec3 push(0);
    for (int i = 0; i < 3; ++i) {
        Vec3 ax = s.axes[i];
        float p0 = glm::dot(a - s.center, ax), p1 = glm::dot(b - s.center, ax);
        // The capsule's extent along this box axis, measured from the centre. With half extent 1
        // and a segment at 0.8 with r 0.5, lo is 0.3 and hi is 1.3, so leaving costs 0.7 on the
        // positive side and 2.3 on the other.
        float lo = std::min(p0, p1) - r, hi = std::max(p0, p1) + r;
        float up = s.half[i] - lo, down = hi + s.half[i];
        // prefer up when equal: bodies resting in the ground come out on top
        if (up < best || (up == best && ax.y > 0)) { best = up; push = ax * up; }
        if (down < best) { best = down; push = -ax * down; }
    }
    return push;
}

// Signed gap between the surfaces, with the normal pointing from the shape to the capsule. Once
// the segment enters a box the gap stays at -r however deep it lies; CapsulePushOut gives the
// length needed to leave.
float CapsuleGap(const Vec3& a, const Vec3& b, float r, const Shape& s, Vec3& normal, Vec3& pointOnShape) {
    Vec3 onSeg, onShape;
    float d = SegmentCoreDistance(a, b, s, onSeg, onShape);
    float core = s.kind == Shape::Box ? 0.f : s.radius;
    if (d > 1e-6f) {
        normal = (onSeg - onShape) / d;
    } else {
        Vec3 p = CapsulePushOut(a, b, r, s);
        float l = glm::length(p);
        normal = l > 1e-9f ? p / l : Vec3(0, 1, 0);
    }
    pointOnShape = onShape + normal * core;
    return d - r - core;
}

bool SweepCapsule(const Vec3& a, const Vec3& b, float r, const Vec3& d, const Shape& s, float& tOut, Vec3& normal,
                  Vec3& point) {
    constexpr float tol = 1e-5f;
    float len = glm::length(d);
    if (len < 1e-9f) return false;
    float t = 0;
    // The gap is convex along the move, so Newton steps from the start never pass the first contact.
    for (int i = 0; i < 40; ++i) {
        Vec3 n, p;
        float g = CapsuleGap(a + d * t, b + d * t, r, s, n, p);
        float fp = glm::dot(d, n);
        if (g <= tol) {
            // Applies only at the start: without it a capsule resting on a surface could neither
            // slide along it nor leave it.
            if (i == 0 && fp >= -1e-6f * len) return false;  // touching, but moving along or away
            tOut = t;
            normal = n;
            point = p;
            return true;
        }
        // Not closing in; since the gap is convex, it will not start to shrink later either.
        if (fp >= -1e-9f * len) return false;
        // fp is the gap's rate of change: a gap of 2 and a move of 4 straight at a flat face give
        // fp -4 and t 0.5.
        t += g / -fp;
        if (t > 1.f) return false;
    }
    Vec3 n, p;
    CapsuleGap(a + d * t, b + d * t, r, s, n, p);
    tOut = t;
    normal = n;
    point = p;
    return true;
}

namespace {

// Looks for an axis that separates the boxes: three face normals of each and the nine cross
// products of their edges. They overlap if none does.
bool BoxBox(const Shape& x, const Shape& y) {
    glm::mat3 R, AbsR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[j][i] = glm::dot(x.axes[i], y.axes[j]);
            // The small addition covers nearly parallel edges, whose cross product is close to
            // zero and could otherwise separate the boxes by rounding alone.
            AbsR[j][i] = std::fabs(R[j][i]) + 1e-6f;
        }
    Vec3 tw = y.center - x.center;
    Vec3 t(glm::dot(tw, x.axes[0]), glm::dot(tw, x.axes[1]), glm::dot(tw, x.axes[2]));
    const Vec3& ea = x.half;
    const Vec3& eb = y.half;
    auto r = [&](int i, int j) { return R[j][i]; };
    auto ar = [&](int i, int j) { return AbsR[j][i]; };
    for (int i = 0; i < 3; ++i) {
        float ra = ea[i], rb = eb[0] * ar(i, 0) + eb[1] * ar(i, 1) + eb[2] * ar(i, 2);
        if (std::fabs(t[i]) >= ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * ar(0, j) + ea[1] * ar(1, j) + ea[2] * ar(2, j), rb = eb[j];
        if (std::fabs(t[0] * r(0, j) + t[1] * r(1, j) + t[2] * r(2, j)) >= ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * ar(i2, j) + ea[i2] * ar(i1, j);
            float rb = eb[j1] * ar(i, j2) + eb[j2] * ar(i, j1);
            float dist = std::fabs(t[i2] * r(i1, j) - t[i1] * r(i2, j));
            if (dist >= ra + rb) return false;
        }
    }
    return true;
}

void CoreSegment(const Shape& s, Vec3& a, Vec3& b) {
    if (s.kind == Shape::Capsule) {
        a = s.a;
        b = s.b;
    } else {
        a = b = s.center;
    }
}

} // namespace

bool Overlap(const Shape& x, const Shape& y) {
    if (x.kind == Shape::Box && y.kind == Shape::Box) return BoxBox(x, y);
    if (x.kind == Shape::Box || y.kind == Shape::Box) {
        const Shape& box = x.kind == Shape::Box ? x : y;
        const Shape& round = x.kind == Shape::Box ? y : x;
        Vec3 a, b, p, q;
        CoreSegment(round, a, b);
        return SegmentCoreDistance(a, b, box, p, q) < round.radius;
    }
    Vec3 a1, b1, a2, b2, p, q;
    CoreSegment(x, a1, b1);
    CoreSegment(y, a2, b2);
    ClosestSegSeg(a1, b1, a2, b2, p, q);
    return glm::length(p - q) < x.radius + y.radius;
}

namespace {

// Needs dir of unit length, as the quadratic leaves out its leading factor. Aimed at the centre
// from 5 away with radius 1, b is -5 and cc is 24, so t is 4.
bool RaySphere(const Vec3& o, const Vec3& dir, const Vec3& c, float r, float& t) {
    Vec3 m = o - c;
    float b = glm::dot(m, dir), cc = glm::dot(m, m) - r * r;
    if (cc <= 0) return false;  // inside
    if (b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return true;
}

} // namespace

// Needs a unit dir and reports no hit when the origin is inside the shape; a hit at exactly
// maxDistance counts.
bool Ray(const Vec3& o, const Vec3& dir, float maxDistance, const Shape& s, float& tOut, Vec3& normal) {
    switch (s.kind) {
    case Shape::Box: {
        Vec3 lo = BoxLocal(s, o);
        Vec3 ld = glm::transpose(s.axes) * dir;
        if (std::fabs(lo.x) <= s.half.x && std::fabs(lo.y) <= s.half.y && std::fabs(lo.z) <= s.half.z) return false;
        float tmin = -INFINITY, tmax = INFINITY;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(ld[i]) < 1e-12f) {
                if (std::fabs(lo[i]) > s.half[i]) return false;
                continue;
            }
            float t1 = (-s.half[i] - lo[i]) / ld[i], t2 = (s.half[i] - lo[i]) / ld[i];
            if (t1 > t2) std::swap(t1, t2);
            // The slab entered last is where the ray meets the box, so its axis gives the normal.
            if (t1 > tmin) { tmin = t1; axis = i; }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
        if (axis < 0 || tmin < 0 || tmin > maxDistance) return false;
        tOut = tmin;
        normal = s.axes[axis] * (ld[axis] > 0 ? -1.f : 1.f);
        return true;
    }
    case Shape::Sphere: {
        float t;
        if (!RaySphere(o, dir, s.center, s.radius, t) || t > maxDistance) return false;
        tOut = t;
        normal = glm::normalize(o + dir * t - s.center);
        return true;
    }
    case Shape::Capsule: {
        Vec3 p, q;
        ClosestSegSeg(o, o, s.a, s.b, p, q);
        if (glm::length(p - q) <= s.radius) return false;  // inside
        float best = INFINITY;
        float t;
        // The end spheres are tested whole; parts hidden inside the capsule cannot win, as the
        // outer surface is met first.
        if (RaySphere(o, dir, s.a, s.radius, t)) best = std::min(best, t);
        if (RaySphere(o, dir, s.b, s.radius, t)) best = std::min(best, t);
        // the cylinder between the caps
        Vec3 axis = s.b - s.a;
        float len = glm::length(axis);
        if (len > 1e-6f) {
            Vec3 u = axis / len;
            Vec3 m = o - s.a;
            // Dropping the parts along the axis turns the cylinder into a circle test. A ray
            // parallel to the axis leaves A near zero and can meet only the caps.
            Vec3 dp = dir - u * glm::dot(dir, u), mp = m - u * glm::dot(m, u);
            float A = glm::dot(dp, dp), B = 2 * glm::dot(dp, mp), C = glm::dot(mp, mp) - s.radius * s.radius;
            float disc = B * B - 4 * A * C;
            if (A > 1e-12f && disc >= 0) {
                float tc = (-B - std::sqrt(disc)) / (2 * A);
                float h = glm::dot(m + dir * tc, u);
                if (tc >= 0 && h >= 0 && h <= len) best = std::min(best, tc);
            }
        }
        // nothing met stays infinite, which an unlimited ray would otherwise take as a hit
        if (!std::isfinite(best) || best > maxDistance) return false;
        tOut = best;
        Vec3 hp = o + dir * best;
        ClosestSegSeg(hp, hp, s.a, s.b, p, q);
        normal = glm::normalize(hp - q);
        return true;
    }
    }
    return false;
}

} // namespace engine::geom
