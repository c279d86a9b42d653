/*
 * Tests how PlayerActionRoot decides between the action running in a group and a new request:
 * interrupt, restart, queue or ignore. Fake actions call the base behaviour and then write a line
 * to a shared log, so a test can compare the exact order of enters, interrupts and queueings. Each
 * fake must go through Setup, which ties it to the root, before it is requested.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runner/player_action_root.h"
#include "tests/support/engine_fixture.h"

using namespace tavrin;

namespace {

// Fakes are built without a reference to the fixture, so they reach the current test's log through
// this pointer, which SetUp sets anew for each test.
std::vector<std::string>* g_log = nullptr;

struct Fake : PlayerAction {
    std::string id;
    Fake(std::string i, int group, int prio, bool samePrio, bool self, bool cont, int maxCont) : id(std::move(i)) {
        groupId = group, priority = prio, interrupt_prioritySame = samePrio, interrupt_self = self;
        continueEnterFlag = cont, maxContinueEnterCount = maxCont;
    }
    void ActionEnter() override {
        PlayerAction::ActionEnter();
        g_log->push_back(id + ".enter");
    }
    void ActionInterrupt() override {
        PlayerAction::ActionInterrupt();
        g_log->push_back(id + ".interrupt");
    }
    // The count is read after the base call has raised it, so the first queued repeat logs as
    // "queue1".
    void ActionContinueEnter() override {
        PlayerAction::ActionContinueEnter();
        g_log->push_back(id + ".queue" + std::to_string(continueEnterCount()));
    }
};

class ActionRootTest : public tavrin::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log = &log;
        root = &scene().CreateObject("hero").AddComponent<PlayerActionRoot>();
    }
    // The settings are copied aside and written back after Init, so the values given to the
    // constructor are the ones the root sees.
    void Setup(Fake& a) {
        int group = a.groupId, prio = a.priority;
        bool same = a.interrupt_prioritySame, self = a.interrupt_self, cont = a.continueEnterFlag;
        int max = a.maxContinueEnterCount;
        a.Init(*root);  // the base Init keeps the configuration
        a.groupId = group, a.priority = prio, a.interrupt_prioritySame = same, a.interrupt_self = self;
        a.continueEnterFlag = cont, a.maxContinueEnterCount = max;
    }
    std::vector<std::string> log;
    PlayerActionRoot* root = nullptr;
};

TEST_F(ActionRootTest, RequestRule) {
    // current action, then the request; what the root does
    struct Case {
        const char* what;
        Fake cur, req;
        // When true, the current action is requested a second time and req goes unused, which is
        // why those rows give it an empty id.
        bool sameAction;
        std::vector<std::string> expected;
    };
    // Within a group the priorities are compared first: jump at 1 replaces run at 0, but is
    // ignored against fly at 2. A repeat of the current action depends on its own flags: roll has
    // interrupt_self and restarts, jump may queue one, and fly has neither and ignores it.
    std::vector<Case> cases = {
        {"higher priority interrupts", Fake("run", 1, 0, true, true, false, 0), Fake("jump", 1, 1, true, false, true, 1),
         false, {"run.interrupt", "jump.enter"}},
        {"equal priority interrupts when allowed", Fake("roll", 1, 1, true, true, false, 0),
         Fake("jump", 1, 1, true, false, true, 1), false, {"roll.interrupt", "jump.enter"}},
        {"equal priority refused by a flight", Fake("fly", 1, 2, false, false, false, 0),
         Fake("fly2", 1, 2, false, false, false, 0), false, {}},
        {"lower priority ignored", Fake("fly", 1, 2, false, false, false, 0), Fake("jump", 1, 1, true, false, true, 1),
         false, {}},
        {"repeat restarts", Fake("roll", 1, 1, true, true, false, 0), Fake("", 0, 0, true, false, false, 0), true,
         {"roll.interrupt", "roll.enter"}},
        {"repeat queues", Fake("jump", 1, 1, true, false, true, 1), Fake("", 0, 0, true, false, false, 0), true,
         {"jump.queue1"}},
        {"repeat ignored", Fake("fly", 1, 2, false, false, false, 0), Fake("", 0, 0, true, false, false, 0), true, {}},
    };
    // Taken by reference because the root keeps pointers to the actions, and the checks compare
    // addresses.
    for (auto& c : cases) {
        log.clear();
        // Empties the groups, or the action left from the previous case would take part in the
        // first request of this one.
        root->curActions.clear();
        Setup(c.cur);
        Setup(c.req);
        root->ChangeAction(c.cur);
        ASSERT_EQ(root->Current(c.cur.groupId), &c.cur);
        // Drops the enter of the first action, so the log holds only what the second request
        // caused.
        log.clear();
        PlayerAction& req = c.sameAction ? static_cast<PlayerAction&>(c.cur) : c.req;
        root->ChangeAction(req);
        EXPECT_EQ(log, c.expected) << c.what;
        // A different action takes over exactly when something is expected in the log; a refused
        // request logs nothing and leaves the current action in place.
        bool replaced = !c.sameAction && !c.expected.empty();
        EXPECT_EQ(root->Current(c.cur.groupId), replaced ? &req : &c.cur) << c.what;
        if (replaced) {
            EXPECT_EQ(req.preAction, &c.cur) << c.what;
        }
    }
}

TEST_F(ActionRootTest, QueueHoldsOneAndExitStartsIt) {
    Fake jump("jump", 1, 1, true, false, true, 1), run("run", 1, 0, true, true, false, 0);
    Setup(jump);
    Setup(run);
    jump.returnAction = &run;
    root->ChangeAction(jump);
    root->ChangeAction(jump);
    // The first call enters jump, the second fills its queue of one, and this third finds it full
    // and is dropped.
    root->ChangeAction(jump);
    EXPECT_EQ(jump.continueEnterCount(), 1) << "a queue of one";
    log.clear();
    // On exit the queue comes before returnAction: this first exit starts jump again, and only the
    // next, with the queue empty, goes on to run.
    jump.ActionExit();
    EXPECT_EQ(log, (std::vector<std::string>{"jump.enter"})) << "the queued request starts at once";
    EXPECT_EQ(root->Current(1), &jump);
    log.clear();
    jump.ActionExit();
    EXPECT_EQ(log, (std::vector<std::string>{"run.enter"})) << "then back to the return action";
    EXPECT_EQ(root->Current(1), &run);
    EXPECT_EQ(run.preAction, &jump);

    // Lane has a group of its own, 2, so starting and ending it does not touch the run that is
    // current in group 1.
    Fake lane("lane", 2, 0, true, false, true, 1);
    Setup(lane);
    root->ChangeAction(lane);
    lane.ActionExit();
    EXPECT_EQ(root->Current(2), nullptr) << "no return action: the group empties";
}

TEST_F(ActionRootTest, InterruptDropsTheQueue) {
    Fake jump("jump", 1, 1, true, false, true, 1), roll("roll", 1, 1, true, true, false, 0);
    Setup(jump);
    Setup(roll);
    root->ChangeAction(jump);
    root->ChangeAction(jump);
    // Roll has the same priority as jump and may interrupt it. The queued jump must go with the
    // interrupted one, or it would still be waiting when jump is next used.
    root->ChangeAction(roll);
    EXPECT_EQ(jump.continueEnterCount(), 0);
    EXPECT_FALSE(jump.actionActive);
    EXPECT_TRUE(roll.actionActive);
}

TEST_F(ActionRootTest, ForceChangeSkipsTheRule) {
    Fake fly("fly", 1, 2, false, false, false, 0), run("run", 1, 0, true, true, false, 0);
    Setup(fly);
    Setup(run);
    root->ChangeAction(fly);
    log.clear();
    // An ordinary request would be ignored here, as run has priority 0 and fly has 2; the forced
    // one still interrupts fly properly before run enters.
    root->ForceChangeAction(run);
    EXPECT_EQ(log, (std::vector<std::string>{"fly.interrupt", "run.enter"}));
    log.clear();
    // Run has interrupt_self set, so ChangeAction would restart it, but a forced change to the
    // action already current does nothing.
    root->ForceChangeAction(run);
    EXPECT_TRUE(log.empty()) << "already active: nothing";
}

} // namespace
