/*
 * Covers input scripts from text to effect. Parse or Load turns lines of frame, command and
 * arguments into entries sorted by frame, Play hands them over, and stepping frames delivers each
 * one when Time::frameCount reaches its number. Playback tests record in the probe the frames on
 * which Input reports something; parser tests look at the entries, or at the line number and
 * message of the ParseError. A script can also be built by the Add methods, without text.
 */
#include <SDL2/SDL_keycode.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/input/swipe_detector.h"
#include "tests/platform/input/input_fixture.h"

using namespace engine;

namespace {

class ScriptedInputTest : public tavrin::testing::InputTest {};

TEST_F(ScriptedInputTest, PointerEventsLandOnTheirFrame) {
    // The text also holds a comment, a blank line and a Windows line ending, none of which may
    // disturb the events.
    ScriptedInput::Play(ScriptedInput::Parse(
        "# a press and a drag\n"
        "3 press 100 700\r\n"
        "\n"
        "5 move 120 690\n"
        "7 release 120 690\n"));
    std::vector<int> downs, ups;
    std::vector<Vec2> at5;
    probe->fn = [&] {
        if (Input::GetMouseButtonDown(0)) downs.push_back(Time::frameCount);
        if (Input::GetMouseButtonUp(0)) ups.push_back(Time::frameCount);
        // Read on the very frame of the move: 720 - 690 = 30.
        if (Time::frameCount == 5) at5.push_back(Input::mousePosition());
    };
    Frames(10);
    EXPECT_EQ(downs, std::vector<int>{3});
    EXPECT_EQ(ups, std::vector<int>{7});
    ASSERT_EQ(at5.size(), 1u);
    EXPECT_EQ(at5[0], (Vec2{120, 30}));
    // The last event was due on frame 7, so nothing is left to deliver after ten frames.
    EXPECT_FALSE(ScriptedInput::pending());
}

TEST_F(ScriptedInputTest, SwipeLinesReachTheRunAsSwipes) {
    // Direction words are accepted in either case. The swipes are 10 frames apart, so each ends
    // before the next begins.
    ScriptedInput::Play(ScriptedInput::Parse("10 swipe left\n20 swipe UP\n30 swipe down\n40 swipe right\n"));
    SwipeDetector d;
    std::vector<std::pair<int, SwipeDirection>> fired;
    probe->fn = [&] {
        auto dir = d.FeedFromInput();
        if (dir != SwipeDirection::None) fired.push_back({Time::frameCount, dir});
    };
    Frames(50);
    using P = std::pair<int, SwipeDirection>;
    EXPECT_EQ(fired, (std::vector<P>{{11, SwipeDirection::Left}, {21, SwipeDirection::Up}, {31, SwipeDirection::Down},
                                      {41, SwipeDirection::Right}}));
}

TEST_F(ScriptedInputTest, KeyLinesPressForOneFrame) {
    // A key name may contain spaces, so "Left Shift" must not be read as Left. Two keys may share
    // a frame.
    ScriptedInput::Play(ScriptedInput::Parse("4 key F\n4 key Escape\n6 key Left\n7 key Left Shift\n"));
    std::vector<int> f, back, left, shift;
    probe->fn = [&] {
        if (Input::GetKeyDown(SDLK_LSHIFT)) shift.push_back(Time::frameCount);
        if (Input::GetKeyDown(SDLK_f)) f.push_back(Time::frameCount);
        if (Input::backPressed()) back.push_back(Time::frameCount);
        if (Input::GetKeyDown(SDLK_LEFT)) left.push_back(Time::frameCount);
        if (Time::frameCount == 5) {
            // The script adds the release by itself, one frame after the press on 4.
            EXPECT_TRUE(Input::GetKeyUp(SDLK_f));
        }
    };
    Frames(8);
    EXPECT_EQ(f, std::vector<int>{4});
    EXPECT_EQ(back, std::vector<int>{4});
    EXPECT_EQ(left, std::vector<int>{6});
    EXPECT_EQ(shift, std::vector<int>{7});
}

TEST_F(ScriptedInputTest, BadLinesNameTheirLine) {
    // The text to parse, the number of the line to be blamed, counted from 1, and a piece the
    // message must contain.
    struct Case { const char* text; int line; const char* fragment; };
    const Case cases[] = {
        {"1 swipe left\nx press 1 2\n", 2, "frame"},
        {"0 press 1 2\n", 1, "frame"},
        {"1 swipe sideways\n", 1, "direction"},
        {"1 swipe\n", 1, "swipe"},
        {"\n\n3 key NoSuchKey\n", 3, "NoSuchKey"},
        {"1 press 10\n", 1, "press"},
        {"1 move 10 abc\n", 1, "numbers"},
        {"1 release 1 2 12\n", 1, "finger"},
        {"5 jump\n", 1, "unknown command"},
        {"5\n", 1, "missing command"},
        {"1 wheel\n", 1, "wheel"},
        {"1 press 1 2\r\n2 press nan 3\r\n", 2, "numbers"},
        // frames stop at a stated end, far from where a swipe's later frames could overflow
        {"2147483647 key A\n", 1, "from 1 to 10000000"},
        {"2147483647 swipe up\n", 1, "frame"},
        {"10000001 press 1 2\n", 1, "frame"},
        {"99999999999999999999 press 1 2\n", 1, "frame"},
        {"-3 press 1 2\n", 1, "frame"},
        {"+3 press 1 2\n", 1, "frame"},
        {"3.5 press 1 2\n", 1, "frame"},
        {"1 press 1e39 2\n", 1, "numbers"},
        {"1 press 1 2 -1\n", 1, "finger"},
    };
    for (const auto& c : cases) {
        try {
            ScriptedInput::Parse(c.text);
            // Reached only if Parse accepted the text; without it a missing error would pass
            // unnoticed.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ScriptedInput::ParseError& e) {
            EXPECT_EQ(e.line, c.line) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line)), std::string::npos) << e.what();
        }
    }
}

