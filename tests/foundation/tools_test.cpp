/*
 * Exercises the static conversion, time and radix helpers by comparing their results, or the error
 * type they throw, with fixed values. Most tests loop over a small table of texts or case structs
 * and stream the input into the failure message, so that a failing row can be told from its
 * neighbours. No state is shared between the tests, so they can run in any order.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "foundation/convert_num_tool.h"
#include "foundation/convert_tool.h"
#include "foundation/date_time.h"
#include "foundation/errors.h"
#include "foundation/time_tool.h"

namespace tavrin {
namespace {

using namespace std::chrono;

// Decoding empty text gives no value, while encoding an empty vector gives empty text. An empty
// list therefore does not survive a round trip: it comes back as nullopt.
TEST(ConvertTool, EmptyTextIsNoListButAnEmptyListIsEmptyText) {
    EXPECT_FALSE(ConvertTool::StringToAnyTypeList<int>("", ';').has_value());
    EXPECT_FALSE(ConvertTool::StringToAnyTypeArray<std::string>("", ';').has_value());
    EXPECT_EQ(ConvertTool::AnyTypeListToString(std::vector<int>{}, ";"), "");
    EXPECT_FALSE(ConvertTool::AnyTypeListToString(std::optional<std::vector<int>>{}, ";").has_value());
}

struct ListCase {
    const char* text;
    std::vector<int> expected;
};

TEST(ConvertTool, IntListDecoding) {
    // Spaces around a number and a leading plus are accepted, so " 5 ;6" gives 5 and 6.
    for (const ListCase& c : {ListCase{"7", {7}}, ListCase{"3;0;1", {3, 0, 1}}, ListCase{"-2;+4", {-2, 4}},
                              ListCase{" 5 ;6", {5, 6}}}) {
        auto list = ConvertTool::StringToAnyTypeList<int>(c.text, ';');
        ASSERT_TRUE(list.has_value()) << c.text;
        EXPECT_EQ(*list, c.expected) << c.text;
    }
}

TEST(ConvertTool, StrayOrBadPiecesFailWithFormatError) {
    // An empty piece is an error for int, even at either end of the text. 99999999999 does not fit
    // a 32-bit int, and "1 2" fails because only outer spaces are tolerated.
    for (const char* text : {"1;;2", "1;2;", ";1", "1.5", "x", "99999999999", "1 2"})
        EXPECT_THROW(ConvertTool::StringToAnyTypeList<int>(text, ';'), FormatError) << text;
}

TEST(ConvertTool, RoundTripsListTexts) {
    for (const char* text : {"3;0;1", "42", "-1;0"}) {
        auto list = ConvertTool::StringToAnyTypeList<int>(text, ';');
        EXPECT_EQ(ConvertTool::AnyTypeListToString(*list, ";"), text);
    }
    // String pieces are kept exactly as they stand, including the empty one and the trailing
    // space, where int pieces would be trimmed or rejected.
    auto words = ConvertTool::StringToAnyTypeList<std::string>("a;;b ", ';');
    EXPECT_EQ(*words, (std::vector<std::string>{"a", "", "b "}));
    EXPECT_EQ(ConvertTool::AnyTypeArrayToString(*words, "/"), "a//b ");
}

TEST(ConvertTool, StringToVector3) {
    engine::Vec3 v = ConvertTool::StringToVector3("(1.5,0,-2)", ',');
    EXPECT_FLOAT_EQ(v.x, 1.5f);
    EXPECT_FLOAT_EQ(v.y, 0.f);
    EXPECT_FLOAT_EQ(v.z, -2.f);
    // Either bracket style is accepted and a fourth component is ignored. Fewer than three pieces
    // give IndexError, a piece that is not a number FormatError.
    engine::Vec3 w = ConvertTool::StringToVector3("[1;2;3;4]", ';');
    EXPECT_FLOAT_EQ(w.z, 3.f);
    EXPECT_THROW(ConvertTool::StringToVector3("(1,2)", ','), IndexError);
    EXPECT_THROW(ConvertTool::StringToVector3("(", ','), IndexError);
    EXPECT_THROW(ConvertTool::StringToVector3("(1,a,3)", ','), FormatError);
}

struct SpanCase {
    TimeSpan span;
    const char* text;
};

TEST(TimeTool, SpanTextUsesTheHourPartNotTotalHours) {
    // 26 hours are one day and 2 hours, and the day is dropped. Fractions of a second are cut off,
    // not rounded, so 999 ms adds nothing.
    for (const SpanCase& c : {SpanCase{minutes(5) + seconds(3), "00:05:03"}, SpanCase{hours(26), "02:00:00"},
                              SpanCase{hours(23) + minutes(59) + seconds(59), "23:59:59"}, SpanCase{TimeSpan(0), "00:00:00"},
                              SpanCase{hours(10) + milliseconds(999), "10:00:00"}})
        EXPECT_EQ(TimeTool::GetTimeStrByTimeSpan(c.span), c.text);
}

TEST(TimeTool, TimestampsAreSecondsFromTheLocalEpoch) {
    DateTime epoch = TimeTool::LocalEpoch();
    EXPECT_EQ(TimeTool::DateTimeToTimestamp(epoch), 0);
    // 86461 is 86400 + 60 + 1: a day, a minute and a second after the epoch.
    DateTime t = TimeTool::TimestampToDateTime("86461");
    EXPECT_EQ(t - epoch, seconds(86461));
    EXPECT_EQ(TimeTool::DateTimeToTimestamp(t), 86461);
    EXPECT_THROW(TimeTool::TimestampToDateTime("12x"), FormatError);
}

TEST(DateTime, CivilFieldsAndTextRoundTrip) {
    DateTime d = DateTime::FromCivil(2020, 3, 1, 13, 4, 5);
    EXPECT_EQ(d.Year(), 2020);
    EXPECT_EQ(d.Month(), 3);
    EXPECT_EQ(d.Day(), 1);
    EXPECT_EQ(d.DayOfYear(), 61);  // leap year
    EXPECT_EQ(d.Hour(), 13);
    EXPECT_EQ(d.ToString(), "2020-03-01 13:04:05");
    EXPECT_EQ(DateTime::Parse(d.ToString()), d);
    // Ticks count from midnight on 1 January of year 1, so that date is zero.
    EXPECT_EQ(DateTime::FromCivil(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime::FromCivil(2019, 12, 31).DayOfYear(), 365);
    EXPECT_EQ((DateTime::FromCivil(2019, 12, 31, 23) + hours(1)).ToString(), "2020-01-01 00:00:00");
    EXPECT_THROW(DateTime::Parse("2019-02-29 00:00:00"), FormatError);
    EXPECT_THROW(DateTime::Parse("yesterday"), FormatError);
}

struct RadixCase {
    const char* value;
    int from, to;
    const char* expected;
};

TEST(ConvertNumTool, Conversions) {
    // " zz " is trimmed and read as 35 * 36 + 35 = 1295. Empty text comes back empty even with 99
    // as the target radix, which a non-empty value would have rejected.
    for (const RadixCase& c : {RadixCase{"ff", 16, 2, "11111111"}, RadixCase{"255", 10, 16, "FF"},
                               RadixCase{" zz ", 36, 10, "1295"}, RadixCase{"0", 10, 2, "0"}, RadixCase{"", 3, 99, ""}})
        EXPECT_EQ(ConvertNumTool::X2X(c.value, c.from, c.to), c.expected) << c.value;
    EXPECT_EQ(ConvertNumTool::x2h("", 10), 0);
    // The sign is lost: -10 gives the digits of 10.
    EXPECT_EQ(ConvertNumTool::h2x(-10, 2), "1010");
    EXPECT_EQ(ConvertNumTool::getcharindex({'a', 'b'}, 'b'), 1);
    // A missing character also gives 0, so callers cannot tell it from a match at the first
    // position.
    EXPECT_EQ(ConvertNumTool::getcharindex({'a', 'b'}, 'z'), 0);
}

// Only E and types derived from it are caught; another exception escapes and fails the calling
// test. A call that throws nothing yields "(no error)", which matches none of the expected
// messages.
template <class E> std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(ConvertNumTool, ErrorTexts) {
    EXPECT_EQ(MessageOf<ArgumentError>([] { ConvertNumTool::X2X("19", 8, 10); }), "The argument \"9\" is not in 8 system.");
    EXPECT_EQ(MessageOf<ArgumentError>([] { ConvertNumTool::X2X("1", 1, 10); }), "The fromBase radix \"1\" is not in the range 2..36.");
    EXPECT_EQ(MessageOf<ArgumentError>([] { ConvertNumTool::X2X("1", 10, 37); }), "The toBase radix \"37\" is not in the range 2..36.");
    EXPECT_EQ(MessageOf<OverflowError>([] { ConvertNumTool::x2h("ZZZZZZZZZZZZZZZZ", 36); }), "运算溢出.");
}

} // namespace
} // namespace tavrin
