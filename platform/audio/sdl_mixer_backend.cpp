/*
 * Plays clips through SDL_mixer, whose functions are looked up in the shared library at run time.
 * Open must succeed before Start gives out voices. Each started sound gets a fresh id, written
 * into channelVoice_ at its channel, and the other calls find the channel again through ChannelOf.
 * A channel taken over by a new sound loses the old id, so calls for the old voice do nothing.
 */
#include "platform/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/core/shared_library.h"

namespace engine {

namespace {
// Maps 0..1 to 0..128, so 0.3 gives 38.4 and rounds to 38. The clamp also matters because
// Mix_Volume treats a negative value as a query.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }

// SDL_mixer is opened with the first sound device: a headless game never needs it
struct Mixer {
    // Must stay the first member: the pointers below are initialised from it in order of
    // declaration.
    SharedLibrary lib{"libSDL2_mixer-2.0.so.0"};
#define TAVRIN_MIX(name) decltype(&::Mix_##name) name = lib.Get<decltype(::Mix_##name)>("Mix_" #name)
    TAVRIN_MIX(OpenAudioDevice);
    TAVRIN_MIX(AllocateChannels);
    TAVRIN_MIX(ReserveChannels);
    TAVRIN_MIX(GroupChannels);
    TAVRIN_MIX(GroupOldest);
    TAVRIN_MIX(HaltChannel);
    TAVRIN_MIX(FreeChunk);
    TAVRIN_MIX(CloseAudio);
    TAVRIN_MIX(QuickLoad_RAW);
    TAVRIN_MIX(PlayChannel);
    TAVRIN_MIX(Volume);
    TAVRIN_MIX(Pause);
    TAVRIN_MIX(Resume);
    TAVRIN_MIX(Playing);
#undef TAVRIN_MIX
};

Mixer& Mix() {
    static Mixer* m = new Mixer;  // never closed: its audio thread may run until exit
    return *m;
}
} // namespace

SdlMixerBackend::~SdlMixerBackend() { Close(); }

bool SdlMixerBackend::Open(std::string* error) {
    if (open_) return true;
    if (!Mix().lib.ok()) {
        if (error) *error = "no SDL_mixer (" + Mix().lib.error() + ")";
        return false;
    }
    // Audio that was already running belongs to someone else; only a subsystem started here is
    // shut down again.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (error) *error = SDL_GetError();
            return false;
        }
        ownsSubsystem_ = true;
    }
    // no format changes allowed: the clips are mixed as they are
    if (Mix().OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, AudioClip::kChannels, 1024, nullptr, 0) != 0) {
        if (error) *error = Mix_GetError();
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return false;
    }
    Mix().AllocateChannels(kChannels);
    // Reserving keeps channel 0 out of the search when PlayChannel is asked for any free channel.
    Mix().ReserveChannels(1);  // channel 0: the music
    Mix().GroupChannels(1, kChannels - 1, 1);  // the effects
    std::fill(channelVoice_.begin(), channelVoice_.end(), 0);
    open_ = true;
    return true;
}

void SdlMixerBackend::Close() {
    if (!open_) return;
    // Channels stop before their chunks are freed, and the chunks go before the device closes.
    // Freeing a quick-loaded chunk leaves the clip's samples alone.
    Mix().HaltChannel(-1);
    for (auto& [clip, chunk] : chunks_) Mix().FreeChunk(chunk);
    chunks_.clear();
    Mix().CloseAudio();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    open_ = false;
}

// Chunks are cached by clip address and point into its samples, so the clip must stay alive with
// its sample buffer unchanged while the chunk is in use. The length is in bytes: 1000 samples make
// 2000.
Mix_Chunk* SdlMixerBackend::ChunkFor(const AudioClip& clip) {
    auto it = chunks_.find(&clip);
    if (it != chunks_.end()) return it->second;
    auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip.samples.data()));
    Mix_Chunk* c = Mix().QuickLoad_RAW(bytes, static_cast<Uint32>(clip.samples.size() * sizeof(int16_t)));
    if (c) chunks_[&clip] = c;
    return c;
}

void SdlMixerBackend::Prepare(const AudioClip& clip) {
    if (open_ && !clip.samples.empty()) ChunkFor(clip);
}

int SdlMixerBackend::Start(const AudioClip& clip, float volume, bool loop, bool music) {
    if (!open_ || clip.samples.empty()) return 0;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    int want = music ? 0 : -1;
    if (music) Mix().HaltChannel(0);
    int ch = Mix().PlayChannel(want, chunk, loop ? -1 : 0);
    if (ch < 0 && !music) {
        // every channel busy: the oldest effect makes way
        int oldest = Mix().GroupOldest(1);
        if (oldest > 0) {
            Mix().HaltChannel(oldest);
            ch = Mix().PlayChannel(oldest, chunk, loop ? -1 : 0);
        }
    }
    if (ch < 0 || ch >= kChannels) return 0;
    // A channel keeps the volume of its previous sound, so it is set on every start.
    Mix().Volume(ch, MixVolume(volume));
    int id = next_++;
    channelVoice_[static_cast<size_t>(ch)] = id;
    return id;
}

int SdlMixerBackend::ChannelOf(int voice) const {
    // 0 marks a channel without a voice, so looking it up would match an unused one.
    if (voice <= 0) return -1;
    for (int ch = 0; ch < kChannels; ++ch)
        if (channelVoice_[static_cast<size_t>(ch)] == voice) return ch;
    return -1;
}

void SdlMixerBackend::SetVolume(int voice, float volume) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix().Volume(ch, MixVolume(volume));
}
void SdlMixerBackend::Pause(int voice) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix().Pause(ch);
}
void SdlMixerBackend::Resume(int voice) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix().Resume(ch);
}
void SdlMixerBackend::Stop(int voice) {
    if (int ch = ChannelOf(voice); ch >= 0) {
        Mix().HaltChannel(ch);
        channelVoice_[static_cast<size_t>(ch)] = 0;
    }
}

// An ended clip leaves its id in the table, so the channel is asked too. A paused channel still
// counts as playing, which keeps the toolkit from forgetting its voice.
bool SdlMixerBackend::IsPlaying(int voice) const {
    int ch = ChannelOf(voice);
    return ch >= 0 && Mix().Playing(ch) != 0;
}

int SdlMixerBackend::ChannelVolumeOf(int voice) const {
    int ch = ChannelOf(voice);
    // A volume of -1 reads the channel's level without changing it.
    return ch >= 0 && Mix().Playing(ch) ? Mix().Volume(ch, -1) : -1;
}

} // namespace engine
