// The town's windows open and close with one animation that never delays them:
// scripted taps right after opening reach the window's buttons, closing is at once,
// the closing-animation hooks close their windows, and the warning pop-up's close.
#include <gtest/gtest.h>

#include "characters/choose_charcter_controller.h"
#include "characters/shop_controller.h"
#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/time/time.h"
#include "platform/ui/window_animation.h"
#include "presentation/ui_behaviours.h"
#include "rewards/daily_mission_ui.h"
#include "rewards/tb_window_controller.h"
#include "services/setting_window.h"
#include "tests/town/town_fixture.h"

namespace tavrin {
namespace {

// Opens and closes the town's windows by scripted taps and by direct calls, and checks that their
// state changes at once while the animation is still running. TapNow returns after the tap has
// been played, so a case can test the result on the next line. Shown state, the currency bars and
// the active interface name are read from the live controllers, which exist only after LoadTown.
class TownWindowAnimationTest : public testing::TownTest {
protected:
    // runs scripted taps through the real input path
    void TapNow(const std::string& name) {
        engine::ScriptedInput s;
        // The tap is set for the coming frame, since the current one has already been counted. The
        // three frames that follow cover the tap itself and leave the game time to react, yet are
        // few enough that an opening animation is still under way.
        s.AddTap(engine::Time::frameCount + 1, name);
        engine::ScriptedInput::Play(std::move(s));
        Frames(3);
    }
};

TEST_F(TownWindowAnimationTest, EveryTownWindowHasOneOpeningAndClosingAnimation) {
    LoadTown();
    struct Case {
        const char* name;
        engine::GameObject* root;
    };
    // The table can be filled only after LoadTown, because each root is read through a controller
    // that the town scene provides.
    const Case cases[] = {{"tasks", tasks().showObj},
                          {"boxes", TBWindowController::Instance->showObj},
                          {"missions", DailyMissionUI::Instance->window},
                          {"shop", ShopController::Instance->showObj},
                          {"settings", SettingWindow::Instance->showObj},
                          {"characters", ChooseCharcterController::Instance->showObj},
                          {"pop-up", warnings().popUpWarningPanel},
                          {"notice", warnings().wordsWarningPanel},
                          {"obtain", warnings().ObtainWarningPanel},
                          {"daibi", warnings().DaiBiWarningPanel}};
    for (const Case& c : cases) {
        ASSERT_NE(c.root, nullptr) << c.name;
        const bool pop = c.root->GetComponent<engine::ui::WindowAnimation>() != nullptr;
        const bool clips = c.root->GetComponent<engine::Animator>() != nullptr;
        EXPECT_TRUE(pop) << c.name;
        EXPECT_FALSE(clips) << c.name << ": one animation, not two";
        // the cards of the warnings and the task sheet popped by their own clips once
        if (c.root == tasks().showObj || c.root->transform().parent() == &warnings().transform()) {
            // Only direct children are searched, which is where the cards and the sheet sit.
            for (auto* child : c.root->transform().children())
                EXPECT_EQ(child->gameObject().GetComponent<engine::Animator>(), nullptr) << c.name << "/" << child->name();
        }
    }
}

TEST_F(TownWindowAnimationTest, ButtonsAnswerScriptedTapsWhileTheWindowIsStillPopping) {
    LoadTown();
    TapNow("Button_OpenTaskWindow");
    ASSERT_TRUE(tasks().shown());
    auto* anim = tasks().showObj->GetComponent<engine::ui::WindowAnimation>();
    ASSERT_NE(anim, nullptr);
    // If the pop had already ended, the taps below would prove nothing about a window that is
    // still moving.
    EXPECT_TRUE(anim->opening()) << "the pop runs";
    // a finger at the close button's centre presses it, mid-pop
    EXPECT_FALSE(engine::ScriptedInput::FindTapTargets("CloseTaskWindow").empty());
    TapNow("CloseTaskWindow");
    EXPECT_FALSE(tasks().shown()) << "closed at once";
    // The window object itself is switched off right away, so it cannot take taps meant for the
    // town while the closing is still being shown.
    EXPECT_FALSE(tasks().showObj->activeSelf());
    EXPECT_EQ(town().showUI, "Main");
    // the town's buttons are there at once too, under the closing picture
    EXPECT_FALSE(engine::ScriptedInput::FindTapTargets("Button_Go").empty());
    TapNow("Button_OpenDailyTask");
    EXPECT_TRUE(DailyMissionUI::Instance->shown());
}

TEST_F(TownWindowAnimationTest, TheBoxWindowShowsOneCurrencyBarAndGivesTheTownItsOwnBack) {
    LoadTown();
    // The starting state is asserted, so that the swap to the other bar and back is really seen as
    // a change in both directions.
    ASSERT_TRUE(Shown(town().GemUp));
    ASSERT_FALSE(Shown(town().CommonUp));
    TapNow("Button_OpenTBWindow");
    ASSERT_TRUE(TBWindowController::Instance->shown());
    EXPECT_TRUE(Shown(town().CommonUp)) << "the plain bar over the boxes";
    EXPECT_FALSE(Shown(town().GemUp)) << "not the jewel bar on top of it";
    TapNow("CloseTBWindow");
    EXPECT_FALSE(TBWindowController::Instance->shown());
    EXPECT_TRUE(Shown(town().GemUp));
    EXPECT_FALSE(Shown(town().CommonUp));
}

TEST_F(TownWindowAnimationTest, ClosingHooksCloseTheirWindows) {
    LoadTown();
    // The hooks are normally called from animations. Here the component is added to the town's
    // object just to have something to call them on.
    auto& hooks = town().gameObject().AddComponent<UIFrameEvent>();
    SettingWindow::Instance->Show();
    TBWindowController::Instance->Show();
    ShopController::Instance->Show();
    Frames(2);
    // Each hook is checked straight after its call with no frame between, so closing has to take
    // effect within the call itself. All three windows are open at the start, so each hook has a
    // window to close.
    hooks.CloseTBWindow();
    EXPECT_FALSE(TBWindowController::Instance->shown());
    hooks.CloseShop();
    EXPECT_FALSE(ShopController::Instance->shown());
    hooks.SettingClose();
    EXPECT_FALSE(SettingWindow::Instance->shown());
}

TEST_F(TownWindowAnimationTest, ConfirmingAShortagePopUpReportsWhyAndForgetsIt) {
    LoadTown();
    struct Case {
        int lessType;
        int event;  // analytics event, 0: none
    };
    // The pairs are the shortage type and the event expected for it: type 2 reports 74, type 3
    // reports 76 and type 1 expects none.
    for (const Case c : {Case{2, 74}, Case{3, 76}, Case{1, 0}}) {
        SCOPED_TRACE(c.lessType);
        // The list is emptied in each round, so an event from the round before cannot satisfy this
        // one.
        umeng.clear();
        warnings().OpenWarningPanel(WarningType::PopUp, "short");
        // The reason is set after the panel is opened and before the tap, because confirming is
        // what reads it.
        warnings().monyeLessType = c.lessType;
        warnings().TiShi->SetActive(true);
        Frames(1);
        TapNow("confirmButton");
        EXPECT_FALSE(Shown(warnings().popUpWarningPanel));
        // The reason must be back to 0, or a later pop-up without a shortage would report the old
        // one.
        EXPECT_EQ(warnings().monyeLessType, 0);
        EXPECT_FALSE(warnings().TiShi->activeSelf());
        const bool reported = std::find(umeng.begin(), umeng.end(), c.event) != umeng.end();
        EXPECT_EQ(reported, c.event != 0);
    }
}

} // namespace
} // namespace tavrin
