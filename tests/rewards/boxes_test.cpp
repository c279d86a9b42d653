// The treasure-box window and the reward display driven through their buttons, as a
// player would: free box at the 20:00 boundary, coin box, big box waits and open-now
// prices, purchases, double taps, closing mid-reveal, saved state, and the clock moved.
#include <gtest/gtest.h>

#include "foundation/errors.h"
#include "foundation/language_data.h"
#include "foundation/reward_data.h"
#include "foundation/treasure_box_data.h"
#include "platform/content/prefs.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "profile/new_player_data.h"
#include "rewards/box_script.h"
#include "rewards/get_objects_show.h"
#include "rewards/rewards_scene.h"
#include "rewards/tb_window_controller.h"
#include "tests/rewards/rewards_fixture.h"

namespace tavrin::testing {
namespace {

// Fixture for the box window and the reward display, built under one canvas and driven by button
// name. The using lines make inherited helpers public: the clock test's lambdas reach them through
// a BoxesTest&, and a derived test class may not use protected members through a reference to its
// base type.
class BoxesTest : public RewardsTest {
public:
    using EngineTest::Frames;
    using RewardsTest::Now;
    using RewardsTest::profile;
    using RewardsTest::SetNow;
    void SetUp() override {
        RewardsTest::SetUp();
        profile().SetGuideState(6);  // past the tutorial: boxes draw their own rewards
        profile().SetDaiBiNum(100);
        profile().SetCoinNum(0);
        canvas = &engine::ui::CreateCanvas("Town");
        r = RewardsScene::Build(canvas->transform());
        Frames(1);
        window().Show();
        Frames(1);
    }
    TBWindowController& window() { return *r.tbWindow; }
    GetObjectsShow& display() { return *r.rewardShow; }

    // Walks the tree depth first from the scene root and returns the button number k, counted from
    // 0, among those with this name. Inactive objects are walked too, so hidden buttons take up a
    // number, while objects of the same name without a Button do not. Returns null when there are
    // fewer than k + 1.
    engine::ui::Button* Find(const std::string& name, int k = 0) {
        int seen = 0;
        engine::ui::Button* found = nullptr;
        std::function<void(engine::Transform&)> walk = [&](engine::Transform& t) {
            if (found) return;
            if (t.gameObject().name() == name)
                if (auto* b = t.gameObject().GetComponent<engine::ui::Button>())
                    if (seen++ == k) found = b;
            for (int i = 0; i < t.childCount(); ++i) walk(t.GetChild(i));
        };
        walk(r.root->transform());
        return found;
    }
    // A button that does not exist reads as not visible, so expecting false does not prove that
    // the button is there but hidden.
    bool Visible(const std::string& name, int k = 0) {
        auto* b = Find(name, k);
        return b && b->gameObject().activeInHierarchy();
    }
    // a tap reaches a button only while it shows, as a finger's would
    bool Tap(const std::string& name, int k = 0) {
        auto* b = Find(name, k);
        if (!b || !b->gameObject().activeInHierarchy()) return false;
        b->Press();
        Frames(1);
        // True means the press was delivered, not that its handler succeeded: the test with the
        // short reward table taps a button whose handler fails and still gets true here.
        return true;
    }
    // opens the window, reveals every reward and closes the display
    void RevealAll() {
        Frames(70);  // the box opens; the first reward shows by itself
        // A box holds four rewards and the first needs no tap, which leaves three. A failed ASSERT
        // here ends this helper, not the test that called it.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap("Button_image"));
        ASSERT_TRUE(Tap("Button_CloseTruelyOpenPanel"));
    }
    // Sum puts seven different currencies into one figure. That is enough to notice a credit or a
    // payment, but an amount moved from one currency to another leaves it the same, so compare
    // single fields where that matters.
    struct Balances {
        int coin, jewel, daibi, m1, m2, m3, m4;
        int Sum() const { return coin + jewel + daibi + m1 + m2 + m3 + m4; }
    };
    Balances Read() {
        auto& p = profile();
        // The values fill the struct by position, so their order must stay that of the fields
        // above.
        return {p.GetCoinNum(), p.GetJewelNum(), p.GetDaiBiNum(), p.GetMat_BroleNum(), p.GetMat_DoubleNum(),
                p.GetMat_MagNum(), p.GetMat_PlaneNum()};
    }
    // Counts reward events in the trace. A box writes four, one for each reward, and the count
    // keeps growing through a test until ClearTrace, so tests compare with an earlier count or
    // expect the running total.
    int RewardsCredited() const { return Traced("\"event\":\"reward\""); }
    // Expects an empty list, so that the new big box takes the first slot, the one that can wait.
    // The window is shown again after the box is added and before its button is looked up. Callers
    // take Now() straight afterwards as the start of the wait.
    void StartWait() {
        profile().GetTB(TBType::BigTB);
        window().Show();
        Frames(1);
        ASSERT_TRUE(Tap("Button_BeginHangon"));
    }
    // the profile as a relaunch would read it from disk
    void Relaunch() {
        // The profile, the preferences and the static state of BoxScript must be dropped together.
        // If one survived, a later read could be answered from memory and the test would prove
        // nothing about what was saved.
        NewPlayerData::ResetInstance();
        engine::Prefs::Reload();
        BoxScript::ResetStatic();
    }

