// The rendered sounds are kept in the data folder, so a later launch reads them
// instead of rendering them again; a damaged cache is rendered anew. A launch that loads
// them on a thread does not wait for them: the toolkit takes them a few frames later.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "platform/app/application.h"
#include "platform/audio/audio_library.h"
#include "platform/audio/audio_toolkit.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::AudioClip;
using engine::AudioLibrary;

// Puts a source of two small entries behind the library and counts in renders how often that
// source runs. A test tells sounds read from the cache from sounds rendered anew by whether the
// count went up.
class AudioLibraryTest : public tavrin::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AudioLibrary::ResetForTests();
        AudioLibrary::SetCacheFile("sounds-test.cache");
        SetSource();
    }
    void SetSource() {
        AudioLibrary::SetSource([this] {
            ++renders;
            auto clip = std::make_shared<AudioClip>();
            clip->name = "beep";
            // A rising ramp: the last sample is 4409 * 7 = 30863, which still fits int16_t, so no
            // two samples are equal and a shifted or lost one shows in the comparison.
            for (int i = 0; i < 4410; ++i) clip->samples.push_back(static_cast<int16_t>(i * 7));
            // Volume, loop and instance limit differ from those of the second entry, which has no
            // clips at all, so the round trip also covers an empty clip list.
            AudioLibrary::Entry e{"beep", "Sound", {clip}, 0.5f, true, 3};
            return std::vector<AudioLibrary::Entry>{e, AudioLibrary::Entry{"quiet", "Music", {}, 1.f, false, 0}};
        });
    }
    // the next launch of the program
    void Relaunch() {
        // Drops what the library holds in memory but leaves the cache file on disk. The renders
        // count is not reset, so it runs on across launches.
        AudioLibrary::ResetForTests();
        SetSource();
    }
    void TearDown() override {
        AudioLibrary::ResetForTests();
        AudioLibrary::SetCacheFile("");
        EngineTest::TearDown();
    }
    std::filesystem::path cache() const { return std::filesystem::path(dataDir()) / "sounds-test.cache"; }
    int renders = 0;
};

TEST_F(AudioLibraryTest, ASecondLaunchReadsTheSoundsTheFirstRendered) {
    // A copy, not a reference as for the second launch: Relaunch resets the library while these
    // clips are still needed for the sample comparison.
    const auto first = AudioLibrary::Entries();
    EXPECT_EQ(renders, 1);
    EXPECT_FALSE(AudioLibrary::fromCache());
    ASSERT_TRUE(std::filesystem::exists(cache()));

    Relaunch();
    const auto& again = AudioLibrary::Entries();
    EXPECT_EQ(renders, 1) << "read, not rendered";
    EXPECT_TRUE(AudioLibrary::fromCache());
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].name, "beep");
    EXPECT_EQ(again[0].category, "Sound");
    EXPECT_FLOAT_EQ(again[0].volume, 0.5f);
    EXPECT_TRUE(again[0].loop);
    EXPECT_EQ(again[0].maxInstances, 3);
    ASSERT_EQ(again[0].clips.size(), 1u);
    EXPECT_EQ(again[0].clips[0]->samples, first[0].clips[0]->samples);
    EXPECT_EQ(again[1].name, "quiet");
    EXPECT_TRUE(again[1].clips.empty());
}

TEST_F(AudioLibraryTest, ADamagedCacheIsRenderedAgainAndReplaced) {
    AudioLibrary::Entries();
    const auto size = std::filesystem::file_size(cache());
    struct Damage { const char* what; size_t at; bool truncate; };
    // Every round starts from a whole file, because the step before it ended with the cache
    // written in full; so the damages do not add up, and offsets taken from the first size stay
    // right.
    for (Damage d : {Damage{"a flipped sample", size / 2, false}, Damage{"cut short", size - 9, true},
                     Damage{"the magic word", 0, false}}) {
        SCOPED_TRACE(d.what);
        if (d.truncate) {
            std::filesystem::resize_file(cache(), d.at);
        } else {
            // Opening for both in and out keeps the content; out alone would empty the file. One
            // byte is replaced and the length stays the same, so the damage has to be noticed from
            // the content.
            std::fstream f(cache(), std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(static_cast<std::streamoff>(d.at));
            f.put('\x5a');
        }
        Relaunch();
        const int before = renders;
        EXPECT_EQ(AudioLibrary::Entries().size(), 2u);
        EXPECT_EQ(renders, before + 1);
        EXPECT_FALSE(AudioLibrary::fromCache());
        EXPECT_EQ(std::filesystem::file_size(cache()), size) << "written again whole";
    }
}

// Sounds loading on the library's thread, held back until the test lets them come.
class LateSoundsTest : public tavrin::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Launch changes this application-wide flag, so its old value is kept for TearDown.
        wasHeadless = engine::Application::Get().headless;
        Prepare();
    }
    // a new process: nothing loaded, the sounds held back
    void Prepare() {
        Open();  // a thread still waiting ends before the reset joins it
        audio().Shutdown();
        AudioLibrary::ResetForTests();
        // Shut again only after the reset has joined the old thread; shut earlier, it could catch
        // that thread still waiting and the join would not return.
        open = false;
        AudioLibrary::SetSource([this] {
            std::unique_lock l(m);
            cv.wait(l, [this] { return open; });
            auto clip = [](int n) {
                auto c = std::make_shared<AudioClip>();
                c->samples.assign(static_cast<size_t>(n), 1000);
                return c;
            };
            return std::vector<AudioLibrary::Entry>{{"tune", "Music", {clip(44100 * 4)}, 1.f, true, 0},
                                                    {"blip", "Sound", {clip(4410)}, 1.f, false, 0}};
        });
    }
    void TearDown() override {
        // Opened first for the same reason as in Prepare; the thread must also be gone before the
        // mutex and condition it waits on are destroyed with the fixture.
        Open();
        audio().Shutdown();
        AudioLibrary::ResetForTests();
        engine::Application::Get().headless = wasHeadless;
        EngineTest::TearDown();
    }
    void Open() {
        {
            // Set under the lock so that a thread between testing the flag and falling asleep
            // cannot miss the change.
            std::lock_guard l(m);
            open = true;
        }
        cv.notify_all();
    }
    // a launch: the sounds start loading, then the first sound opens the toolkit
    void Launch(bool headless) {
        engine::Application::Get().headless = headless;
        AudioLibrary::LoadInBackground();
        audio().Init(engine::AudioToolkit::BackendKind::Null);
    }
    engine::AudioToolkit& audio() { return engine::AudioToolkit::Get(); }
    // Runs all n updates and returns the first one, counted from 1, after which nothing was
    // pending, or -1 if the items stayed away.
    int Frames(int n) {
        int installedAt = -1;
        for (int i = 1; i <= n; ++i) {
            audio().Update(1.f / 60.f);
            if (installedAt < 0 && !audio().itemsPending()) installedAt = i;
        }
        return installedAt;
    }
    std::mutex m;
    std::condition_variable cv;
    bool open = false, wasHeadless = false;
};

