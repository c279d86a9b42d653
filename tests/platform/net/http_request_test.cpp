// One GET on a worker thread against a loopback server; answers arrive through the
// main-thread dispatcher only.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/core/main_thread.h"
#include "platform/net/http_request.h"
#include "tests/support/loopback_server.h"

namespace engine {
namespace {

using tavrin::testing::LoopbackServer;

// /ok, /error and a /slow answer held until the server goes
struct Routes {
    LoopbackServer server{{
        {"/ok", [](const httplib::Request&, httplib::Response& r) { r.set_content("hello", "text/plain"); }},
        {"/error", [](const httplib::Request&, httplib::Response& r) { r.status = 503; }},
        {"/slow", [this](const httplib::Request&, httplib::Response& r) {
             server.Hold(std::chrono::seconds(20));
             r.set_content("late", "text/plain");
         }},
    }};
    std::string Url(const char* path) const { return server.Url(path); }
};

// Drains the dispatcher until `done` or a generous bound passes (the machine is loaded).
template <class F> bool DrainUntil(F done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!done() && std::chrono::steady_clock::now() < until) {
        MainThread::Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

TEST(HttpRequest, AnswersOkErrorsAndTimeOutsComeBackOnTheDrainingThread) {
    Routes server;
    struct Case {
        const char* path;
        float timeout;
        bool ok;
        long status;
        const char* body;
    } cases[] = {
        {"/ok", 5.f, true, 200, "hello"},
        {"/error", 5.f, false, 503, ""},
        {"/slow", 0.3f, false, 0, nullptr},  // the time-out ends it, whatever the server does
    };
    for (auto& c : cases) {
        std::optional<HttpResult> got;
        std::thread::id ranOn;
        auto req = HttpRequest::Get(server.Url(c.path), c.timeout, [&](const HttpResult& r) {
            got = r;
            ranOn = std::this_thread::get_id();
        });
        ASSERT_TRUE(DrainUntil([&] { return got.has_value(); })) << c.path;
        EXPECT_EQ(ranOn, std::this_thread::get_id()) << c.path;
        EXPECT_EQ(got->ok, c.ok) << c.path;
        if (c.body) {
            EXPECT_EQ(got->status, c.status) << c.path;
            EXPECT_EQ(got->body, c.body) << c.path;
        }
        if (!c.ok) {
            EXPECT_FALSE(got->error.empty()) << c.path;
        }
    }
}

TEST(HttpRequest, AnAddressThatNeverAnswersFailsWithinItsTimeOut) {
    // a port that was just free: bind, learn it, close
    httplib::Server probe;
    int port = probe.bind_to_any_port("127.0.0.1");
    probe.stop();
    std::optional<HttpResult> got;
    auto req = HttpRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/", 1.f, [&](const HttpResult& r) { got = r; });
    ASSERT_TRUE(DrainUntil([&] { return got.has_value(); }));
    EXPECT_FALSE(got->ok);
}

TEST(HttpRequest, ADroppedRequestNeverCallsBack) {
    Routes server;
    bool called = false;
    {
        auto req = HttpRequest::Get(server.Url("/slow"), 10.f, [&](const HttpResult&) { called = true; });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }  // dropped mid-transfer: aborted and joined
    for (int i = 0; i < 20; ++i) MainThread::Drain();
    EXPECT_FALSE(called);
}

} // namespace
} // namespace engine
