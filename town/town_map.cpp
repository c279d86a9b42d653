/*
 * Builds the object tree of the town map from the layout and the painted art, and moves its small
 * parts. BuildTownMap creates everything under one root and returns pointers to the parts that get
 * switched or moved later. Most moving pieces have no component of their own: addLife lists them
 * in the root's TownMapLife, whose Update poses them from the clock. The construction effect and
 * the score star run on their own components. Depth is a matter of sorting orders:
 * TownSortingOrder derives one from a y position, and TownFigureOrder corrects a figure's order
 * against the buildings.
 */
#include "town/town_map.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/time/time.h"
#include "town/town_art.h"
#include "town/town_map_layout.h"

namespace tavrin {

using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Transform;
using engine::Vec3;
using glm::vec2;

namespace {

// drawing layers over the depth order of the map
constexpr int kGroundOrder = -32000;
// The layers from here up lie above the depth orders of the map: by TownSortingOrder a thing would
// have to stand at y = -100 to reach 20000.
constexpr int kBadgeOrder = 20000;
constexpr int kEffectOrder = 21000;
constexpr int kScoreOrder = 22000;
constexpr float kHitHeight = 0.7f;  // how far above its plot a building still takes a tap

SpriteRenderer& AddSprite(GameObject& go, const TownArt::SpritePtr& s, int order, Color tint = Color::White()) {
    auto& r = go.AddComponent<SpriteRenderer>(s);
    r.sortingOrder = order;
    r.color = tint;
    return r;
}

GameObject& Child(engine::Scene& scene, const std::string& name, Transform& parent, vec2 at, float z = 0) {
    auto& go = scene.CreateObject(name, &parent);
    go.transform().set_localPosition(Vec3(at, z));
    return go;
}

// Rounds down rather than towards zero, so negative input also lands in 0 to 1: -0.3 gives 0.7.
// The sparkle places in Pose rely on this, as their sines go negative.
float Fract(float x) { return x - std::floor(x); }

}  // namespace

// Lower on the map is nearer to the viewer, so the order grows as y falls: y = 1.5 gives 9850 and
// y = -2 gives 10200. Heights that differ by less than about 0.01 can share an order.
int TownSortingOrder(float y) { return 10000 - static_cast<int>(std::lround(y * 100.f)); }

// Starts from the order of the feet, then corrects it against each building whose picture may
// overlap the figure's. The feet alone are not enough: a building is sorted by one y, the bottom
// of its plot, while a figure in front of one of its slanted sides can have its feet above that y
// and would be drawn behind it.
int TownFigureOrder(vec2 at) {
    constexpr float kHalfWidth = 0.3f, kHeight = 0.65f;  // the figure's picture around its feet
    constexpr float kBuildingHeight = 2.5f;              // the tallest look above its plot
    int order = TownSortingOrder(at.y);
    const vec2 g = WorldToIso(at);
    for (const TownPlot& plot : TownMapLayout::Get().plots) {
        const float bottom = plot.center.y - plot.size.y * 0.5f;
        // only a building the picture can overlap on the screen
        if (std::abs(at.x - plot.center.x) > plot.size.x * 0.5f + kHalfWidth) continue;
        // The figure covers at.y to at.y + 0.65, the building at most from the plot's bottom to
        // 2.5 above its top; if these do not meet, there is nothing to correct.
        if (at.y + kHeight < bottom || at.y > bottom + plot.size.y + kBuildingHeight) continue;
        // Opposite corners of the footprint, used as the low and the high end on both grid axes.
        const vec2 lo = WorldToIso(plot.footprint[0]), hi = WorldToIso(plot.footprint[2]);
        // Smaller grid coordinates count as nearer to the viewer. A figure that is short of the
        // footprint on one axis and beyond it on the other, or inside it on both, keeps the order
        // it has.
        const bool before = g.x < lo.x || g.y < lo.y, past = g.x > hi.x || g.y > hi.y;
        const int building = TownSortingOrder(bottom);
        // A building at 10200 lifts a figure in front of it to at least 10200 + kInFrontOfBuilding
        // and holds one behind it at 10199 or below. Using max and min keeps an order that already
        // fits; where two buildings disagree, the later plot decides.
        if (before && !past) order = std::max(order, building + kInFrontOfBuilding);
        else if (past && !before) order = std::min(order, building - 1);
    }
    return order;
}

// Touches only the alpha, so the tint stays; without a SpriteRenderer nothing happens.
void TownSpriteAlpha::SetAnimatedAlpha(float alpha) {
    if (auto* r = gameObject().GetComponent<SpriteRenderer>()) r->color.a = alpha;
}

// Each pose is worked out afresh from the clock, the item's phase and its stored base, not added
// to the last pose. That is why hidden items can be skipped: when shown again they are where the
// clock puts them, and no error builds up.
void TownMapLife::Update() {
    const float t = static_cast<float>(engine::Time::time);
    for (Item& it : items) {
        if (!it.t->gameObject().activeInHierarchy()) continue;
        const Vec3 base(it.base[0], it.base[1], it.base[2]);
        switch (it.kind) {
        case Kind::Smoke: {
            // One puff lives about 2.4 seconds (1 / 0.42), rising 0.55 units while it grows from
            // 0.3 to 1.05.
            float p = Fract(t * 0.42f + it.phase);
            it.t->set_localPosition(base + Vec3(0.05f * std::sin(p * 5.f + it.phase * 7.f) + p * 0.14f, p * 0.55f, 0));
            float s = 0.3f + 0.75f * p;
            it.t->set_localScale(Vec3(s, s, 1));
            // Fades in over the first sixth of the cycle and is back to nothing at its end, which
            // hides the jump down to the base.
            it.sprite->color.a = it.alpha * std::min(1.f, p * 6.f) * (1.f - p);
            break;
        }
        case Kind::Flag: {
            float w = std::sin(t * 5.f + it.phase);
            it.t->set_localScale(Vec3(1.f + 0.1f * w, 1.f - 0.06f * std::sin(t * 5.f + it.phase + 1.3f), 1));
            it.t->set_localEulerAngles(Vec3(0, 0, 4.f * w));
            break;
        }
        case Kind::Glow: {
            float a = 0.5f + 0.5f * std::sin(t * 2.2f + it.phase * 3.f);
            // Swings between 35% and 100% of the item's alpha, so the light dims but does not go
            // out.
            it.sprite->color.a = it.alpha * (0.35f + 0.65f * a);
            float s = 0.55f + 0.15f * a;
            it.t->set_localScale(Vec3(s, s, 1));
            break;
        }
        case Kind::Beam: {
            // Suggests a light turning in depth with a flat picture, one turn in about 5.1 seconds
            // (360 / 70). The cosine shortens the beam to a quarter as it swings towards or away
            // from the viewer. When it turns negative the picture flips by 180 degrees, just when
            // the beam is shortest and faintest.
            float ang = std::fmod(t * 70.f + it.phase * 57.f, 360.f);
            float c = std::cos(ang * engine::mathf::Deg2Rad);
            it.t->set_localEulerAngles(Vec3(0, 0, c >= 0 ? 8.f * std::sin(ang * engine::mathf::Deg2Rad) : 180.f - 8.f * std::sin(ang * engine::mathf::Deg2Rad)));
            it.t->set_localScale(Vec3(0.25f + 0.75f * std::abs(c), 1.f, 1));
            it.sprite->color.a = it.alpha * (0.45f + 0.55f * std::abs(c));
            break;
        }
        case Kind::Balloon:
            it.t->set_localPosition(base + Vec3(0, 0.04f * std::sin(t * 1.8f + it.phase), 0));
            it.t->set_localEulerAngles(Vec3(0, 0, 6.f * std::sin(t * 1.3f + it.phase)));
            break;
        case Kind::Spin:
            // fmod keeps the minus sign, so 360 is added to get a positive angle: at t = 2, -400
            // becomes -40 and then 320.
            it.t->set_localEulerAngles(Vec3(0, 0, std::fmod(-t * 200.f, 360.f) + 360.f));
            break;
        case Kind::Hand:
            // The phase is in degrees here, and a full turn takes 12 seconds.
            it.t->set_localEulerAngles(Vec3(0, 0, std::fmod(-t * 30.f + it.phase, 360.f) + 360.f));
            break;
        case Kind::Bob: {
            // The absolute value makes a bounce: the item leaves its base upwards and does not
            // sink below it.
            float b = std::abs(std::sin(t * 2.6f + it.phase));
            it.t->set_localPosition(base + Vec3(0, 0.09f * b, 0));
            break;
        }
        case Kind::Pulse: {
            float p = 0.5f + 0.5f * std::sin(t * 4.f + it.phase);
            float s = 0.97f + 0.05f * p;
            it.t->set_localScale(Vec3(s, s, 1));
            it.sprite->color.a = it.alpha * (0.45f + 0.55f * p);
            break;
        }
        case Kind::Float:
            // Sway, heave and tilt run at different rates, so the rocking does not look like a
            // short loop.
            it.t->set_localPosition(base + Vec3(0.02f * std::sin(t * 0.7f + it.phase), 0.012f * std::sin(t * 1.9f + it.phase), 0));
            it.t->set_localEulerAngles(Vec3(0, 0, 2.5f * std::sin(t * 1.4f + it.phase)));
            break;
        case Kind::Drift: {
            float span = driftMaxX - driftMinX;
            // Travels on from the starting x and wraps back to driftMinX. With limits -10 and 10,
            // a start at 6 and 5 units travelled, 21 wraps to 1 and x is -9. The start must not
            // lie left of driftMinX, because fmod would keep the negative sign. A larger phase
            // also means a faster cloud.
            float x = driftMinX + std::fmod(it.base[0] - driftMinX + t * 0.12f * (1.f + it.phase * 0.3f), span);
            it.t->set_localPosition(Vec3(x, it.base[1], it.base[2]));
            break;
        }
        case Kind::Breathe: {
            float b = 1.f + 0.035f * std::sin(t * 2.f + it.phase);
            it.t->set_localScale(Vec3(1.f, b, 1));
            break;
        }
        }
    }
}

void TownConstructionEffect::Update() {
    elapsed += engine::Time::deltaTime;
    Pose(elapsed);
}

// Places every piece from t alone, so it can be called for any moment, as BuildTownMap does with
// 0. Pieces that were not set are skipped.
void TownConstructionEffect::Pose(float t) {
    for (size_t i = 0; i < dust.size(); ++i) {
        if (!dust[i]) continue;
        // Spreads the puffs evenly over the 1.1 second cycle; out of 8, puff 4 would be half a
        // cycle ahead of puff 0.
        float p = Fract(t / 1.1f + static_cast<float>(i) / dust.size());
        // 0.785 radians is an eighth of a turn between neighbours; the floor term turns the whole
        // ring a little further every 1.1 seconds.
        float a = static_cast<float>(i) * 0.785f + std::floor(t / 1.1f) * 0.4f;
        float r = 0.35f + 0.45f * p;
        dust[i]->set_localPosition(Vec3(std::cos(a) * r * 1.2f, std::sin(a) * r * 0.5f + 0.05f + p * 0.3f, 0));
        float s = 1.1f + 1.3f * p;
        dust[i]->set_localScale(Vec3(s, s, 1));
        // Fades in during the first eighth of the cycle, stays opaque until a little past the
        // middle, then fades to nothing before the puff starts again.
        if (auto* sr = dust[i]->gameObject().GetComponent<SpriteRenderer>()) sr->color.a = std::min(1.f, 2.2f * (1.f - p)) * std::min(1.f, p * 8.f);
    }
    for (size_t i = 0; i < sparkles.size(); ++i) {
        if (!sparkles[i]) continue;
        float cycle = t / 0.8f + static_cast<float>(i) * 0.37f;
        float p = Fract(cycle);
        // n changes only when a cycle ends, so the hash below gives one fixed spot for a sparkle's
        // whole life.
        int n = static_cast<int>(std::floor(cycle));
        // a new place each cycle, above the building
        float hx = std::sin(n * 12.9898f + i * 78.233f) * 43758.5453f, hy = std::sin(n * 39.3468f + i * 11.135f) * 24634.6345f;
        float x = (Fract(hx) - 0.5f) * 1.8f, y = 0.2f + Fract(hy) * 1.4f;
        sparkles[i]->set_localPosition(Vec3(x, y + p * 0.2f, 0));
        // Zero at both ends of the cycle, so the move to a new spot is not seen.
        float s = std::sin(p * 3.14159f) * 0.9f;
        sparkles[i]->set_localScale(Vec3(s, s, 1));
        sparkles[i]->set_localEulerAngles(Vec3(0, 0, p * 90.f));
    }
    if (hammer) {
        // raised, then a quick strike, three times a second... and a half
        float p = Fract(t * 1.6f);
        // Over 70% of the 0.625 second cycle the hammer rises from 10 to 60 degrees; in the rest
        // it drops to -10.
        float ang = p < 0.7f ? 10.f + 50.f * (p / 0.7f) : 60.f - 70.f * ((p - 0.7f) / 0.3f);
        hammer->set_localEulerAngles(Vec3(0, 0, ang));
    }
    if (planks) {
        float b = std::abs(std::sin(t * 5.f)) * 0.05f;
        // Repeats the place BuildTownMap gives the planks; change both together.
        planks->set_localPosition(Vec3(-0.55f, -0.2f + b, 0));
    }
}

// The result and the components hold plain pointers to objects of the scene, good only while those
// objects exist. Badges, the construction effect and the looks above level 0 start switched off,
// and are shown by activating them through these pointers.
TownMapObjects BuildTownMap(engine::Scene& scene, Transform* parent) {
    const TownMapLayout& L = TownMapLayout::Get();
    const TownArt& art = TownArt::Get();
    TownMapObjects out;

    auto& root = scene.CreateObject("TownMap", parent);
    out.mapRoot = &root;
    auto& life = root.AddComponent<TownMapLife>();
    // Call this once the object has its place and its sprite: the local position is copied as the
    // base to move around, and the renderer is looked up here. Smoke, Glow, Beam and Pulse write
    // to that renderer, so they cannot do without one. For them, alpha is the peak that replaces
    // the alpha given to AddSprite.
    auto addLife = [&](GameObject& go, TownMapLife::Kind k, float phase, float alpha = 1.f) {
        TownMapLife::Item it;
        it.t = &go.transform();
        it.sprite = go.GetComponent<SpriteRenderer>();
        it.kind = k;
        it.phase = phase;
        Vec3 p = go.transform().localPosition();
        it.base[0] = p.x, it.base[1] = p.y, it.base[2] = p.z;
        it.alpha = alpha;
        life.items.push_back(it);
    };

    auto& ground = Child(scene, "Ground", root.transform(), {0, 0}, 0.5f);
    AddSprite(ground, art.ground, kGroundOrder);

    // scenery: trees, parks, lamps, boats
    auto& scenery = Child(scene, "Scenery", root.transform(), {0, 0});
    int propIndex = 0;
    for (const auto& p : art.props) {
        auto& go = Child(scene, "Prop" + std::to_string(propIndex++), scenery.transform(), p.at);
        go.transform().set_localScale(Vec3(p.scale, p.scale, 1));
        auto& r = AddSprite(go, p.sprite, TownSortingOrder(p.at.y));
        r.flipX = p.flip;
        // Sprites are shared, so comparing pointers tells which picture a prop shows. The x
        // position serves as phase, so boats at different x rock out of step.
        if (p.sprite == art.boat) addLife(go, TownMapLife::Kind::Float, p.at.x);
        if (p.sprite == art.fountain) {
            // Three sprays on one spot, a third of a cycle apart, look like a steady jet.
            for (int k = 0; k < 3; ++k) {
                auto& spray = Child(scene, "Spray" + std::to_string(k), go.transform(), {0.f, 0.34f});
                AddSprite(spray, art.steam, TownSortingOrder(p.at.y) + 1, Color(0.85f, 0.95f, 1.f, 0.8f));
                addLife(spray, TownMapLife::Kind::Smoke, k / 3.f, 0.8f);
            }
        }
    }

    // light on the water
    int glint = 0;
    for (vec2 at : art.waterGlints) {
        auto& go = Child(scene, "Glint" + std::to_string(glint), scenery.transform(), at);
        go.transform().set_localScale(Vec3(0.35f, 0.35f, 1));
        // Fifty orders back is like standing half a unit further up the map, so things level with
        // a glint are drawn over it.
        AddSprite(go, art.sparkle, TownSortingOrder(at.y) - 50, Color(1, 1, 1, 0.9f));
        addLife(go, TownMapLife::Kind::Glow, glint++ * 0.77f, 0.9f);
    }

    for (int i = 0; i < 12; ++i) {
        const TownPlot& plot = L.plots[i];
        TownBuildingObjects& b = out.buildings[i];
        auto& bgo = Child(scene, "Building" + std::to_string(plot.buildingId), root.transform(), plot.center);
        bgo.set_tag("SLGBuilding");
        b.root = &bgo;
        auto& col = bgo.AddComponent<engine::PolygonCollider2D>();
        vec2 lift{0, kHitHeight};
        const auto& f = plot.footprint;
        // The footprint stretched upwards by kHitHeight: corner 0 stays on the ground, corner 2 is
        // used only raised, and corners 1 and 3 appear at both heights. The points are relative to
        // the building object, which sits at the plot's centre.
        col.points = {f[0] - plot.center, f[1] - plot.center, f[1] - plot.center + lift, f[2] - plot.center + lift,
                      f[3] - plot.center + lift, f[3] - plot.center};
        const int order = TownSortingOrder(plot.center.y - plot.size.y * 0.5f);  // as TownFigureOrder takes it
        // All five looks are built now on the same spot, and a level is shown by switching
        // objects. The life pieces hang under their own level, so they vanish with it and Update
        // skips them.
        for (int lv = 0; lv < 5; ++lv) {
            const TownArt::Look& look = art.looks[i][lv];
            auto& lgo = Child(scene, "Level" + std::to_string(lv), bgo.transform(), {0, 0});
            AddSprite(lgo, look.body, order);
            int k = 0;
            for (const auto& l : look.life) {
                auto name = "Life" + std::to_string(k++);
                Color tint = Color::FromHex(l.tint);
                switch (l.kind) {
                case TownArt::LifeKind::Smoke:
                case TownArt::LifeKind::Steam:
                    // Steam uses the smoke picture too; three puffs a third of a cycle apart keep
                    // the column from breaking off.
                    for (int puff = 0; puff < 3; ++puff) {
                        auto& go = Child(scene, name + "_" + std::to_string(puff), lgo.transform(), l.at);
                        AddSprite(go, art.smokePuff, order + 2, Color(0.86f, 0.86f, 0.9f, 0.9f));
                        addLife(go, TownMapLife::Kind::Smoke, l.phase + puff / 3.f, 0.9f);
                    }
                    break;
                case TownArt::LifeKind::Flag: {
                    auto& go = Child(scene, name, lgo.transform(), l.at);
                    AddSprite(go, art.flag, order + 1, tint);
                    addLife(go, TownMapLife::Kind::Flag, l.phase);
                    break;
                }
                case TownArt::LifeKind::Glow: {
                    auto& go = Child(scene, name, lgo.transform(), l.at);
                    AddSprite(go, art.glow, order + 3, Color(tint.r, tint.g, tint.b, 0.8f));
                    addLife(go, TownMapLife::Kind::Glow, l.phase, 0.75f);
                    break;
                }
                case TownArt::LifeKind::Beam: {
                    auto& go = Child(scene, name, lgo.transform(), l.at);
                    AddSprite(go, art.beam, order + 3, Color(tint.r, tint.g, tint.b, 0.7f));
                    addLife(go, TownMapLife::Kind::Beam, l.phase, 0.7f);
                    break;
                }
                case TownArt::LifeKind::Balloon: {
                    auto& go = Child(scene, name, lgo.transform(), l.at);
                    AddSprite(go, art.balloon, order + 2, tint);
                    addLife(go, TownMapLife::Kind::Balloon, l.phase);
                    break;
                }
                case TownArt::LifeKind::Spin: {
                    auto& go = Child(scene, name, lgo.transform(), l.at);
                    // The tint tells the two spinning things apart: plain white is a pinwheel, any
                    // other colour a clock hand. A hand therefore cannot be pure white, nor a
                    // pinwheel tinted.
                    bool hand = l.tint != 0xffffff;
                    AddSprite(go, hand ? art.hand : art.pinwheel, order + 1, tint);
                    addLife(go, hand ? TownMapLife::Kind::Hand : TownMapLife::Kind::Spin, l.phase);
                    break;
                }
                }
            }
            lgo.SetActive(lv == 0);
            b.looks[lv] = &lgo;
        }
        // The layout gives this point in map coordinates, while a child's position is relative to
        // the building, hence the subtraction.
        auto& nav = Child(scene, "NavPoint", bgo.transform(), plot.navPoint - plot.center);
        b.navPoint = &nav.transform();
        auto& piv = Child(scene, "Pivot", bgo.transform(), {0, 0.45f});
        b.pivot = &piv.transform();

        auto& lock = Child(scene, "LockBadge", bgo.transform(), {0, 0});
        auto& veil = Child(scene, "Veil", lock.transform(), {0, 0});
        // The veil keeps the building's depth, above its life pieces, so things further in front
        // still cover it; the padlock goes to the badge layer over the town.
        AddSprite(veil, art.lockVeil, order + 5);
        auto& pad = Child(scene, "Padlock", lock.transform(), {0, 0.5f});
        AddSprite(pad, art.lockBadge, kBadgeOrder);
        addLife(pad, TownMapLife::Kind::Bob, i * 0.5f);
        lock.SetActive(false);
        b.lockBadge = &lock;

        auto& hint = Child(scene, "HintBadge", bgo.transform(), {0, 0});
        auto& ring = Child(scene, "Ring", hint.transform(), {0, 0});
        AddSprite(ring, art.hintGlow, order + 4);
        addLife(ring, TownMapLife::Kind::Pulse, 0, 0.95f);
        auto& arrow = Child(scene, "Arrow", hint.transform(), {0, 0.55f});
        AddSprite(arrow, art.hintBadge, kBadgeOrder + 1);
        addLife(arrow, TownMapLife::Kind::Bob, i * 0.3f);
        hint.SetActive(false);
        b.hintBadge = &hint;
    }

    // decorative cats on the squares and pavements
    auto& cats = Child(scene, "Cats", root.transform(), {0, 0});
    out.cats = &cats;
    for (size_t k = 0; k < art.catSpots.size(); ++k) {
        vec2 at = art.catSpots[k];
        auto& go = Child(scene, "Cat" + std::to_string(k), cats.transform(), at);
        auto& r = AddSprite(go, art.cats[k % art.cats.size()], TownSortingOrder(at.y));
        r.flipX = k % 2 == 1;
        addLife(go, TownMapLife::Kind::Breathe, static_cast<float>(k));
    }

    // shadows of clouds drifting slowly over the town
    auto& clouds = Child(scene, "CloudShadows", root.transform(), {0, 0});
    // Reaching 3 units past both sides puts the point where a cloud wraps outside the map. Drift
    // reads these limits in Update, so they must be set before the first one.
    life.driftMinX = L.min.x - 3.f;
    life.driftMaxX = L.max.x + 3.f;
    const vec2 cloudAt[3] = {{-6.f, 3.2f}, {1.5f, -1.0f}, {6.5f, -4.6f}};
    for (int k = 0; k < 3; ++k) {
        auto& go = Child(scene, "Cloud" + std::to_string(k), clouds.transform(), cloudAt[k]);
        go.transform().set_localScale(Vec3(1.f + 0.3f * k, 1.f + 0.3f * k, 1));
        // Just under the badges, so a shadow darkens buildings but not the padlocks and arrows.
        AddSprite(go, art.cloudShadow, kBadgeOrder - 100, Color(1, 1, 1, 0.14f));
        addLife(go, TownMapLife::Kind::Drift, static_cast<float>(k));
    }

    // the construction effect, placed over a building by the town while it builds
    auto& fx = Child(scene, "LevelupEffect", root.transform(), L.plots[0].center);
    auto& fxb = fx.AddComponent<TownConstructionEffect>();
    for (size_t k = 0; k < fxb.dust.size(); ++k) {
        auto& go = Child(scene, "Dust" + std::to_string(k), fx.transform(), {0, 0});
        // Even puffs lie behind the planks (+3) and odd ones in front, so the planks stand inside
        // the cloud; the hammer and the sparkles come above both.
        AddSprite(go, art.dust, kEffectOrder + (k % 2 ? 4 : 0));
        fxb.dust[k] = &go.transform();
    }
    for (size_t k = 0; k < fxb.sparkles.size(); ++k) {
        auto& go = Child(scene, "Sparkle" + std::to_string(k), fx.transform(), {0, 0});
        AddSprite(go, art.sparkle, kEffectOrder + 6);
        fxb.sparkles[k] = &go.transform();
    }
    auto& hammer = Child(scene, "Hammer", fx.transform(), {0.45f, 0.35f});
    hammer.transform().set_localScale(Vec3(1.5f, 1.5f, 1));
    AddSprite(hammer, art.hammer, kEffectOrder + 5);
    fxb.hammer = &hammer.transform();
    auto& planks = Child(scene, "Planks", fx.transform(), {-0.55f, -0.2f});
    AddSprite(planks, art.plank, kEffectOrder + 3);
    fxb.planks = &planks.transform();
    // Needs the pointers filled in above. Without it the dust and the sparkles would sit in a heap
    // at the centre until the first Update.
    fxb.Pose(0);
    fx.SetActive(false);
    out.levelupEffect = &fx;

    // the score pop: a star that jumps out of the building and fades
    auto& jifen = Child(scene, "jifen", root.transform(), L.plots[0].center + vec2(0, 0.9f));
    auto& star = Child(scene, "Star", jifen.transform(), {0, 0});
    // Starts invisible, so no star shows before the animation has set its alpha.
    AddSprite(star, art.jifen, kScoreOrder, Color(1, 1, 1, 0));
    star.AddComponent<TownSpriteAlpha>();
    // Built on the first call and shared by later maps. The clips find their target by the path
    // "Star", so the child above must keep that name.
    static std::shared_ptr<engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("jifen");
        auto idle = std::make_shared<engine::AnimationClip>("jifen_idle", 0.5f, true);
        idle->Alpha({{0, 0.f}, {0.5f, 0.f}}, "Star");
        idle->Scale({{0, Vec3(0.2f, 0.2f, 1)}, {0.5f, Vec3(0.2f, 0.2f, 1)}}, "Star");
        auto pop = std::make_shared<engine::AnimationClip>("jifen_1", 1.2f, false);
        using I = engine::AnimationClip::Interpolation;
        // The size shoots past its goal to 1.3, dips to 0.95 and settles at 1, which gives the pop
        // its bounce.
        pop->Scale({{0, Vec3(0.2f, 0.2f, 1)}, {0.18f, Vec3(1.3f, 1.3f, 1)}, {0.32f, Vec3(0.95f, 0.95f, 1)},
                    {0.42f, Vec3(1.05f, 1.05f, 1)}, {1.2f, Vec3(1.f, 1.f, 1)}},
                   "Star", I::Smooth);
        pop->Position({{0, Vec3(0, 0, 0)}, {0.32f, Vec3(0, 0.35f, 0)}, {1.2f, Vec3(0, 0.8f, 0)}}, "Star", I::Smooth);
        pop->Rotation({{0, Vec3(0, 0, -25)}, {0.32f, Vec3(0, 0, 8)}, {0.5f, Vec3(0, 0, 0)}, {1.2f, Vec3(0, 0, 0)}}, "Star", I::Smooth);
        // Opaque from 0.08 to 0.85 seconds, then fading while the star is still rising.
        pop->Alpha({{0, 0.f}, {0.08f, 1.f}, {0.85f, 1.f}, {1.2f, 0.f}}, "Star");
        c->AddState("BaseLayer.jifen_idle", idle);
        // The pop falls back to idle when it ends. No transition leads from idle to the pop, so it
        // has to be started by its state name.
        c->AddState("BaseLayer.jifen_1", pop).AddTransition("BaseLayer.jifen_idle").ExitTime(1.f);
        return c;
    }();
    auto& anim = jifen.AddComponent<engine::Animator>();
    anim.controller = controller;
    out.jifen = &jifen;
    return out;
}

}  // namespace tavrin
