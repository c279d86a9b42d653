#pragma once

namespace engine {

// Behaviours of a pooled instance that want to know when it is handed out or taken back.
// OnSpawned runs after the instance is placed and activated; OnDespawned runs while it is
// still active, just before it is deactivated.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void OnSpawned() {}
    virtual void OnDespawned() {}
};

} // namespace engine
