#pragma once
#include <cstdint>
#include <vector>

#include "platform/physics/bounds.h"
#include "platform/physics/raycast_hit.h"

namespace engine {

class CharacterController;
class Collider;
class Rigidbody;
class Transform;

// The registry of active 3D colliders, binned in a uniform grid hashed on x/z so a
// query looks only at colliders near it. Runs the trigger pass in FramePhase::Physics.
// A collider's place in a cell is a node of a pool shared by all cells; nodes freed by a
// collider leaving its cells are reused, so binning allocates nothing once the pool has
// reached the size of the busiest frame. The transforms of the colliders are watched: one
// moved by code is re-binned before the next query or trigger pass, however far it went.
class PhysicsWorld {
public:
    static PhysicsWorld& Get();

    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);

    // Enabled colliders whose world box meets `box`, in registration order.
    void Query(const Bounds& box, std::vector<Collider*>& out);
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, bool hitTriggers);
    // Trigger enter/exit for the moving bodies (called by the frame hook).
    void Step();
    // Re-bins a collider that just moved.
    void Refresh(Collider& c);

    size_t colliderCount() const { return live_; }
    // A handle that stops resolving once the collider leaves the world (even if re-added).
    uint64_t Handle(const Collider& c) const;
    Collider* Resolve(uint64_t handle) const;
    // Order of registration; queries and events follow it.
    unsigned serialOf(const Collider& c) const;

    static constexpr float kCellSize = 4.f;

private:
    PhysicsWorld();
    static constexpr uint32_t kNil = ~0u;
    // one collider in one cell: linked both ways in its bucket, and to the collider's next cell
    struct Node {
        int32_t ix, iz;
        uint32_t slot;
        uint32_t bucket;
        uint32_t prev, next;  // the bucket's chain; `next` also chains the free nodes
        uint32_t slotNext;
    };
    enum class SlotState : uint8_t {
        Free = 0,
        Pending = 1,  // waiting to be binned
        InCells = 2,
        InBigList = 3,  // too large for the cells
    };
    struct Slot {
        Collider* c = nullptr;
        uint32_t gen = 0;
        uint32_t serial = 0;
        int32_t ix0 = 0, iz0 = 0, ix1 = -1, iz1 = -1;
        uint32_t firstNode = kNil;  // its cell nodes, chained by Node::slotNext
        SlotState state = SlotState::Free;
        bool moved = false;  // listed in moved_
    };
    struct Pair {
        uint64_t key;
        uint32_t a, ga, b, gb;
    };
    struct Event {
        bool enter;
        uint32_t a, ga, b, gb;
    };
    void EnsureHook();
    void Flush();
    static void OnMoved(Transform& t);
    void Bin(uint32_t slot);
    void Unbin(uint32_t slot);
    void Validate(uint32_t slot);
    void CellRange(const Bounds& b, int32_t& ix0, int32_t& iz0, int32_t& ix1, int32_t& iz1) const;
    static uint32_t BucketOf(int32_t ix, int32_t iz);
    uint32_t NewNode();
    // slots in the cells under [mn, mx] (x/z), validated, no repeats
    void Gather(float minX, float minZ, float maxX, float maxZ, std::vector<uint32_t>& out);
    bool Alive(uint32_t slot, uint32_t gen) const;
    bool SendTrigger(bool enter, uint32_t self, uint32_t selfGen, uint32_t other, uint32_t otherGen);

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> stamps_;
    uint32_t stamp_ = 0;
    std::vector<uint32_t> pending_;
    std::vector<uint32_t> moved_;  // slots whose transform changed since they were last looked at
    std::vector<uint32_t> big_;
    std::vector<uint32_t> heads_;  // first node of each bucket
    std::vector<Node> nodes_;
    uint32_t freeNodes_ = kNil;
    uint32_t serial_ = 0;
    size_t live_ = 0;
    size_t sweepCursor_ = 0;

    std::vector<CharacterController*> controllers_;
    std::vector<Rigidbody*> bodies_;

    // trigger pass state, reused every frame
    std::vector<Pair> pairs_, pairsNow_;
    std::vector<Event> events_;
    struct BodyCollider { uint32_t slot; Transform* root; };
    std::vector<BodyCollider> bodyColliders_;
    // each body's colliders, gathered again only when a body came or went, or the body's
    // subtree changed (walking the hero's figure every frame was the step's largest cost, and
    // so was walking it again whenever anything anywhere was spawned)
    struct BodyParts {
        Rigidbody* rb = nullptr;
        unsigned long bodies = 0, subtree = 0;
        std::vector<Collider*> colliders;
    };
    std::vector<BodyParts> bodyParts_;
    unsigned long registrations_ = 0;
    unsigned long bodyRegistrations_ = 0;
    std::vector<Rigidbody*> controllerRoots_;  // by index in controllers_
    unsigned long rootsRegistrations_ = ~0ul, rootsHierarchy_ = ~0ul;
    std::vector<uint32_t> bodyStamps_;
    uint32_t bodyStamp_ = 0;
    std::vector<uint32_t> gather_;
    std::vector<uint32_t> rayGather_;
    int hookId_ = 0;
};

} // namespace engine
