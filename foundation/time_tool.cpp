#include "foundation/time_tool.h"

#include <cstdlib>
#include <ctime>

#include "foundation/text_parse.h"

namespace tavrin {

namespace {
// C#-style "D2": at least two digits, a minus sign in front for negative parts.
void Two(std::string& out, int64_t v) {
    if (v < 0) {
        out += '-';
        v = -v;
    }
    if (v < 10) out += '0';
    out += IntText(v);
}
} // namespace

std::string TimeTool::GetTimeStrByTimeSpan(TimeSpan ts) {
    const int64_t totalSeconds = std::chrono::duration_cast<std::chrono::seconds>(ts).count();
    std::string out;
    Two(out, totalSeconds / 3600 % 24);
    out += ':';
    Two(out, totalSeconds / 60 % 60);
    out += ':';
    Two(out, totalSeconds % 60);
    return out;
}

DateTime TimeTool::LocalEpoch() {
    std::time_t zero = 0;
    std::tm tm{};
    localtime_r(&zero, &tm);
    return DateTime::FromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

DateTime TimeTool::TimestampToDateTime(const std::string& timeStamp) {
    // The text with seven zeros appended, read as ticks: i.e. seconds.
    int64_t ticks = ParseInt64(timeStamp + "0000000");
    return LocalEpoch() + TimeSpan(ticks);
}

int64_t TimeTool::DateTimeToTimestamp(const DateTime& time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time - LocalEpoch()).count();
}

} // namespace tavrin
