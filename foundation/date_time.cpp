/*
 * Converts a count of 100-ns ticks to calendar fields and back, tells the local time, and writes
 * and reads dates as text. A value holds only its tick count, so year, month and day are worked
 * out afresh on each request. Both the text reader and the device clock build their results
 * through FromCivil, which rejects dates that do not exist. Now tries a pinned time first, then a
 * started clock, then the device. The pin, the started clock and the offset are shared by the
 * whole process, so setting one is felt by later Now calls anywhere.
 */
#include "foundation/date_time.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "foundation/errors.h"
#include "foundation/text_parse.h"
#include "platform/time/time.h"

namespace tavrin {

namespace {
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = kTicksPerSecond * 86400;

// Days from 0001-01-01 for a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March so that the leap day falls last; January and February belong to
    // the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The 153/5 term gives the days before each month of the March-based year: March 0, April 31,
    // January 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days. Taking off 306 moves day 0 from 0000-03-01 to 0001-01-01.
    return era * 146097 + static_cast<int64_t>(doe) - 306;
}

// The inverse of DaysFromCivil. Day 0 becomes 306, which gives mp 10, so January 1 of year 1.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 306;  // count from 0000-03-01
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365. Without that, day 1460, the 29 February
    // closing the fourth year, would give 4 instead of 3.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// The month must be 1 to 12, since it indexes the table unchecked; FromCivil tests it before
// calling.
int DaysIn(int y, int m) {
    static const int k[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : k[m - 1];
}

std::optional<DateTime>& NowOverride() {
    static std::optional<DateTime> o;
    return o;
}
struct StartedClock {
    std::optional<DateTime> start;
    double anchor = 0;  // the frame clock when it started
};
StartedClock& Started() {
    static StartedClock c;
    return c;
}
} // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    // The order matters: the month is tested before DaysIn uses it.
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
// Adds the full months before this one, so 1 March is 61 in a leap year and 60 otherwise.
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

namespace {
TimeSpan& Offset() {
    static TimeSpan o{0};
    return o;
}

} // namespace

void DateTime::SetClockOffset(TimeSpan offset) { Offset() = offset; }
TimeSpan DateTime::clockOffset() { return Offset(); }

DateTime DateTime::Now() {
    // A pinned time is returned as it is, without the offset.
    if (NowOverride()) return *NowOverride();
    if (auto& c = Started(); c.start) {
        // Clamped so that a frame clock reading below the anchor cannot put the time before the
        // start.
        double run = std::max(0.0, engine::Time::realtimeSinceStartup - c.anchor);
        return *c.start + TimeSpan(static_cast<int64_t>(run * kTicksPerSecond)) + Offset();
    }
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    // The C library may report second 60 for a leap second, which FromCivil would refuse with an
    // exception.
    return FromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                     tm.tm_sec > 59 ? 59 : tm.tm_sec, ms < 0 ? 0 : ms) + Offset();
}

void DateTime::SetNowOverride(std::optional<DateTime> now) { NowOverride() = now; }
void DateTime::StartClockAt(std::optional<DateTime> start) {
    Started().start = start;
    // The anchor is taken together with the start, so the clock reads exactly `start` at this
    // moment, offset aside.
    Started().anchor = engine::Time::realtimeSinceStartup;
}

std::string DateTime::ToString() const {
    char buf[32];
    return std::string(WriteText(buf));
}

std::string_view DateTime::WriteText(char (&buf)[32]) const {
    int y, m, d;
    Civil(y, m, d);
    const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, Hour(), Minute(), Second());
    // snprintf returns the length it wanted to write, so the view is cut to what the buffer holds.
    return std::string_view(buf, n < 0 ? 0 : std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    const std::string_view t = TrimView(text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    size_t i = 0;
    // numbers and the separators between them, read left to right
    auto number = [&](int& out, int maxDigits) {
        size_t b = i;
        out = 0;
        while (i < t.size() && i - b < static_cast<size_t>(maxDigits) && t[i] >= '0' && t[i] <= '9')
            out = out * 10 + (t[i++] - '0');
        return i > b;
    };
    auto lit = [&](char c) {
        if (i < t.size() && t[i] == c) { ++i; return true; }
        return false;
    };
    auto spaces = [&] { size_t b = i; while (i < t.size() && t[i] == ' ') ++i; return i > b; };
    int a = 0, b = 0, c = 0;
    if (!number(a, 4)) return std::nullopt;
    char sep = i < t.size() ? t[i] : '\0';
    if (sep != '-' && sep != '/' && sep != '.') return std::nullopt;
    ++i;
    if (!number(b, 2) || !lit(sep) || !number(c, 4)) return std::nullopt;
    // With dashes the year must come first: "3-7-2019" is read as day 2019 and refused by
    // FromCivil.
    const bool yearFirst = a > 31 || (sep == '-');
    if (yearFirst) {
        y = a, mo = b, d = c;
    } else if (sep == '.') {
        d = a, mo = b, y = c;  // day.month.year
    } else if (a > 12 && b <= 12) {
        d = a, mo = b, y = c;  // day/month/year when the first cannot be a month
    } else {
        mo = a, d = b, y = c;  // month/day/year
    }
    // A bare date skips this block and means midnight.
    if (i < t.size()) {
        if (!(lit('T') || spaces())) return std::nullopt;
        if (!number(h, 2) || !lit(':') || !number(mi, 2)) return std::nullopt;
        if (lit(':') && !number(s, 2)) return std::nullopt;
        if (lit('.')) {
            int frac = 0;
            size_t fb = i;
            if (!number(frac, 7)) return std::nullopt;
            size_t digits = i - fb;
            // Scales the fraction to milliseconds, cutting rather than rounding: "5" becomes 500,
            // "1234567" becomes 123.
            while (digits > 3) { frac /= 10; --digits; }
            while (digits < 3) { frac *= 10; ++digits; }
            ms = frac;
        }
        spaces();
        if (i < t.size()) {
            std::string rest(t.substr(i));
            for (auto& ch : rest) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
            if (rest == "PM" || rest == "P.M.") {
                if (h < 1 || h > 12) return std::nullopt;
                // On the 12-hour clock 12 PM stays 12 and 12 AM becomes 0; 8 PM becomes 20.
                if (h != 12) h += 12;
            } else if (rest == "AM" || rest == "A.M.") {
                if (h < 1 || h > 12) return std::nullopt;
                if (h == 12) h = 0;
            } else {
                return std::nullopt;
            }
            i = t.size();
        }
    }
    // Ranges are left to FromCivil, so 30 February or hour 25 ends as an empty result, not an
    // exception.
    try {
        return FromCivil(y, mo, d, h, mi, s, ms);
    } catch (const ArgumentError&) {
        return std::nullopt;
    }
}

DateTime DateTime::Parse(const std::string& text) {
    if (auto d = TryParse(text)) return *d;
    throw FormatError("not a date and time: \"" + text + "\"");
}

} // namespace tavrin
