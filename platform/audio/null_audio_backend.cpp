/*
 * Follows voices in a plain list instead of a device, with time moving only when Advance is
 * called. Start appends a voice under a fresh id and the other calls search the list for it; an id
 * that is gone is ignored by the setters and answered with -1 or false by the queries. Being in
 * the list is what counts as playing, so a paused voice still plays.
 */
#include "platform/audio/null_audio_backend.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"

namespace engine {

int NullAudioBackend::Start(const AudioClip& clip, float volume, bool loop, bool) {
    int id = next_++;
    voices_.push_back({id, clip.length(), 0.f, volume, loop, false});
    return id;
}

NullAudioBackend::Voice* NullAudioBackend::Find(int id) {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}
const NullAudioBackend::Voice* NullAudioBackend::Find(int id) const {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void NullAudioBackend::SetVolume(int voice, float volume) {
    if (auto* v = Find(voice)) v->volume = volume;
}
void NullAudioBackend::Pause(int voice) {
    if (auto* v = Find(voice)) v->paused = true;
}
void NullAudioBackend::Resume(int voice) {
    if (auto* v = Find(voice)) v->paused = false;
}
void NullAudioBackend::Stop(int voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}
bool NullAudioBackend::IsPlaying(int voice) const { return Find(voice) != nullptr; }

void NullAudioBackend::Advance(float seconds) {
    for (auto& v : voices_) {
        if (v.paused) continue;
        v.position += seconds;
        // With a length of 2, a position of 1.5 and a step of 1, a loop wraps to 0.5, while a
        // single play reaches 2.5 and is erased below. The length test keeps fmod from giving NaN
        // for an empty clip.
        if (v.loop && v.length > 0) v.position = std::fmod(v.position, v.length);
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.length; });
}

float NullAudioBackend::VolumeOf(int voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : -1.f;
}
bool NullAudioBackend::PausedOf(int voice) const {
    const Voice* v = Find(voice);
    return v && v->paused;
}
float NullAudioBackend::PositionOf(int voice) const {
    const Voice* v = Find(voice);
    return v ? v->position : -1.f;
}

} // namespace engine
