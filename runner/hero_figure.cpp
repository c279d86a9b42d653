// The thirteen characters' parts of the hero figure, made of primitives.
#include "runner/hero_figure.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"

namespace tavrin {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vec3;

namespace {

// Rest places of the joints, measured from the Body joint and not from the part's root. Forward is
// +z and the left side is -x, as the head, tail and leg values show.
const Vec3 kHeadRest(0, 0.44f, 0.2f);
const Vec3 kTailRest(0, 0.04f, -0.34f);
// The order is front left, front right, back left, back right and must match kLegNames. The code
// below takes an index of 2 or more as a back leg.
const Vec3 kHips[4] = {{-0.15f, -0.12f, 0.2f}, {0.15f, -0.12f, 0.2f}, {-0.16f, -0.1f, -0.2f}, {0.16f, -0.1f, -0.2f}};
const char* const kLegNames[4] = {"LegFL", "LegFR", "LegBL", "LegBR"};

// The four round shapes are made with explicit detail numbers. Cubes and rounded boxes fall
// through to the general primitive mesh.
std::shared_ptr<Mesh> FigureMesh(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Sphere: return Mesh::Sphere(14, 9);
    case PrimitiveType::Capsule: return Mesh::Capsule(12, 8);
    case PrimitiveType::Cylinder: return Mesh::Cylinder(12);
    case PrimitiveType::Cone: return Mesh::Cone(12);
    default: return engine::PrimitiveMesh(type);
    }
}

// One material per colour, so the parts of a figure batch and a suit's material
// switch has few materials to make.
class Palette {
public:
    // The key holds alpha and rim as well as the colour, so a different rim means a different
    // material: kGold is used with rims 0, 0.3, 0.4 and 0.5 and gets four. The result is shared,
    // so changing it changes every part painted with it.
    std::shared_ptr<Material> Get(Color c, float rim = 0.f) {
        auto key = std::make_tuple(c.r, c.g, c.b, c.a, rim);
        // This is a reference into the map. A new key inserts an empty pointer, which the block
        // below fills in place.
        auto& m = cache_[key];
        if (!m) {
            m = Material::Create(c);
            m->transparent = c.a < 1.f;
            m->rim = rim;
        }
        return m;
    }

private:
    // The keys are compared as exact floats, so two colours share a material only when every
    // component is equal. The map's own pointers keep the materials alive when no part uses them.
    std::map<std::tuple<float, float, float, float, float>, std::shared_ptr<Material>> cache_;
};

Palette& Paints() {
    // Created on the first call and kept until the program ends, so all figures draw from the same
    // palette.
    static Palette p;
    return p;
}

// Makes one visible piece under a joint. Position, scale and angles are local to the parent. The
// pieces carry uneven scales, so other pieces are hung on unscaled nodes and not on a piece, whose
// scale would stretch them.
GameObject& Part(PrimitiveType type, const char* name, Transform* parent, Color color, Vec3 pos, Vec3 scale,
                 Vec3 euler = Vec3(0), float rim = 0.f) {
    auto& go = GameObject::Create(name, parent);
    go.AddComponent<engine::MeshRenderer>(FigureMesh(type), Paints().Get(color, rim));
    go.transform().set_localPosition(pos);
    go.transform().set_localScale(scale);
    go.transform().set_localEulerAngles(euler);
    return go;
}

// An object without a mesh, used as a joint. Its scale is left alone, so what hangs on it keeps
// its own proportions when the joint turns.
Transform& Node(const char* name, Transform* parent, Vec3 pos = Vec3(0)) {
    auto& go = GameObject::Create(name, parent);
    go.transform().set_localPosition(pos);
    return go.transform();
}

Color Hex(unsigned rgb, float a = 1.f) { return Color::FromHex(rgb, a); }
// These colours must stay above the cat styles: objects at namespace scope in one source file are
// initialised from top to bottom, and the styles copy kInk.
const Color kInk = Hex(0x2A2630);
const Color kGold = Hex(0xFFCC33);
const Color kWhite = Hex(0xF7F4EE);

// Tabby adds stripes on the back, marks on the head and bands on the tail. Patches and Calico
// differ only in the colour of the second torso patch. Socks gives white paws, and Solid gives
// paws in the fur colour.
enum class Pattern { Tabby, Solid, Patches, Socks, Calico };
// Fluffy makes each tail segment half as thick again, and Tuft ends the tail in a large tip of the
// mane colour.
enum class TailKind { Thin, Fluffy, Tuft };

// What tells one cat from another before any clothes: fur, markings, eyes, ears, tail.
struct CatStyle {
    // Dark paints the markings, cream the belly, muzzle, most paws and tail tip, and inner the
    // inside of the ears. The styles below fill this struct by position, so a field moved or
    // inserted here shifts their values.
    Color fur, dark, cream, inner;
    // The value kInk doubles as the sign for plain dark eyes: HeadParts draws an iris only when
    // this differs from kInk.
    Color iris = kInk;  // dark cats get bright eyes with a slit
    Pattern pattern = Pattern::Tabby;
    TailKind tail = TailKind::Thin;
    float earScale = 1.f;
    bool roundEars = false;
    bool mane = false;
    // Also colours the tip of a Tuft tail, whether or not the cat has a mane.
    Color maneColor = kInk;
    bool collar = false;  // the default cat's red collar and bell
};

// ---- the joints a part hangs on, built on demand ----

struct Builder {
    // Collects the joints of one part while it is being made. A joint that no piece asked for is
    // never created, so its pointer is not set here.
    HeroChain chain;
    Transform* root = nullptr;

