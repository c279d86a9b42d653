#pragma once
// A run world on the real engine, headless, with a test profile and the straight road.
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "platform/tween/tweens.h"
#include "runner/camera_follower.h"
#include "runner/game_data.h"
#include "runner/player_action_root.h"
#include "runner/player_animation_controller.h"
#include "runner/player_controller.h"
#include "runner/run_links.h"
#include "runner/run_profile.h"
#include "runner/run_world.h"
#include "runner/straight_road.h"
#include "runner/virtual_player.h"
#include "tests/support/engine_fixture.h"

namespace tavrin::testing {

class RunWorldTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RunProfile::Set(&profile);
        RunLinks::Get().runEvent = [this](const char* name, float) { events.push_back(name); };
        world = RunWorld::Build(scene(), options);
    }
    void TearDown() override {
        RunProfile::Set(nullptr);
        EngineTest::TearDown();
    }

    // Plays the opening move until the hero runs freely on the road.
    void SkipOpening() {
        Frames(1);
        for (int i = 0; i < 300 && gd().pauseRun == false && !opened(); ++i) Frames(1);
        Frames(40);  // the hero's own walk-in ends half a second after the camera's
    }
    bool opened() const { return world.player->startSpeedCheck || world.player->runSpeed != 8.f; }

    PlayerController& pc() { return *world.player; }
    GameData& gd() { return *world.gameData; }
    PlayerActionRoot& root() { return *pc().actionRoot; }
    engine::Vec3 hero() { return pc().transform().position(); }

    // Runs frames until `pred` holds (at most `max`); returns the frames it took, -1 if never.
    template <class P> int FramesUntil(P pred, int max = 600) {
        for (int i = 0; i < max; ++i) {
            if (pred()) return i;
            Frames(1);
        }
        return pred() ? max : -1;
    }

    // A raised surface across the road ahead of and under the hero, top at `height`.
    engine::GameObject& RaisedRoad(const char* tag, float height, float fromZ, float length) {
        auto& go = scene().CreateObject(tag, &world.root->transform());
        go.set_tag(tag);
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.center = engine::Vec3(0, height * 0.5f, fromZ + length * 0.5f);
        box.size = engine::Vec3(7.f, height, length);
        return go;
    }

    // Puts the hero on a raised surface and lets it settle there.
    void StandOn(const char* tag, float height) {
        float z = hero().z;
        RaisedRoad(tag, height, z - 2.f, 400.f);
        engine::Vec3 p = hero();
        pc().transform().set_position(engine::Vec3(p.x, height + 0.02f, p.z));
        Frames(10);
    }

    MemoryRunProfile profile;
    RunWorldOptions options;
    RunWorld world;
    std::vector<std::string> events;
};

} // namespace tavrin::testing
