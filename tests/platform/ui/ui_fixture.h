#pragma once
#include <vector>

#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/render/draw2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "tests/support/engine_fixture.h"

namespace tavrin::testing {

// A headless engine with the default 405 x 720 window; restores the window size.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedW_ = engine::Screen::width;
        savedH_ = engine::Screen::height;
        SetWindow(405, 720);
    }
    void TearDown() override {
        engine::Screen::width = savedW_;
        engine::Screen::height = savedH_;
        EngineTest::TearDown();
    }
    static void SetWindow(int w, int h) {
        engine::Screen::width = w;
        engine::Screen::height = h;
    }
    std::vector<engine::Quad2D> BuildQuads() {
        std::vector<engine::Quad2D> q;
        engine::ui::UiSystem::Build(q);
        return q;
    }
    // Centre of a laid-out rectangle as the pointer reports it (origin bottom-left, y up).
    static engine::Vec2 PointerAt(const engine::ui::RectTransform& rt, engine::Vec2 offset = {0, 0}) {
        engine::ui::UiSystem::Layout();
        engine::Vec2 c[4];
        rt.GetWorldCorners(c);
        engine::Vec2 mid = (c[0] + c[2]) * 0.5f;
        return {mid.x + offset.x, static_cast<float>(engine::Screen::height) - mid.y + offset.y};
    }

private:
    int savedW_ = 405, savedH_ = 720;
};

} // namespace tavrin::testing
