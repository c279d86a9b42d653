#pragma once
#include <vector>

#include "platform/audio/audio_backend.h"

namespace engine {

// No sound at all, but every voice is followed as if it played: it ends when its clip
// would have (loops never end), pauses hold its place. Used headless and in tests.
class NullAudioBackend final : public AudioBackend {
public:
    // room for as many voices as the mixer has channels: a sound starting never allocates
    NullAudioBackend() { voices_.reserve(32); }
    const char* name() const override { return "null"; }
    int Start(const AudioClip& clip, float volume, bool loop, bool music) override;
    void SetVolume(int voice, float volume) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void Advance(float seconds) override;

    // what the "speaker" would be doing
    float VolumeOf(int voice) const;
    bool PausedOf(int voice) const;
    float PositionOf(int voice) const;
    int liveCount() const { return static_cast<int>(voices_.size()); }

private:
    struct Voice { int id; float length; float position; float volume; bool loop; bool paused; };
    Voice* Find(int id);
    const Voice* Find(int id) const;
    std::vector<Voice> voices_;
    int next_ = 1;
};

} // namespace engine