    engine::GameObject* canvas = nullptr;
    RewardsScene r;
};

TEST_F(BoxesTest, TheFreeBoxOpensAtTwentyHundredOncePerBoundary) {
    struct Case {
        int day, hour, minute, second;
        bool ready;
    } cases[] = {
        {5, 19, 59, 59, false},  // target today 20:00 (the first read at 12:00)
        {5, 20, 0, 0, true},     // the boundary itself
        {6, 10, 0, 0, true},     // not opened yesterday evening: still open today
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.hour * 100 + c.minute);
        Relaunch();
        // The target is stored twice, as a preference and in the profile. Both must go, or the
        // boundary moved by the previous case would still hold and the noon read would not set a
        // fresh one.
        engine::Prefs::DeleteKey(BoxScript::kTargetKey);
        profile().SetText("FreeTBTarget", "");
        SetNow(2024, 3, 5, 12);
        BoxScript::TargetTime();  // first read: today 20:00
        SetNow(2024, 3, c.day, c.hour, c.minute, c.second);
        window().Show();
        Frames(1);
        EXPECT_EQ(Visible("Button_OpenFreeTB"), c.ready);
        // The trace is not cleared between cases, so the rewards are counted from here.
        int before = RewardsCredited();
        EXPECT_EQ(Tap("Button_OpenFreeTB"), c.ready);
        EXPECT_EQ(RewardsCredited() - before, c.ready ? 4 : 0);
        if (!c.ready) continue;
        // the next boundary strictly after the opening
        DateTime expect = DateTime::FromCivil(2024, 3, c.day, 20) + std::chrono::hours(c.hour >= 20 ? 24 : 0);
        // Opened on the 5th at 20:00:00, the next target is the 6th at 20:00, because the boundary
        // itself already counts as passed. Opened late, on the 6th at 10:00, the target is still
        // the 6th at 20:00, so that evening's box is not lost.
        EXPECT_EQ(BoxScript::TargetTime(), expect);
        EXPECT_EQ(engine::Prefs::GetString("TargetTime"), BoxScript::DateToString(expect));
        RevealAll();
        EXPECT_FALSE(Visible("Button_OpenFreeTB"));
        window().Button_OpenFreeTB();  // a scripted second call changes nothing either
        EXPECT_EQ(RewardsCredited() - before, 4);
    }
}

TEST_F(BoxesTest, OpeningAtTwentyOneWaitsForTomorrowAndTheTargetTextHasNoPadding) {
    SetNow(2024, 3, 5, 21);
    EXPECT_EQ(BoxScript::DateToString(DateTime::FromCivil(2019, 3, 7, 20)), "2019|3|7|20|0|0");
    EXPECT_EQ(BoxScript::StringToDate("2019|3|7|20|0|0"), DateTime::FromCivil(2019, 3, 7, 20));
    // The text needs its six fields; a date without a time gives no value rather than midnight.
    EXPECT_EQ(BoxScript::StringToDate("2019|3|7"), std::nullopt);
    EXPECT_EQ(BoxScript::NextBoundary(Now()), DateTime::FromCivil(2024, 3, 6, 20));
    SetNow(2024, 3, 5, 10);
    EXPECT_EQ(BoxScript::NextBoundary(Now()), DateTime::FromCivil(2024, 3, 5, 20));
}

TEST_F(BoxesTest, ABigBoxOpensForItsCurrentPriceOrFreeAfterItsWait) {
    const int wait = TreasureBoxData::Instance().GetTB(TBType::BigTB).time;
    // The steps below treat 1200 s and wait - 1 as moments when the box is still waiting, which
    // holds only for a wait longer than 1200 s.
    ASSERT_GT(wait, 1200);
    StartWait();
    EXPECT_EQ(Traced("\"event\":\"box\",\"kind\":\"big\",\"action\":\"wait\""), 1);
    const DateTime start = Now();
    // The price starts at 10 and drops by one for each full 120 s waited. At 119 s no step is
    // complete, so it is 10; at 120 s it is 9; at 1199 s nine steps are complete, so it is 1. From
    // 1200 s on it stays at 0 and does not go negative.
    struct Step {
        int seconds;
        int price;
    } steps[] = {{0, 10}, {119, 10}, {120, 9}, {1199, 1}, {1200, 0}, {wait - 1, 0}};
    for (auto& s : steps) {
        SetNow(start + std::chrono::seconds(s.seconds));
        Frames(1);
        // Even at price 0 the paid button remains until the wait is over. The free button replaces
        // it at exactly wait seconds, not before.
        EXPECT_TRUE(Visible("Button_OpenAtOnceCoin")) << s.seconds;
        EXPECT_FALSE(Visible("Button_OpenAtOnceFree")) << s.seconds;
        EXPECT_EQ(window().atOnceNeedNum->text, std::to_string(s.price)) << s.seconds;
    }
    SetNow(start + std::chrono::seconds(wait));
    Frames(1);
    EXPECT_TRUE(Visible("Button_OpenAtOnceFree"));
    EXPECT_FALSE(Visible("Button_OpenAtOnceCoin"));
    EXPECT_EQ(profile().GetInt("BoxTimeNum"), 40);
    int daibi = profile().GetDaiBiNum();
    ASSERT_TRUE(Tap("Button_OpenAtOnceFree"));
    EXPECT_EQ(RewardsCredited(), 4);
    EXPECT_TRUE(profile().GetHangonTBList().empty());
    // The four rewards may include daibi, so the balance can rise but must not fall.
    EXPECT_GE(profile().GetDaiBiNum(), daibi) << "nothing paid";

    // the same box opened at once 240 s into its wait costs 8 daibi
    StartWait();
    const DateTime start2 = Now();
    SetNow(start2 + std::chrono::seconds(240));
    Frames(1);
    profile().SetDaiBiNum(20);
    ASSERT_TRUE(Tap("Button_OpenAtOnceCoin"));
    // Two full steps of 120 s have passed, so 10 - 2 = 8.
    EXPECT_EQ(window().payNum->text, "8");
    ASSERT_TRUE(Tap("Button_ConfirmPay"));
    // A running total: four from the free opening above and four from this one.
    EXPECT_EQ(RewardsCredited(), 8);
    EXPECT_TRUE(profile().GetHangonTBList().empty());
    // Rows with prop 3 pay out daibi. Adding what was drawn makes the final balance exact whatever
    // the random draw gave.
    int rolledDaibi = 0;
    for (auto& i : display().iconNumList)
        if (i.prop == 3) rolledDaibi += i.amount;
    EXPECT_EQ(profile().GetDaiBiNum(), 20 - 8 + rolledDaibi);
}

TEST_F(BoxesTest, DoubleTapsOpenOneBoxAndPayOnce) {
    // Enough for two boxes at 40, so a second payment would not be stopped by a shortage and would
    // show in the balance.
    profile().SetDaiBiNum(80);
    ASSERT_TRUE(Tap("Button_OpenCoinTB"));
    auto* ok = Find("Button_ConfirmPay");
    ASSERT_TRUE(ok);
    // Pressed through the pointer instead of Tap, which runs a frame after its press and would not
    // give two presses in the same frame.
    ok->Press();
    ok->Press();  // the same frame: the listener is gone after the first
    Frames(1);
    EXPECT_EQ(RewardsCredited(), 4);
    int rolledDaibi = 0;
    for (auto& i : display().iconNumList)
        if (i.prop == 3) rolledDaibi += i.amount;
    EXPECT_EQ(profile().GetDaiBiNum(), 80 - 40 + rolledDaibi);
    EXPECT_EQ(Traced("\"action\":\"open\""), 1);
}

TEST_F(BoxesTest, ClosingTheDisplayMidRevealKeepsEveryRewardCreditedOnceAndSaved) {
    profile().SetDaiBiNum(40);
    ASSERT_TRUE(Tap("Button_OpenCoinTB"));
    ASSERT_TRUE(Tap("Button_ConfirmPay"));
    // Taken before anything is revealed: the rewards are credited with the payment, and the
    // display merely shows them afterwards.
    Balances credited = Read();
    // closing while the box is still opening (the close button is hidden; the window's
    // own close path is what a quit or a scene change takes)
    display().Button_CloseTruelyOpenPanel();
    // Longer than the 70 frames in which a box opens, so a reveal still pending after the close
    // would have run by now and changed the balances or turned touch back on.
    Frames(90);
    EXPECT_EQ(Read().Sum(), credited.Sum());
    EXPECT_FALSE(display().touchEnabled());
    // quitting now loses nothing: the rewards and the payment were saved together
    Relaunch();
    Balances reloaded = Read();
    EXPECT_EQ(reloaded.Sum(), credited.Sum());
    // The sum alone would miss a shift between currencies; this checks that the payment itself was
    // saved.
    EXPECT_EQ(reloaded.daibi, credited.daibi);
}

TEST_F(BoxesTest, QuittingBetweenTheProfileAndThePreferenceNeitherLosesNorRepeatsTheFreeBox) {
    SetNow(2024, 3, 5, 20, 30);
    window().Show();
    Frames(1);
    // the preference was last written for today; the saved profile already knows tomorrow
    engine::Prefs::SetString("TargetTime", "2024|3|5|20|0|0");
    profile().SetText("FreeTBTarget", "2024|3|6|20|0|0");
    profile().SaveData();
    Relaunch();
    // The two stored targets disagree and the later one, from the profile, must win. Going by the
    // preference, 20:30 would be past the target and the box already opened would be offered
    // again.
    EXPECT_EQ(BoxScript::TargetTime(), DateTime::FromCivil(2024, 3, 6, 20));
    EXPECT_GT(BoxScript::NeedTime(), 0);
}

TEST_F(BoxesTest, TheRevealShowsFourRewardsThenHidesItsTapTarget) {
    profile().SetDaiBiNum(40);
    ASSERT_TRUE(Tap("Button_OpenCoinTB"));
    ASSERT_TRUE(Tap("Button_ConfirmPay"));
    EXPECT_FALSE(display().touchEnabled());
    display().Button_image();  // too early: the box is still opening
    // The early call must not use up a reward, or the first one would be gone before the box had
    // opened.
    EXPECT_EQ(display().unshown(), 4);
    Frames(70);
    // The first reward has shown by itself, so three remain for the three taps below.
    EXPECT_EQ(display().unshown(), 3);
    EXPECT_EQ(display().boxFlag(), "first");
    const char* flags[] = {"second", "third", "fourth"};
    for (auto* f : flags) {
        ASSERT_TRUE(Tap("Button_image"));
        EXPECT_EQ(display().boxFlag(), f);
    }
    EXPECT_FALSE(Visible("Button_image")) << "no fifth tap";
    EXPECT_TRUE(Visible("Button_CloseTruelyOpenPanel"));
    // a coin box's coin row credits 1200..1600 whatever the table says
    for (auto& i : display().iconNumList) {
        if (i.prop == 1) {
            EXPECT_GE(i.amount, 1200);
            EXPECT_LE(i.amount, 1600);
        }
        EXPECT_EQ(i.text, "x" + std::to_string(i.amount));
    }
    ASSERT_TRUE(Tap("Button_CloseTruelyOpenPanel"));
    EXPECT_TRUE(window().shown());
}

TEST_F(BoxesTest, DuringTheTutorialEveryBoxDrawsRewardIdTenZeroThree) {
    profile().SetGuideState(2);
    profile().SetDaiBiNum(40);
    ASSERT_TRUE(Tap("Button_OpenCoinTB"));
    ASSERT_TRUE(Tap("Button_ConfirmPay"));
    // The four rewards of the coin box are drawn under 1003 instead of the coin box's own 1002.
    EXPECT_EQ(Traced("\"id\":1003"), 4);
    for (auto& i : display().iconNumList)
        if (i.prop == 1) { EXPECT_GE(i.amount, 1200) << "the amounts still follow the box"; }
    // The change lies between guide states 4 and 5: at 4 the big box still gets 1003, and from 5
    // the three kinds get 1004, 1001 and 1002.
    EXPECT_EQ(GetObjectsShow::RewardIdFor(TBType::BigTB, 4), 1003);
    EXPECT_EQ(GetObjectsShow::RewardIdFor(TBType::BigTB, 5), 1004);
    EXPECT_EQ(GetObjectsShow::RewardIdFor(TBType::FreeTB, 5), 1001);
    EXPECT_EQ(GetObjectsShow::RewardIdFor(TBType::CoinTB, 5), 1002);
}

TEST_F(BoxesTest, ShortagesChangeNoBalance) {
    // One short of the coin box's price of 40.
    profile().SetDaiBiNum(39);
    bool shopOpened = false;
    // Stands in for the shop, so the test can see that the warning's goAndGet leads there.
    RewardLinks::Get().openTreasureShop = [&] { shopOpened = true; };
    ASSERT_TRUE(Tap("Button_OpenCoinTB"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].kind, RewardWarning::Obtain);
    EXPECT_EQ(warnings[0].textId, 20);
    warnings[0].goAndGet();
    EXPECT_TRUE(shopOpened);
    EXPECT_EQ(profile().GetDaiBiNum(), 39);
    // The shortage is noticed at the first button, before a confirmation is offered.
    EXPECT_FALSE(window().confirmPanel->activeInHierarchy());

    // exactly 3000 coins buy a big box; 2999 do not
    profile().SetCoinNum(2999);
    ASSERT_TRUE(Tap("Button_BuyTBBox"));
    EXPECT_EQ(warnings.back().textId, 25);
    EXPECT_EQ(profile().GetCoinNum(), 2999);
    profile().SetCoinNum(3000);
    ASSERT_TRUE(Tap("Button_BuyTBBox"));
    EXPECT_EQ(profile().GetCoinNum(), 0);
    auto list = profile().GetHangonTBList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].type, TBType::BigTB);
    // An empty start time means the box is owned but not waiting yet; buying does not begin the
    // wait.
    EXPECT_TRUE(list[0].beginTime.empty());
    EXPECT_EQ(warnings.back().kind, RewardWarning::CallBack);
    EXPECT_FALSE(Visible("Button_BuyTBBox")) << "offered only while every slot is free";
}

