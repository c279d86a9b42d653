// The run on a desktop: keys that press pause, a wide window, declining a revive at
// once, and the revive's own timing.
#include <SDL2/SDL_keycode.h>

#include "platform/app/screen.h"
#include "platform/content/prefs.h"
#include "platform/services/house_advert_sdk.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "runflow/game_main_ui.h"
#include "runflow/game_pause_ui.h"
#include "runflow/game_revive_ui.h"
#include "runflow/game_success_ui.h"
#include "tests/runflow/run_flow_fixture.h"

namespace tavrin::testing {
namespace {

class DesktopRunTest : public RunFlowTest {
protected:
    // PrepareProfile copies this into the profile, so a test that needs another value sets it
    // before it loads the scene.
    int guideState = 1;
    void PrepareProfile(NewPlayerData& p) override { p.SetGuideState(guideState); }
    void TearDown() override {
        // The screen size is static, and the wide-window test changes it; later tests expect this
        // portrait size again.
        engine::Screen::width = 405;
        engine::Screen::height = 720;
        RunFlowTest::TearDown();
    }
    void StartRun() {
        LoadUIScene();
        StartRunFromTown();
        Frames(1);
        ASSERT_TRUE(UntilRunning());
    }
    void Key(int32_t key) {
        engine::ScriptedInput s;
        // The key is scheduled for the next frame, so the three frames below cover the press and
        // leave time for the game to react.
        s.AddKey(engine::Time::frameCount + 1, key);
        engine::ScriptedInput::Play(std::move(s));
        Frames(3);
    }
    bool pauseShown() { return GamePauseUI::Instance->isShowing(); }
    GameReviveUI& offer() { return *GameReviveUI::Instance; }
    // Separate from isShowing(): once the offer has ended, isShowing() is false while its Dim may
    // still cover the scene.
    bool dimShown() { return Shown(offer().transform().Find("Dim") ? &offer().transform().Find("Dim")->gameObject() : nullptr); }
};

TEST_F(DesktopRunTest, EscapeAndPPressThePauseButton) {
    StartRun();
    for (int32_t key : {SDLK_ESCAPE, SDLK_p}) {
        SCOPED_TRACE(key);
        Key(key);
        ASSERT_TRUE(pauseShown());
        EXPECT_TRUE(run().pauseRun);
        EXPECT_FALSE(app().quitRequested()) << "the back key does not quit a run";
        Press(ButtonAt(GamePauseUI::Instance->gameObject(), "Card/BackBtnClicked"));
        // The window must be gone and the run moving again before the next key, or the second pass
        // would start from a paused run.
        Seconds(0.3f);
        ASSERT_FALSE(pauseShown());
        ASSERT_FALSE(run().pauseRun);
    }
    // while dead (the run frozen) the key does what the button does: nothing
    hero().PlayerDead(1, false);
    Seconds(0.8f);
    Key(SDLK_p);
    EXPECT_FALSE(pauseShown());
}

TEST_F(DesktopRunTest, NoPauseKeyWhileTheTutorialHidesTheButton) {
    guideState = 0;
    LoadUIScene();
    ASSERT_TRUE(Shown(ui().runRoot)) << "a new player starts in the tutorial run";
    Seconds(3.f);
    // Confirms the button is hidden first; otherwise the keys having no effect would prove nothing
    // about the tutorial.
    ASSERT_FALSE(Shown(GameMainUI::Instance->pauseObj));
    Key(SDLK_ESCAPE);
    Key(SDLK_p);
    EXPECT_FALSE(pauseShown());
}

TEST_F(DesktopRunTest, OnAWideWindowTheDimsCoverItAndTheHudSitsInItsCorners) {
    // Set before the run starts, so the run's windows are laid out at this size from the
    // beginning.
    engine::Screen::width = 1600;
    engine::Screen::height = 900;
    StartRun();
    hero().PlayerDead(1, false);
    Seconds(1.6f);
    ASSERT_TRUE(offer().isShowing());
    auto corners = [](engine::Transform* t) {
        std::array<engine::Vec2, 4> c{};
        t->gameObject().GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c.data());
        return c;
    };
    auto dim = corners(offer().transform().Find("Dim"));
    // Corner 0 is the bottom left, 1 the top left and 2 the top right. Screen y grows downward
    // here, so the top edge is at 0 and the bottom at 900.
    EXPECT_NEAR(dim[1].x, 0, 1) << "left edge";
    EXPECT_NEAR(dim[2].x, 1600, 1) << "right edge";
    EXPECT_NEAR(dim[1].y, 0, 1);
    EXPECT_NEAR(dim[0].y, 900, 1);
    auto pause = corners(&GameMainUI::Instance->pauseObj->transform());
    EXPECT_GT(pause[2].x, 1500) << "pause at the window's right";
    auto coins = corners(GameMainUI::Instance->transform().Find("CoinBox"));
    EXPECT_LT(coins[1].x, 100) << "coins at the window's left";
    auto card = corners(offer().transform().Find("Card"));
    // The middle of the top edge must be half of 1600.
    EXPECT_NEAR((card[1].x + card[2].x) / 2, 800, 1) << "the offer's card stays in the middle";
}

TEST_F(DesktopRunTest, NoThanksEndsTheOfferAtOnceAndTheDimHoldsUntilTheResults) {
    StartRun();
    DieAndWaitForOffer();
    ASSERT_TRUE(offer().isShowing());
    auto& button = ButtonAt(offer().gameObject(), "Card/ClickNoThanksBtn");
    EXPECT_EQ(TextAt(offer().gameObject(), "Card/ClickNoThanksBtn/NoThanksT").text, "No thanks");
    Seconds(1.f);
    Press(button);
    EXPECT_FALSE(offer().isShowing()) << "the offer ends at once";
    EXPECT_EQ(interstitials, std::vector<int>{6}) << "the path of a timed-out offer";
    EXPECT_EQ(profile().GetDaiBiNum(), 20) << "declining costs nothing";
    // until the results open, the scene stays dimmed: not one frame without it
    int frames = 0;
    // The dim is checked before each frame is run, starting with the state right after the press.
    // The limit of 120 frames, two seconds, ends the loop if the results never open.
    while (!GameSuccessUI::Instance->isShowing() && frames < 120) {
        ASSERT_TRUE(dimShown()) << "frame " << frames;
        Frames(1);
        ++frames;
    }
    // Half a second is 30 frames at 60 a second; two frames either way are allowed.
    EXPECT_NEAR(frames, 30, 2) << "results half a second later";
    EXPECT_FALSE(Shown(&offer().gameObject())) << "the results take over from the dim";
    // the dim left over answers nothing: a late video reward revives no one
    offer().WatchAdCallBack("1");
    EXPECT_EQ(hero().playerState, PlayerState_Dead);
}

TEST_F(DesktopRunTest, TheTimedOutOfferKeepsTheSceneDimmedUntilTheResults) {
    StartRun();
    DieAndWaitForOffer();
    while (offer().isShowing()) Frames(1);
    // Counts the frames without a dim between the end of the offer and the results, so a single
    // flash of the bare scene fails the test.
    int undimmed = 0;
    for (int i = 0; i < 40 && !GameSuccessUI::Instance->isShowing(); ++i) {
        undimmed += !dimShown();
        Frames(1);
    }
    // The loop also ends after 40 frames, so this tells results that opened from a loop that
    // merely ran out.
    EXPECT_TRUE(GameSuccessUI::Instance->isShowing());
    EXPECT_EQ(undimmed, 0);
}

TEST_F(DesktopRunTest, AReviveRampsAtOnceAndPlacesTheHeroATenthOfASecondLater) {
    StartRun();
    DieAndWaitForOffer();
    // Cleared by hand, so finding it true right after the press can only come from the revive.
    hero().startSpeedCheck = false;
    Press(ButtonAt(offer().gameObject(), "Card/ClickCoinRevive"));
    EXPECT_TRUE(hero().startSpeedCheck) << "the first step is at once";
    int placed = -1;
    // Stops at the first frame that finds the hero at z 2, which is 6 when the delay is 0.1 s. If
    // the hero is not placed within 12 frames, placed stays -1 and the check fails.
    for (int f = 1; f <= 12 && placed < 0; ++f) {
        Frames(1);
        if (hero().transform().localPosition().z == 2.f) placed = f;
    }
    EXPECT_EQ(placed, 6) << "0.1 s at 60 frames a second";
    EXPECT_EQ(hero().playerState, PlayerState_Run);
}

TEST_F(DesktopRunTest, TheDesktopShowsNoAdvertBetweenRunsUnlessTurnedOn) {
    guideState = 4;  // past the tutorial: the results offer the way back to the town
    for (int on : {0, 1}) {
        SCOPED_TRACE(on);
        // The preference has to be written before FromPrefs reads it to build the advert SDK.
        engine::Prefs::SetInt(engine::HouseAdvertOptions::kInterstitialsPref, on);
        engine::AdvertisingSdk::Set(std::make_unique<engine::HouseAdvertSdk>(engine::HouseAdvertOptions::FromPrefs()));
        // This flag is static and would carry over from the first pass, so both passes start with
        // the same value and differ only in the preference.
        ADVMgr::first = true;
        StartRun();
        DieAndWaitForOffer();
        Press(ButtonAt(offer().gameObject(), "Card/ClickNoThanksBtn"));
        Seconds(1.f);
        ASSERT_TRUE(GameSuccessUI::Instance->isShowing());
        auto& back = ButtonAt(GameSuccessUI::Instance->gameObject(), "Card/Buttons/ClickBackBtn");
        ASSERT_TRUE(Shown(&back.gameObject()));
        Press(back);
        ASSERT_FALSE(GameSuccessUI::Instance->isShowing());
        Seconds(1.f);
        bool advert = false;
        // The advert is looked for as an active root object of the scene, so one that exists but
        // is inactive does not count.
        for (auto* r : scene().roots()) advert = advert || (r->name() == "HouseAdvert" && r->activeInHierarchy());
        EXPECT_EQ(advert, on == 1);
        // Removes this pass's SDK, so the next pass and later tests do not run with it.
        engine::AdvertisingSdk::Set(nullptr);
    }
    // Deleted so that the setting does not stay behind in the preferences.
    engine::Prefs::DeleteKey(engine::HouseAdvertOptions::kInterstitialsPref);
}

} // namespace
} // namespace tavrin::testing
