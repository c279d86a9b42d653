// The frame figures count a frame's heap allocations; a quit inside a frame counts that
// frame's own up to the quit, not the scene's teardown and the quit save after it.
#include <gtest/gtest.h>

#include <new>

#include "platform/app/frame_stats.h"
#include "platform/core/heap_count_hook.h"

namespace engine {
namespace {

void Allocate(int n) {
    for (int i = 0; i < n; ++i) {
        void* p = ::operator new(16);  // called directly: never elided like a new-expression
        ::operator delete(p);
    }
}

class FrameStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(HeapCount::counted());
        FrameStats::Reset();
        FrameStats::warmupFrames = 0;
        FrameStats::Enable(16);
    }
    void TearDown() override {
        FrameStats::Reset();
        FrameStats::warmupFrames = 300;
    }
    static void Frame(int before, bool quit = false, int after = 0) {
        FrameStats::BeginFrame();
        Allocate(before);
        if (quit) FrameStats::QuitInFrame();
        Allocate(after);
        FrameStats::EndFrame();
    }
};

TEST_F(FrameStatsTest, AQuitCountsItsFrameUpToTheQuit) {
    Frame(3);
    Frame(2, true, 500);  // the teardown after the quit is left out, the frame is not
    const FrameStats::Summary s = FrameStats::Summarise();
    EXPECT_EQ(s.frames, 2);
    EXPECT_EQ(s.steadyFrames, 2) << "the quit's frame still counts";
    EXPECT_EQ(s.allocsMax, 3);
    EXPECT_DOUBLE_EQ(s.allocsMean, 2.5);
}

TEST_F(FrameStatsTest, OnlyTheQuitsFrameStopsAtTheQuit) {
    Frame(1, true, 40);
    Frame(7);  // a later frame (a second quit call is ignored) counts all it allocates
    const FrameStats::Summary s = FrameStats::Summarise();
    EXPECT_EQ(s.allocsMax, 7);
    EXPECT_DOUBLE_EQ(s.allocsMean, 4.0);
}

} // namespace
} // namespace engine
