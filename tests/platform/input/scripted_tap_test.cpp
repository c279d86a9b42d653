// Scripted taps on named targets: the k-th in screen order, a press and a release
// through the finger path, and what a missing target does.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/input/input_fixture.h"

using namespace engine;

namespace tavrin::testing {
namespace {

// Stands in for the interface: the test lists named points, a finder offers them to ScriptedInput,
// and the resulting taps and reports of missing targets are logged.
class ScriptedTapTest : public InputTest {
protected:
    std::vector<std::pair<std::string, Vec2>> targets;  // name and window point (y down)
    // The id from AddTapTargetFinder, needed to remove the finder again.
    int finder = 0;
    // The frame of the tap and the target as written in the script, with its #k.
    std::vector<std::pair<int, std::string>> missing;
    std::vector<Vec2> taps;  // gesture taps, window points
    void SetUp() override {
        InputTest::SetUp();
        // Returns the matches in the order listed; sorting them and picking the k-th is left to
        // ScriptedInput.
        finder = ScriptedInput::AddTapTargetFinder([this](std::string_view name, std::vector<Vec2>& out) {
            for (auto& t : targets)
                if (t.first == name) out.push_back(t.second);
        });
        ScriptedInput::onMissingTap = [this](int frame, const std::string& what) { missing.emplace_back(frame, what); };
        Gestures::onFingerTap.Add([this](const Finger& f) {
            // Gestures report y up. Flipping it back lets a tap be compared directly with the
            // target's window point.
            taps.push_back(Vec2{f.screenPosition.x, static_cast<float>(Screen::height) - f.screenPosition.y});
        });
    }
    void TearDown() override {
        // The finder and the callback both capture this, so they have to go before the fixture
        // does.
        ScriptedInput::RemoveTapTargetFinder(finder);
        ScriptedInput::onMissingTap = nullptr;
        InputTest::TearDown();
    }
    void Play(const std::string& text, int frames) {
        ScriptedInput::Play(ScriptedInput::Parse(text));
        Frames(frames);
    }
};

TEST_F(ScriptedTapTest, TheKthTargetInScreenOrderIsTappedLikeAFinger) {
    // listed out of order: screen order is top to bottom, then left to right
    targets = {{"Go", {300, 500}}, {"Go", {100, 500}}, {"Go", {200, 80}}, {"Other", {50, 50}}};
    // The order by screen is (200, 80), (100, 500), (300, 500). Counting starts at 1, and a name
    // without # means the first. Three frames between taps let each one finish.
    Play("3 tap Go\n6 tap Go#2\n9 tap Go#3\n", 12);
    ASSERT_EQ(taps.size(), 3u);
    EXPECT_EQ(taps[0], (Vec2{200, 80}));
    EXPECT_EQ(taps[1], (Vec2{100, 500}));
    EXPECT_EQ(taps[2], (Vec2{300, 500}));
    EXPECT_TRUE(missing.empty());
}

TEST_F(ScriptedTapTest, PressOnItsFrameReleaseOnTheNext) {
    targets = {{"Go", {120, 240}}};
    std::vector<std::pair<int, bool>> seen;  // frame, down
    probe->fn = [&] {
        // Looks at the raw events of the frame, since the flags would not show how many presses
        // and releases came.
        for (auto& fe : Input::frameEvents()) {
            if (fe.event.type == InputEvent::Type::PointerDown) seen.emplace_back(Time::frameCount, true);
            if (fe.event.type == InputEvent::Type::PointerUp) seen.emplace_back(Time::frameCount, false);
        }
    };
    Play("5 tap Go\n", 8);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<int, bool>{5, true}));
    EXPECT_EQ(seen[1], (std::pair<int, bool>{6, false}));
}

TEST_F(ScriptedTapTest, AMissingTargetIsReportedOnceUnlessTheTapIsOptional) {
    targets = {{"Go", {120, 240}}};
    // Only one Go exists, so Go#2 is as missing as Shop. The two optional taps are passed over in
    // silence; the other two are reported.
    Play("2 tap? Shop\n3 tap? Go#2\n4 tap Go#2\n5 tap Shop\n", 8);
    EXPECT_TRUE(taps.empty());
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0], (std::pair<int, std::string>{4, "Go#2"}));
    EXPECT_EQ(missing[1], (std::pair<int, std::string>{5, "Shop"}));
}

TEST_F(ScriptedTapTest, ATargetThatAppearsLaterIsFoundAtItsFrame) {
    // Its frame passes while there are no targets. The tap is not kept waiting, so the later
    // target gets one tap, from the second script alone.
    Play("2 tap? Go\n", 1);
    Frames(3);
    targets = {{"Go", {10, 10}}};
    ScriptedInput::Play(ScriptedInput::Parse("9 tap? Go\n"));
    // Runs past frame 10, where the release that completes the tap is due.
    Frames(8);
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(ScriptedTapTest, BadTapLinesNameTheirLine) {
    // Refused are a tap without a name, a name of two words and a count that is 0 or not a number.
    const char* bad[] = {"1 tap\n", "1 tap a b\n", "1 tap Go#0\n", "1 tap Go#x\n", "1 tap? \n", "1 tap ##2\n"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        try {
            ScriptedInput::Parse(text);
            ADD_FAILURE() << "parsed";
        } catch (const ScriptedInput::ParseError& e) {
            EXPECT_EQ(e.line, 1);
        }
    }
    // The command may be in capitals, and the optional mark still works.
    auto s = ScriptedInput::Parse("4 tap Button_Go#12\n2 TAP? Building3\n");
    ASSERT_EQ(s.taps().size(), 2u);
    EXPECT_EQ(s.taps()[0].name, "Button_Go");
    EXPECT_EQ(s.taps()[0].k, 12);
    EXPECT_FALSE(s.taps()[0].optional);
    EXPECT_TRUE(s.taps()[1].optional);
    // taps() keeps the written order, so its first item is the tap for frame 4, while entries() is
    // sorted and starts with frame 2.
    EXPECT_EQ(s.entries().front().frame, 2) << "tap lines sort with the others";
}

} // namespace
} // namespace tavrin::testing
