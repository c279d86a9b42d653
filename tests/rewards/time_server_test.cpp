// The time service against a loopback server: good stamps, junk, errors, slow answers
// and reset connections; every answer is applied on the main thread between frames.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/core/game_object.h"
#include "platform/time/time.h"
#include "rewards/time_server.h"
#include "tests/rewards/rewards_fixture.h"

namespace tavrin::testing {
namespace {

constexpr long long kStamp = 1709640000123LL;  // 2024-03-05 12:00:00.123 UTC

class StampServer {
public:
    StampServer() {
        server_.Get("/rest/api3.do", [this](const httplib::Request& req, httplib::Response& r) {
            ++hits;
            lastQuery = req.get_param_value("api");
            std::string mode = this->mode;
            if (mode == "good")
                r.set_content(R"({"api":"mtop.common.getTimestamp","v":"*","ret":["SUCCESS::ok"],"data":{"t":")" +
                                  std::to_string(kStamp) + "\"}}",
                              "application/json");
            else if (mode == "junk") r.set_content(R"({"data":{"t":"soon"}})", "application/json");
            else if (mode == "error") r.status = 500;
            else if (mode == "slow") {
                std::unique_lock lock(m_);
                cv_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
                r.set_content("{\"t\":\"1\"}", "application/json");
            }
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~StampServer() {
        {
            std::lock_guard lock(m_);
            released_ = true;
        }
        cv_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string mode = "good";
    std::atomic<int> hits{0};
    std::string lastQuery;

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex m_;
    std::condition_variable cv_;
    bool released_ = false;
};

// Accepts connections and resets them at once.
class ResetServer {
public:
    ResetServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        listen(fd_, 8);
        thread_ = std::thread([this] {
            while (!stop_) {
                int c = accept(fd_, nullptr, nullptr);
                if (c < 0) return;
                ++accepted;
                linger l{1, 0};
                setsockopt(c, SOL_SOCKET, SO_LINGER, &l, sizeof l);
                close(c);
            }
        });
    }
    ~ResetServer() {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    std::atomic<int> accepted{0};

private:
    int fd_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class TimeServerTest : public RewardsTest {
protected:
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
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
};

TEST_F(TimeServerTest, WithoutAHostNothingIsRequested) {
    auto& ts = Make("");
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
    EXPECT_EQ(ts.timeStamp(), TimeServer::UnixTimeStampToDateTime(static_cast<double>(kStamp)));
    EXPECT_EQ(ts.timeStamp().Millisecond(), 123);
    EXPECT_FALSE(ts.inProgress());
    // a refresh (the game paused or resumed) starts over from the local clock
    ts.OnApplicationPause(true);
    EXPECT_FALSE(ts.isSync());
    ASSERT_TRUE(FramesUntil([&] { return ts.isSync(); }));
    EXPECT_EQ(server.hits.load(), 2);
}

// Every failure is retried 5 s of game time later, and isSync stays false meanwhile.
TEST_F(TimeServerTest, JunkErrorsSlowAnswersAndResetsAreRetriedFiveSecondsLater) {
    TimeServer::timeoutSeconds = 0.5f;
    StampServer server;
    ResetServer reset;
    for (std::string mode : {"junk", "error", "slow", "reset"}) {
        SCOPED_TRACE(mode);
        server.mode = mode;
        engine::Application::Get().ResetScene("Test");
        auto& ts = Make(mode == "reset" ? reset.host() : server.host());
        ASSERT_TRUE(FramesUntil([&] { return ts.attempts() == 1 && ts.answered(); }));
        EXPECT_FALSE(ts.isSync());
        EXPECT_TRUE(ts.inProgress()) << "waiting for the next attempt";
        const double failedAt = engine::Time::unscaledTime;
        ASSERT_TRUE(FramesUntil([&] { return ts.attempts() == 2; }));
        EXPECT_NEAR(engine::Time::unscaledTime - failedAt, TimeServer::kRetrySeconds, 0.05);
        EXPECT_FALSE(ts.isSync());
        // the service mends itself: the next attempt succeeds
        server.mode = "good";
        if (mode == "reset") break;
        ASSERT_TRUE(FramesUntil([&] { return ts.isSync(); }));
    }
    EXPECT_GE(reset.accepted.load(), 1);
}

TEST(TimeServerText, SecondToHourRoundsHalvesToEvenAndCarriesHours) {
    struct Case {
        float sec;
        const char* text;
    } cases[] = {{59.6f, "00:01:00"}, {3599, "00:59:59"}, {3600, "01:00:00"}, {3725, "01:02:05"},
                 {0.5f, "00:00:00"},  {1.5f, "00:00:02"}, {0, "00:00:00"},     {-3, "00:00:00"},
                 {90000, "25:00:00"}};
    for (auto& c : cases) EXPECT_EQ(TimeServer::SecondToHour(c.sec), c.text) << c.sec;
}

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