    // Head, Tail and Leg ask for this joint as their parent, so it exists in any part that uses
    // one of them. A hat, for instance, gets Body and Head but no legs or tail.
    Transform* Body() {
        if (!chain.body) chain.body = &Node("Body", root, Vec3(0, kHeroHip, 0));
        return chain.body;
    }
    Transform* Head() {
        if (!chain.head) chain.head = &Node("Head", Body(), kHeadRest);
        return chain.head;
    }
    // The first call makes all four segments, whichever one is asked for. Each is the child of the
    // one before and sits 0.15 along it, so at rest the last starts 0.45 from the tail's base, and
    // turning one carries those after it. The segment must be 0 to 3, as nothing checks it.
    Transform* Tail(int segment) {
        if (!chain.tail) {
            chain.tail = &Node("Tail", Body(), kTailRest);
            Transform* parent = chain.tail;
            const char* names[4] = {"Tail1", "Tail2", "Tail3", "Tail4"};
            for (int i = 0; i < 4; ++i) {
                chain.tailSegments[i] = &Node(names[i], parent, i == 0 ? Vec3(0) : Vec3(0, 0.15f, 0));
                parent = chain.tailSegments[i];
            }
        }
        return chain.tailSegments[segment];
    }
    // Makes only the leg that is asked for. The index must be 0 to 3.
    Transform* Leg(int i) {
        if (!chain.legs[i]) chain.legs[i] = &Node(kLegNames[i], Body(), kHips[i]);
        return chain.legs[i];
    }
};

void Torso(Builder& b, const CatStyle& s) {
    Transform* t = b.Body();
    Part(PrimitiveType::Sphere, "Torso", t, s.fur, Vec3(0, 0, -0.02f), Vec3(0.48f, 0.44f, 0.64f));
    Part(PrimitiveType::Sphere, "Belly", t, s.cream, Vec3(0, -0.07f, 0.08f), Vec3(0.36f, 0.3f, 0.46f));
    switch (s.pattern) {
    case Pattern::Tabby: {
        // Places of the stripes along the back. Each is also pitched by its distance from the
        // middle times -90, which gives 18, 3.6 and -10.8 degrees.
        const float bands[3] = {-0.2f, -0.04f, 0.12f};
        const char* names[3] = {"Stripe1", "Stripe2", "Stripe3"};
        for (int i = 0; i < 3; ++i)
            Part(PrimitiveType::Sphere, names[i], t, s.dark, Vec3(0, 0.17f, bands[i]), Vec3(0.34f, 0.12f, 0.08f),
                 Vec3(-bands[i] * 90.f, 0, 0));
        break;
    }
    case Pattern::Patches:
    case Pattern::Calico:
        Part(PrimitiveType::Sphere, "Patch1", t, s.dark, Vec3(-0.1f, 0.14f, -0.12f), Vec3(0.26f, 0.2f, 0.28f));
        // Calico takes its third colour here, black beside the dark and the fur, without a field
        // of its own in the style.
        Part(PrimitiveType::Sphere, "Patch2", t, s.pattern == Pattern::Calico ? kInk : s.dark,
             Vec3(0.12f, 0.12f, 0.1f), Vec3(0.2f, 0.18f, 0.2f));
        break;
    case Pattern::Socks:
    case Pattern::Solid: break;
    }
    // The collar lies at the same -35 degree pitch as the scarf, the cape's clasp and the other
    // neckwear below, so these fit round the neck alike.
    if (s.collar) {
        Part(PrimitiveType::Cylinder, "Collar", t, Hex(0xE23B4E), Vec3(0, 0.17f, 0.22f), Vec3(0.34f, 0.035f, 0.3f),
             Vec3(-35, 0, 0));
        Part(PrimitiveType::Sphere, "Bell", t, kGold, Vec3(0, 0.08f, 0.37f), Vec3(0.09f));
    }
}

void Legs(Builder& b, const CatStyle& s) {
    // Socks overrides this with white further down, so cream is left for Tabby, Patches and
    // Calico.
    const Color paw = s.pattern == Pattern::Solid ? s.fur : s.cream;
    for (int i = 0; i < 4; ++i) {
        // Back legs are thicker and their paws hang 0.01 lower, which nearly makes up for hips
        // that sit 0.02 higher: the front paws rest at -0.12 - 0.3 = -0.42 and the back ones at
        // -0.1 - 0.31 = -0.41 from the body joint.
        bool back = i >= 2;
        Part(PrimitiveType::Capsule, "Fur", b.Leg(i), s.fur, Vec3(0, -0.13f, 0),
             back ? Vec3(0.16f, 0.12f, 0.17f) : Vec3(0.13f, 0.12f, 0.13f));
        Part(PrimitiveType::Sphere, "Paw", b.Leg(i), s.pattern == Pattern::Socks ? kWhite : paw,
             Vec3(0, back ? -0.31f : -0.3f, 0.03f), Vec3(0.15f, 0.09f, 0.19f));
    }
}

// Builds the skull and face, then makes the eyes, ears and whiskers side by side in one mirrored
// loop. Eyes and ears get joints of their own, which are stored in the chain so that they can be
// moved later.
void HeadParts(Builder& b, const CatStyle& s) {
    Transform* h = b.Head();
    Part(PrimitiveType::Sphere, "Skull", h, s.fur, Vec3(0), Vec3(0.62f, 0.54f, 0.54f));
    Part(PrimitiveType::Sphere, "Muzzle", h, s.cream, Vec3(0, -0.1f, 0.19f), Vec3(0.32f, 0.2f, 0.2f));
    Part(PrimitiveType::Sphere, "Nose", h, Hex(0xF58FA8), Vec3(0, -0.04f, 0.29f), Vec3(0.075f, 0.05f, 0.05f));
    if (s.pattern == Pattern::Tabby) {
        Part(PrimitiveType::Sphere, "Mark1", h, s.dark, Vec3(0, 0.2f, 0.1f), Vec3(0.07f, 0.1f, 0.16f), Vec3(-30, 0, 0));
        Part(PrimitiveType::Sphere, "Mark2", h, s.dark, Vec3(-0.1f, 0.19f, -0.06f), Vec3(0.06f, 0.1f, 0.2f), Vec3(20, 0, 12));
        Part(PrimitiveType::Sphere, "Mark3", h, s.dark, Vec3(0.1f, 0.19f, -0.06f), Vec3(0.06f, 0.1f, 0.2f), Vec3(20, 0, -12));
    } else if (s.pattern == Pattern::Patches || s.pattern == Pattern::Calico) {
        // Lies over the right eye only and uses the dark colour for Calico too; black appears just
        // on the torso.
        Part(PrimitiveType::Sphere, "EyePatch", h, s.dark, Vec3(0.12f, 0.1f, 0.1f), Vec3(0.26f, 0.26f, 0.34f));
    }
    if (s.mane) {
        // a ring of tufts round the face
        for (int i = 0; i < 10; ++i) {
            // Ten tufts, 36 degrees apart, stand on an oval 0.33 to the sides and 0.3 up and down,
            // beginning at the right. As ten is even, the two colours alternate all the way round
            // without a repeat where the ring closes.
            float a = 2.f * 3.14159265f * static_cast<float>(i) / 10.f;
            Part(PrimitiveType::Sphere, "Mane", h, i % 2 ? s.maneColor : s.dark,
                 Vec3(0.33f * std::cos(a), 0.3f * std::sin(a) - 0.02f, -0.05f), Vec3(0.24f, 0.24f, 0.2f));
        }
    }
    const char* eyeNames[2] = {"EyeL", "EyeR"};
    const char* earNames[2] = {"EarL", "EarR"};
    const bool bright = s.iris != kInk;
    for (int i = 0; i < 2; ++i) {
        // Mirrors whatever depends on the side: -1 for the left and 1 for the right. The ears roll
        // by 22 degrees on the left and -22 on the right.
        float sd = i == 0 ? -1.f : 1.f;
        auto& eye = Node(eyeNames[i], h, Vec3(sd * 0.13f, 0.04f, 0.21f));
        eye.set_localEulerAngles(Vec3(0, sd * 18.f, 0));
        b.chain.eyes[i] = &eye;
        if (bright) {
            Part(PrimitiveType::Sphere, "Iris", &eye, s.iris, Vec3(0), Vec3(0.13f, 0.15f, 0.07f));
            // The slit is narrower than the iris and sits 0.01 further forward, otherwise the iris
            // would hide it.
            Part(PrimitiveType::Sphere, "Pupil", &eye, kInk, Vec3(0, 0, 0.01f), Vec3(0.05f, 0.13f, 0.065f));
        } else {
            Part(PrimitiveType::Sphere, "Pupil", &eye, kInk, Vec3(0), Vec3(0.12f, 0.15f, 0.07f));
        }
        // The sideways shift is turned against the side, so both glints lie towards the nose.
        Part(PrimitiveType::Sphere, "Glint", &eye, Color::White(), Vec3(sd * -0.02f, 0.035f, 0.03f),
             Vec3(0.045f, 0.05f, 0.02f));
        auto& ear = Node(earNames[i], h, Vec3(sd * 0.17f, 0.21f, -0.03f));
        ear.set_localEulerAngles(Vec3(-8, 0, -sd * 22.f));
        b.chain.ears[i] = &ear;
        const float k = s.earScale;
        if (s.roundEars) {
            Part(PrimitiveType::Sphere, "Outer", &ear, s.fur, Vec3(0, 0.06f, 0), Vec3(0.17f, 0.15f, 0.08f) * k);
            Part(PrimitiveType::Sphere, "Inner", &ear, s.inner, Vec3(0, 0.06f, 0.025f), Vec3(0.1f, 0.09f, 0.04f) * k);
        } else {
            // The offset is scaled along with the size, so a larger ear grows from its joint and
            // does not drift off the head. With an earScale of 1.15 the cone is 0.253 high and its
            // centre moves from 0.1 to 0.115.
            Part(PrimitiveType::Cone, "Outer", &ear, s.fur, Vec3(0, 0.1f * k, 0), Vec3(0.2f, 0.22f, 0.1f) * k);
            Part(PrimitiveType::Cone, "Inner", &ear, s.inner, Vec3(0, 0.08f * k, 0.03f), Vec3(0.12f, 0.15f, 0.05f) * k);
        }
        auto& whiskers = Node(i == 0 ? "WhiskersL" : "WhiskersR", h, Vec3(sd * 0.16f, -0.08f, 0.25f));
        // The two whiskers of a side start 0.02 apart and tilt 8 degrees in opposite directions.
        for (int w = 0; w < 2; ++w)
            Part(PrimitiveType::Cube, "Whisker", &whiskers, Hex(0xFFFFFF),
                 Vec3(sd * 0.06f, 0.02f * static_cast<float>(w) - 0.01f, 0), Vec3(0.14f, 0.008f, 0.008f),
                 Vec3(0, 0, sd * (w == 0 ? 8.f : -8.f)));
    }
}

void TailParts(Builder& b, const CatStyle& s) {
    for (int i = 0; i < 4; ++i) {
        // The tail thins from 0.1 to 0.07 over the four segments, or from 0.15 to 0.105 when it is
        // fluffy. The length below grows with the thickness: 0.06 + 0.1 * 0.3 = 0.09 for the first
        // thin one.
        float r = 0.1f - 0.01f * static_cast<float>(i);
        if (s.tail == TailKind::Fluffy) r *= 1.5f;
        // The condition groups as (tabby and odd), so a tabby has dark bands on the second and
        // fourth segments and other cats have none.
        Color c = s.pattern == Pattern::Tabby && i % 2 ? s.dark : s.fur;
        Part(PrimitiveType::Capsule, "Fur", b.Tail(i), c, Vec3(0, 0.08f, 0), Vec3(r, 0.06f + r * 0.3f, r));
    }
    float tip = s.tail == TailKind::Tuft ? 0.17f : s.tail == TailKind::Fluffy ? 0.15f : 0.11f;
    // Hangs on the last segment, so the tip follows each bend of the tail.
    Part(PrimitiveType::Sphere, "Tip", b.Tail(3), s.tail == TailKind::Tuft ? s.maneColor : s.cream, Vec3(0, 0.17f, 0),
         Vec3(tip));
}

// A whole cat in one part, or (the default cat) its body, head and tail as three.
void WholeCat(Builder& b, const CatStyle& s) {
    // The four share one Builder, so they hang on the same joints and the chain comes out
    // complete. Their order does not matter, because joints are made on demand.
    Torso(b, s);
    Legs(b, s);
    HeadParts(b, s);
    TailParts(b, s);
}

// ---- clothes and things ----

// A flat cloth shell over the back and sides of the body.
void Shell(Builder& b, const char* name, Color c, float grow = 1.06f, float zShift = 0) {
    // The shell has the torso's centre along z but a base depth of 0.62 against the torso's 0.64,
    // so grow must stay above about 1.03 for the cloth to reach past it. At 1.06 it is 0.53 wide
    // and 0.657 deep. A negative zShift moves it back and bares more of the chest.
    Part(PrimitiveType::Sphere, name, b.Body(), c, Vec3(0, 0.02f, -0.02f + zShift), Vec3(0.5f, 0.44f, 0.62f) * grow);
}

// A cape over the back like a blanket, its hem falling over the hips.
void Cape(Builder& b, Color outside, Color inside, float length) {
    // Length stretches both the sheet over the back and the hem behind it: 0.62 gives a sheet
    // 0.686 deep and a hem 0.279 high, 0.72 gives 0.716 and 0.324.
    Transform* t = b.Body();
    Part(PrimitiveType::Sphere, "Cape", t, outside, Vec3(0, 0.08f, -0.06f), Vec3(0.56f, 0.42f, 0.5f + length * 0.3f));
    Part(PrimitiveType::RoundedBox, "Hem", t, outside, Vec3(0, -0.02f, -0.36f), Vec3(0.5f, length * 0.45f, 0.05f),
         Vec3(20, 0, 0));
    // Smaller than the hem and 0.03 nearer the body, so the outer colour frames it. Both need the
    // same 20 degree tilt to stay parallel.
    Part(PrimitiveType::RoundedBox, "Lining", t, inside, Vec3(0, -0.02f, -0.33f), Vec3(0.44f, length * 0.4f, 0.03f),
         Vec3(20, 0, 0));
    Part(PrimitiveType::Cylinder, "Clasp", t, outside, Vec3(0, 0.17f, 0.2f), Vec3(0.36f, 0.04f, 0.32f), Vec3(-35, 0, 0));
}

void Boots(Builder& b, Color c, Color cuff) {
    for (int i = 0; i < 4; ++i) {
        bool back = i >= 2;
        Part(PrimitiveType::Cylinder, "Boot", b.Leg(i), c, Vec3(0, -0.25f, 0.01f), Vec3(0.17f, 0.07f, 0.19f));
        // Uses the same heights as the paws in Legs and is slightly larger in each direction, so
        // that it encloses them. Change the two together, or the paws will show through.
        Part(PrimitiveType::Sphere, "Toe", b.Leg(i), c, Vec3(0, back ? -0.31f : -0.3f, 0.05f), Vec3(0.17f, 0.1f, 0.22f));
        Part(PrimitiveType::Cylinder, "Cuff", b.Leg(i), cuff, Vec3(0, -0.18f, 0.01f), Vec3(0.18f, 0.025f, 0.2f));
    }
}

using PartMaker = void (*)(Builder&);

struct PartDef {
    // One name serves as the part's object name and as its entry in HeroFigurePartNames.
    const char* name;
    // A plain function pointer: the lambdas in the table convert to it only as long as they
    // capture nothing.
    PartMaker make;
};

// The default cat: orange tabby with a red collar.
const CatStyle kTavrin{Hex(0xF5A742), Hex(0xD67A26), Hex(0xFFF3E0), Hex(0xF58FA8), kInk, Pattern::Tabby,
                       TailKind::Thin, 1.f, false, false, kInk, true};
// The plain eye colour is written out just to reach the pattern field behind it. Socks paints
// nothing in the dark colour, so the second value does not show on this cat.
const CatStyle kDusty{Hex(0xC99A6B), Hex(0x8A5A35), Hex(0xF2E2C8), Hex(0xE8A39A), kInk, Pattern::Socks};
const CatStyle kKiki{Hex(0xE9E4DC), Hex(0x9A8E80), Hex(0xFFFFFF), Hex(0xF5A3B5), Hex(0x3FA46A), Pattern::Patches};
// A Solid cat has no markings, and its paws take the fur colour; cream still shows on the belly,
// muzzle and tail tip.
const CatStyle kMilo{Hex(0x34303A), Hex(0x1E1B22), Hex(0xD9D4DE), Hex(0xC98298), Hex(0xF2D33A), Pattern::Solid};
// The only style with a mane and round ears. The last colour paints every second tuft of the mane
// and the tail's tip, and the dark colour paints the other tufts.
const CatStyle kLeo{Hex(0xE8B04A), Hex(0xB0641E), Hex(0xF8E2B0), Hex(0xD98A5A), kInk, Pattern::Solid,
                    TailKind::Tuft, 0.8f, true, true, Hex(0x8E4A16)};
const CatStyle kShadow{Hex(0x4A4E5C), Hex(0x2B2E38), Hex(0x8D92A3), Hex(0x9E7A8A), Hex(0xE84B4B), Pattern::Tabby};
const CatStyle kMerlin{Hex(0x9FB3D9), Hex(0x6E80AA), Hex(0xE8EEF8), Hex(0xE6A4C0), kInk, Pattern::Socks,
                       TailKind::Fluffy};
const CatStyle kNova{Hex(0xF4F4F6), Hex(0xB9BDC8), Hex(0xFFFFFF), Hex(0xF7A8B8), Hex(0x3D8FE0), Pattern::Patches};
// The ears are 15 percent larger than the default.
const CatStyle kDracat{Hex(0x5A4670), Hex(0x3A2B4A), Hex(0xD8CFE0), Hex(0xB56B8A), Hex(0xE8333A), Pattern::Solid,
                       TailKind::Thin, 1.15f};
const CatStyle kBarnacle{Hex(0xE07B39), Hex(0xA24A1C), Hex(0xFFF0DC), Hex(0xF0958A), kInk, Pattern::Tabby,
                         TailKind::Fluffy};
const CatStyle kPierre{Hex(0xFFF1D6), Hex(0xD9B48A), Hex(0xFFFFFF), Hex(0xF4A0AE), Hex(0x7A5230), Pattern::Patches};
const CatStyle kKenji{Hex(0x7D8A99), Hex(0x505B69), Hex(0xD6DCE4), Hex(0xC98C9A), Hex(0xE0A526), Pattern::Tabby};
// The dark colour is the orange of the first torso patch and the eye patch; the black of the
// second comes from the Calico pattern itself.
const CatStyle kGoldie{Hex(0xFFFBF2), Hex(0xF0A040), Hex(0xFFFFFF), Hex(0xF58FA8), kInk, Pattern::Calico,
                       TailKind::Thin, 1.05f};

// The order of this table fixes the order of both the name list and the built chains. The default
// cat's body, head and tail are separate parts with joints of their own, so the same pose must be
// given to each for them to fit together; the other cats have one body part holding the whole
// animal.
const std::vector<PartDef>& Defs() {
    static const std::vector<PartDef> defs = {
        // 1001 Tavrin: the default cat in three parts and its scarf
        {"J_Body", [](Builder& b) { Torso(b, kTavrin), Legs(b, kTavrin); }},
        {"J_Head", [](Builder& b) { HeadParts(b, kTavrin); }},
        {"J_Tail", [](Builder& b) { TailParts(b, kTavrin); }},
        {"J_Scarf",
         [](Builder& b) {
             Transform* t = b.Body();
             const Color c = Hex(0x2F8FDB), stripe = Hex(0xFFFFFF);
             // Wider and thicker than the default cat's own collar and 0.03 higher, so it wraps
             // over it.
             Part(PrimitiveType::Cylinder, "Wrap", t, c, Vec3(0, 0.2f, 0.23f), Vec3(0.4f, 0.06f, 0.34f), Vec3(-35, 0, 0));
             Part(PrimitiveType::RoundedBox, "End", t, c, Vec3(0.1f, 0.24f, 0.02f), Vec3(0.1f, 0.04f, 0.3f), Vec3(-20, 15, 0));
             // Has the same angles as the scarf's end and is 0.005 wider, so the stripe lies flat
             // on it and reaches past its sides.
             Part(PrimitiveType::RoundedBox, "Stripe", t, stripe, Vec3(0.115f, 0.262f, -0.06f), Vec3(0.105f, 0.02f, 0.04f),
                  Vec3(-20, 15, 0));
         }},
        // 1002 Sheriff Dusty: wide hat, leather vest with a star, boots
        {"Cowboy_Body", [](Builder& b) { WholeCat(b, kDusty); }},
        {"Cowboy_Hat",
         [](Builder& b) {
             Transform* h = b.Head();
             const Color felt = Hex(0x8B5A2B);
             Part(PrimitiveType::Cylinder, "Brim", h, felt, Vec3(0, 0.24f, -0.02f), Vec3(0.92f, 0.025f, 0.82f), Vec3(-6, 0, 0));
             Part(PrimitiveType::Cylinder, "Crown", h, felt, Vec3(0, 0.36f, -0.03f), Vec3(0.42f, 0.11f, 0.4f), Vec3(-6, 0, 0));
             Part(PrimitiveType::Sphere, "Dent", h, Hex(0x74481F), Vec3(0, 0.47f, -0.03f), Vec3(0.38f, 0.08f, 0.3f));
             // Exceeds the crown by 0.01 in width and depth and shares its -6 degree tilt, so it
             // shows as an even ring.
             Part(PrimitiveType::Cylinder, "Band", h, Hex(0xD94A3A), Vec3(0, 0.28f, -0.03f), Vec3(0.43f, 0.025f, 0.41f),
                  Vec3(-6, 0, 0));
         }},
        {"Cowboy_Vest",
         [](Builder& b) {
             // Moved back by 0.04, which leaves more of the chest uncovered.
             Shell(b, "Vest", Hex(0x7A4A24), 1.05f, -0.04f);
             // A flat disc, pitched 70 degrees to face forward.
             Part(PrimitiveType::Cylinder, "Star", b.Body(), kGold, Vec3(-0.12f, 0.08f, 0.27f), Vec3(0.11f, 0.02f, 0.11f),
                  Vec3(70, 0, 20));
         }},
        {"Cowboy_Boots", [](Builder& b) { Boots(b, Hex(0x6B3A1E), Hex(0xC9A227)); }},
        // 1003 Explorer Kiki: pith helmet and a backpack with a bedroll
        {"Explorer_Body", [](Builder& b) { WholeCat(b, kKiki); }},
        {"Explorer_Helmet",
         [](Builder& b) {
             Transform* h = b.Head();
             const Color khaki = Hex(0xD8C68E);
             Part(PrimitiveType::Sphere, "Dome", h, khaki, Vec3(0, 0.24f, -0.02f), Vec3(0.58f, 0.36f, 0.58f));
             Part(PrimitiveType::Cylinder, "Brim", h, khaki, Vec3(0, 0.2f, 0), Vec3(0.8f, 0.02f, 0.8f), Vec3(-5, 0, 0));
             // Slightly wider than the dome, 0.6 against 0.58, so the band is not buried in it.
             Part(PrimitiveType::Cylinder, "Band", h, Hex(0x6E5A3A), Vec3(0, 0.23f, -0.02f), Vec3(0.6f, 0.03f, 0.6f));
             Part(PrimitiveType::Sphere, "Top", h, Hex(0xBFAE74), Vec3(0, 0.42f, -0.02f), Vec3(0.08f));
         }},
        {"Explorer_Pack",
         [](Builder& b) {
             Transform* t = b.Body();
             Part(PrimitiveType::RoundedBox, "Pack", t, Hex(0x3E8A5A), Vec3(0, 0.28f, -0.12f), Vec3(0.36f, 0.24f, 0.34f));
             Part(PrimitiveType::RoundedBox, "Pocket", t, Hex(0x2F6E46), Vec3(0, 0.26f, -0.3f), Vec3(0.26f, 0.14f, 0.06f));
             // The quarter turn about z lays the cylinder across the back.
             Part(PrimitiveType::Cylinder, "Roll", t, Hex(0xC0503A), Vec3(0, 0.44f, -0.12f), Vec3(0.14f, 0.22f, 0.14f),
                  Vec3(0, 0, 90));
         }},
        // 1004 Hip-Hop Milo: black cat, red cap turned back, gold chain
        {"HipHop_Body", [](Builder& b) { WholeCat(b, kMilo); }},
        {"HipHop_Cap",
         [](Builder& b) {
             Transform* h = b.Head();
             const Color red = Hex(0xE8323C);
             Part(PrimitiveType::Sphere, "Cap", h, red, Vec3(0, 0.2f, -0.02f), Vec3(0.6f, 0.34f, 0.58f));
             // Placed behind the head, at negative z, because the cap is worn back to front.
             Part(PrimitiveType::RoundedBox, "Peak", h, red, Vec3(0, 0.2f, -0.36f), Vec3(0.36f, 0.035f, 0.28f), Vec3(15, 0, 0));
             Part(PrimitiveType::Sphere, "Button", h, Hex(0xFFFFFF), Vec3(0, 0.37f, -0.03f), Vec3(0.07f));
         }},
        {"HipHop_Chain",
         [](Builder& b) {
             Transform* t = b.Body();
             for (int i = 0; i < 9; ++i) {
                 // Dividing by 8 makes the nine links include both ends of the arc, 27 to 153
                 // degrees. The middle link, i = 4, has an angle of 90 degrees and lands at (0,
                 // 0.04, 0.3), the lowest and foremost point; the medal hangs just in front of it.
                 float a = 3.14159265f * (0.15f + 0.7f * static_cast<float>(i) / 8.f);
                 Part(PrimitiveType::Sphere, "Link", t, kGold,
                      Vec3(0.2f * std::cos(a), 0.2f - 0.16f * std::sin(a), 0.25f + 0.05f * std::sin(a)), Vec3(0.06f), Vec3(0),
                      0.3f);
             }
             Part(PrimitiveType::Cylinder, "Medal", t, kGold, Vec3(0, 0.03f, 0.33f), Vec3(0.16f, 0.03f, 0.16f), Vec3(75, 0, 0),
                  0.4f);
         }},
        // 1005 King Leo: a lion with a mane, a crown and a red cape
        {"King_Body", [](Builder& b) { WholeCat(b, kLeo); }},
        {"King_Crown",
         [](Builder& b) {
             Transform* h = b.Head();
             Part(PrimitiveType::Cylinder, "Ring", h, kGold, Vec3(0, 0.3f, -0.02f), Vec3(0.36f, 0.06f, 0.36f), Vec3(0), 0.4f);
             for (int i = 0; i < 5; ++i) {
                 // Five points 72 degrees apart on a flat circle. Sine gives x and cosine gives z,
                 // so the first point, at angle 0, stands at the front at z = 0.14, above the
                 // jewel.
                 float a = 2.f * 3.14159265f * static_cast<float>(i) / 5.f;
                 Part(PrimitiveType::Cone, "Point", h, kGold, Vec3(0.16f * std::sin(a), 0.42f, -0.02f + 0.16f * std::cos(a)),
                      Vec3(0.09f, 0.16f, 0.09f), Vec3(0), 0.4f);
             }
             Part(PrimitiveType::Sphere, "Jewel", h, Hex(0xE0283C), Vec3(0, 0.31f, 0.17f), Vec3(0.07f), Vec3(0), 0.5f);
         }},
        {"King_Cape",
         [](Builder& b) {
             Cape(b, Hex(0xC4213A), Hex(0xFFD34D), 0.62f);
             // Larger than the clasp that Cape makes at the same pitch, so the white collar covers
             // it.
             Part(PrimitiveType::Cylinder, "Ermine", b.Body(), Hex(0xFFFFFF), Vec3(0, 0.2f, 0.16f), Vec3(0.46f, 0.07f, 0.4f),
                  Vec3(-35, 0, 0));
             for (float x : {-0.14f, 0.f, 0.14f})
                 Part(PrimitiveType::Sphere, "Spot", b.Body(), kInk, Vec3(x, 0.26f, 0.12f), Vec3(0.035f));
         }},
        // 1006 Ninja Shadow: dark cat, mask with a red headband, sash and a star
        {"Shadow_Body", [](Builder& b) { WholeCat(b, kShadow); }},
        {"Shadow_Mask",
         [](Builder& b) {
             Transform* h = b.Head();
             // Larger than the muzzle in each direction and centred a little behind it, so the
             // cloth wraps the lower face and leaves the eyes free.
             Part(PrimitiveType::Sphere, "Cloth", h, Hex(0x23262F), Vec3(0, -0.09f, 0.14f), Vec3(0.5f, 0.26f, 0.34f));
             // Measures 0.02 more than the skull in width and depth, which is what keeps the band
             // visible.
             Part(PrimitiveType::Cylinder, "Band", h, Hex(0xD62F3A), Vec3(0, 0.14f, 0), Vec3(0.64f, 0.05f, 0.56f), Vec3(-8, 0, 0));
             Part(PrimitiveType::RoundedBox, "Knot1", h, Hex(0xD62F3A), Vec3(0.05f, 0.12f, -0.36f), Vec3(0.06f, 0.04f, 0.26f),
                  Vec3(20, 20, 0));
             // The second end is shorter and turned the other way, so the two ends spread apart
             // behind the head.
             Part(PrimitiveType::RoundedBox, "Knot2", h, Hex(0xD62F3A), Vec3(-0.05f, 0.1f, -0.34f), Vec3(0.06f, 0.04f, 0.22f),
                  Vec3(30, -25, 0));
         }},
        {"Shadow_Belt",
         [](Builder& b) {
             Transform* t = b.Body();
             // Runs round the waist 0.02 outside the torso's width and depth.
             Part(PrimitiveType::Cylinder, "Sash", t, Hex(0xD62F3A), Vec3(0, 0, 0), Vec3(0.5f, 0.06f, 0.66f));
             Part(PrimitiveType::RoundedBox, "Sword", t, Hex(0x1B1D24), Vec3(0.08f, 0.3f, -0.05f), Vec3(0.05f, 0.05f, 0.7f),
                  Vec3(-20, 0, 30));
             // Must keep the same angles as the sword, or the hilt will no longer line up with it.
             Part(PrimitiveType::RoundedBox, "Hilt", t, Hex(0xC9A227), Vec3(0.16f, 0.42f, 0.26f), Vec3(0.07f, 0.07f, 0.08f),
                  Vec3(-20, 0, 30));
         }},
        // 1007 Merlin: a tall starry hat, a robe and a wand
        {"Mage_Body", [](Builder& b) { WholeCat(b, kMerlin); }},
        {"Mage_Hat",
         [](Builder& b) {
             Transform* h = b.Head();
             const Color purple = Hex(0x5B3AA8);
             Part(PrimitiveType::Cylinder, "Brim", h, purple, Vec3(0, 0.24f, -0.03f), Vec3(0.78f, 0.02f, 0.74f));
             // The cone leans back by 12 degrees and the stars are placed by hand to suit it, so a
             // change of its tilt or size means moving them too.
             Part(PrimitiveType::Cone, "Cone", h, purple, Vec3(0, 0.58f, -0.1f), Vec3(0.44f, 0.7f, 0.44f), Vec3(-12, 0, 0));
             Part(PrimitiveType::Sphere, "Star1", h, kGold, Vec3(0.1f, 0.44f, 0.1f), Vec3(0.07f), Vec3(0), 0.5f);
             Part(PrimitiveType::Sphere, "Star2", h, kGold, Vec3(-0.08f, 0.62f, 0.02f), Vec3(0.05f), Vec3(0), 0.5f);
             Part(PrimitiveType::Sphere, "Star3", h, kGold, Vec3(0.02f, 0.9f, -0.17f), Vec3(0.08f), Vec3(0), 0.5f);
         }},
        {"Mage_Robe",
         [](Builder& b) {
             Shell(b, "Robe", Hex(0x6E4BC2), 1.07f);
             Part(PrimitiveType::Cylinder, "Trim", b.Body(), kGold, Vec3(0, 0.17f, 0.22f), Vec3(0.38f, 0.04f, 0.32f),
                  Vec3(-35, 0, 0));
         }},
        {"Mage_Wand",
         [](Builder& b) {
             // Leg 1 is the front right one, so the wand swings with that paw. This part's chain
             // holds no other leg.
             Transform* leg = b.Leg(1);
             Part(PrimitiveType::Cylinder, "Stick", leg, Hex(0x7A4A24), Vec3(0.05f, -0.22f, 0.18f), Vec3(0.035f, 0.2f, 0.035f),
                  Vec3(70, 0, 0));
             Part(PrimitiveType::Sphere, "Glow", leg, Hex(0xFFF27A), Vec3(0.05f, -0.15f, 0.4f), Vec3(0.11f), Vec3(0), 1.f);
         }},
        // 1008 Astronaut Nova: a glass bubble helmet and a white suit with an air tank
        {"Astro_Body", [](Builder& b) { WholeCat(b, kNova); }},
        {"Astro_Helmet",
         [](Builder& b) {
             Transform* h = b.Head();
             // The only colour here with an alpha below 1, so Palette::Get marks its material
             // transparent and the face can be seen inside. At 0.95 across, the bubble also has
             // room for the skull's 0.62.
             Part(PrimitiveType::Sphere, "Glass", h, Color(0.75f, 0.9f, 1.f, 0.28f), Vec3(0, 0.04f, 0), Vec3(0.95f, 0.9f, 0.9f),
                  Vec3(0), 1.f);
             Part(PrimitiveType::Cylinder, "Ring", h, Hex(0xD8DDE6), Vec3(0, -0.36f, -0.03f), Vec3(0.6f, 0.05f, 0.56f));
             Part(PrimitiveType::Cylinder, "Antenna", h, Hex(0xB0B6C2), Vec3(0.22f, 0.5f, -0.1f), Vec3(0.02f, 0.1f, 0.02f));
             Part(PrimitiveType::Sphere, "Light", h, Hex(0xFF4A3A), Vec3(0.22f, 0.62f, -0.1f), Vec3(0.06f), Vec3(0), 1.f);
         }},
        {"Astro_Suit",
         [](Builder& b) {
             Transform* t = b.Body();
             Shell(b, "Suit", Hex(0xF0F2F5), 1.06f);
             // Just larger than the suit's shell, 0.54 by 0.68 against 0.53 by 0.657, so the
             // stripe stays on top.
             Part(PrimitiveType::Cylinder, "Stripe", t, Hex(0xFF8A1F), Vec3(0, 0.02f, -0.02f), Vec3(0.54f, 0.05f, 0.68f));
             // Pitched by 90 degrees so that the tank lies along the back.
             Part(PrimitiveType::Capsule, "Tank", t, Hex(0xC5CCD8), Vec3(0, 0.32f, -0.14f), Vec3(0.16f, 0.14f, 0.16f),
                  Vec3(90, 0, 0));
             Part(PrimitiveType::RoundedBox, "Panel", t, Hex(0x3D8FE0), Vec3(0, 0.06f, 0.31f), Vec3(0.16f, 0.12f, 0.04f),
                  Vec3(-20, 0, 0));
         }},
        // 1009 Count Dracat: a black cape lined red and a tall collar
        {"Count_Body", [](Builder& b) { WholeCat(b, kDracat); }},
        {"Count_Cape", [](Builder& b) { Cape(b, Hex(0x1C1722), Hex(0xB3142B), 0.72f); }},
        {"Count_Collar",
         [](Builder& b) {
             Transform* t = b.Body();
             Part(PrimitiveType::RoundedBox, "Back", t, Hex(0x1C1722), Vec3(0, 0.42f, 0.12f), Vec3(0.56f, 0.34f, 0.04f),
                  Vec3(-10, 0, 0));
             // The red panel is smaller and 0.025 further forward at the same tilt, which leaves a
             // black border 0.03 wide at the sides and 0.02 above and below.
             Part(PrimitiveType::RoundedBox, "Inside", t, Hex(0xB3142B), Vec3(0, 0.42f, 0.145f), Vec3(0.5f, 0.3f, 0.02f),
                  Vec3(-10, 0, 0));
             Part(PrimitiveType::Sphere, "Gem", t, Hex(0xE8333A), Vec3(0, 0.16f, 0.34f), Vec3(0.07f), Vec3(0), 0.6f);
         }},
        // 1010 Captain Barnacle: tricorne, eye patch, navy coat with gold buttons
        {"Pirate_Body", [](Builder& b) { WholeCat(b, kBarnacle); }},
        {"Pirate_Hat",
         [](Builder& b) {
             Transform* h = b.Head();
             const Color black = Hex(0x22202A);
             Part(PrimitiveType::Cylinder, "Brim", h, black, Vec3(0, 0.26f, -0.02f), Vec3(0.86f, 0.04f, 0.66f));
             Part(PrimitiveType::Sphere, "Crown", h, black, Vec3(0, 0.32f, -0.04f), Vec3(0.48f, 0.26f, 0.44f));
             // The fold stands up at the front of the brim, and the emblem below sits 0.03 ahead
             // of it so that it is not hidden.
             Part(PrimitiveType::RoundedBox, "Fold", h, black, Vec3(0, 0.36f, 0.2f), Vec3(0.6f, 0.18f, 0.05f), Vec3(-20, 0, 0));
             Part(PrimitiveType::Sphere, "Skull", h, kWhite, Vec3(0, 0.38f, 0.23f), Vec3(0.1f, 0.09f, 0.03f));
         }},
        {"Pirate_Patch",
         [](Builder& b) {
             Transform* h = b.Head();
             // Sits just in front of the right eye's joint at (0.13, 0.04, 0.21) and is yawed by
             // the same 18 degrees. The eye itself is still built underneath, since it belongs to
             // the body part.
             Part(PrimitiveType::Cylinder, "Patch", h, Hex(0x17161C), Vec3(0.13f, 0.05f, 0.23f), Vec3(0.15f, 0.03f, 0.15f),
                  Vec3(80, 18, 0));
             Part(PrimitiveType::Cylinder, "Strap", h, Hex(0x17161C), Vec3(0, 0.1f, 0), Vec3(0.64f, 0.015f, 0.56f),
                  Vec3(-10, 0, -14));
         }},
        {"Pirate_Coat",
         [](Builder& b) {
             Transform* t = b.Body();
             // Moved back by 0.05 so that the coat is open at the chest, where the buttons follow.
             Shell(b, "Coat", Hex(0x1F3A6E), 1.06f, -0.05f);
             for (float y : {0.12f, 0.0f})
                 Part(PrimitiveType::Sphere, "Button", t, kGold, Vec3(0.13f, y, 0.27f), Vec3(0.05f), Vec3(0), 0.4f);
             Part(PrimitiveType::Cylinder, "Belt", t, Hex(0x5A3A20), Vec3(0, -0.06f, 0), Vec3(0.52f, 0.05f, 0.68f));
         }},
        // 1011 Chef Pierre: tall puffy hat, apron and a red neckerchief
        {"Chef_Body", [](Builder& b) { WholeCat(b, kPierre); }},
        {"Chef_Hat",
         [](Builder& b) {
             Transform* h = b.Head();
             Part(PrimitiveType::Cylinder, "Band", h, Hex(0xFFFFFF), Vec3(0, 0.34f, -0.03f), Vec3(0.4f, 0.12f, 0.4f));
             Part(PrimitiveType::Sphere, "Puff", h, Hex(0xFFFFFF), Vec3(0, 0.6f, -0.05f), Vec3(0.56f, 0.4f, 0.56f));
             // A smaller, slightly greyer ball to one side, which keeps the puff from looking like
             // a plain sphere.
             Part(PrimitiveType::Sphere, "Puff2", h, Hex(0xF2F2F2), Vec3(0.12f, 0.7f, -0.05f), Vec3(0.3f, 0.26f, 0.3f));
         }},
        {"Chef_Apron",
         [](Builder& b) {
             Transform* t = b.Body();
             Part(PrimitiveType::RoundedBox, "Apron", t, Hex(0xFFFFFF), Vec3(0, -0.05f, 0.26f), Vec3(0.36f, 0.34f, 0.05f),
                  Vec3(-15, 0, 0));
             // Runs round the whole body, so the apron appears tied at the back.
             Part(PrimitiveType::Cylinder, "Tie", t, Hex(0xFFFFFF), Vec3(0, -0.04f, 0), Vec3(0.5f, 0.03f, 0.66f));
             Part(PrimitiveType::Cylinder, "Kerchief", t, Hex(0xE23B4E), Vec3(0, 0.19f, 0.22f), Vec3(0.36f, 0.05f, 0.3f),
                  Vec3(-35, 0, 0));
         }},
        // 1012 Samurai Kenji: horned helmet and red armour plates
        {"Samurai_Body", [](Builder& b) { WholeCat(b, kKenji); }},
        {"Samurai_Helmet",
         [](Builder& b) {
             Transform* h = b.Head();
             const Color lacquer = Hex(0x8E1E2A);
             Part(PrimitiveType::Sphere, "Bowl", h, lacquer, Vec3(0, 0.2f, -0.04f), Vec3(0.62f, 0.36f, 0.6f));
             Part(PrimitiveType::Cylinder, "Guard", h, Hex(0x2A2228), Vec3(0, 0.05f, -0.12f), Vec3(0.72f, 0.1f, 0.56f),
                  Vec3(20, 0, 0));
             // The horns mirror each other: x and the roll change sign, the rest is equal. Adjust
             // both together.
             Part(PrimitiveType::Cone, "HornL", h, kGold, Vec3(-0.14f, 0.45f, 0.18f), Vec3(0.07f, 0.34f, 0.05f), Vec3(10, 0, 28),
                  0.5f);
             Part(PrimitiveType::Cone, "HornR", h, kGold, Vec3(0.14f, 0.45f, 0.18f), Vec3(0.07f, 0.34f, 0.05f), Vec3(10, 0, -28),
                  0.5f);
             Part(PrimitiveType::Sphere, "Crest", h, kGold, Vec3(0, 0.3f, 0.27f), Vec3(0.08f), Vec3(0), 0.5f);
         }},
        {"Samurai_Armor",
         [](Builder& b) {
             Transform* t = b.Body();
             const Color lacquer = Hex(0xB3262F);
             Part(PrimitiveType::RoundedBox, "Plate", t, lacquer, Vec3(0, 0.2f, -0.02f), Vec3(0.46f, 0.1f, 0.5f));
             Part(PrimitiveType::RoundedBox, "ShoulderL", t, lacquer, Vec3(-0.24f, 0.08f, 0.16f), Vec3(0.06f, 0.2f, 0.2f),
                  Vec3(0, 0, -15));
             Part(PrimitiveType::RoundedBox, "ShoulderR", t, lacquer, Vec3(0.24f, 0.08f, 0.16f), Vec3(0.06f, 0.2f, 0.2f),
                  Vec3(0, 0, 15));
             // Exceeds the plate by 0.01 each way and is much thinner, so only a narrow gold line
             // shows round its edge.
             Part(PrimitiveType::Cylinder, "Lace", t, kGold, Vec3(0, 0.2f, -0.02f), Vec3(0.47f, 0.02f, 0.51f));
             Part(PrimitiveType::RoundedBox, "Katana", t, Hex(0x1B1D24), Vec3(-0.27f, -0.02f, -0.05f),
                  Vec3(0.04f, 0.05f, 0.66f), Vec3(10, 0, 0));
         }},
        // 1013 Lucky Goldie: a beckoning calico with a big bell and a gold coin
        {"Lucky_Body", [](Builder& b) { WholeCat(b, kGoldie); }},
        {"Lucky_Bell",
         [](Builder& b) {
             Transform* t = b.Body();
             // The style of this cat leaves its own collar off, so the larger bell here does not
             // meet a second one.
             Part(PrimitiveType::Cylinder, "Collar", t, Hex(0xE0283C), Vec3(0, 0.18f, 0.22f), Vec3(0.38f, 0.05f, 0.32f),
                  Vec3(-35, 0, 0));
             Part(PrimitiveType::Sphere, "Bell", t, kGold, Vec3(0, 0.06f, 0.38f), Vec3(0.15f), Vec3(0), 0.5f);
             Part(PrimitiveType::Cylinder, "Slot", t, Hex(0x8A6A10), Vec3(0, 0.03f, 0.45f), Vec3(0.1f, 0.01f, 0.02f),
                  Vec3(90, 0, 0));
         }},
        {"Lucky_Coin",
         [](Builder& b) {
             // Leg 0 is the front left one, so the coin moves with that paw.
             Transform* leg = b.Leg(0);
             Part(PrimitiveType::Cylinder, "Coin", leg, kGold, Vec3(0.03f, -0.12f, 0.22f), Vec3(0.3f, 0.03f, 0.42f),
                  Vec3(80, 0, 0), 0.5f);
             // Slightly thicker than the coin and 0.02 further forward, so that it stands out on
             // the front face.
             Part(PrimitiveType::Cylinder, "Mark", leg, Hex(0xD19A12), Vec3(0.03f, -0.12f, 0.24f), Vec3(0.16f, 0.032f, 0.22f),
                  Vec3(80, 0, 0), 0.5f);
         }},
    };
    return defs;
}

} // namespace

const std::vector<std::string>& HeroFigurePartNames() {
    // Filled once, on the first call, so the returned reference stays valid and the names keep the
    // table's order.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (auto& d : Defs()) n.emplace_back(d.name);
        return n;
    }();
    return names;
}

// Makes one child of the model for each table entry, all of them hidden; the caller switches on
// the ones to wear. Entry i of the result belongs to name i of HeroFigurePartNames. Each call adds
// a whole new set, and the chains hold plain pointers that are good only while those objects
// exist.
std::vector<HeroChain> BuildHeroFigureParts(Transform& model) {
    std::vector<HeroChain> chains;
    chains.reserve(Defs().size());
    for (auto& d : Defs()) {
        auto& part = GameObject::Create(d.name, &model);
        Builder b;
        b.root = &part.transform();
        b.chain.part = &part;
        d.make(b);
        part.SetActive(false);
        // Copied after the maker has run, because the joints are entered in the chain while the
        // pieces are made.
        chains.push_back(b.chain);
    }
    return chains;
}

} // namespace tavrin
