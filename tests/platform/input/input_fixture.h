/*
 * Gives the input tests a clean input state, a portrait screen of fixed size and short helpers
 * that queue events. A helper only pushes to InputEvents; the event takes effect when the test
 * next steps a frame. The probe then lets a test look at Input from inside Update, where game code
 * would.
 */
#pragma once
#include <functional>
#include <vector>

#include "platform/app/input_events.h"
#include "platform/app/screen.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/input/gestures.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/time/time.h"
#include "tests/support/engine_fixture.h"

namespace tavrin::testing {

// Runs a callback in every Update, after the frame's input has been read.
struct FrameProbe : engine::Behaviour {
    // May be empty. Tests capture their locals by reference here, so no frame may run after those
    // are gone unless fn is replaced first.
    std::function<void()> fn;
    void Update() override {
        if (fn) fn();
    }
};

class InputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::InputEvents::Clear();
        engine::Gestures::Reset();
        engine::Input::keySwipes = true;
        // Tests rely on this height to turn window y into y up: a press at 700 is read as 720 -
        // 700 = 20.
        engine::Screen::width = 405;
        engine::Screen::height = 720;
        probe = &engine::GameObject::Create("probe").AddComponent<FrameProbe>();
    }
    void TearDown() override {
        engine::Gestures::Reset();
        engine::InputEvents::Clear();
        EngineTest::TearDown();
    }
    // Coordinates are window points, y down. Button 1 is the left one, 3 the right.
    static engine::InputEvent Pointer(engine::InputEvent::Type t, float x, float y, int id = 0, int button = 1) {
        engine::InputEvent e;
        e.type = t;
        e.x = x;
        e.y = y;
        e.pointerId = id;
        e.button = button;
        return e;
    }
    static void Down(float x, float y, int id = 0) { engine::InputEvents::Push(Pointer(engine::InputEvent::Type::PointerDown, x, y, id)); }
    static void Move(float x, float y, int id = 0) { engine::InputEvents::Push(Pointer(engine::InputEvent::Type::PointerMove, x, y, id)); }
    static void Up(float x, float y, int id = 0) { engine::InputEvents::Push(Pointer(engine::InputEvent::Type::PointerUp, x, y, id)); }
    static void Key(engine::InputEvent::Type t, int32_t k) {
        engine::InputEvent e;
        e.type = t;
        e.key = k;
        engine::InputEvents::Push(e);
    }
    // Belongs to its GameObject, not to the fixture, and is made anew in each SetUp.
    FrameProbe* probe = nullptr;
};

} // namespace tavrin::testing
