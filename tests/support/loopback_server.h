#pragma once
// Servers on 127.0.0.1 and an ephemeral port for the web time service's tests and bench:
// LoopbackServer answers GET routes with cpp-httplib (a handler may hold its answer until
// the server goes, for slow answers); ResetServer resets every connection it accepts.
// Header only: the program that includes it links cpp-httplib.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

namespace tavrin::testing {

class LoopbackServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    explicit LoopbackServer(const std::map<std::string, Handler>& routes) {
        for (auto& [path, h] : routes) server_.Get(path, h);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        {
            std::lock_guard lock(m_);
            closing_ = true;
        }
        cv_.notify_all();
        server_.stop();
        thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // In a handler: waits until the server goes down, at most `limit`.
    void Hold(std::chrono::seconds limit) {
        std::unique_lock lock(m_);
        cv_.wait_for(lock, limit, [this] { return closing_; });
    }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string Url(const char* path) const { return "http://" + host() + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex m_;
    std::condition_variable cv_;
    bool closing_ = false;
};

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
        listen(fd_, 16);
        thread_ = std::thread([this] {
            for (;;) {
                int c = accept(fd_, nullptr, nullptr);
                if (c < 0) return;
                ++accepted;
                linger l{1, 0};  // close with a reset, not a goodbye
                setsockopt(c, SOL_SOCKET, SO_LINGER, &l, sizeof l);
                close(c);
            }
        });
    }
    ~ResetServer() {
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    ResetServer(const ResetServer&) = delete;
    ResetServer& operator=(const ResetServer&) = delete;
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    std::atomic<int> accepted{0};

private:
    int fd_ = -1, port_ = 0;
    std::thread thread_;
};

} // namespace tavrin::testing
