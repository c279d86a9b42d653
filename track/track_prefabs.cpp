/*
 * Registers, by name, the builders that make road pieces, scenery, obstacles, coins and props out
 * of primitive shapes. A builder runs when its template is made: it creates a root object under
 * the given parent, adds the behaviour and touch boxes, then hangs coloured parts on it through
 * the small helpers at the top. RegisterTrackTemplates runs the five groups in turn, and Item also
 * records each name it registers in one shared list. Sizes, child order and tags matter beyond
 * looks, because the behaviours and the road generator depend on them.
 */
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
#include "platform/render/material.h"
#include "platform/render/primitives.h"
#include "platform/render/procedural_textures.h"
#include "track/new_item_base_obstracle.h"
#include "track/new_item_base_props.h"
#include "track/road_piece.h"
#include "runner/tags.h"
#include "track/theme_gate.h"
#include "runner/world_textures.h"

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

// One set of colours per theme, so the same builder can dress a shape for either. The obstacle
// builders keep their own copy, taken when they are registered.
struct Palette {
    Color ground, mark, wood, stone, plant, accent, metal;
};
const Palette kDesert{Color::FromHex(0xD9B27C), Color::FromHex(0xF3E2C0), Color::FromHex(0x8B5A2B),
                      Color::FromHex(0xB5673E), Color::FromHex(0x6E9B45), Color::FromHex(0xD8452F),
                      Color::FromHex(0x7A7F86)};
const Palette kForest{Color::FromHex(0x7A5C3E), Color::FromHex(0xB9D98C), Color::FromHex(0x5B3A1E),
                      Color::FromHex(0x6F7A6B), Color::FromHex(0x2F7D3A), Color::FromHex(0xE8B33A),
                      Color::FromHex(0x55606A)};
