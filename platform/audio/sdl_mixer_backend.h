#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"

struct Mix_Chunk;

namespace engine {

// Sound through SDL_mixer: channel 0 is kept for music, the others play effects.
// Chunks point straight into the clips' samples (no copies).
class SdlMixerBackend final : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    ~SdlMixerBackend() override;
    // Opens the audio device at the clips' format; false (with the reason) when there is none.
    bool Open(std::string* error = nullptr);
    void Close();
    bool open() const { return open_; }

    const char* name() const override { return "sdl_mixer"; }
    int Start(const AudioClip& clip, float volume, bool loop, bool music) override;
    void Prepare(const AudioClip& clip) override;
    void SetVolume(int voice, float volume) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;

    // the mixer's own volume of the voice's channel (0..128); -1 when the voice has ended
    int ChannelVolumeOf(int voice) const;

private:
    int ChannelOf(int voice) const;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    bool open_ = false;
    bool ownsSubsystem_ = false;
    std::unordered_map<const AudioClip*, Mix_Chunk*> chunks_;
    std::vector<int> channelVoice_ = std::vector<int>(kChannels, 0);
    int next_ = 1;
};

} // namespace engine
