// The settings window in the assembled town: the town's button opens it, slider
// steps become volumes at once and are saved, the switches are saved, every change
// is traced, and the next launch reads back exactly what was set.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "runner/run_trace.h"
#include "services/audio_manger.h"
#include "services/setting_window.h"
#include "tests/town/town_fixture.h"

namespace tavrin {
namespace {

class SettingWindowTest : public testing::TownTest {
protected:
    SettingWindow& window() { return *SettingWindow::Instance; }
};

TEST_F(SettingWindowTest, TheTownButtonOpensItAndItsCloseButtonShutsIt) {
    LoadTown();
    ASSERT_NE(SettingWindow::Instance, nullptr);
    EXPECT_FALSE(window().shown());
    TownButton("Button_OpenSettingWindow").Press();
    Frames(2);
    EXPECT_TRUE(window().shown());
    EXPECT_EQ(town().showUI, "Setting");
    EXPECT_TRUE(engine::ScriptedInput::FindTapTargets("Button_Go").empty()) << "the window covers the town";
    TownButton("Button_CloseSettingWindow").Press();
    Frames(2);
    EXPECT_FALSE(window().shown());
    EXPECT_EQ(town().showUI, "Main");
}

TEST_F(SettingWindowTest, SliderStepsAreVolumesAtOnceAndSaved) {
    LoadTown();
    auto* audio = AudioManger::Instance;
    ASSERT_NE(audio, nullptr);
    struct Case { int step; float volume, knob; };
    const Case cases[] = {{7, 0.7f, 1.4f}, {0, 0.f, 0.35f}, {10, 1.f, 2.f}, {3, 0.3f, 0.6f}};
    for (const Case& c : cases) {
        window().music->set_value(static_cast<float>(c.step));
        window().sound->set_value(static_cast<float>(10 - c.step));
        EXPECT_NEAR(audio->MusicVolume(), c.volume, 1e-5f) << c.step;
        EXPECT_NEAR(audio->SoundVolume(), 1.f - c.volume, 1e-5f) << c.step;
        EXPECT_EQ(profile().GetMusic(), c.step);
        EXPECT_EQ(profile().GetSound(), 10 - c.step);
        EXPECT_NEAR(window().musicHandle->localScale().x, c.knob, 1e-5f) << c.step;
    }
    // a drag between steps lands on a whole step
    window().music->set_value(4.4f);
    EXPECT_EQ(profile().GetMusic(), 4);
    EXPECT_NEAR(audio->MusicVolume(), 0.4f, 1e-5f);
}

TEST_F(SettingWindowTest, EverySettingSurvivesARestartExactly) {
    LoadTown();
    testing::TempDir dir;
    const auto path = (dir.path() / "trace.jsonl").string();
    RunTrace rt;
    ASSERT_TRUE(rt.Open(path));
    rt.Install();
    window().music->set_value(7);
    window().sound->set_value(2);
    window().ifHighQuality->set_isOn(false);
    window().YuLuToggle->set_isOn(false);
    rt.Close();
    std::ifstream in(path);
    const std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(trace.find("\"event\":\"setting\""), std::string::npos);
    EXPECT_NE(trace.find("\"name\":\"music\",\"value\":7}"), std::string::npos) << trace;
    EXPECT_NE(trace.find("\"name\":\"sound\",\"value\":2}"), std::string::npos) << trace;
    EXPECT_NE(trace.find("\"name\":\"highQuality\",\"value\":0}"), std::string::npos) << trace;
    EXPECT_NE(trace.find("\"name\":\"quotes\",\"value\":0}"), std::string::npos) << trace;
    Frames(2);

    NewPlayerData next;  // the file, as the next launch reads it
    EXPECT_EQ(next.GetMusic(), 7);
    EXPECT_EQ(next.GetSound(), 2);
    EXPECT_FALSE(next.GetIfUseHightQuality());
    EXPECT_FALSE(next.GetYuLu());

    // the next launch's window shows and applies them
    app().Shutdown();
    NewPlayerData::ResetInstance();
    LoadTown();
    ASSERT_NE(SettingWindow::Instance, nullptr);
    EXPECT_FLOAT_EQ(window().music->value(), 7);
    EXPECT_FLOAT_EQ(window().sound->value(), 2);
    EXPECT_FALSE(window().ifHighQuality->isOn());
    EXPECT_FALSE(window().YuLuToggle->isOn());
    EXPECT_NEAR(AudioManger::Instance->MusicVolume(), 0.7f, 1e-5f);
    EXPECT_NEAR(AudioManger::Instance->SoundVolume(), 0.2f, 1e-5f);
}

TEST_F(SettingWindowTest, DefaultsAreHalfVolumesAndBothSwitchesOn) {
    LoadTown();
    window().music->set_value(1);
    window().ifHighQuality->set_isOn(false);
    window().YuLuToggle->set_isOn(false);
    window().SetToDefault();
    EXPECT_EQ(profile().GetMusic(), 5);
    EXPECT_EQ(profile().GetSound(), 5);
    EXPECT_TRUE(profile().GetIfUseHightQuality());
    EXPECT_TRUE(profile().GetYuLu());
}

}  // namespace
}  // namespace tavrin