TEST_F(ScriptedInputTest, ErrorsQuoteAShortPrefixOfAHugeWord) {
    // 10 MiB. The word takes each place in a line that an error may quote: frame, command, key,
    // direction, coordinate and finger.
    const std::string huge(10 << 20, 'Q');
    const std::string lines[] = {"1 key " + huge, "1 " + huge, huge + " press 1 2", "1 swipe " + huge,
                                 "1 press " + huge + " 2", "1 release 1 2 " + huge,
                                 // cut between whole UTF-8 letters
                                 "1 key " + std::string(31, 'a') + std::string(200, '\xC3') + "\xA9"};
    for (const auto& line : lines) {
        try {
            ScriptedInput::Parse(line);
            ADD_FAILURE() << "accepted: " << line.substr(0, 40);
        } catch (const ScriptedInput::ParseError& e) {
            const std::string what = e.what();
            // The message must stay short however long the word is, and still show that it was cut
            // and how many bytes it had.
            EXPECT_LT(what.size(), 200u) << what.substr(0, 300);
            EXPECT_NE(what.find("...'"), std::string::npos) << what;
            EXPECT_NE(what.find(" bytes)"), std::string::npos) << what;
        }
    }
}

TEST_F(ScriptedInputTest, TheLastFrameAndAnyOrderOfLines) {
    // 10000000 is the highest frame a line may name. The generated key release goes one past it,
    // so the limit applies to what is written, not to what is derived.
    auto s = ScriptedInput::Parse("10000000 key A\n");
    EXPECT_EQ(s.lastFrame(), 10000001) << "the key comes up the frame after";
    // lines in falling order come out rising, each frame's events in the order written
    std::string text;
    for (int f = 3000; f >= 1; --f) text += std::to_string(f) + " press 1 " + std::to_string(f) + "\n" +
                                            std::to_string(f) + " release 2 " + std::to_string(f) + "\n";
    auto d = ScriptedInput::Parse(text);
    // 3000 frames with two lines each.
    ASSERT_EQ(d.entries().size(), 6000u);
    for (size_t i = 0; i < d.entries().size(); ++i) {
        const auto& e = d.entries()[i];
        // Two entries per frame: indexes 0 and 1 are frame 1, and 5998 and 5999 are frame 3000.
        EXPECT_EQ(e.frame, static_cast<int>(i / 2) + 1);
        // Even indexes are presses and odd ones releases, which holds only if the sort keeps the
        // written order within a frame.
        ASSERT_EQ(e.event.type, i % 2 ? InputEvent::Type::PointerUp : InputEvent::Type::PointerDown) << i;
    }
}

TEST_F(ScriptedInputTest, LoadsFilesAndNamesThemInErrors) {
    tavrin::testing::TempDir dir;
    auto good = dir.path() / "good.txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it.
    std::ofstream(good) << "2 press 10 10 1\n3 release 10 10 1\n";
    auto s = ScriptedInput::Load(good.string());
    ASSERT_EQ(s.entries().size(), 2u);
    // The optional last number on a pointer line is the finger.
    EXPECT_EQ(s.entries()[0].event.pointerId, 1);
    auto bad = dir.path() / "bad.txt";
    std::ofstream(bad) << "2 press 10 10\n3 hop\n";
    try {
        ScriptedInput::Load(bad.string());
        ADD_FAILURE();
    } catch (const ScriptedInput::ParseError& e) {
        EXPECT_EQ(e.line, 2);
        // Load has to add the file name, as the text alone does not carry it.
        EXPECT_NE(std::string(e.what()).find("bad.txt"), std::string::npos);
    }
    EXPECT_THROW(ScriptedInput::Load((dir.path() / "missing.txt").string()), std::runtime_error);
}

TEST_F(ScriptedInputTest, SameFrameEventsKeepTheirOrder) {
    ScriptedInput s;
    // Added out of order on purpose. Frame 1 moves to the front, while the release on frame 2
    // stays ahead of the press added later for the same frame.
    s.AddRelease(2, 5, 5);
    s.AddPress(1, 5, 5);
    s.AddPress(2, 9, 9, 3);
    ASSERT_EQ(s.entries().size(), 3u);
    EXPECT_EQ(s.entries()[0].frame, 1);
    EXPECT_EQ(s.entries()[1].event.type, InputEvent::Type::PointerUp);
    EXPECT_EQ(s.entries()[2].event.pointerId, 3);
}

TEST_F(ScriptedInputTest, AScriptDoesNotOutliveItsSession) {
    Frames(5);
    ScriptedInput s;
    s.AddPress(3, 1, 1);    // already past: dropped
    s.AddPress(100, 1, 1);  // meant for this session
    // Played after frame 5, so the press for 3 can no longer be delivered and only the one for 100
    // is pending.
    ScriptedInput::Play(std::move(s));
    EXPECT_TRUE(ScriptedInput::pending());
    // a new session (the clock starts again) must not receive the old script's events
    app().Shutdown();
    app().ResetScene("Again");
    bool pressed = false;
    // The fixture's probe was made in the old scene, so the new one needs its own.
    auto& p = GameObject::Create("p").AddComponent<tavrin::testing::FrameProbe>();
    // Latches, so a press on a single frame is not lost by the end.
    p.fn = [&] { pressed = pressed || Input::GetMouseButtonDown(0); };
    // Must run past frame 100, where the old script's press would show up if it had survived.
    Frames(120);
    EXPECT_FALSE(pressed);
    EXPECT_FALSE(ScriptedInput::playing());
}

} // namespace
