// The time service against a loopback server: good stamps, junk, errors, slow answers
// and reset connections; every answer is applied on the main thread between frames.

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/time/time.h"
#include "rewards/time_server.h"
#include "tests/rewards/rewards_fixture.h"
#include "tests/support/loopback_server.h"

namespace tavrin::testing {
namespace {

constexpr long long kStamp = 1709640000123LL;  // 2024-03-05 12:00:00.123 UTC

// The time service: good stamps, junk, errors and slow answers, by `mode`.
class StampServer {
public:
    std::string host() const { return server_.host(); }
    std::string mode = "good";
    std::atomic<int> hits{0};
    std::string lastQuery;

private:
    // Declared last, so it is built after the fields its handler uses and destroyed before them.
    LoopbackServer server_{{{"/rest/api3.do", [this](const httplib::Request& req, httplib::Response& r) {
                                 ++hits;
                                 lastQuery = req.get_param_value("api");
                                 std::string m = mode;
                                 if (m == "good")
                                     r.set_content(R"({"api":"mtop.common.getTimestamp","v":"*","ret":["SUCCESS::ok"],"data":{"t":")" +
                                                       std::to_string(kStamp) + "\"}}",
                                                   "application/json");
                                 else if (m == "junk") r.set_content(R"({"data":{"t":"soon"}})", "application/json");
                                 else if (m == "error") r.status = 500;
                                 else if (m == "slow") {
                                     // Far longer than the 0.5 s timeout the retry test sets, so
                                     // the client gives up before this answer comes.
                                     server_.Hold(std::chrono::seconds(20));
                                     r.set_content("{\"t\":\"1\"}", "application/json");
                                 }
                             }}}};
};

class TimeServerTest : public RewardsTest {
protected:
    // The static address is set before the component is added, so the component never starts with
    // the address of an earlier test. An empty host gives an empty address, the case in which
    // nothing is requested.
    TimeServer& Make(const std::string& host) {
        TimeServer::configPath = TimeServer::AddressOf(host);
        auto& go = engine::GameObject::Create("TimeServer");
        return go.AddComponent<TimeServer>();
    }
    // Frames of 1/60 s until `done`, with a bound on the wall clock for the loaded machine;
    // the game clock moves only by the frames run.
    template <class F> bool FramesUntil(F done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < until) {
            Frames(1);
            // The sleep gives the server real time to answer; without it many frames of game time
            // could pass during one request.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more after the loop, so a condition met by the very last frame still counts.
        return done();
    }
};

TEST_F(TimeServerTest, WithoutAHostNothingIsRequested) {
    auto& ts = Make("");
    // 600 frames are 10 s of game time, twice the retry delay, so a late first attempt would show
    // up as well.
    Frames(600);
    EXPECT_EQ(ts.attempts(), 0);
    EXPECT_FALSE(ts.inProgress());
    EXPECT_FALSE(ts.isSync());
}

TEST_F(TimeServerTest, AGoodStampSynchronisesWithTheServerTimeInLocalTime) {
    StampServer server;
    auto& ts = Make(server.host());
    ASSERT_TRUE(FramesUntil([&] { return ts.isSync(); }));
    EXPECT_EQ(server.lastQuery, "mtop.common.getTimestamp");
    // The expected value goes through the same conversion, so the check holds in whatever time
    // zone the machine uses.
    EXPECT_EQ(ts.timeStamp(), TimeServer::UnixTimeStampToDateTime(static_cast<double>(kStamp)));
    EXPECT_EQ(ts.timeStamp().Millisecond(), 123);
    EXPECT_FALSE(ts.inProgress());
    // a refresh (the game paused or resumed) starts over from the local clock
    ts.OnApplicationPause(true);
    // No frame has run since the pause call, so the flag must drop inside the call itself.
    EXPECT_FALSE(ts.isSync());
    ASSERT_TRUE(FramesUntil([&] { return ts.isSync(); }));
    // One request for each synchronisation; a higher count would mean the service keeps asking
    // after it has its answer.
    EXPECT_EQ(server.hits.load(), 2);
}

// Every failure is retried 5 s of game time later, and isSync stays false meanwhile.
TEST_F(TimeServerTest, JunkErrorsSlowAnswersAndResetsAreRetriedFiveSecondsLater) {
    // The timeout is static; the fixture's TearDown puts the default back.
    TimeServer::timeoutSeconds = 0.5f;
    StampServer server;
    ResetServer reset;
    for (std::string mode : {"junk", "error", "slow", "reset"}) {
        SCOPED_TRACE(mode);
        server.mode = mode;
        engine::Application::Get().ResetScene("Test");
        auto& ts = Make(mode == "reset" ? reset.host() : server.host());
        // Waiting for the answer as well as the attempt makes failedAt the moment the failure was
        // handled, not the moment the request left.
        ASSERT_TRUE(FramesUntil([&] { return ts.attempts() == 1 && ts.answered(); }));
        EXPECT_FALSE(ts.isSync());
        EXPECT_TRUE(ts.inProgress()) << "waiting for the next attempt";
        const double failedAt = engine::Time::unscaledTime;
        ASSERT_TRUE(FramesUntil([&] { return ts.attempts() == 2; }));
        // The tolerance of 0.05 s is three frames of 1/60 s.
        EXPECT_NEAR(engine::Time::unscaledTime - failedAt, TimeServer::kRetrySeconds, 0.05);
        EXPECT_FALSE(ts.isSync());
        // the service mends itself: the next attempt succeeds
        server.mode = "good";
        // Changing the mode does not affect the reset server, so no success can be awaited here.
        // This mode is last in the list, and the break skips no other case.
        if (mode == "reset") break;
        ASSERT_TRUE(FramesUntil([&] { return ts.isSync(); }));
    }
    // Shows that the reset case did reach its server and did not fail for some other reason.
    EXPECT_GE(reset.accepted.load(), 1);
}

// Rounding comes before the split into fields, so 59.6 becomes 60 and carries to 00:01:00. Halves
// go to the even second: 0.5 gives 0 and 1.5 gives 2. Hours do not wrap at 24, as 90000 s reads
// 25:00:00, and negative input reads as zero.
TEST(TimeServerText, SecondToHourRoundsHalvesToEvenAndCarriesHours) {
    struct Case {
        float sec;
        const char* text;
    } cases[] = {{59.6f, "00:01:00"}, {3599, "00:59:59"}, {3600, "01:00:00"}, {3725, "01:02:05"},
                 {0.5f, "00:00:00"},  {1.5f, "00:00:02"}, {0, "00:00:00"},     {-3, "00:00:00"},
                 {90000, "25:00:00"}};
    for (auto& c : cases) EXPECT_EQ(TimeServer::SecondToHour(c.sec), c.text) << c.sec;
}

// The number may be quoted or bare. Words, an empty value, a negative number and one too long for
// a 64-bit integer give no stamp at all instead of a wrong one.
TEST(TimeServerText, TheStampIsTheLastValueOfTheAnswer) {
    struct Case {
        const char* body;
        std::optional<long long> ms;
    } cases[] = {
        {R"({"data":{"t":"1709640000123"}})", 1709640000123LL},
        {R"({"t":1709640000123})", 1709640000123LL},
        {R"({"data":{"t":"soon"}})", std::nullopt},
        {R"({"data":{"t":""}})", std::nullopt},
        {"<html>busy</html>", std::nullopt},
        {R"({"t":"-5"})", std::nullopt},
        {R"({"t":"17096400001239999999999"})", std::nullopt},
    };
    for (auto& c : cases) EXPECT_EQ(TimeServer::ParseStamp(c.body), c.ms) << c.body;
}

TEST(TimeServerText, AddressesOfTheHostSetting) {
    EXPECT_EQ(TimeServer::AddressOf(""), "");
    EXPECT_EQ(TimeServer::AddressOf("  "), "");
    EXPECT_EQ(TimeServer::AddressOf("127.0.0.1:8080"), "http://127.0.0.1:8080/rest/api3.do?api=mtop.common.getTimestamp");
    EXPECT_EQ(TimeServer::AddressOf("https://time.local/"), "https://time.local/rest/api3.do?api=mtop.common.getTimestamp");
}

} // namespace
} // namespace tavrin::testing
