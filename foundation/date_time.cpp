#include "foundation/date_time.h"

#include <cstdio>
#include <ctime>

#include "foundation/errors.h"
#include "foundation/text_parse.h"

namespace tavrin {

namespace {
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = kTicksPerSecond * 86400;

// Days from 0001-01-01 for a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 306;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 306;  // count from 0000-03-01
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysIn(int y, int m) {
    static const int k[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : k[m - 1];
}

std::optional<DateTime>& NowOverride() {
    static std::optional<DateTime> o;
    return o;
}
} // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        throw ArgumentError("not a valid date and time");
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return FromTicks(days * kTicksPerDay +
                     ((hour * 3600 + minute * 60 + second) * kTicksPerSecond) + millisecond * 10'000LL);
}

void DateTime::Civil(int& y, int& m, int& d) const { CivilFromDays(ticks_ / kTicksPerDay, y, m, d); }
int DateTime::Year() const { int y, m, d; Civil(y, m, d); return y; }
int DateTime::Month() const { int y, m, d; Civil(y, m, d); return m; }
int DateTime::Day() const { int y, m, d; Civil(y, m, d); return d; }
int DateTime::DayOfYear() const {
    int y, m, d;
    Civil(y, m, d);
    int n = d;
    for (int i = 1; i < m; ++i) n += DaysIn(y, i);
    return n;
}
int DateTime::Hour() const { return static_cast<int>(ticks_ % kTicksPerDay / (3600 * kTicksPerSecond)); }
int DateTime::Minute() const { return static_cast<int>(ticks_ % (3600 * kTicksPerSecond) / (60 * kTicksPerSecond)); }
int DateTime::Second() const { return static_cast<int>(ticks_ % (60 * kTicksPerSecond) / kTicksPerSecond); }
int DateTime::Millisecond() const { return static_cast<int>(ticks_ % kTicksPerSecond / 10'000); }
DateTime DateTime::Date() const { return FromTicks(ticks_ - ticks_ % kTicksPerDay); }

DateTime DateTime::Now() {
    if (NowOverride()) return *NowOverride();
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return FromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                     tm.tm_sec > 59 ? 59 : tm.tm_sec, ms < 0 ? 0 : ms);
}

void DateTime::SetNowOverride(std::optional<DateTime> now) { NowOverride() = now; }

std::string DateTime::ToString() const {
    int y, m, d;
    Civil(y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, Hour(), Minute(), Second());
    return buf;
}

DateTime DateTime::Parse(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0, n = 0;
    std::string_view t = TrimView(text);
    std::string tt(t);
    bool ok = false;
    if (std::sscanf(tt.c_str(), "%4d-%2d-%2d %2d:%2d:%2d.%3d%n", &y, &mo, &d, &h, &mi, &s, &ms, &n) == 7 &&
        n == static_cast<int>(tt.size()))
        ok = true;
    else if (ms = 0, std::sscanf(tt.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &n) == 6 &&
             n == static_cast<int>(tt.size()))
        ok = true;
    else if (h = mi = s = 0, std::sscanf(tt.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &n) == 3 &&
             n == static_cast<int>(tt.size()))
        ok = true;
    if (!ok) throw FormatError("not a date and time: \"" + text + "\"");
    try {
        return FromCivil(y, mo, d, h, mi, s, ms);
    } catch (const ArgumentError&) {
        throw FormatError("not a date and time: \"" + text + "\"");
    }
}

} // namespace tavrin
