// Date-time texts: one form written, every form older saves hold read back.
#include <gtest/gtest.h>

#include "foundation/date_time.h"
#include "foundation/errors.h"
#include "platform/time/time.h"

namespace tavrin {
namespace {

// With the year last, slashes are read month first unless the first number cannot be a month, so
// 3/7 is 7 March while 25/12 turns to day first. On the 12-hour clock 12 AM is hour 0 and 12 PM
// stays 12.
TEST(DateForms, EveryFormTheProfileHasHeldReadsBack) {
    const DateTime evening = DateTime::FromCivil(2019, 3, 7, 20, 5, 9);
    struct Case {
        const char* text;
        DateTime want;
    } cases[] = {
        {"2019-03-07 20:05:09", evening},       // the game's own form
        {"2019-03-07T20:05:09", evening},
        {"2019-03-07 20:05:09.250", DateTime::FromCivil(2019, 3, 7, 20, 5, 9, 250)},
        {"2019/3/7 20:05:09", evening},         // zh-CN
        {"3/7/2019 8:05:09 PM", evening},       // en-US
        {"3/7/2019 12:05:09 AM", DateTime::FromCivil(2019, 3, 7, 0, 5, 9)},
        {"3/7/2019 12:05:09 PM", DateTime::FromCivil(2019, 3, 7, 12, 5, 9)},
        {"03/07/2019 20:05:09", evening},       // invariant: month first
        {"25/12/2019 20:05:09", DateTime::FromCivil(2019, 12, 25, 20, 5, 9)},  // en-GB, fr, es: day first when it must be
        {"07.03.2019 20:05:09", evening},       // de
        {"7.3.2019 20:05", DateTime::FromCivil(2019, 3, 7, 20, 5)},
        {"2019-03-07", DateTime::FromCivil(2019, 3, 7)},
        {"  2019-03-07 20:05:09 ", evening},
    };
    for (auto& c : cases) {
        auto got = DateTime::TryParse(c.text);
        ASSERT_TRUE(got) << c.text;
        EXPECT_EQ(got->ToString(), c.want.ToString()) << c.text;
        // Equality is checked besides the text, so a part the text may leave out, such as the 250
        // ms of the third row, must match too.
        EXPECT_EQ(*got, c.want) << c.text;
    }
}

TEST(DateForms, TextsThatAreNoDateFailLoudly) {
    // These include near misses: 30 February, a 13 that fits no month in either order, 13 with PM,
    // and a good date followed by a stray word.
    for (const char* bad : {"", "soon", "2019-02-30 10:00:00", "13/13/2019 10:00:00", "3/7/2019 13:05:09 PM",
                            "2019-03-07 25:00:00", "2019-03-07 20:05:09 tomorrow", "2019|3|7|20|0|0"}) {
        EXPECT_FALSE(DateTime::TryParse(bad)) << bad;
        EXPECT_THROW(DateTime::Parse(bad), FormatError) << bad;
    }
}

TEST(DateForms, WrittenTextIsTheSameEverywhereAndRoundTrips) {
    DateTime d = DateTime::FromCivil(2026, 12, 24, 7, 3, 0);
    EXPECT_EQ(d.ToString(), "2026-12-24 07:03:00");
    EXPECT_EQ(DateTime::Parse(d.ToString()), d);
}

TEST(DateForms, AStartedClockRunsWithTheFrameClock) {
    DateTime::SetNowOverride(std::nullopt);
    DateTime start = DateTime::FromCivil(2024, 6, 1, 19, 59, 58);
    // From here Now() is the start time plus the frame clock's advance since this call.
    DateTime::StartClockAt(start);
    EXPECT_EQ(DateTime::Now(), start);
    // the application advances the frame clock; here by hand
    engine::Time::realtimeSinceStartup += 3.0;
    EXPECT_EQ(DateTime::Now(), start + std::chrono::seconds(3));
    // 19:59:58 plus three seconds is 20:00:01, so the hour has to carry.
    EXPECT_EQ(DateTime::Now().Hour(), 20);
    // Both clocks are shared by the whole process, so they are put back for later tests.
    DateTime::StartClockAt(std::nullopt);
    engine::Time::realtimeSinceStartup -= 3.0;
}

} // namespace
} // namespace tavrin
