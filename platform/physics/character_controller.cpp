/*
 * Moves an upright capsule through the solid colliders by sweeping, stepping and sliding. Move
 * gathers the nearby colliders once, pushes the capsule out of overlaps, then spends the
 * displacement in a few sweeps, each ending free, on a ledge or in a slide. It then settles the
 * body, tests what it touches at rest, writes the transform, and only after that calls the
 * behaviours. Cast works on the candidate list that Move sets up and is usable only while that
 * list is set.
 */
#include "platform/physics/character_controller.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/time/time.h"

namespace engine {

namespace {
// the capsule keeps this gap to what it rests on, so sliding along a surface never snags on it
constexpr float kContact = 0.001f;
// Contacts with further colliders are dropped from the reports, but still block the move and set
// flags.
constexpr int kMaxHits = 24;

// One list shared by all controllers. Move is done with it before it calls any behaviour, so a
// Move made from a callback may refill it.
std::vector<Collider*>& Candidates() {
    static auto* v = [] {
        auto* list = new std::vector<Collider*>();
        list->reserve(256);  // a crowded stretch of track, without growing mid-run
        return list;
    }();
    return *v;
}

// Sorts a contact by its normal, which points from the surface to the capsule: up means the
// surface is below. slopeLimit plays no part, so an 80 degree face, with n.y about 0.17, still
// counts as Below.
CollisionFlags Classify(const Vec3& n) {
    if (n.y > 0.01f) return Below;
    if (n.y < -0.01f) return Above;
    return Sides;
}

// A contact kept until the callbacks run. It holds a handle and not a pointer, since an earlier
// callback may destroy the collider.
struct PendingHit {
    uint64_t handle;
    Vec3 point, normal;
    float length;
};
} // namespace

GameObject& ControllerColliderHit::gameObject() const { return collider->gameObject(); }
Transform& ControllerColliderHit::transform() const { return collider->transform(); }

// Width follows the larger of the x and z scales, height the y scale. Radius 0.5 and height 2 at
// scale 1 give hs = 0.5, so the segment a-b is 1 long. A height under two radii is raised to that,
// which makes hs 0 and the capsule a sphere.
void CharacterController::BuildShape(geom::Shape& s) const {
    const Transform& t = transform();
    Vec3 sc = glm::abs(worldScale());
    float r = std::fabs(radius) * std::max(sc.x, sc.z);
    float h = std::max(std::fabs(height) * sc.y, 2 * r);
    // the capsule stays upright whatever the object's rotation
    s.kind = geom::Shape::Capsule;
    s.center = t.TransformPoint(center);
    s.radius = r;
    float hs = h * 0.5f - r;
    s.a = s.center - Vec3(0, hs, 0);
    s.b = s.center + Vec3(0, hs, 0);
}

bool CharacterController::ParamsChanged() const {
    if (radius == seenRadius_ && height == seenHeight_ && center == seenCenter_) return false;
    seenRadius_ = radius;
    seenHeight_ = height;
    seenCenter_ = center;
    return true;
}

// The body passes through itself, disabled colliders, triggers, other controllers and whatever
// hangs below its own transform.
bool CharacterController::IgnoreCollider(const Collider& c) const {
    if (&c == this || !c.enabled || c.isTrigger) return true;
    if (dynamic_cast<const CharacterController*>(&c)) return true;
    if (c.transform().IsChildOf(transform())) return true;
    return false;
}

// Finds the first collider met along d, with t as the fraction of d covered. Equal distances go to
// the lower serial, so the result does not depend on the order of the candidate list.
CharacterController::Sweep CharacterController::Cast(const Vec3& a, const Vec3& b, float r, const Vec3& d) const {
    Sweep best;
    uint32_t bestSerial = 0;
    auto& world = PhysicsWorld::Get();
    for (Collider* c : *candidates_) {
        float t;
        Vec3 n, p;
        if (!geom::SweepCapsule(a, b, r, d, c->worldShape(), t, n, p)) continue;
        uint32_t serial = world.serialOf(*c);
        if (!best.hit || t < best.t || (t == best.t && serial < bestSerial)) {
            best.hit = true;
            best.t = t;
            best.normal = n;
            best.point = p;
            best.collider = c;
            bestSerial = serial;
        }
    }
    return best;
}

CollisionFlags CharacterController::Move(Vec3 delta) {
    // Saved before the reset, because the ledge test below needs to know whether the body stood on
    // something before this move.
    bool wasGrounded = grounded_;
    flags_ = None;
    grounded_ = false;
    // A refused move still clears the flags, grounding and velocity, so nothing stale from the
    // last one remains.
    if (!registered() || !enabled || !std::isfinite(delta.x) || !std::isfinite(delta.y) || !std::isfinite(delta.z)) {
        velocity_ = Vec3(0);
        return flags_;
    }
    auto& world = PhysicsWorld::Get();
    const geom::Shape start = worldShape();
    // Sweeps use the wider rs and the gap tests use r, so a body stopped by a sweep reads a gap of
    // about 0.001, well within the skin.
    const float r = start.radius, rs = r + kContact;
    const Vec3 a = start.a, b = start.b;
    // The least upward normal that is walkable: 45 degrees gives 0.707, and a face with a smaller
    // n.y is a wall.
    const float walkY = std::cos(std::clamp(slopeLimit, 0.f, 90.f) * mathf::Deg2Rad);

    // solid colliders the move can reach
    float reach = skinWidth + stepOffset + 2 * kContact;
    // Covers the boxes at both ends of the move, grown for the ledge climb and the settling drop;
    // with the defaults that is 0.08 + 0.3 + 0.002 = 0.382. Later steps see no collider outside
    // it.
    Bounds region = Bounds::FromMinMax(glm::min(start.aabb.min(), start.aabb.min() + delta) - Vec3(reach),
                                       glm::max(start.aabb.max(), start.aabb.max() + delta) + Vec3(reach));
    auto& cands = Candidates();
    world.Query(region, cands);
    Rigidbody* ownBody = attachedRigidbody();
    // Parts of the Rigidbody that carries this controller must not block it either.
    std::erase_if(cands, [&](Collider* c) {
        return IgnoreCollider(*c) || (ownBody && c->transform().IsChildOf(ownBody->transform()));
    });
    candidates_ = &cands;

    std::array<PendingHit, kMaxHits> hits;
    int nHits = 0;
    float traveled = 0;
    // Only the first contact with a collider is kept, with the distance covered up to then.
    auto addHit = [&](Collider* c, const Vec3& p, const Vec3& n) {
        uint64_t h = world.Handle(*c);
        for (int i = 0; i < nHits; ++i)
            if (hits[static_cast<size_t>(i)].handle == h) return;
        if (nHits < kMaxHits) hits[static_cast<size_t>(nHits++)] = {h, p, n, traveled};
    };

    // out of anything we were pushed into (a box placed on the body, a teleport)
    Vec3 moved(0);
    // Repeated because leaving one collider can press the capsule into another. After three passes
    // the move goes on with whatever overlap is left.
    for (int pass = 0; pass < 3; ++pass) {
        bool any = false;
        for (Collider* c : cands) {
            Vec3 p = geom::CapsulePushOut(a + moved, b + moved, rs, c->worldShape());
            if (glm::dot(p, p) > 1e-12f) {
                moved += p;
                any = true;
            }
        }
        if (!any) break;
    }

    auto touchingBelow = [&](const Vec3& pa, const Vec3& pb) {
        for (Collider* c : cands) {
            Vec3 n, p;
            if (geom::CapsuleGap(pa, pb, r, c->worldShape(), n, p) <= skinWidth + kContact && n.y > 0.01f) return true;
        }
        return false;
    };

    Vec3 remaining = delta;
    Vec3 prevN(0);
    bool stepped = false;
    // Each round uses up part of the displacement; what is left after five is dropped, which
    // bounds the work in tight corners.
    for (int iter = 0; iter < 5; ++iter) {
        float len = glm::length(remaining);
        if (len < 1e-7f) break;
        Sweep sw = Cast(a + moved, b + moved, rs, remaining);
        if (!sw.hit) {
            moved += remaining;
            traveled += len;
            break;
        }
        moved += remaining * sw.t;
        traveled += len * sw.t;
        addHit(sw.collider, sw.point, sw.normal);
        flags_ |= Classify(sw.normal);
        Vec3 rest = remaining * (1 - sw.t);
        bool wall = sw.normal.y < walkY;

        // a low ledge: go up, across, and back down onto it
        Vec3 across(rest.x, 0, rest.z);
        // A ledge is tried once per move, only on a wall that does not lean over the body and only
        // with some horizontal motion left.
        if (wall && !stepped && stepOffset > 0 && sw.normal.y > -0.01f && glm::length(across) > 1e-6f) {
            Vec3 ca = a + moved, cb = b + moved;
            // Height of the contact above the capsule's bottom. The body must also stand on
            // something, so it cannot climb ledges in mid-air.
            float ledge = sw.point.y - (ca.y - r);
            if (ledge <= stepOffset + 1e-4f && (wasGrounded || touchingBelow(ca, cb))) {
                Sweep up = Cast(ca, cb, rs, Vec3(0, stepOffset, 0));
                float rise = up.hit ? stepOffset * up.t : stepOffset;
                Vec3 lift(0, rise, 0);
                Sweep fwd = Cast(ca + lift, cb + lift, rs, across);
                float f = fwd.hit ? fwd.t : 1.f;
                Vec3 go = lift + across * f;
                // Drops a skin width further than the rise. With a free rise of 0.3 and a flat
                // ledge 0.2 high, the drop is 0.38 and stops after 0.1, for a net climb of 0.2.
                Vec3 drop(0, -(rise + skinWidth), 0);
                Sweep down = Cast(ca + go, cb + go, rs, drop);
                // Nothing has been applied so far. Without forward progress and a walkable landing
                // the trial is discarded and the body slides along the wall instead.
                if (f * glm::length(across) > 1e-5f && down.hit && down.normal.y >= walkY) {
                    moved += go + drop * down.t;
                    traveled += glm::length(across) * f;
                    addHit(down.collider, down.point, down.normal);
                    flags_ |= Below;
                    if (fwd.hit) {
                        addHit(fwd.collider, fwd.point, fwd.normal);
                        flags_ |= Classify(fwd.normal);
                    }
                    stepped = true;
                    // The horizontal part is spent by the step, and only a fall carries on.
                    remaining = Vec3(0, std::min(rest.y, 0.f), 0);
                    continue;
                }
            }
        }

        // slide; a steep face does not lift a body that is not moving up
        Vec3 n = sw.normal;
        // With n = (-0.8, 0.6, 0) and rest = (1, 0, 0), a plain slide gives (0.36, 0.48, 0), a
        // climb. The flattened normal (-1, 0, 0) gives zero.
        if (wall && n.y > 0 && delta.y <= 0) {
            Vec3 flat(n.x, 0, n.z);
            if (glm::length(flat) > 1e-6f) n = glm::normalize(flat);
        }
        Vec3 next = rest - glm::dot(rest, n) * n;
        // The new slide would run back into the face hit before, so motion is kept only along the
        // line where both faces meet. Parallel faces have no such line and stop the body.
        if (iter > 0 && glm::dot(next, prevN) < -1e-7f) {
            // caught in a crease of two faces: follow it
            Vec3 crease = glm::cross(prevN, n);
            float cl = glm::length(crease);
            next = cl > 1e-6f ? crease / cl * glm::dot(rest, crease / cl) : Vec3(0);
        }
        prevN = n;
        // A slide that no longer advances along the requested direction ends the move, which
        // prevents jitter in corners.
        if (glm::dot(next, delta) <= 0) break;
        remaining = next;
    }

    // a body pressed down settles onto a surface within the skin instead of hovering over it
    if (delta.y < 0) {
        // Without a surface in reach the body stays where it is and goes on falling in the next
        // move.
        Sweep settle = Cast(a + moved, b + moved, rs, Vec3(0, -(skinWidth + kContact), 0));
        if (settle.hit && settle.normal.y > 0.01f) moved.y -= (skinWidth + kContact) * settle.t;
    }

    // what the body touches where it stopped
    Vec3 fa = a + moved, fb = b + moved;
    float dlen = glm::length(delta);
    // Finds contacts the sweeps did not report, such as ground under a level walk. Other surfaces
    // count only when the move pressed against them, so walking alongside a wall reports nothing.
    // A zero delta can still find the ground.
    for (Collider* c : cands) {
        Vec3 n, p;
        float g = geom::CapsuleGap(fa, fb, r, c->worldShape(), n, p);
        if (g > skinWidth + kContact) continue;
        if (n.y > 0.01f && delta.y <= 0) {
            flags_ |= Below;
            addHit(c, p, n);
        } else if (glm::dot(delta, n) < -1e-6f * dlen) {
            flags_ |= Classify(n);
            addHit(c, p, n);
        }
    }
    grounded_ = (flags_ & Below) != None;
    candidates_ = nullptr;

    transform().set_position(transform().position() + moved);
    // Taken from the real displacement, push-out included, so a body blocked by a wall reads zero
    // whatever was asked.
    velocity_ = Time::deltaTime > 0 ? moved / Time::deltaTime : Vec3(0);
    world.Refresh(*this);

    // tell this object's behaviours, now that the body is where it ends up
    ControllerColliderHit hit;
    hit.controller = this;
    hit.moveDirection = dlen > 0 ? delta / dlen : Vec3(0);
    uint64_t self = world.Handle(*this);
    GameObject& go = gameObject();
    for (int i = 0; i < nHits; ++i) {
        const PendingHit& ph = hits[static_cast<size_t>(i)];
        // Indexed, with the size read each round, because a callback may add or remove components.
        for (size_t k = 0; k < go.components().size(); ++k) {
            if (world.Resolve(self) != this) return flags_;
            // Resolved anew before each call; once the collider is gone, the rest of this contact
            // is skipped.
            Collider* other = world.Resolve(ph.handle);
            if (!other) break;
            auto* beh = dynamic_cast<Behaviour*>(go.components()[k].get());
            if (!beh || beh->destroyed() || !beh->isActiveAndEnabled()) continue;
            hit.collider = other;
            hit.point = ph.point;
            hit.normal = ph.normal;
            hit.moveLength = ph.length;
            ControllerColliderHit copy = hit;
            Scene::Call(beh, "OnControllerColliderHit", [beh, &copy] { beh->OnControllerColliderHit(copy); });
        }
    }
    return flags_;
}

} // namespace engine
