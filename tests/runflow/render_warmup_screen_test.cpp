// In a real window the scene is prepared while it loads: from the first frame on, the
// town, a run with every effect, prop and weather object shown at once, its image
// effect and the high-quality switch turned over mid-run draw in no pipeline state the
// loading did not build and send no mesh or picture to GL for the first time (a
// software renderer would compile or upload in that frame: a hitch). Without a display
// RenderWarmupUnderXvfb re-runs these cases under xvfb-run.
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_effect.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_host.h"
#include "presentation/quality_settings.h"
#include "tests/runflow/run_flow_fixture.h"
#include "tests/support/screen_shots.h"

namespace tavrin::testing {
namespace {

class RenderWarmupScreenTest : public RunFlowWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    void PrepareProfile(NewPlayerData& p) override {
        p.SetGuideState(4);
        p.SetIfUseHighQuality(GetParam());
    }

    // Runs `n` frames; the ones that built or uploaded something, as "frame: states/uploads".
    std::string FirstUses(int n) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            Frames(1);
            const auto& st = engine::Renderer::stats();
            if (st.newStates || st.firstUploads)
                out += std::to_string(engine::Time::frameCount) + ": " + std::to_string(st.newStates) + "/" + std::to_string(st.firstUploads) + " ";
        }
        return out;
    }

    // Every renderer, particle system and image effect of the scene on at once.
    void ShowEverything() {
        auto showUp = [](engine::GameObject& go) {
            for (engine::Transform* t = &go.transform(); t; t = t->parent())
                if (!t->gameObject().activeSelf()) t->gameObject().SetActive(true);
        };
        std::vector<engine::MeshRenderer*> renderers = engine::MeshRenderer::all();
        for (engine::MeshRenderer* r : renderers)
            if (!r->destroyed()) {
                showUp(r->gameObject());
                r->enabled = true;
            }
        std::vector<engine::ParticleSystem*> systems = engine::ParticleSystem::all();
        for (engine::ParticleSystem* ps : systems)
            if (!ps->destroyed()) {
                showUp(ps->gameObject());
                ps->enabled = true;
                ps->Play();
            }
        for (engine::Camera* cam : engine::Camera::allCameras())
            for (auto& c : cam->gameObject().components())
                if (auto* e = dynamic_cast<engine::PostEffect*>(c.get())) e->set_enabled(true);
    }
};

TEST_P(RenderWarmupScreenTest, PlayBuildsNothing) {
    // as the game loads it: the road's pools filled before the first frame
    PrepareProfile(NewPlayerData::Instance());
    RegisterGameScenes({});
    app().LoadScene("UIScene");
    ASSERT_TRUE(engine::Renderer::hasGL());
    EXPECT_EQ(QualitySettings::highQuality(), GetParam());
    // the first frame dresses the town's hero in the chosen character's picture (the
    // player's choice, so it comes as it is chosen), all else is ready
    Frames(1);
    EXPECT_EQ(engine::Renderer::stats().newStates, 0) << "the first frame";
    EXPECT_EQ(FirstUses(20), "") << "the town";
    StartRunFromTown();
    ASSERT_TRUE(UntilRunning());
    EXPECT_EQ(FirstUses(60), "") << "the run";
    ShowEverything();
    EXPECT_EQ(FirstUses(20), "") << "every effect, prop and the weather at once";
    QualitySettings::SetHighQuality(!GetParam());
    EXPECT_EQ(FirstUses(20), "") << "the switch turned over";
    QualitySettings::SetHighQuality(GetParam());
    EXPECT_EQ(FirstUses(5), "") << "and back";
}

INSTANTIATE_TEST_SUITE_P(Quality, RenderWarmupScreenTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "High" : "Low"; });

TEST(RenderWarmupUnderXvfb, PlayBuildsNothing) { RunScreenCasesUnderXvfb("Quality/RenderWarmupScreenTest.*"); }

} // namespace
} // namespace tavrin::testing
