/*
 * Fetches a millisecond time stamp over HTTP, keeps it beside the local time of its arrival, and
 * supplies the arithmetic for countdown texts. Refresh falls back to local time and queues a
 * request; Update starts it once its delay has run out, and OnAnswer either stores the parsed
 * stamp or queues another attempt. From queuing to a stored stamp m_synchronizeInProgress stays
 * set, apart from a moment in the retry path, so a Refresh in between does nothing. A queued
 * request starts nowhere but in Update.
 */
#include "rewards/time_server.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "foundation/text_parse.h"
#include "platform/content/prefs.h"
#include "platform/core/log.h"
#include "platform/net/http_request.h"
#include "platform/time/time.h"

namespace tavrin {

std::string TimeServer::AddressOf(const std::string& host) {
    std::string h(TrimView(host));
    if (h.empty()) return {};
    if (h.find("://") == std::string::npos) h = "http://" + h;
    if (h.find("/rest/") == std::string::npos) {
        while (!h.empty() && h.back() == '/') h.pop_back();
        h += kPath;
    }
    return h;
}

TimeServer::TimeServer() = default;
TimeServer::~TimeServer() = default;

void TimeServer::Awake() {
    m_instance = this;
    if (configPath.empty()) configPath = AddressOf(engine::Prefs::GetString(kHostPref));
    Refresh();
}

void TimeServer::OnDestroy() {
    if (m_instance == this) m_instance = nullptr;
    request_.reset();  // aborts a running transfer; its answer is dropped
}

void TimeServer::OnApplicationPause(bool) { Refresh(); }

void TimeServer::Refresh() {
    if (m_synchronizeInProgress) return;
    SyncLocalTime();
    SyncServerTime(0);
}

// Until an answer arrives, timeStamp reports local time, and m_isSync tells the two cases apart.
// Clearing it also lets SyncServerTime past its first check.
void TimeServer::SyncLocalTime() {
    m_timeStamp = m_localTimeStamp = Now();
    m_isSync = false;
}

void TimeServer::SyncServerTime(float delayTime) {
    if (m_isSync || m_synchronizeInProgress) return;
    if (configPath.empty()) return;  // no host set: nothing leaves the machine
    m_synchronizeInProgress = true;
    GET(configPath, delayTime);
}

void TimeServer::GET(const std::string& url, float delayTime) {
    url_ = url;
    waiting_ = true;
    startAt_ = engine::Time::unscaledTime + delayTime;
}

void TimeServer::Update() {
    if (!waiting_ || engine::Time::unscaledTime < startAt_) return;
    // Cleared before the request starts, so that a retry queued by its answer is not wiped out.
    waiting_ = false;
    ++attempts_;
    answered_ = false;
    request_ = engine::HttpRequest::Get(url_, timeoutSeconds, [this](const engine::HttpResult& r) { OnAnswer(r); });
}

void TimeServer::OnAnswer(const engine::HttpResult& result) {
    answered_ = true;
    if (!result.ok) {
        engine::LogLine(engine::LogLevel::Info) << "time service: " << result.error << "; trying again in 5 s";
        RefreshOnFail();
        return;
    }
    auto ms = ParseStamp(result.body);
    if (!ms) {
        engine::LogLine(engine::LogLevel::Info) << "time service: the answer holds no time stamp; trying again in 5 s";
        RefreshOnFail();
        return;
    }
    HandleServerTimeStamp(UnixTimeStampToDateTime(static_cast<double>(*ms)), *ms);
}

// For example, {"t":"1700000000123"} is stripped to {t:1700000000123, and the part after the last
// colon is read as the number.
std::optional<long long> TimeServer::ParseStamp(const std::string& body) {
    std::string s;
    s.reserve(body.size());
    for (char c : body)
        if (c != '}' && c != '"') s += c;
    size_t colon = s.rfind(':');
    std::string last(TrimView(colon == std::string::npos ? std::string_view(s) : std::string_view(s).substr(colon + 1)));
    // Eighteen digits always fit in a long long, so the loop below cannot overflow.
    if (last.empty() || last.size() > 18) return std::nullopt;
    long long v = 0;
    for (char c : last) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

void TimeServer::HandleServerTimeStamp(DateTime newTimeStamp, long long) {
    m_timeStamp = newTimeStamp;
    m_synchronizeInProgress = false;
    m_localTimeStamp = Now();
    m_isSync = true;
    engine::LogLine(engine::LogLevel::Info) << "时间同步成功 server=" << m_timeStamp.ToString()
                                            << ", local=" << m_localTimeStamp.ToString();
}

void TimeServer::RefreshOnFail() {
    // Must come before SyncServerTime, which returns at once while the flag is set and would queue
    // no retry. Attempts have no upper limit.
    m_synchronizeInProgress = false;
    SyncServerTime(kRetrySeconds);
}

DateTime TimeServer::UnixTimeStampToDateTime(double unixTimeStampMs) {
    // Splits 1700000000123 into 1700000000 seconds and 123 ms, as localtime_r takes whole seconds.
    double secs = std::floor(unixTimeStampMs / 1000.0);
    int ms = static_cast<int>(unixTimeStampMs - secs * 1000.0);
    std::time_t t = static_cast<std::time_t>(secs);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return DateTime::MinValue();
    try {
        return DateTime::FromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                                   tm.tm_sec > 59 ? 59 : tm.tm_sec, ms < 0 ? 0 : (ms > 999 ? 999 : ms));
    } catch (const std::exception&) {
        return DateTime::MinValue();
    }
}

// Zero and negative input give "00:00:00", and hours do not wrap at 24. For example, 3725.5 rounds
// to 3726 and gives "01:02:06".
std::string TimeServer::SecondToHour(float sec) {
    double r = std::nearbyint(static_cast<double>(sec));  // the default rounding: halves to even
    long long value = r > 0 ? static_cast<long long>(r) : 0;
    long long h = 0, m = 0, s = value;
    if (s >= 60) {
        m = s / 60;
        s %= 60;
    }
    if (value >= 3600) {
        h = value / 3600;
        m = value / 60 % 60;
    }
    char buf[72];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", h, m, s);
    return buf;
}

// Truncates toward zero, so 1.9 s counts as 1; the result is negative when to lies well before
// from.
long long TimeServer::PassedSeconds(const DateTime& from, const DateTime& to) {
    return std::chrono::duration_cast<std::chrono::seconds>(to - from).count();
}

} // namespace tavrin
