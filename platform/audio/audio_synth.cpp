/*
 * Mixes notes into two float buffers at 22050 Hz and turns them into a 44100 Hz stereo clip. The
 * constructor fixes the length; Add sends a note through oscillator, filter, envelope and pan and
 * sums it into the buffers; Finish scales, limits and converts. Finish leaves the buffers alone,
 * so more notes may follow and another clip be made. The noise state runs on from note to note, so
 * the order of noise notes affects the samples.
 */
#include "platform/audio/audio_synth.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kTwoPi = 6.28318530718f;
// Notes are rendered at half the output rate and doubled on the way out: this simple
// synth has nothing above 11 kHz worth the time, and start-up is twice as quick.
constexpr int kRenderRate = AudioClip::kSampleRate / 2;

// The release is a factor on top of the other stages, so it fades from whatever level they have
// reached. With the default note, sustain is 0.7 and the release starts at 0.05 s; at 0.075 s the
// result is 0.7 * 0.5 = 0.35.
float Envelope(const AudioSynth::Note& n, float t) {
    float relStart = std::max(0.f, n.length - n.release);
    float level;
    if (t < n.attack) {
        level = n.attack > 0 ? t / n.attack : 1.f;
    } else if (t < n.attack + n.decay) {
        float u = n.decay > 0 ? (t - n.attack) / n.decay : 1.f;
        level = 1.f + (n.sustain - 1.f) * u;
    } else {
        level = n.sustain;
    }
    if (t >= relStart) {
        float u = n.release > 0 ? (t - relStart) / n.release : 1.f;
        level *= std::max(0.f, 1.f - u);
    }
    return level;
}

// Only the fraction of phase counts, in cycles. Noise ignores the phase and advances the caller's
// state instead.
float Osc(AudioSynth::Wave w, float phase, float duty, uint32_t& noise) {
    float p = phase - std::floor(phase);
    switch (w) {
    case AudioSynth::Wave::Sine: return std::sin(kTwoPi * p);
    case AudioSynth::Wave::Triangle: return 4.f * std::abs(p - 0.5f) - 1.f;
    case AudioSynth::Wave::Square: return p < duty ? 1.f : -1.f;
    case AudioSynth::Wave::Saw: return 2.f * p - 1.f;
    case AudioSynth::Wave::Noise:
        noise = noise * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^23 give 0 up to just under 2, shifted here to -1 up to just
        // under 1.
        return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.f;
    }
    return 0.f;
}
} // namespace

AudioSynth::AudioSynth(float seconds, bool loop) : seconds_(seconds), loop_(loop) {
    size_t n = static_cast<size_t>(std::ceil(seconds * kRenderRate));
    left_.assign(n, 0.f);
    right_.assign(n, 0.f);
}

// Twelve notes double the frequency: 81 gives 880 Hz.
float AudioSynth::Midi(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }

