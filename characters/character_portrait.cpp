/*
 * Turns a character id into a sprite without a GPU: the hero figure is built and dressed in a
 * temporary scene, flattened into view-space triangles, and rasterised at twice the output size.
 * Paint then fits the frame to the figure's bounds, averages the samples down and composites
 * badge, outline and figure into the texture. Both public functions end in Paint, one at once and
 * the other through a callable stored on the texture. Size fixes the dimensions for all of them,
 * so a texture must be created with the Size of the same kind before Paint fills it.
 */
#include "characters/character_portrait.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "characters/suit_change.h"
#include "foundation/character_data.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "runner/hero_prefab.h"

namespace tavrin {

using engine::Color;
using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

namespace {

// Holds plain values, so it outlives the scene it was taken from. Positions leave FigureTriangles
// in figure units and only Paint's copy is scaled to raster pixels.
struct Tri {
    Vec3 p[3];  // x, y in picture units (y up), z towards the viewer
    Vec3 n[3];
    Color color;
    float rim;
    bool transparent;
};

// Draws the triangles into a w x h picture (y down in memory) with a depth buffer:
// opaque first, then the glass over them.
struct Raster {
    int w, h;
    // Larger is nearer, so the start value lets the first triangle at any pixel win.
    std::vector<float> depth;
    // Straight alpha: colours are not multiplied by their alpha, which is why blending divides by
    // the resulting alpha.
    std::vector<Color> px;
    Raster(int w_, int h_) : w(w_), h(h_), depth(static_cast<size_t>(w_ * h_), -1e9f), px(static_cast<size_t>(w_ * h_), Color(0, 0, 0, 0)) {}

    // The interpolated normal is shorter than unit length, hence the normalising. Light runs from
    // 0.52 in full shade up past 1, and each channel is capped at 1.
    Color Shade(const Tri& t, Vec3 n) const {
        n = glm::normalize(n);
        const Vec3 key = glm::normalize(Vec3(-0.45f, 0.75f, 0.6f));
        float diffuse = std::max(0.f, glm::dot(n, key));
        float fill = std::max(0.f, glm::dot(n, glm::normalize(Vec3(0.7f, 0.1f, 0.5f)))) * 0.25f;
        float light = 0.52f + 0.6f * diffuse + fill;
        // The viewer is along +z, so the rim term is zero where the surface faces the viewer and
        // grows to t.rim at the silhouette.
        float rim = t.rim * std::pow(1.f - std::clamp(n.z, 0.f, 1.f), 2.5f);
        auto ch = [&](float c) { return std::min(1.f, c * light + rim * 0.8f); };
        return Color(ch(t.color.r), ch(t.color.g), ch(t.color.b), t.color.a);
    }

    void Draw(const Tri& t) {
        const Vec3 &a = t.p[0], &b = t.p[1], &c = t.p[2];
        // Twice the signed area. Dividing the weights by it makes them positive inside for either
        // winding, so back faces are drawn too and depth alone hides them. Edge-on triangles are
        // dropped before that division.
        float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-9f) return;
        // The bounding box is clipped to the picture, so parts outside the frame, such as the body
        // in an icon, never index out of the buffers.
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float px_ = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                float w0 = ((b.x - px_) * (c.y - py) - (b.y - py) * (c.x - px_)) / area;
                float w1 = ((c.x - px_) * (a.y - py) - (c.y - py) * (a.x - px_)) / area;
                float w2 = 1.f - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                float z = w0 * a.z + w1 * b.z + w2 * c.z;
                // Triangles have y up and memory has y down, so the row is flipped: y = 0 lands in
                // the last row.
                size_t i = static_cast<size_t>((h - 1 - y) * w + x);
                if (z <= depth[i]) continue;
                Color s = Shade(t, t.n[0] * w0 + t.n[1] * w1 + t.n[2] * w2);
                if (t.transparent) {
                    // Glass gets denser where it turns away from the viewer: alpha 0.3 with rim 1
                    // reaches 0.55 at the edge. It leaves the depth untouched, so several layers
                    // blend in list order.
                    float al = std::clamp(s.a + 0.25f * t.rim * (1.f - std::fabs(glm::normalize(t.n[0] * w0 + t.n[1] * w1 + t.n[2] * w2).z)), 0.f, 1.f);
                    Color& d = px[i];
                    float outA = al + d.a * (1 - al);
                    if (outA > 0) {
                        d.r = (s.r * al + d.r * d.a * (1 - al)) / outA;
                        d.g = (s.g * al + d.g * d.a * (1 - al)) / outA;
                        d.b = (s.b * al + d.b * d.a * (1 - al)) / outA;
                    }
                    d.a = outA;
                } else {
                    depth[i] = z;
                    px[i] = Color(s.r, s.g, s.b, 1.f);
                }
            }
    }
};

