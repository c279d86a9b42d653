// The autoplayer on the real content: every ordinary group can be lived through,
// and a long run with revives stays bounded.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/content/pool.h"
#include "platform/core/random.h"
#include "platform/input/synthetic_swipe.h"
#include "tests/track/track_fixture.h"
#include "track/auto_player.h"

using namespace tavrin;
using namespace tavrin::testing;
using engine::Vec3;

namespace {

// The shipped group table split into groups: id -> (hardness, its rows without the id).
std::map<int, std::pair<int, std::vector<std::string>>> ShippedGroups() {
    auto& g = CustomsGroupData::Instance();
    std::map<int, std::pair<int, std::vector<std::string>>> out;
    // Row ids run from 1 up to and including the row count.
    for (int id = 1; id <= g.GetDataRow(); ++id) {
        const int part = g.GetPartId(id);
        // The fields are written in the order in which the table text is parsed again after
        // kGroupHeader, so a changed column order has to be changed here too. The id is left out
        // because the test numbers the rows afresh.
        std::ostringstream row;
        row << part << "," << g.GetPartHard(id) << "," << g.GetUnitId(id) << "," << g.GetUnitType(id) << ","
            << g.GetUnitWay(id) << "," << g.GetProperty("SpaceLeast", id) << "," << g.GetProperty("SpaceMost", id) << ","
            << g.GetLevitate(id) << "," << g.GetProperty("UnitSpecial", id) << "," << g.GetFixedItemId(id);
        auto& e = out[part];
        // The list is empty only at a group's first row, so the group takes its hardness from that
        // row and later rows do not alter it. The rows of one group need not be adjacent in the
        // table.
        if (e.second.empty()) e.first = g.GetPartHard(id);
        e.second.push_back(row.str());
    }
    return out;
}

// Seven ids that the walk through the ordinary groups skips: three single ones and the range 66001
// to 66004, both ends included.
bool Reserved(int id) { return id == 10000 || id == 33001 || id == 33002 || (id >= 66001 && id <= 66004); }

class BotTest : public TrackSceneTest {
protected:
    // What was near the hero when it died.
    std::string Scene() {
        std::ostringstream s;
        const Vec3 h = pc().transform().position();
        s << "hero " << h.x << "," << h.y << "," << h.z << " state " << pc().playerState << " lane change "
          << pc().m_bChangeLane << "; near:";
        for (auto* t : items().RoadItemsList) {
            const Vec3 p = t->position();
            // Lists what lies from 6 behind to 12 ahead of the hero: at z 100 that is between 94
            // and 112. Coin groups are left out to keep the failure message short enough to read.
            if (p.z > h.z - 6 && p.z < h.z + 12 && !t->gameObject().GetComponent<CoinGroup>())
                s << " " << t->gameObject().name() << "@" << p.x << "," << p.y << "," << p.z
                  << (t->gameObject().activeSelf() ? "" : "(hidden)");
        }
        return s.str();
    }
};

TEST_F(BotTest, EveryOrdinaryGroupCanBeLivedThrough) {
    // Copied out before the loop, because InitDataContent below replaces the content of the same
    // shared table with a single group.
    const auto groups = ShippedGroups();
    ASSERT_GT(groups.size(), 20u);
    int walked = 0;
    for (const auto& [gid, group] : groups) {
        if (Reserved(gid)) continue;
        for (int theme : {1, 2}) {
            // Each pair of group and theme gets a fresh track inside one test. The framework has
            // already called SetUp and will call TearDown at the end, so tearing down first keeps
            // the calls paired.
            TearDown();
            SetUp();
            std::string text = std::string(kGroupHeader) + "\r\n";
            int uid = 0;
            // Rows are renumbered from 1 because ShippedGroups reads ids as an unbroken run from
            // 1. A group that stood at ids 41 and 42 becomes rows 1 and 2.
            for (const auto& row : group.second) text += std::to_string(++uid) + "," + row + "\r\n";
            // The table is replaced before Build, so the track is built with this group as its
            // only content.
            CustomsGroupData::Instance().InitDataContent(text);
            Build();
            gd().roadSubject = theme;
            gd().roadDifficulty = group.first;  // run at the speed the group is made for
            Frames(1);
            // lay the group from beyond the look-ahead of the hero standing at the start line,
            // so no traffic starts while the opening plays
            items().RemoveAllItmes();
            // The road is emptied first, then items are laid from 60 up to the end of the last
            // road piece. Both steps come before the opening is skipped.
            items().lastPos = 60;
            items().CreateItemsMaxPos(road().LastPiece()->roadMaxPosZ);
            SkipOpening();
            auto& bot = TrackWorld::AddBot(track);
            // Setting TAVRIN_BOT_OFF lets the same run go without the bot's swipes, to see what
            // the group does to a hero who never reacts.
            if (std::getenv("TAVRIN_BOT_OFF")) bot.enabledPlay = false;
            // Distance is counted from here, so that metres covered before the bot joined do not
            // help to reach the 200 required below.
            const float start = gd().m_RunDistance;
            int f = 0;
            // At most 1320 frames, 22 s at 60 a second. The loop stops at the first death, so that
            // Scene() still describes the place where it happened.
            for (; f < 60 * 22 && deaths.empty(); ++f) Frames(1);
            EXPECT_TRUE(deaths.empty()) << "group " << gid << " theme " << theme << " died (type "
                                        << (deaths.empty() ? 0 : deaths[0]) << ") after "
                                        << gd().m_RunDistance - start << " m: " << Scene();
            EXPECT_GT(gd().m_RunDistance - start, 200.f) << "group " << gid << " ran " << gd().m_RunDistance - start
                                                         << " m in " << f << " frames; " << Scene();
            EXPECT_GT(bot.swipes, 0);
            EXPECT_EQ(items().pastPartNum > 1, true) << "the group came round again";
            ++walked;
        }
    }
    // Each group adds two, one for each theme, so more than 40 means that at least 21 groups were
    // really played and not skipped.
    EXPECT_GT(walked, 40);
}

// Power-ups come every few hundred metres: ten minutes of play meet each of the five
// kinds and the upgrade medals several times, never long without one.
TEST_F(BotTest, TenMinutesMeetEveryPowerUpAndMedalSeveralTimes) {
    // A fixed seed makes the long run repeatable, so the counts below do not vary by chance from
    // one run to the next.
    engine::Random::Seed(7);
    std::map<std::string, int> taken;
    std::vector<float> powerAt;
    const std::set<std::string> powers = {"shield", "magnet", "plane", "doubleCoin", "doubleScore"};
    // The hook sits on a shared object but refers to locals of this test, so it may only fire
    // while this body is running.
    RunLinks::Get().pickupEvent = [&](const char* kind, float) {
        taken[kind]++;
        // Each pickup is counted by kind, but only the five power-ups record a distance; coins or
        // medals would shorten the gaps measured below.
        if (powers.count(kind)) powerAt.push_back(gd().m_RunDistance);
    };
    Build(true);
    SkipOpening();
    auto& bot = TrackWorld::AddBot(track);
    // With revives taken automatically, a death does not end the ten minutes.
    bot.autoRevive = true;
    Frames(60 * 60 * 10);
    std::ostringstream seen;
    for (auto& [k, n] : taken) seen << k << " " << n << "; ";
    // Indexing the map gives 0 for a kind that was never taken, so a missing power-up fails here.
    // The text in seen was built before, so it lists only what was really met.
    for (const auto& kind : powers) EXPECT_GE(taken[kind], 3) << kind << " in ten minutes: " << seen.str();
    const int medals = taken["shieldMedal"] + taken["magnetMedal"] + taken["planeMedal"] + taken["doubleCoinMedal"];
    EXPECT_GE(medals, 8) << seen.str();
    // Must stop the test when it fails, since front() below needs at least one entry.
    ASSERT_GE(powerAt.size(), 20u) << seen.str();
    // Starts with the stretch before the first power-up, then takes the widest gap. Pickups at
    // 300, 900 and 1100 m give 300, 600 and 200, so 600.
    float longest = powerAt.front();
    for (size_t i = 1; i < powerAt.size(); ++i) longest = std::max(longest, powerAt[i] - powerAt[i - 1]);
    EXPECT_LT(longest, 800.f) << "metres without a power-up";
    EXPECT_GT(gd().m_RunDistance / static_cast<float>(powerAt.size()), 100.f) << "not one at every step either";
}

TEST_F(BotTest, LongRunWithRevivesStaysBounded) {
    Build(true);
    SkipOpening();
    auto& bot = TrackWorld::AddBot(track);
    auto& pool = engine::Pools::Get("GameItemPool");
    size_t instancesAfterWarmup = 0;
    bot.autoRevive = true;  // no revive panel here: the bot takes the revive itself
    size_t printed = 0, dbgD = 0;
    int dbgR = 0;
    // The warm count is taken at frame 3600, so the run has to last longer than one minute. With a
    // value of 1 the last frame is 3599 and the count would stay 0.
    const int minutes = std::getenv("TAVRIN_SOAK_MINUTES") ? std::atoi(std::getenv("TAVRIN_SOAK_MINUTES")) : 2;
    for (int f = 0; f < 60 * 60 * minutes; ++f) {
        // some noise on top of the bot, through the same input path
        if (!std::getenv("TAVRIN_BOT_ONLY") && engine::Random::Range(0, 400) == 0) bot.enabledPlay = !bot.enabledPlay;
        // Random swipes come only while the bot is switched off and the run is not paused, so the
        // two never steer at once. With TAVRIN_BOT_ONLY set the bot is never switched off and this
        // branch stays idle.
        if (!bot.enabledPlay && !gd().pauseRun && engine::Random::Range(0, 30) == 0) {
            static constexpr engine::SwipeDirection dirs[] = {engine::SwipeDirection::Left, engine::SwipeDirection::Right,
                                                              engine::SwipeDirection::Up, engine::SwipeDirection::Down};
            // Indexing the four directions relies on Range leaving out its upper bound.
            bot.Swipe(dirs[engine::Random::Range(0, 4)]);
        }
        Frames(1);
        // The hero stays dead for several frames, so the number of deaths already printed is
        // remembered to report each one once.
        if (pc().playerState == PlayerState_Dead && std::getenv("TAVRIN_BOT_DEBUG") && bot.enabledPlay &&
            deaths.size() > printed) {
            printed = deaths.size();
            printf("death %d at %.0f m tier %d: %s\n   swipes%s\n", deaths.back(), gd().m_RunDistance,
                   gd().roadDifficulty, Scene().c_str(), bot.history.data());
        }
        if (std::getenv("TAVRIN_BOT_DEBUG2") && (deaths.size() != dbgD || bot.revives != dbgR)) {
            dbgD = deaths.size();
            dbgR = bot.revives;
            printf("f %d deaths %zu revives %d state %d pause %d z %.1f\n", f, dbgD, dbgR, pc().playerState, gd().pauseRun,
                   pc().transform().localPosition().z);
        }
        // Items in use plus items waiting make up the pool's total, which does not change when an
        // item merely moves from one side to the other. Only new instances raise it.
        if (f == 60 * 60) instancesAfterWarmup = pool.spawnedCount() + pool.despawnedCount();
        // Checked in each frame, so the test stops at the moment a list outgrows its limit, not
        // minutes later.
        ASSERT_LE(road().RoadList.size(), 7u);
        ASSERT_LE(items().RoadItemsList.size(), 400u);
    }
    EXPECT_GT(gd().m_RunDistance, 300.f);
    EXPECT_LE(pool.spawnedCount() + pool.despawnedCount(), instancesAfterWarmup + 60)
        << "the pool stops growing once warm";
    EXPECT_GT(bot.revives, 0) << "the random swipes crash now and then";
    // Each death is answered by one revive, except one the hero is still lying in when the time
    // runs out: 5 deaths give 5 revives if he is running and 4 if he is dead.
    EXPECT_EQ(static_cast<size_t>(bot.revives), deaths.size() - (pc().playerState == PlayerState_Dead ? 1 : 0));
    EXPECT_GT(gd().m_GetCoin, 50.f);
}

} // namespace