void AudioSynth::Add(const Note& n) {
    const float rate = static_cast<float>(kRenderRate);
    const size_t size = left_.size();
    if (size == 0 || n.length <= 0) return;
    long begin = std::lround(n.start * rate);
    long count = std::lround(n.length * rate);
    // Constant-power panning: the centre gives each side about 0.707 of the gain, and -1 puts it
    // all on the left.
    float gl = n.gain * std::sqrt(0.5f * (1.f - n.pan));
    float gr = n.gain * std::sqrt(0.5f * (1.f + n.pan));
    float phase = 0, phase2 = 0.37f, lp = 0;
    // The logarithm of the ratio, so that equal times give equal intervals: 440 to 880 Hz passes
    // 622 Hz halfway.
    float glide = n.freqEnd > 0 ? std::log(n.freqEnd / n.freq) : 0.f;
    float cutEnd = n.cutoffEnd > 0 ? n.cutoffEnd : n.cutoff;
    float detune = std::pow(2.f, n.detuneCents / 1200.f);
    const float vibDepth = n.vibratoCents / 1200.f * 0.69314718f;  // in natural-log units
    float a = 0;
    for (long i = 0; i < count; ++i) {
        long at = begin + i;
        if (loop_) {
            // In a 22050-frame loop, a note that begins at frame 22000 writes its frame 100 at 50.
            // The remainder of a negative position is negative, hence the correction.
            at %= static_cast<long>(size);
            if (at < 0) at += static_cast<long>(size);
        } else if (at < 0 || at >= static_cast<long>(size)) {
            continue;
        }
        float t = static_cast<float>(i) / rate;
        float u = static_cast<float>(i) / static_cast<float>(count);
        float f = n.freq;
        if (glide != 0) f *= std::exp(glide * u);
        if (n.vibratoHz > 0) f *= std::exp(vibDepth * std::sin(kTwoPi * n.vibratoHz * t));
        phase += f / rate;
        // Dropping whole cycles leaves the wave unchanged and keeps the float fine enough for
        // small steps.
        if (phase > 1024.f) phase -= 1024.f;
        float s = Osc(n.wave, phase, n.duty, noise_);
        if (n.detuneCents != 0 && n.wave != Wave::Noise) {
            phase2 += f * detune / rate;
            if (phase2 > 1024.f) phase2 -= 1024.f;
            // The average of both oscillators, so detuning does not raise the peak level.
            s = 0.5f * (s + Osc(n.wave, phase2, n.duty, noise_));
        }
        if (n.cutoff > 0) {
            // the coefficient moves slowly: refresh it every 32 samples
            if ((i & 31) == 0) a = 1.f - std::exp(-kTwoPi * (n.cutoff + (cutEnd - n.cutoff) * u) / rate);
            lp += a * (s - lp);
            s = n.highpass ? s - lp : lp;
        }
        s *= Envelope(n, t);
        left_[static_cast<size_t>(at)] += s * gl;
        right_[static_cast<size_t>(at)] += s * gr;
    }
}

std::shared_ptr<AudioClip> AudioSynth::Finish(const std::string& name, float peak) const {
    // A floor above zero, so a silent buffer is not divided by zero and stays silent.
    float maxAbs = 1e-6f;
    for (size_t i = 0; i < left_.size(); ++i) maxAbs = std::max({maxAbs, std::abs(left_[i]), std::abs(right_[i])});
    float scale = peak / maxAbs;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    auto conv = [scale](float v) {
        v *= scale;
        // gentle limiting of the peaks (a rational tanh: cheap and smooth)
        float x = v * 1.1f;
        // With peak 0.8 the loudest sample has x = 0.88 and comes out near 0.879, or about 28100
        // as an integer.
        v = x * (27.f + x * x) / (27.f + 9.f * x * x) / 0.81897f;  // 1 at full scale
        return static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32000.f));
    };
    const size_t frames = left_.size();
    // Two channels times two output frames for each rendered one.
    clip->samples.resize(frames * 2 * 2);
    for (size_t i = 0; i < frames; ++i) {
        // every rendered frame, then the midpoint to the next one (a loop wraps round)
        size_t j = i + 1 < frames ? i + 1 : (loop_ ? 0 : i);
        clip->samples[4 * i] = conv(left_[i]);
        clip->samples[4 * i + 1] = conv(right_[i]);
        clip->samples[4 * i + 2] = conv(0.5f * (left_[i] + left_[j]));
        clip->samples[4 * i + 3] = conv(0.5f * (right_[i] + right_[j]));
    }
    // A loop is left out, as a fade would be heard as a gap at the join.
    if (!loop_) {
        // fade the very end so a cut-off tail never clicks
        size_t outFrames = clip->samples.size() / 2;
        size_t fade = std::min<size_t>(outFrames, 128);
        for (size_t k = 0; k < fade; ++k) {
            size_t i = outFrames - 1 - k;
            // k counts back from the end: the last frame gets gain 0, and the one 64 frames before
            // it 0.5.
            float g = static_cast<float>(k) / static_cast<float>(fade);
            clip->samples[2 * i] = static_cast<int16_t>(clip->samples[2 * i] * g);
            clip->samples[2 * i + 1] = static_cast<int16_t>(clip->samples[2 * i + 1] * g);
        }
    }
    return clip;
}

} // namespace engine
