/*
 * Finds colliders near a box or ray through a hashed x/z grid, and turns overlaps of moving bodies
 * with other colliders into trigger enter and exit calls. Registering only queues a collider, and
 * a moved transform only lists its slot; Flush later brings the grid up to date, so Query, Raycast
 * and Step call it before they gather. Gather then yields candidate slots, which the callers
 * narrow by flags, boxes and exact shapes. Step compares the overlapping pairs it finds with those
 * of the previous Step and calls handlers for the differences. Slots are reused, so a generation
 * number tells a slot's present collider from an earlier one, while a serial fixes the order of
 * results.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {
// Must stay a power of two, because BucketOf masks the hash with kBuckets - 1.
constexpr size_t kBuckets = 1u << 14;
// colliders covering more cells than this live in a list every query looks at
constexpr int64_t kMaxCells = 1024;
// colliders checked each frame for shapes resized by code (moves are heard from the transforms)
constexpr size_t kSweepPerFrame = 32;

// The smaller serial goes into the high half, so a pair has one key whichever side found it: (7,
// 3) and (3, 7) both give 3 << 32 | 7. Sorting by key therefore orders pairs by their older
// collider, then by the younger.
uint64_t PairKey(uint32_t s1, uint32_t s2) {
    if (s1 > s2) std::swap(s1, s2);
    return (static_cast<uint64_t>(s1) << 32) | s2;
}
} // namespace

PhysicsWorld& PhysicsWorld::Get() {
    // never destroyed: scenes torn down at exit still unregister into it
    static PhysicsWorld* w = new PhysicsWorld();
    return *w;
}

PhysicsWorld::PhysicsWorld() : heads_(kBuckets, kNil) {
    Transform::SetMoveListener(&PhysicsWorld::OnMoved);
    // the per-frame lists sized for a busy track, so a crowded stretch does not grow them mid-run
    for (auto* v : {&gather_, &rayGather_, &pending_, &moved_}) v->reserve(1024);
    // and the colliders of a long run's pools, so a first activation does not grow the slots
    slots_.reserve(4096);
    for (auto* v : {&stamps_, &bodyStamps_, &free_}) v->reserve(4096);
    nodes_.reserve(8192);
    pairs_.reserve(256);
    bodyParts_.reserve(16);
    bodyColliders_.reserve(64);
    controllerRoots_.reserve(16);
    pairsNow_.reserve(256);
    events_.reserve(256);
}

// Only notes the slot; the grid is not touched until Flush. The moved flag keeps a slot from being
// listed twice, so a transform that moves many times between two queries costs one Validate.
void PhysicsWorld::OnMoved(Transform& t) {
    PhysicsWorld& w = Get();
    for (const auto& comp : t.gameObject().components()) {
        if (!(comp->roles() & kRoleCollider)) continue;
        auto* c = static_cast<Collider*>(comp.get());
        if (c->slot_ < 0) continue;
        Slot& s = w.slots_[static_cast<size_t>(c->slot_)];
        if (s.moved) continue;
        s.moved = true;
        w.moved_.push_back(static_cast<uint32_t>(c->slot_));
    }
}

void PhysicsWorld::EnsureHook() {
    auto& app = Application::Get();
    // hooks outlive Application::Shutdown, so add ours once
    if (hookId_ == 0 || !app.HasHook(hookId_)) hookId_ = app.AddHook(FramePhase::Physics, [] { Get().Step(); });
}

// Serials are handed out from 1 upwards, so 0 stands for a collider that is not registered.
unsigned PhysicsWorld::serialOf(const Collider& c) const {
    return c.slot_ >= 0 ? slots_[static_cast<size_t>(c.slot_)].serial : 0;
}

// Packs the generation above the slot index and adds bit 63, so slot 0 at generation 0 still
// differs from the 0 returned for an unregistered collider. Slot 5 at generation 2 gives
// 0x8000000200000005.
uint64_t PhysicsWorld::Handle(const Collider& c) const {
    if (c.slot_ < 0) return 0;
    uint32_t id = static_cast<uint32_t>(c.slot_);
    return (static_cast<uint64_t>(slots_[id].gen) << 32 | id) + (1ull << 63);
}

// Takes a handle apart again. Bit 63 is the marker, so generations are compared on their low 31
// bits. Unregister raises the generation, which makes older handles give nullptr even when another
// collider has taken the slot.
Collider* PhysicsWorld::Resolve(uint64_t h) const {
    if (!(h >> 63)) return nullptr;
    h -= 1ull << 63;
    uint32_t id = static_cast<uint32_t>(h), gen = static_cast<uint32_t>(h >> 32) & 0x7fffffffu;
    if (id >= slots_.size() || (slots_[id].gen & 0x7fffffffu) != gen) return nullptr;
    return slots_[id].c;
}

// Registering twice does nothing. A freed slot is taken before the arrays grow, and the collider
// waits in pending_ without any grid cells.
void PhysicsWorld::Register(Collider& c) {
    if (c.slot_ >= 0) return;
    ++registrations_;
    EnsureHook();
    uint32_t id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<uint32_t>(slots_.size());
        // The stamp arrays are indexed by slot and must grow together with slots_. Zero is a fit
        // start value, since Gather and Step skip 0 when they advance their stamps.
        slots_.emplace_back();
        stamps_.push_back(0);
        bodyStamps_.push_back(0);
    }
    // Taken only after the emplace_back above, which may reallocate slots_ and would leave an
    // earlier reference dangling.
    Slot& s = slots_[id];
    s.c = &c;
    // A fresh serial even for a reused slot or a collider that comes back, so it sorts after
    // everything already registered.
    s.serial = ++serial_;
    s.state = SlotState::Pending;
    c.slot_ = static_cast<int>(id);
    c.shapeValid_ = false;
    c.transform().Watch();
    c.transform().NoteSubtreeChange();
    // binned at the next query, after the spawning code has placed the object
    pending_.push_back(id);
    ++live_;
    if (auto* cc = dynamic_cast<CharacterController*>(&c)) controllers_.push_back(cc);
}

// Takes the slot out of whichever list its state names, so this has to happen before the state is
// overwritten. Doing it for an unregistered collider has no effect.
void PhysicsWorld::Unregister(Collider& c) {
    if (c.slot_ < 0) return;
    ++registrations_;
    uint32_t id = static_cast<uint32_t>(c.slot_);
    Slot& s = slots_[id];
    if (s.state == SlotState::Pending) std::erase(pending_, id);
    else Unbin(id);
    // overlaps end silently
    std::erase_if(pairs_, [id](const Pair& p) { return p.a == id || p.b == id; });
    if (auto* cc = dynamic_cast<CharacterController*>(&c)) std::erase(controllers_, cc);
    c.transform().Unwatch();
    c.transform().NoteSubtreeChange();
    s.c = nullptr;
    s.state = SlotState::Free;
    // Invalidates everything that recorded the old generation. An event queued for slot 5 at
    // generation 2 is dropped once the slot is at 3, even if a new collider was put there by a
    // handler in the meantime.
    ++s.gen;
    free_.push_back(id);
    c.slot_ = -1;
    --live_;
}

void PhysicsWorld::Register(Rigidbody& rb) {
    if (rb.registered_) return;
    ++registrations_;
    EnsureHook();
    rb.registered_ = true;
    // Counted apart from registrations_: this one makes Step gather each body's colliders again,
    // while registrations_ makes it look up the controllers' bodies again.
    ++bodyRegistrations_;
    bodies_.push_back(&rb);
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    if (!rb.registered_) return;
    ++registrations_;
    rb.registered_ = false;
    ++bodyRegistrations_;
    std::erase(bodies_, &rb);
}

// Gives inclusive cell indices and ignores y. With cells of 4 units, x from -1 to 9 covers cells
// -1 to 2; floor is needed so that -1 does not land in cell 0. The clamp keeps huge or infinite
// coordinates within int32_t.
void PhysicsWorld::CellRange(const Bounds& b, int32_t& ix0, int32_t& iz0, int32_t& ix1, int32_t& iz1) const {
    Vec3 mn = b.min(), mx = b.max();
    auto cell = [](float v) {
        return static_cast<int32_t>(std::clamp(std::floor(v / kCellSize), -1e9f, 1e9f));
    };
    ix0 = cell(mn.x);
    iz0 = cell(mn.z);
    ix1 = cell(mx.x);
    iz1 = cell(mx.z);
}

// Negative indices wrap through uint32_t before the multiplication. The shift folds high bits into
// the low ones that the mask keeps. Different cells can share a bucket, which is why a node stores
// its own ix and iz for comparison.
uint32_t PhysicsWorld::BucketOf(int32_t ix, int32_t iz) {
    uint64_t h = static_cast<uint64_t>(static_cast<uint32_t>(ix)) * 0x9E3779B97F4A7C15ull ^
                 static_cast<uint64_t>(static_cast<uint32_t>(iz)) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    return static_cast<uint32_t>(h & (kBuckets - 1));
}

// A reused node still holds its old contents, so the caller has to set every field.
uint32_t PhysicsWorld::NewNode() {
    if (freeNodes_ != kNil) {
        uint32_t n = freeNodes_;
        freeNodes_ = nodes_[n].next;
        return n;
    }
    nodes_.emplace_back();
    return static_cast<uint32_t>(nodes_.size() - 1);
}

// Expects an occupied slot that is in neither the cells nor big_; a second call without Unbin
// would lose track of the first set of nodes.
void PhysicsWorld::Bin(uint32_t id) {
    Slot& s = slots_[id];
    const Bounds& b = s.c->worldShape().aabb;
    CellRange(b, s.ix0, s.iz0, s.ix1, s.iz1);
    // With indices clamped to a billion either way, a side has at most 2,000,000,001 cells, so the
    // product of about 4e18 fits int64_t but would not fit 32 bits.
    int64_t cells = (int64_t(s.ix1) - s.ix0 + 1) * (int64_t(s.iz1) - s.iz0 + 1);
    // A box from 0 to 100 on both axes covers 26 x 26 = 676 cells and is binned; one from 0 to 128
    // covers 33 x 33 = 1089 and goes to the big list.
    if (!std::isfinite(b.center.x) || !std::isfinite(b.center.z) || cells > kMaxCells || cells <= 0) {
        s.state = SlotState::InBigList;
        big_.push_back(id);
        return;
    }
    s.state = SlotState::InCells;
    s.firstNode = kNil;
    for (int32_t x = s.ix0; x <= s.ix1; ++x)
        for (int32_t z = s.iz0; z <= s.iz1; ++z) {
            uint32_t n = NewNode();  // may move nodes_: no references across it
            uint32_t b = BucketOf(x, z);
            Node& nd = nodes_[n];
            nd.ix = x;
            nd.iz = z;
            nd.slot = id;
            nd.bucket = b;
            // The node becomes the head of two chains: the bucket's, which Gather walks, and the
            // collider's own, which lets Unbin find its nodes without searching any bucket.
            nd.prev = kNil;
            nd.next = heads_[b];
            nd.slotNext = s.firstNode;
            if (nd.next != kNil) nodes_[nd.next].prev = n;
            heads_[b] = n;
            s.firstNode = n;
        }
}

// Works from the stored nodes, not from the shape, so it still finds the old cells after the
// collider has moved. The slot is left as Pending but is not put into pending_: the caller must
// Bin it again or free it, or queries would miss it.
void PhysicsWorld::Unbin(uint32_t id) {
    Slot& s = slots_[id];
    if (s.state == SlotState::InBigList) {
        std::erase(big_, id);
    } else if (s.state == SlotState::InCells) {
        for (uint32_t n = s.firstNode; n != kNil;) {
            Node& nd = nodes_[n];
            // No previous node means this one heads its bucket, so heads_ has to be changed
            // instead.
            if (nd.prev != kNil) nodes_[nd.prev].next = nd.next;
            else heads_[nd.bucket] = nd.next;
            if (nd.next != kNil) nodes_[nd.next].prev = nd.prev;
            uint32_t after = nd.slotNext;
            nd.next = freeNodes_;
            freeNodes_ = n;
            n = after;
        }
        s.firstNode = kNil;
    }
    s.state = SlotState::Pending;
}

// Relinks only when the range of cells differs: a box moving from x 1..3 to 1.5..3.5 stays in cell
// 0 and keeps its nodes. A slot in the big list is always binned afresh, since its shape may have
// shrunk enough for the cells. Pending slots are left to Flush.
void PhysicsWorld::Validate(uint32_t id) {
    Slot& s = slots_[id];
    if (!s.c || s.state == SlotState::Pending) return;
    const Bounds& b = s.c->worldShape().aabb;
    if (s.state == SlotState::InBigList) {
        Unbin(id);
        Bin(id);
        return;
    }
    int32_t x0, z0, x1, z1;
    CellRange(b, x0, z0, x1, z1);
    if (x0 != s.ix0 || z0 != s.iz0 || x1 != s.ix1 || z1 != s.iz1) {
        Unbin(id);
        Bin(id);
    }
}

void PhysicsWorld::Refresh(Collider& c) {
    if (c.slot_ >= 0) Validate(static_cast<uint32_t>(c.slot_));
}

// A collider can be both pending and moved. It is binned first, and the Validate that follows then
// finds its cells already right.
void PhysicsWorld::Flush() {
    // Bin can't register or move anything, so the lists are stable while we walk them
    for (uint32_t id : pending_)
        if (slots_[id].c && slots_[id].state == SlotState::Pending) Bin(id);
    pending_.clear();
    // an entry may outlive its collider; the slot then holds nothing or a newcomer, and
    // validating either is harmless
    for (uint32_t id : moved_) {
        slots_[id].moved = false;
        Validate(id);
    }
    moved_.clear();
}

// Yields candidates only: disabled colliders and ones outside the area can be among them, and the
// order depends on the grid. Callers must filter, and sort if order matters. Pending slots are not
// found, hence the Flush beforehand.
void PhysicsWorld::Gather(float minX, float minZ, float maxX, float maxZ, std::vector<uint32_t>& out) {
    out.clear();
    // A slot stamped with the current number is already in `out`, which saves clearing marks on
    // each call. When the counter wraps to 0 the stamps are reset, or marks left from long ago
    // could match again and hide colliders.
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0);
        stamp_ = 1;
    }
    // a margin of one cell finds colliders that moved a little since they were binned
    Bounds area = Bounds::FromMinMax(Vec3(minX - kCellSize, 0, minZ - kCellSize), Vec3(maxX + kCellSize, 0, maxZ + kCellSize));
    int32_t x0, z0, x1, z1;
    CellRange(area, x0, z0, x1, z1);
    int64_t cells = (int64_t(x1) - x0 + 1) * (int64_t(z1) - z0 + 1);
    // Walks the slots directly when that is cheaper or the area has no finite size. A point query
    // covers 3 x 3 cells with its margin, so with 2 slots (limit 8) the slots are walked, and with
    // 3 (limit 12) the cells.
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minZ) || !std::isfinite(maxZ) ||
        cells > 4 * kMaxCells || cells > static_cast<int64_t>(slots_.size()) * 4) {
        for (uint32_t id = 0; id < slots_.size(); ++id)
            if (slots_[id].c && slots_[id].state != SlotState::Pending) out.push_back(id);
    } else {
        for (int32_t x = x0; x <= x1; ++x)
            for (int32_t z = z0; z <= z1; ++z)
                for (uint32_t n = heads_[BucketOf(x, z)]; n != kNil; n = nodes_[n].next) {
                    const Node& nd = nodes_[n];
                    // other cells sharing the bucket
                    if (nd.ix != x || nd.iz != z || stamps_[nd.slot] == stamp_) continue;
                    stamps_[nd.slot] = stamp_;
                    out.push_back(nd.slot);
                }
        for (uint32_t id : big_)
            if (stamps_[id] != stamp_) {
                stamps_[id] = stamp_;
                out.push_back(id);
            }
    }
    // Done after the walks, because Validate can relink nodes and reorder big_ while they are
    // being iterated.
    for (uint32_t id : out) Validate(id);
}

void PhysicsWorld::Query(const Bounds& box, std::vector<Collider*>& out) {
    out.clear();
    Flush();
    Vec3 mn = box.min(), mx = box.max();
    Gather(mn.x, mn.z, mx.x, mx.z, gather_);
    for (uint32_t id : gather_) {
        const Slot& s = slots_[id];
        if (!s.c || !s.c->enabled) continue;
        if (s.c->worldShape().aabb.Intersects(box)) out.push_back(s.c);
    }
    // Gathering order follows cells and buckets; sorting by serial makes the result independent of
    // where the colliders lie.
    std::sort(out.begin(), out.end(), [this](const Collider* a, const Collider* b) {
        return slots_[static_cast<size_t>(a->slot_)].serial < slots_[static_cast<size_t>(b->slot_)].serial;
    });
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           bool hitTriggers) {
    float len = glm::length(direction);
    // Written as negated comparisons so that NaN is rejected along with a zero direction and a
    // negative distance. `hit` is left as it was whenever the result is false.
    if (!(len > 1e-12f) || !(maxDistance >= 0)) return false;
    Vec3 dir = direction / len;
    Flush();
    // x/z reach of the ray: a vertical ray looks at one column of cells
    float reachX = std::fabs(dir.x) < 1e-9f ? 0.f : std::fabs(dir.x) * maxDistance;
    float reachZ = std::fabs(dir.z) < 1e-9f ? 0.f : std::fabs(dir.z) * maxDistance;
    float minX = dir.x < 0 ? origin.x - reachX : origin.x, maxX = dir.x < 0 ? origin.x : origin.x + reachX;
    float minZ = dir.z < 0 ? origin.z - reachZ : origin.z, maxZ = dir.z < 0 ? origin.z : origin.z + reachZ;
    Gather(minX, minZ, maxX, maxZ, rayGather_);
    bool found = false;
    uint32_t bestSerial = 0;
    for (uint32_t id : rayGather_) {
        const Slot& s = slots_[id];
        Collider* c = s.c;
        if (!c || !c->enabled || (c->isTrigger && !hitTriggers)) continue;
        float t;
        Vec3 n;
        if (!geom::Ray(origin, dir, maxDistance, c->worldShape(), t, n)) continue;
        // At equal distance the older collider wins, so the answer does not depend on gathering
        // order.
        if (!found || t < hit.distance || (t == hit.distance && s.serial < bestSerial)) {
            found = true;
            bestSerial = s.serial;
            hit.collider = c;
            hit.distance = t;
            hit.point = origin + dir * t;
            hit.normal = n;
        }
    }
    return found;
}

// True only while the slot still holds the collider it held when `gen` was recorded, and that
// collider is enabled.
bool PhysicsWorld::Alive(uint32_t slot, uint32_t gen) const {
    const Slot& s = slots_[slot];
    return s.c && s.gen == gen && s.c->enabled;
}

// Tells the behaviours on one side about the other. Returns false once either collider has gone or
// been disabled, and the caller then leaves out the opposite side too. Both must be alive on
// entry.
bool PhysicsWorld::SendTrigger(bool enter, uint32_t self, uint32_t selfGen, uint32_t other, uint32_t otherGen) {
    Collider* me = slots_[self].c;
    Collider* them = slots_[other].c;
    GameObject& go = me->gameObject();
    // Indexed, with the size read again each turn, because a handler may add or remove components
    // and would invalidate an iterator.
    for (size_t i = 0; i < go.components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go.components()[i].get());
        if (!b || b->destroyed() || !b->isActiveAndEnabled()) continue;
        if (enter) Scene::Call(b, "OnTriggerEnter", [b, them] { b->OnTriggerEnter(*them); });
        else Scene::Call(b, "OnTriggerExit", [b, them] { b->OnTriggerExit(*them); });
        // a handler that switched either side off ends this pair's events
        if (!Alive(self, selfGen) || !Alive(other, otherGen)) return false;
    }
    return true;
}

// Runs one trigger pass: update the grid, collect the colliders of bodies and controllers, find
// their overlaps, compare these with the last pass and then call handlers. Handlers come last, so
// nothing they register or remove can disturb the search.
void PhysicsWorld::Step() {
    Flush();
    // moves reach the grid through the transforms; this catches resized shapes
    for (size_t n = 0; n < kSweepPerFrame && !slots_.empty(); ++n) {
        // The cursor goes round the slots across frames: with 320 slots, each is checked every
        // tenth Step.
        sweepCursor_ = (sweepCursor_ + 1) % slots_.size();
        Validate(static_cast<uint32_t>(sweepCursor_));
    }

    // the colliders of the moving bodies
    bodyColliders_.clear();
    if (++bodyStamp_ == 0) {
        std::fill(bodyStamps_.begin(), bodyStamps_.end(), 0);
        bodyStamp_ = 1;
    }
    // The stamp admits a collider once, under the first root that brings it. It also marks the
    // slot as belonging to a body, which the pair loop reads again below.
    auto addBody = [this](Collider* c, Transform* root) {
        if (!c->registered() || !c->enabled) return;
        uint32_t id = static_cast<uint32_t>(c->slot_);
        if (bodyStamps_[id] == bodyStamp_) return;
        bodyStamps_[id] = bodyStamp_;
        bodyColliders_.push_back({id, root});
    };
    if (bodyParts_.size() != bodies_.size()) {
        bodyParts_.resize(bodies_.size());
        for (auto& parts : bodyParts_) parts.colliders.reserve(64);  // a figure's parts: no growth mid-run
    }
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody* rb = bodies_[i];
        BodyParts& parts = bodyParts_[i];
        const unsigned long subtree = rb->transform().subtreeChanges();
        // The pointer is compared because removing a body shifts the later ones to other indices.
        // The registration count covers a new body that happens to have the address of an old one.
        if (parts.rb != rb || parts.bodies != bodyRegistrations_ || parts.subtree != subtree) {
            parts.rb = rb;
            parts.bodies = bodyRegistrations_;
            parts.subtree = subtree;
            parts.colliders.clear();
            rb->gameObject().GetComponentsInChildren<Collider>(parts.colliders);
        }
        for (Collider* c : parts.colliders)
            if (!c->destroyed()) addBody(c, &rb->transform());
    }
    // each controller's body, looked up again only when a registration or a hierarchy changed
    bool rootsStale = controllerRoots_.size() != controllers_.size() || rootsRegistrations_ != registrations_ ||
                      rootsHierarchy_ != Transform::hierarchyChanges;
    for (size_t k = 0; k < controllerRoots_.size() && !rootsStale; ++k)
        rootsStale = controllerRoots_[k] && controllerRoots_[k]->destroyed();
    if (rootsStale) {
        controllerRoots_.clear();
        for (CharacterController* cc : controllers_) controllerRoots_.push_back(cc->attachedRigidbody());
        rootsRegistrations_ = registrations_;
        rootsHierarchy_ = Transform::hierarchyChanges;
    }
    for (size_t k = 0; k < controllers_.size(); ++k) {
        CharacterController* cc = controllers_[k];
        Rigidbody* rb = controllerRoots_[k];
        // Without a registered body, the controller's own transform is the root, so it still takes
        // part and colliders below it count as its own parts.
        addBody(cc, rb && rb->registered() ? &rb->transform() : &cc->transform());
    }

    // bodies move every frame: keep their cells right for rays and for other bodies
    for (const BodyCollider& bc : bodyColliders_) Validate(bc.slot);

    pairsNow_.clear();
    for (const BodyCollider& bc : bodyColliders_) {
        Collider* a = slots_[bc.slot].c;
        const geom::Shape& sa = a->worldShape();
        Vec3 mn = sa.aabb.min(), mx = sa.aabb.max();
        Gather(mn.x, mn.z, mx.x, mx.z, gather_);
        for (uint32_t id : gather_) {
            if (id == bc.slot) continue;
            Collider* b = slots_[id].c;
            // At least one side has to be a trigger; two solid colliders make no pair.
            if (!b || !b->enabled || (!a->isTrigger && !b->isTrigger)) continue;
            const geom::Shape& sb = b->worldShape();
            if (!sa.aabb.Intersects(sb.aabb)) continue;
            if (b->transform().IsChildOf(*bc.root)) continue;  // the body's own parts
            if (!geom::Overlap(sa, sb)) continue;
            Pair p;
            p.key = PairKey(slots_[bc.slot].serial, slots_[id].serial);
            // the body's side is told first; between two bodies, the older one
            bool bodyFirst = bodyStamps_[id] != bodyStamp_ || slots_[bc.slot].serial < slots_[id].serial;
            uint32_t first = bodyFirst ? bc.slot : id, second = bodyFirst ? id : bc.slot;
            p.a = first;
            p.ga = slots_[first].gen;
            p.b = second;
            p.gb = slots_[second].gen;
            pairsNow_.push_back(p);
        }
    }
    auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    // Both std::unique and the merges below rely on key order.
    std::sort(pairsNow_.begin(), pairsNow_.end(), byKey);
    pairsNow_.erase(std::unique(pairsNow_.begin(), pairsNow_.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                    pairsNow_.end());

    // exits first, then enters, each in pair order
    events_.clear();
    size_t i = 0, j = 0;
    // Merges two sorted lists. With old keys 3, 5, 8 and new keys 5, 9, this pass queues exits for
    // 3 and 8, and the next queues an enter for 9; 5 goes on without an event.
    while (i < pairs_.size() || j < pairsNow_.size()) {
        if (j == pairsNow_.size() || (i < pairs_.size() && pairs_[i].key < pairsNow_[j].key)) {
            const Pair& p = pairs_[i++];
            // A pair with a disabled side is dropped without an exit. If that side is enabled
            // again while still overlapping, a new enter follows.
            if (Alive(p.a, p.ga) && Alive(p.b, p.gb)) events_.push_back({false, p.a, p.ga, p.b, p.gb});
        } else if (i == pairs_.size() || pairsNow_[j].key < pairs_[i].key) {
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    i = 0;
    j = 0;
    while (j < pairsNow_.size()) {
        if (i < pairs_.size() && pairs_[i].key < pairsNow_[j].key) {
            ++i;
        } else if (i < pairs_.size() && pairs_[i].key == pairsNow_[j].key) {
            ++i;
            ++j;
        } else {
            const Pair& p = pairsNow_[j++];
            events_.push_back({true, p.a, p.ga, p.b, p.gb});
        }
    }
    // Swapped before any handler runs, so that an Unregister from a handler erases its pairs from
    // the current set. events_ is a separate list and is not disturbed by that.
    pairs_.swap(pairsNow_);

    for (const Event& e : events_) {
        // Checked again for each event, since handlers of earlier events may have removed or
        // disabled either collider.
        if (!Alive(e.a, e.ga) || !Alive(e.b, e.gb)) continue;
        if (!SendTrigger(e.enter, e.a, e.ga, e.b, e.gb)) continue;
        SendTrigger(e.enter, e.b, e.gb, e.a, e.ga);
    }
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, bool hitTriggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, hitTriggers);
}

} // namespace engine
