#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/application.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

class FrameHookTest : public tavrin::testing::EngineTest {
protected:
    void TearDown() override {
        for (int id : ids) app().RemoveHook(id);
        EngineTest::TearDown();
    }
    int Add(FramePhase p, std::function<void()> fn, int order = 0) {
        ids.push_back(app().AddHook(p, std::move(fn), order));
        return ids.back();
    }
    std::vector<int> ids;
    std::vector<std::string> log;
};

// A hook that goes away inside its own call (a panel closing its ticker) must neither run
// freed code nor make the hooks after it miss the frame.
TEST_F(FrameHookTest, HookRemovingItselfOrOthersDuringThePhase) {
    int self = 0, later = 0;
    auto tag = std::make_shared<std::string>("a");  // a capture read after the removal
    self = Add(FramePhase::Update, [&, tag] {
        app().RemoveHook(self);
        log.push_back(*tag);
    }, 1);
    Add(FramePhase::Update, [&] {
        log.push_back("b");
        app().RemoveHook(later);
    }, 2);
    later = Add(FramePhase::Update, [&] { log.push_back("c"); }, 3);
    Add(FramePhase::Update, [&] { log.push_back("d"); }, 4);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_FALSE(app().HasHook(self));
    EXPECT_FALSE(app().HasHook(later));
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "d"}));
}

// Hooks added during a phase (a module installing itself from a handler) run from the next
// frame on, in their order, and never move the hook that is running.
TEST_F(FrameHookTest, HooksAddedDuringThePhaseRunFromTheNextFrame) {
    bool added = false;
    auto tag = std::make_shared<std::string>("first");
    Add(FramePhase::Update, [&, tag] {
        if (!added) {
            added = true;
            for (int i = 0; i < 64; ++i) Add(FramePhase::Update, [] {}, 5);  // grows the list
            Add(FramePhase::Update, [&] { log.push_back("early"); }, -1);
            Add(FramePhase::Update, [&] { log.push_back("late"); }, 9);
        }
        log.push_back(*tag);
    });
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(app().HasHook(ids.back()));
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "first", "late"}));
}

// An exception of any kind ends only the handler that threw.
TEST_F(FrameHookTest, AnyExceptionEndsOnlyItsHandler) {
    Add(FramePhase::Update, [] { throw 42; }, 1);
    Add(FramePhase::Update, [&] { log.push_back("update"); }, 2);
    app().onQuit.push_back([] { throw 7; });
    app().onQuit.push_back([&] { log.push_back("quit"); });
    app().onPause.push_back([](bool) { throw 8; });
    app().onPause.push_back([&](bool p) { log.push_back(p ? "pause" : "resume"); });
    Frames(2);
    ASSERT_NO_THROW(app().SetPaused(true));
    ASSERT_NO_THROW(app().Quit());
    EXPECT_EQ(log, (std::vector<std::string>{"update", "update", "pause", "quit"}));
}

} // namespace
