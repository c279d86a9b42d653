// Pictures of the character window over the town in a real window: the equipped cat
// with its raised power panel in English, a character for sale with its lowered,
// masked panel in German. With a display the CharacterWindowScreenTest cases run
// directly; without one, CharacterWindowUnderXvfb re-runs them under xvfb-run. The PNGs
// are kept in $TAVRIN_SHOT_DIR (default: the temp folder's tavrin-character-shots).
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "characters/choose_charcter_controller.h"
#include "characters/suit_change.h"
#include "foundation/character_data.h"
#include "platform/render/screenshot.h"
#include "platform/render/sdl_host.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/support/screen_shots.h"
#include "tests/town/town_fixture.h"

namespace tavrin::testing {
namespace {

struct Box {
    int x0, y0, x1, y1;
};
Box BoxOf(const engine::GameObject& go) {
    engine::Vec2 c[4];
    go.GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
    const float xs[] = {c[0].x, c[1].x, c[2].x, c[3].x}, ys[] = {c[0].y, c[1].y, c[2].y, c[3].y};
    return {static_cast<int>(*std::min_element(xs, xs + 4)), static_cast<int>(*std::min_element(ys, ys + 4)),
            static_cast<int>(*std::max_element(xs, xs + 4)), static_cast<int>(*std::max_element(ys, ys + 4))};
}

bool Orange(Rgb c) { return c.r > 180 && c.b < 150 && c.r - c.b > 80; }
bool Green(Rgb c) { return c.g > 140 && c.r < 150 && c.b < 120; }
bool Yellow(Rgb c) { return c.r > 200 && c.g > 150 && c.b < 90; }
bool WhiteFur(Rgb c) { return std::min({c.r, c.g, c.b}) > 195; }
bool Purple(Rgb c) { return c.r > 100 && c.b > 150 && c.g < 130; }

class CharacterWindowScreenTest : public TownTest {
protected:
    std::unique_ptr<engine::SdlHost> host_;
    void SetUp() override {
        TownTest::SetUp();
        std::string why;
        host_ = OpenShotWindow(why);
        if (!host_) GTEST_SKIP() << "no display: " << why;
        app().SetPaused(false);
    }
    void TearDown() override {
        app().Shutdown();
        host_.reset();
        TownTest::TearDown();
    }
    void WindowFrames(int n) {
        app().headless = false;
        for (int i = 0; i < n; ++i) {
            host_->PumpEvents();
            app().Frame(1.f / 60.f);
            host_->Present();
        }
    }
    Picture Shot(const std::string& name) {
        WindowFrames(2);
        Picture p;
        EXPECT_TRUE(engine::Screenshot::Capture(p.w, p.h, p.px));
        EXPECT_TRUE(engine::Screenshot::Save((ShotDir("tavrin-character-shots") / name).string()));
        return p;
    }
    ChooseCharcterController& window() { return *ChooseCharcterController::Instance; }
    // the middle of the screen, where the centre figure stands
    static Box Stage(const Picture& p) { return {p.w / 4, p.h / 6, p.w * 3 / 4, p.h / 2}; }
};

TEST_F(CharacterWindowScreenTest, TheEquippedCatWithItsPowers) {
    LoadTown();
    profile().SetMat_BroleNum(25);
    town().Button_OpenChangeCharacterWindow();
    WindowFrames(80);
    Picture p = Shot("character_window_en.png");
    ASSERT_GT(p.w, 0);
    const Box s = Stage(p);
    EXPECT_GT(p.Count(s.x0, s.y0, s.x1, s.y1, Orange), (s.x1 - s.x0) * (s.y1 - s.y0) / 10) << "the orange tabby, big";
    EXPECT_EQ(window().characterName->text, "Tavrin");
    const Box name = BoxOf(window().characterName->gameObject());
    EXPECT_GT(p.Count(name.x0, name.y0, name.x1, name.y1, Purple), 200) << "the name plate";
    // the raised panel: four green upgrade buttons, the first pip of each slot lit
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const Box b = BoxOf(*window().slots[static_cast<size_t>(k)].control1);
        EXPECT_GT(p.Count(b.x0, b.y0, b.x1, b.y1, Green), (b.x1 - b.x0) * (b.y1 - b.y0) / 3);
        const Box pip = BoxOf(window().slots[static_cast<size_t>(k)].up->GetChild(0).gameObject());
        EXPECT_GT(p.Count(pip.x0, pip.y0, pip.x1, pip.y1, Yellow), (pip.x1 - pip.x0) * (pip.y1 - pip.y0) / 2);
    }
    EXPECT_EQ(window().slots[0].need->text, "25/10");
    const Box eq = BoxOf(*window().equippedState);
    EXPECT_GT(p.Count(eq.x0, eq.y0, eq.x1, eq.y1, WhiteFur), 150) << "the 'Equipped' label drawn";
}

TEST_F(CharacterWindowScreenTest, ACharacterForSaleInGerman) {
    profile().SetLanguage(5);
    LoadTown();
    // the window opens on the character the town hero was left in
    town().catSuitChange->SetSuit(1008);
    town().Button_OpenChangeCharacterWindow();
    ASSERT_EQ(window().currentId(), 1008);
    WindowFrames(80);
    Picture p = Shot("character_window_de.png");
    ASSERT_GT(p.w, 0);
    EXPECT_EQ(window().characterName->text, "Astronautin Nova");
    EXPECT_EQ(window().characterName->text, CharacterData::Instance().GetCharacter(1008).name);
    const Box s = Stage(p);
    EXPECT_GT(p.Count(s.x0, s.y0, s.x1, s.y1, WhiteFur), (s.x1 - s.x0) * (s.y1 - s.y0) / 8) << "the white astronaut";
    // not the orange tabby: this is another character
    EXPECT_LT(p.Count(s.x0, s.y0, s.x1, s.y1, Orange), (s.x1 - s.x0) * (s.y1 - s.y0) / 30);
    EXPECT_TRUE(window().unBoughtState->activeInHierarchy());
    EXPECT_TRUE(window().dontHadCharacterUpgradeMask->activeInHierarchy());
    EXPECT_EQ(window().payNum->text, "20000");
    const Box buy = BoxOf(*window().buyButton);
    EXPECT_GT(p.Count(buy.x0, buy.y0, buy.x1, buy.y1, Yellow), (buy.x1 - buy.x0) * (buy.y1 - buy.y0) / 4) << "the buy button";
    EXPECT_GE(window().payNum->renderedPixelSize(), 14) << "the price readable";
}

TEST(CharacterWindowUnderXvfb, TakesThePictures) { RunScreenCasesUnderXvfb("CharacterWindowScreenTest.*"); }

} // namespace
} // namespace tavrin::testing
