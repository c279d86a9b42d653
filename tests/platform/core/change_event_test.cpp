#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/change_event.h"

namespace {

TEST(ChangeEventTest, AThrowingHandlerLeavesTheEventUsable) {
    engine::ChangeEvent<int> ev;
    std::vector<int> seen;
    int thrower = ev.Add([&](int v) {
        if (v == 1) {
            ev.Add([&](int w) { seen.push_back(100 + w); });  // added mid-raise
            throw std::runtime_error("handler failed");
        }
    });
    ev.Add([&](int v) { seen.push_back(v); });
    EXPECT_THROW(ev.Raise(1), std::runtime_error);
    ev.Remove(thrower);
    ev.Raise(2);
    // the handler added during the failed raise joined the list, and raises go on
    EXPECT_EQ(seen, (std::vector<int>{2, 102}));
    EXPECT_EQ(ev.size(), 2u);
    ev.Add([&](int v) { seen.push_back(200 + v); });
    ev.Raise(3);
    EXPECT_EQ(seen.back(), 203) << "adds after a failed raise are not parked forever";
}

} // namespace
