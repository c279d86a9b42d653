/*
 * Checks the bookkeeping of a run: time, score, coins, distance, road theme and what is written to
 * the profile at the end. The fixture installs an in-memory profile and hooks three RunLinks
 * callbacks, so what GameData sends out collects in missions, curveResets and results. Amounts are
 * passed straight to the adders and setters, while anything that depends on time is driven by
 * stepping frames. A separate table test covers the event list behind the score, distance and coin
 * events, with handlers that change the list while it is being raised.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "runner/game_data.h"
#include "runner/run_links.h"
#include "runner/run_profile.h"
#include "tests/support/engine_fixture.h"

using namespace tavrin;

namespace {

class GameDataTest : public tavrin::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // RunProfile is given the address of a fixture member, so TearDown has to clear it before
        // the fixture goes away.
        RunProfile::Set(&profile);
        // The name arrives as a string_view and is stored as a std::string, so the record does not
        // depend on the caller's buffer.
        RunLinks::Get().addDailyNums = [this](std::string_view m, int n) { missions.emplace_back(m, n); };
        RunLinks::Get().resetCurverControl = [this] { ++curveResets; };
        RunLinks::Get().successUIShow = [this](bool best) { results.push_back(best); };
    }
    void TearDown() override {
        RunProfile::Set(nullptr);
        EngineTest::TearDown();
    }
    // Looks the instance up on each call instead of keeping a reference, because a scene reset
    // brings a different GameData.
    GameData& gd() { return *GameData::Instance(); }
    MemoryRunProfile profile;
    std::vector<std::pair<std::string, int>> missions;
    std::vector<bool> results;
    int curveResets = 0;
};

struct Plain : NewSingletonBase<Plain> {
    int value = 0;
};

// Covers both kinds of singleton: a plain object handed out by reference, and a component that is
// looked for in the scene and made on its own object when there is none.
TEST_F(GameDataTest, SingletonsAreMadeOnceAndFoundInTheScene) {
    EXPECT_EQ(&Plain::Instance(), &Plain::Instance());
    GameData* made = GameData::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "(Singleton)GameData");
    EXPECT_EQ(GameData::Instance(), made);

    // a fresh scene with its own GameData: that one is found, not a new one made
    app().ResetScene("Other");
    auto& go = scene().CreateObject("Run");
    auto& own = go.AddComponent<GameData>();
    EXPECT_EQ(GameData::Instance(), &own);
    // One object in the scene proves that the lookup did not also create a "(Singleton)" object
    // beside the existing one.
    EXPECT_EQ(scene().objectCount(), 1u);
}

TEST_F(GameDataTest, LongFrameReportsOneSecondAtATime) {
    // The whole 2.5 goes into the run time, but a call reports at most one second, leaving 2.5 - 1
    // = 1.5 carried over.
    gd().GameDataTimeAdder(2.5f);
    ASSERT_EQ(missions.size(), 1u);
    EXPECT_EQ(missions[0], (std::pair<std::string, int>{"Mission_RunTime", 1}));
    EXPECT_FLOAT_EQ(gd().m_addTime, 1.5f);
    EXPECT_FLOAT_EQ(gd().m_RunTime, 2.5f);
    gd().GameDataTimeAdder(0.f);
    EXPECT_EQ(missions.size(), 2u) << "the next frame reports the carried second";
    EXPECT_FLOAT_EQ(gd().m_addTime, 0.5f);

    gd().pauseRun = true;
    gd().GameDataTimeAdder(3.f);
    EXPECT_EQ(missions.size(), 2u);
    EXPECT_FLOAT_EQ(gd().m_RunTime, 2.5f) << "frozen: no run time";
}

TEST_F(GameDataTest, FramesCountRunTimeOnlyWhileRunning) {
    // Creates the component first, so that it is in the scene to be ticked by the frames that
    // follow.
    gd();
    Frames(30);
    EXPECT_NEAR(gd().m_RunTime, 0.5f, 1e-4f);
    gd().pauseRun = true;
    Frames(30);
    EXPECT_NEAR(gd().m_RunTime, 0.5f, 1e-4f);
}

TEST_F(GameDataTest, ScoreUsesTownFactorAndDoubleScore) {
    profile.scoreFactor = 13;
    gd().doubleScoreFactor = 2;
    std::vector<float> seen;
    gd().ScoreEvent.Add([&](float v) { seen.push_back(v); });
    // 1 x 13 x 2 = 26, then 0.04 x 26 adds 1.04 to give 27.04, which the event passes on as 27.
    gd().AddGameScore(1);
    EXPECT_FLOAT_EQ(gd().m_GameScore, 26);
    gd().AddGameScore(0.04f);
    EXPECT_FLOAT_EQ(gd().m_GameScore, 27.04f);
    EXPECT_EQ(seen, (std::vector<float>{26, 27})) << "the event carries the truncated total";
}

TEST_F(GameDataTest, CurveResetAtWholeMultiplesOf150) {
    struct Case { float distance; bool resets; };
    // The fraction is dropped before the test for a multiple: 150.4 counts as 150 and 300.99 as
    // 300, while 149.9 is 149. 0.5 and 0 both come to 0, which must not reset although it divides
    // evenly.
    for (Case c : {Case{150.4f, true}, Case{149.9f, false}, Case{0.5f, false}, Case{300.99f, true}, Case{0.f, false}}) {
        curveResets = 0;
        gd().SetRunDistance(c.distance);
        EXPECT_EQ(curveResets, c.resets ? 1 : 0) << c.distance;
    }
    std::vector<float> seen;
    gd().DistanceEvent.Add([&](float v) { seen.push_back(v); });
    gd().SetRunDistance(12.75f);
    EXPECT_EQ(seen, (std::vector<float>{12}));
}

TEST_F(GameDataTest, CoinsFeedMissionsThenEvent) {
    float seen = -1;
    gd().CoinEvent.Add([&](float v) { seen = v; });
    gd().AddCoin(2.7f);
    gd().AddCoin(1.f);
    EXPECT_FLOAT_EQ(gd().m_GetCoin, 3.7f);
    // Unlike the score and distance events, this one carries the fraction; only the mission count
    // is cut, from 2.7 to 2.
    EXPECT_FLOAT_EQ(seen, 3.7f);
    ASSERT_EQ(missions.size(), 2u);
    EXPECT_EQ(missions[0], (std::pair<std::string, int>{"Mission_CoinNums", 2}));
}

TEST_F(GameDataTest, DoubleChangeWindowLastsOneSecond) {
    gd().DoubleChangeCheck();
    EXPECT_TRUE(gd().m_doubleChangeCheck);
    // 59 frames are just short of one second and 61 just past it.
    Frames(59);
    EXPECT_TRUE(gd().m_doubleChangeCheck);
    Frames(2);
    EXPECT_FALSE(gd().m_doubleChangeCheck);
}

TEST_F(GameDataTest, ResetKeepsThemeRevivesAndCarriedTime) {
    auto& g = gd();
    // Every field gets a value that differs from its reset value, so a field that is left alone
    // can be told from one that is cleared.
    g.m_GetCoin = 5, g.m_RunDistance = 9, g.m_GameScore = 7, g.roadDifficulty = 4, g.flyDistance = 3;
    g.roadSubject = 2, g.reviveNum = 1, g.m_addTime = 0.4f, g.doubleScoreFactor = 2, g.pauseRun = true;
    std::vector<float> texts;
    RunLinks::Get().mainUISetCoinNum = [&](float v) { texts.push_back(v); };
    RunLinks::Get().mainUISetScoreNum = [&](float v) { texts.push_back(v); };
    g.InitMissionData();
    EXPECT_EQ(g.m_GetCoin + g.m_RunDistance + g.m_GameScore + g.flyDistance, 0.f);
    EXPECT_EQ(g.roadDifficulty, 1);
    EXPECT_EQ(g.roadSubject, 2);
    EXPECT_EQ(g.reviveNum, 1);
    EXPECT_FLOAT_EQ(g.m_addTime, 0.4f);
    // The score factor and the pause also outlive the reset, so whoever starts the next run has to
    // set them.
    EXPECT_EQ(g.doubleScoreFactor, 2);
    EXPECT_TRUE(g.pauseRun);
    // Both displays are told about the zeros, the coin text and the score text once each.
    EXPECT_EQ(texts, (std::vector<float>{0, 0}));
}

TEST_F(GameDataTest, EndOfRunWritesLevelAndOnlyABetterScore) {
    struct Case { float score; int stored; bool newBest; int after; };
    for (Case c : {Case{120.9f, 100, true, 120}, Case{100.f, 100, false, 100}, Case{99.f, 100, false, 100}}) {
        // The same GameData and profile serve all cases, so whatever the previous end of run left
        // behind is put back first.
        results.clear();
        profile.score = c.stored;
        profile.runLevel = 3;
        profile.saves = 0;
        gd().pauseRun = false;
        gd().m_GameScore = c.score;
        gd().GameSuccessAddData(0.5f);
        // 20 frames are a third of a second, inside the 0.5 s delay; the 15 after them bring it to
        // 35, past the 30 needed.
        Frames(20);
        EXPECT_FALSE(gd().pauseRun) << "waits half a second first";
        EXPECT_TRUE(results.empty());
        Frames(15);
        EXPECT_TRUE(gd().pauseRun);
        EXPECT_EQ(profile.runLevel, 4);
        EXPECT_EQ(profile.score, c.after) << c.score;
        // The score is cut to a whole number before it is stored, 120.9 as 120. Equalling the
        // stored 100 is not a new best, but the level still rises and the profile is still saved.
        EXPECT_EQ(results, (std::vector<bool>{c.newBest})) << c.score;
        EXPECT_EQ(profile.saves, 1);
    }
}

TEST_F(GameDataTest, ThemeFlipsBack) {
    int lights = 0;
    RunLinks::Get().changeSubjectLight = [&] { ++lights; };
    gd().RealChangeSubject();
    EXPECT_EQ(gd().roadSubject, 2);
    gd().RealChangeSubject();
    EXPECT_EQ(gd().roadSubject, 1);
    EXPECT_EQ(lights, 2);
}

} // namespace

namespace {

// Subscribers that change the list while it is being raised (a display closing itself, a
// display that opens another one).
TEST(GameDataChangeHandlerTest, ChangesDuringARaise) {
    struct Case {
        const char* what;
        // what handler "a" does to the list on its first call
        enum { RemoveSelf, RemoveLater, AddNew, ClearAll, RaiseAgain } action;
        std::string firstRaise, secondRaise;  // handlers called, in order
    };
    const Case cases[] = {
        {"a removes itself: b still runs, a is gone next time", Case::RemoveSelf, "ab", "b"},
        {"a removes b: b is not called any more", Case::RemoveLater, "a", "a"},
        {"a adds c: c runs from the next raise", Case::AddNew, "ab", "abc"},
        {"a clears the list", Case::ClearAll, "a", ""},
        {"a raises again from inside: each handler once per raise", Case::RaiseAgain, "aabb", "ab"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameDataChangeHandler ev;
        std::string calls;
        bool first = true;
        // Declared ahead of the handlers because "a" captures them by reference: its own id and
        // that of "b" are only known after Add returns, yet must be right when the raise runs.
        int idA = 0, idB = 0;
        idA = ev.Add([&](float) {
            calls += 'a';
            // Only the first call acts. Without this, RaiseAgain would recurse without end and
            // AddNew would add another "c" on every raise.
            if (!first) return;
            first = false;
            switch (c.action) {
            case Case::RemoveSelf: ev.Remove(idA); break;
            case Case::RemoveLater: ev.Remove(idB); break;
            case Case::AddNew: ev.Add([&](float) { calls += 'c'; }); break;
            case Case::ClearAll: ev.Clear(); break;
            // The inner raise runs to its end inside the outer call to "a": outer a, inner a,
            // inner b, then outer b, which gives "aabb".
            case Case::RaiseAgain: ev.Raise(2); break;
            }
        });
        idB = ev.Add([&](float) { calls += 'b'; });
        ev.Raise(1);
        EXPECT_EQ(calls, c.firstRaise);
        calls.clear();
        ev.Raise(1);
        EXPECT_EQ(calls, c.secondRaise);
        // Each handler writes one letter, so the length of the second raise's string is also the
        // number of handlers that should be left.
        EXPECT_EQ(ev.size(), c.secondRaise.size());
    }
}

} // namespace