TEST_F(LateSoundsTest, HeadlessTheyComeOnTheSameFrameReadyOrNot) {
    constexpr int kFrame = engine::AudioToolkit::kLateItemsFrames;
    for (bool readyAtInit : {true, false}) {
        SCOPED_TRACE(readyAtInit ? "ready before the first sound" : "still loading");
        Prepare();
        if (readyAtInit) {
            Open();
            // Launch asks for the load a second time; here the sounds are already there, and still
            // they must not be taken before the fixed frame.
            AudioLibrary::LoadInBackground();
            AudioLibrary::JoinBackgroundLoad();
            ASSERT_TRUE(AudioLibrary::ready());
        }
        Launch(true);
        EXPECT_TRUE(audio().itemsPending());
        EXPECT_TRUE(audio().FindCategory("Music") && audio().FindCategory("Sound")) << "volumes can be set at once";
        audio().PlayMusic("tune", 0.5f);
        EXPECT_FALSE(audio().Play("blip")) << "an effect before its sound is there is skipped";
        // a releaser that lets the sounds come while the frames run: the fixed frame waits for them
        std::thread releaser([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Open();
        });
        const int at = Frames(kFrame + 5);
        releaser.join();
        EXPECT_EQ(at, kFrame);
        EXPECT_EQ(audio().currentMusic(), "tune") << "the music asked for starts when the sounds come";
        EXPECT_EQ(audio().PlayingCount("blip"), 0);
        EXPECT_TRUE(audio().Play("blip"));
    }
}

TEST_F(LateSoundsTest, InAWindowTheyComeAsSoonAsTheyAreThere) {
    struct Case {
        const char* what;
        void (*before)(engine::AudioToolkit&);
        const char* music;
        bool musicPaused;
    };
    const Case cases[] = {
        {"music asked for", [](engine::AudioToolkit& a) { a.PlayMusic("tune"); }, "tune", false},
        {"music asked for, then paused", [](engine::AudioToolkit& a) { a.PlayMusic("tune"); a.PauseMusic(); }, "tune", true},
        {"music asked for, then stopped", [](engine::AudioToolkit& a) { a.PlayMusic("tune"); a.StopMusic(); }, "", false},
        {"everything stopped", [](engine::AudioToolkit& a) { a.PlayMusic("tune"); a.StopAll(); }, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare();
        Launch(false);
        c.before(audio());
        // This thread opens the gate only after these frames, so a frame that waited for the
        // sounds would hang here.
        EXPECT_EQ(Frames(engine::AudioToolkit::kLateItemsFrames + 5), -1) << "not there yet, and no frame waits for them";
        Open();
        // Makes sure the load has finished; otherwise the frame that takes the sounds would depend
        // on thread timing.
        AudioLibrary::JoinBackgroundLoad();
        EXPECT_EQ(Frames(1), 1) << "the next frame takes them";
        EXPECT_TRUE(audio().HasItem("blip"));
        EXPECT_EQ(audio().currentMusic(), c.music);
        EXPECT_EQ(audio().musicPaused(), c.musicPaused);
    }
}

TEST_F(LateSoundsTest, WithoutALoadingThreadTheFirstSoundWaitsForThem) {
    // Needed before Init, which here waits for the source itself; with the gate shut nothing else
    // would open it.
    Open();
    engine::Application::Get().headless = true;
    audio().Init(engine::AudioToolkit::BackendKind::Null);
    EXPECT_FALSE(audio().itemsPending());
    EXPECT_TRUE(audio().Play("blip"));
}

} // namespace