// The dressed figure's triangles seen from the front, turned a little to its left.
std::vector<Tri> FigureTriangles(int characterId) {
    // Local to this call: the figure goes with it on return, after its triangles have been copied
    // out.
    engine::Scene studio("PortraitStudio");
    auto& model = engine::GameObject::Create(studio, "Model");
    HeroRig rig;
    BuildHeroFigure(rig, model.transform());
    // Hide every chain first, so that only the parts named in the character's table row are worn.
    for (auto& c : rig.chains) c.part->SetActive(false);
    auto& table = CharacterData::Instance();
    // Ids start at 1001 for row 1. An id outside the table gives no names, which leaves all chains
    // hidden.
    const int row = characterId - 1000;
    std::vector<std::string> names;
    if (row >= 1 && row <= table.GetDataRow()) names = SuitChange::SplitNames(table.GetFbxList(row));
    for (auto& n : names)
        if (auto* t = model.transform().Find(n)) t->gameObject().SetActive(true);
    // a relaxed stance: ears up, tail curled over the back
    for (auto& c : rig.chains) {
        if (!c.part->activeSelf()) continue;
        if (c.head) c.head->set_localEulerAngles(Vec3(8, 0, 0));
        if (c.tail) {
            const float curl[4] = {-40, 25, 25, 20};
            for (int i = 0; i < 4; ++i) c.tailSegments[i]->set_localEulerAngles(Vec3(curl[i], 0, i ? 8.f : 0.f));
        }
    }
    const auto ui = SuitChange::UISet();
    // Rows are 1-based and the sets 0-based, so row 3 takes index 2; rows beyond either end take
    // the nearest set.
    const size_t look = static_cast<size_t>(std::clamp(row, 1, static_cast<int>(ui.size())) - 1);
    const SuitMaterial& m = ui[look];
    // turn the figure 35 degrees towards the viewer's left and look slightly down at it
    const Mat4 view = glm::mat4_cast(engine::mathf::EulerToQuat(Vec3(12, -35, 0)));
    std::vector<Tri> out;
    std::vector<engine::MeshRenderer*> rs;
    model.GetComponentsInChildren<engine::MeshRenderer>(rs);
    for (auto* r : rs) {
        if (!r->mesh || !r->material || !r->gameObject().activeInHierarchy()) continue;
        const Mat4 world = view * r->transform().localToWorldMatrix();
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
        const glm::mat3 normalM = glm::transpose(glm::inverse(glm::mat3(world)));
        const auto& base = r->material->color;
        // Raises dark channels most: 0 becomes m.lift, while 1 becomes m.light, capped at 1.
        auto lift = [&](float c) { return std::min(1.f, c * m.light + (1.f - c) * m.lift); };
        Color col(lift(base.r), lift(base.g), lift(base.b), base.a);
        const auto& v = r->mesh->vertices;
        // Vertices are read as a plain triangle list, three per face; an incomplete last group is
        // ignored.
        for (size_t i = 0; i + 2 < v.size(); i += 3) {
            Tri t;
            for (int k = 0; k < 3; ++k) {
                t.p[k] = Vec3(world * Vec4(v[i + static_cast<size_t>(k)].position, 1));
                t.n[k] = normalM * v[i + static_cast<size_t>(k)].normal;
            }
            t.color = col;
            t.rim = std::max(m.rim, r->material->rim);
            t.transparent = r->material->transparent;
            out.push_back(t);
        }
    }
    return out;
}

