#pragma once
// One HTTP GET on a worker thread. The answer comes back on the main thread through
// MainThread::Post, so callers never wait and never see another thread's data.
//
//   auto req = HttpRequest::Get("http://host/path?q=1", 10.f, [](const HttpResult& r) { ... });
//   // dropping `req` (or Cancel) aborts the transfer and the callback never runs
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace engine {

struct HttpResult {
    bool ok = false;          // a transfer that completed with a 2xx status
    long status = 0;          // HTTP status, 0 when none came
    std::string body;
    std::string error;        // why it failed (time-out, connection refused, status ...)
};

class HttpRequest {
public:
    using Callback = std::function<void(const HttpResult&)>;

    // Starts the request at once; `timeoutSeconds` bounds the whole transfer.
    static std::unique_ptr<HttpRequest> Get(const std::string& url, float timeoutSeconds, Callback onDone);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Aborts the transfer; the callback will not run. Returns quickly (the worker notices
    // the abort within curl's progress interval).
    void Cancel();
    // True once the worker has finished (its result may still wait in the dispatcher).
    bool finished() const { return shared_->finished.load(); }

private:
    struct Shared {
        std::atomic<bool> cancelled{false};
        std::atomic<bool> finished{false};
    };
    HttpRequest() = default;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

} // namespace engine
