#pragma once

namespace engine {

struct AudioClip;

// Where sounds are actually mixed: SDL_mixer on a device, or nothing (headless).
// Voices are identified by positive ids; 0 means "not started".
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts a clip; the music voice has a channel of its own. The clip outlives the voice.
    virtual int Start(const AudioClip& clip, float volume, bool loop, bool music) = 0;
    // Makes ready what playing the clip needs, so its first Start allocates nothing.
    virtual void Prepare(const AudioClip& /*clip*/) {}
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void Stop(int voice) = 0;
    // True until the voice has ended or been stopped (a paused voice still plays).
    virtual bool IsPlaying(int voice) const = 0;
    // Real seconds since the last call (the null backend keeps its clock with it).
    virtual void Advance(float /*seconds*/) {}
};

} // namespace engine