TEST_F(BoxesTest, SlotsCannotBeReorderedWhileTheFirstBoxWaits) {
    profile().GetTB(TBType::BigTB);
    profile().GetTB(TBType::CoinTB);
    profile().GetTB(TBType::FreeTB);
    window().Show();
    Frames(1);
    // The first slot has no switch button, so number 1 belongs to the third box. It moves to the
    // front and the others shift back in their order: big, coin, free becomes free, big, coin.
    ASSERT_TRUE(Tap("SwitchHangonBox", 1));  // the third box to the front
    auto list = profile().GetHangonTBList();
    EXPECT_EQ(list[0].type, TBType::FreeTB);
    EXPECT_EQ(list[1].type, TBType::BigTB);
    EXPECT_EQ(list[2].type, TBType::CoinTB);
    ASSERT_TRUE(Tap("Button_BeginHangon"));
    ASSERT_TRUE(Tap("SwitchHangonBox", 0));
    // Only the first box may carry a start time, so moving another in front of it during its wait
    // is refused with a warning and the list stays as it was.
    EXPECT_EQ(warnings.back().textId, 24);
    EXPECT_EQ(profile().GetHangonTBList()[0].type, TBType::FreeTB);
}

TEST_F(BoxesTest, TheConfirmationKeepsTheCoinBoxPriceWhileABigBoxWaits) {
    StartWait();
    SetNow(Now() + std::chrono::seconds(300));
    Frames(1);
    ASSERT_TRUE(Tap("Button_OpenCoinTB"));
    // The price of the waiting box is refreshed as frames pass. These frames give that refresh a
    // chance to reach the confirmation, which must keep the coin box's 40 while the big box shows
    // 10 - 2 = 8 after 300 s.
    Frames(3);
    EXPECT_EQ(window().payNum->text, "40");
    EXPECT_EQ(window().atOnceNeedNum->text, "8");
}

