#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine {

// A small additive/subtractive synthesiser that renders notes into a stereo buffer and
// turns it into an AudioClip. Loop buffers wrap note tails round to the start, so a music
// loop joins without a click.
class AudioSynth {
public:
    enum class Wave : uint8_t { Sine, Triangle, Square, Saw, Noise };

    struct Note {
        float start = 0;          // seconds
        float length = 0.1f;      // seconds, release included
        float freq = 440;         // Hz at the start
        float freqEnd = 0;        // Hz at the end (0: no glide); glides are exponential
        Wave wave = Wave::Sine;
        float gain = 0.3f;
        float attack = 0.005f, decay = 0.05f, sustain = 0.7f, release = 0.05f;
        float pan = 0;            // -1 left .. 1 right
        float duty = 0.5f;        // square waves
        float cutoff = 0;         // one-pole low-pass in Hz at the start (0: none)
        float cutoffEnd = 0;      // low-pass at the end (0: as at the start)
        bool highpass = false;    // keep what the filter would remove instead
        float vibratoHz = 0, vibratoCents = 0;
        float detuneCents = 0;    // a second, slightly detuned oscillator (0: none)
    };

    AudioSynth(float seconds, bool loop);

    void Add(const Note& n);
    // A note by MIDI number (69 = A4 440 Hz).
    static float Midi(float note);

    float seconds() const { return seconds_; }
    // Normalises to `peak`, softly limits and converts; the result is shared by reference.
    std::shared_ptr<AudioClip> Finish(const std::string& name, float peak = 0.8f) const;

private:
    float seconds_;
    bool loop_;
    std::vector<float> left_, right_;
    uint32_t noise_ = 0x12345678u;
};

} // namespace engine
