// Scripted taps find buttons by object name: only visible, interactable ones that a
// finger at their centre would press.
#include <gtest/gtest.h>

#include "platform/input/scripted_input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_factory.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class ScriptedTapUiTest : public tavrin::testing::UiTest {
protected:
    void TearDown() override {
        // The script player is static, so a script still playing would run on into the next test.
        // It is stopped before the base fixture takes the engine down.
        ScriptedInput::Stop();
        UiTest::TearDown();
    }
};

TEST_F(ScriptedTapUiTest, TapsTheNamedButtonThroughThePointer) {
    GameObject& canvas = CreateCanvas();
    int upper = 0, lower = 0;
    CreateButton("Buy", &canvas.transform(), "UI/Button", {{200, 100}, {0, 300}}).onClick.AddListener([&] { ++upper; });
    // Both buttons share a name, so the script needs the #2 suffix to tell them apart. One click
    // on each counter shows that the two script lines pressed different buttons.
    CreateButton("Buy", &canvas.transform(), "UI/Button", {{200, 100}, {0, -300}}).onClick.AddListener([&] { ++lower; });
    Frames(1);
    ScriptedInput::Play(ScriptedInput::Parse("3 tap Buy#2\n6 tap Buy\n"));
    Frames(8);
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 1);
}

// Each button fails for a reason of its own, and they are spaced apart so that only the covered
// one has anything over it.
TEST_F(ScriptedTapUiTest, HiddenDisabledOrCoveredButtonsAreNotThere) {
    GameObject& canvas = CreateCanvas();
    auto& hidden = CreateButton("Hidden", &canvas.transform(), "UI/Button", {{200, 100}, {0, 400}});
    hidden.gameObject().SetActive(false);
    auto& off = CreateButton("Off", &canvas.transform(), "UI/Button", {{200, 100}, {0, 200}});
    off.set_interactable(false);
    auto& group = CreateObject("Group", &canvas.transform(), {{300, 150}, {0, 0}});
    // The button inside stays interactable itself; the group above it is what rules it out.
    group.AddComponent<CanvasGroup>().interactable = false;
    CreateButton("InGroup", &group.transform(), "UI/Button", {{200, 100}, {0, 0}});
    CreateButton("Covered", &canvas.transform(), "UI/Button", {{200, 100}, {0, -300}});
    CreateImage("Cover", &canvas.transform(), "UI/White", {{400, 200}, {0, -300}});  // drawn later: on top
    // The canvas is 1334 units high, so its bottom edge is 667 below the centre and -2000 is far
    // outside.
    CreateButton("Off screen", &canvas.transform(), "UI/Button", {{200, 100}, {0, -2000}});
    CreateButton("Shown", &canvas.transform(), "UI/Button", {{200, 100}, {0, 550}});
    Frames(1);
    for (const char* n : {"Hidden", "Off", "InGroup", "Covered", "Off screen"})
        EXPECT_TRUE(ScriptedInput::FindTapTargets(n).empty()) << n;
    // The counter-check: without it, a search that found nothing at all would pass the loop above.
    EXPECT_EQ(ScriptedInput::FindTapTargets("Shown").size(), 1u);
}

} // namespace