TEST_F(BoxesTest, APaidOpeningCapsTheMiaoBiCounter) {
    profile().SetMiaoBiNum(150);
    profile().SetInt("SetMiaoBi", 60);
    profile().SetDaiBiNum(40);
    ASSERT_TRUE(Tap("Button_OpenCoinTB"));
    ASSERT_TRUE(Tap("Button_ConfirmPay"));
    EXPECT_EQ(profile().GetMiaoBiNum(), 180);
}

TEST_F(BoxesTest, ARewardTableWithFewerThanFourDrawableRowsCreditsNothing) {
    // rows 2 and 9 are never drawn, so 1002 has three drawable rows here
    RewardData::Instance().InitDataContent(
        "Id,RewardId,Prop,Odds,Num,NumFloat\r1,1002,1,100,10,1\r2,1002,2,100,5,1\r3,1002,3,100,2,1\r"
        "4,1002,4,100,5,1\r5,1001,1,100,5,1\r6,1001,1,100,5,1\r7,1001,1,100,5,1\r8,1001,1,100,5,1\r"
        "9,1002,5,100,5,1\r");
    profile().SetDaiBiNum(40);
    Balances before = Read();
    // The coin box draws from 1002, which has rows 1, 2, 3, 4 and 9 here. Without 2 and 9 that
    // leaves 1, 3 and 4, one fewer than a box needs.
    ASSERT_TRUE(Tap("Button_OpenCoinTB"));
    engine::LogCapture log;
    ASSERT_TRUE(Tap("Button_ConfirmPay"));  // the press's handler fails and is logged
    EXPECT_TRUE(log.Contains("drawable rows")) << (log.lines().empty() ? std::string("no lines") : log.lines().back());
    // The draw has to succeed before anything is paid or credited, so a failed one leaves the
    // balances as they were.
    EXPECT_EQ(Read().Sum(), before.Sum()) << "not credited, not paid";
    EXPECT_EQ(RewardsCredited(), 0);
    // The short table sits in a shared instance and would otherwise be used by the tests that
    // follow.
    RewardData::ResetInstance();
}

