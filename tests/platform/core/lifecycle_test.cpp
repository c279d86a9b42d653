/*
 * Pins the order in which Awake, OnEnable, Start, Update, OnDisable and OnDestroy reach a
 * behaviour while its object is activated, ticked and destroyed. Recording behaviours append one
 * line per call to the running test's log through a file-level pointer, and tests compare that log
 * with an exact sequence after an activation change or after Frames() has run the engine. Two
 * tests look elsewhere: one at the count of ticked behaviours, the other at lookups by path, name,
 * tag and type.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// The handlers write through this without a null check, so it must be set before a recording
// behaviour is added to an active object; the fixture's SetUp does that.
std::vector<std::string>* g_log = nullptr;

struct Recorder : Behaviour {
    std::string id;
    explicit Recorder(std::string i) : id(std::move(i)) {}
    void Awake() override { g_log->push_back(id + ".Awake"); }
    void OnEnable() override { g_log->push_back(id + ".OnEnable"); }
    void Start() override { g_log->push_back(id + ".Start"); }
    void Update() override { g_log->push_back(id + ".Update"); }
    void OnDisable() override { g_log->push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log->push_back(id + ".OnDestroy"); }
};

struct Quiet : Behaviour {};

class LifecycleTest : public tavrin::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log = &log;
    }
    std::vector<std::string> log;
};

TEST_F(LifecycleTest, ActivatingParentWakesOnlyActiveChildren) {
    auto& parent = GameObject::Create("parent");
    // The parent goes inactive before the children exist, so adding components below cannot wake
    // anything and b's own flag can be cleared without a handler running.
    parent.SetActive(false);
    auto& a = GameObject::Create("a", &parent.transform());
    auto& b = GameObject::Create("b", &parent.transform());
    b.SetActive(false);
    a.AddComponent<Recorder>("a");
    b.AddComponent<Recorder>("b");
    EXPECT_TRUE(log.empty()) << "nothing wakes under an inactive parent";
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    EXPECT_TRUE(a.activeInHierarchy());
    EXPECT_FALSE(b.activeInHierarchy());
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.Update"}));
    log.clear();
    parent.SetActive(false);
    // Setting b's own flag logs nothing while the parent is inactive. When the parent returns, a
    // has already had its Awake and gets just OnEnable, while b gets both.
    b.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable"}));
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

// Switches on another object from inside its own Awake, so that object's Awake and OnEnable run
// nested within this call.
struct EnablesOther : Behaviour {
    explicit EnablesOther(GameObject* o) : other(o) {}
    GameObject* other;
    void Awake() override {
        g_log->push_back("x.Awake");
        other->SetActive(true);
    }
};

TEST_F(LifecycleTest, EnablingAnotherObjectDuringAwake) {
    auto& other = GameObject::Create("other");
    other.SetActive(false);
    other.AddComponent<Recorder>("o");
    auto& go = GameObject::Create("x");
    go.AddComponent<EnablesOther>(&other);  // Awake runs inside AddComponent
    EXPECT_EQ(log, (std::vector<std::string>{"x.Awake", "o.Awake", "o.OnEnable"}));
    Frames(1);
    EXPECT_EQ(log.back(), "o.Update");
}

struct DestroysSelf : Behaviour {
    int updates = 0;
    void Update() override {
        ++updates;
        g_log->push_back("d.Update");
        Destroy(gameObject());
    }
    void OnDestroy() override { g_log->push_back("d.OnDestroy"); }
};

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredToFrameEnd) {
    auto& d = GameObject::Create("d");
    d.AddComponent<DestroysSelf>();
    auto& r = GameObject::Create("r");
    r.AddComponent<Recorder>("r");
    log.clear();
    // r.Start comes before d.Update although d was created first: the pending Start is called
    // ahead of the frame's updates.
    Frames(1);
    // the other behaviour still updates in the same frame; OnDestroy comes after
    EXPECT_EQ(log, (std::vector<std::string>{"r.Start", "d.Update", "r.Update", "d.OnDestroy"}));
    EXPECT_EQ(scene().Find("d"), nullptr);
    log.clear();
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Update", "r.Update"}));
}

TEST_F(LifecycleTest, OnlyBehavioursWithUpdateAreTicked) {
    auto& go = GameObject::Create("go");
    go.AddComponent<Quiet>();
    go.AddComponent<Quiet>();
    go.AddComponent<Recorder>("r");
    EXPECT_EQ(scene().tickedCount(), 1u);
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButDoesNotEnable) {
    auto& go = GameObject::Create("go");
    go.SetActive(false);
    auto& r = go.AddComponent<Recorder>("r");
    // Awake follows the activation of the object, while OnEnable and Start also need the enabled
    // flag. Start therefore waits for the first frame after set_enabled(true), not for the first
    // frame after Awake.
    r.set_enabled(false);
    go.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake"}));
    Frames(1);
    EXPECT_EQ(log.size(), 1u);
    r.set_enabled(true);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
}

struct Throws : Behaviour {
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, ExceptionEndsOnlyThatHandler) {
    GameObject::Create("t").AddComponent<Throws>();
    GameObject::Create("r").AddComponent<Recorder>("r");
    log.clear();
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Start", "r.Update", "r.Update"}));
}

TEST_F(LifecycleTest, FindByPathNameAndTag) {
    auto& a = GameObject::Create("A");
    auto& b = GameObject::Create("B", &a.transform());
    auto& c = GameObject::Create("C", &b.transform());
    c.set_tag("Player");
    EXPECT_EQ(GameObject::Find("A/B/C"), &c);
    EXPECT_EQ(GameObject::Find("C"), &c);
    EXPECT_EQ(GameObject::FindWithTag("Player"), &c);
    EXPECT_EQ(a.transform().Find("B/C"), &c.transform());
    b.SetActive(false);
    EXPECT_EQ(GameObject::Find("A/B/C"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    // c itself is still active, but its parent b is not, so the type search skips its component
    // unless the argument asks for inactive objects too.
    c.AddComponent<Recorder>("c");
    EXPECT_EQ(scene().FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(scene().FindObjectOfType<Recorder>(true), c.GetComponent<Recorder>());
}

} // namespace
