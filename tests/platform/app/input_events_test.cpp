// A frame's raw input passes through two buffers that trade places; a busy frame (a bot's
// swipes, a finger's moves) fits them without a new allocation.
#include <gtest/gtest.h>

#include <vector>

#include "platform/app/input_events.h"
#include "platform/core/heap_count.h"

namespace engine {
namespace {

TEST(InputEventsTest, FramesOfUpToSixtyFourEventsAllocateNothing) {
    ASSERT_TRUE(HeapCount::counted());
    InputEvents::Clear();
    std::vector<InputEvent> taken;
    InputEvents::TakeInto(taken);  // the input module's first frame
    for (int events : {1, 2, 64, 0, 64, 3}) {
        const long before = HeapCount::ThisThread();
        for (int i = 0; i < events; ++i) {
            InputEvent e;
            e.x = static_cast<float>(i);
            InputEvents::Push(e);
        }
        InputEvents::TakeInto(taken);
        EXPECT_EQ(HeapCount::ThisThread() - before, 0) << events << " events";
        ASSERT_EQ(taken.size(), static_cast<size_t>(events));
        if (events) {
            EXPECT_EQ(taken.back().x, static_cast<float>(events - 1)) << "in the order pushed";
        }
    }
}

} // namespace
} // namespace engine