TEST_F(BoxesTest, BadHangOnListsInTheSaveStartWithALogLineAndSaneSlots) {
    // A saved list is made of kind&start entries separated by semicolons. Surplus boxes and
    // unknown kinds are dropped, so six entries become four slots. A start that cannot be read, or
    // that sits behind the first slot, is cleared but its box is kept. A null logged means that no
    // particular line is asked for.
    struct Case {
        const char* saved;
        size_t slots;
        bool firstWaits;
        const char* logged;
    } cases[] = {
        {"2&;2&;2&;2&;2&;2&", 4, false, "more than four"},
        {"7&;2&", 1, false, "unknown kind 7"},
        {"2&soon;2&", 2, false, "unreadable start"},
        {"2&;2&2024-03-05 11:00:00", 2, false, "not first"},
        {"2&3/5/2024 11:00:00 AM", 1, true, nullptr},  // an older save's text still reads
        {"2&2024-03-05 13:00:00", 1, true, "in the future"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.saved);
        engine::LogCapture log;
        profile().SetText("HangonTBList", c.saved);
        auto list = BoxScript::SaneHangonList();
        EXPECT_EQ(list.size(), c.slots);
        EXPECT_EQ(!list.empty() && !list[0].beginTime.empty(), c.firstWaits);
        for (size_t i = 1; i < list.size(); ++i) EXPECT_TRUE(list[i].beginTime.empty());
        if (c.logged) { EXPECT_TRUE(log.Contains(c.logged)); }
        // The repaired list must replace the saved one, or other readers of the profile would
        // still get the bad entries.
        EXPECT_EQ(profile().GetHangonTBList().size(), c.slots) << "stored back";
        for (auto& b : list)
            if (!b.beginTime.empty()) { EXPECT_TRUE(DateTime::TryParse(b.beginTime)) << b.beginTime; }
    }
    // the older text is rewritten in the game's one form
    profile().SetText("HangonTBList", "2&3/5/2024 11:00:00 AM");
    EXPECT_EQ(BoxScript::SaneHangonList()[0].beginTime, "2024-03-05 11:00:00");
}

