// Pictures of three characters in a run, in a real window: each runs in its own
// colours and clothes. With a display the CharacterRunScreenTest cases run directly;
// without one, CharacterRunUnderXvfb re-runs them under xvfb-run. The PNGs are kept in
// $TAVRIN_SHOT_DIR (default: the temp folder's tavrin-character-run-shots).
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/sdl_host.h"
#include "characters/suit_change.h"
#include "runner/player_controller.h"
#include "tests/runflow/run_flow_fixture.h"
#include "tests/support/screen_shots.h"

namespace tavrin::testing {
namespace {

class CharacterRunScreenTest : public RunFlowWindowTest {
protected:
    void PrepareProfile(NewPlayerData& p) override {
        p.SetGuideState(4);
        p.SetHadCharactersStr("1001:0,0,0,0;1005:0,0,0,0;1008:0,0,0,0");
    }
    // the hero's screen box: around its body, between the paws and the top of the head
    Rgb HeroColour(const Picture& p) {
        engine::Camera& cam = *engine::Renderer::lastCameras().back();
        engine::Vec3 feet = cam.WorldToScreenPoint(hero().transform().position());
        engine::Vec3 top = cam.WorldToScreenPoint(hero().transform().position() + engine::Vec3(0, 1.1f, 0));
        const int cx = static_cast<int>(feet.x), y1 = p.h - 1 - static_cast<int>(feet.y),
                  y0 = p.h - 1 - static_cast<int>(top.y), half = std::max(6, (y1 - y0) / 3);
        return p.Mean(cx - half, y0, cx + half, y1);
    }
};

TEST_F(CharacterRunScreenTest, ThreeCharactersRunInTheirOwnLooks) {
    LoadUIScene();
    struct Case {
        int id;
        const char* part;
        const char* file;
    } cases[] = {{1001, "J_Scarf", "run_tavrin.png"}, {1005, "King_Crown", "run_king_leo.png"}, {1008, "Astro_Helmet", "run_nova.png"}};
    std::vector<Rgb> looks;
    StartRunFromTown();
    ASSERT_TRUE(UntilRunning());
    hero().m_Invincible = true;
    // the hero is dressed as the equipped character whenever the run is shown; here it is
    // dressed again in the same run, as each next run would (a new run on this test's
    // straight road would start in the air)
    auto* suit = hero().transform().GetChild(0).gameObject().GetComponent<SuitChange>();
    ASSERT_NE(suit, nullptr);
    for (auto& c : cases) {
        SCOPED_TRACE(c.id);
        profile().SetChosenCharacter(c.id);
        suit->SetSuit(profile().GetChosenCharacter());
        Seconds(1.f);
        auto* part = hero().transform().GetChild(0).Find(c.part);
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(part->gameObject().activeInHierarchy());
        Frames(1);
        Picture p;
        ASSERT_TRUE(engine::Screenshot::Capture(p.w, p.h, p.px));
        EXPECT_TRUE(engine::Screenshot::Save((ShotDir("tavrin-character-run-shots") / c.file).string()));
        looks.push_back(HeroColour(p));
    }
    // the orange tabby, the golden lion in red, the white astronaut: told apart by colour
    auto far = [](Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); };
    EXPECT_GT(far(looks[0], looks[2]), 40);
    EXPECT_GT(far(looks[1], looks[2]), 40);
    EXPECT_GT(far(looks[0], looks[1]), 12);
    EXPECT_GT(looks[2].b, looks[0].b + 25) << "the astronaut is white, the tabby orange";
}

TEST(CharacterRunUnderXvfb, TakesThePictures) { RunScreenCasesUnderXvfb("CharacterRunScreenTest.*"); }

} // namespace
} // namespace tavrin::testing
