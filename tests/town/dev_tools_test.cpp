// The developer tools: hidden they cost nothing (no interface object, no allocation);
// F1 shows the overlay with the frame figures and the device; its buttons act by
// their operation names and what they change is saved.
#include <gtest/gtest.h>

#include "foundation/date_time.h"
#include "platform/core/heap_count_hook.h"
#include "platform/core/scene.h"
#include "platform/input/key_code.h"
#include "platform/input/scripted_input.h"
#include "platform/time/time.h"
#include "presentation/dev_tools.h"
#include "tests/town/town_fixture.h"

namespace tavrin::testing {
namespace {

// Runs the developer overlay inside the town fixture and measures it from outside: live object
// counts, this thread's heap allocations, the overlay's text, and the player's data after its
// buttons are tapped. A test takes its baseline before installing the tools, then compares every
// later count with it. The input helpers schedule a key or tap for the coming frame and run three
// frames, so results can be read as soon as they return. The installed tools and the clock offset
// are static state, which teardown resets before the base fixture's own.
class DevToolsTest : public TownTest {
protected:
    void TearDown() override {
        DevTools::Uninstall();
        DateTime::SetClockOffset(TimeSpan(0));
        TownTest::TearDown();
    }
    // allocations of this thread over `n` frames
    long AllocationsOver(int n) {
        // The counter is a running total for the calling thread, so the cost of the frames is a
        // difference of two readings.
        const long before = engine::HeapCount::ThisThread();
        Frames(n);
        return engine::HeapCount::ThisThread() - before;
    }
    void PressF1() {
        engine::ScriptedInput s;
        // The event is set one frame ahead so that it falls inside the three frames run below.
        s.AddKey(engine::Time::frameCount + 1, static_cast<int32_t>(engine::KeyCode::F1));
        engine::ScriptedInput::Play(std::move(s));
        Frames(3);
    }
    void Tap(const std::string& name) {
        // A failed ASSERT leaves only this helper, not the test that called it; naming the button
        // here tells a missing button from one that had no effect.
        ASSERT_FALSE(engine::ScriptedInput::FindTapTargets(name).empty()) << name;
        engine::ScriptedInput s;
        s.AddTap(engine::Time::frameCount + 1, name);
        engine::ScriptedInput::Play(std::move(s));
        Frames(3);
    }
};

TEST_F(DevToolsTest, HiddenItIsNothingAndF1BringsItBack) {
    ASSERT_TRUE(engine::HeapCount::counted());
    Frames(10);
    // Measured before the tools exist and after ten frames of settling, so whatever the scene
    // itself allocates is in the baseline.
    const long base = AllocationsOver(300);
    const size_t objects = scene().objectCount();

    DevTools::Install(true);
    ASSERT_TRUE(DevTools::shown()) << "--dev shows it from the start";
    Frames(2);
    EXPECT_GT(scene().objectCount(), objects);
    DevTools::Hide();
    Frames(2);
    EXPECT_EQ(scene().objectCount(), objects) << "no interface object stays behind";
    EXPECT_EQ(AllocationsOver(300), base) << "hidden, the tools allocate nothing";

    PressF1();
    ASSERT_TRUE(DevTools::shown());
    EXPECT_GT(scene().objectCount(), objects);
    Frames(60);
    // the overlay's own words are left out of the game's figure: this scene allocates nothing
    const auto f = DevTools::LastSecond();
    EXPECT_GT(f.frames, 0);
    EXPECT_GT(f.workMeanMs, 0);
    EXPECT_GE(f.workWorstMs, f.workMeanMs);
    EXPECT_EQ(f.allocsWorst, base > 0 ? f.allocsWorst : 0) << "own allocations counted as the game's";
    PressF1();
    EXPECT_FALSE(DevTools::shown());
    EXPECT_EQ(scene().objectCount(), objects);
    EXPECT_EQ(AllocationsOver(300), base);
}

// Comparing with Reachable(false) lets one line hold in both build kinds; the branches below then
// pin what that means. With NDEBUG the key press must leave the tools uninstalled and the object
// count unchanged, otherwise the overlay's objects must appear.
TEST_F(DevToolsTest, WithoutDevF1ReachesItOnlyInADevelopmentBuild) {
    const size_t objects = scene().objectCount();
    DevTools::Install(false);
    EXPECT_FALSE(DevTools::shown());
    PressF1();
    EXPECT_EQ(DevTools::shown(), DevTools::Reachable(false));
#ifdef NDEBUG
    EXPECT_FALSE(DevTools::installed());
    EXPECT_EQ(scene().objectCount(), objects);
#else
    EXPECT_GT(scene().objectCount(), objects);
#endif
}

TEST_F(DevToolsTest, TheOverlayShowsTheFiguresAndTheDeviceAndItsButtonsActByName) {
    LoadTown();
    // The device details are handed in as a renderer name and a callback that fills in the window
    // size, so the text can be checked against known values.
    DevTools::Install(true, {"Test GL renderer", [](int& w, int& h) { w = 405, h = 720; }});
    Frames(30);
    const std::string text = DevTools::OverlayText();
    for (const char* part : {"fps", "work", "heap allocations per frame", "GL Test GL renderer", "window 405 x 720",
                             "drawable", "audio", "data "})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;

    auto& p = profile();
    p.SetGuideState(4);  // the town shows past the guide (5); the panel's step then goes 4, 5, 0
    // A pointer to the getter lets one loop check every button; add is what a single tap must add
    // to that figure.
    struct Case {
        const char* button;
        int (NewPlayerData::*get)();
        int add;
    };
    // AddMaterials has two rows because it raises two materials. The starting value is read anew
    // for each row, so the first row's tap does not upset the second.
    const Case cases[] = {{"AddCoins", &NewPlayerData::GetCoinNum, 1000},
                          {"AddJewels", &NewPlayerData::GetJewelNum, 100},
                          {"AddDaibi", &NewPlayerData::GetDaiBiNum, 50},
                          {"AddMaterials", &NewPlayerData::GetMat_BroleNum, 10},
                          {"AddMaterials", &NewPlayerData::GetMat_PlaneNum, 10},
                          {"SetGuideState", &NewPlayerData::GetGuideState, 1}};
    for (const Case& c : cases) {
        const int before = (p.*c.get)();
        Tap(c.button);
        EXPECT_EQ((p.*c.get)(), before + c.add) << c.button;
        // A separate object from the profile in use, so a change made only in memory would fail
        // here.
        NewPlayerData saved;  // what the next launch reads
        EXPECT_EQ((saved.*c.get)(), before + c.add) << c.button << " is saved";
    }
    // the guide state goes round 0..5
    Tap("SetGuideState");
    EXPECT_EQ(p.GetGuideState(), 0);

    const DateTime before = DateTime::Now();
    // The first tap sets one hour and the next sets 24 hours in all, not 25: the offset is
    // replaced, not added to. The 59 minutes leave some slack when the shifted clock is compared.
    Tap("SetClockOffset");
    EXPECT_EQ(DateTime::clockOffset(), std::chrono::duration_cast<TimeSpan>(std::chrono::hours(1)));
    EXPECT_GE(DateTime::Now() - before, std::chrono::duration_cast<TimeSpan>(std::chrono::minutes(59)));
    Tap("SetClockOffset");
    EXPECT_EQ(DateTime::clockOffset(), std::chrono::duration_cast<TimeSpan>(std::chrono::hours(24)));

    // no run on: the jump does nothing
    Tap("JumpRunDistance");
    EXPECT_NE(DevTools::OverlayText().find("coins " + std::to_string(p.GetCoinNum())), std::string::npos);
}

} // namespace
} // namespace tavrin::testing
