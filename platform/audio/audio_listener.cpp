/*
 * Counts the listeners that exist and those enabled, and passes the result to the toolkit after
 * each change.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_toolkit.h"

namespace engine {

AudioListener::AudioListener() {
    ++existing_;
    Changed();
}

AudioListener::~AudioListener() {
    --existing_;
    Changed();
}

void AudioListener::OnEnable() {
    ++live_;
    Changed();
}

void AudioListener::OnDisable() {
    --live_;
    Changed();
}

// Two listeners with neither enabled give silence; no listeners at all give sound.
bool AudioListener::hearing() { return existing_ == 0 || live_ > 0; }

void AudioListener::Changed() { AudioToolkit::Get().SetHearing(hearing()); }

} // namespace engine