// Theme 2 gives the forest set and any other number the desert one, so an unknown theme still gets
// colours.
const Palette& Theme(int t) { return t == 2 ? kForest : kDesert; }
// Scales red, green and blue and leaves alpha alone. Factors above 1 brighten, and nothing is
// clamped here, so a light colour with a large factor can pass 1.
Color Shade(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

GameObject& Node(const char* name, Transform* parent) { return GameObject::Create(name, parent); }

// Lean round meshes for the road's many parts: the vertices are worked on the
// processor in a software-drawn frame, and smooth normals keep few faces round.
std::shared_ptr<engine::Mesh> LeanMesh(PrimitiveType type) {
    // Only the round shapes get a reduced mesh. Cubes, rounded boxes and the rest fall through to
    // the platform's mesh, and builders that need a long cube to bend replace it afterwards with a
    // sliced one.
    switch (type) {
    case PrimitiveType::Sphere: return engine::Mesh::Sphere(10, 6);
    case PrimitiveType::Capsule: return engine::Mesh::Capsule(8, 6);
    case PrimitiveType::Cylinder: return engine::Mesh::Cylinder(10);
    case PrimitiveType::Cone: return engine::Mesh::Cone(8);
    default: return engine::PrimitiveMesh(type);
    }
}

// The base of nearly all visible parts: position, scale and rotation are local to the parent, so a
// scaled or turned parent carries its parts with it. It adds no touch box of its own; builders add
// those separately through Box.
GameObject& Vis(PrimitiveType type, const char* name, Transform& parent, Color c, Vec3 pos, Vec3 scale,
                Vec3 euler = Vec3(0)) {
    auto& go = engine::CreatePrimitive(type, name, &parent, c);
    // The primitive comes with its standard mesh, so the lean one has to be put in after creation.
    go.GetComponent<engine::MeshRenderer>()->mesh = LeanMesh(type);
    go.transform().set_localPosition(pos);
    go.transform().set_localScale(scale);
    if (euler != Vec3(0)) go.transform().set_localEulerAngles(euler);
    return go;
}

// A part that shines by itself (lamps, windows lit from inside): not shaded.
GameObject& Glow(PrimitiveType type, const char* name, Transform& parent, Color c, Vec3 pos, Vec3 scale,
                 Vec3 euler = Vec3(0)) {
    // Built as an ordinary part first, then its material is changed in place. That relies on each
    // primitive having a material of its own; with a shared one, other parts would lose their
    // shading too.
    auto& go = Vis(type, name, parent, c, pos, scale, euler);
    go.GetComponent<engine::MeshRenderer>()->material->lit = false;
    return go;
}

// A part whose texture is laid over world x/z (long surfaces stay crisp).
GameObject& Textured(PrimitiveType type, const char* name, Transform& parent, Color c, std::shared_ptr<engine::Texture> tex,
                     float tiling, Vec3 pos, Vec3 scale, Vec3 euler = Vec3(0)) {
    auto& go = Vis(type, name, parent, c, pos, scale, euler);
    // Texture and tiling are written into the part's own material, while the colour given to Vis
    // stays as its tint.
    auto& m = *go.GetComponent<engine::MeshRenderer>()->material;
    m.texture = std::move(tex);
    m.worldTiling = tiling;
    return go;
}

// Alternating bands along x of `width` (hazard boards, kerbs).
void Stripes(Transform& parent, const char* name, Color a, Color b, Vec3 centre, Vec3 size, int bands, Vec3 euler = Vec3(0)) {
    // With a width of 1.6 and 5 bands each is 0.32 wide, with centres at -0.64, -0.32, 0, 0.32 and
    // 0.64. Even bands take colour a, so an odd count shows a at both ends. The rotation turns
    // each band about its own centre, not the row as a whole, so only a turn about x keeps several
    // bands in line; to turn a row, put it under a turned node.
    float w = size.x / static_cast<float>(bands);
    for (int i = 0; i < bands; ++i) {
        float x = centre.x - size.x * 0.5f + w * (static_cast<float>(i) + 0.5f);
        Vis(PrimitiveType::Cube, name, parent, i % 2 ? b : a, Vec3(x, centre.y, centre.z), Vec3(w, size.y, size.z), euler);
    }
}

const Color kHazardRed = Color::FromHex(0xE0382E), kHazardWhite = Color::FromHex(0xF6F1E7);
const Color kHazardYellow = Color::FromHex(0xF4C21B), kHazardBlack = Color::FromHex(0x2B2A2E);
const Color kGlass = Color::FromHex(0x2E4A66), kLamp = Color::FromHex(0xFFF4B8), kTailLamp = Color::FromHex(0xFF4A3A);
const Color kTyre = Color::FromHex(0x26242A), kHub = Color::FromHex(0xC9CDD2);

// The centre is in the space of the object that carries the box, so it moves and turns with it. A
// trigger only reports contact; a box that is not a trigger is solid and can be stood on.
BoxCollider& Box(GameObject& go, Vec3 center, Vec3 size, bool trigger) {
    auto& b = go.AddComponent<BoxCollider>();
    b.center = center;
    b.size = size;
    b.isTrigger = trigger;
    return b;
}

// The root of an item: tagged "Item", its trigger box on its own object.
template <class T> T& ItemRoot(GameObject& go, NewItemType kind, Vec3 center, Vec3 size) {
    // The kind is assigned after the component is made because the constructor may already have
    // chosen one: NewItemBaseProps starts as Coin. The tag and the box sit on the same object as
    // the behaviour, so whatever touches the box finds the item directly.
    go.set_tag(tags::kItem);
    auto& item = go.AddComponent<T>();
    item.itemType = kind;
    Box(go, center, size, true);
    return item;
}

// A solid surface the body stands on, tagged with its road level.
void Surface(Transform& parent, const char* tag, Vec3 center, Vec3 size, Vec3 euler = Vec3(0)) {
    // The tag also serves as the object's name. The surface needs an object of its own because the
    // item root already carries the item tag, and its box is centred on that object so a tilt
    // turns the box in place.
    auto& s = Node(tag, &parent);
    s.set_tag(tag);
    s.transform().set_localPosition(center);
    if (euler != Vec3(0)) s.transform().set_localEulerAngles(euler);
    Box(s, Vec3(0), size, false);
}

using Builder = std::function<GameObject&(Transform*)>;
// Kept inside a function so the list exists from the first call on, whatever calls it first.
std::vector<std::string>& ItemNames() {
    static std::vector<std::string> names;
    return names;
}
// Registers the builder and notes the name. Templates registered directly, such as the roads, the
// scenery and the flight row, stay out of the list.
void Item(const std::string& name, Builder b) {
    engine::Templates::Register(name, std::move(b));
    ItemNames().push_back(name);
}

// ---------------------------------------------------------------- road pieces

GameObject& RoadPieceObject(Transform* parent, const char* name, int theme, float length) {
    // The root is the near end of the piece, and everything runs from z 0 to the length. The
    // length must agree with the one the road generator uses to join pieces, or gaps and overlaps
    // appear.
    const Palette& p = Theme(theme);
    auto& root = Node(name, parent);
    root.AddComponent<RoadPiece>();
    auto& floor = Node("Floor", &root.transform());
    floor.set_tag(tags::kRoad);
    // Centred at -0.5 and 1 thick, so its top is exactly the road level y 0; it reaches 3.5 to
    // either side.
    Box(floor, Vec3(0, -0.5f, length * 0.5f), Vec3(7.f, 1.f, length), false);
    // tall, so the hero in flight still tells which piece it is over
    auto& trig = Node("RoadTrigger", &root.transform());
    trig.set_tag(tags::kRoad);
    // Spans y from -3 to 27, which takes in coins placed at flight height 18.6. It is a trigger,
    // so it never blocks the hero.
    Box(trig, Vec3(0, 12.f, length * 0.5f), Vec3(7.f, 30.f, length), true);
    // slices, so the long boxes bend with the world; they lie on the ground: no bottoms
    const int seg = static_cast<int>(length / 4.f);
    // The top of the slab lies at -0.25 + 0.25 = 0, level with the solid floor. A 64 long piece
    // gets 16 slices, a 32 long one 8, so each slice covers 4 units.
    auto& surface = Textured(PrimitiveType::Cube, "Surface", root.transform(), p.ground, WorldTextures::RoadWear(), 1.f / 6.f,
                             Vec3(0, -0.25f, length * 0.5f), Vec3(7.f, 0.5f, length));
    surface.GetComponent<engine::MeshRenderer>()->mesh = engine::Mesh::Box(seg, false);
    // The marks fall halfway between lanes at -2, 0 and 2. They rest on the road and rise 0.02
    // above it, which keeps the two surfaces from flickering through each other.
    for (float x : {-1.f, 1.f}) {
        auto& mark = Vis(PrimitiveType::Cube, "LaneMark", root.transform(), p.mark, Vec3(x, 0.01f, length * 0.5f),
                         Vec3(0.12f, 0.02f, length));
        mark.GetComponent<engine::MeshRenderer>()->mesh = engine::Mesh::Box(seg, false);
    }
    // Each kerb covers 3.5 to 3.9, starting just where the road slab ends.
    for (float x : {-3.7f, 3.7f}) {
        auto& kerb = Textured(PrimitiveType::Cube, "Kerb", root.transform(), p.stone, WorldTextures::Planks(), 1.f / 4.f,
                              Vec3(x, 0.1f, length * 0.5f), Vec3(0.4f, 0.4f, length));
        kerb.GetComponent<engine::MeshRenderer>()->mesh = engine::Mesh::Box(seg, false);
    }
    return root;
}

void RegisterRoads() {
    for (int theme : {1, 2}) {
        const std::string name = "Straight_" + std::to_string(theme);
        // The lambda holds copies of theme and name, since both loop variables are gone by the
        // time the template is built, and the name's characters must still be there for c_str.
        engine::Templates::Register(name, [theme, name](Transform* parent) -> GameObject& {
            // 64 has to equal RoadConst::StraightRoadLength, by which the next piece is placed.
            return RoadPieceObject(parent, name.c_str(), theme, 64.f);
        });
    }
    // the transitions carry the theme gate halfway along
    for (int from : {1, 2}) {
        const std::string name = from == 1 ? "Straight1to2" : "Straight2to1";
        engine::Templates::Register(name, [from, name](Transform* parent) -> GameObject& {
            const int to = from == 1 ? 2 : 1;
            // The ground is already that of the theme being entered, matching the generator, which
            // changes theme before it spawns the transition. 32 has to equal
            // RoadConst::StraightTransRoadLength.
            auto& root = RoadPieceObject(parent, name.c_str(), to, 32.f);
            const Palette& a = Theme(from);
            const Palette& b = Theme(to);
            auto& gate = Node("ThemeGate", &root.transform());
            gate.set_tag(tags::kDanQi);
            gate.transform().set_localPosition(Vec3(0, 0, 16));
            // A thin trigger, 1 deep and as wide as the road, reaching from y -1 to 7, so each of
            // the lanes goes through it.
            Box(gate, Vec3(0, 3, 0), Vec3(7, 8, 1), true);
            gate.AddComponent<ThemeGate>();
            // ThemeGate works by child order: the looks node must be the gate's first child, with
            // Closed before Open inside it. The pillars are therefore added later and directly
            // under the gate, which also keeps them visible in both states.
            auto& looks = Node("Looks", &gate.transform());
            auto& closed = Node("Closed", &looks.transform());
            auto& open = Node("Open", &looks.transform());
            // The gate starts closed, so the open look is hidden from the outset.
            open.SetActive(false);
            for (float x : {-4.f, 4.f}) {
                Vis(PrimitiveType::Cube, "Pillar", gate.transform(), a.stone, Vec3(x, 3, 0), Vec3(1, 6, 1));
            }
            // The lintel runs from -4.5 to 4.5, to the outer faces of both pillars, and rests on
            // their tops at 6. Its colour tells the state: the old theme's accent while closed,
            // the new one's when open.
            Vis(PrimitiveType::Cube, "Lintel", closed.transform(), a.accent, Vec3(0, 6.4f, 0), Vec3(9, 0.8f, 1));
            Vis(PrimitiveType::Cube, "Lintel", open.transform(), b.accent, Vec3(0, 6.4f, 0), Vec3(9, 0.8f, 1));
            Vis(PrimitiveType::Sphere, "Lamp", open.transform(), Color(1, 0.95f, 0.6f), Vec3(0, 7.2f, 0), Vec3(0.8f));
            return root;
        });
    }
}

// ---------------------------------------------------------------- scenery

void Cactus(Transform& parent, const Palette& p, Vec3 at, float h, int kind) {
    // a saguaro with one or two bent arms
    Vis(PrimitiveType::Capsule, "Cactus", parent, p.plant, at + Vec3(0, h * 0.5f, 0), Vec3(0.75f, h * 0.5f, 0.75f));
    // Odd kinds bend the first arm to the right, even ones to the left. Each arm is two capsules,
    // one lying flat out of the stem and one standing at its end.
    float side = kind % 2 ? 1.f : -1.f;
    Vis(PrimitiveType::Capsule, "Arm", parent, p.plant, at + Vec3(side * 0.55f, h * 0.45f, 0), Vec3(0.36f, 0.3f, 0.36f), Vec3(0, 0, 90));
    Vis(PrimitiveType::Capsule, "Arm", parent, p.plant, at + Vec3(side * 0.78f, h * 0.6f, 0), Vec3(0.34f, h * 0.16f, 0.34f));
    // Every third kind gets a second, smaller arm on the opposite side. Kind 66, for instance, is
    // even and divisible by 3, so it has arms both ways, while 65 has only the right one.
    if (kind % 3 == 0) {
        Vis(PrimitiveType::Capsule, "Arm", parent, Shade(p.plant, 0.92f), at + Vec3(-side * 0.5f, h * 0.62f, 0), Vec3(0.3f, 0.26f, 0.3f),
            Vec3(0, 0, 90));
        Vis(PrimitiveType::Capsule, "Arm", parent, Shade(p.plant, 0.92f), at + Vec3(-side * 0.7f, h * 0.74f, 0), Vec3(0.3f, h * 0.12f, 0.3f));
    }
}

// The factor scales the offsets as well as the sizes, so the pair keeps its arrangement at any
// size.
void Rocks(Transform& parent, const Palette& p, Vec3 at, float s) {
    Vis(PrimitiveType::Sphere, "Rock", parent, p.stone, at + Vec3(0, 0.3f * s, 0), Vec3(1.4f * s, 0.9f * s, 1.1f * s));
    Vis(PrimitiveType::Sphere, "Rock", parent, Shade(p.stone, 0.85f), at + Vec3(0.7f * s, 0.2f * s, 0.4f * s), Vec3(0.8f * s, 0.6f * s, 0.7f * s));
}

// a flat-topped butte in coloured layers
void Mesa(Transform& parent, const Palette& p, Vec3 at, float h) {
    // The parts overlap a little so no gap shows: the body ends at 0.7 h, the layer covers 0.69 h
    // to 0.81 h and the cap 0.8 h to h, which makes h the full height.
    Vis(PrimitiveType::Cube, "Mesa", parent, p.stone, at + Vec3(0, h * 0.35f, 0), Vec3(6.f, h * 0.7f, 7.f));
    Vis(PrimitiveType::Cube, "Layer", parent, Shade(p.stone, 1.15f), at + Vec3(0, h * 0.75f, 0), Vec3(5.2f, h * 0.12f, 6.2f));
    Vis(PrimitiveType::Cube, "Cap", parent, Shade(p.stone, 0.85f), at + Vec3(0, h * 0.9f, 0), Vec3(4.6f, h * 0.2f, 5.4f));
    Vis(PrimitiveType::Cone, "Scree", parent, Shade(p.stone, 0.95f), at + Vec3(0, 0.6f, 0), Vec3(8.f, 1.2f, 8.f));
}

void Tree(Transform& parent, const Palette& p, Vec3 at, float h, int kind) {
    Vis(PrimitiveType::Cylinder, "Trunk", parent, p.wood, at + Vec3(0, h * 0.4f, 0), Vec3(0.55f, h * 0.4f, 0.55f));
    // An odd kind becomes the broad-crowned tree, an even one the palm; both share the trunk above
    // and the fern below.
    if (kind % 2) {
        // a rainforest giant: layered canopy
        Vis(PrimitiveType::Sphere, "Crown", parent, p.plant, at + Vec3(0, h * 0.85f, 0), Vec3(h * 0.7f, h * 0.35f, h * 0.7f));
        Vis(PrimitiveType::Sphere, "Crown", parent, Shade(p.plant, 1.18f), at + Vec3(0.3f, h * 1.05f, -0.2f), Vec3(h * 0.45f, h * 0.28f, h * 0.45f));
    } else {
        // a palm: a bent trunk and drooping fronds
        for (int k = 0; k < 5; ++k) {
            // Five fronds at 72 degree steps close the circle. Each hangs on a node turned about
            // y, so the leaf itself is simply pushed out along that node's z and tipped down.
            float a = 72.f * static_cast<float>(k);
            auto& frond = Node("Frond", &parent);
            frond.transform().set_localPosition(at + Vec3(0, h * 0.8f, 0));
            frond.transform().set_localEulerAngles(Vec3(0, a, 0));
            Vis(PrimitiveType::Sphere, "Leaf", frond.transform(), Shade(p.plant, 1.1f), Vec3(0, -0.2f, h * 0.18f),
                Vec3(0.5f, 0.12f, h * 0.38f), Vec3(18, 0, 0));
        }
    }
    Vis(PrimitiveType::Sphere, "Fern", parent, Shade(p.plant, 0.8f), at + Vec3(0.9f, 0.3f, 0.5f), Vec3(1.6f, 0.7f, 1.4f));
}

// Builds one group 64 long, the length of a straight piece, with its origin at the near end
// because the group is given the position of its piece. The layout depends only on theme and
// variant, so the same name always gives the same scenery.
GameObject& BuildGroupObject(Transform* parent, const std::string& name, int theme, char variant, bool cave) {
    const Palette& p = Theme(theme);
    auto& root = Node(name.c_str(), parent);
    // canFly is what HasCaveBuilding reads to tell whether a laid group is a cave.
    root.AddComponent<BuildGroup>().canFly = !cave;
    auto& t = root.transform();
    auto groundTex = theme == 1 ? WorldTextures::SandRipples() : WorldTextures::ForestFloor();
    float tiling = theme == 1 ? 1.f / 9.f : 1.f / 7.f;
    Color groundColor = theme == 1 ? Color::FromHex(0xE3BC86) : Color::FromHex(0x5E9A45);
    for (float side : {-1.f, 1.f}) {
        // Each verge covers 4 to 20 on its side, and its top at -0.1 lies just below the road so
        // it never shows through it.
        auto& verge = Textured(PrimitiveType::Cube, "Verge", t, groundColor, groundTex, tiling, Vec3(side * 12.f, -0.3f, 32),
                               Vec3(16, 0.4f, 64));
        verge.GetComponent<engine::MeshRenderer>()->mesh = engine::Mesh::Box(16, false);
        for (int k = 0; k < 4; ++k) {
            // The left side stands at 8, 24, 40 and 56 and the right side 6 further on, so the two
            // rows do not face each other in pairs.
            const float z = 8.f + 16.f * static_cast<float>(k) + (side > 0 ? 6.f : 0.f);
            // The character code of the variant takes part in the sum. For 'A', which is 65, the
            // four slots lie 7.5, 6.5, 9.5 and 8.5 from the middle: it looks scattered, yet is
            // repeatable and never nearer than 6.5.
            const float x = side * (6.5f + static_cast<float>((k * 3 + variant) % 4));
            const int kind = k + variant;
            if (theme == 1) {
                // Variant A has cacti only; the others put a mesa in each odd slot. A mesa is much
                // wider than a cactus, hence the extra 4 units away from the road.
                if (variant == 'A' || (k % 2 == 0))
                    Cactus(t, p, Vec3(x, 0, z), 2.5f + static_cast<float>(k % 3), kind);
                else
                    Mesa(t, p, Vec3(x + side * 4, 0, z), 6.f + static_cast<float>(k % 2) * 2.f);
                if (k % 2) Rocks(t, p, Vec3(x - side * 1.5f, 0, z + 4.f), 0.8f);
            } else {
                // Heights step through 5, 6.5 and 8. In variant A the first tree is 65 % 3 = 2
                // steps up, so 8 tall.
                Tree(t, p, Vec3(x, 0, z), 5.f + static_cast<float>((k + variant) % 3) * 1.5f, kind);
            }
        }
    }
    // The facades come on top of the plants already set and stand on the left side only.
    if (variant == 'B') {
        // a row of facades: a frontier street or a village of huts
        for (int k = 0; k < 3; ++k) {
            // Three buildings at 12, 32 and 52, so a row fits within the 64 of the piece.
            float z = 12.f + 20.f * static_cast<float>(k);
            if (theme == 1) {
                Color wall = k % 2 ? Color::FromHex(0xC98B52) : Color::FromHex(0xB36F42);
                Textured(PrimitiveType::Cube, "House", t, wall, WorldTextures::Planks(), 1.f / 2.f, Vec3(-9.f, 2.5f, z), Vec3(5, 5, 8));
                Vis(PrimitiveType::Cube, "Front", t, Shade(wall, 0.8f), Vec3(-6.4f, 5.6f, z), Vec3(0.3f, 1.4f, 8.2f));
                Vis(PrimitiveType::Cube, "Porch", t, p.wood, Vec3(-6.f, 3.2f, z), Vec3(1.2f, 0.15f, 7.6f));
                // The house wall ends at x -6.5, and window and door panels are centred at -6.48,
                // so they stand out from it by a few hundredths.
                for (float dz : {-2.5f, 2.5f})
                    Glow(PrimitiveType::Cube, "Window", t, Color::FromHex(0xFFD98A), Vec3(-6.48f, 2.6f, z + dz), Vec3(0.05f, 1.1f, 1.3f));
                Vis(PrimitiveType::Cube, "Door", t, Shade(p.wood, 0.6f), Vec3(-6.48f, 1.1f, z), Vec3(0.05f, 2.2f, 1.3f));
            } else {
                Vis(PrimitiveType::Cylinder, "Hut", t, p.wood, Vec3(-9.f, 1.8f, z), Vec3(4.5f, 1.8f, 4.5f));
                Vis(PrimitiveType::Cone, "Thatch", t, Color::FromHex(0xC8A45A), Vec3(-9.f, 4.6f, z), Vec3(6.f, 3.f, 6.f));
                Glow(PrimitiveType::Cube, "Door", t, Color::FromHex(0xFFC870), Vec3(-6.78f, 1.2f, z), Vec3(0.05f, 2.f, 1.2f));
            }
        }
    } else if (variant == 'C') {
        // A single landmark on the right at x 10, near the middle of the piece; theme 1 gets the
        // tank, the other theme the lookout.
        if (theme == 1) {
            // a water tower on stilts
            for (float dx : {-1.2f, 1.2f})
                for (float dz : {-1.2f, 1.2f})
                    Vis(PrimitiveType::Cylinder, "Stilt", t, p.wood, Vec3(10 + dx, 3, 30 + dz), Vec3(0.3f, 3, 0.3f));
            Textured(PrimitiveType::Cylinder, "Tank", t, p.wood, WorldTextures::Planks(), 1.f / 2.f, Vec3(10, 7.5f, 30), Vec3(3.4f, 1.6f, 3.4f));
            Vis(PrimitiveType::Cone, "Roof", t, p.accent, Vec3(10, 9.9f, 30), Vec3(3.8f, 1.6f, 3.8f));
        } else {
            // a lookout on a giant trunk
            Vis(PrimitiveType::Cylinder, "Tower", t, p.wood, Vec3(10, 5, 30), Vec3(2, 5, 2));
            Vis(PrimitiveType::Cylinder, "Deck", t, Shade(p.wood, 1.2f), Vec3(10, 10.2f, 30), Vec3(4.5f, 0.2f, 4.5f));
            Vis(PrimitiveType::Cone, "Roof", t, p.accent, Vec3(10, 12, 30), Vec3(5, 2, 5));
        }
    }
    if (cave) {
        // a tunnel through rock: portals at both ends, lamps along the walls inside
        Color rock = p.stone, inside = Shade(p.stone, 0.55f);
        // The inner faces of the walls are at 3.75, clear of the road's edge at 3.5. They run from
        // z 2 to 62, where the portals stand.
        for (float side : {-1.f, 1.f}) {
            Vis(PrimitiveType::Cube, "CaveWall", t, inside, Vec3(side * 5.f, 4, 32), Vec3(2.5f, 8, 60));
            Vis(PrimitiveType::Sphere, "Hill", t, rock, Vec3(side * 9.f, 3.f, 32), Vec3(9.f, 14.f, 64.f));
            for (int k = 0; k < 6; ++k) {
                // Lamps at 6, 16 and so on to 56, which keeps both ends inside the walls.
                float z = 6.f + 10.f * static_cast<float>(k);
                Glow(PrimitiveType::Sphere, "Lamp", t, Color::FromHex(0xFFD27A), Vec3(side * 3.7f, 4.2f, z), Vec3(0.35f));
                // The halo is see-through: its colour has an alpha of 0.35, and the transparent
                // flag is set below along with the soft dot texture.
                auto glow = engine::Material::Create(Color(1.f, 0.8f, 0.4f, 0.35f), false);
                glow->texture = engine::ProceduralTextures::SoftDot();
                glow->transparent = true;
                auto& g = GameObject::Create("LampGlow", &t);
                g.AddComponent<engine::MeshRenderer>(engine::Mesh::Plane(1), glow);
                // At 3.72 the halo lies between the lamp's centre at 3.7 and the wall face at
                // 3.75, so it neither covers the lamp nor sinks into the wall.
                g.transform().set_localPosition(Vec3(side * 3.72f, 4.2f, z));
                g.transform().set_localScale(Vec3(0.25f, 1, 0.25f));
                // The plane lies flat by default. Turning it by 90 about z on the right and -90 on
                // the left makes it face the road on both sides.
                g.transform().set_localEulerAngles(Vec3(0, 0, side * 90.f));
            }
        }
        // The slab starts at 8, where the walls end. It is sliced so it bends with the road, and
        // unlike the ground meshes it keeps its underside, which is what the hero sees from
        // inside.
        auto& roof = Vis(PrimitiveType::Cube, "CaveRoof", t, inside, Vec3(0, 9, 32), Vec3(12.5f, 2, 60));
        roof.GetComponent<engine::MeshRenderer>()->mesh = engine::Mesh::Box(12);
        Vis(PrimitiveType::Sphere, "Mound", t, rock, Vec3(0, 11.f, 32), Vec3(16.f, 6.f, 62.f));
        for (float z : {2.f, 62.f}) {
            for (float side : {-1.f, 1.f})
                Vis(PrimitiveType::Cube, "Portal", t, Shade(rock, 1.1f), Vec3(side * 4.4f, 4.f, z), Vec3(1.4f, 8.2f, 1.2f));
            Vis(PrimitiveType::Cube, "Lintel", t, Shade(rock, 1.1f), Vec3(0, 8.4f, z), Vec3(10.2f, 1.4f, 1.2f));
            // Moved 0.05 nearer and slightly thicker than the lintel, so it stands out on the side
            // the hero comes from. The portal lamps are set to that side as well.
            Vis(PrimitiveType::Cube, "Keystone", t, p.accent, Vec3(0, 8.5f, z - 0.05f), Vec3(1.4f, 1.6f, 1.3f));
            Glow(PrimitiveType::Sphere, "PortalLamp", t, Color::FromHex(0xFFE39A), Vec3(-3.3f, 7.2f, z - 0.7f), Vec3(0.4f));
            Glow(PrimitiveType::Sphere, "PortalLamp", t, Color::FromHex(0xFFE39A), Vec3(3.3f, 7.2f, z - 0.7f), Vec3(0.4f));
        }
    }
    return root;
}

void RegisterScenery() {
    // Inside this function the type's name hides the ground height constant G, which is not needed
    // here.
    struct G {
        const char* name;
        int theme;
        char variant;
        bool cave;
    };
    // The caves use variant A, so they never collide with the facades or the tower of B and C.
    static const G groups[] = {{"Build_1A", 1, 'A', false}, {"Build_1B", 1, 'B', false}, {"Build_1C", 1, 'C', false},
                               {"Cave_1", 1, 'A', true},    {"Build_2A", 2, 'A', false}, {"Build_2B", 2, 'B', false},
                               {"Build_2C", 2, 'C', false}, {"Cave_2", 2, 'A', true}};
    for (const G& g : groups) {
        // The entry is captured by value, and its name points to a literal, so the builder can run
        // long after this loop.
        engine::Templates::Register(g.name, [g](Transform* parent) -> GameObject& {
            return BuildGroupObject(parent, g.name, g.theme, g.variant, g.cave);
        });
    }
}

// ---------------------------------------------------------------- obstacles

// A beam to roll under: the touch box is the beam and what hangs from it.
GameObject& LowBar(Transform* parent, const char* name, const Palette& p, float width, NewItemType kind) {
    // The box runs from 0.9 to 2.6 above the ground, leaving the 0.9 below it free for a rolling
    // hero. Width and kind come from the caller, so one builder serves both a single lane and the
    // whole road.
    auto& go = Node(name, parent);
    ItemRoot<NewItemBaseObstracle>(go, kind, Vec3(0, G + 1.75f, 0), Vec3(width, 1.7f, 0.5f));
    auto& t = go.transform();
    const bool forest = &p == &kForest;
    // The look is chosen by how the template's name begins, so renaming a template here changes
    // what it looks like.
    const bool branch = std::string_view(name).starts_with("Branch");
    if (branch) {
        // a fallen trunk caught between two stumps, leaves and vines hanging
        for (float x : {-width * 0.5f, width * 0.5f})
            Vis(PrimitiveType::Cylinder, "Stump", t, p.wood, Vec3(x, G + 0.9f, 0), Vec3(0.45f, 0.9f, 0.45f));
        Vis(PrimitiveType::Cylinder, "Trunk", t, Shade(p.wood, 1.15f), Vec3(0, G + 1.85f, 0), Vec3(0.5f, width * 0.62f, 0.5f),
            Vec3(0, 0, 90));
        for (int k = 0; k < 3; ++k)
            Vis(PrimitiveType::Sphere, "Leaves", t, Shade(p.plant, 0.9f + 0.1f * static_cast<float>(k)),
                Vec3(-0.6f + 0.6f * static_cast<float>(k), G + 2.2f, 0.05f), Vec3(0.8f, 0.55f, 0.6f));
        for (float x : {-0.45f, 0.35f})
            Vis(PrimitiveType::Cylinder, "Vine", t, p.plant, Vec3(x, G + 1.45f, 0.1f), Vec3(0.06f, 0.3f, 0.06f));
        return go;
    }
    // a barrier arch: striped posts, a hazard beam and a duck sign
    for (float x : {-width * 0.5f, width * 0.5f}) {
        Vis(PrimitiveType::Cylinder, "Post", t, forest ? p.wood : p.metal, Vec3(x, G + 1.1f, 0), Vec3(0.16f, 1.1f, 0.16f));
        Vis(PrimitiveType::Cylinder, "Foot", t, kHazardBlack, Vec3(x, G + 0.06f, 0), Vec3(0.4f, 0.06f, 0.4f));
    }
    // The number of bands grows with the width but is at least 5: a width of 1.6 gives 4 and is
    // raised to 5, while 6.6 gives 19.
    Stripes(t, "Beam", kHazardRed, kHazardWhite, Vec3(0, G + 1.75f, 0), Vec3(width + 0.2f, 0.42f, 0.26f),
            std::max(5, static_cast<int>(width * 3.f)));
    // The sign is 0.6 of the width and at most 1.1, so a narrow bar gets 0.96 and a wide gate is
    // not given a huge board.
    Vis(PrimitiveType::RoundedBox, "Sign", t, kHazardYellow, Vec3(0, G + 2.35f, 0), Vec3(std::min(1.1f, width * 0.6f), 0.6f, 0.08f));
    // Shaft and head sit on the near face of the sign, at -z. The head is a square turned by 45
    // degrees, so its lower corner makes the arrow point down.
    Vis(PrimitiveType::Cube, "Arrow", t, kHazardBlack, Vec3(0, G + 2.3f, -0.05f), Vec3(0.12f, 0.36f, 0.02f));
    Vis(PrimitiveType::Cube, "ArrowHead", t, kHazardBlack, Vec3(0, G + 2.16f, -0.05f), Vec3(0.26f, 0.26f, 0.02f), Vec3(0, 0, 45));
    for (float x : {-width * 0.5f, width * 0.5f})
        Glow(PrimitiveType::Sphere, "Lamp", t, Color::FromHex(0xFF8A2A), Vec3(x, G + 2.28f, 0), Vec3(0.2f));
    return go;
}

// Something low to jump over (or roll past when `kind` allows both).
GameObject& Hurdle(Transform* parent, const char* name, const Palette& p, float width, NewItemType kind) {
    // The box reaches from the ground to 1.5, so the obstacle's kind, not a gap beneath it, is
    // what says a roll may pass. As with the bars, the beginning of the name selects the look, and
    // a name that matches none becomes the striped barrier at the end.
    auto& go = Node(name, parent);
    ItemRoot<NewItemBaseObstracle>(go, kind, Vec3(0, G + 0.75f, 0), Vec3(width, 1.5f, 0.5f));
    auto& t = go.transform();
    const std::string_view n(name);
    if (n.starts_with("Trough")) {
        // a water trough on legs
        Textured(PrimitiveType::Cube, "Tub", t, p.wood, WorldTextures::Planks(), 1.f / 2.f, Vec3(0, G + 0.55f, 0),
                 Vec3(width, 0.6f, 0.55f));
        // The water's top is 0.03 above the rim of the tub, so it is not hidden inside the solid
        // box.
        Vis(PrimitiveType::Cube, "Water", t, Color::FromHex(0x4FA3D9), Vec3(0, G + 0.86f, 0), Vec3(width - 0.12f, 0.04f, 0.45f));
        for (float x : {-width * 0.4f, width * 0.4f})
            Vis(PrimitiveType::Cube, "Band", t, p.metal, Vec3(x, G + 0.55f, 0), Vec3(0.08f, 0.62f, 0.58f));
        return go;
    }
    if (n.starts_with("Roots") || n.starts_with("Log")) {
        // a mossy log on the road
        float len = width * 0.5f;
        // Turned by 90 about z the cylinder lies across the road. Its y scale is half its length,
        // which is why half the width is passed and the end rings fit at plus and minus that same
        // value.
        Vis(PrimitiveType::Cylinder, "Log", t, p.wood, Vec3(0, G + 0.45f, 0), Vec3(0.85f, len, 0.85f), Vec3(0, 0, 90));
        for (float x : {-width * 0.5f, width * 0.5f})
            Vis(PrimitiveType::Cylinder, "Rings", t, Shade(p.wood, 1.5f), Vec3(x, G + 0.45f, 0), Vec3(0.78f, 0.02f, 0.78f),
                Vec3(0, 0, 90));
        Vis(PrimitiveType::Sphere, "Moss", t, p.plant, Vec3(-width * 0.15f, G + 0.82f, 0), Vec3(width * 0.35f, 0.22f, 0.55f));
        Vis(PrimitiveType::Sphere, "Moss", t, Shade(p.plant, 1.2f), Vec3(width * 0.22f, G + 0.8f, 0.05f), Vec3(width * 0.25f, 0.18f, 0.5f));
        return go;
    }
    if (n.starts_with("Bush")) {
        // Three overlapping balls, the middle one raised by 0.1 and each a shade lighter than the
        // one before.
        for (int k = 0; k < 3; ++k)
            Vis(PrimitiveType::Sphere, "Bush", t, Shade(p.plant, 0.9f + 0.12f * static_cast<float>(k)),
                Vec3(-0.5f + 0.5f * static_cast<float>(k), G + 0.55f + 0.1f * static_cast<float>(k % 2), 0),
                Vec3(0.8f, 0.85f, 0.7f));
        for (float x : {-0.3f, 0.35f})
            Vis(PrimitiveType::Sphere, "Berry", t, p.accent, Vec3(x, G + 0.95f, -0.25f), Vec3(0.14f));
        return go;
    }
    if (n.starts_with("Fence")) {
        // a ranch fence: posts and two rails
        for (int k = 0; k < 4; ++k)
            Vis(PrimitiveType::Cube, "Post", t, Shade(p.wood, 0.85f), Vec3(-width * 0.5f + width * static_cast<float>(k) / 3.f, G + 0.7f, 0),
                Vec3(0.16f, 1.4f, 0.16f));
        // The two rails run the full width; the four posts divide it in thirds, so a 3.6 wide
        // fence has them at -1.8, -0.6, 0.6 and 1.8.
        for (float y : {0.5f, 1.05f})
            Textured(PrimitiveType::Cube, "Rail", t, p.wood, WorldTextures::Planks(), 1.f / 2.f, Vec3(0, G + y, 0),
                     Vec3(width, 0.2f, 0.08f));
        return go;
    }
    // a road barrier on A-frame legs with a striped board
    for (float x : {-width * 0.42f, width * 0.42f}) {
        // Each pair of legs leans by 14 degrees in opposite directions about x, so they meet
        // towards the top like an A.
        Vis(PrimitiveType::Cube, "Leg", t, kHazardWhite, Vec3(x, G + 0.42f, 0.12f), Vec3(0.1f, 0.9f, 0.1f), Vec3(-14, 0, 0));
        Vis(PrimitiveType::Cube, "Leg", t, kHazardWhite, Vec3(x, G + 0.42f, -0.12f), Vec3(0.1f, 0.9f, 0.1f), Vec3(14, 0, 0));
    }
    // The colours tell the player what is allowed: yellow and black when both a roll and a jump
    // pass, red and white otherwise.
    bool both = kind == NewItem_RollAndJumpObstacle;
    Stripes(t, "Board", both ? kHazardYellow : kHazardRed, both ? kHazardBlack : kHazardWhite, Vec3(0, G + 0.75f, 0),
            Vec3(width, 0.32f, 0.1f), 6, Vec3(0, 0, 0));
    Glow(PrimitiveType::Sphere, "Lamp", t, Color::FromHex(0xFF8A2A), Vec3(-width * 0.42f, G + 0.98f, 0), Vec3(0.14f));
    return go;
}

// A tall block: only a lane change passes it.
GameObject& Block(Transform* parent, const char* name, const Palette& p, PrimitiveType shape, Color c, float depth) {
    // At 2.6 high and 1.6 wide the box fills one lane. The depth is passed in and sizes both the
    // box and the parts, so a deep crate and a thin barrel each keep a fitting touch area.
    auto& go = Node(name, parent);
    ItemRoot<NewItemBaseObstracle>(go, NewItem_CommonObstacle, Vec3(0, G + 1.3f, 0), Vec3(1.6f, 2.6f, depth));
    auto& t = go.transform();
    const std::string_view n(name);
    if (n.starts_with("Crate")) {
        // two stacked crates with framed edges
        for (int k = 0; k < 2; ++k) {
            // The centres are at 0.62 and 1.87 and a crate is 1.22 high, so 0.03 is left between
            // the two. The upper one is turned by 6 degrees to look casually stacked.
            float y = G + 0.62f + 1.25f * static_cast<float>(k);
            float turn = k ? 6.f : 0.f;
            Textured(PrimitiveType::Cube, "Crate", t, c, WorldTextures::Planks(), 1.f / 1.2f, Vec3(0, y, 0), Vec3(1.5f, 1.22f, depth * 0.95f),
                     Vec3(0, turn, 0));
            for (float yy : {-0.55f, 0.55f})
                Vis(PrimitiveType::Cube, "Frame", t, Shade(c, 0.7f), Vec3(0, y + yy, 0), Vec3(1.54f, 0.12f, depth * 0.97f), Vec3(0, turn, 0));
            Vis(PrimitiveType::Cube, "Brace", t, Shade(c, 0.7f), Vec3(0, y, -depth * 0.48f), Vec3(1.6f, 0.12f, 0.04f), Vec3(0, turn, 40));
        }
    } else if (n.starts_with("Barrel")) {
        // two barrels, one on the other, with iron hoops
        for (int k = 0; k < 2; ++k) {
            // Same spacing as the crates, which also puts the label at 1.87 on the middle of the
            // upper barrel.
            float y = G + 0.62f + 1.25f * static_cast<float>(k);
            Vis(PrimitiveType::Cylinder, "Barrel", t, c, Vec3(0, y, 0), Vec3(1.25f, 0.6f, 1.f));
            for (float yy : {-0.38f, 0.38f})
                Vis(PrimitiveType::Cylinder, "Hoop", t, p.metal, Vec3(0, y + yy, 0), Vec3(1.29f, 0.06f, 1.04f));
        }
        Vis(PrimitiveType::Cube, "Label", t, kHazardYellow, Vec3(0, G + 1.87f, -0.5f), Vec3(0.5f, 0.4f, 0.04f));
    } else if (n.starts_with("Stump")) {
        Vis(PrimitiveType::Cylinder, "Stump", t, c, Vec3(0, G + 1.25f, 0), Vec3(1.5f, 1.25f, depth));
        Vis(PrimitiveType::Cylinder, "Rings", t, Shade(c, 1.6f), Vec3(0, G + 2.5f, 0), Vec3(1.35f, 0.02f, depth * 0.9f));
        for (int k = 0; k < 3; ++k) {
            // In radians, close to a third of a full turn, so the three roots are spread evenly
            // around the stump.
            float a = 2.1f * static_cast<float>(k);
            // Each root leans 40 degrees away from the stump, in the direction in which it stands:
            // for the first, with angle 0, that is a tilt about z towards +x.
            Vis(PrimitiveType::Cone, "Root", t, Shade(c, 0.85f), Vec3(0.7f * std::cos(a), G + 0.25f, 0.7f * std::sin(a)),
                Vec3(0.5f, 0.6f, 0.5f), Vec3(std::sin(a) * 40.f, 0, -std::cos(a) * 40.f));
        }
        Vis(PrimitiveType::Sphere, "Moss", t, p.plant, Vec3(0.3f, G + 2.45f, 0.2f), Vec3(0.7f, 0.2f, 0.6f));
    } else if (n.starts_with("Rock")) {
        Vis(PrimitiveType::Sphere, "Rock", t, c, Vec3(0, G + 1.2f, 0), Vec3(1.6f, 2.4f, depth * 1.2f));
        Vis(PrimitiveType::Sphere, "Rock", t, Shade(c, 0.85f), Vec3(0.45f, G + 0.5f, -0.2f), Vec3(0.9f, 1.f, 0.9f));
        Vis(PrimitiveType::Sphere, "Moss", t, p.plant, Vec3(-0.1f, G + 2.2f, 0), Vec3(0.9f, 0.35f, 0.8f));
    } else if (n.starts_with("Cactus")) {
        Vis(PrimitiveType::Capsule, "Cactus", t, c, Vec3(0, G + 1.3f, 0), Vec3(0.8f, 1.3f, 0.8f));
        Vis(PrimitiveType::Capsule, "ArmL", t, c, Vec3(-0.55f, G + 1.6f, 0), Vec3(0.38f, 0.45f, 0.38f));
        Vis(PrimitiveType::Capsule, "ArmR", t, c, Vec3(0.55f, G + 1.25f, 0), Vec3(0.34f, 0.38f, 0.34f));
        Vis(PrimitiveType::Sphere, "Flower", t, Color::FromHex(0xF26A8D), Vec3(0, G + 2.6f, 0), Vec3(0.3f, 0.18f, 0.3f));
    } else {
        // For names without a look of their own the passed shape is used. A cube is 1 high at
        // scale 1 but the round shapes are 2, so 2.5 and 1.25 give the same height.
        Vis(shape, "Body", t, c, Vec3(0, G + 1.25f, 0), Vec3(1.5f, shape == PrimitiveType::Cube ? 2.5f : 1.25f, depth));
        Vis(PrimitiveType::Cube, "Band", t, p.metal, Vec3(0, G + 2.0f, 0), Vec3(1.55f, 0.15f, depth + 0.05f));
    }
    return go;
}

GameObject& Rolling(Transform* parent, const char* name, const Palette& p, bool log) {
    auto& go = Node(name, parent);
    // A cube of 1.6 standing on the ground, around a ball of the same size.
    ItemRoot<RollingObstracle>(go, NewItem_CommonObstacle, Vec3(0, G + 0.8f, 0), Vec3(1.6f, 1.6f, 1.6f));
    // The visible parts hang on a pivot at the centre of the ball, so turning the pivot rolls the
    // look about its middle without tilting the touch box on the root.
    auto& pivot = Node("Ball", &go.transform());
    pivot.transform().set_localPosition(Vec3(0, G + 0.8f, 0));
    auto& b = pivot.transform();
    if (log) {
        Vis(PrimitiveType::Cylinder, "Log", b, p.wood, Vec3(0), Vec3(1.5f, 0.75f, 1.5f), Vec3(0, 0, 90));
        // The log's ends are at 0.75, and the pale rings sit just beyond them at 0.76.
        for (float x : {-0.76f, 0.76f})
            Vis(PrimitiveType::Cylinder, "Rings", b, Shade(p.wood, 1.6f), Vec3(x, 0, 0), Vec3(1.35f, 0.02f, 1.35f), Vec3(0, 0, 90));
    } else if (std::string_view(name).starts_with("Tumble")) {
        // a tumbleweed: a tangle of dry twigs
        for (int k = 0; k < 4; ++k)
            Vis(PrimitiveType::Sphere, "Twigs", b, Shade(Color::FromHex(0xB08A52), 0.8f + 0.1f * static_cast<float>(k)), Vec3(0),
                Vec3(1.6f - 0.12f * static_cast<float>(k), 1.45f, 1.5f), Vec3(0, 45.f * static_cast<float>(k), 30.f * static_cast<float>(k)));
    } else {
        // The two off-centre lumps in other shades make the rolling visible, which a plain ball
        // would not.
        Vis(PrimitiveType::Sphere, "Boulder", b, p.stone, Vec3(0), Vec3(1.6f));
        Vis(PrimitiveType::Sphere, "Chip", b, Shade(p.stone, 0.8f), Vec3(0.45f, 0.4f, 0.2f), Vec3(0.7f, 0.5f, 0.8f));
        Vis(PrimitiveType::Sphere, "Chip", b, Shade(p.stone, 1.15f), Vec3(-0.4f, -0.3f, -0.35f), Vec3(0.8f, 0.6f, 0.6f));
    }
    return go;
}

GameObject& Collapse(Transform* parent, const char* name, const Palette& p, bool tree) {
    auto& go = Node(name, parent);
    // The box stands upright, 4 high and only 0.8 thick, as the obstacle does before it falls, yet
    // the kind is already the one to be jumped.
    ItemRoot<CollapseObstracle>(go, NewItem_JumpObstacle, Vec3(0, G + 2.f, 0), Vec3(0.8f, 4.f, 0.8f));
    auto& t = go.transform();
    if (tree) {
        Vis(PrimitiveType::Cylinder, "Trunk", t, p.wood, Vec3(0, G + 2.f, 0), Vec3(0.7f, 2.f, 0.7f));
        Vis(PrimitiveType::Sphere, "Crown", t, p.plant, Vec3(0, G + 4.f, 0), Vec3(1.8f, 1.5f, 1.8f));
        Vis(PrimitiveType::Sphere, "Crown", t, Shade(p.plant, 1.2f), Vec3(0.4f, G + 4.6f, -0.2f), Vec3(1.2f, 1.f, 1.2f));
    } else {
        // a carved totem: faces with eyes and beaks
        for (int k = 0; k < 4; ++k) {
            // Blocks sit one unit apart and are 0.95 high, so a thin seam separates the faces.
            float y = G + 0.5f + static_cast<float>(k);
            Color c = k % 2 ? p.accent : p.wood;
            Vis(PrimitiveType::RoundedBox, "Totem", t, c, Vec3(0, y, 0), Vec3(0.78f, 0.95f, 0.78f));
            for (float x : {-0.18f, 0.18f})
                Vis(PrimitiveType::Sphere, "Eye", t, kHazardWhite, Vec3(x, y + 0.15f, -0.39f), Vec3(0.18f, 0.14f, 0.05f));
            // Turning the cone by -90 about x points its tip to -z, towards the approaching hero.
            Vis(PrimitiveType::Cone, "Beak", t, kHazardYellow, Vec3(0, y - 0.12f, -0.45f), Vec3(0.2f, 0.22f, 0.2f), Vec3(-90, 0, 0));
        }
        Vis(PrimitiveType::Cube, "Wings", t, p.accent, Vec3(0, G + 3.6f, 0), Vec3(1.9f, 0.3f, 0.2f));
    }
    // the hero crossing this, well ahead, makes it fall
    auto& appear = Node("AppearCollider", &t);
    // This trigger has its own object and tag so that crossing it is not taken for running into
    // the item itself.
    appear.set_tag(tags::kAppearCollider);
    // Lies 20 units before the obstacle. It is 9 wide because the obstacle may stand in a side
    // lane: from x 2 it still reaches -2.5, past the middle of the far lane at -2.
    Box(appear, Vec3(0, 1.f, -20.f), Vec3(9.f, 4.f, 1.f), true);
    return go;
}

// Both looks share one box, 3.2 high from the ground, so the flag changes only what is seen.
GameObject& Grow(Transform* parent, const char* name, const Palette& p, bool spikes) {
    auto& go = Node(name, parent);
    ItemRoot<GrowObstracle>(go, NewItem_CommonObstacle, Vec3(0, G + 1.6f, 0), Vec3(1.6f, 3.2f, 1.f));
    auto& t = go.transform();
    if (spikes) {
        Vis(PrimitiveType::Cube, "Base", t, kHazardBlack, Vec3(0, G + 0.1f, 0), Vec3(1.6f, 0.2f, 0.8f));
        for (float x : {-0.55f, 0.f, 0.55f})
            Vis(PrimitiveType::Cone, "Spike", t, kHub, Vec3(x, G + 1.3f, 0), Vec3(0.42f, 2.2f, 0.42f));
    } else {
        Vis(PrimitiveType::Capsule, "Stalk", t, p.plant, Vec3(0, G + 1.4f, 0), Vec3(0.8f, 1.4f, 0.8f));
        // The thorns climb in steps of 0.5 and alternate sides, each turned so that its tip points
        // away from the stalk.
        for (int k = 0; k < 4; ++k)
            Vis(PrimitiveType::Cone, "Thorn", t, Shade(p.plant, 0.7f), Vec3(k % 2 ? 0.42f : -0.42f, G + 0.8f + 0.5f * static_cast<float>(k), 0),
                Vec3(0.16f, 0.35f, 0.16f), Vec3(0, 0, k % 2 ? -90.f : 90.f));
        Vis(PrimitiveType::Sphere, "Bloom", t, p.accent, Vec3(0, G + 2.85f, 0), Vec3(0.7f, 0.45f, 0.7f));
    }
    return go;
}

// Wheels with a hub at each corner of a vehicle.
void Wheels(Transform& t, float y, float halfWidth, std::initializer_list<float> axles, float size) {
    // Every axle position gets a wheel on both sides. The cylinders are turned about z so their
    // axis runs across the vehicle. Height and size are separate arguments; for a wheel to touch
    // the ground the height should be half the size, as with 0.45 and 0.9.
    for (float z : axles)
        for (float x : {-halfWidth, halfWidth}) {
            Vis(PrimitiveType::Cylinder, "Wheel", t, kTyre, Vec3(x, y, z), Vec3(size, 0.14f, size), Vec3(0, 0, 90));
            Vis(PrimitiveType::Cylinder, "Hub", t, kHub, Vec3(x * 1.06f, y, z), Vec3(size * 0.45f, 0.02f, size * 0.45f), Vec3(0, 0, 90));
        }
}

// Ground at local 0 (the spawner places vehicles on the road itself). The front is +z.
GameObject& Vehicle(Transform* parent, const char* name, [[maybe_unused]] const Palette& p, bool truck) {
    auto& go = Node(name, parent);
    // Heights here are plain, without the ground offset G that the other obstacles use. The box
    // covers 0 to 2.6 and is 8 long, around the whole vehicle.
    auto& o = ItemRoot<NewItemBaseObstracle>(go, NewItem_CommonObstacle, Vec3(0, 1.3f, 0), Vec3(1.8f, 2.6f, 8.f));
    auto& t = go.transform();
    // The flag only changes the two colours; shape and touch box are the same for both.
    Color paint = truck ? Color::FromHex(0x3F7F4A) : Color::FromHex(0xE0563B);
    Color box = truck ? Color::FromHex(0xC9B48A) : Color::FromHex(0xF2EBDD);
    // cargo box with a painted band, on a dark chassis
    Vis(PrimitiveType::Cube, "Chassis", t, kTyre, Vec3(0, 0.55f, 0), Vec3(1.6f, 0.3f, 7.8f));
    Vis(PrimitiveType::RoundedBox, "Cargo", t, box, Vec3(0, 1.65f, -1.f), Vec3(1.8f, 2.0f, 5.6f));
    Vis(PrimitiveType::Cube, "Stripe", t, paint, Vec3(0, 1.35f, -1.f), Vec3(1.83f, 0.3f, 5.4f));
    // cab with windscreen and side windows
    Vis(PrimitiveType::RoundedBox, "Cab", t, paint, Vec3(0, 1.35f, 2.95f), Vec3(1.8f, 1.6f, 1.9f));
    // The cab ends at z 3.9, and the glass is centred at 3.91 so it shows in front of the paint.
    Vis(PrimitiveType::Cube, "Windscreen", t, kGlass, Vec3(0, 1.75f, 3.91f), Vec3(1.5f, 0.6f, 0.04f));
    for (float x : {-0.91f, 0.91f})
        Vis(PrimitiveType::Cube, "Window", t, kGlass, Vec3(x, 1.75f, 2.95f), Vec3(0.04f, 0.55f, 1.1f));
    Vis(PrimitiveType::Cube, "Bumper", t, kHub, Vec3(0, 0.6f, 3.95f), Vec3(1.85f, 0.22f, 0.15f));
    Vis(PrimitiveType::Cube, "Grille", t, Shade(paint, 0.5f), Vec3(0, 0.95f, 3.92f), Vec3(1.1f, 0.35f, 0.05f));
    for (float x : {-0.62f, 0.62f}) {
        Glow(PrimitiveType::Sphere, "Headlight", t, kLamp, Vec3(x, 0.95f, 3.93f), Vec3(0.3f, 0.26f, 0.08f));
        Glow(PrimitiveType::Cube, "TailLight", t, kTailLamp, Vec3(x, 0.8f, -3.82f), Vec3(0.3f, 0.2f, 0.05f));
    }
    // Two axles carry the cargo end and one the cab; the order in the list has no meaning.
    Wheels(t, 0.45f, 0.86f, {-3.f, -1.6f, 2.8f}, 0.9f);
    // the lights switched on when it drives: beacon and headlight glow
    auto& lights = Node("Lights", &t);
    // a beacon on the cab turning round while it drives
    auto& beacon = Node("Beacon", &lights.transform());
    beacon.transform().set_localPosition(Vec3(0, 2.25f, 3.1f));
    // ItemLight spins its object about its own forward axis. This turn points that axis upwards,
    // so the two flashes to its left and right sweep round level like a real beacon.
    beacon.transform().set_localEulerAngles(Vec3(-90, 0, 0));
    beacon.AddComponent<ItemLight>();
    Glow(PrimitiveType::Cube, "Flash", beacon.transform(), Color::FromHex(0xFFB020), Vec3(0.12f, 0, 0), Vec3(0.14f, 0.22f, 0.22f));
    Glow(PrimitiveType::Cube, "Flash", beacon.transform(), Color::FromHex(0xFFE070), Vec3(-0.12f, 0, 0), Vec3(0.14f, 0.22f, 0.22f));
    // One material serves both headlight halos of this vehicle, so a change to it shows on the two
    // together.
    auto glowMat = engine::Material::Create(Color(1.f, 0.95f, 0.7f, 0.55f), false);
    glowMat->texture = engine::ProceduralTextures::SoftDot();
    glowMat->transparent = true;
    for (float x : {-0.62f, 0.62f}) {
        auto& g = GameObject::Create("Glow", &lights.transform());
        g.AddComponent<engine::MeshRenderer>(engine::Mesh::Plane(1), glowMat);
        g.transform().set_localPosition(Vec3(x, 0.95f, 4.0f));
        g.transform().set_localScale(Vec3(0.12f, 1, 0.12f));
        g.transform().set_localEulerAngles(Vec3(-90, 0, 0));
    }
    // The lights begin switched off. As beacon and halos are both children of this node, switching
    // it is enough for all of them.
    lights.SetActive(false);
    // The obstacle keeps only a pointer to the lights. They belong to the vehicle's own tree, so
    // it is good for as long as that tree is whole.
    o.chedeng = &lights;
    return go;
}

GameObject& Parked(Transform* parent, const char* name, const Palette& p, bool canoe) {
    auto& go = Node(name, parent);
    // Unlike the driving vehicles, these stand at the item height, so each part is measured from
    // G.
    ItemRoot<NewItemBaseObstracle>(go, NewItem_CommonObstacle, Vec3(0, G + 1.1f, 0), Vec3(1.6f, 2.2f, 6.f));
    auto& t = go.transform();
    if (canoe) {
        // a canoe on a trailer
        Vis(PrimitiveType::Cube, "Trailer", t, p.metal, Vec3(0, G + 0.55f, 0), Vec3(1.5f, 0.2f, 5.6f));
        Wheels(t, G + 0.4f, 0.8f, {-1.2f, 1.2f}, 0.75f);
        // Hull and inside are capsules laid along z by the turn about x; the inside is narrower
        // but set higher, so the wood shows above the hull.
        Vis(PrimitiveType::Capsule, "Hull", t, Color::FromHex(0xD2603A), Vec3(0, G + 1.2f, 0), Vec3(1.3f, 2.9f, 1.f), Vec3(90, 0, 0));
        Vis(PrimitiveType::Capsule, "Inside", t, p.wood, Vec3(0, G + 1.42f, 0), Vec3(1.05f, 2.6f, 0.6f), Vec3(90, 0, 0));
        Vis(PrimitiveType::Cube, "Paddle", t, p.wood, Vec3(0.3f, G + 1.7f, 0.5f), Vec3(0.12f, 0.06f, 2.4f), Vec3(0, 20, 0));
    } else {
        // a wooden cart loaded with sacks
        Textured(PrimitiveType::Cube, "Cart", t, p.wood, WorldTextures::Planks(), 1.f / 2.f, Vec3(0, G + 1.2f, 0), Vec3(1.6f, 1.1f, 5.8f));
        Wheels(t, G + 0.65f, 0.85f, {-1.8f, 1.8f}, 1.3f);
        // Three sacks at -1.8, 0 and 1.8, resting on the cart's bed and slightly sunk into it.
        for (int k = 0; k < 3; ++k)
            Vis(PrimitiveType::Sphere, "Sack", t, Color::FromHex(0xD8C39A), Vec3(0, G + 1.95f, -1.8f + 1.8f * static_cast<float>(k)),
                Vec3(1.3f, 0.65f, 1.4f));
        Vis(PrimitiveType::Cylinder, "Shaft", t, Shade(p.wood, 0.8f), Vec3(0, G + 0.9f, 3.3f), Vec3(0.1f, 0.6f, 0.1f), Vec3(80, 0, 0));
    }
    return go;
}

// Raised roads: a step onto the half-high level, a wall topped by the high level,
// a ramp and platform (ladder) onto the high level. The touch box covers the
// faces the hero can run into; the surfaces are solid and tagged with their level.
GameObject& Step(Transform* parent, const char* name, const Palette& p) {
    auto& go = Node(name, parent);
    // The root is at the near edge and the step extends 6 units ahead. The box ends at 1.4, where
    // the walkable surface begins, so a hero on top stands 0.1 above the box and does not run into
    // it.
    ItemRoot<NewItemBaseObstracle>(go, NewItem_JumpObstacle, Vec3(0, G + 0.7f, 3.f), Vec3(1.6f, 1.4f, 6.f));
    auto& t = go.transform();
    // a row of crates to run across
    for (int k = 0; k < 4; ++k) {
        // Centres at 0.75, 2.25, 3.75 and 5.25; with 1.46 of length each, the row fills the 6
        // units with narrow gaps.
        float z = 0.75f + 1.5f * static_cast<float>(k);
        Textured(PrimitiveType::Cube, "Crate", t, p.wood, WorldTextures::Planks(), 1.f / 1.4f, Vec3(0, G + 0.7f, z), Vec3(1.7f, 1.4f, 1.46f));
        Vis(PrimitiveType::Cube, "Frame", t, Shade(p.wood, 0.7f), Vec3(0, G + 1.36f, z), Vec3(1.74f, 0.1f, 1.5f));
    }
    Stripes(t, "Edge", kHazardYellow, kHazardBlack, Vec3(0, G + 0.7f, -0.01f), Vec3(1.72f, 0.16f, 0.04f), 6);
    // From 1.4 to 1.5 above the ground, and a little wider than the box so that the edge still
    // carries the hero.
    Surface(t, tags::kHalfHighRoad, Vec3(0, G + 1.45f, 3.f), Vec3(1.8f, 0.1f, 6.f));
    return go;
}

GameObject& HighWall(Transform* parent, const char* name, const Palette& p) {
    auto& go = Node(name, parent);
    // The box stops at 2.8, below the surface on top, so contact with it means the hero has run
    // into the container and not that he is standing on it.
    ItemRoot<NewItemBaseObstracle>(go, NewItem_HighWallObstacle, Vec3(0, G + 1.4f, 6.f), Vec3(1.8f, 2.8f, 12.f));
    auto& t = go.transform();
    // a freight container: ribbed walls, doors at the near end
    Color box = &p == &kForest ? Color::FromHex(0x2F6E8F) : Color::FromHex(0xC4502F);
    auto& body = Vis(PrimitiveType::Cube, "Container", t, box, Vec3(0, G + 1.5f, 6.f), Vec3(1.9f, 3.f, 12.f));
    // Six slices over 12 units let the long box bend with the world.
    body.GetComponent<engine::MeshRenderer>()->mesh = engine::Mesh::Box(6);
    // Seven ribs from 0.6 to 11.4. They are larger than the container by a few hundredths all
    // round, so they show on its sides and top.
    for (int k = 0; k < 7; ++k)
        Vis(PrimitiveType::Cube, "Rib", t, Shade(box, 0.78f), Vec3(0, G + 1.5f, 0.6f + 1.8f * static_cast<float>(k)), Vec3(1.96f, 3.02f, 0.16f));
    for (float x : {-0.45f, 0.45f})
        Vis(PrimitiveType::Cube, "Door", t, Shade(box, 0.9f), Vec3(x, G + 1.5f, -0.02f), Vec3(0.86f, 2.8f, 0.04f));
    for (float x : {-0.2f, 0.2f})
        Vis(PrimitiveType::Cube, "Latch", t, kHub, Vec3(x, G + 1.5f, -0.05f), Vec3(0.06f, 2.6f, 0.05f));
    Stripes(t, "Edge", kHazardYellow, kHazardBlack, Vec3(0, G + 3.0f, -0.03f), Vec3(1.92f, 0.14f, 0.04f), 6);
    // The top of this surface is at 3.0, level with the top of the container, so the hero's feet
    // meet what is drawn.
    Surface(t, tags::kHighRoad, Vec3(0, G + 2.95f, 6.f), Vec3(1.9f, 0.1f, 12.f));
    return go;
}

GameObject& Ladder(Transform* parent, const char* name, const Palette& p) {
    auto& go = Node(name, parent);
    // The box covers only the car, from z 8 to 20. The ramp before it is left out, since running
    // up the ramp must not count as a collision.
    ItemRoot<NewItemBaseObstracle>(go, NewItem_LadderObstacle, Vec3(0, G + 1.3f, 14.f), Vec3(1.8f, 2.6f, 12.f));
    auto& t = go.transform();
    // The ramp rises 3 over 8 units, about 20.6 degrees after converting from radians. Its length
    // is the root of 9 + 64, about 8.54, which is the number used for the ramp, its edges and its
    // surface.
    const float slope = std::atan2(3.f, 8.f) * 57.29578f;
    // a ramp with raised edges and chevrons, up onto a long car
    Vis(PrimitiveType::Cube, "Ramp", t, p.metal, Vec3(0, G + 1.5f, 4.f), Vec3(1.8f, 0.1f, 8.54f), Vec3(-slope, 0, 0));
    // One band makes a plain yellow bar: bands follow x, and the edge is long in z. The tilt is
    // about x, so the bar lies along the ramp.
    for (float x : {-0.92f, 0.92f})
        Stripes(t, "RampEdge", kHazardYellow, kHazardBlack, Vec3(x, G + 1.62f, 4.f), Vec3(0.12f, 0.2f, 8.54f), 1, Vec3(-slope, 0, 0));
    for (int k = 0; k < 4; ++k) {
        float z = 1.2f + 2.f * static_cast<float>(k);
        // Follows the slope at height 3z / 8, plus a small lift so the mark is not buried: at z
        // 1.2 that is 0.45 + 0.07 = 0.52 above the ground.
        float y = G + 0.05f + 3.f * z / 8.f + 0.02f;
        Vis(PrimitiveType::Cube, "Chevron", t, kHazardYellow, Vec3(-0.32f, y, z), Vec3(0.7f, 0.03f, 0.16f), Vec3(-slope, -35, 0));
        Vis(PrimitiveType::Cube, "Chevron", t, kHazardYellow, Vec3(0.32f, y, z), Vec3(0.7f, 0.03f, 0.16f), Vec3(-slope, 35, 0));
    }
    for (float x : {-0.75f, 0.75f})
        Vis(PrimitiveType::Cube, "Prop", t, kTyre, Vec3(x, G + 0.75f, 7.6f), Vec3(0.12f, 1.5f, 0.12f));
    // The same centre, size and tilt as the drawn ramp; change one and the other must follow. A
    // negative turn about x raises the far end.
    Surface(t, tags::kLadderRoad, Vec3(0, G + 1.5f, 4.f), Vec3(1.8f, 0.1f, 8.54f), Vec3(-slope, 0, 0));
    auto& rungs = Node("Ladder", &t);
    rungs.set_tag(tags::kLadder);
    // Covers the whole ramp up to 3 above the ground. Being a trigger, it marks the climb without
    // blocking it.
    Box(rungs, Vec3(0, G + 1.5f, 4.f), Vec3(1.8f, 3.f, 8.f), true);
    // a passenger car with a row of lit windows
    Color car = &p == &kForest ? Color::FromHex(0x4E8C5A) : Color::FromHex(0x3F6FB5);
    auto& body = Vis(PrimitiveType::RoundedBox, "Car", t, car, Vec3(0, G + 1.5f, 14.f), Vec3(1.9f, 3.f, 12.f));
    body.GetComponent<engine::MeshRenderer>()->material->color = car;
    Vis(PrimitiveType::Cube, "Roof", t, kHub, Vec3(0, G + 2.98f, 14.f), Vec3(1.7f, 0.06f, 11.6f));
    // Bands and windows are set just outside the car's sides at 0.95. The five windows run from
    // 9.6 to 18.4, evenly about the car's middle at 14.
    for (float x : {-0.96f, 0.96f}) {
        Vis(PrimitiveType::Cube, "Band", t, kHazardWhite, Vec3(x, G + 1.0f, 14.f), Vec3(0.03f, 0.25f, 11.8f));
        for (int k = 0; k < 5; ++k)
            Glow(PrimitiveType::Cube, "Window", t, Color::FromHex(0xFFE6A0), Vec3(x, G + 1.9f, 9.6f + 2.2f * static_cast<float>(k)),
                 Vec3(0.03f, 0.7f, 1.3f));
    }
    Glow(PrimitiveType::Cube, "FrontWindow", t, Color::FromHex(0xFFE6A0), Vec3(0, G + 1.9f, 7.98f), Vec3(1.2f, 0.7f, 0.03f));
    Wheels(t, G + 0.3f, 0.8f, {9.5f, 18.5f}, 0.6f);
    // The ramp reaches 3 at z 8, which is also where this surface starts and how high its top is,
    // so the hero passes from one to the other without a step.
    Surface(t, tags::kHighRoad, Vec3(0, G + 2.95f, 14.f), Vec3(1.9f, 0.1f, 12.f));
    return go;
}

GameObject& Rotor(Transform* parent, const char* name, const Palette& p) {
    auto& go = Node(name, parent);
    ItemRoot<NewItemBaseObstracle>(go, NewItem_Rotate, Vec3(0, G + 1.3f, 0), Vec3(1.6f, 2.6f, 0.6f));
    auto& t = go.transform();
    Vis(PrimitiveType::Cylinder, "Mast", t, p.metal, Vec3(0, G + 1.2f, 0), Vec3(0.3f, 1.2f, 0.3f));
    Vis(PrimitiveType::Cylinder, "Foot", t, kHazardBlack, Vec3(0, G + 0.08f, 0), Vec3(0.9f, 0.08f, 0.9f));
    auto& blades = Node("Blades", &t);
    // Set 0.2 nearer than the mast, so the blades turn in front of it.
    blades.transform().set_localPosition(Vec3(0, G + 1.6f, -0.2f));
    // Spinning about the forward axis makes the blades turn like a wheel facing the hero. The
    // touch box is on the root and stays still.
    blades.AddComponent<ItemLight>();
    Stripes(blades.transform(), "Blade", kHazardRed, kHazardWhite, Vec3(0), Vec3(1.6f, 0.25f, 0.1f), 5);
    // The second blade is a whole row under a node turned by 90, because giving the turn to
    // Stripes would rotate every band in its own place.
    auto& cross = Node("Cross", &blades.transform());
    cross.transform().set_localEulerAngles(Vec3(0, 0, 90));
    Stripes(cross.transform(), "Blade", kHazardRed, kHazardWhite, Vec3(0), Vec3(1.6f, 0.25f, 0.1f), 5);
    Vis(PrimitiveType::Sphere, "Hub", blades.transform(), kHub, Vec3(0, 0, -0.05f), Vec3(0.3f));
    return go;
}

// Registers the obstacles of both themes and then a few single ones. Each builder owns copies of
// the palette and of the name it passes on. The name is used twice, as the key of the template and
// as the choice of look inside the builder, so both must be changed together.
void RegisterObstacles() {
    for (int theme : {1, 2}) {
        const Palette& p = Theme(theme);
        const std::string s = "_" + std::to_string(theme);
        const bool forest = theme == 2;
        Item("LowBar" + s, [p, n = "LowBar" + s](Transform* a) -> GameObject& {
            return LowBar(a, n.c_str(), p, 1.6f, NewItem_RollObstacle);
        });
        // Slightly wider than the plain bar; the different beginning of the name is what gives
        // theme 2 the trunk look.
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
        // At 3.6 this hurdle is more than two single ones wide, enough to close two neighbouring
        // lanes.
        Item((forest ? "Log" : "Fence") + s, [p, n = (forest ? "Log" : "Fence") + s](Transform* a) -> GameObject& {
            return Hurdle(a, n.c_str(), p, 3.6f, NewItem_RollAndJumpObstacle);
        });
        Item(forest ? "Stump_2" : "Crate_1", [p, forest](Transform* a) -> GameObject& {
            // Only the name decides between these looks; the shape is passed as a fallback, while
            // the colour and depth are used by both.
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
        // Only the theme 1 version has spikes. The next pair uses the plant look in both themes.
        Item(forest ? "Thorns_2" : "Spikes_1", [p, forest](Transform* a) -> GameObject& {
            return Grow(a, forest ? "Thorns_2" : "Spikes_1", p, !forest);
        });
        Item(forest ? "Vine_2" : "CactusGrow_1", [p, forest](Transform* a) -> GameObject& {
            return Grow(a, forest ? "Vine_2" : "CactusGrow_1", p, false);
        });
    }
    // The rest exist once and not per theme, and all take their colours from the desert set.
    const Palette& p = kDesert;
    Item("Cactus_1", [p](Transform* a) -> GameObject& {
        return Block(a, "Cactus_1", p, PrimitiveType::Capsule, p.plant, 1.f);
    });
    Item("Tumble_1", [p](Transform* a) -> GameObject& { return Rolling(a, "Tumble_1", p, false); });
    Item("Barrier_0", [](Transform* a) -> GameObject& {
        return Hurdle(a, "Barrier_0", kDesert, 1.6f, NewItem_RollAndJumpObstacle);
    });
    Item("Rotor_0", [](Transform* a) -> GameObject& { return Rotor(a, "Rotor_0", kDesert); });
    // 6.6 wide in a road of 7, so no lane is free and the hero has to roll. The bar below closes
    // the road in the same way but asks for a jump.
    Item("Gate_0", [](Transform* a) -> GameObject& { return LowBar(a, "Gate_0", kDesert, 6.6f, NewItem_RollObstacle); });
    Item("JumpBar_0", [](Transform* a) -> GameObject& {
        return Hurdle(a, "JumpBar_0", kDesert, 6.6f, NewItem_JumpObstacle);
    });
}

// ---------------------------------------------------------------- coins and props

std::shared_ptr<engine::AnimatorController> CoinLooks() {
    // Built on the first call and then shared by the animators of all coins, so a coin costs no
    // controller of its own. Do not change it for a single coin.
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
    // The coin root carries tag, behaviour and touch box, and the look must be its first child,
    // because CoinProps turns that child. The box is 0.9 where the disc is 0.7, so a near miss
    // still counts.
    auto& coin = Node("Coin", &parent);
    coin.set_tag(tags::kItem);
    coin.transform().set_localPosition(at);
    coin.AddComponent<CoinProps>();
    Box(coin, Vec3(0), Vec3(0.9f, 0.9f, 0.9f), true);
    // The turn about x stands the disc on edge with its face to the hero.
    auto& model = Vis(PrimitiveType::Cylinder, "Model", coin.transform(), kGold, Vec3(0), Vec3(0.7f, 0.06f, 0.7f),
                      Vec3(90, 0, 0));
    model.GetComponent<engine::MeshRenderer>()->material->rim = 0.45f;  // a gleam at the edge
    // As a child of the disc the rim inherits its scale: 1.1 * 0.7 = 0.77 across but only 0.8 of
    // the thickness. It therefore shows around the edge and not over the faces.
    Vis(PrimitiveType::Cylinder, "Rim", model.transform(), Color::FromHex(0xE0962A), Vec3(0), Vec3(1.1f, 0.8f, 1.1f));
    auto& anim = model.AddComponent<engine::Animator>();
    anim.controller = CoinLooks();
    // A plain pointer is enough in the callback below, as renderer and animator sit on the same
    // object and go together.
    auto* renderer = model.GetComponent<engine::MeshRenderer>();
    // the colour follows the state; set as a state is entered, so a coin's frame does not
    // visit its look at all
    anim.onStateEnter = [renderer](engine::Animator&, const engine::AnimatorStateInfo& info, int) {
        if (!renderer || !renderer->material) return;
        // The state is asked for by its short name, without the layer in front. Anything that is
        // not the double state falls back to gold.
        const Color want = info.IsName("double") ? kDoubleGold : kGold;
        // Written only on a real change, so entering the same look again leaves the material
        // untouched.
        if (renderer->material->color != want) renderer->material->color = want;
    };
    return coin;
}

// The position function is called only while the group is being built, with 0 to count - 1, so a
// reference to it is sufficient. Coins become children in that order, and a count of 0 gives an
// empty group.
GameObject& CoinGroupObject(Transform* parent, const char* name, int count, const std::function<Vec3(int)>& at) {
    auto& go = Node(name, parent);
    go.AddComponent<CoinGroup>();
    for (int i = 0; i < count; ++i) CoinObject(go.transform(), at(i));
    return go;
}

void RegisterCoins() {
    // Coins 1.5 apart along z at one height: the fourth one, index 3, is at z 4.5. It has no
    // captures, and the builders below copy it since this local is gone when they run.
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
    // This and the next three differ only in name and count; each is built as the same straight
    // row.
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
    // Even coins stand 0.5 to the left and odd ones 0.5 to the right, starting on the left.
    Item("CoinZig", [](Transform* a) -> GameObject& {
        return CoinGroupObject(a, "CoinZig", CoinCounts::Zig, [](int i) {
            return Vec3(i % 2 ? 0.5f : -0.5f, 0.4f, 1.5f * static_cast<float>(i));
        });
    });
    // a flight row: coins at flight height weaving across the lanes over 96 units
    engine::Templates::Register("J1_99", [](Transform* a) -> GameObject& {
        // Registered directly, so the flight row is not among the listed item names.
        auto& go = Node("J1_99", a);
        go.AddComponent<CoinGroup>();
        for (int i = 0; i < CoinCounts::FlyRow; ++i) {
            // Eight coins per lane, then one lane over: 0 to 7 at x -2, 8 to 15 at 0, 16 to 23 at
            // 2, after which it would start again on the left. At 4 units each, one lane lasts 32
            // units.
            const float lane = static_cast<float>((i / 8) % 3 - 1) * 2.f;
            CoinObject(go.transform(), Vec3(lane, 18.6f, 4.f * static_cast<float>(i)));
        }
        return go;
    });
}

// Shared frame for the props: item root, touch box and a raised model node, which the passed
// function fills with parts. That function is called at once and not kept, so it may refer to the
// caller's variables.
template <class Shape>
GameObject& Prop(Transform* parent, const char* name, NewItemType kind, bool absorb, const Shape& look) {
    auto& go = Node(name, parent);
    auto& p = ItemRoot<NewItemBaseProps>(go, kind, Vec3(0, 0.2f, 0), Vec3(1.2f, 1.4f, 1.2f));
    // Tells whether the magnet may draw the prop in; set per prop, since the class itself starts
    // with false.
    p.isCanBeAbsorb = absorb;
    auto& model = Node("Model", &go.transform());
    model.transform().set_localPosition(Vec3(0, 0.3f, 0));
    look(model.transform());
    return go;
}

void RegisterProps() {
    // One row per prop that follows the common look: a body in the first colour, with a shine and
    // a spark in the second.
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
        // The outer lambda owns a copy of the row. The inner one may hold a reference to that copy
        // because it runs before Prop returns.
        Item(d.name, [d](Transform* a) -> GameObject& {
            return Prop(a, d.name, d.kind, d.absorb, [&d](Transform& m) {
                // Tests a range of the enum, so the medal kinds must stay next to each other with
                // BroleMedal first and DoubleCoinMedal last. A kind inserted between them would be
                // drawn as a medal.
                const bool medal = d.kind >= BroleMedal && d.kind <= DoubleCoinMedal;
                const bool flat = d.kind == SprintJump;
                // Medals are thin discs turned to face the hero, the pad is a wide disc lying
                // flat, and the others are 0.7 in each direction.
                Vis(d.shape, "Body", m, d.a, Vec3(0), medal ? Vec3(0.8f, 0.08f, 0.8f) : flat ? Vec3(1.4f, 0.05f, 1.4f) : Vec3(0.7f),
                    medal ? Vec3(90, 0, 0) : Vec3(0));
                Vis(PrimitiveType::Sphere, "Shine", m, d.b, Vec3(0, 0.5f, 0), Vec3(0.25f));
                // The spark sits 0.55 off the centre of a spinning node, so it circles the prop
                // while the body keeps still.
                auto& ring = Node("Ring", &m);
                ring.AddComponent<ItemLight>();
                Vis(PrimitiveType::Cube, "Spark", ring.transform(), d.b, Vec3(0.55f, 0, 0), Vec3(0.15f));
            });
        });
    }
    // The last two have a look of several parts that the table cannot describe. They have no ring,
    // and the magnet does not draw them.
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

// Gives the live list and not a copy. The next registration clears and refills it, so do not keep
// iterators or element references across that.
const std::vector<std::string>& TrackItemTemplateNames() { return ItemNames(); }

void RegisterTrackTemplates() {
    // Without this, registering a second time would list every item twice.
    ItemNames().clear();
    RegisterRoads();
    RegisterScenery();
    RegisterObstacles();
    RegisterCoins();
    RegisterProps();
}

} // namespace tavrin