// The clock moved: backwards never opens early or twice; forwards at most completes the
// waits that real waiting would.
TEST_F(BoxesTest, TheClockMovedBackOrForward) {
    const int wait = TreasureBoxData::Instance().GetTB(TBType::BigTB).time;
    // The cases share one fixture. Each run gets it as an argument and works through its public
    // helpers, starting from the state that the loop below resets.
    struct Case {
        const char* what;
        std::function<void(BoxesTest&)> run;
    } cases[] = {
        {"free box opened at 21:00, clock back to 19:00 the same day",
         [](BoxesTest& t) {
             t.SetNow(2024, 3, 5, 21);
             t.window().Show();
             t.Frames(1);
             ASSERT_TRUE(t.Tap("Button_OpenFreeTB"));
             t.RevealAll();
             // This is before the boundary that was already used. The stored target stays at the
             // 6th, 20:00, so the box stays shut until that moment, checked one second before and
             // exactly on it.
             t.SetNow(2024, 3, 5, 19);
             t.Frames(1);
             EXPECT_FALSE(t.Visible("Button_OpenFreeTB"));
             t.SetNow(2024, 3, 6, 19, 59, 59);
             t.Frames(1);
             EXPECT_FALSE(t.Visible("Button_OpenFreeTB"));
             t.SetNow(2024, 3, 6, 20);
             t.Frames(1);
             EXPECT_TRUE(t.Visible("Button_OpenFreeTB"));
             EXPECT_EQ(t.RewardsCredited(), 4);
         }},
        {"free box: clock three days forward gives one box, back again gives none",
         [](BoxesTest& t) {
             t.SetNow(2024, 3, 5, 21);
             t.window().Show();
             t.Frames(1);
             ASSERT_TRUE(t.Tap("Button_OpenFreeTB"));
             t.RevealAll();
             // Three boundaries have passed but they do not add up: one box opens and the target
             // moves to the 9th at 20:00. That is why the box is still shut on the 6th at 20:30,
             // after the clock goes back.
             t.SetNow(2024, 3, 8, 21);
             t.Frames(1);
             ASSERT_TRUE(t.Tap("Button_OpenFreeTB"));
             t.RevealAll();
             EXPECT_FALSE(t.Visible("Button_OpenFreeTB"));
             t.SetNow(2024, 3, 6, 20, 30);
             t.Frames(1);
             EXPECT_FALSE(t.Visible("Button_OpenFreeTB"));
             EXPECT_EQ(t.RewardsCredited(), 8);
         }},
        {"big box: clock set back before its start waits the whole time again",
         [wait](BoxesTest& t) {
             t.StartWait();
             DateTime start = t.Now();
             // The start now lies an hour ahead and is replaced by the present, so the full wait
             // runs from here: shut at wait - 1 seconds, open at wait. With the old start kept,
             // the box would need an hour more.
             t.SetNow(start - std::chrono::hours(1));
             t.window().Show();
             t.Frames(1);
             t.SetNow(start - std::chrono::hours(1) + std::chrono::seconds(wait - 1));
             t.Frames(1);
             EXPECT_FALSE(t.Visible("Button_OpenAtOnceFree"));
             t.SetNow(start - std::chrono::hours(1) + std::chrono::seconds(wait));
             t.Frames(1);
             EXPECT_TRUE(t.Visible("Button_OpenAtOnceFree"));
         }},
        {"big box: clock forward ends the wait, and the box opens once",
         [](BoxesTest& t) {
             t.StartWait();
             t.SetNow(t.Now() + std::chrono::hours(48));
             t.Frames(1);
             ASSERT_TRUE(t.Tap("Button_OpenAtOnceFree"));
             // Called directly, since the buttons no longer apply: with the list empty, both
             // handlers must return without opening or charging.
             t.window().Button_OpenAtOnceFree();
             t.window().Button_OpenAtOnceCoin();
             EXPECT_EQ(t.RewardsCredited(), 4);
             EXPECT_TRUE(t.profile().GetHangonTBList().empty());
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases expect exact totals of 4 or 8 rewards, so the trace must start empty. The box
        // list, both copies of the target and the static state are reset as well, because they
        // would carry over from the case before.
        ClearTrace();
        profile().SetText("HangonTBList", "");
        engine::Prefs::DeleteKey(BoxScript::kTargetKey);
        profile().SetText("FreeTBTarget", "");
        BoxScript::ResetStatic();
        SetNow(2024, 3, 5, 12);
        BoxScript::TargetTime();  // the first look at noon: today 20:00
        c.run(*this);
    }
}

} // namespace
} // namespace tavrin::testing

