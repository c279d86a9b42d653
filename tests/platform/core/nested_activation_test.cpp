#include <gtest/gtest.h>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// Activates (and fills) other objects from its OnEnable, as a road laying its pieces does.
struct ActivatesOthers : Behaviour {
    GameObject* target = nullptr;
    int children = 0;
    void OnEnable() override {
        if (!target) return;
        for (int i = 0; i < children; ++i) GameObject::Create("piece", &target->transform());
        target->SetActive(false);
        target->SetActive(true);
    }
};

struct Counter : Behaviour {
    int enables = 0;
    void OnEnable() override { ++enables; }
};

class NestedActivationTest : public tavrin::testing::EngineTest {};

TEST_F(NestedActivationTest, HandlersMayActivateObjectsWhileAParentIsBeingActivated) {
    auto& root = GameObject::Create("root");
    std::vector<Counter*> counters;
    for (int i = 0; i < 6; ++i) counters.push_back(&GameObject::Create("c", &root.transform()).AddComponent<Counter>());
    auto& pieces = GameObject::Create("pieces");
    auto& a = GameObject::Create("a", &root.transform()).AddComponent<ActivatesOthers>();
    a.target = &pieces;
    a.children = 40;
    root.SetActive(false);
    // re-enabling runs a's OnEnable in the middle of the walk; it starts nested walks
    root.SetActive(true);
    for (auto* c : counters) EXPECT_EQ(c->enables, 2);
    EXPECT_EQ(pieces.transform().childCount(), 40);
    EXPECT_TRUE(pieces.transform().GetChild(39).gameObject().activeInHierarchy());
}

} // namespace
