#include "track/track_prefabs.h"

#include <cmath>
#include <functional>
#include <memory>

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/content/templates.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "track/new_item_base_obstracle.h"
#include "track/new_item_base_props.h"
#include "track/road_piece.h"
#include "track/theme_gate.h"

namespace tavrin {

using engine::BoxCollider;
using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vec3;

namespace {

// Items stand at 0.8 above the road (the spawner's height), so their ground is local y -0.8.
constexpr float G = -0.8f;

struct Palette {
    Color ground, mark, wood, stone, plant, accent, metal;
};
const Palette kDesert{Color::FromHex(0xD9B27C), Color::FromHex(0xF3E2C0), Color::FromHex(0x8B5A2B),
                      Color::FromHex(0xB5673E), Color::FromHex(0x6E9B45), Color::FromHex(0xD8452F),
                      Color::FromHex(0x7A7F86)};
const Palette kForest{Color::FromHex(0x7A5C3E), Color::FromHex(0xB9D98C), Color::FromHex(0x5B3A1E),
                      Color::FromHex(0x6F7A6B), Color::FromHex(0x2F7D3A), Color::FromHex(0xE8B33A),
                      Color::FromHex(0x55606A)};
const Palette& Theme(int t) { return t == 2 ? kForest : kDesert; }
Color Shade(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

GameObject& Node(const char* name, Transform* parent) { return GameObject::Create(name, parent); }

GameObject& Vis(PrimitiveType type, const char* name, Transform& parent, Color c, Vec3 pos, Vec3 scale,
                Vec3 euler = Vec3(0)) {
    auto& go = engine::CreatePrimitive(type, name, &parent, c);
    go.transform().set_localPosition(pos);
    go.transform().set_localScale(scale);
    if (euler != Vec3(0)) go.transform().set_localEulerAngles(euler);
    return go;
}

BoxCollider& Box(GameObject& go, Vec3 center, Vec3 size, bool trigger) {
    auto& b = go.AddComponent<BoxCollider>();
    b.center = center;
    b.size = size;
    b.isTrigger = trigger;
    return b;
}

// The root of an item: tagged "Item", its trigger box on its own object.
template <class T> T& ItemRoot(GameObject& go, NewItemType kind, Vec3 center, Vec3 size) {
    go.set_tag("Item");
    auto& item = go.AddComponent<T>();
    item.itemType = kind;
    Box(go, center, size, true);
    return item;
}

// A solid surface the body stands on, tagged with its road level.
void Surface(Transform& parent, const char* tag, Vec3 center, Vec3 size, Vec3 euler = Vec3(0)) {
    auto& s = Node(tag, &parent);
    s.set_tag(tag);
    s.transform().set_localPosition(center);
    if (euler != Vec3(0)) s.transform().set_localEulerAngles(euler);
    Box(s, Vec3(0), size, false);
}

using Builder = std::function<GameObject&(Transform*)>;
std::vector<std::string>& ItemNames() {
    static std::vector<std::string> names;
    return names;
}
void Item(const std::string& name, Builder b) {
    engine::Templates::Register(name, std::move(b));
    ItemNames().push_back(name);
}

// ---------------------------------------------------------------- road pieces

GameObject& RoadPieceObject(Transform* parent, const char* name, int theme, float length) {
    const Palette& p = Theme(theme);
    auto& root = Node(name, parent);
    root.AddComponent<RoadPiece>();
    auto& floor = Node("Floor", &root.transform());
    floor.set_tag("Road");
    Box(floor, Vec3(0, -0.5f, length * 0.5f), Vec3(7.f, 1.f, length), false);
    // tall, so the hero in flight still tells which piece it is over
    auto& trig = Node("RoadTrigger", &root.transform());
    trig.set_tag("Road");
    Box(trig, Vec3(0, 12.f, length * 0.5f), Vec3(7.f, 30.f, length), true);
    Vis(PrimitiveType::Cube, "Surface", root.transform(), p.ground, Vec3(0, -0.25f, length * 0.5f),
        Vec3(7.f, 0.5f, length));
    for (float x : {-1.f, 1.f})
        Vis(PrimitiveType::Cube, "LaneMark", root.transform(), p.mark, Vec3(x, 0.01f, length * 0.5f),
            Vec3(0.1f, 0.02f, length));
    for (float x : {-3.7f, 3.7f})
        Vis(PrimitiveType::Cube, "Kerb", root.transform(), p.stone, Vec3(x, 0.1f, length * 0.5f),
            Vec3(0.4f, 0.4f, length));
    return root;
}

void RegisterRoads() {
    for (int theme : {1, 2}) {
        const std::string name = "Straight_" + std::to_string(theme);
        engine::Templates::Register(name, [theme, name](Transform* parent) -> GameObject& {
            auto& root = RoadPieceObject(parent, name.c_str(), theme, 64.f);
            // sleepers every 8 units
            const Palette& p = Theme(theme);
            for (int k = 0; k < 8; ++k)
                Vis(PrimitiveType::Cube, "Sleeper", root.transform(), p.wood,
                    Vec3(0, 0.02f, 4.f + 8.f * static_cast<float>(k)), Vec3(6.6f, 0.03f, 0.5f));
            return root;
        });
    }
    // the transitions carry the theme gate halfway along
    for (int from : {1, 2}) {
        const std::string name = from == 1 ? "Straight1to2" : "Straight2to1";
        engine::Templates::Register(name, [from, name](Transform* parent) -> GameObject& {
            const int to = from == 1 ? 2 : 1;
            auto& root = RoadPieceObject(parent, name.c_str(), to, 32.f);
            const Palette& a = Theme(from);
            const Palette& b = Theme(to);
            auto& gate = Node("ThemeGate", &root.transform());
            gate.set_tag("DanQi");
            gate.transform().set_localPosition(Vec3(0, 0, 16));
            Box(gate, Vec3(0, 3, 0), Vec3(7, 8, 1), true);
            gate.AddComponent<ThemeGate>();
            auto& looks = Node("Looks", &gate.transform());
            auto& closed = Node("Closed", &looks.transform());
            auto& open = Node("Open", &looks.transform());
            open.SetActive(false);
            for (float x : {-4.f, 4.f}) {
                Vis(PrimitiveType::Cube, "Pillar", gate.transform(), a.stone, Vec3(x, 3, 0), Vec3(1, 6, 1));
            }
            Vis(PrimitiveType::Cube, "Lintel", closed.transform(), a.accent, Vec3(0, 6.4f, 0), Vec3(9, 0.8f, 1));
            Vis(PrimitiveType::Cube, "Lintel", open.transform(), b.accent, Vec3(0, 6.4f, 0), Vec3(9, 0.8f, 1));
            Vis(PrimitiveType::Sphere, "Lamp", open.transform(), Color(1, 0.95f, 0.6f), Vec3(0, 7.2f, 0), Vec3(0.8f));
            return root;
        });
    }
}

// ---------------------------------------------------------------- scenery

void Cactus(Transform& parent, const Palette& p, Vec3 at, float h) {
    Vis(PrimitiveType::Capsule, "Cactus", parent, p.plant, at + Vec3(0, h * 0.5f, 0), Vec3(0.7f, h * 0.5f, 0.7f));
    Vis(PrimitiveType::Capsule, "Arm", parent, p.plant, at + Vec3(0.5f, h * 0.6f, 0), Vec3(0.4f, h * 0.2f, 0.4f));
}

void Tree(Transform& parent, const Palette& p, Vec3 at, float h) {
    Vis(PrimitiveType::Cylinder, "Trunk", parent, p.wood, at + Vec3(0, h * 0.4f, 0), Vec3(0.6f, h * 0.4f, 0.6f));
    Vis(PrimitiveType::Sphere, "Crown", parent, p.plant, at + Vec3(0, h * 0.9f, 0), Vec3(h * 0.6f));
}

GameObject& BuildGroupObject(Transform* parent, const std::string& name, int theme, char variant, bool cave) {
    const Palette& p = Theme(theme);
    auto& root = Node(name.c_str(), parent);
    root.AddComponent<BuildGroup>().canFly = !cave;
    auto& t = root.transform();
    for (float side : {-1.f, 1.f}) {
        Vis(PrimitiveType::Cube, "Verge", t, Shade(p.ground, 0.9f), Vec3(side * 12.f, -0.3f, 32), Vec3(16, 0.4f, 64));
        for (int k = 0; k < 4; ++k) {
            const float z = 8.f + 16.f * static_cast<float>(k) + (side > 0 ? 6.f : 0.f);
            const float x = side * (6.5f + static_cast<float>((k * 3 + variant) % 4));
            if (theme == 1) {
                if (variant == 'A' || (k % 2 == 0))
                    Cactus(t, p, Vec3(x, 0, z), 2.5f + static_cast<float>(k % 3));
                else
                    Vis(PrimitiveType::Cube, "Mesa", t, p.stone, Vec3(x + side * 3, 3, z), Vec3(5, 6, 7));
            } else {
                Tree(t, p, Vec3(x, 0, z), 5.f + static_cast<float>((k + variant) % 3) * 1.5f);
            }
        }
    }
    if (variant == 'B') {
        // a row of facades (a town street or a village of huts)
        for (int k = 0; k < 3; ++k)
            Vis(PrimitiveType::Cube, "House", t, theme == 1 ? p.wood : p.accent,
                Vec3(-9.f, 2.5f, 12.f + 20.f * static_cast<float>(k)), Vec3(5, 5, 8));
    } else if (variant == 'C') {
        Vis(PrimitiveType::Cylinder, "Tower", t, p.metal, Vec3(10, 5, 30), Vec3(2, 5, 2));
        Vis(PrimitiveType::Cone, "Roof", t, p.accent, Vec3(10, 11, 30), Vec3(3, 2, 3));
    }
    if (cave) {
        // a rock roof over the road: no flying under it
        for (float side : {-1.f, 1.f})
            Vis(PrimitiveType::Cube, "CaveWall", t, p.stone, Vec3(side * 5.f, 4, 32), Vec3(2.5f, 8, 60));
        Vis(PrimitiveType::Cube, "CaveRoof", t, Shade(p.stone, 0.8f), Vec3(0, 9, 32), Vec3(12.5f, 2, 60));
    }
    return root;
}

void RegisterScenery() {
    struct G {
        const char* name;
        int theme;
        char variant;
        bool cave;
    };
    static const G groups[] = {{"Build_1A", 1, 'A', false}, {"Build_1B", 1, 'B', false}, {"Build_1C", 1, 'C', false},
                               {"Cave_1", 1, 'A', true},    {"Build_2A", 2, 'A', false}, {"Build_2B", 2, 'B', false},
                               {"Build_2C", 2, 'C', false}, {"Cave_2", 2, 'A', true}};
    for (const G& g : groups) {
        engine::Templates::Register(g.name, [g](Transform* parent) -> GameObject& {
            return BuildGroupObject(parent, g.name, g.theme, g.variant, g.cave);
        });
    }
}

// ---------------------------------------------------------------- obstacles

// A beam to roll under: the touch box is the beam and what hangs from it.
GameObject& LowBar(Transform* parent, const char* name, const Palette& p, float width, NewItemType kind) {
    auto& go = Node(name, parent);
    ItemRoot<NewItemBaseObstracle>(go, kind, Vec3(0, G + 1.75f, 0), Vec3(width, 1.7f, 0.5f));
    auto& t = go.transform();
    for (float x : {-width * 0.5f, width * 0.5f})
        Vis(PrimitiveType::Cylinder, "Post", t, p.wood, Vec3(x, G + 1.3f, 0), Vec3(0.2f, 1.3f, 0.2f));
    Vis(PrimitiveType::Cube, "Beam", t, p.accent, Vec3(0, G + 1.7f, 0), Vec3(width, 0.5f, 0.3f));
    Vis(PrimitiveType::Cube, "Sign", t, p.mark, Vec3(0, G + 2.2f, 0), Vec3(width * 0.6f, 0.6f, 0.1f));
    return go;
}

// Something low to jump over (or roll past when `kind` allows both).
GameObject& Hurdle(Transform* parent, const char* name, const Palette& p, float width, NewItemType kind) {
    auto& go = Node(name, parent);
    ItemRoot<NewItemBaseObstracle>(go, kind, Vec3(0, G + 0.75f, 0), Vec3(width, 1.5f, 0.5f));
    auto& t = go.transform();
    for (float x : {-width * 0.45f, width * 0.45f})
        Vis(PrimitiveType::Cube, "Leg", t, p.wood, Vec3(x, G + 0.45f, 0), Vec3(0.15f, 0.9f, 0.3f));
    Vis(PrimitiveType::Cube, "Board", t, kind == NewItem_RollAndJumpObstacle ? p.accent : p.wood,
        Vec3(0, G + 0.75f, 0), Vec3(width, 0.35f, 0.15f));
    if (kind == NewItem_RollAndJumpObstacle)
        Vis(PrimitiveType::Cube, "Stripe", t, p.mark, Vec3(0, G + 0.75f, -0.08f), Vec3(width * 0.3f, 0.36f, 0.02f));
    return go;
}

// A tall block: only a lane change passes it.
GameObject& Block(Transform* parent, const char* name, const Palette& p, PrimitiveType shape, Color c, float depth) {
    auto& go = Node(name, parent);
    ItemRoot<NewItemBaseObstracle>(go, NewItem_CommonObstacle, Vec3(0, G + 1.3f, 0), Vec3(1.6f, 2.6f, depth));
    auto& t = go.transform();
    Vis(shape, "Body", t, c, Vec3(0, G + 1.25f, 0), Vec3(1.5f, shape == PrimitiveType::Cube ? 2.5f : 1.25f, depth));
    Vis(PrimitiveType::Cube, "Band", t, p.metal, Vec3(0, G + 2.0f, 0), Vec3(1.55f, 0.15f, depth + 0.05f));
    return go;
}

GameObject& Rolling(Transform* parent, const char* name, const Palette& p, bool log) {
    auto& go = Node(name, parent);
    ItemRoot<RollingObstracle>(go, NewItem_CommonObstacle, Vec3(0, G + 0.8f, 0), Vec3(1.6f, 1.6f, 1.6f));
    auto& pivot = Node("Ball", &go.transform());
    pivot.transform().set_localPosition(Vec3(0, G + 0.8f, 0));
    if (log)
        Vis(PrimitiveType::Cylinder, "Log", pivot.transform(), p.wood, Vec3(0), Vec3(1.5f, 0.75f, 1.5f), Vec3(0, 0, 90));
    else
        Vis(PrimitiveType::Sphere, "Boulder", pivot.transform(), p.stone, Vec3(0), Vec3(1.6f));
    return go;
}

GameObject& Collapse(Transform* parent, const char* name, const Palette& p, bool tree) {
    auto& go = Node(name, parent);
    auto& c = ItemRoot<CollapseObstracle>(go, NewItem_JumpObstacle, Vec3(0, G + 2.f, 0), Vec3(0.8f, 4.f, 0.8f));
    (void)c;
    auto& t = go.transform();
    if (tree) {
        Vis(PrimitiveType::Cylinder, "Trunk", t, p.wood, Vec3(0, G + 2.f, 0), Vec3(0.7f, 2.f, 0.7f));
        Vis(PrimitiveType::Sphere, "Crown", t, p.plant, Vec3(0, G + 4.f, 0), Vec3(1.6f));
    } else {
        for (int k = 0; k < 4; ++k)
            Vis(PrimitiveType::Cube, "Totem", t, k % 2 ? p.accent : p.wood, Vec3(0, G + 0.5f + static_cast<float>(k), 0),
                Vec3(0.75f, 0.95f, 0.75f));
    }
    // the hero crossing this, well ahead, makes it fall
    auto& appear = Node("AppearCollider", &t);
    appear.set_tag("AppearCollider");
    Box(appear, Vec3(0, 1.f, -20.f), Vec3(9.f, 4.f, 1.f), true);
    return go;
}

GameObject& Grow(Transform* parent, const char* name, const Palette& p, bool spikes) {
    auto& go = Node(name, parent);
    ItemRoot<GrowObstracle>(go, NewItem_CommonObstacle, Vec3(0, G + 1.6f, 0), Vec3(1.6f, 3.2f, 1.f));
    auto& t = go.transform();
    if (spikes) {
        for (float x : {-0.5f, 0.f, 0.5f})
            Vis(PrimitiveType::Cone, "Spike", t, p.metal, Vec3(x, G + 1.2f, 0), Vec3(0.4f, 1.2f, 0.4f));
    } else {
        Vis(PrimitiveType::Capsule, "Stalk", t, p.plant, Vec3(0, G + 1.4f, 0), Vec3(0.8f, 1.4f, 0.8f));
        Vis(PrimitiveType::Sphere, "Thorn", t, p.accent, Vec3(0, G + 2.6f, 0), Vec3(0.6f));
    }
    return go;
}

// Ground at local 0 (the spawner places vehicles on the road itself).
GameObject& Vehicle(Transform* parent, const char* name, const Palette& p, bool truck) {
    auto& go = Node(name, parent);
    auto& o = ItemRoot<NewItemBaseObstracle>(go, NewItem_CommonObstacle, Vec3(0, 1.3f, 0), Vec3(1.8f, 2.6f, 8.f));
    auto& t = go.transform();
    Vis(PrimitiveType::Cube, "Body", t, truck ? p.accent : p.wood, Vec3(0, 1.5f, -0.5f), Vec3(1.8f, 2.f, 7.f));
    Vis(PrimitiveType::Cube, "Cab", t, p.metal, Vec3(0, 1.2f, 3.3f), Vec3(1.7f, 1.6f, 1.4f));
    for (float z : {-3.f, 2.8f})
        for (float x : {-0.9f, 0.9f})
            Vis(PrimitiveType::Cylinder, "Wheel", t, Color(0.15f, 0.15f, 0.15f), Vec3(x, 0.45f, z),
                Vec3(0.9f, 0.15f, 0.9f), Vec3(0, 0, 90));
    auto& lights = Node("Lights", &t);
    for (float x : {-0.55f, 0.55f})
        Vis(PrimitiveType::Sphere, "Lamp", lights.transform(), Color(1.f, 0.95f, 0.55f), Vec3(x, 1.1f, 4.05f),
            Vec3(0.35f));
    lights.AddComponent<ItemLight>();
    lights.SetActive(false);
    o.chedeng = &lights;
    return go;
}

GameObject& Parked(Transform* parent, const char* name, const Palette& p, bool canoe) {
    auto& go = Node(name, parent);
    ItemRoot<NewItemBaseObstracle>(go, NewItem_CommonObstacle, Vec3(0, G + 1.1f, 0), Vec3(1.6f, 2.2f, 6.f));
    auto& t = go.transform();
    if (canoe) {
        Vis(PrimitiveType::Capsule, "Hull", t, p.wood, Vec3(0, G + 1.f, 0), Vec3(1.4f, 3.f, 1.4f), Vec3(90, 0, 0));
        Vis(PrimitiveType::Cube, "Rack", t, p.stone, Vec3(0, G + 0.4f, 0), Vec3(1.6f, 0.8f, 5.f));
    } else {
        Vis(PrimitiveType::Cube, "Cart", t, p.wood, Vec3(0, G + 1.3f, 0), Vec3(1.6f, 1.6f, 5.8f));
        Vis(PrimitiveType::Cube, "Load", t, p.stone, Vec3(0, G + 2.f, 0), Vec3(1.3f, 0.4f, 5.f));
    }
    return go;
}

// Raised roads: a step onto the half-high level, a wall topped by the high level,
// a ramp and platform (ladder) onto the high level. The touch box covers the
// faces the hero can run into; the surfaces are solid and tagged with their level.
GameObject& Step(Transform* parent, const char* name, const Palette& p) {
    auto& go = Node(name, parent);
    ItemRoot<NewItemBaseObstracle>(go, NewItem_JumpObstacle, Vec3(0, G + 0.7f, 3.f), Vec3(1.6f, 1.4f, 6.f));
    auto& t = go.transform();
    Vis(PrimitiveType::Cube, "Crates", t, p.wood, Vec3(0, G + 0.7f, 3.f), Vec3(1.7f, 1.4f, 6.f));
    Surface(t, "HalfHighRoad", Vec3(0, G + 1.45f, 3.f), Vec3(1.8f, 0.1f, 6.f));
    return go;
}

GameObject& HighWall(Transform* parent, const char* name, const Palette& p) {
    auto& go = Node(name, parent);
    ItemRoot<NewItemBaseObstracle>(go, NewItem_HighWallObstacle, Vec3(0, G + 1.4f, 6.f), Vec3(1.8f, 2.8f, 12.f));
    auto& t = go.transform();
    Vis(PrimitiveType::Cube, "Wall", t, p.stone, Vec3(0, G + 1.5f, 6.f), Vec3(1.9f, 3.f, 12.f));
    Surface(t, "HighRoad", Vec3(0, G + 2.95f, 6.f), Vec3(1.9f, 0.1f, 12.f));
    return go;
}

GameObject& Ladder(Transform* parent, const char* name, const Palette& p) {
    auto& go = Node(name, parent);
    ItemRoot<NewItemBaseObstracle>(go, NewItem_LadderObstacle, Vec3(0, G + 1.3f, 14.f), Vec3(1.8f, 2.6f, 12.f));
    auto& t = go.transform();
    const float slope = std::atan2(3.f, 8.f) * 57.29578f;
    Vis(PrimitiveType::Cube, "Ramp", t, p.metal, Vec3(0, G + 1.5f, 4.f), Vec3(1.8f, 0.1f, 8.54f), Vec3(-slope, 0, 0));
    Surface(t, "LadderRoad", Vec3(0, G + 1.5f, 4.f), Vec3(1.8f, 0.1f, 8.54f), Vec3(-slope, 0, 0));
    auto& rungs = Node("Ladder", &t);
    rungs.set_tag("Ladder");
    Box(rungs, Vec3(0, G + 1.5f, 4.f), Vec3(1.8f, 3.f, 8.f), true);
    Vis(PrimitiveType::Cube, "Car", t, p.wood, Vec3(0, G + 1.5f, 14.f), Vec3(1.9f, 3.f, 12.f));
    Surface(t, "HighRoad", Vec3(0, G + 2.95f, 14.f), Vec3(1.9f, 0.1f, 12.f));
    return go;
}

GameObject& Rotor(Transform* parent, const char* name, const Palette& p) {
    auto& go = Node(name, parent);
    ItemRoot<NewItemBaseObstracle>(go, NewItem_Rotate, Vec3(0, G + 1.3f, 0), Vec3(1.6f, 2.6f, 0.6f));
    auto& t = go.transform();
    Vis(PrimitiveType::Cylinder, "Mast", t, p.metal, Vec3(0, G + 1.2f, 0), Vec3(0.3f, 1.2f, 0.3f));
    auto& blades = Node("Blades", &t);
    blades.transform().set_localPosition(Vec3(0, G + 1.6f, -0.2f));
    blades.AddComponent<ItemLight>();
    Vis(PrimitiveType::Cube, "Blade", blades.transform(), p.accent, Vec3(0), Vec3(1.6f, 0.25f, 0.1f));
    Vis(PrimitiveType::Cube, "Blade", blades.transform(), p.mark, Vec3(0), Vec3(0.25f, 1.6f, 0.1f));
    return go;
}

void RegisterObstacles() {
    for (int theme : {1, 2}) {
        const Palette& p = Theme(theme);
        const std::string s = "_" + std::to_string(theme);
        const bool forest = theme == 2;
        Item("LowBar" + s, [p, n = "LowBar" + s](Transform* a) -> GameObject& {
            return LowBar(a, n.c_str(), p, 1.6f, NewItem_RollObstacle);
        });
        Item((forest ? "Branch" : "Sign") + s, [p, n = (forest ? "Branch" : "Sign") + s](Transform* a) -> GameObject& {
            return LowBar(a, n.c_str(), p, 1.7f, NewItem_RollObstacle);
        });
        Item("Hurdle" + s, [p, n = "Hurdle" + s](Transform* a) -> GameObject& {
            return Hurdle(a, n.c_str(), p, 1.6f, NewItem_JumpObstacle);
        });
        Item((forest ? "Roots" : "Trough") + s, [p, n = (forest ? "Roots" : "Trough") + s](Transform* a) -> GameObject& {
            return Hurdle(a, n.c_str(), p, 1.7f, NewItem_JumpObstacle);
        });
        Item("Barrier" + s, [p, n = "Barrier" + s](Transform* a) -> GameObject& {
            return Hurdle(a, n.c_str(), p, 1.6f, NewItem_RollAndJumpObstacle);
        });
        Item((forest ? "Bush" : "BarrierB") + s, [p, n = (forest ? "Bush" : "BarrierB") + s](Transform* a) -> GameObject& {
            return Hurdle(a, n.c_str(), p, 1.6f, NewItem_RollAndJumpObstacle);
        });
        Item((forest ? "Log" : "Fence") + s, [p, n = (forest ? "Log" : "Fence") + s](Transform* a) -> GameObject& {
            return Hurdle(a, n.c_str(), p, 3.6f, NewItem_RollAndJumpObstacle);
        });
        Item(forest ? "Stump_2" : "Crate_1", [p, forest](Transform* a) -> GameObject& {
            return Block(a, forest ? "Stump_2" : "Crate_1", p, forest ? PrimitiveType::Cylinder : PrimitiveType::Cube,
                         p.wood, 1.6f);
        });
        Item(forest ? "Rock_2" : "Barrel_1", [p, forest](Transform* a) -> GameObject& {
            return Block(a, forest ? "Rock_2" : "Barrel_1", p, forest ? PrimitiveType::Sphere : PrimitiveType::Cylinder,
                         forest ? p.stone : p.accent, 1.f);
        });
        Item(forest ? "RollLog_2" : "Boulder_1", [p, forest](Transform* a) -> GameObject& {
            return Rolling(a, forest ? "RollLog_2" : "Boulder_1", p, forest);
        });
        Item(forest ? "Tree_2" : "Totem_1", [p, forest](Transform* a) -> GameObject& {
            return Collapse(a, forest ? "Tree_2" : "Totem_1", p, forest);
        });
        Item("HighWall" + s, [p, n = "HighWall" + s](Transform* a) -> GameObject& { return HighWall(a, n.c_str(), p); });
        Item("Ladder" + s, [p, n = "Ladder" + s](Transform* a) -> GameObject& { return Ladder(a, n.c_str(), p); });
        Item("Step" + s, [p, n = "Step" + s](Transform* a) -> GameObject& { return Step(a, n.c_str(), p); });
        Item(forest ? "Truck_2" : "Wagon_1", [p, forest](Transform* a) -> GameObject& {
            return Vehicle(a, forest ? "Truck_2" : "Wagon_1", p, forest);
        });
        Item(forest ? "Canoe_2" : "Cart_1", [p, forest](Transform* a) -> GameObject& {
            return Parked(a, forest ? "Canoe_2" : "Cart_1", p, forest);
        });
        Item(forest ? "Thorns_2" : "Spikes_1", [p, forest](Transform* a) -> GameObject& {
            return Grow(a, forest ? "Thorns_2" : "Spikes_1", p, !forest);
        });
        Item(forest ? "Vine_2" : "CactusGrow_1", [p, forest](Transform* a) -> GameObject& {
            return Grow(a, forest ? "Vine_2" : "CactusGrow_1", p, false);
        });
    }
    const Palette& p = kDesert;
    Item("Cactus_1", [p](Transform* a) -> GameObject& {
        return Block(a, "Cactus_1", p, PrimitiveType::Capsule, p.plant, 1.f);
    });
    Item("Tumble_1", [p](Transform* a) -> GameObject& { return Rolling(a, "Tumble_1", p, false); });
    Item("Barrier_0", [](Transform* a) -> GameObject& {
        return Hurdle(a, "Barrier_0", kDesert, 1.6f, NewItem_RollAndJumpObstacle);
    });
    Item("Rotor_0", [](Transform* a) -> GameObject& { return Rotor(a, "Rotor_0", kDesert); });
    Item("Gate_0", [](Transform* a) -> GameObject& { return LowBar(a, "Gate_0", kDesert, 6.6f, NewItem_RollObstacle); });
    Item("JumpBar_0", [](Transform* a) -> GameObject& {
        return Hurdle(a, "JumpBar_0", kDesert, 6.6f, NewItem_JumpObstacle);
    });
}

// ---------------------------------------------------------------- coins and props

std::shared_ptr<engine::AnimatorController> CoinLooks() {
    static std::shared_ptr<engine::AnimatorController> c = [] {
        auto ctl = std::make_shared<engine::AnimatorController>();
        ctl->AddState("BaseLayer.single", 1, true);
        ctl->AddState("BaseLayer.double", 1, true);
        return ctl;
    }();
    return c;
}

const Color kGold = Color::FromHex(0xFFC83D), kDoubleGold = Color::FromHex(0xC061FF);

// One coin: touch box tagged "Item", its look as the first child with the looks animator.
GameObject& CoinObject(Transform& parent, Vec3 at) {
    auto& coin = Node("Coin", &parent);
    coin.set_tag("Item");
    coin.transform().set_localPosition(at);
    coin.AddComponent<CoinProps>();
    Box(coin, Vec3(0), Vec3(0.9f, 0.9f, 0.9f), true);
    auto& model = Vis(PrimitiveType::Cylinder, "Model", coin.transform(), kGold, Vec3(0), Vec3(0.7f, 0.06f, 0.7f),
                      Vec3(90, 0, 0));
    auto& anim = model.AddComponent<engine::Animator>();
    anim.controller = CoinLooks();
    auto* renderer = model.GetComponent<engine::MeshRenderer>();
    anim.onPose = [renderer](engine::Animator& a) {
        if (!renderer || !renderer->material) return;
        const Color want = a.GetCurrentAnimatorStateInfo(0).IsName("double") ? kDoubleGold : kGold;
        if (renderer->material->color != want) renderer->material->color = want;
    };
    return coin;
}

GameObject& CoinGroupObject(Transform* parent, const char* name, int count, const std::function<Vec3(int)>& at) {
    auto& go = Node(name, parent);
    go.AddComponent<CoinGroup>();
    for (int i = 0; i < count; ++i) CoinObject(go.transform(), at(i));
    return go;
}

void RegisterCoins() {
    auto row = [](int i) { return Vec3(0, 0.4f, 1.5f * static_cast<float>(i)); };
    Item("CoinRow", [row](Transform* a) -> GameObject& { return CoinGroupObject(a, "CoinRow", CoinCounts::Row, row); });
    Item("CoinRowLong", [row](Transform* a) -> GameObject& {
        return CoinGroupObject(a, "CoinRowLong", CoinCounts::RowLong, row);
    });
    Item("CoinRowShort", [row](Transform* a) -> GameObject& {
        return CoinGroupObject(a, "CoinRowShort", CoinCounts::RowShort, row);
    });
    // authored as a flat row; the spawner lays the arc of the current speed over it
    Item("CoinArc", [row](Transform* a) -> GameObject& { return CoinGroupObject(a, "CoinArc", CoinCounts::Arc, row); });
    Item("CoinSlideL", [row](Transform* a) -> GameObject& {
        return CoinGroupObject(a, "CoinSlideL", CoinCounts::Slide, row);
    });
    Item("CoinSlideR", [row](Transform* a) -> GameObject& {
        return CoinGroupObject(a, "CoinSlideR", CoinCounts::Slide, row);
    });
    Item("CoinTriple", [row](Transform* a) -> GameObject& {
        return CoinGroupObject(a, "CoinTriple", CoinCounts::Triple, row);
    });
    Item("CoinDiamond", [row](Transform* a) -> GameObject& {
        return CoinGroupObject(a, "CoinDiamond", CoinCounts::Diamond, row);
    });
    Item("CoinZig", [](Transform* a) -> GameObject& {
        return CoinGroupObject(a, "CoinZig", CoinCounts::Zig, [](int i) {
            return Vec3(i % 2 ? 0.5f : -0.5f, 0.4f, 1.5f * static_cast<float>(i));
        });
    });
    // a flight row: coins at flight height weaving across the lanes over 96 units
    engine::Templates::Register("J1_99", [](Transform* a) -> GameObject& {
        auto& go = Node("J1_99", a);
        go.AddComponent<CoinGroup>();
        for (int i = 0; i < CoinCounts::FlyRow; ++i) {
            const float lane = static_cast<float>((i / 8) % 3 - 1) * 2.f;
            CoinObject(go.transform(), Vec3(lane, 18.6f, 4.f * static_cast<float>(i)));
        }
        return go;
    });
}

template <class Shape>
GameObject& Prop(Transform* parent, const char* name, NewItemType kind, bool absorb, const Shape& look) {
    auto& go = Node(name, parent);
    auto& p = ItemRoot<NewItemBaseProps>(go, kind, Vec3(0, 0.2f, 0), Vec3(1.2f, 1.4f, 1.2f));
    p.isCanBeAbsorb = absorb;
    auto& model = Node("Model", &go.transform());
    model.transform().set_localPosition(Vec3(0, 0.3f, 0));
    look(model.transform());
    return go;
}

void RegisterProps() {
    struct P {
        const char* name;
        NewItemType kind;
        bool absorb;
        Color a, b;
        PrimitiveType shape;
    };
    static const P props[] = {
        {"MagnetProp", Magnet, true, Color::FromHex(0xE0303A), Color::FromHex(0xD9D9D9), PrimitiveType::Cylinder},
        {"DoubleCoinProp", DoubleCoin, true, kGold, Color::FromHex(0xFF8A00), PrimitiveType::Cylinder},
        {"AirplaneProp", Airplane, true, Color::FromHex(0x3A8DDE), Color::White(), PrimitiveType::Capsule},
        {"BroleProp", Brole, true, Color::FromHex(0x46C85A), Color::FromHex(0xFFF27A), PrimitiveType::Sphere},
        {"DoubleScoreProp", DoubleScore, true, Color::FromHex(0x9B59D0), Color::White(), PrimitiveType::RoundedBox},
        {"BroleMedal", BroleMedal, true, Color::FromHex(0x46C85A), kGold, PrimitiveType::Cylinder},
        {"MagnetMedal", MagnetMedal, true, Color::FromHex(0xE0303A), kGold, PrimitiveType::Cylinder},
        {"AirplaneMedal", AirplaneMedal, true, Color::FromHex(0x3A8DDE), kGold, PrimitiveType::Cylinder},
        {"DoubleCoinMedal", DoubleCoinMedal, true, Color::FromHex(0xFF8A00), kGold, PrimitiveType::Cylinder},
        {"SmallBox", SmallBox, false, Color::FromHex(0xA0522D), kGold, PrimitiveType::Cube},
        {"SprintPad", SprintJump, false, Color::FromHex(0x2BB3C0), Color::White(), PrimitiveType::Cylinder},
    };
    for (const P& d : props) {
        Item(d.name, [d](Transform* a) -> GameObject& {
            return Prop(a, d.name, d.kind, d.absorb, [&d](Transform& m) {
                const bool medal = d.kind >= BroleMedal && d.kind <= DoubleCoinMedal;
                const bool flat = d.kind == SprintJump;
                Vis(d.shape, "Body", m, d.a, Vec3(0), medal ? Vec3(0.8f, 0.08f, 0.8f) : flat ? Vec3(1.4f, 0.05f, 1.4f) : Vec3(0.7f),
                    medal ? Vec3(90, 0, 0) : Vec3(0));
                Vis(PrimitiveType::Sphere, "Shine", m, d.b, Vec3(0, 0.5f, 0), Vec3(0.25f));
                auto& ring = Node("Ring", &m);
                ring.AddComponent<ItemLight>();
                Vis(PrimitiveType::Cube, "Spark", ring.transform(), d.b, Vec3(0.55f, 0, 0), Vec3(0.15f));
            });
        });
    }
    Item("BigBox", [](Transform* a) -> GameObject& {
        return Prop(a, "BigBox", BigBox, false, [](Transform& m) {
            Vis(PrimitiveType::Cube, "Chest", m, Color::FromHex(0x8E44AD), Vec3(0), Vec3(1.f, 0.7f, 0.7f));
            Vis(PrimitiveType::Cube, "Lid", m, kGold, Vec3(0, 0.4f, 0), Vec3(1.05f, 0.15f, 0.75f));
        });
    });
    Item("CoinHeap", [](Transform* a) -> GameObject& {
        return Prop(a, "CoinHeap", CoinHeap, false, [](Transform& m) {
            Vis(PrimitiveType::Cone, "Heap", m, kGold, Vec3(0, -0.1f, 0), Vec3(1.1f, 0.6f, 1.1f));
            Vis(PrimitiveType::Cylinder, "Top", m, Color::FromHex(0xFFE07A), Vec3(0, 0.35f, 0), Vec3(0.5f, 0.05f, 0.5f));
        });
    });
}

} // namespace

const std::vector<std::string>& TrackItemTemplateNames() { return ItemNames(); }

void RegisterTrackTemplates() {
    ItemNames().clear();
    RegisterRoads();
    RegisterScenery();
    RegisterObstacles();
    RegisterCoins();
    RegisterProps();
}

} // namespace tavrin
