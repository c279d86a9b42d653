/*
 * Turns play requests by name into voices on an audio backend and follows them until they end.
 * Resolve finds the item, then StartNow starts it at once or pending_ keeps it until its delay is
 * over. Update, hooked to the end of the frame, installs late items, advances the backend, forgets
 * ended voices and starts the sounds that are due. Voices and waiting sounds hold plain pointers
 * to items, and items to categories, so an item is stopped before it is replaced and Shutdown
 * clears users before owners.
 */
#include "platform/audio/audio_toolkit.h"

#include <algorithm>

#include "platform/app/application.h"
#include "platform/audio/audio_library.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/audio/sdl_mixer_backend.h"
#include "platform/core/log.h"
#include "platform/time/time.h"

namespace engine {

AudioToolkit& AudioToolkit::Get() {
    static AudioToolkit t;
    return t;
}

void AudioToolkit::Init(BackendKind kind) {
    // Makes a second Init begin from empty containers like the first. The handle counter is not
    // reset, so old handles do not match new voices.
    Shutdown();
    if (kind == BackendKind::Auto) kind = Application::Get().headless ? BackendKind::Null : BackendKind::SdlMixer;
    if (kind == BackendKind::SdlMixer) {
        auto sdl = std::make_unique<SdlMixerBackend>();
        std::string error;
        if (sdl->Open(&error)) {
            backend_ = std::move(sdl);
        } else {
            LogLine(LogLevel::Warning) << "no audio device (" << error << "); playing silently";
        }
    }
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
    // room for every voice the mixer can hold at once and the sounds waiting on a delay
    voices_.reserve(32);
    pending_.reserve(32);
    AddCategory("Music");
    AddCategory("Sound");
    // a launch that loads the sounds beside its first frames does not wait for them here;
    // headless they come on a fixed frame whether they are ready or not
    fixedFrame_ = Application::Get().headless;
    // Headless defers the items even when the library is ready, since fixedFrame_ is enough to
    // take this branch; in a window only an unfinished load does.
    if (AudioLibrary::loadingInBackground() && (fixedFrame_ || !AudioLibrary::ready())) {
        itemsPending_ = true;
        pendingFrames_ = 0;
    } else {
        AudioLibrary::Install(*this);
        PrepareClips();
    }
    auto& app = Application::Get();
    // frame hooks outlive Application::Shutdown; register once, again only if removed
    if (hook_ == 0 || !app.HasHook(hook_))
        hook_ = app.AddHook(FramePhase::EndOfFrame, [] {
            auto& a = AudioToolkit::Get();
            if (a.initialized()) a.Update(Time::unscaledDeltaTime);
        });
    LogLine(LogLevel::Debug) << "audio on " << backend_->name() << " with " << items_.size() << " items"
                             << (itemsPending_ ? " (the others still loading)" : "");
}

void AudioToolkit::InstallLateItems() {
    // Cleared first, or PlayMusic below could store the request again instead of playing it.
    itemsPending_ = false;
    AudioLibrary::Install(*this);
    PrepareClips();
    LogLine(LogLevel::Debug) << "audio items installed " << pendingFrames_ << " frames late: " << items_.size();
    if (!lateMusic_) return;
    auto music = std::move(lateMusic_);
    // PlayMusic lifts the music pause, so a pause asked for while the track was waiting is saved
    // here and set again afterwards.
    const bool paused = musicPaused_;
    PlayMusic(music->item, music->volume, music->delay);
    if (paused) PauseMusic();
}

void AudioToolkit::PrepareClips() {
    for (const auto& [name, item] : items_)
        for (const auto& clip : item->clips)
            if (clip) backend_->Prepare(*clip);
}

void AudioToolkit::Shutdown() {
    // Voices are stopped while the backend still exists; other methods rely on voices_ being empty
    // whenever backend_ is null.
    if (backend_)
        for (auto& v : voices_) backend_->Stop(v.backendVoice);
    voices_.clear();
    pending_.clear();
    // items point at categories and the backend's chunks at clips: drop them before the backend
    backend_.reset();
    items_.clear();
    categories_.clear();
    warned_.clear();
    musicPaused_ = false;
    itemsPending_ = false;
    lateMusic_.reset();
}

void AudioToolkit::EnsureInit() {
    if (!backend_) Init();
}

AudioCategory& AudioToolkit::AddCategory(const std::string& name, float volume) {
    if (auto* c = FindCategory(name)) {
        c->volume_ = std::clamp(volume, 0.f, 1.f);
        return *c;
    }
    categories_.push_back(std::make_unique<AudioCategory>(name, std::clamp(volume, 0.f, 1.f)));
    return *categories_.back();
}

AudioCategory* AudioToolkit::FindCategory(std::string_view name) {
    for (auto& c : categories_)
        if (c->name() == name) return c.get();
    return nullptr;
}

const AudioCategory* AudioToolkit::FindCategory(std::string_view name) const {
    for (auto& c : categories_)
        if (c->name() == name) return c.get();
    return nullptr;
}

// Call it after Init, which clears the items it finds. The returned reference stays valid until
// the item is replaced or the toolkit shuts down.
AudioItem& AudioToolkit::AddItem(const std::string& name, const std::string& category,
                                 std::vector<std::shared_ptr<const AudioClip>> clips, float volume, bool loop) {
    AudioCategory* cat = FindCategory(category);
    if (!cat) cat = &AddCategory(category);
    auto item = std::make_unique<AudioItem>();
    item->name = name;
    item->category = cat;
    item->clips = std::move(clips);
    item->volume = volume;
    item->loop = loop;
    // a replaced item must not leave voices pointing at it
    if (auto it = items_.find(name); it != items_.end()) Stop(name);
    auto& slot = items_[name];
    slot = std::move(item);
    return *slot;
}

const AudioItem* AudioToolkit::FindItem(std::string_view name) const {
    auto it = items_.find(std::string(name));
    return it == items_.end() ? nullptr : it->second.get();
}

std::vector<std::string> AudioToolkit::itemNames() const {
    std::vector<std::string> out;
    for (auto& [name, item] : items_) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

// An item without clips counts as missing. Inserting into warned_ succeeds only the first time, so
// a name asked for every frame logs one line until Shutdown clears the set.
const AudioItem* AudioToolkit::Resolve(std::string_view name) {
    EnsureInit();
    const AudioItem* item = FindItem(name);
    if (!item && itemsPending_) return nullptr;  // not loaded yet: skipped, not unknown
    if (!item || item->clips.empty()) {
        if (warned_.insert(std::string(name)).second)
            LogLine(LogLevel::Warning) << "audio item '" << name << "' does not exist; not played";
        return nullptr;
    }
    return item;
}

// The clamp comes after the product, so a play volume above 1 can make up for a quiet item: 0.5 x
// 2 x 0.5 gives 0.5. Without hearing the result is 0, but the stored volumes remain for later.
float AudioToolkit::Effective(const Voice& v) const {
    if (!hearing_) return 0.f;
    return std::clamp(v.item->volume * v.playVolume * v.item->category->volume(), 0.f, 1.f);
}

void AudioToolkit::SetHearing(bool hearing) {
    if (hearing_ == hearing) return;
    hearing_ = hearing;
    Refresh();
}

void AudioToolkit::SetPaused(Voice& v, bool paused) {
    if (v.paused == paused) return;
    if (paused) backend_->Pause(v.backendVoice);
    else backend_->Resume(v.backendVoice);
    v.paused = paused;
}

// Starts a voice under a handle the caller has already taken; 0 means the backend refused. Music
// replaces music, while an effect first makes room under maxInstances, where 0 sets no limit. With
// a limit of 2 and two voices listed, the oldest is stopped, n drops to 1 and the new voice makes
// it two again.
uint32_t AudioToolkit::StartNow(const AudioItem& item, float volume, bool music, uint32_t handle) {
    if (music) {
        for (size_t i = voices_.size(); i-- > 0;)
            if (voices_[i].music) StopVoice(i);
    } else if (item.maxInstances > 0) {
        int n = 0;
        for (auto& v : voices_)
            if (v.item == &item) ++n;
        // voices_ is in starting order, so the front is the oldest. The index stays put after a
        // stop because the next voice moves into that place.
        for (size_t i = 0; i < voices_.size() && n >= item.maxInstances;) {
            if (voices_[i].item == &item) {
                StopVoice(i);  // the oldest makes way
                --n;
            } else {
                ++i;
            }
        }
    }
    Voice v{handle, &item, 0, volume, music, false};
    int id = backend_->Start(item.NextClip(), Effective(v), item.loop, music);
    if (id == 0) return 0;
    v.backendVoice = id;
    voices_.push_back(v);
    return handle;
}

// The handle is taken before the sound starts, so it can stop a delayed sound while it waits as
// well as once it plays.
AudioHandle AudioToolkit::Play(std::string_view name, float volume, float delay) {
    const AudioItem* item = Resolve(name);
    if (!item) return {};
    uint32_t h = nextHandle_++;
    if (delay > 0) {
        pending_.push_back({h, item, volume, delay, false});
        return {h};
    }
    return {StartNow(*item, volume, false, h)};
}

// Handles three cases: the items are not there yet, the track is wanted now, or it is wanted after
// a delay.
AudioHandle AudioToolkit::PlayMusic(std::string_view name, float volume, float delay) {
    EnsureInit();
    if (itemsPending_ && !FindItem(name)) {
        // the track starts when the items come
        lateMusic_ = std::make_unique<LateMusic>(LateMusic{std::string(name), volume, delay});
        musicPaused_ = false;
        return {};
    }
    const AudioItem* item = Resolve(name);
    if (!item) return {};
    // one track at a time: a newer request replaces one still waiting
    std::erase_if(pending_, [](const Pending& p) { return p.music; });
    musicPaused_ = false;
    if (delay <= 0) {
        for (auto& v : voices_) {
            // The backend is asked because a track that has ended stays in voices_ until the next
            // Update and must be started anew.
            if (v.music && v.item == item && backend_->IsPlaying(v.backendVoice)) {
                v.playVolume = volume;
                SetPaused(v, false);
                Refresh();
                return {v.handle};
            }
        }
        for (auto& v : voices_)
            if (v.music) SetPaused(v, false);
        return {StartNow(*item, volume, true, nextHandle_++)};
    }
    // The current track goes on, resumed if it was paused, until the delay runs out and StartNow
    // replaces it.
    for (auto& v : voices_)
        if (v.music) SetPaused(v, false);
    uint32_t h = nextHandle_++;
    pending_.push_back({h, item, volume, delay, true});
    return {h};
}

// Erasing moves later voices down one place but keeps their order, which StartNow needs to find
// the oldest. Callers loop from the back or leave the index alone afterwards.
void AudioToolkit::StopVoice(size_t i) {
    backend_->Stop(voices_[i].backendVoice);
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
}

void AudioToolkit::Stop(std::string_view name) {
    if (!backend_) return;
    if (lateMusic_ && lateMusic_->item == name) lateMusic_.reset();
    std::erase_if(pending_, [&](const Pending& p) { return p.item->name == name; });
    for (size_t i = voices_.size(); i-- > 0;)
        if (voices_[i].item->name == name) StopVoice(i);
}

// Music stored until the items come has no handle, so this cannot reach it; the other stop methods
// can.
void AudioToolkit::Stop(AudioHandle h) {
    if (!backend_ || !h) return;
    std::erase_if(pending_, [&](const Pending& p) { return p.handle == h.id; });
    for (size_t i = voices_.size(); i-- > 0;)
        if (voices_[i].handle == h.id) StopVoice(i);
}

void AudioToolkit::StopMusic() {
    if (!backend_) return;
    lateMusic_.reset();
    std::erase_if(pending_, [](const Pending& p) { return p.music; });
    for (size_t i = voices_.size(); i-- > 0;)
        if (voices_[i].music) StopVoice(i);
}

void AudioToolkit::PauseMusic() {
    if (!backend_) return;
    // Set even when no music plays: it holds delayed music in Update and carries over to a track
    // still waiting for the items.
    musicPaused_ = true;
    for (auto& v : voices_)
        if (v.music) SetPaused(v, true);
}

void AudioToolkit::UnPauseMusic() {
    if (!backend_) return;
    musicPaused_ = false;
    // Music has two pause flags, its own and its category's, and is resumed here only when both
    // are clear. UnPauseCategory makes the same check from the other side.
    for (auto& v : voices_)
        if (v.music && !v.item->category->paused()) SetPaused(v, false);
}

void AudioToolkit::StopCategory(std::string_view category) {
    if (!backend_) return;
    // The stored request has just a name and no item yet, so its category cannot be looked up and
    // is taken to be Music.
    if (category == "Music") lateMusic_.reset();
    std::erase_if(pending_, [&](const Pending& p) { return p.item->category->name() == category; });
    for (size_t i = voices_.size(); i-- > 0;)
        if (voices_[i].item->category->name() == category) StopVoice(i);
}

void AudioToolkit::PauseCategory(std::string_view category) {
    EnsureInit();
    AudioCategory* c = FindCategory(category);
    if (!c) return;
    c->paused_ = true;
    for (auto& v : voices_)
        if (v.item->category == c) SetPaused(v, true);
}

void AudioToolkit::UnPauseCategory(std::string_view category) {
    EnsureInit();
    AudioCategory* c = FindCategory(category);
    if (!c) return;
    c->paused_ = false;
    for (auto& v : voices_)
        if (v.item->category == c && !(v.music && musicPaused_)) SetPaused(v, false);
}

void AudioToolkit::StopAll() {
    if (!backend_) return;
    lateMusic_.reset();
    pending_.clear();
    for (size_t i = voices_.size(); i-- > 0;) StopVoice(i);
}

void AudioToolkit::PauseAll() {
    EnsureInit();
    for (auto& c : categories_) c->paused_ = true;
    // Both kinds of flag are set, so after this neither UnPauseMusic nor UnPauseCategory alone
    // brings the music back.
    musicPaused_ = true;
    for (auto& v : voices_) SetPaused(v, true);
}

void AudioToolkit::UnPauseAll() {
    EnsureInit();
    for (auto& c : categories_) c->paused_ = false;
    musicPaused_ = false;
    for (auto& v : voices_) SetPaused(v, false);
}

void AudioToolkit::SetCategoryVolume(std::string_view category, float volume) {
    // Opening first keeps the setting: an Init that came later would create the categories again
    // at volume 1.
    EnsureInit();
    AudioCategory* c = FindCategory(category);
    if (!c) {
        LogLine(LogLevel::Warning) << "audio category '" << category << "' does not exist";
        return;
    }
    c->volume_ = std::clamp(volume, 0.f, 1.f);
    Refresh();
}

float AudioToolkit::GetCategoryVolume(std::string_view category) const {
    const AudioCategory* c = FindCategory(category);
    return c ? c->volume() : 0.f;
}

void AudioToolkit::Refresh() {
    if (!backend_) return;
    for (auto& v : voices_) backend_->SetVolume(v.backendVoice, Effective(v));
}

bool AudioToolkit::IsPlaying(std::string_view name) const { return PlayingCount(name) > 0; }

// A delayed sound does not count as playing until its voice starts.
bool AudioToolkit::IsPlaying(AudioHandle h) const {
    for (auto& v : voices_)
        if (v.handle == h.id && backend_ && backend_->IsPlaying(v.backendVoice)) return true;
    return false;
}

int AudioToolkit::PlayingCount(std::string_view name) const {
    int n = 0;
    for (auto& v : voices_)
        if (v.item->name == name && backend_->IsPlaying(v.backendVoice)) ++n;
    return n;
}

std::string AudioToolkit::currentMusic() const {
    for (auto& v : voices_)
        if (v.music && backend_->IsPlaying(v.backendVoice)) return v.item->name;
    return {};
}

std::vector<AudioVoiceInfo> AudioToolkit::Voices() const {
    std::vector<AudioVoiceInfo> out;
    for (auto& v : voices_) {
        if (!backend_->IsPlaying(v.backendVoice)) continue;
        out.push_back({v.item->name, v.item->category->name(), Effective(v), v.paused, v.music});
    }
    return out;
}

void AudioToolkit::Update(float seconds) {
    if (!backend_) return;
    // headless on a fixed frame, waiting there if need be, so the toolkit is the same on any
    // machine; in a window as soon as they are there, never waiting
    if (itemsPending_) {
        ++pendingFrames_;
        if (fixedFrame_ ? pendingFrames_ >= kLateItemsFrames : AudioLibrary::ready()) InstallLateItems();
    }
    // Time moves on and ended voices leave before the delayed starts below, so a new sound is not
    // advanced by time from before it began, and ended ones do not count towards maxInstances.
    backend_->Advance(seconds);
    std::erase_if(voices_, [this](const Voice& v) { return !backend_->IsPlaying(v.backendVoice); });
    if (pending_.empty()) return;
    // a paused category holds its waiting sounds too
    for (auto& p : pending_) {
        bool held = p.item->category->paused() || (p.music && musicPaused_);
        if (!held) p.left -= seconds;
    }
    for (size_t i = 0; i < pending_.size();) {
        // The tolerance keeps a tiny leftover from float subtraction from costing an extra frame.
        // A delay of 0.5 with steps of 0.25 goes to 0.25, then 0, and starts in the second call.
        if (pending_[i].left > 1e-6f) {
            ++i;
            continue;
        }
        // Copied out because the erase destroys the entry. Its handle goes along, so the one the
        // caller holds now names the voice.
        Pending p = pending_[i];
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        StartNow(*p.item, p.playVolume, p.music, p.handle);
    }
}

} // namespace engine