namespace {

// The bot keeps what each item is between looks; whatever the list does meanwhile, a look
// must read the road as a bot that never looked before.
TEST_F(BotTest, LookAfterTheListChangesMatchesAFirstLook) {
    Build();
    SkipOpening();
    auto& bot = TrackWorld::AddBot(track);
    // The bot must not swipe here; only its Look is under test, and no frame runs between the
    // edits.
    bot.enabledPlay = false;
    items().RemoveAllItmes();
    const float z = pc().transform().localPosition().z;
    // The four items are placed out of road order, at 6, 8, 10 and 3 ahead, so a look cannot get
    // by on the order of the list.
    Place("Crate_1", Vec3(-2, 0.8f, z + 6));
    Place("CoinRow", Vec3(0, 0.8f, z + 8));
    Place("Hurdle_1", Vec3(2, 0.8f, z + 10));
    Place("CoinRow", Vec3(-2, 0.8f, z + 3));
    auto& list = items().RoadItemsList;
    auto swapEnds = [&] { std::swap(list.front(), list.back()); };
    // Only the list entry goes; the object itself is not destroyed, so something remembered about
    // it could still be used by mistake.
    auto dropSecond = [&] { list.erase(list.begin() + 1); };
    auto addCrate = [&] { Place("Crate_1", Vec3(0, 0.8f, z + 12)); };
    auto coinToFront = [&] { list.insert(list.begin(), &Place("CoinRow", Vec3(2, 0.8f, z + 4)).transform()); list.pop_back(); };
    auto reverse = [&] { std::reverse(list.begin(), list.end()); };
    auto nothing = [] {};
    // The edits build on one another in this order. The "again" steps change nothing, which covers
    // a look that can rely wholly on what was kept.
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"as placed", nothing}, {"again", nothing},         {"ends swapped", swapEnds},     {"second dropped", dropSecond},
        {"one added", addCrate}, {"coins put first", coinToFront}, {"reversed", reverse}, {"again", nothing},
    };
    // Turning the lanes into text compares all five fields at once, and a failure prints both
    // readings side by side.
    auto text = [](const std::array<AutoPlayer::LaneView, 3>& lanes) {
        std::ostringstream s;
        for (const auto& l : lanes)
            s << l.blockAt << "/" << l.actAt << "/" << l.actEnd << "/" << static_cast<int>(l.act) << "/" << l.coinAt
              << " ";
        return s.str();
    };
    for (const auto& [what, edit] : edits) {
        edit();
        AutoPlayer first;  // never looked, never attached
        const std::string want = text(first.Look());
        EXPECT_EQ(text(bot.Look()), want) << what;
        // Guards against an empty success: two looks that both saw nothing would also match.
        EXPECT_NE(want, text(std::array<AutoPlayer::LaneView, 3>{})) << what << ": the road ahead is not empty";
    }
}

TEST_F(BotTest, TakesTheRunTutorialStepsThroughTheSameInput) {
    Build();
    SkipOpening();
    auto& bot = TrackWorld::AddBot(track);
    // a step that only the down swipe (guide id 5) ends, freezing the run meanwhile
    bool showing = true;
    std::vector<int> seen;
    // The two links play the part of the tutorial: one says whether a step is showing, the other
    // receives the swipes. Direction 5 clears the flag that the first one reports.
    RunLinks::Get().guideInShow = [&] { return showing; };
    RunLinks::Get().guideTouchMove = [&](int dir) {
        seen.push_back(dir);
        if (dir == 5) showing = false;
    };
    gd().pauseRun = true;
    // Gives the bot up to 600 frames, 10 s, and stops as soon as the step has ended, which is why
    // the last recorded swipe must be the 5.
    for (int f = 0; f < 600 && showing; ++f) Frames(1);
    EXPECT_FALSE(showing);
    EXPECT_GE(seen.size(), 2u) << "other swipes were tried first";
    EXPECT_EQ(seen.back(), 5);
    EXPECT_GT(bot.swipes, 1);
}

} // namespace
