/*
 * Loads the scene with the fixture's profile left as it is and checks that the game opens in the
 * tutorial run instead of the town, and that the run starts without any button press.
 */
#include "runflow/game_guide_ui.h"
#include "runflow/game_main_ui.h"
#include "runflow/novice_guide_manager.h"
#include "runflow/tavrin_scene_manager.h"
#include "tests/runflow/run_flow_fixture.h"

namespace tavrin::testing {
namespace {

class LaunchTest : public RunFlowTest {};

TEST_F(LaunchTest, FreshProfileOpensInTheRun) {
    LoadUIScene();
    ASSERT_NE(TavrinSceneManager::Instance, nullptr);
    EXPECT_TRUE(Shown(ui().runRoot));
    EXPECT_FALSE(Shown(ui().townRoot));
    EXPECT_TRUE(NoviceGuideManager::InRunGuide());
    EXPECT_FALSE(Shown(ui().hud->pauseObj)) << "no pause button during the tutorial";
    EXPECT_TRUE(UntilRunning());
}

} // namespace
} // namespace tavrin::testing