void Size(PortraitKind kind, int& w, int& h) {
    w = kind == PortraitKind::Icon ? 128 : 160;
    h = kind == PortraitKind::Icon ? 128 : 200;
}

std::shared_ptr<engine::Sprite> MakeSprite(std::shared_ptr<engine::Texture> tex, PortraitKind kind, const std::string& name) {
    auto sprite = engine::Sprite::FromTexture(std::move(tex), name);
    // 2% of the height, 4 of 200 pixels, puts the pivot close to the feet.
    if (kind == PortraitKind::Figure) sprite->pivot = engine::Vec2(0.5f, 0.02f);
    return sprite;
}

void Paint(int characterId, PortraitKind kind, engine::Texture& tex) {
    int outW = 0, outH = 0;
    Size(kind, outW, outH);
    constexpr int kSuper = 2;
    const int W = outW * kSuper, H = outH * kSuper;
    std::vector<Tri> tris = FigureTriangles(characterId);
    // Inverted bounds, so the first point replaces both.
    Vec3 lo(1e9f), hi(-1e9f);
    for (auto& t : tris)
        for (auto& p : t.p) lo = glm::min(lo, p), hi = glm::max(hi, p);
    // With nothing visible the frame still needs a positive size; an icon then shows just its
    // badge.
    if (tris.empty()) lo = Vec3(-1), hi = Vec3(1);
    // picture frame in figure units: the icon the top (head and hat), the figure all of it
    float frameW, frameX0, frameY0;
    const float margin = kind == PortraitKind::Icon ? 0.1f : 0.05f;
    if (kind == PortraitKind::Icon) {
        // Takes the top 62% of the figure, but at least 0.95 units. A figure 2 units tall gives
        // 1.24, and 1.488 with margins.
        float headSize = std::max(0.95f, (hi.y - lo.y) * 0.62f);
        frameW = headSize * (1 + 2 * margin);
        frameX0 = (lo.x + hi.x) * 0.5f - frameW * 0.5f;
        frameY0 = hi.y + frameW * margin - frameW;
    } else {
        // sx is the height needed to fit the width at the picture's 0.8 aspect. Width 1.2 and
        // height 1.4 give 1.5 against 1.4, so the width decides and the frame is 1.65 high and
        // 1.32 wide.
        float sx = (hi.x - lo.x) / (static_cast<float>(outW) / outH), sy = hi.y - lo.y;
        float fh = std::max(sx, sy) * (1 + 2 * margin);
        frameW = fh * static_cast<float>(outW) / outH;
        frameX0 = (lo.x + hi.x) * 0.5f - frameW * 0.5f;
        frameY0 = lo.y - 0.01f * fh;  // feet on the bottom edge
    }
    const float scale = static_cast<float>(W) / frameW;
    Raster r(W, H);
    auto place = [&](Tri& t) {
        // z stays unscaled because depths are only compared with each other.
        for (auto& p : t.p) p = Vec3((p.x - frameX0) * scale, (p.y - frameY0) * scale, p.z);
    };
    // Opaque triangles must all be in the depth buffer before glass is tested against it.
    for (int pass = 0; pass < 2; ++pass)
        for (auto& t : tris) {
            if (t.transparent != (pass == 1)) continue;
            Tri s = t;
            place(s);
            r.Draw(s);
        }
    // down to the picture size, with a soft dark outline around the figure
    std::vector<float> alpha(static_cast<size_t>(outW * outH));
    std::vector<Color> colour(static_cast<size_t>(outW * outH));
    for (int y = 0; y < outH; ++y)
        for (int x = 0; x < outW; ++x) {
            Color sum(0, 0, 0, 0);
            for (int dy = 0; dy < kSuper; ++dy)
                for (int dx = 0; dx < kSuper; ++dx) {
                    const Color& c = r.px[static_cast<size_t>((y * kSuper + dy) * W + x * kSuper + dx)];
                    // Weighting by alpha keeps empty samples from darkening edges: one red sample
                    // in four gives full red at alpha 0.25.
                    sum.r += c.r * c.a, sum.g += c.g * c.a, sum.b += c.b * c.a, sum.a += c.a;
                }
            size_t i = static_cast<size_t>(y * outW + x);
            alpha[i] = sum.a / (kSuper * kSuper);
            colour[i] = sum.a > 0 ? Color(sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, 1) : Color(0, 0, 0, 0);
        }
    const Color ink = Color::FromHex(0x2A2138);
    const Color badge = Color::FromHex(0xFFE9B8), badgeEdge = Color::FromHex(0xF2A93B);
    // A second loop, since the outline reads the alpha of neighbours on all sides.
    for (int y = 0; y < outH; ++y)
        for (int x = 0; x < outW; ++x) {
            size_t i = static_cast<size_t>(y * outW + x);
            float around = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    int xx = x + dx, yy = y + dy;
                    // The limit of 5 drops just the four corners of the 5 x 5 square, making the
                    // outline round.
                    if (xx < 0 || yy < 0 || xx >= outW || yy >= outH || dx * dx + dy * dy > 5) continue;
                    around = std::max(around, alpha[static_cast<size_t>(yy * outW + xx)]);
                }
            Color under(0, 0, 0, 0);
            if (kind == PortraitKind::Icon) {
                // the round badge behind the head
                float cx = outW * 0.5f, cy = outH * 0.5f, d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                float rOut = outW * 0.48f;
                float cover = std::clamp(rOut - d + 0.5f, 0.f, 1.f);
                // A ring 5 pixels wide in the edge colour.
                Color b = d > rOut - 5 ? badgeEdge : badge;
                under = Color(b.r, b.g, b.b, cover);
            }
            Color out = under;
            auto over = [&out](Color c, float a) {
                float oa = a + out.a * (1 - a);
                // Nothing on nothing: leaves the pixel clear and avoids dividing by zero.
                if (oa <= 0) return;
                out.r = (c.r * a + out.r * out.a * (1 - a)) / oa;
                out.g = (c.g * a + out.g * out.a * (1 - a)) / oa;
                out.b = (c.b * a + out.b * out.a * (1 - a)) / oa;
                out.a = oa;
            };
            // Ink goes under the figure, so it shows only where the figure does not cover it.
            over(ink, around * 0.9f);
            over(colour[i], alpha[i]);
            if (kind == PortraitKind::Icon) {
                // keep the icon inside its badge
                float cx = outW * 0.5f, cy = outH * 0.5f, d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                out.a *= std::clamp(outW * 0.48f - d + 0.5f, 0.f, 1.f);
            }
            tex.SetPixel(x, y, out);
        }
    tex.Touch();
}

} // namespace

