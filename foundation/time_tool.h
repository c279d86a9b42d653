#pragma once
// Countdown texts and Unix-style time stamps.
#include <cstdint>
#include <string>

#include "foundation/date_time.h"

namespace tavrin {

class TimeTool {
public:
    // hh:mm:ss of the span's hour (0..23, not total hours), minute and second parts.
    static std::string GetTimeStrByTimeSpan(TimeSpan ts);
    // The local epoch (1970-01-01 in the local time zone) plus `timeStamp` seconds.
    static DateTime TimestampToDateTime(const std::string& timeStamp);
    // Whole seconds from the local epoch to `time`.
    static int64_t DateTimeToTimestamp(const DateTime& time);
    static DateTime LocalEpoch();
};

} // namespace tavrin
