/*
 * Checks how the application moves between scenes when a load is asked for during a build and when
 * a build or prepare step throws. Tests register scenes as pairs of callbacks, call LoadScene, and
 * then look at the active scene, the log or the application's failure state. A request made during
 * a build is held until that build returns, and a failed load ends in a quit request.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

class SceneSwitchTest : public tavrin::testing::EngineTest {
protected:
    std::vector<std::string> log;
};

// A scene whose building asks for the next scene (a splash that has nothing to show) is
// built to its end in one piece, then the next one replaces it.
TEST_F(SceneSwitchTest, LoadSceneFromABuildWaitsForThatBuildToFinish) {
    app().RegisterScene("First", {[&](Scene& s) {
                                      log.push_back("First begins");
                                      app().LoadScene("Second");
                                      GameObject::Create(s, "made after asking");
                                      // The active scene is read after the request to show that
                                      // First is still in place while its builder runs.
                                      log.push_back("First ends in " + Scene::Active()->name());
                                  },
                                  nullptr});
    app().RegisterScene("Second", {[&](Scene& s) {
                                       GameObject::Create(s, "second");
                                       log.push_back("Second");
                                   },
                                   nullptr});
    // By the time this outer call returns, the nested request has been served as well, so the log
    // is complete without running a frame.
    app().LoadScene("First");
    EXPECT_EQ(log, (std::vector<std::string>{"First begins", "First ends in First", "Second"}));
    ASSERT_NE(app().activeScene(), nullptr);
    EXPECT_EQ(app().activeScene()->name(), "Second");
    EXPECT_NE(app().activeScene()->Find("second"), nullptr);
    Frames(2);
    EXPECT_EQ(app().activeScene()->name(), "Second");
}

} // namespace

namespace {

// A scene whose build fails stops the game with the reason, and leaves no half of it behind.
TEST_F(SceneSwitchTest, AFailingBuildStopsTheGameWithoutHalfAScene) {
    const struct {
        const char* name;
        bool inPrepare;
    } cases[] = {{"BuildFails", false}, {"PrepareFails", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh application, since the quit request and failure text of the
        // previous one would otherwise still be set. The fixture's own SetUp and TearDown pair up
        // with these two calls.
        TearDown();
        SetUp();
        auto fail = [] { throw std::runtime_error("text resource not found: NewData/TaskData"); };
        app().RegisterScene(c.name, {[&](Scene& s) {
                                         GameObject::Create(s, "half");
                                         if (!c.inPrepare) fail();
                                     },
                                     [&] {
                                         if (c.inPrepare) fail();
                                     }});
        app().LoadScene(c.name);
        EXPECT_TRUE(app().quitRequested());
        EXPECT_EQ(app().exitCode(), 1);
        EXPECT_EQ(app().failure(), std::string("cannot load ") + c.name + ": text resource not found: NewData/TaskData");
        // A failed load still leaves an active scene to query, but one without the object its
        // builder made.
        ASSERT_NE(app().activeScene(), nullptr);
        EXPECT_EQ(app().activeScene()->Find("half"), nullptr);
        Frames(3);
        EXPECT_EQ(app().activeScene()->Find("half"), nullptr);
    }
}

} // namespace