namespace tavrin::testing {
namespace {

// DaKai shows when the first box is ready and GuanBi while it is not, with ChuiZi active during
// the wait. The icons are built apart from the window and must follow the profile's list and the
// clock as frames run.
TEST_F(BoxesTest, TheTownIconShowsTheFirstBoxClosedWhileItWaitsAndOpenOnceItIsReady) {
    auto& icons = RewardsScene::BuildBoxIcons(canvas->transform(), {0, 0});
    Frames(1);
    EXPECT_FALSE(icons.DaKai->activeSelf());
    StartWait();
    EXPECT_TRUE(icons.GuanBi->activeSelf());
    EXPECT_TRUE(icons.ChuiZi->activeSelf()) << "waiting";
    const int wait = TreasureBoxData::Instance().GetTB(TBType::BigTB).time;
    SetNow(Now() + std::chrono::seconds(wait));
    Frames(1);
    EXPECT_TRUE(icons.DaKai->activeSelf()) << "ready, without any tap";
    EXPECT_FALSE(icons.GuanBi->activeSelf());
    ASSERT_TRUE(Tap("Button_OpenAtOnceFree"));
    // Tap has already run one frame, which is enough for the icon to notice that the box is gone.
    EXPECT_FALSE(icons.DaKai->activeSelf()) << "opened: the list is empty again";
}

} // namespace
} // namespace tavrin::testing
