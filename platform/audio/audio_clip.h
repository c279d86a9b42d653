#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A sound in memory: 16-bit signed stereo PCM, interleaved (left, right).
struct AudioClip {
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    std::string name;
    std::vector<int16_t> samples;

    size_t frames() const { return samples.size() / kChannels; }
    float length() const { return static_cast<float>(frames()) / static_cast<float>(kSampleRate); }
};

} // namespace engine
