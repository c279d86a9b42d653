#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_category.h"
#include "platform/audio/audio_item.h"

namespace engine {

// A handle to one play request (0: nothing was started).
struct AudioHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// What is sounding now, for tests and the developer panels.
struct AudioVoiceInfo {
    std::string item;
    std::string category;
    float volume = 0;  // as sent to the mixer: item x play x category
    bool paused = false;
    bool music = false;
};

// The audio toolkit: named audio items in volume categories ("Music", "Sound"), one music
// channel, plays with a volume and a delay, stop/pause/resume by item, category or all.
//
// The game plays everything by name through its own AudioManger, which sits on this:
//
//   auto& audio = AudioToolkit::Get();          // initialised on first use
//   audio.Play("getCoin5");                     // an effect at volume 1, now
//   audio.Play("se_102", 1, 0.5f);              // after half a second
//   audio.PlayMusic("slg_bkg", 0.5f);           // replaces the current track
//   audio.SetCategoryVolume("Music", 0.3f);     // applies to what plays, at once
//   audio.PauseCategory("Sound");  audio.UnPauseCategory("Sound");
//
// Every item is synthesised at start-up (AudioLibrary). When the library is still loading
// on its own thread, Init does not wait: in a window the items come as soon as they are
// there (no frame waits for them); headless always exactly kLateItemsFrames frames later,
// waiting then if need be, so a headless run is the same on a quiet or a busy machine.
// Until then effects are skipped
// and the music asked for starts when they come. A name that no item has is logged
// once and ignored. Delays count real time, so they run while the game's clock stands.
// Pausing holds what plays and what waits to play in that category; a sound asked for while
// its category is paused still plays (a click on a pause screen must be heard).
// Asking for the music that already plays only adjusts its volume, it does not restart.
// Headless runs (and tests) use a backend without a device that still follows every voice.
class AudioToolkit {
public:
    enum class BackendKind { Auto, Null, SdlMixer };

    static AudioToolkit& Get();

    // Opens a backend (Auto: none when the application is headless, else SDL_mixer, falling
    // back to none when there is no device) and installs the game's items. Calling it again
    // starts over: everything stops, volumes go back to 1.
    void Init(BackendKind kind = BackendKind::Auto);
    void Shutdown();
    bool initialized() const { return backend_ != nullptr; }
    AudioBackend* backend() const { return backend_.get(); }
    const char* backendName() const { return backend_ ? backend_->name() : "none"; }

    AudioCategory& AddCategory(const std::string& name, float volume = 1.f);
    AudioCategory* FindCategory(std::string_view name);
    const AudioCategory* FindCategory(std::string_view name) const;
    // Adds or replaces an item; its category is created when missing.
    AudioItem& AddItem(const std::string& name, const std::string& category,
                       std::vector<std::shared_ptr<const AudioClip>> clips, float volume = 1.f, bool loop = false);
    const AudioItem* FindItem(std::string_view name) const;
    bool HasItem(std::string_view name) const { return FindItem(name) != nullptr; }
    std::vector<std::string> itemNames() const;

    AudioHandle Play(std::string_view item, float volume = 1.f, float delay = 0.f);
    // Plays the item as the music track (looping when the item loops), replacing the current one.
    AudioHandle PlayMusic(std::string_view item, float volume = 1.f, float delay = 0.f);
    // Stops every instance of the item, those still waiting for their delay included.
    void Stop(std::string_view item);
    void Stop(AudioHandle h);
    void StopMusic();
    void PauseMusic();
    void UnPauseMusic();
    void StopCategory(std::string_view category);
    void PauseCategory(std::string_view category);
    void UnPauseCategory(std::string_view category);
    void StopAll();
    void PauseAll();
    void UnPauseAll();
    // 0..1, applied to what plays at once
    void SetCategoryVolume(std::string_view category, float volume);
    float GetCategoryVolume(std::string_view category) const;

    // false silences every voice without stopping it (see AudioListener)
    void SetHearing(bool hearing);
    bool hearing() const { return hearing_; }

    bool IsPlaying(std::string_view item) const;
    bool IsPlaying(AudioHandle h) const;
    int PlayingCount(std::string_view item) const;
    // the item on the music channel ("" when none)
    std::string currentMusic() const;
    bool musicPaused() const { return musicPaused_; }
    std::vector<AudioVoiceInfo> Voices() const;
    int pendingCount() const { return static_cast<int>(pending_.size()); }

    // Real seconds since the last call: starts delayed plays, forgets ended voices.
    // Registered on the frame loop by Init.
    void Update(float seconds);

    // Headless, the frame after Init at which items still loading are installed (waiting for them if need be).
    static constexpr int kLateItemsFrames = 30;
    // Init found the library loading and its items are not installed yet.
    bool itemsPending() const { return itemsPending_; }

private:
    AudioToolkit() = default;
    struct Voice {
        uint32_t handle;
        const AudioItem* item;
        int backendVoice;
        float playVolume;
        bool music;
        bool paused;
    };
    struct Pending {
        uint32_t handle;
        const AudioItem* item;
        float playVolume;
        float left;
        bool music;
    };
    const AudioItem* Resolve(std::string_view name);
    void EnsureInit();
    uint32_t StartNow(const AudioItem& item, float volume, bool music, uint32_t handle);
    float Effective(const Voice& v) const;
    void SetPaused(Voice& v, bool paused);
    void Refresh();  // volumes of every voice
    void StopVoice(size_t i);
    void InstallLateItems();
    // the backend readies every installed clip, so no first play allocates in a frame
    void PrepareClips();

    std::unique_ptr<AudioBackend> backend_;
    std::vector<std::unique_ptr<AudioCategory>> categories_;
    std::unordered_map<std::string, std::unique_ptr<AudioItem>> items_;
    std::vector<Voice> voices_;
    std::vector<Pending> pending_;
    std::unordered_set<std::string> warned_;
    uint32_t nextHandle_ = 1;
    bool musicPaused_ = false;
    bool hearing_ = true;
    int hook_ = 0;
    // items still loading (see kLateItemsFrames)
    bool itemsPending_ = false, fixedFrame_ = false;
    int pendingFrames_ = 0;
    struct LateMusic {
        std::string item;
        float volume = 1, delay = 0;
    };
    std::unique_ptr<LateMusic> lateMusic_;
};

} // namespace engine
