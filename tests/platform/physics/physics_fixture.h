/*
 * Builds the boxes and capsule heroes that the physics tests share and records the callbacks their
 * objects receive. The builders return references to components owned by the created objects, so
 * these must not be used after a scene reset.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "tests/support/engine_fixture.h"

namespace physics_test {

using namespace engine;

inline BoxCollider& MakeBox(const std::string& name, Vec3 center, Vec3 size, const std::string& tag = "Untagged",
                            bool trigger = false, Transform* parent = nullptr) {
    auto& go = GameObject::Create(name, parent);
    go.set_tag(tag);
    // Set after parenting and as a world position, so a child box also lands at the given center.
    go.transform().set_position(center);
    auto& box = go.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
}

// A 2-high, 0.5-radius capsule whose object sits at its feet.
inline CharacterController& MakeHero(Vec3 feet, const std::string& name = "Hero") {
    auto& go = GameObject::Create(name);
    go.transform().set_position(feet);
    auto& cc = go.AddComponent<CharacterController>();
    cc.center = Vec3(0, 1, 0);
    return cc;
}

// Writes "<object> enter|exit <other>" and hit lines into a shared log.
struct Recorder : Behaviour {
    // Optional and not owned; several recorders may write to one log, which must outlive them.
    std::vector<std::string>* log = nullptr;
    std::function<void(Collider&, bool enter)> onTrigger;
    std::vector<ControllerColliderHit> hits;
    void OnTriggerEnter(Collider& other) override {
        if (log) log->push_back(name() + " enter " + other.name());
        if (onTrigger) onTrigger(other, true);
    }
    void OnTriggerExit(Collider& other) override {
        if (log) log->push_back(name() + " exit " + other.name());
        if (onTrigger) onTrigger(other, false);
    }
    // Stores a copy for tests to read after Move returns; controller hits do not go into the log.
    void OnControllerColliderHit(ControllerColliderHit& hit) override { hits.push_back(hit); }
};

} // namespace physics_test
