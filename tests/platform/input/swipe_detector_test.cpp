#include <cmath>

#include <gtest/gtest.h>

#include "platform/input/swipe_detector.h"

using namespace engine;

namespace {

Vec2 AtAngle(float degrees, float length) {
    double r = degrees * M_PI / 180.0;
    return Vec2{static_cast<float>(std::cos(r) * length), static_cast<float>(std::sin(r) * length)};
}

// press at `from`, one held frame at `to`
SwipeDirection Drag(Vec2 from, Vec2 to) {
    SwipeDetector d;
    EXPECT_EQ(d.Feed(true, true, false, from), SwipeDirection::None);
    return d.Feed(false, true, false, to);
}

TEST(SwipeDetector, FiresOnlyPastTwelvePixels) {
    struct Case { Vec2 to; SwipeDirection want; };
    const Case cases[] = {
        {{10, 0}, SwipeDirection::None},
        {{12, 0}, SwipeDirection::None},   // exactly 12: squared 144 is not above the threshold
        {{12.01f, 0}, SwipeDirection::Right},
        {{13, 0}, SwipeDirection::Right},
        {{0, -13}, SwipeDirection::Down},
        {{-9, 8}, SwipeDirection::Left},   // squared 145: just over
        {{-8, 8}, SwipeDirection::None},   // squared 128
    };
    for (const auto& c : cases)
        EXPECT_EQ(Drag({100, 100}, Vec2{100, 100} + c.to), c.want) << c.to.x << "," << c.to.y;
}

TEST(SwipeDetector, AngleTableBoundaries) {
    struct Case { float degrees; SwipeDirection want; int whole; };
    const Case cases[] = {
        {0, SwipeDirection::Right, 0},      {44.9f, SwipeDirection::Right, 44}, {45, SwipeDirection::Up, 45},
        {134.9f, SwipeDirection::Up, 134},  {135, SwipeDirection::Left, 135},  {180, SwipeDirection::Left, 180},
        {-135, SwipeDirection::Down, 225},  {-134.9f, SwipeDirection::Down, 226}, {-90, SwipeDirection::Down, 270},
        {-45, SwipeDirection::Down, 315},   {-44.9f, SwipeDirection::Right, 316}, {-136.5f, SwipeDirection::Left, 224},
    };
    for (const auto& c : cases) {
        SwipeDetector d;
        Vec2 from{200, 300};
        d.Feed(true, true, false, from);
        EXPECT_EQ(d.Feed(false, true, false, from + AtAngle(c.degrees, 40)), c.want) << c.degrees;
        EXPECT_EQ(d.lastAngle(), c.whole) << c.degrees;
    }
}

TEST(SwipeDetector, ExactDiagonalsFromWholePixels) {
    // drags drawn on whole pixels exactly on the diagonals
    EXPECT_EQ(Drag({0, 0}, {20, 20}), SwipeDirection::Up);
    EXPECT_EQ(Drag({0, 0}, {20, -20}), SwipeDirection::Down);
    EXPECT_EQ(Drag({0, 0}, {-20, 20}), SwipeDirection::Left);
    EXPECT_EQ(Drag({0, 0}, {-20, -20}), SwipeDirection::Down);  // -135 is 225
    EXPECT_EQ(Drag({7, 3}, {7 + 13, 3 + 13}), SwipeDirection::Up);
}

TEST(SwipeDetector, OneSwipePerPressAndTenThenThreeMorePixels) {
    SwipeDetector d;
    d.Feed(true, true, false, {50, 50});
    EXPECT_EQ(d.Feed(false, true, false, {60, 50}), SwipeDirection::None);  // 10 px
    EXPECT_TRUE(d.active());
    EXPECT_EQ(d.Feed(false, true, false, {63, 50}), SwipeDirection::Right);  // 13 px, same press
    EXPECT_FALSE(d.active());
    EXPECT_EQ(d.Feed(false, true, false, {200, 50}), SwipeDirection::None);  // long drag: still one
    EXPECT_EQ(d.Feed(false, false, true, {200, 50}), SwipeDirection::None);
    // a new press arms it again
    d.Feed(true, true, false, {0, 0});
    EXPECT_EQ(d.Feed(false, true, false, {0, 30}), SwipeDirection::Up);
}

TEST(SwipeDetector, ReleaseAndDroppedPressDisarm) {
    SwipeDetector d;
    d.Feed(true, true, false, {0, 0});
    d.Feed(false, false, true, {5, 0});
    EXPECT_FALSE(d.active());
    EXPECT_EQ(d.Feed(false, true, false, {50, 0}), SwipeDirection::None);  // held again without a press

    // a press that began before death is dropped at the first held frame after it
    d.Feed(true, true, false, {0, 0});
    EXPECT_EQ(d.Feed(false, true, false, {50, 0}, /*dropPress=*/true), SwipeDirection::None);
    EXPECT_FALSE(d.active());
    EXPECT_EQ(d.Feed(false, true, false, {80, 0}), SwipeDirection::None);

    // quick press and release in one frame never swipes
    EXPECT_EQ(d.Feed(true, false, true, {0, 0}), SwipeDirection::None);
    EXPECT_FALSE(d.active());
}

} // namespace