std::shared_ptr<engine::Sprite> PaintCharacterPortrait(int characterId, PortraitKind kind, const std::string& name) {
    int w = 0, h = 0;
    Size(kind, w, h);
    auto tex = std::make_shared<engine::Texture>(w, h);
    Paint(characterId, kind, *tex);
    return MakeSprite(std::move(tex), kind, name);
}

std::shared_ptr<engine::Sprite> LazyCharacterPortrait(int characterId, PortraitKind kind, const std::string& name) {
    int w = 0, h = 0;
    Size(kind, w, h);
    // No painting callable is attached on this path, so turning paintPixels on later does not fill
    // a sprite made here.
    if (!engine::Texture::paintPixels) {
        // nothing will show it: its size only
        auto blank = std::make_shared<engine::Texture>(0, 0);
        blank->width = w;
        blank->height = h;
        return MakeSprite(std::move(blank), kind, name);
    }
    auto tex = std::make_shared<engine::Texture>(w, h);
    // A shared pointer in the capture would make the texture own itself and never be freed.
    engine::Texture* raw = tex.get();
    // the texture owns this callable, so it never outlives the pixels it fills
    tex->painting = [raw, characterId, kind, done = std::make_shared<bool>(false)] {
        // The flag is set before painting, so a call arriving from inside Paint returns at once
        // instead of recursing.
        if (*done) return;
        *done = true;
        Paint(characterId, kind, *raw);
    };
    return MakeSprite(std::move(tex), kind, name);
}

} // namespace tavrin
