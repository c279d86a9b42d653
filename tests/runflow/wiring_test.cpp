/*
 * Checks that the main scene's wiring leaves no link or reference empty. ReportUIScene returns how
 * many are missing and logs them, while a log sink collects warnings and worse for Said to search.
 */
#include <string>
#include <vector>

#include "platform/core/link.h"
#include "platform/core/log.h"
#include "presentation/ui_scene_wiring.h"
#include "runner/run_links.h"
#include "tests/runflow/run_flow_fixture.h"

namespace tavrin::testing {
namespace {

class WiringTest : public RunFlowTest {
protected:
    void SetUp() override {
        RunFlowTest::SetUp();
        engine::LinkTable::ResetScenes();  // earlier tests' reports forgotten
        sink = engine::Log::AddSink([this](engine::LogLevel l, const std::string& s) {
            if (l >= engine::LogLevel::Warning) warnings.push_back(s);
        });
    }
    void TearDown() override {
        // The sink's lambda holds this fixture's pointer, so it must be removed before the fixture
        // is destroyed.
        engine::Log::RemoveSink(sink);
        RunFlowTest::TearDown();
    }
    int Said(const std::string& part) const {
        int n = 0;
        for (auto& w : warnings) n += w.find(part) != std::string::npos;
        return n;
    }
    int sink = 0;
    std::vector<std::string> warnings;
};

TEST_F(WiringTest, TheMainSceneInstallsEveryLinkItHasAProviderForAndSetsEveryReference) {
    LoadUIScene();
    EXPECT_EQ(ReportUIScene(), 0);
    EXPECT_EQ(Said("is not installed"), 0);
    EXPECT_EQ(Said("is not set"), 0);
}

TEST_F(WiringTest, ALinkLostFromTheWiringIsNamedOnce) {
    LoadUIScene();
    RunLinks::Get().transUIShow = nullptr;  // as if the wiring forgot it
    EXPECT_EQ(ReportUIScene(), 1);
    // The count comes back on each report, but the warning is logged only the first time; that
    // memory is why SetUp resets the table.
    EXPECT_EQ(ReportUIScene(), 1);
    EXPECT_EQ(Said("UIScene: link RunLinks.transUIShow is not installed"), 1);
}

} // namespace
} // namespace tavrin::testing
