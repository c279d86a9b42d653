/*
 * Keeps a list of the active 2D colliders and answers which of them lie under a world point. A
 * query maps the point into each enabled collider's local plane, lets the subclass's ContainsLocal
 * decide, and sorts the hits by z, then by registration order. The list holds raw pointers, so it
 * relies on colliders leaving it on deactivation, removal or destruction.
 */
#include "platform/physics/collider2d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/polygon_collider2d.h"

namespace engine {

namespace {
std::vector<Collider2D*>& Registry() {
    static auto* v = new std::vector<Collider2D*>();  // outlives scenes torn down at exit
    return *v;
}
unsigned g_serial = 0;

// The object's placement seen along z: world (x, y) to local (x, y).
bool WorldToLocal2D(const Transform& t, Vec2 p, Vec2& out) {
    const Mat4& m = t.localToWorldMatrix();
    float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    float det = a * d - b * c;
    // An object scaled flat or seen edge-on has no inverse here, so no point hits it.
    if (std::fabs(det) < 1e-12f) return false;
    Vec2 q = p - Vec2(m[3][0], m[3][1]);
    out = Vec2((d * q.x - b * q.y) / det, (-c * q.x + a * q.y) / det);
    return true;
}
} // namespace

Collider2D::~Collider2D() {
    if (registered_) Physics2D::Unregister(*this);
}

void Collider2D::OnHierarchyActiveChanged(bool active) {
    if (active && !destroyed()) Physics2D::Register(*this);
    else Physics2D::Unregister(*this);
}

void Collider2D::OnComponentRemoved() { Physics2D::Unregister(*this); }

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    Vec2 local;
    return WorldToLocal2D(transform(), worldPoint, local) && ContainsLocal(local);
}

bool CircleCollider2D::ContainsLocal(Vec2 p) const {
    // measured in world units so a squashed object keeps a round circle
    Vec3 s = glm::abs(transform().lossyScale());
    float scale = std::max(s.x, s.y);
    // Scales the local distance back to world units: at scale (2, 1) a radius of 0.5 becomes 1,
    // and a local point at (0.5, 0) lies just on the edge.
    Vec2 d = (p - offset) * Vec2(s.x, s.y);
    float r = std::fabs(radius) * scale;
    return glm::dot(d, d) <= r * r;
}

bool PolygonCollider2D::ContainsLocal(Vec2 p) const {
    size_t n = points.size();
    if (n < 3) return false;
    p -= offset;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2& a = points[i];
        const Vec2& b = points[j];
        // Counts edges crossed to the right of the point; an odd count is inside. Comparing with >
        // on both ends counts a shared vertex once and rules out level edges, so the division
        // never meets zero.
        if ((a.y > p.y) != (b.y > p.y)) {
            float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

void Physics2D::Register(Collider2D& c) {
    if (c.registered_) return;
    c.registered_ = true;
    // Registering again gives a new serial, which places the collider after others at the same z.
    c.serial_ = ++g_serial;
    Registry().push_back(&c);
}

void Physics2D::Unregister(Collider2D& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    std::erase(Registry(), &c);
}

size_t Physics2D::colliderCount() { return Registry().size(); }

void Physics2D::OverlapPointAll(Vec2 p, std::vector<Collider2D*>& out) {
    out.clear();
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    for (Collider2D* c : Registry())
        if (c->enabled && c->OverlapPoint(p)) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) {
        float za = a->transform().position().z, zb = b->transform().position().z;
        if (za != zb) return za < zb;
        return a->serial_ < b->serial_;
    });
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 p) {
    std::vector<Collider2D*> out;
    OverlapPointAll(p, out);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vec2 p) {
    std::vector<Collider2D*> out;
    OverlapPointAll(p, out);
    return out.empty() ? nullptr : out.front();
}

} // namespace engine
