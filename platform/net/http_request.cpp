/*
 * Runs one HTTP GET through a libcurl loaded at run time. Get starts a worker that blocks in
 * easy_perform, fills an HttpResult there and hands it to the main thread by MainThread::Post,
 * where the callback runs. The handle, the worker and the posted task share ownership of two
 * atomic flags, so none of them needs the others to stay alive. Cancelling sets one flag, which
 * Progress reads during the transfer.
 */
#include "platform/net/http_request.h"

#include <mutex>

#include <curl/curl.h>

#include "platform/core/main_thread.h"
#include "platform/core/shared_library.h"

namespace engine {

namespace {

// libcurl is opened at the first request: most launches never make one
struct Curl {
    // Must stay the first member: the initializers below run in declaration order and look their
    // symbols up in it.
    SharedLibrary lib{"libcurl.so.4"};
    decltype(&curl_global_init) global_init = lib.Get<decltype(curl_global_init)>("curl_global_init");
    decltype(&curl_easy_init) easy_init = lib.Get<decltype(curl_easy_init)>("curl_easy_init");
    decltype(&curl_easy_setopt) easy_setopt = lib.Get<decltype(curl_easy_setopt)>("curl_easy_setopt");
    decltype(&curl_easy_perform) easy_perform = lib.Get<decltype(curl_easy_perform)>("curl_easy_perform");
    decltype(&curl_easy_getinfo) easy_getinfo = lib.Get<decltype(curl_easy_getinfo)>("curl_easy_getinfo");
    decltype(&curl_easy_cleanup) easy_cleanup = lib.Get<decltype(curl_easy_cleanup)>("curl_easy_cleanup");
    decltype(&curl_easy_strerror) easy_strerror = lib.Get<decltype(curl_easy_strerror)>("curl_easy_strerror");
    Curl() {
        if (lib.ok()) global_init(CURL_GLOBAL_DEFAULT);
    }
};

const Curl& TheCurl() {
    static Curl* c = new Curl;  // never closed: transfers may end during exit
    return *c;
}

// Gathers the body chunk by chunk. curl fails a transfer when this returns another count than it
// was given, so the 0 ends it. With 1,048,000 bytes held, a chunk of 1,000 would pass 1,048,576
// and is refused; what was gathered before stays in the body.
size_t Collect(char* data, size_t size, size_t n, void* user) {
    auto* body = static_cast<std::string*>(user);
    // small answers only; a runaway body is cut off as a failure
    if (body->size() + size * n > (1u << 20)) return 0;
    body->append(data, size * n);
    return size * n;
}

// A non-zero return makes curl abort, which is how a cancel reaches a worker blocked in
// easy_perform.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

} // namespace

std::unique_ptr<HttpRequest> HttpRequest::Get(const std::string& url, float timeoutSeconds, Callback onDone) {
    // Loads the library and runs its global init on the calling thread, before this request's
    // worker starts.
    TheCurl();
    std::unique_ptr<HttpRequest> req(new HttpRequest());
    req->shared_ = std::make_shared<Shared>();
    auto shared = req->shared_;
    long timeoutMs = static_cast<long>(timeoutSeconds * 1000.f);
    // curl reads a timeout of 0 as no limit, so 0.0004 s, which truncates to 0 ms, becomes 1 ms.
    if (timeoutMs < 1) timeoutMs = 1;
    req->worker_ = std::thread([shared, url, timeoutMs, onDone = std::move(onDone)]() mutable {
        HttpResult r;
        const Curl& curl = TheCurl();
        CURL* c = curl.lib.ok() ? curl.easy_init() : nullptr;
        if (c) {
            curl.easy_setopt(c, CURLOPT_URL, url.c_str());
            curl.easy_setopt(c, CURLOPT_HTTPGET, 1L);
            curl.easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
            curl.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
            // Keeps curl from using signals for its timeouts, which do not mix with worker
            // threads.
            curl.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
            // A redirect is not followed: a 301 ends below as the error "HTTP status 301".
            curl.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
            curl.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
            curl.easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
            curl.easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
            // Without this curl never calls the progress function, and a cancel would go unnoticed
            // until the transfer ended.
            curl.easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
            curl.easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
            curl.easy_setopt(c, CURLOPT_XFERINFODATA, &shared->cancelled);
            CURLcode code = curl.easy_perform(c);
            // Read even after a failure: a time-out in mid-body can leave status 200 with ok
            // false.
            curl.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
            if (code != CURLE_OK) {
                r.error = curl.easy_strerror(code);
            } else if (r.status < 200 || r.status >= 300) {
                r.error = "HTTP status " + std::to_string(r.status);
            } else {
                r.ok = true;
            }
            curl.easy_cleanup(c);
        } else {
            r.error = curl.lib.ok() ? "cannot start a transfer" : "no web client (" + curl.lib.error() + ")";
        }
        shared->finished = true;
        if (shared->cancelled) return;
        // The flag is tested again inside the task, because a cancel can come while it waits in
        // the queue.
        MainThread::Post([shared, r = std::move(r), onDone = std::move(onDone)] {
            if (!shared->cancelled && onDone) onDone(r);
        });
    });
    return req;
}

void HttpRequest::Cancel() {
    if (shared_) shared_->cancelled = true;
}

// Cancelling first keeps the join short; otherwise it could last as long as the timeout.
HttpRequest::~HttpRequest() {
    Cancel();
    if (worker_.joinable()) worker_.join();
}

} // namespace engine
