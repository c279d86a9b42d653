// PROVISIONAL (replaced by the map's own code when it lands)
#include "town/town_map.h"
#include "town/town_map_layout.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/sprite_resources.h"
namespace tavrin {
const TownMapLayout& TownMapLayout::Get() {
    // Built by the lambda on the first call and kept for the program's life, so every caller
    // shares one layout and references to it stay valid.
    static TownMapLayout l = [] {
        TownMapLayout m;
        for (int i = 0; i < 12; ++i) {
            // Four columns 4 apart and three rows 5 apart: i = 5 gives column 1, row 1, so x = -2,
            // y = -3.
            float x = -6.f + 4.f * static_cast<float>(i % 4), y = -8.f + 5.f * static_cast<float>(i / 4);
            // Positional initialisers, so they must follow the field order of TownPlot. The nav
            // point is in world units while the stand point is relative to the centre; both mean
            // the spot 1.2 below it. Groups take three ids each, so i = 3 starts group 2 although
            // it ends the first row.
            m.plots[static_cast<size_t>(i)] = {i + 1, {x, y}, {3, 3}, {x, y - 1.2f}, {{0, -1.2f}}, i / 3 + 1};
        }
        return m;
    }();
    return l;
}
TownMapObjects BuildTownMap(engine::Scene& scene, engine::Transform* parent) {
    TownMapObjects o;
    auto& root = scene.CreateObject("TownMap", parent);
    o.mapRoot = &root;
    auto& l = TownMapLayout::Get();
    for (int i = 0; i < 12; ++i) {
        auto& plot = l.plots[static_cast<size_t>(i)];
        auto& b = scene.CreateObject("Building" + std::to_string(i + 1), &root.transform());
        b.transform().set_position({plot.center.x, plot.center.y, 0});
        b.set_tag("SLGBuilding");
        b.AddComponent<engine::BoxCollider2D>().size = {3, 3};
        // Indexed by building id minus one, the same order as the plots.
        auto& tb = o.buildings[static_cast<size_t>(i)];
        tb.root = &b;
        for (int k = 0; k < 5; ++k) {
            auto& look = scene.CreateObject("Look" + std::to_string(k), &b.transform());
            look.transform().set_localPosition({0, 0, 0});
            auto& sr = look.AddComponent<engine::SpriteRenderer>(engine::SpriteResources::Get("UI/White"));
            // Tints run from blue at look 0 to orange at look 4 (0.8, 0.5, 0.2).
            sr.color = engine::Color(0.2f * k, 0.5f, 1 - 0.2f * k, 1);
            look.transform().set_localScale({3, 3, 1});
            tb.looks[static_cast<size_t>(k)] = &look;
        }
        auto& nav = scene.CreateObject("NavPoint", &b.transform());
        // The layout's nav point already includes the plot centre, so it is set as a world
        // position, not a local one.
        nav.transform().set_position({plot.navPoint.x, plot.navPoint.y, 0});
        tb.navPoint = &nav.transform();
        // The pivot is the building's own transform, so moving it would move the whole building.
        tb.pivot = &b.transform();
        tb.lockBadge = &scene.CreateObject("Lock", &b.transform());
        tb.hintBadge = &scene.CreateObject("Hint", &b.transform());
    }
    o.levelupEffect = &scene.CreateObject("LevelUpEffect", &root.transform());
    auto& j = scene.CreateObject("jifen", &root.transform());
    j.AddComponent<engine::Animator>();
    o.jifen = &j;
    o.cats = &scene.CreateObject("Cats", &root.transform());
    return o;
}
} // namespace tavrin
