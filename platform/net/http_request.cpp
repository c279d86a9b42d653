/*
 * Runs a blocking curl transfer on a worker thread and posts its result to the main thread.
 * Request, worker and posted callback share the flags through a shared_ptr, so a queued callback
 * can outlive the request object. Cancelling sets one flag, which is read during the transfer,
 * before posting and again before the callback runs.
 */
#include "platform/net/http_request.h"

#include <mutex>

#include <curl/curl.h>

#include "platform/core/main_thread.h"

namespace engine {

namespace {

void GlobalInit() {
    // Requests may start on several threads, but curl's global setup must run once, before the
    // first handle.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t Collect(char* data, size_t size, size_t n, void* user) {
    auto* body = static_cast<std::string*>(user);
    // small answers only; a runaway body is cut off as a failure
    if (body->size() + size * n > (1u << 20)) return 0;
    // Returning fewer bytes than offered makes curl fail the transfer. With 1,048,000 bytes held,
    // 600 more would pass the 1,048,576 limit, so they are refused.
    body->append(data, size * n);
    return size * n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero return makes curl abort the transfer.
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

} // namespace

std::unique_ptr<HttpRequest> HttpRequest::Get(const std::string& url, float timeoutSeconds, Callback onDone) {
    GlobalInit();
    std::unique_ptr<HttpRequest> req(new HttpRequest());
    req->shared_ = std::make_shared<Shared>();
    auto shared = req->shared_;
    long timeoutMs = static_cast<long>(timeoutSeconds * 1000.f);
    // Zero would mean no time limit to curl, so 0.0004 seconds, truncated to 0 ms, becomes 1 ms.
    if (timeoutMs < 1) timeoutMs = 1;
    req->worker_ = std::thread([shared, url, timeoutMs, onDone = std::move(onDone)]() mutable {
        HttpResult r;
        if (CURL* c = curl_easy_init()) {
            curl_easy_setopt(c, CURLOPT_URL, url.c_str());
            curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
            curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
            curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
            // Keeps curl from using signals for time-outs, which is unsafe with several threads.
            curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
            // Redirects are not followed, so a 302 ends as a failure with its status kept.
            curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
            curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
            curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
            curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
            curl_easy_setopt(c, CURLOPT_XFERINFODATA, &shared->cancelled);
            CURLcode code = curl_easy_perform(c);
            curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
            if (code != CURLE_OK) {
                r.error = curl_easy_strerror(code);
            } else if (r.status < 200 || r.status >= 300) {
                r.error = "HTTP status " + std::to_string(r.status);
            } else {
                r.ok = true;
            }
            curl_easy_cleanup(c);
        } else {
            r.error = "cannot start a transfer";
        }
        shared->finished = true;
        if (shared->cancelled) return;
        MainThread::Post([shared, r = std::move(r), onDone = std::move(onDone)] {
            // Checked again because Cancel may come while the result waits in the queue.
            if (!shared->cancelled && onDone) onDone(r);
        });
    });
    return req;
}

void HttpRequest::Cancel() {
    if (shared_) shared_->cancelled = true;
}

HttpRequest::~HttpRequest() {
    // Cancelling before the join keeps the destructor from waiting out the full time-out.
    Cancel();
    if (worker_.joinable()) worker_.join();
}

} // namespace engine
