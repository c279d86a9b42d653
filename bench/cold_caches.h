#pragma once
// Between timed frames, writes through a block of memory, as 16 ms of other programs on
// the core would, so the next frame finds its data gone from the caches (0 MB: nothing).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

class ColdCaches {
public:
    explicit ColdCaches(long megabytes) : junk_(static_cast<std::size_t>(megabytes) << 20, 1) {}
    ~ColdCaches() { benchmark::DoNotOptimize(sink_); }
    void Write() {
        for (std::size_t i = 0; i < junk_.size(); i += 64) sink_ += ++junk_[i];
    }

private:
    std::vector<unsigned char> junk_;
    unsigned sink_ = 0;
};
