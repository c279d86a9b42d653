// The hero's effects and props: each goes when its power-up ends, and nothing is
// left on the hero after a death or a give-up, even in the middle of a flight.
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "runflow/game_pause_ui.h"
#include "runflow/game_success_ui.h"
#include "runner/hero_prefab.h"
#include "runner/player_controller.h"
#include "tests/runflow/run_flow_fixture.h"

namespace tavrin::testing {
namespace {

// every effect and prop object the hero carries
const char* const kEffects[] = {"DoubleEffect", "DizzEffect",        "FlyEffect",     "MagnetEffect", "GetCoinEffect",
                                "ShieldBubble", "Model/feiji",       "Model/jiangluosan", "Model/manget"};

// Compares the effect objects switched on under the hero with the list expected for that moment.
// Shown reads the objects and Running derives a list from the hero's power-up state; both follow
// the order of kEffects, because the vectors are compared element by element.
class RunLookTest : public RunFlowTest {
protected:
    void PrepareProfile(NewPlayerData& p) override { p.SetGuideState(4); }
    engine::GameObject& Part(const char* path) {
        auto* t = hero().transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->gameObject();
    }
    // Hides the base class's Shown(const GameObject*) within this class. It tests activeSelf, the
    // object's own switch, so an inactive parent does not mask a leftover effect.
    std::vector<std::string> Shown() {
        std::vector<std::string> on;
        for (const char* e : kEffects)
            if (Part(e).activeSelf()) on.push_back(e);
        return on;
    }
    // the effects of the power-ups running now
    std::vector<std::string> Running() {
        std::vector<std::string> on;
        // Double coin and double score share one effect object, so either keeps it on.
        if (hero().doubleCoin || run().doubleScoreFactor > 1) on.push_back("DoubleEffect");
        if (hero().m_magnetState) on.push_back("MagnetEffect");
        if (hero().m_broleState || hero().isProtectShield) on.push_back("ShieldBubble");
        // Added after the bubble, apart from MagnetEffect, to match the order in kEffects.
        if (hero().m_magnetState) on.push_back("Model/manget");
        return on;
    }
    void StartRun() {
        LoadUIScene();
        StartRunFromTown();
        ASSERT_TRUE(UntilRunning());
    }
    // Goes through the real pause and quit buttons and returns with the results panel open, which
    // the restart press in the last test needs.
    void GiveUp() {
        Press(ButtonAt(*ui().runRoot, "RunUI/GameMainUI/PauseBtnClicked"));
        ASSERT_TRUE(GamePauseUI::Instance->isShowing());
        Press(ButtonAt(GamePauseUI::Instance->gameObject(), "Card/QuitBtnClicked"));
        Seconds(0.6f);
        ASSERT_TRUE(GameSuccessUI::Instance->isShowing());
    }
};

TEST_F(RunLookTest, EachEffectGoesWhenItsPowerUpEnds) {
    StartRun();
    EXPECT_EQ(Shown(), std::vector<std::string>{}) << "a fresh run carries nothing";
    struct Case {
        const char* name;
        // Member function pointers let one loop drive all the cases. start is null for brole,
        // because PlayerBroleChange takes an argument and does not fit the type.
        void (PlayerController::*start)();
        void (PlayerController::*end)();
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"magnet", &PlayerController::StartMagnetCheck, &PlayerController::EndCancle, {"MagnetEffect", "Model/manget"}},
        {"double coin", &PlayerController::StartDoubleCoin, &PlayerController::EndDoubleCoin, {"DoubleEffect"}},
        {"double score", &PlayerController::StartDoubleScore, &PlayerController::EndDoubleScore, {"DoubleEffect"}},
        {"brole", nullptr, &PlayerController::EndBroleState, {"ShieldBubble"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.start) (hero().*c.start)();
        else hero().PlayerBroleChange(1);
        // Two frames let the hero's objects catch up with the changed state before they are read.
        Frames(2);
        EXPECT_EQ(Shown(), c.shown);
        (hero().*c.end)();
        Frames(2);
        EXPECT_EQ(Shown(), std::vector<std::string>{});
    }
    // a flight shows the aeroplane and the trails, then lands with nothing left
    hero().PlayStartFly();
    Seconds(2.f);  // up at flight height by now
    EXPECT_EQ(hero().playerState, PlayerState_Fly);
    EXPECT_TRUE(Part("Model/feiji").activeSelf());
    EXPECT_TRUE(Part("FlyEffect").activeSelf());
    EXPECT_GT(Part("Model/feiji").transform().localScale().x, 0.9f) << "grown in by now";
    // 18 s after take-off the flight is over and the hero runs again.
    Seconds(16.f);
    EXPECT_EQ(hero().playerState, PlayerState_Run);
    // the road may have handed out a power-up since: its effect, and nothing else
    EXPECT_EQ(Shown(), Running());
}

TEST_F(RunLookTest, NothingIsLeftOnTheHeroAfterAGiveUpOrADeath) {
    const char* ends[] = {"give up in flight", "give up with power-ups", "death with power-ups"};
    for (const char* how : ends) {
        SCOPED_TRACE(how);
        // Each way of ending gets a new engine and scene. The framework's own SetUp is undone
        // first, and its final TearDown closes the last round, so the calls stay paired.
        TearDown();
        SetUp();
        StartRun();
        const std::string h = how;
        hero().StartMagnetCheck();
        hero().StartDoubleCoin();
        if (h != "death with power-ups") hero().PlayerBroleChange(1);
        if (h == "give up in flight") {
            hero().PlayStartFly();
            Seconds(1.5f);
            ASSERT_TRUE(Part("Model/feiji").activeSelf());
        }
        Frames(2);
        if (h == "death with power-ups") {
            hero().PlayerDead(1);
            Seconds(2.f);
        } else {
            GiveUp();
        }
        Frames(2);
        EXPECT_EQ(Shown(), std::vector<std::string>{}) << "at the end of the run";
        // and the next run starts bare
        if (h != "death with power-ups") {
            // GiveUp left the results panel open, so its restart button can be pressed here.
            Press(ButtonAt(GameSuccessUI::Instance->gameObject(), "Card/Buttons/ClickRestartBtn"));
            ASSERT_TRUE(UntilRunning());
            Frames(2);
            EXPECT_EQ(Shown(), std::vector<std::string>{}) << "in the next run";
            EXPECT_EQ(hero().playerState, PlayerState_Run);
        }
    }
}

} // namespace
} // namespace tavrin::testing
