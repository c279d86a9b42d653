#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/content/string_lookup.h"
#include "platform/core/math.h"

namespace engine {

class GameObject;
class Component;
class IPoolable;
class Transform;

// A named pool handing out instances of named templates (see Templates) and taking them back.
// Taken-back instances are deactivated and kept under a hidden holder object; handing one out
// again puts it under the asked-for parent with the template's local pose and activates it.
// Once warm (enough instances of each template exist), Spawn and Despawn allocate nothing.
class Pool {
public:
    explicit Pool(std::string name);
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    const std::string& name() const { return name_; }

    // An instance of the template under `parent`: a taken-back one if any, else a new one.
    // Throws std::invalid_argument for an unknown template.
    GameObject& Spawn(std::string_view templateName, Transform* parent = nullptr);
    // Like Spawn, but an unknown template gives nullptr (and one log line).
    GameObject* TrySpawn(std::string_view templateName, Transform* parent = nullptr);
    // Takes an instance back. False (and a log line) for an object this pool did not hand out,
    // or one already taken back.
    bool Despawn(GameObject& go);
    void DespawnAll();
    // Makes sure at least `count` instances of the template exist (new ones start taken back).
    void Prewarm(std::string_view templateName, int count);

    bool IsSpawned(const GameObject& go) const;
    bool Owns(const GameObject& go) const;
    size_t spawnedCount() const { return spawned_; }
    size_t despawnedCount() const;
    // instances of one template, handed out or not
    size_t Count(std::string_view templateName) const;
    size_t IdleCount(std::string_view templateName) const;

private:
    struct Bucket {
        std::string name;
        std::vector<GameObject*> idle;
        size_t total = 0;
    };
    struct Instance {
        Bucket* bucket = nullptr;
        bool spawned = false;
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1};
        size_t listIndex = 0;  // place in spawnedList_ while handed out
        std::vector<IPoolable*> poolables;
    };
    Bucket* FindBucket(std::string_view name);
    Bucket& GetBucket(std::string_view name);
    GameObject* Holder(GameObject* near);
    Instance& Adopt(GameObject& go, Bucket& b);
    void Forget(GameObject* go);
    void MarkSpawned(GameObject& go, Instance& inst);
    void MarkIdle(GameObject& go, Instance& inst);
    void MakeRoomUnder(Transform* parent);

    std::string name_;
    StringMap<Bucket> buckets_;
    std::unordered_map<const GameObject*, Instance> instances_;
    std::vector<GameObject*> spawnedList_;  // handed-out instances, in a repeatable order
    std::vector<Component*> prepared_;
    GameObject* holder_ = nullptr;
    size_t spawned_ = 0;
    int listener_ = 0;
};

} // namespace engine
