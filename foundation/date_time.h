#pragma once
// A local calendar date and time with 100-ns ticks since 0001-01-01, and spans of ticks.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

class DateTime {
public:
    constexpr DateTime() = default;
    static DateTime FromTicks(int64_t ticks) { DateTime d; d.ticks_ = ticks; return d; }
    // Throws ArgumentError for a date that does not exist.
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);
    static constexpr DateTime MinValue() { return DateTime(); }
    // The device's local clock; tests may pin it.
    static DateTime Now();
    static void SetNowOverride(std::optional<DateTime> now);
    // A local clock that starts at `start` and runs with the game's frame clock (`--now`),
    // so a scripted run crosses 20:00 or midnight the same way every time. Nothing: the
    // device clock again.
    static void StartClockAt(std::optional<DateTime> start);
    // Moves the local clock (not a pinned one) by `offset`: the developer panel's way to
    // see tomorrow's missions or a finished box timer. Zero by default.
    static void SetClockOffset(TimeSpan offset);
    static TimeSpan clockOffset();

    int64_t Ticks() const { return ticks_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    DateTime Date() const;  // midnight of the same day

    // "yyyy-MM-dd HH:mm:ss" (the game's one date-time text form, the same on every
    // machine). Parse reads it with an optional ".fff" or a "T", a bare "yyyy-MM-dd", and
    // the culture-dependent texts older saves hold: "2019/3/7 20:05:09", "3/7/2019 8:05:09 PM",
    // "03/07/2019 20:05:09" (month first unless the first number cannot be a month),
    // "07.03.2019 20:05:09". FormatError otherwise.
    std::string ToString() const;
    // The same text written into `buf` (no heap); its view.
    std::string_view WriteText(char (&buf)[32]) const;
    static DateTime Parse(const std::string& text);
    static std::optional<DateTime> TryParse(std::string_view text);

    DateTime operator+(TimeSpan s) const { return FromTicks(ticks_ + s.count()); }
    DateTime operator-(TimeSpan s) const { return FromTicks(ticks_ - s.count()); }
    TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks_ - o.ticks_); }
    auto operator<=>(const DateTime&) const = default;

private:
    void Civil(int& y, int& m, int& d) const;
    int64_t ticks_ = 0;
};

} // namespace tavrin
