#pragma once
// The reward timers' clock, and a time stamp fetched from a web time service.
// Now is the device's local clock (or the `--now` clock); the fetched stamp is kept
// and shown (timeStamp, isSync) but no timer reads it. The fetch runs on a worker
// thread; its answer is applied on the main thread, so no frame waits on the network.
#include <memory>
#include <string>

#include "foundation/date_time.h"
#include "platform/core/behaviour.h"

namespace engine {
class HttpRequest;
struct HttpResult;
} // namespace engine

namespace tavrin {

class TimeServer : public engine::Behaviour {
public:
    // The time service's address, from the preference "TimeServiceHost" (a host, or a full
    // address). Empty, as it is unless the player sets it: no request is ever made.
    static inline std::string configPath;
    static constexpr const char* kHostPref = "TimeServiceHost";
    static constexpr const char* kPath = "/rest/api3.do?api=mtop.common.getTimestamp";
    // A request that has not finished by then counts as failed, so one stuck answer
    // cannot hold back every later refresh.
    static constexpr float kTimeoutSeconds = 10.f;
    static constexpr float kRetrySeconds = 5.f;
    static inline float timeoutSeconds = kTimeoutSeconds;  // tests shorten it

    static TimeServer* instance() { return m_instance; }
    // The address of a host setting: "" stays "", "host[:port]" gets http:// and the path.
    static std::string AddressOf(const std::string& host);

    static DateTime Now() { return DateTime::Now(); }
    DateTime timeStamp() const { return m_timeStamp; }
    bool isSync() const { return m_isSync; }
    bool inProgress() const { return m_synchronizeInProgress; }
    int attempts() const { return attempts_; }
    // the answer of the last attempt has been handled
    bool answered() const { return answered_; }

    TimeServer();
    ~TimeServer() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void Refresh();
    void SyncLocalTime();
    void SyncServerTime(float delayTime = 0);
    void GET(const std::string& url, float delayTime = 0);
    void HandleServerTimeStamp(DateTime newTimeStamp, long long unixTimeStampL);
    void RefreshOnFail();

    // The answer of one request (main thread).
    void OnAnswer(const engine::HttpResult& result);
    // The Unix milliseconds in a response: the last ":"-separated value once every "}" and
    // '"' is removed; nothing when it is not a number.
    static std::optional<long long> ParseStamp(const std::string& body);

    static DateTime UnixTimeStampToDateTime(double unixTimeStampMs);
    // Clock text "hh:mm:ss" of a count of seconds (rounded, halves to even).
    static std::string SecondToHour(float sec);
    static long long PassedSeconds(const DateTime& from, const DateTime& to);

private:
    static inline TimeServer* m_instance = nullptr;
    DateTime m_timeStamp;
    DateTime m_localTimeStamp;
    bool m_isSync = false;
    bool m_synchronizeInProgress = false;
    // a request waiting for its start (the retry delay), on the unscaled clock
    bool waiting_ = false;
    double startAt_ = 0;
    std::string url_;
    std::unique_ptr<engine::HttpRequest> request_;
    int attempts_ = 0;
    bool answered_ = false;
};

} // namespace tavrin
