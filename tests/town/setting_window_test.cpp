// The settings window in the assembled town: the town's button opens it, slider
// steps become volumes at once and are saved, the switches are saved, every change
// is traced, and the next launch reads back exactly what was set.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "characters/shop_controller.h"
#include "platform/core/scene.h"
#include "platform/render/light.h"
#include "presentation/quality_settings.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/window_animation.h"
#include "platform/ui/toggle.h"
#include "runner/run_trace.h"
#include "services/audio_manger.h"
#include "services/setting_window.h"
#include "tests/town/town_fixture.h"

namespace tavrin {
namespace {

// Drives the settings window through its real widgets and compares the outcome in several places:
// the window itself, the profile in memory, the audio or quality state, and a second NewPlayerData
// built from the save file. Tests load the town first, because window() dereferences
// SettingWindow::Instance with no check. Tests that need the trace start it after loading, act,
// then read its text once, since reading closes it. Time moves only through Frames and Seconds, so
// the quote timer can be stepped to either side of its limit.
class SettingWindowTest : public testing::TownTest {
protected:
    SettingWindow& window() { return *SettingWindow::Instance; }
    // the trace, from now until TraceText()
    testing::TempDir traceDir_;
    // Declared after traceDir_, so it is destroyed first, while the directory object its file
    // belongs to still exists.
    RunTrace trace_;
    // Returns void because ASSERT_TRUE needs that. A failed open leaves only this helper, before
    // Install; the test body itself goes on.
    void StartTrace() {
        ASSERT_TRUE(trace_.Open((traceDir_.path() / "trace.jsonl").string()));
        trace_.Install();
    }
    std::string TraceText() {
        // Closed before reading, so the text comes from a finished file. Call this after the last
        // action whose events matter. A file that cannot be opened gives an empty text, so the
        // searches on it fail.
        trace_.Close();
        std::ifstream in(traceDir_.path() / "trace.jsonl");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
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
    // shown() is already false while the closing animation still runs (closing() is true below),
    // so it tells the window's state, not whether its picture has gone.
    EXPECT_FALSE(window().shown());
    EXPECT_EQ(town().showUI, "Main");
    // the closing animation is the town's window animation, a picture of the window
    auto* anim = window().showObj->GetComponent<engine::ui::WindowAnimation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->closing());
}

TEST_F(SettingWindowTest, SliderStepsAreVolumesAtOnceAndSaved) {
    LoadTown();
    auto* audio = AudioManger::Instance;
    ASSERT_NE(audio, nullptr);
    // Volume is step / 10 and the knob's scale is step / 5: step 7 gives 0.7 and 1.4. Step 0 is
    // the exception, where the knob keeps a scale of 0.35 instead of vanishing at 0.
    struct Case { int step; float volume, knob; };
    const Case cases[] = {{7, 0.7f, 1.4f}, {0, 0.f, 0.35f}, {10, 1.f, 2.f}, {3, 0.3f, 0.6f}};
    for (const Case& c : cases) {
        window().music->set_value(static_cast<float>(c.step));
        // Sound gets the opposite step, so mixing up the two sliders would show: at music 7, sound
        // is 3 and its volume 0.3. Step 5 is not among the cases, as both would then be equal.
        window().sound->set_value(static_cast<float>(10 - c.step));
        EXPECT_NEAR(audio->MusicVolume(), c.volume, 1e-5f) << c.step;
        EXPECT_NEAR(audio->SoundVolume(), 1.f - c.volume, 1e-5f) << c.step;
        EXPECT_EQ(profile().GetMusic(), c.step);
        EXPECT_EQ(profile().GetSound(), 10 - c.step);
        EXPECT_NEAR(window().musicHandle->localScale().x, c.knob, 1e-5f) << c.step;
    }
    // a drag between steps lands on a whole step
    window().music->set_value(4.4f);
    // The volume follows the whole step that was stored, 0.4, and not the 0.44 of the raw drag.
    EXPECT_EQ(profile().GetMusic(), 4);
    EXPECT_NEAR(audio->MusicVolume(), 0.4f, 1e-5f);
}

TEST_F(SettingWindowTest, EverySettingSurvivesARestartExactly) {
    LoadTown();
    // Started after the town has loaded, so what loading does stays out of the text searched
    // below.
    StartTrace();
    window().music->set_value(7);
    window().sound->set_value(2);
    window().ifHighQuality->set_isOn(false);
    window().YuLuToggle->set_isOn(false);
    const std::string trace = TraceText();
    EXPECT_NE(trace.find("\"event\":\"setting\""), std::string::npos);
    // The closing brace is part of the pattern: it pins the whole number, so 70 would not pass for
    // 7.
    EXPECT_NE(trace.find("\"name\":\"music\",\"value\":7}"), std::string::npos) << trace;
    EXPECT_NE(trace.find("\"name\":\"sound\",\"value\":2}"), std::string::npos) << trace;
    EXPECT_NE(trace.find("\"name\":\"highQuality\",\"value\":0}"), std::string::npos) << trace;
    EXPECT_NE(trace.find("\"name\":\"quotes\",\"value\":0}"), std::string::npos) << trace;
    Frames(2);

    // A separate object, not Instance(), which still holds the new values in memory and would
    // agree even if nothing had reached the file.
    NewPlayerData next;  // the file, as the next launch reads it
    EXPECT_EQ(next.GetMusic(), 7);
    EXPECT_EQ(next.GetSound(), 2);
    EXPECT_FALSE(next.GetIfUseHightQuality());
    EXPECT_FALSE(next.GetYuLu());

    // the next launch's window shows and applies them
    app().Shutdown();
    // The app shuts down first, so the old scene is gone before its profile object is dropped.
    // Without this reset LoadTown would go on with the values in memory. LoadTown itself writes
    // only the guide state, so the settings below come from the file.
    NewPlayerData::ResetInstance();
    LoadTown();
    ASSERT_NE(SettingWindow::Instance, nullptr);
    EXPECT_FLOAT_EQ(window().music->value(), 7);
    EXPECT_FLOAT_EQ(window().sound->value(), 2);
    EXPECT_FALSE(window().ifHighQuality->isOn());
    EXPECT_FALSE(window().YuLuToggle->isOn());
    EXPECT_NEAR(AudioManger::Instance->MusicVolume(), 0.7f, 1e-5f);
    EXPECT_NEAR(AudioManger::Instance->SoundVolume(), 0.2f, 1e-5f);
    EXPECT_FALSE(QualitySettings::highQuality()) << "the next launch draws the cheap looks";
}

TEST_F(SettingWindowTest, TheHighQualitySwitchDecidesWhatIsDrawnAtOnce) {
    LoadTown();
    // The switch has to start on, or turning it off below would be no change and would not be
    // reported.
    ASSERT_TRUE(window().ifHighQuality->isOn());
    EXPECT_TRUE(QualitySettings::highQuality());
    std::vector<bool> seen;
    // The callback holds a reference to the local `seen`, so it must be removed before the test
    // ends. The checks up to Remove are EXPECTs, which do not return early and skip it.
    const int sub = QualitySettings::changed().Add([&seen](bool on) { seen.push_back(on); });
    window().ifHighQuality->set_isOn(false);
    EXPECT_FALSE(QualitySettings::highQuality());
    EXPECT_EQ(engine::RenderSettings::antiAliasing, 0);
    window().ifHighQuality->set_isOn(true);
    EXPECT_TRUE(QualitySettings::highQuality());
    // headless there is no graphics card to smooth edges
    EXPECT_EQ(engine::RenderSettings::antiAliasing, QualitySettings::MultisampleSamples(true));
    EXPECT_FALSE(engine::RenderSettings::edgeSmoothing) << "nor an image to smooth";
    QualitySettings::changed().Remove(sub);
    // Two changes, two calls, in order. A repeated notice would make the list longer and fail
    // here.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1) << "the engine's level stays";
}

// Every localised picture of the scene, shown or hidden, that is not in `language`.
std::vector<std::string> PicturesNotIn(int language) {
    std::vector<std::string> out;
    // For language 5 the ending is "_5": "LanImage/SetTitle_5" passes, "LanImage/SetTitle_2" is
    // reported.
    const std::string end = "_" + std::to_string(language);
    for (auto* img : engine::Scene::Active()->FindObjectsOfType<engine::ui::Image>(true)) {
        // The conditional yields a copy, whose life the reference extends. An image without a
        // sprite gets an empty name, which fails the prefix test below and is skipped.
        const std::string& n = img->sprite ? img->sprite->name : std::string();
        // rfind with position 0 tests for the prefix only. The size check must come before the
        // subtraction, which is unsigned and would wrap round for a name shorter than the ending.
        if (n.rfind("LanImage/", 0) == 0 && (n.size() < end.size() || n.compare(n.size() - end.size(), end.size(), end) != 0))
            out.push_back(n);
    }
    return out;
}

TEST_F(SettingWindowTest, ALanguageButtonAppliesTheLanguageToEveryScreenAtOnceAndKeepsIt) {
    LoadTown();
    StartTrace();
    TownButton("Button_OpenSettingWindow").Press();
    Frames(20);
    ASSERT_EQ(profile().GetLanguage(), 1);
    auto* caption = engine::Scene::Active()->Find("UIRoot/ScoreUp/TownScore/Caption");
    ASSERT_NE(caption, nullptr);
    const std::string englishCaption = caption->GetComponent<engine::ui::Text>()->text;
    ASSERT_TRUE(PicturesNotIn(1).empty());

    struct Case { int language; const char* music; const char* languageCaption; };
    // Starting from 1, each entry differs from the one before it, so every press is a real change.
    // Ending on 1 also proves that the English texts come back.
    const Case cases[] = {{5, "Musik", "Sprache"}, {2, "音乐", "语言"}, {3, "Música", "Idioma"},
                          {4, "Musique", "Langue"}, {1, "Music", "Language"}};
    for (const Case& c : cases) {
        // The second argument counts buttons of the same name from 1, so the buttons' order below
        // the town root must match the language numbers.
        TownButton("Button_ChooseLanguage", c.language).Press();
        Frames(2);
        EXPECT_EQ(profile().GetLanguage(), c.language);
        EXPECT_EQ(window().MusicT->text, c.music);
        EXPECT_EQ(window().LanguageT->text, c.languageCaption);
        EXPECT_EQ(window().setTitleImg->sprite->name, "LanImage/SetTitle_" + std::to_string(c.language));
        // the town behind the window and the hidden screens follow too
        EXPECT_EQ(PicturesNotIn(c.language), std::vector<std::string>{}) << c.language;
        const std::string now = caption->GetComponent<engine::ui::Text>()->text;
        // Checks both ways: the caption must differ from the English one in the other four
        // languages and equal it again in language 1.
        EXPECT_EQ(now == englishCaption, c.language == 1) << now;
        EXPECT_TRUE(window().shown()) << "choosing does not close the window";
        EXPECT_EQ(NewPlayerData().GetLanguage(), c.language) << "saved at once";
    }
    // choosing the language in use changes and traces nothing
    TownButton("Button_ChooseLanguage", 1).Press();
    Frames(2);
    const std::string trace = TraceText();
    for (const Case& c : cases)
        EXPECT_NE(trace.find("\"name\":\"language\",\"value\":" + std::to_string(c.language) + "}"), std::string::npos)
            << trace;
    // Counts the language events: five changes give five, and the extra press on the language in
    // use must not add a sixth.
    size_t n = 0;
    for (size_t at = trace.find("\"language\""); at != std::string::npos; at = trace.find("\"language\"", at + 1)) ++n;
    EXPECT_EQ(n, std::size(cases));
}

TEST_F(SettingWindowTest, TheQuotePopsUpEveryTwoMinutesOnlyOverTheBareTownWhileSwitchedOn) {
    LoadTown();
    ASSERT_TRUE(window().YuLuToggle->isOn());
    // Switching off and on restarts the wait, so the time spent loading does not count towards it.
    window().YuLuToggle->set_isOn(false);
    window().YuLuToggle->set_isOn(true);  // the wait starts now
    // Stops two seconds short of the limit; the three seconds after the check then end one second
    // past it.
    Seconds(SettingWindow::kQuoteSeconds - 2);
    EXPECT_FALSE(window().quoteShown());
    Seconds(3);
    ASSERT_TRUE(window().quoteShown());
    const int q = window().lastQuote();
    EXPECT_GE(q, 1);
    EXPECT_LE(q, SettingWindow::kQuotes);
    EXPECT_EQ(window().Yu->sprite->name, "LanImage/Yulu/" + std::to_string(q) + "_1");
    EXPECT_FALSE(window().Yu->sprite->placeholder);
    TownButton("Button_YuLu").Press();
    Frames(2);
    EXPECT_FALSE(window().quoteShown());

    // a window of the town is open (the window marker is set): no quote
    town().Button_OpenTaskWindow();
    Frames(2);
    // Two full periods go by, so a quote that was only put off by one period would show up here.
    Seconds(SettingWindow::kQuoteSeconds * 2 + 1);
    EXPECT_FALSE(window().quoteShown());
    tasks().CloseTaskWindow();
    Frames(30);
    // The next check blames the guide's marker for the missing quote, which holds only if the task
    // window is really closed.
    ASSERT_EQ(town().showUI, "Main");
    // the guide running marks itself the same way
    ASSERT_NE(ShopController::Instance, nullptr);
    ShopController::Instance->SetLastUI("YinDao");
    Seconds(SettingWindow::kQuoteSeconds + 1);
    EXPECT_FALSE(window().quoteShown());
    ShopController::Instance->SetLastUI("");
    Seconds(SettingWindow::kQuoteSeconds + 1);
    EXPECT_TRUE(window().quoteShown());
    TownButton("Button_YuLu").Press();

    // switched off: never again
    window().YuLuToggle->set_isOn(false);
    Seconds(SettingWindow::kQuoteSeconds * 3);
    EXPECT_FALSE(window().quoteShown());
}

TEST_F(SettingWindowTest, DefaultsAreHalfVolumesAndBothSwitchesOn) {
    LoadTown();
    // Music and both switches are moved off their defaults first, so the checks need a real reset.
    // Sound stays as loaded and must still end at step 5.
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
