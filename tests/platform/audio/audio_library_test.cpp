// The rendered sounds are kept in the data folder, so a later launch reads them
// instead of rendering them again; a damaged cache is rendered anew.
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "platform/audio/audio_library.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::AudioClip;
using engine::AudioLibrary;

// AudioLibrary is reached through static calls, so each test resets it and its cache file name at
// both ends; otherwise the sounds of one test could be served to the next.
class AudioLibraryTest : public tavrin::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AudioLibrary::ResetForTests();
        AudioLibrary::SetCacheFile("sounds-test.cache");
        SetSource();
    }
    // The source counts its own calls, which is how the tests tell a rendering from a read of the
    // cache.
    void SetSource() {
        AudioLibrary::SetSource([this] {
            ++renders;
            auto clip = std::make_shared<AudioClip>();
            clip->name = "beep";
            // A ramp makes a lost or shifted sample show in the comparison. The last value is 4409
            // * 7 = 30863, which still fits int16_t.
            for (int i = 0; i < 4410; ++i) clip->samples.push_back(static_cast<int16_t>(i * 7));
            AudioLibrary::Entry e{"beep", "Sound", {clip}, 0.5f, true, 3};
            // The second entry has no clips, so an empty clip list has to survive the cache as
            // well.
            return std::vector<AudioLibrary::Entry>{e, AudioLibrary::Entry{"quiet", "Music", {}, 1.f, false, 0}};
        });
    }
    // the next launch of the program
    void Relaunch() {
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
    // Taken as a copy because Relaunch resets the library; the copied entries keep the first clips
    // alive for the comparison of samples below.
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
    // The offsets come from the undamaged size. Cutting to size - 9 drops the last nine bytes.
    for (Damage d : {Damage{"a flipped sample", size / 2, false}, Damage{"cut short", size - 9, true},
                     Damage{"the magic word", 0, false}}) {
        SCOPED_TRACE(d.what);
        if (d.truncate) {
            std::filesystem::resize_file(cache(), d.at);
        } else {
            // Opening for reading as well as writing keeps the contents; writing alone would empty
            // the file. One byte is then overwritten and the length stays the same.
            std::fstream f(cache(), std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(static_cast<std::streamoff>(d.at));
            f.put('\x5a');
        }
        Relaunch();
        const int before = renders;
        EXPECT_EQ(AudioLibrary::Entries().size(), 2u);
        EXPECT_EQ(renders, before + 1);
        EXPECT_FALSE(AudioLibrary::fromCache());
        // The next round damages this rewritten file at offsets taken from the first one, so the
        // length has to match.
        EXPECT_EQ(std::filesystem::file_size(cache()), size) << "written again whole";
    }
}

} // namespace
