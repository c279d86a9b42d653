/*
 * Plays the game's own items through the shared audio toolkit and checks the resulting voices:
 * their volume, their pauses, when they start and when they end. Most tests use the null backend
 * and move time on by hand, with Update or with whole frames, so the outcome does not hang on a
 * sound card or a real clock. Two tests start the toolkit again on the SDL mixer, to read real
 * channel volumes and to count heap allocations, and skip themselves when that backend does not
 * come up. The toolkit outlives a test, so the fixture starts it before and shuts it down after.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_toolkit.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/audio/sdl_mixer_backend.h"
#include "platform/core/heap_count_hook.h"
#include "platform/core/log.h"
#include "platform/time/time.h"
#include "services/game_sounds.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

class AudioTest : public tavrin::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // the game's items are the toolkit's test data
        tavrin::GameSounds::Install();
        audio().Init(AudioToolkit::BackendKind::Null);
    }
    void TearDown() override {
        audio().Shutdown();
        EngineTest::TearDown();
    }
    AudioToolkit& audio() { return AudioToolkit::Get(); }
    // The cast is unchecked and right only while the null backend runs; a test that has started
    // the mixer must not call this.
    NullAudioBackend& speaker() { return *static_cast<NullAudioBackend*>(audio().backend()); }
    // Takes a fresh snapshot on each call and returns the first voice of that item, or null when
    // none plays. The pointer leads into the voices member, so the next call makes it invalid:
    // read it at once and do not hold two.
    const AudioVoiceInfo* Voice(const std::string& item) {
        voices = audio().Voices();
        for (auto& v : voices)
            if (v.item == item) return &v;
        return nullptr;
    }
    std::vector<AudioVoiceInfo> voices;
};

TEST_F(AudioTest, EveryItemTheGameNamesExists) {
    struct Case { const char* name; const char* category; bool loop; };
    std::vector<Case> cases = {
        {"slg_bkg", "Music", true}, {"rolebkg", "Music", true}, {"xibu_bkg", "Music", true},
        {"se_101", "Sound", false}, {"se_102", "Sound", false}, {"se_103", "Sound", false}, {"se_104", "Sound", false},
        {"se_105", "Sound", false}, {"se_107", "Sound", false}, {"se_109", "Sound", false}, {"se_113", "Sound", false},
        {"se_114", "Sound", false}, {"CharacterChangeSound", "Sound", false}, {"FunctionPanel", "Sound", false},
        {"buildHouse", "Sound", false}, {"openBox", "Sound", false}, {"success", "Sound", false},
        {"backToUI", "Sound", false}, {"jump", "Sound", false}, {"roll", "Sound", false}, {"fly", "Sound", false},
        {"changeLeft", "Sound", false}, {"changerRight", "Sound", false}, {"die", "Sound", false},
        {"brole", "Sound", false}, {"getCoin5", "Sound", false},
    };
    // A case keeps only the pointer from c_str(), so these strings have to outlive the list.
    static const std::string steps[] = {"run1", "run2", "run3", "run4", "run5", "run6"};
    for (auto& s : steps) cases.push_back({s.c_str(), "Sound", false});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AudioItem* item = audio().FindItem(c.name);
        // Stops the test at a missing item, since the lines below read through the pointer.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->category->name(), c.category);
        EXPECT_EQ(item->loop, c.loop);
        ASSERT_FALSE(item->clips.empty());
        const AudioClip& clip = *item->clips[0];
        if (c.loop) {
            EXPECT_GT(clip.length(), 8.f) << "a loop long enough not to nag";
        } else {
            EXPECT_GT(clip.length(), 0.03f);
            EXPECT_LT(clip.length(), 2.5f) << "effects are short";
        }
        int peak = 0;
        // Taken as an int, -32768 gives 32768, the one sample value that the upper bound below
        // turns down.
        for (int16_t v : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 8000) << "audible";
        EXPECT_LE(peak, 32767);
    }
    // Compares the clip pointers: the two lane changes must not share one clip object.
    EXPECT_NE(audio().FindItem("changeLeft")->clips[0], audio().FindItem("changerRight")->clips[0]);
}

TEST_F(AudioTest, MusicLoopsJoinWithoutAJump) {
    for (const char* name : {"slg_bkg", "rolebkg", "xibu_bkg"}) {
        const AudioClip& c = *audio().FindItem(name)->clips[0];
        // The samples of two channels alternate, so n - 2 is the first channel of the last frame,
        // and steps of 2 stay on that channel.
        size_t n = c.samples.size();
        // last frame to first frame: no larger than a typical step inside the loop
        int joint = std::abs(c.samples[0] - c.samples[n - 2]);
        long sum = 0;
        for (size_t i = 2; i < n; i += 2) sum += std::abs(c.samples[i] - c.samples[i - 2]);
        double mean = static_cast<double>(sum) / static_cast<double>(n / 2);
        // With a mean step of 100 the join must stay under 100 * 12 + 200 = 1400; the fixed 200
        // leaves room for a very quiet loop.
        EXPECT_LT(joint, mean * 12 + 200) << name;
    }
}

TEST_F(AudioTest, CategoryVolumeAppliesToWhatPlays) {
    audio().PlayMusic("slg_bkg", 0.5f);
    audio().Play("fly", 0.8f);
    ASSERT_NE(Voice("fly"), nullptr);
    EXPECT_FLOAT_EQ(Voice("fly")->volume, 0.8f);
    EXPECT_FLOAT_EQ(Voice("slg_bkg")->volume, 0.5f);
    audio().SetCategoryVolume("Sound", 0.25f);
    EXPECT_FLOAT_EQ(audio().GetCategoryVolume("Sound"), 0.25f);
    EXPECT_FLOAT_EQ(Voice("fly")->volume, 0.2f) << "item x play x category, at once";
    EXPECT_FLOAT_EQ(Voice("slg_bkg")->volume, 0.5f) << "the other category keeps its own";
    audio().SetCategoryVolume("Music", 0);
    EXPECT_FLOAT_EQ(Voice("slg_bkg")->volume, 0.f) << "music silenced";
    EXPECT_FLOAT_EQ(Voice("fly")->volume, 0.2f) << "while effects still play";
    audio().Play("jump");
    EXPECT_FLOAT_EQ(Voice("jump")->volume, 0.25f) << "new sounds take the category volume too";
    audio().SetCategoryVolume("Sound", 7.f);
    EXPECT_FLOAT_EQ(audio().GetCategoryVolume("Sound"), 1.f) << "volumes stay within 0..1";
    // the backend received the same numbers
    float sent = -1;
    // The test does not know the voice ids, so it looks through the first fifteen and passes over
    // negative answers. With the category back at 1, fly is sent as 0.8 * 1 = 0.8, which neither
    // the silenced music (0) nor jump (1) can be mistaken for.
    for (int id = 1; id < 16; ++id)
        if (speaker().VolumeOf(id) >= 0 && std::abs(speaker().VolumeOf(id) - 0.8f) < 1e-6f) sent = speaker().VolumeOf(id);
    EXPECT_FLOAT_EQ(sent, 0.8f);
}

TEST_F(AudioTest, ListenersDecideWhetherAnythingIsHeard) {
    audio().Play("fly", 0.8f);
    EXPECT_FLOAT_EQ(Voice("fly")->volume, 0.8f) << "no listener anywhere: everything is heard";
    auto& town = GameObject::Create("TownCamera");
    auto& townEars = town.AddComponent<AudioListener>();
    auto& run = GameObject::Create("MainCamera (1)");
    auto& runEars = run.AddComponent<AudioListener>();
    run.SetActive(false);
    EXPECT_FLOAT_EQ(Voice("fly")->volume, 0.8f) << "the town's listener hears";
    town.SetActive(false);
    EXPECT_FALSE(audio().hearing());
    EXPECT_FLOAT_EQ(Voice("fly")->volume, 0.f) << "listeners exist, none live: silence";
    run.SetActive(true);
    EXPECT_FLOAT_EQ(Voice("fly")->volume, 0.8f);
    runEars.set_enabled(false);
    EXPECT_FLOAT_EQ(Voice("fly")->volume, 0.f) << "a disabled listener hears nothing";
    (void)townEars;
    // Destroyed at once, because the checks below run in the same frame. Having no listener left
    // differs from having none live: the first is heard, the second is silent.
    scene().DestroyImmediate(town);
    scene().DestroyImmediate(run);
    EXPECT_TRUE(audio().hearing()) << "with every listener gone, sound is heard again";
    EXPECT_FLOAT_EQ(Voice("fly")->volume, 0.8f);
}

TEST_F(AudioTest, PausingOneCategoryHoldsOnlyIt) {
    audio().PlayMusic("xibu_bkg", 0.5f);
    audio().Play("fly");  // 0.8 s
    audio().Update(0.3f);
    audio().PauseCategory("Sound");
    EXPECT_TRUE(Voice("fly")->paused);
    EXPECT_FALSE(Voice("xibu_bkg")->paused);
    audio().Update(5.f);
    EXPECT_TRUE(audio().IsPlaying("fly")) << "a paused sound keeps its place";
    // The pause took hold of the voices playing at that moment, so one started afterwards is not
    // caught by it.
    audio().Play("jump");
    EXPECT_FALSE(Voice("jump")->paused) << "a sound asked for during the pause is heard";
    audio().UnPauseCategory("Sound");
    EXPECT_FALSE(Voice("fly")->paused);
    // Of the 0.8 s, 0.3 were played before the pause and the 5 s inside it do not count. This step
    // reaches 0.75 s, still playing; the next 0.1 makes 0.85 and the sound is over.
    audio().Update(0.45f);
    EXPECT_TRUE(audio().IsPlaying("fly"));
    audio().Update(0.1f);
    EXPECT_FALSE(audio().IsPlaying("fly")) << "ends after the rest of its length";
    EXPECT_TRUE(audio().IsPlaying("xibu_bkg"));
}

TEST_F(AudioTest, MusicPauseAndTheWholePause) {
    audio().PlayMusic("slg_bkg", 0.5f);
    audio().Play("fly");
    audio().PauseMusic();
    EXPECT_TRUE(audio().musicPaused());
    EXPECT_TRUE(Voice("slg_bkg")->paused);
    EXPECT_FALSE(Voice("fly")->paused);
    audio().UnPauseMusic();
    EXPECT_FALSE(Voice("slg_bkg")->paused);
    audio().PauseAll();
    EXPECT_TRUE(Voice("slg_bkg")->paused);
    EXPECT_TRUE(Voice("fly")->paused);
    audio().UnPauseAll();
    EXPECT_FALSE(Voice("slg_bkg")->paused);
    EXPECT_FALSE(Voice("fly")->paused);
    audio().StopAll();
    EXPECT_TRUE(audio().Voices().empty());
    EXPECT_EQ(audio().currentMusic(), "");
}

TEST_F(AudioTest, OneMusicTrackAtATime) {
    audio().PlayMusic("slg_bkg", 0.5f);
    EXPECT_EQ(audio().currentMusic(), "slg_bkg");
    audio().PlayMusic("rolebkg", 0.5f);
    EXPECT_EQ(audio().currentMusic(), "rolebkg");
    EXPECT_FALSE(audio().IsPlaying("slg_bkg")) << "replaced, not mixed";
    audio().Update(3.f);
    // Asking for the running track again must give back a live handle without adding a second
    // voice.
    auto h = audio().PlayMusic("rolebkg", 0.4f);
    EXPECT_EQ(audio().PlayingCount("rolebkg"), 1);
    EXPECT_TRUE(audio().IsPlaying(h));
    EXPECT_FLOAT_EQ(Voice("rolebkg")->volume, 0.4f) << "the same track goes on at the new volume";
    audio().Update(60.f);
    EXPECT_EQ(audio().currentMusic(), "rolebkg") << "music loops";
    audio().StopMusic();
    EXPECT_EQ(audio().currentMusic(), "");
}

TEST_F(AudioTest, DelayedPlaysCountRealTime) {
    audio().Play("se_101");
    audio().Play("se_102", 1, 0.5f);
    EXPECT_TRUE(audio().IsPlaying("se_101"));
    EXPECT_FALSE(audio().IsPlaying("se_102"));
    Time::timeScale = 0;  // a pause screen: game time stands
    // The 0.5 s delay is 30 frames of 1/60 s. After 29 it still waits and after 31 it has run out;
    // frame 30 itself is not tested, as added float steps may fall on either side of 0.5.
    Frames(29);
    EXPECT_FALSE(audio().IsPlaying("se_102"));
    Frames(2);
    EXPECT_TRUE(audio().IsPlaying("se_102"));
    EXPECT_EQ(audio().pendingCount(), 0);
}

TEST_F(AudioTest, APausedCategoryHoldsItsWaitingSounds) {
    audio().Play("se_102", 1, 0.5f);
    audio().Update(0.2f);
    audio().PauseCategory("Sound");
    audio().Update(5.f);
    EXPECT_FALSE(audio().IsPlaying("se_102"));
    audio().UnPauseCategory("Sound");
    // Waiting time is now 0.2 + 0.25 = 0.45 s of the 0.5, the paused 5 s left out; the 0.06 that
    // follow bring it to 0.51.
    audio().Update(0.25f);
    EXPECT_FALSE(audio().IsPlaying("se_102")) << "0.3 s of its delay were still to come";
    audio().Update(0.06f);
    EXPECT_TRUE(audio().IsPlaying("se_102"));
}

TEST_F(AudioTest, StopEndsEveryInstanceAndWaitingOnes) {
    audio().Play("fly");
    audio().Play("fly");
    audio().Play("fly", 1, 1.f);
    // Two, not three: a play still waiting for its delay is not counted as playing.
    EXPECT_EQ(audio().PlayingCount("fly"), 2);
    audio().Stop("fly");
    EXPECT_EQ(audio().PlayingCount("fly"), 0);
    audio().Update(2.f);
    EXPECT_EQ(audio().PlayingCount("fly"), 0) << "the delayed one was stopped too";
}

TEST_F(AudioTest, RapidCoinsKeepAFewVoices) {
    for (int i = 0; i < 20; ++i) audio().Play("getCoin5");
    EXPECT_EQ(audio().PlayingCount("getCoin5"), 4);
    // Asks the backend as well, since a voice dropped from the toolkit's list alone would go on
    // sounding.
    EXPECT_EQ(speaker().liveCount(), 4) << "the ones that made way were stopped";
}

TEST_F(AudioTest, UnknownNameLogsOnceAndDoesNothing) {
    LogCapture log;
    auto h = audio().Play("se_999");
    EXPECT_FALSE(h);
    EXPECT_FALSE(audio().PlayMusic("no_such_music"));
    EXPECT_TRUE(audio().Voices().empty());
    EXPECT_EQ(audio().pendingCount(), 0);
    EXPECT_TRUE(log.Contains("se_999"));
    // Counted after both unknown names were reported, so a further line could only come from the
    // repeated one.
    size_t lines = log.lines().size();
    audio().Play("se_999");
    EXPECT_EQ(log.lines().size(), lines) << "a repeated miss does not flood the log";
    audio().Stop("se_999");  // harmless
}

TEST_F(AudioTest, FinishedSoundsAreForgottenThroughTheFrameLoop) {
    audio().Play("se_105");
    float len = audio().FindItem("se_105")->clips[0]->length();
    // Rounds the length up to whole frames and adds one against float rounding: 0.5 s gives 30 + 1
    // = 31 frames.
    int frames = static_cast<int>(std::ceil(len / (1.f / 60.f))) + 1;
    Frames(frames);
    EXPECT_FALSE(audio().IsPlaying("se_105"));
    EXPECT_TRUE(audio().Voices().empty());
}

TEST_F(AudioTest, MixerReceivesCategoryVolumes) {
    // SDL's dummy driver (as in CI) mixes without a sound card; a real driver set by the
    // caller is respected
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    audio().Init(AudioToolkit::BackendKind::SdlMixer);
    // Init may end up with another backend when the mixer cannot start, so the name is checked
    // before the cast below relies on it.
    if (std::string(audio().backendName()) != "sdl_mixer") GTEST_SKIP() << "no SDL audio driver here";
    auto& mixer = *static_cast<SdlMixerBackend*>(audio().backend());
    audio().PlayMusic("slg_bkg", 0.5f);
    audio().Play("fly");
    EXPECT_EQ(audio().currentMusic(), "slg_bkg");
    audio().SetCategoryVolume("Sound", 0.25f);
    audio().SetCategoryVolume("Music", 0.5f);
    std::vector<int> vols;
    for (int id = 1; id < 8; ++id)
        if (mixer.ChannelVolumeOf(id) >= 0) vols.push_back(mixer.ChannelVolumeOf(id));
    // Channel order does not matter here, but the number does: the comparison also asks for
    // exactly two channels with a volume.
    std::sort(vols.begin(), vols.end());
    EXPECT_EQ(vols, (std::vector<int>{32, 32})) << "0.5 x 0.5 and 1 x 0.25 of 128";
    // TearDown shuts the toolkit down again, so a second Shutdown has to be harmless.
    audio().Shutdown();
}

TEST_F(AudioTest, AFirstPlayOnTheMixerAllocatesNothing) {
    // Without a working counter the differences below would be 0 whatever the toolkit did.
    ASSERT_TRUE(HeapCount::counted());
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    audio().Init(AudioToolkit::BackendKind::SdlMixer);
    if (std::string(audio().backendName()) != "sdl_mixer") GTEST_SKIP() << "no SDL audio driver here";
    audio().Play("fly");  // the voice list's own room, made once
    audio().StopAll();
    Frames(2);
    int played = 0;
    for (const char* name : {"se_101", "se_102", "se_103", "se_104", "se_105", "se_107", "jump", "roll", "die"}) {
        const AudioItem* item = audio().FindItem(name);
        if (!item || item->clips.empty()) continue;  // nothing to mix (a missing one is told, which allocates)
        // Counts this thread's allocations, so what the mixer does on a thread of its own stays
        // out of the figure.
        const long before = HeapCount::ThisThread();
        audio().Play(name);  // never played before: its mixer chunk was made at install
        EXPECT_EQ(HeapCount::ThisThread() - before, 0) << name;
        ++played;
    }
    // Keeps the test from passing with nothing measured when the items were skipped above.
    EXPECT_GE(played, 2);
    audio().Shutdown();
}

} // namespace
