#include "platform/audio/audio_library.h"

#include <mutex>

#include "platform/audio/audio_toolkit.h"

namespace engine {

namespace {
struct Library {
    std::mutex mutex;
    AudioLibrary::Source source;
    std::vector<AudioLibrary::Entry> entries;
    bool rendered = false;
};
Library& TheLibrary() {
    static Library* l = new Library;
    return *l;
}
} // namespace

void AudioLibrary::SetSource(Source source) {
    auto& l = TheLibrary();
    std::lock_guard lock(l.mutex);
    if (!l.rendered) l.source = std::move(source);
}

const std::vector<AudioLibrary::Entry>& AudioLibrary::Entries() {
    auto& l = TheLibrary();
    std::lock_guard lock(l.mutex);
    // rendered once: the loader thread and the toolkit may both ask
    if (!l.rendered && l.source) {
        l.entries = l.source();
        l.rendered = true;
    }
    return l.entries;
}

void AudioLibrary::Install(AudioToolkit& toolkit) {
    if (!toolkit.FindCategory("Music")) toolkit.AddCategory("Music");
    if (!toolkit.FindCategory("Sound")) toolkit.AddCategory("Sound");
    for (auto& e : Entries()) {
        AudioItem& item = toolkit.AddItem(e.name, e.category, e.clips, e.volume, e.loop);
        item.maxInstances = e.maxInstances;
    }
}

} // namespace engine
