/*
 * Paints the town's pictures in code: the ground, twelve buildings at five levels each, the props,
 * moving pieces, badges and cars, and then decides where the props stand. TownArt::Paint collects
 * the ground rows and the building looks as jobs and either runs them before it returns or hands
 * them to one background thread, while the small pictures are drawn on the calling thread.
 * Sprites, places and moving parts are complete when Paint returns, whether or not the pixels are.
 * Nearly all variety comes from hashes of fixed numbers, so each run gives the same town. Shapes
 * are layered from back to front, which makes the order of the drawing calls part of the picture.
 */
#include "town/town_art.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "town/town_art_paint.h"
#include "town/town_map_layout.h"

namespace tavrin {

using namespace town_paint;
using glm::vec2;
using Sp = TownArt::SpritePtr;

namespace {

// Pixels per world unit. Picture sizes, the moving parts' offsets and the roof heights of round
// parts are all converted with it.
constexpr float kPpu = 100.f;
// The lot, the fence and the station's rails are laid out from this, with the plot's centre at u =
// v = 0.
constexpr float kHalf = 0.83f;  // half a plot in grid steps
constexpr float kFieldsEnd = 11.5f;  // the fields below the town reach down to v = -kFieldsEnd

// ---------------------------------------------------------------- ground

struct Ground {
    // Keeps a reference to the layout, not a copy. The layout must therefore outlive the Ground
    // and each paint job made from it, including jobs still running on the background thread.
    explicit Ground(const TownMapLayout& layout) : L(layout) {}
    const TownMapLayout& L;
    // The river's centre line wanders by at most 0.36 around y = 5.45. The ground painter, the
    // tree placement, two boats and the glints all ask this function, so a change of the course
    // moves them together.
    float riverY(float x) const { return 5.45f + 0.26f * std::sin(0.55f * x + 0.6f) + 0.1f * std::sin(1.4f * x); }
    // Half the river's width, between 0.39 and 0.53 world units. The sand bank is added outside
    // it.
    float riverHalf(float x) const { return 0.46f + 0.07f * std::sin(0.9f * x + 1.f); }

    // distance in grid steps to the nearest street centre line that runs there
    void StreetDist(float u, float v, float& du, float& dv) const {
        using namespace town_grid;
        // The middle street line (index 1) counts everywhere, the outer two only within kTownHalf.
        // A pixel outside the town is therefore measured to the two middle streets alone, and
        // neither result is left at its start value of 1e9.
        du = dv = 1e9f;
        for (int i = 0; i < 3; ++i) {
            if (i == 1 || std::abs(v) <= kTownHalf) du = std::min(du, std::abs(u - kLines[i]));
            if (i == 1 || std::abs(u) <= kTownHalf) dv = std::min(dv, std::abs(v - kLines[i]));
        }
    }

    // slow colour fields sampled on coarse grids, looked up per pixel
    struct Grid {
        // The samples lie row by row, w to a row, with sample (i, j) at (x0 + i * step, y0 + j *
        // step).
        int w = 0, h = 0;
        float x0 = 0, y0 = 0, step = 1;
        std::vector<Color> v;
        template <class F> void Build(vec2 lo, vec2 hi, float st, F f) {
            step = st, x0 = lo.x, y0 = lo.y;
            // Three extra samples cover the truncated remainder and the right-hand neighbour that
            // the interpolation reads. A span of 1.0 at step 0.08 gives 12 + 3 = 15 samples, the
            // last one 1.12 from the start and so past the far edge.
            w = static_cast<int>((hi.x - lo.x) / st) + 3, h = static_cast<int>((hi.y - lo.y) / st) + 3;
            v.resize(static_cast<size_t>(w) * h);
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) v[static_cast<size_t>(j) * w + i] = f(x0 + i * st, y0 + j * st);
        }
        Color At(float x, float y) const {
            // The upper clamp of w - 1.001 keeps the cell index at w - 2 or less, so that r0[1]
            // and the row below still exist. With w = 15 the highest position is 13.999, which
            // reads samples 13 and 14. Points outside the grid take the border's colour.
            float fx = std::clamp((x - x0) / step, 0.f, w - 1.001f), fy = std::clamp((y - y0) / step, 0.f, h - 1.001f);
            int i = static_cast<int>(fx), j = static_cast<int>(fy);
            float tx = fx - i, ty = fy - j;
            const Color* r0 = &v[static_cast<size_t>(j) * w + i];
            const Color* r1 = r0 + w;
            return Mix(Mix(r0[0], r0[1], tx), Mix(r1[0], r1[1], tx), ty);
        }
    };
    Grid grass, mottle;
    // Fills both grids and has to run before At, Grass or Field, which read them without checking
    // for empty storage. The distance functions and the river's shape do not need it.
    void Prepare() {
        // The broad noise m adds dark patches where it passes 0.55. The blend grows by 2.5 for
        // each unit above that and stops at 0.6, reached at m = 0.79.
        grass.Build(L.min, L.max, 0.08f, [](float x, float y) {
            float n = Fbm(x * 1.3f, y * 1.3f, 3);
            float m = ValueNoise(x * 0.35f, y * 0.35f, 9);
            Color c = Mix(Hex(0x6cb548), Hex(0x86cc58), n);
            return Mix(c, Hex(0x5aa23f), std::clamp((m - 0.55f) * 2.5f, 0.f, 0.6f));
        });
        // a fine mottle (x: road, y: fields and lawns, z: sand)
        mottle.Build(L.min, L.max, 0.04f, [](float x, float y) {
            return Color(Fbm(x * 6, y * 6, 41), Fbm(x * 2, y * 2, 31), ValueNoise(x * 8, y * 8, 2), 1);
        });
    }

    Color Grass(float x, float y) const {
        Color c = grass.At(x, y);
        // The speckle changes every hundredth of a world unit, which is one picture pixel at kPpu.
        // The smooth grid cannot hold detail that fine.
        float fine = Hash01(static_cast<int>(x * 100), static_cast<int>(y * 100), 5);
        return Shade(c, 0.96f + fine * 0.08f);
    }

    Color Field(float u, float v, float x, float y) const {
        // The parcels are 1.6 grid steps wide. The fields lie at negative u and v, where floor
        // matters: u = -5 gives -3.125, parcel -4 and fraction 0.875, while a plain cast would
        // give parcel -3 and a negative fraction.
        int cu = static_cast<int>(std::floor(u / 1.6f)), cv = static_cast<int>(std::floor(v / 1.6f));
        float fu = u / 1.6f - cu, fv = v / 1.6f - cv;
        // Distance to the nearest parcel border, back in grid steps. A fraction of 0.875 leaves
        // 0.125 * 1.6 = 0.2 steps. Below 0.09 the pixel belongs to the green strip between
        // parcels.
        float edge = std::min(std::min(fu, 1 - fu), std::min(fv, 1 - fv)) * 1.6f;
        static const unsigned kinds[4][2] = {{0xe9c95c, 0xd4ab3c}, {0x93cf55, 0x74b43f}, {0xc0925e, 0xa57648}, {0xb9a0dc, 0x9d82c6}};
        // The crop colours and the furrow direction hash the parcel's indices and not the pixel,
        // so a whole parcel agrees. The different last arguments keep the two choices apart.
        const unsigned* k = kinds[Hash(cu, cv, 21) % 4];
        bool rowsAlongU = (Hash(cu, cv, 22) & 1) != 0;
        // Furrows that run along u have to vary with v, and the other way round. The factor 28
        // gives one furrow every 0.22 steps, about seven to a parcel.
        float row = std::sin((rowsAlongU ? v : u) * 28.f) * 0.5f + 0.5f;
        Color c = Mix(Hex(k[0]), Hex(k[1]), row * 0.8f);
        c = Shade(c, 0.95f + 0.1f * mottle.At(x, y).g);
        if (edge < 0.09f) c = Mix(Hex(0x4c8f36), Hex(0x3f7d2d), Hash01(static_cast<int>(x * 60), static_cast<int>(y * 60), 4));
        return c;
    }

    Color At(float x, float y, float pxIso) const {
        using namespace town_grid;
        // Each layer below blends over the result of the ones before: grass, fields, pond, river,
        // parks, worn plots, streets, then the map's shaded rim. pxIso is the width of one pixel
        // in grid steps and serves as the blend range, which smooths the borders instead of
        // leaving stairs.
        vec2 iso = WorldToIso({x, y});
        float u = iso.x, v = iso.y;
        Color c = Grass(x, y);
        // fields below the town
        if (u < -kTownHalf - 0.3f && v < -kTownHalf - 0.3f && v > -kFieldsEnd) {
            // Distance to the nearest of the field area's three borders. The blend starts 0.15
            // steps inside, which leaves a grass margin around the fields.
            float inside = std::min(std::min(-kTownHalf - 0.3f - u, -kTownHalf - 0.3f - v), v + kFieldsEnd);
            c = Mix(c, Field(u, v, x, y), std::clamp((inside - 0.15f) / pxIso, 0.f, 1.f));
        }
        // the pond below the town on the left
        {
            // An ellipse centred on (-3.3, -5.0) with radii 1.05 and 0.55. OpenGround repeats
            // these four numbers to keep trees off, and the third boat and the last two glints are
            // placed by hand inside it, so the pond has to be moved in all those places.
            vec2 q{(x + 3.3f) / 1.05f, (y + 5.0f) / 0.55f};
            float d = (glm::length(q) - 1.f) * 0.55f;
            // The uneven shore is worked out only near and inside the pond, which spares the noise
            // for the rest of the map.
            if (d < 0.16f) d += 0.05f * ValueNoise(x * 3, y * 3, 8);
            if (d < 0.1f) {
                // Sand first, reaching out to d = 0.1, then water over it from d = 0.02 inwards.
                // The strip between the two is the beach. The water reaches its darkest blue at d
                // = -0.35.
                c = Mix(c, Hex(0xe6d39a), std::clamp((0.1f - d) / 0.01f, 0.f, 1.f));
                Color w = Mix(Hex(0x7fd0f0), Hex(0x3b9ad6), std::clamp(-d / 0.35f, 0.f, 1.f));
                c = Mix(c, w, std::clamp((0.02f - d) / 0.01f, 0.f, 1.f));
            }
        }
        // river at the top
        {
            // Measured straight up and down rather than across the current, which is close enough
            // because the course is nearly level.
            float dy = std::abs(y - riverY(x)), hw = riverHalf(x);
            if (dy < hw + 0.16f) {
                float sand = std::clamp((hw + 0.16f - dy) / 0.01f, 0.f, 1.f);
                c = Mix(c, Mix(Hex(0xeedb9f), Hex(0xd9c07d), mottle.At(x, y).b), sand);
                if (dy < hw) {
                    float depth = std::clamp(1 - dy / hw, 0.f, 1.f);
                    // Squaring the depth keeps the shallows light. Halfway to the middle the depth
                    // is 0.5 and the dark blue counts for 0.25.
                    Color w = Mix(Hex(0x86d3f2), Hex(0x2f8fd3), depth * depth);
                    // The noise is sampled 14 times per unit in y but 4 times in x, which
                    // stretches its blobs into streaks along the current. Only the peaks above
                    // 0.72 become highlights.
                    float rip = ValueNoise(x * 4.f - y * 1.f, y * 14.f, 12);
                    if (rip > 0.72f && depth > 0.2f) w = Mix(w, Hex(0xd8f4ff), (rip - 0.72f) * 3.f);
                    // Foam grows over the last 0.05 units before the bank and covers at most 0.7
                    // of the water's colour.
                    float foam = std::clamp((dy - (hw - 0.05f)) / 0.05f, 0.f, 1.f);
                    w = Mix(w, Hex(0xeaf9ff), foam * 0.7f);
                    c = Mix(c, w, std::clamp((hw - dy) / 0.01f, 0.f, 1.f));
                }
            }
        }
        // Parks and plots lie inside the town square, so pixels outside it leave both loops at the
        // first element.
        const bool inTown = std::abs(u) < kTownHalf && std::abs(v) < kTownHalf;
        // parks: striped lawns with a round paved square
        for (auto& park : L.parks) {
            if (!inTown) break;
            // Corners 0 and 2 are opposite, and corner 0 must be the one with the smaller u and v.
            // Otherwise the distance below is negative throughout and the park is not drawn.
            // PlaceProps relies on the same corner order.
            vec2 a = WorldToIso(park[0]), b = WorldToIso(park[2]);
            float inside = std::min(std::min(u - a.x, b.x - u), std::min(v - a.y, b.y - v));
            if (inside > -pxIso) {
                // Mowing stripes along the diagonal u + v. The abs keeps fmod from returning
                // negative numbers, at the price of a mirrored pattern on the two sides of u + v =
                // 0.
                float stripe = std::fmod(std::abs(u + v) * 2.2f, 1.f) < 0.5f ? 1.f : 0.93f;
                Color lawn = Shade(Mix(Hex(0x8fd466), Hex(0x7cc655), mottle.At(x, y).g), stripe);
                c = Mix(c, lawn, std::clamp(inside / pxIso + 0.5f, 0.f, 1.f));
                float cu = (a.x + b.x) * 0.5f, cv = (a.y + b.y) * 0.5f;
                float r = std::sqrt((u - cu) * (u - cu) + (v - cv) * (v - cv));
                // gravel paths from the square to the two streets
                float path = std::min(std::abs(u - cu) + (v < cv ? 1e3f : 0), std::abs(v - cv) + (u < cu ? 1e3f : 0));
                // The penalty of 1e3 switches off half of each line, so gravel leaves the square
                // only towards growing v and growing u.
                if (path < 0.13f) c = Mix(c, Mix(Hex(0xe7d6ae), Hex(0xd8c396), Hash01(int(x * 90), int(y * 90), 7)),
                                          std::clamp((0.13f - path) / pxIso, 0.f, 1.f));
                if (r < 0.62f) {
                    // Joints of the paving lie every ninth of a grid step. The first 12 percent of
                    // each ring takes the darker stone colour in full, the rest a quarter of it.
                    float ring = std::fmod(r * 9.f, 1.f);
                    Color stone = Mix(Hex(0xeadfca), Hex(0xd6c7aa), ring < 0.12f ? 1.f : 0.25f);
                    c = Mix(c, stone, std::clamp((0.62f - r) / pxIso, 0.f, 1.f));
                    if (r > 0.57f) c = Mix(c, Hex(0xb8a888), 0.6f);
                }
            }
        }
        // worn ground around the plots
        for (auto& p : L.plots) {
            if (!inTown) break;
            vec2 a = WorldToIso(p.footprint[0]), b = WorldToIso(p.footprint[2]);
            float inside = std::min(std::min(u - a.x, b.x - u), std::min(v - a.y, b.y - v));
            // The tint fades in over the last 0.05 steps outside the footprint and reaches its
            // limit of one half right on the border: (0 + 0.05) / 0.1 = 0.5.
            if (inside > -0.05f) c = Mix(c, Hex(0x7aa850), std::clamp((inside + 0.05f) / 0.1f, 0.f, 0.5f));
        }

        // streets: pavement, kerb, roadway, markings
        float du, dv;
        StreetDist(u, v, du, dv);
        // The smaller distance joins the two street directions, so crossings need no case of their
        // own. Pavement, kerb and roadway are then painted from wide to narrow, each covering the
        // middle of the one before. Reversing that order would bury the road.
        float d = std::min(du, dv);
        if (d < kWalkHalf + pxIso) {
            // Paving tiles are a quarter of a grid step wide. The grout limit of 0.06 is in tile
            // units, which makes 0.015 steps on each side of a joint.
            float tu = u * 4.f, tv = v * 4.f;
            float fu = tu - std::floor(tu), fv = tv - std::floor(tv);
            float grout = std::min(std::min(fu, 1 - fu), std::min(fv, 1 - fv));
            Color tile = Mix(Hex(0xf0e3c8), Hex(0xe2d1b0), Hash01(int(std::floor(tu)), int(std::floor(tv)), 3));
            if (grout < 0.06f) tile = Hex(0xc9b794);
            c = Mix(c, tile, std::clamp((kWalkHalf - d) / pxIso + 0.5f, 0.f, 1.f));
            // a darker seam where the pavement meets the grass
            if (d > kWalkHalf - 0.035f && d < kWalkHalf) c = Mix(c, Hex(0xb7a27a), 0.7f);
        }
        if (d < kStreetHalf + 0.06f + pxIso) {
            // The kerb is 0.06 steps wide, with its outer half light and its inner half, next to
            // the roadway, grey.
            c = Mix(c, Mix(Hex(0xf4f4f0), Hex(0xb9bcc2), d > kStreetHalf + 0.03f ? 0.f : 1.f),
                    std::clamp((kStreetHalf + 0.06f - d) / pxIso + 0.5f, 0.f, 1.f));
        }
        if (d < kStreetHalf + pxIso) {
            Color road = Mix(Hex(0x6f7480), Hex(0x646873), mottle.At(x, y).r);
            road = Shade(road, 0.97f + 0.06f * Hash01(int(x * 100), int(y * 100), 44));
            float crossU = du, crossV = dv;  // distances to the two lines through the nearest crossing
            // alongU is true on a street of constant u, which runs in the direction of v. That is
            // why the position along the street is then v, the position across it du, and the
            // distance to the crossing street dv.
            bool alongU = du <= dv;
            float along = alongU ? v : u, across = alongU ? du : dv, other = alongU ? crossV : crossU;
            // centre dashes away from crossings
            if (across < 0.028f && other > kWalkHalf + 0.1f && std::fmod(std::abs(along) * 1.6f, 1.f) < 0.5f)
                road = Hex(0xfff3c4);
            // zebra crossings where the pavement lines cross the roadway
            if (other > kStreetHalf + 0.06f && other < kWalkHalf - 0.02f && across < kStreetHalf - 0.06f &&
                std::fmod(std::abs(alongU ? u : v) * 7.f, 1.f) < 0.5f)
                road = Hex(0xf2f2ee);
            // The centre dashes and the zebra bars have replaced the road's colour by now, so they
            // get the same soft border as the road itself.
            c = Mix(c, road, std::clamp((kStreetHalf - d) / pxIso + 0.5f, 0.f, 1.f));
        }
        // soft darkening towards the edge of the map
        float ex = std::min(x - L.min.x, L.max.x - x), ey = std::min(y - L.min.y, L.max.y - y);
        // Full brightness starts 0.9 world units from the border. At 0.45 units the factor is 0.86
        // + 0.14 * 0.5 = 0.93.
        float edge = std::clamp(std::min(ex, ey) / 0.9f, 0.f, 1.f);
        c = Shade(c, 0.86f + 0.14f * edge);
        c.a = 1;
        return c;
    }
};

// Work for a few threads at once; the pictures are painted into separate rectangles.
// A set `stop` ends it between jobs (a game quitting while the town is still painted).
void RunJobs(std::vector<std::function<void()>>& jobs, const std::atomic<bool>* stop = nullptr) {
    // Each worker draws the next index from this counter, so a job runs at most once and slow jobs
    // do not hold up the rest. The jobs run in no fixed order and must not write to the same
    // pixels.
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The stop flag is read before an index is taken. A job that has begun is finished, and
        // the ones not yet taken stay undone.
        for (size_t i; (!stop || !stop->load()) && (i = next.fetch_add(1)) < jobs.size();) jobs[i]();
    };
    // hardware_concurrency may return 0, which the clamp raises to 1. The calling thread works as
    // well, so n - 1 threads are started and at most eight work at once.
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> workers;
    for (unsigned i = 1; i < n; ++i) workers.emplace_back(work);
    work();
    // The workers use this function's locals by reference, so they have to be joined before it
    // returns.
    for (auto& t : workers) t.join();
}

// The ground picture, and its rows as jobs (painted later, by RunJobs).
Sp PaintGround(const TownMapLayout& L, const Ground& g, std::vector<std::function<void()>>& jobs, bool pixelsLater = false) {
    // Rounded rather than cut off, since a span such as 11.999 units must not lose a column of
    // pixels.
    int w = static_cast<int>(std::lround((L.max.x - L.min.x) * kPpu));
    int h = static_cast<int>(std::lround((L.max.y - L.min.y) * kPpu));
    auto tex = BlankTexture(w, h, pixelsLater);
    const float pxIso = 1.863f / kPpu;  // one pixel in grid steps, across a street
    // One job per 64 rows. A picture 1000 rows high gives 16 jobs, the last one with 40 rows.
    const int rows = 64;
    for (int y0 = 0; y0 < h; y0 += rows)
        jobs.push_back([&L, &g, tex, w, h, y0, pxIso] {
            Canvas c(*tex, 0, 0, w, h);
            for (int py = y0; py < std::min(h, y0 + rows); ++py)
                for (int px = 0; px < w; ++px) {
                    // The half pixel samples at the pixel's centre. Rows run down and world y runs
                    // up, hence the subtraction from L.max.y.
                    float x = L.min.x + (px + 0.5f) / kPpu, y = L.max.y - (py + 0.5f) / kPpu;
                    c.Set(px, py, g.At(x, y, pxIso));
                }
        });
    auto s = engine::Sprite::FromTexture(tex, "TownGround");
    // The pivot is the world's origin, written as a fraction of the picture. A sprite placed at
    // (0, 0) then puts each pixel at the world point it was painted for.
    s->pivot = {(0 - L.min.x) / (L.max.x - L.min.x), (0 - L.min.y) / (L.max.y - L.min.y)};
    return s;
}

// ---------------------------------------------------------------- props

void TreeRound(Canvas& c, float cx, float by, float s, unsigned light, unsigned dark) {
    // The point (cx, by) is the foot of the trunk, and canvas y runs down, so the negative offsets
    // climb. Shadow, trunk, dark crown and light crown are laid over each other in that order,
    // with the light ones shifted up and to the left to suggest where the sun stands.
    c.Ellipse(cx + 6 * s, by - 2 * s, 22 * s, 8 * s, Color(0.1f, 0.25f, 0.08f, 0.35f), 5 * s);
    c.RoundRect(cx - 4 * s, by - 26 * s, 8 * s, 26 * s, 3 * s, Hex(0x8a5a34));
    c.Rect(cx, by - 26 * s, 4 * s, 26 * s, Hex(0x6e4527));
    c.Circle(cx, by - 44 * s, 24 * s, Hex(dark));
    c.Circle(cx - 12 * s, by - 38 * s, 15 * s, Hex(dark));
    c.Circle(cx + 13 * s, by - 37 * s, 15 * s, Hex(dark));
    c.Circle(cx - 3 * s, by - 49 * s, 19 * s, Hex(light));
    c.Circle(cx - 14 * s, by - 41 * s, 11 * s, Hex(light));
    c.Circle(cx - 8 * s, by - 56 * s, 8 * s, Shade(Hex(light), 1.15f));
    c.Circle(cx + 9 * s, by - 31 * s, 6 * s, Shade(Hex(dark), 0.85f));
}

void TreePine(Canvas& c, float cx, float by, float s) {
    c.Ellipse(cx + 5 * s, by - 2 * s, 17 * s, 6 * s, Color(0.1f, 0.25f, 0.08f, 0.35f), 5 * s);
    c.Rect(cx - 3 * s, by - 16 * s, 6 * s, 16 * s, Hex(0x7a4c2a));
    // Three tiers from bottom to top. They start 17 apart but are 30 high, so each one covers the
    // tip of the tier below, and their half widths shrink from 24 to 19 to 14. The second triangle
    // lights the left half.
    for (int i = 0; i < 3; ++i) {
        float y = by - 12 * s - i * 17 * s, w = (24 - i * 5) * s;
        c.Poly({{cx - w, y}, {cx + w, y}, {cx, y - 30 * s}}, Hex(0x2f7d46));
        c.Poly({{cx - w, y}, {cx, y}, {cx, y - 30 * s}}, Hex(0x3f9a57));
    }
}

// Takes the same foot point as the trees. The flowers are spread by index over three heights, not
// at random, so both uses of the flowered bush look alike.
void Bush(Canvas& c, float cx, float by, float s, unsigned light, unsigned dark, bool flowers) {
    c.Ellipse(cx + 4 * s, by - 1 * s, 20 * s, 6 * s, Color(0.1f, 0.25f, 0.08f, 0.3f), 4 * s);
    c.Circle(cx - 9 * s, by - 10 * s, 10 * s, Hex(dark));
    c.Circle(cx + 9 * s, by - 10 * s, 10 * s, Hex(dark));
    c.Circle(cx, by - 15 * s, 12 * s, Hex(light));
    c.Circle(cx - 8 * s, by - 12 * s, 7 * s, Hex(light));
    if (flowers)
        for (int i = 0; i < 6; ++i)
            c.Circle(cx - 12 * s + i * 5 * s, by - 8 * s - (i % 3) * 6 * s, 2.4f * s, i % 2 ? Hex(0xff7aa8) : Hex(0xfff08a));
}

// a round puff: solid up to `core` of its radius, then fading out
void SoftDot(Canvas& c, float cx, float cy, float r, Color col, float core = 0.35f) {
    // The distance is zero at r * core, and the soft width is the remaining r * (1 - core). A puff
    // of radius 15 with core 0.55 is solid for 8.25 pixels and fades over 6.75.
    c.Fill(cx - r, cy - r, cx + r, cy + r, [=](vec2 p) { return glm::length(p - vec2(cx, cy)) - r * core; },
           [col](vec2) { return col; }, r * (1 - core));
}

// ---------------------------------------------------------------- emblems (signs of the buildings)

void Emblem(Canvas& c, int id, float cx, float cy, float s) {
    // The drawings are sized for a plate of radius 15 at s = 1, with y running down from the
    // centre. Ids 1 to 11 have their own sign, and any other id, 12 among them, gets the crown.
    Color dark = Hex(0x5a3a22);
    switch (id) {
    case 1:  // cup
        c.RoundRect(cx - 9 * s, cy - 5 * s, 16 * s, 13 * s, 4 * s, Hex(0xffffff));
        c.Circle(cx + 8 * s, cy + 1 * s, 4.5f * s, Hex(0xffffff));
        c.Circle(cx + 8 * s, cy + 1 * s, 2 * s, Hex(0xd8874a));
        c.Rect(cx - 7 * s, cy - 4 * s, 12 * s, 3 * s, Hex(0x8a5430));
        c.Ellipse(cx - 1 * s, cy + 9 * s, 13 * s, 3 * s, Hex(0xeeeeee));
        break;
    case 2:  // fish
        c.Ellipse(cx - 2 * s, cy, 11 * s, 6 * s, Hex(0x5fb8e6));
        c.Poly({{cx + 7 * s, cy}, {cx + 14 * s, cy - 7 * s}, {cx + 14 * s, cy + 7 * s}}, Hex(0x3d8fc4));
        c.Circle(cx - 8 * s, cy - 1.5f * s, 1.6f * s, dark);
        break;
    case 3:  // bread loaf
        c.Ellipse(cx, cy + 1 * s, 13 * s, 8 * s, Hex(0xd99a4e));
        for (int i = -1; i <= 1; ++i) c.Line({cx + i * 6 * s - 2 * s, cy - 3 * s}, {cx + i * 6 * s + 2 * s, cy + 4 * s}, 2 * s, Hex(0xf4cf8e));
        break;
    case 4:  // open book
        c.Poly({{cx - 13 * s, cy - 6 * s}, {cx, cy - 3 * s}, {cx, cy + 9 * s}, {cx - 13 * s, cy + 6 * s}}, Hex(0xffffff));
        c.Poly({{cx + 13 * s, cy - 6 * s}, {cx, cy - 3 * s}, {cx, cy + 9 * s}, {cx + 13 * s, cy + 6 * s}}, Hex(0xf1ece0));
        c.Line({cx, cy - 3 * s}, {cx, cy + 9 * s}, 1.5f * s, Hex(0x3d5a8a));
        for (int i = 0; i < 3; ++i) c.Line({cx - 10 * s, cy - 1 * s + i * 3 * s}, {cx - 3 * s, cy + 1 * s + i * 3 * s}, 1 * s, Hex(0x9aa5b8));
        break;
    case 5:  // envelope
        c.Rect(cx - 12 * s, cy - 8 * s, 24 * s, 16 * s, Hex(0xffffff));
        c.Outline({{cx - 12 * s, cy - 8 * s}, {cx, cy + 2 * s}, {cx + 12 * s, cy - 8 * s}}, 1.6f * s, Hex(0xc94a3a), false);
        break;
    case 6:  // ball of yarn
        c.Circle(cx, cy, 10 * s, Hex(0xff6f9f));
        for (int i = -1; i <= 1; ++i) c.Line({cx - 8 * s, cy + i * 4 * s - 3 * s}, {cx + 8 * s, cy + i * 4 * s + 3 * s}, 1.2f * s, Hex(0xffc1d6));
        c.Line({cx + 8 * s, cy + 6 * s}, {cx + 14 * s, cy + 10 * s}, 1.4f * s, Hex(0xff6f9f));
        break;
    case 7:  // clock
        c.Circle(cx, cy, 11 * s, Hex(0xfff8e6));
        c.Circle(cx, cy, 11 * s, Alpha(dark, 0.0f));
        c.Line({cx, cy}, {cx, cy - 8 * s}, 1.8f * s, dark);
        c.Line({cx, cy}, {cx + 6 * s, cy + 2 * s}, 1.8f * s, dark);
        c.Circle(cx, cy, 1.8f * s, Hex(0xc94a3a));
        break;
    case 8:  // locomotive
        c.Rect(cx - 12 * s, cy - 3 * s, 17 * s, 9 * s, Hex(0xd23c3c));
        c.Rect(cx + 2 * s, cy - 9 * s, 9 * s, 15 * s, Hex(0x3a66a8));
        c.Rect(cx - 9 * s, cy - 9 * s, 4 * s, 6 * s, Hex(0x333333));
        c.Circle(cx - 7 * s, cy + 7 * s, 3.5f * s, Hex(0x333333));
        c.Circle(cx + 6 * s, cy + 7 * s, 3.5f * s, Hex(0x333333));
        break;
    case 9:  // theatre masks
        c.Ellipse(cx - 5 * s, cy, 8 * s, 10 * s, Hex(0xffe08a));
        c.Ellipse(cx + 6 * s, cy + 2 * s, 8 * s, 10 * s, Hex(0xffffff));
        c.Circle(cx - 8 * s, cy - 3 * s, 1.6f * s, dark);
        c.Circle(cx - 2 * s, cy - 3 * s, 1.6f * s, dark);
        c.Circle(cx + 3 * s, cy - 1 * s, 1.6f * s, dark);
        c.Circle(cx + 9 * s, cy - 1 * s, 1.6f * s, dark);
        c.Line({cx - 8 * s, cy + 4 * s}, {cx - 2 * s, cy + 4 * s}, 1.5f * s, dark);
        break;
    case 10:  // lighthouse
        c.Poly({{cx - 5 * s, cy + 11 * s}, {cx + 5 * s, cy + 11 * s}, {cx + 3 * s, cy - 6 * s}, {cx - 3 * s, cy - 6 * s}}, Hex(0xffffff));
        c.Rect(cx - 4.5f * s, cy + 2 * s, 9 * s, 3 * s, Hex(0xd8453a));
        c.Rect(cx - 3.5f * s, cy - 6 * s, 7 * s, 3 * s, Hex(0xd8453a));
        c.Poly({{cx - 4 * s, cy - 8 * s}, {cx + 4 * s, cy - 8 * s}, {cx, cy - 13 * s}}, Hex(0xd8453a));
        c.Circle(cx, cy - 9 * s, 2 * s, Hex(0xffe45a));
        break;
    case 11:  // star
        c.Star(cx, cy, 12 * s, 5 * s, 5, Hex(0xffd84a));
        break;
    default:  // crown
        c.Poly({{cx - 12 * s, cy + 7 * s}, {cx + 12 * s, cy + 7 * s}, {cx + 13 * s, cy - 7 * s}, {cx + 6 * s, cy},
                {cx, cy - 10 * s}, {cx - 6 * s, cy}, {cx - 13 * s, cy - 7 * s}},
               Hex(0xffcc33));
        c.Circle(cx, cy + 2 * s, 2.2f * s, Hex(0xd8453a));
        break;
    }
}

// a round plate with the emblem, screen-aligned
void Plate(Canvas& c, int id, float cx, float cy, float r, unsigned rim) {
    // Shadow, rim and inner disc are stacked before the sign. The scale r / 15 fits the emblem to
    // the plate, so a plate of radius 13 draws it at about 0.87.
    c.Circle(cx + 1, cy + 2, r, Color(0, 0, 0, 0.25f), 2);
    c.Circle(cx, cy, r, Hex(rim));
    c.Circle(cx, cy, r * 0.82f, Hex(0x3f5f7a));
    Emblem(c, id, cx, cy, r / 15.f);
}

// ---------------------------------------------------------------- buildings

enum class Roof { Flat, GableU, GableV, Hip, Cone, Dome, None };

// One block of a building, given in grid steps around the plot's centre. The viewer sees the face
// at u0 on the left, the face at v0 on the right, and the top. For a round part the u range gives
// the radius, and the v range is used only for its centre.
struct Part {
    bool cyl = false;
    // These four have no default value, so whoever makes a Part must set them before it is drawn.
    float u0, u1, v0, v1;
    // h0 above zero marks a part that rests on another one. Such parts cast no shadow of their own
    // and are left out at levels 1 and 2, when what carries them is not finished.
    float h0 = 0, h1 = 1;
    unsigned wall = 0xeeeeee, roofCol = 0xc05040;
    Roof roof = Roof::Flat;
    float roofH = 0.35f;
    int floors = 1;
    // The door is drawn by the loop that draws the windows, so a part with a door has to keep this
    // set.
    bool windows = true;
    bool door = false;       // on the lower-left face
    bool stripes = false;    // red bands (lighthouse)
    bool battlements = false;
};

struct Style {
    // The order matters twice. Finish picks parts by index, and Run falls back on this order for
    // parts of equal depth and equal h0.
    std::vector<Part> parts;
    int top = 260;           // pixels above the plot's centre the picture needs
    unsigned accent = 0xd8453a, accent2 = 0xffffff;
};

// Describes the finished building of an id. Run derives the lower levels from it by leaving parts
// out and cutting walls short, so there is one description per building and not five. An id
// outside 1 to 11 gives the castle.
Style StyleFor(int id) {
    Style s;
    // Sets the ground plan, height, colours and roof. h0 stays 0 and windows stays true until a
    // case changes them.
    auto box = [](float u0, float u1, float v0, float v1, float h, unsigned wall, Roof roof, unsigned roofCol, float rh,
                  int floors) {
        Part p;
        p.u0 = u0, p.u1 = u1, p.v0 = v0, p.v1 = v1, p.h1 = h, p.wall = wall, p.roof = roof, p.roofCol = roofCol, p.roofH = rh,
        p.floors = floors;
        return p;
    };
    switch (id) {
    case 1: {  // Cat Café
        auto p = box(-0.55f, 0.6f, -0.55f, 0.6f, 0.92f, 0xf6e3c4, Roof::GableU, 0xd0643c, 0.42f, 2);
        p.door = true;
        s.parts = {p, box(0.25f, 0.42f, 0.05f, 0.22f, 1.45f, 0xb0603a, Roof::Flat, 0x6e3b22, 0, 1)};
        // The chimney starts at 1.0, inside the roof, whose walls end at 0.92 and whose ridge lies
        // at 0.92 + 0.42 = 1.34. It rises to 1.45 and so clears the ridge. Being above the ground
        // it waits for level 3.
        s.parts[1].h0 = 1.0f, s.parts[1].windows = false;
        s.accent = 0xe0483e;
        break;
    }
    case 2: {  // Fish Market
        auto p = box(-0.72f, 0.66f, -0.42f, 0.56f, 0.62f, 0xd8eef5, Roof::GableU, 0x3a7fbf, 0.36f, 1);
        p.door = true;
        s.parts = {p};
        s.accent = 0x2f78c4;
        s.top = 200;
        break;
    }
    case 3: {  // Bakery
        auto p = box(-0.55f, 0.55f, -0.55f, 0.55f, 0.86f, 0xf7d68f, Roof::Hip, 0x9c5a33, 0.5f, 2);
        p.door = true;
        s.parts = {p, box(0.1f, 0.28f, 0.3f, 0.48f, 1.5f, 0xc27a4a, Roof::Flat, 0x6e3b22, 0, 1)};
        // Built like the chimney of case 1. Finish repeats its centre (0.19, 0.39) and top for the
        // smoke.
        s.parts[1].h0 = 0.95f, s.parts[1].windows = false;
        s.accent = 0x9c5a33;
        break;
    }
    case 4: {  // Library
        auto p = box(-0.62f, 0.66f, -0.5f, 0.6f, 0.95f, 0xe9e3d3, Roof::Hip, 0x4d6f96, 0.34f, 2);
        p.door = true;
        s.parts = {p};
        s.accent = 0x4d6f96;
        break;
    }
    case 5: {  // Post Office
        auto p = box(-0.55f, 0.62f, -0.6f, 0.55f, 0.96f, 0xf3c9a6, Roof::GableV, 0xa8322d, 0.42f, 2);
        p.door = true;
        s.parts = {p};
        s.accent = 0x2f6fb8;
        break;
    }
    case 6: {  // Toy Shop
        auto p = box(-0.55f, 0.55f, -0.55f, 0.5f, 0.86f, 0xf8bfd0, Roof::Hip, 0x8e5bc8, 0.42f, 2);
        p.door = true;
        Part t;
        t.cyl = true, t.u0 = 0.2f, t.u1 = 0.62f, t.v0 = 0.12f, t.v1 = 0.54f, t.h1 = 1.18f, t.wall = 0xfde3a0;
        t.roof = Roof::Cone, t.roofCol = 0x5fb8e6, t.roofH = 0.5f, t.floors = 2;
        // The tower is part 0 and the house part 1. Finish counts on that when it takes parts[1]
        // for the awning and the sign.
        s.parts = {t, p};
        s.accent = 0xff6f9f;
        break;
    }
    case 7: {  // Clock Tower
        auto base = box(-0.62f, 0.62f, -0.62f, 0.62f, 0.5f, 0xeadcc0, Roof::Flat, 0xcdbb97, 0, 1);
        base.door = true;
        auto tower = box(-0.3f, 0.3f, -0.3f, 0.3f, 1.75f, 0xdcc8a0, Roof::Hip, 0x3f6f6a, 0.55f, 3);
        // The tower stands on the base, whose top is at 0.5. The two have the same centre, so the
        // lower h0 of the base makes it the first to be drawn.
        tower.h0 = 0.5f;
        s.parts = {base, tower};
        s.top = 300;
        s.accent = 0x3f6f6a;
        break;
    }
    case 8: {  // Train Station
        auto p = box(-0.74f, 0.72f, -0.2f, 0.6f, 0.72f, 0xc98f6a, Roof::GableU, 0x3f7d5a, 0.38f, 1);
        p.door = true;
        // A shallow block in front of the hall: its back at v = -0.2 touches the hall's front
        // wall. The station clock that Finish adds is painted on its front face.
        auto c = box(-0.22f, 0.22f, -0.36f, -0.2f, 1.12f, 0xe6c9a6, Roof::GableV, 0x3f7d5a, 0.26f, 1);
        c.windows = false;
        s.parts = {p, c};
        s.top = 220;
        s.accent = 0x3f7d5a;
        break;
    }
    case 9: {  // Theatre
        auto p = box(-0.58f, 0.62f, -0.55f, 0.62f, 1.02f, 0xc2404e, Roof::GableV, 0xe2b247, 0.4f, 2);
        p.door = true;
        s.parts = {p};
        s.accent = 0xe2b247;
        break;
    }
    case 10: {  // Lighthouse
        auto house = box(-0.7f, -0.05f, -0.62f, 0.22f, 0.52f, 0xf1ece0, Roof::GableU, 0x3a7fbf, 0.3f, 1);
        house.door = true;
        Part t;
        t.cyl = true, t.u0 = -0.05f, t.u1 = 0.55f, t.v0 = -0.05f, t.v1 = 0.55f, t.h1 = 1.72f, t.wall = 0xfbfbf6;
        t.roof = Roof::None, t.roofCol = 0x4a4f5a, t.stripes = true, t.floors = 4;
        Part lantern;
        lantern.cyl = true, lantern.u0 = 0.07f, lantern.u1 = 0.43f, lantern.v0 = 0.07f, lantern.v1 = 0.43f;
        // The lantern begins at 1.72, the height where the tower ends. A change to one needs the
        // same change to the other.
        lantern.h0 = 1.72f, lantern.h1 = 1.98f, lantern.wall = 0xfff0a0, lantern.windows = false;
        lantern.roof = Roof::Cone, lantern.roofCol = 0xd8453a, lantern.roofH = 0.32f;
        s.parts = {t, lantern, house};
        s.top = 320;
        s.accent = 0xd8453a;
        break;
    }
    case 11: {  // Observatory
        auto p = box(-0.58f, 0.58f, -0.58f, 0.58f, 0.62f, 0xdfe4ee, Roof::Flat, 0xb9c2d2, 0, 1);
        p.door = true;
        Part d;
        d.cyl = true, d.u0 = -0.36f, d.u1 = 0.36f, d.v0 = -0.36f, d.v1 = 0.36f, d.h0 = 0.62f, d.h1 = 0.82f;
        d.wall = 0xc9d1de, d.roof = Roof::Dome, d.roofCol = 0xeef2f8, d.roofH = 0.5f, d.windows = false;
        s.parts = {p, d};
        s.top = 240;
        s.accent = 0x5b4fa8;
        break;
    }
    default: {  // Tavrin Castle
        auto walls = box(-0.72f, 0.72f, -0.72f, 0.72f, 0.5f, 0xddd5c6, Roof::Flat, 0xc6bca8, 0, 1);
        walls.battlements = true, walls.door = true;
        auto keep = box(-0.34f, 0.34f, -0.34f, 0.34f, 1.45f, 0xe8e0d0, Roof::Hip, 0x5b4fa8, 0.55f, 2);
        // The keep starts on the ground, so it takes part in levels 1 and 2 and casts a shadow.
        keep.h0 = 0.0f;
        auto tower = [](float cu, float cv) {
            Part t;
            t.cyl = true, t.u0 = cu - 0.2f, t.u1 = cu + 0.2f, t.v0 = cv - 0.2f, t.v1 = cv + 0.2f, t.h1 = 0.95f;
            t.wall = 0xe4dccd, t.roof = Roof::Cone, t.roofCol = 0x5b4fa8, t.roofH = 0.45f, t.floors = 2;
            return t;
        };
        // Keep and walls have the same depth sum and the same h0, so the sort leaves them in this
        // order and the walls are drawn over the keep's foot. Finish uses index 1 as the keep and
        // index 2 as the walls.
        s.parts = {tower(0.62f, 0.62f), keep, walls, tower(-0.62f, 0.62f), tower(0.62f, -0.62f), tower(-0.62f, -0.62f)};
        s.top = 290;
        s.accent = 0xd8453a;
        break;
    }
    }
    return s;
}

// Draws one building at one level onto one canvas, with Run as the entry. It is filled by position
// in PaintLook, so the order of the fields must stay as it is there. The canvas and the style are
// references that must live as long as the Painter.
struct Painter {
    Canvas& c;
    Iso iso;
    int id;
    const Style& style;
    int level;
    // Where moving parts are noted down, or null when they are already known and only the pixels
    // are wanted.
    std::vector<TownArt::Life>* life;

    vec2 P(float u, float v, float h = 0) const { return iso.P(u, v, h); }
    // Turns a canvas point into an offset from the plot's centre in world units, with y up again.
    // With the origin at (125, 260) the pixel (135, 200) becomes (0.1, 0.6). The result does not
    // depend on any pixel, which lets PaintLook find these points before anything is painted.
    void AddLife(TownArt::LifeKind k, vec2 px, float phase = 0, unsigned tint = 0xffffff) {
        if (!life) return;
        life->push_back({k, {(px.x - iso.origin.x) / kPpu, (iso.origin.y - px.y) / kPpu}, phase, tint});
    }

    // The corners come in the order front, right, back, left. Shadow depends on this when it moves
    // entries 1 and 2.
    std::vector<vec2> Diamond(float u0, float u1, float v0, float v1, float h = 0) const {
        return {P(u0, v0, h), P(u1, v0, h), P(u1, v1, h), P(u0, v1, h)};
    }

    // ---- ground of the lot
    void Lot(bool finished) {
        // Bare soil with stones and tufts until the building is finished, then a lawn with a
        // border of flowers. The lot comes first because everything else stands on it.
        auto d = Diamond(-kHalf + 0.02f, kHalf - 0.02f, -kHalf + 0.02f, kHalf - 0.02f);
        if (!finished) {
            c.PolyWith(d,
                   [](vec2 p) {
                       float n = ValueNoise(p.x * 0.08f, p.y * 0.12f, 61);
                       Color col = Mix(Hex(0xcfae78), Hex(0xb8935c), n);
                       if (Hash01(int(p.x), int(p.y), 62) > 0.985f) col = Hex(0x8f6f45);
                       return col;
                   });
            // tufts of grass and stones on the site
            for (int i = 0; i < 14; ++i) {
                // The hash takes the building's id but not the level, so stones and tufts keep
                // their places while the building grows.
                float u = (Hash01(i, id, 70) * 2 - 1) * 0.7f, v = (Hash01(i, id, 71) * 2 - 1) * 0.7f;
                vec2 q = P(u, v);
                if (i % 3 == 0) c.Ellipse(q.x, q.y, 4, 2.5f, Hex(0x9a9a94));
                else {
                    c.Line(q, q + vec2(-2, -6), 1.6f, Hex(0x6aa842));
                    c.Line(q, q + vec2(2, -7), 1.6f, Hex(0x7cbc4c));
                }
            }
        } else {
            c.Poly(d, Hex(0x86c95e));
            auto in = Diamond(-kHalf + 0.1f, kHalf - 0.1f, -kHalf + 0.1f, kHalf - 0.1f);
            c.Poly(in, Hex(0x93d468));
            for (int i = 0; i < 26; ++i) {
                // One walk around the four sides: the whole part of t is the side and the rest the
                // way along it. Flower 13 of 26 has t = 2, side 2 and f = 0, which is the corner
                // at (e, e).
                float t = i / 26.f * 4.f;
                int side = static_cast<int>(t);
                float f = t - side;
                float e = kHalf - 0.08f;
                float u = side == 0 ? -e + 2 * e * f : side == 1 ? e : side == 2 ? e - 2 * e * f : -e;
                float v = side == 0 ? -e : side == 1 ? -e + 2 * e * f : side == 2 ? e : e - 2 * e * f;
                vec2 q = P(u, v);
                static const unsigned fl[4] = {0xff7aa8, 0xfff08a, 0xffffff, 0xb58cff};
                c.Circle(q.x, q.y - 2, 3.2f, Hex(0x4f9a3a));
                c.Circle(q.x, q.y - 4, 2.2f, Hex(fl[(i + id) % 4]));
            }
        }
    }

    void Fence(bool back, Color wood) {
        // The fence comes in two halves. Run draws the back one before the building and the front
        // one after it, so that the building stands between them.
        const float e = kHalf - 0.03f;
        auto edge = [&](vec2 a, vec2 b) {  // in grid steps
            // Posts stand about 0.2 steps apart. n divides below, so an edge has to be longer than
            // 0.2 steps, as all four are.
            int n = static_cast<int>(glm::length(b - a) / 0.2f);
            for (int i = 0; i <= n; ++i) {
                vec2 g = a + (b - a) * (static_cast<float>(i) / n);
                vec2 q = P(g.x, g.y);
                c.Line(q, q + vec2(0, -17), 3.2f, Shade(wood, 0.75f));
                c.Line(q + vec2(0, -1), q + vec2(0, -16), 1.6f, wood);
            }
            for (float hh : {0.06f, 0.13f}) {
                vec2 qa = P(a.x, a.y, hh), qb = P(b.x, b.y, hh);
                c.Line(qa, qb, 2.6f, Shade(wood, 0.85f));
            }
        };
        if (back) {
            edge({-e, e}, {e, e});
            edge({e, -e}, {e, e});
        } else {
            edge({-e, -e}, {-e, e});
            edge({-e, -e}, {e, -e});
        }
    }

    void SignPost(float u, float v, bool forSale) {
        // The point is the foot of the post. The board is centred 47 pixels above it, where the
        // emblem goes. forSale changes nothing but the board's colour.
        vec2 q = P(u, v);
        c.Ellipse(q.x + 4, q.y, 10, 3.5f, Color(0, 0, 0, 0.25f), 3);
        c.Line(q, q + vec2(0, -38), 4, Hex(0x7a4c2a));
        c.RoundRect(q.x - 24, q.y - 62, 48, 30, 5, Hex(0x7a4c2a));
        c.RoundRect(q.x - 22, q.y - 60, 44, 26, 4, forSale ? Hex(0xf6e7c4) : Hex(0xfff3d6));
        Emblem(c, id, q.x, q.y - 47, 0.72f);
    }

    // ---- boxes

    void Shadow() {
        for (auto& p : style.parts) {
            // A part that rests on another is skipped, as its shadow would fall on the ground in
            // the wrong place.
            if (p.h0 > 0) continue;
            // The shadow grows with the work: a thin strip for the foundations, the wall height at
            // level 2, and from level 3 also 0.6 of the roof. In case 1 that last value is 0.92 +
            // 0.42 * 0.6 = 1.172.
            float h = level >= 3 ? p.h1 + p.roofH * 0.6f : level == 2 ? p.h1 : 0.15f;
            float o = 0.05f;
            auto d = Diamond(p.u0 - o, p.u1 + o, p.v0 - o, p.v1 + o);
            // The shadow falls to the right and slightly down. The height 1.172 moves it by 25.8
            // and 4.7 pixels, and heights above 1.2 are cut so that towers do not throw theirs
            // across the neighbouring plots.
            vec2 sh{std::min(h, 1.2f) * 22.f, std::min(h, 1.2f) * 4.f};
            // Only the right and back corners move, which stretches the ground plan instead of
            // shifting it and keeps the shadow joined to the walls.
            std::vector<vec2> poly = {d[0], d[1] + sh, d[2] + sh, d[3]};
            const vec2* dp = poly.data();
            vec2 lo = poly[0], hi = poly[0];
            for (auto& q : poly) lo = glm::min(lo, q), hi = glm::max(hi, q);
            // Adding 4 pulls the outline in by four pixels, which makes room for the soft edge of
            // 9.
            c.Fill(lo.x, lo.y, hi.x, hi.y, [dp](vec2 q) { return SdPolygon(q, dp, 4) + 4; },
                   [](vec2) { return Color(0.08f, 0.16f, 0.06f, 0.32f); }, 9.f);
        }
    }

    // s0 to s1 is the range along the wall and a to b the range in height. On the left face the
    // plane is a fixed u and s runs along v, on the right face it is the reverse. The corners go
    // bottom, bottom, top, top, and the glint picks its ends by that order.
    void Window(bool leftFace, float plane, float s0, float s1, float a, float b, bool glass, bool lit) {
        std::vector<vec2> w;
        if (leftFace) w = {P(plane, s0, a), P(plane, s1, a), P(plane, s1, b), P(plane, s0, b)};
        else w = {P(s0, plane, a), P(s1, plane, a), P(s1, plane, b), P(s0, plane, b)};
        // Without glass the opening is a dark hole, as at level 2, and gets no frame, glint or
        // sill.
        if (!glass) {
            c.Poly(w, Hex(0x3b2f2a));
            return;
        }
        c.Poly(w, Hex(0x5a4636));
        std::vector<vec2> in;
        // The frame is what the pane leaves free: 12 percent of the width and 10 percent of the
        // height on each side.
        float ds = (s1 - s0) * 0.12f, dh = (b - a) * 0.1f;
        if (leftFace) in = {P(plane, s0 + ds, a + dh), P(plane, s1 - ds, a + dh), P(plane, s1 - ds, b - dh), P(plane, s0 + ds, b - dh)};
        else in = {P(s0 + ds, plane, a + dh), P(s1 - ds, plane, a + dh), P(s1 - ds, plane, b - dh), P(s0 + ds, plane, b - dh)};
        c.PolyGradient(in, lit ? Hex(0xfff1b0) : Hex(0xcdeeff), lit ? Hex(0xf2c25a) : Hex(0x6db4e6));
        // glint
        vec2 g0 = (in[3] * 0.7f + in[0] * 0.3f), g1 = (in[3] * 0.9f + in[2] * 0.1f) * 0.5f + (in[2] * 0.3f + in[3] * 0.7f) * 0.5f;
        c.Line(g0, g1, 1.4f, Color(1, 1, 1, 0.6f));
        // sill
        vec2 s0p = leftFace ? P(plane - 0.02f, s0, a) : P(s0, plane - 0.02f, a);
        vec2 s1p = leftFace ? P(plane - 0.02f, s1, a) : P(s1, plane - 0.02f, a);
        // The sill's ends lie 0.02 steps in front of the wall, which puts the line on the viewer's
        // side of it.
        c.Line(s0p, s1p, 2.2f, Hex(0xfaf4ea));
    }

    void Door(float plane, float s0, float s1, float h) {
        // The plane is a fixed u, so a door can be drawn on the left face only. The panel leaves a
        // frame at the sides and the top but reaches the ground.
        std::vector<vec2> d = {P(plane, s0, 0), P(plane, s1, 0), P(plane, s1, h), P(plane, s0, h)};
        c.Poly(d, Hex(0x6e4427));
        std::vector<vec2> in = {P(plane, s0 + 0.02f, 0), P(plane, s1 - 0.02f, 0), P(plane, s1 - 0.02f, h - 0.03f),
                                P(plane, s0 + 0.02f, h - 0.03f)};
        c.PolyGradient(in, Hex(0x9a6238), Hex(0x7b4a2a));
        vec2 k = P(plane, s1 - 0.05f, h * 0.45f);
        c.Circle(k.x, k.y, 1.6f, Hex(0xffd75a));
    }

    void WallTexture(const std::vector<vec2>& face, Color col, bool bricks) {
        // faint courses of stone or brick across a face
        c.PolyWith(face,
               [col, bricks](vec2 p) {
                   // The courses follow canvas rows, every 7 pixels for brick and every 12 for
                   // stone. Between them the alpha is 0, so the wall's own gradient shows through.
                   float f = std::fmod(p.y, bricks ? 7.f : 12.f);
                   float a = f < 1.1f ? 0.16f : 0.f;
                   return Color(col.r * 0.6f, col.g * 0.6f, col.b * 0.6f, a);
               });
    }

    // h1 is how high the walls stand now, while p.h1 is their final height. hollow leaves the top
    // open, glass fills the windows, and finished lights some of them.
    void BoxWalls(const Part& p, float h1, bool glass, bool finished, bool hollow) {
        Color wall = Hex(p.wall);
        // The left face is nearly the full colour and the right one darker. The roofs and awnings
        // keep to the same light.
        Color left = Shade(wall, 0.98f), right = Shade(wall, 0.8f);
        std::vector<vec2> fl = {P(p.u0, p.v0, p.h0), P(p.u0, p.v1, p.h0), P(p.u0, p.v1, h1), P(p.u0, p.v0, h1)};
        std::vector<vec2> fr = {P(p.u0, p.v0, p.h0), P(p.u1, p.v0, p.h0), P(p.u1, p.v0, h1), P(p.u0, p.v0, h1)};
        c.PolyGradient(fl, left, Shade(left, 0.92f));
        c.PolyGradient(fr, right, Shade(right, 0.9f));
        WallTexture(fl, wall, hollow);
        WallTexture(fr, wall, hollow);
        // a plinth along the bottom
        if (p.h0 == 0 && !hollow) {
            c.Poly({P(p.u0, p.v0, 0), P(p.u0, p.v1, 0), P(p.u0, p.v1, 0.07f), P(p.u0, p.v0, 0.07f)}, Shade(wall, 0.7f));
            c.Poly({P(p.u0, p.v0, 0), P(p.u1, p.v0, 0), P(p.u1, p.v0, 0.07f), P(p.u0, p.v0, 0.07f)}, Shade(wall, 0.58f));
        }
        if (p.windows) {
            // The floors are measured on the final height, so a window keeps its place while the
            // wall grows past it.
            float fh = (p.h1 - p.h0) / p.floors;
            for (int f = 0; f < p.floors; ++f) {
                float a = p.h0 + f * fh + fh * 0.28f, b = p.h0 + f * fh + fh * 0.78f;
                // Leaves out windows that the unfinished wall does not yet reach. In case 1 at
                // level 2 the walls stand at 0.92 * 0.78 = 0.718. The windows of floor 0 end at
                // 0.359 and fit, those of floor 1 would end at 0.819 and do not.
                if (b > h1 - 0.04f) continue;
                // left face along v
                int n = std::max(1, static_cast<int>((p.v1 - p.v0) / 0.34f));
                // One window for about every 0.34 steps of wall, at least one. A wall of 1.15
                // gives three, each 0.383 apart, and a window fills the middle 44 percent of its
                // share.
                float step = (p.v1 - p.v0) / n;
                for (int i = 0; i < n; ++i) {
                    float s0 = p.v0 + step * i + step * 0.28f, s1 = p.v0 + step * (i + 1) - step * 0.28f;
                    // The door takes the middle place of the ground floor instead of a window.
                    // With three places that is index 1.
                    bool isDoor = p.door && f == 0 && i == n / 2;
                    if (isDoor) {
                        // The height is 0.8 of a floor but at most 0.36, so single-storey halls do
                        // not get giant doors. A floor of 0.46 would give 0.368 and is cut to
                        // 0.36.
                        if (level >= 2) Door(p.u0 - 0.002f, s0 - 0.02f, s1 + 0.02f, std::min(fh * 0.8f, 0.36f));
                        continue;
                    }
                    // The lit windows come from a fixed sum of place, floor and id, so the pattern
                    // differs between buildings but stays the same for one building.
                    Window(true, p.u0 - 0.002f, s0, s1, a, b, glass, finished && ((i + f + id) % 3 == 0));
                }
                int m = std::max(1, static_cast<int>((p.u1 - p.u0) / 0.34f));
                float st = (p.u1 - p.u0) / m;
                for (int i = 0; i < m; ++i) {
                    float s0 = p.u0 + st * i + st * 0.28f, s1 = p.u0 + st * (i + 1) - st * 0.28f;
                    // The right face has the same spacing but no door, and another remainder, so
                    // the lit windows of the two faces do not line up.
                    Window(false, p.v0 - 0.002f, s0, s1, a, b, glass, finished && ((i + f + id) % 4 == 1));
                }
            }
        }
        Color edge = Shade(wall, 0.45f);
        edge.a = 0.8f;
        c.Line(P(p.u0, p.v0, p.h0), P(p.u0, p.v0, h1), 1.3f, Alpha(Shade(wall, 1.1f), 0.9f));
        c.Outline({P(p.u0, p.v1, p.h0), P(p.u0, p.v0, p.h0), P(p.u1, p.v0, p.h0)}, 1.4f, edge, false);
        // Comes after the walls because the rim has to cover their upper ends. The dark diamond is
        // set in by the wall's thickness of 0.06, and the lighter shape on it is the inner side of
        // the far wall.
        if (hollow) {
            // open top: rim and the dark inside
            auto top = Diamond(p.u0, p.u1, p.v0, p.v1, h1);
            c.Poly(top, Shade(wall, 1.12f));
            float t = 0.06f;
            c.Poly(Diamond(p.u0 + t, p.u1 - t, p.v0 + t, p.v1 - t, h1), Hex(0x4a3b30));
            c.Poly({P(p.u1 - t, p.v0 + t, h1), P(p.u1 - t, p.v1 - t, h1), P(p.u1 - t, p.v1 - t, h1 - 0.25f),
                    P(p.u1 - t, p.v0 + t, h1 - 0.12f)},
                   Hex(0x6b5646));
            // ragged top courses
            for (int i = 0; i < 8; ++i) {
                float s = p.v0 + (p.v1 - p.v0) * (i + 0.5f) / 8;
                // About half of eight places along the left wall get an extra course, chosen by
                // hash, so the top looks half built.
                if (Hash01(i, id, 80) > 0.5f)
                    c.Poly({P(p.u0, s - 0.06f, h1), P(p.u0, s + 0.06f, h1), P(p.u0, s + 0.06f, h1 + 0.05f),
                            P(p.u0, s - 0.06f, h1 + 0.05f)},
                           Shade(wall, 0.95f));
            }
        }
    }

    void BoxRoof(const Part& p) {
        Color rc = Hex(p.roofCol);
        // Pitched roofs stick out 0.06 steps beyond the walls. The flat roof uses the bare ground
        // plan, since a rim over the edge would hide the battlements' feet.
        float o = 0.06f;
        float u0 = p.u0 - o, u1 = p.u1 + o, v0 = p.v0 - o, v1 = p.v1 + o, h = p.h1, rh = p.roofH;
        Color dark = Shade(rc, 0.72f), light = Shade(rc, 1.08f), edge = Alpha(Shade(rc, 0.45f), 0.85f);
        auto tiles = [&](const std::vector<vec2>& poly, Color col) {
            c.Poly(poly, col);
            // tile rows
            c.PolyWith(poly,
                   [col](vec2 q) { return Color(col.r * 0.7f, col.g * 0.7f, col.b * 0.7f, std::fmod(q.y, 6.f) < 1.f ? 0.35f : 0.f); });
            c.Outline(poly, 1.2f, edge);
        };
        switch (p.roof) {
        case Roof::Flat:
        case Roof::None: {
            // None is treated like Flat here. It makes a difference only for round parts, which
            // CylRoof draws.
            auto top = Diamond(p.u0, p.u1, p.v0, p.v1, h);
            c.Poly(top, Shade(Hex(p.roofCol), 1.0f));
            float t = 0.05f;
            c.Poly(Diamond(p.u0 + t, p.u1 - t, p.v0 + t, p.v1 - t, h), Shade(Hex(p.roofCol), 0.88f));
            if (p.battlements) {
                // Seven blocks on each of the two front edges. The back edges get none.
                for (int side = 0; side < 2; ++side)
                    for (int i = 0; i < 7; ++i) {
                        float s = (side ? p.u0 : p.v0) + ((side ? p.u1 - p.u0 : p.v1 - p.v0)) * (i + 0.5f) / 7;
                        float a = s - 0.05f, b = s + 0.05f;
                        if (side == 0)
                            c.Poly({P(p.u0, a, h), P(p.u0, b, h), P(p.u0, b, h + 0.08f), P(p.u0, a, h + 0.08f)}, Shade(Hex(p.wall), 1.02f));
                        else
                            c.Poly({P(a, p.v0, h), P(b, p.v0, h), P(b, p.v0, h + 0.08f), P(a, p.v0, h + 0.08f)}, Shade(Hex(p.wall), 0.84f));
                    }
            }
            c.Outline(top, 1.2f, Alpha(Shade(Hex(p.wall), 0.5f), 0.7f));
            break;
        }
        case Roof::GableU: {
            float vm = (p.v0 + p.v1) * 0.5f;
            // The ridge runs along u. The far slope goes first, then the near one, then the end
            // wall on the left face. Its tip stays 0.04 below the ridge so that it does not show
            // above the tiles.
            tiles({P(u0, vm, h + rh), P(u1, vm, h + rh), P(u1, v1, h), P(u0, v1, h)}, light);
            tiles({P(u0, v0, h), P(u1, v0, h), P(u1, vm, h + rh), P(u0, vm, h + rh)}, dark);
            std::vector<vec2> gable = {P(p.u0, p.v0, h), P(p.u0, p.v1, h), P(p.u0, vm, h + rh - 0.04f)};
            c.Poly(gable, Shade(Hex(p.wall), 1.0f));
            c.Outline(gable, 1.2f, Alpha(Shade(Hex(p.wall), 0.5f), 0.7f));
            vec2 w = P(p.u0 - 0.002f, vm, h + rh * 0.35f);
            if (level >= 3) c.Circle(w.x, w.y, 5, Hex(0x5a4636)), c.Circle(w.x, w.y, 3.6f, Hex(0xcdeeff));
            break;
        }
        case Roof::GableV: {
            float um = (p.u0 + p.u1) * 0.5f;
            // The same roof turned by a quarter: the ridge runs along v, and the end wall is on
            // the right face with that face's darker shade.
            tiles({P(um, v0, h + rh), P(um, v1, h + rh), P(u1, v1, h), P(u1, v0, h)}, dark);
            tiles({P(u0, v0, h), P(u0, v1, h), P(um, v1, h + rh), P(um, v0, h + rh)}, light);
            std::vector<vec2> gable = {P(p.u0, p.v0, h), P(p.u1, p.v0, h), P(um, p.v0, h + rh - 0.04f)};
            c.Poly(gable, Shade(Hex(p.wall), 0.84f));
            c.Outline(gable, 1.2f, Alpha(Shade(Hex(p.wall), 0.5f), 0.7f));
            vec2 w = P(um, p.v0 - 0.002f, h + rh * 0.35f);
            if (level >= 3) c.Circle(w.x, w.y, 5, Hex(0x5a4636)), c.Circle(w.x, w.y, 3.6f, Hex(0xcdeeff));
            break;
        }
        case Roof::Hip:
        default: {
            // Four triangles meet above the middle. The two at the back come first, as the front
            // ones overlap them when the roof is steep.
            vec2 apex = P((p.u0 + p.u1) * 0.5f, (p.v0 + p.v1) * 0.5f, h + rh);
            tiles({P(u1, v0, h), P(u1, v1, h), apex}, Shade(rc, 0.9f));
            tiles({P(u0, v1, h), P(u1, v1, h), apex}, Shade(rc, 1.12f));
            tiles({P(u0, v0, h), P(u0, v1, h), apex}, light);
            tiles({P(u0, v0, h), P(u1, v0, h), apex}, dark);
            break;
        }
        }
    }

    // ---- cylinders

    void CylBody(const Part& p, float h1, bool hollow) {
        // The radius comes from the u range alone, so a round part needs v1 - v0 equal to u1 - u0
        // if its ground plan is to agree with its shape.
        float cu = (p.u0 + p.u1) * 0.5f, cv = (p.v0 + p.v1) * 0.5f, r = (p.u1 - p.u0) * 0.5f;
        vec2 b = P(cu, cv, p.h0), t = P(cu, cv, h1);
        // A circle on the ground appears half as high as it is wide in this view, hence ry = rx /
        // 2.
        float rx = iso.Rx(r), ry = rx * 0.5f;
        Color wall = Hex(p.wall);
        auto shade = [=](vec2 q) {
            // From 1.06 on the left to 0.72 on the right. The square keeps the left half bright
            // and lets the shade gather at the right edge.
            float f = std::clamp((q.x - (b.x - rx)) / (2 * rx), 0.f, 1.f);
            return Shade(wall, 1.06f - 0.34f * f * f);
        };
        // The body is a rectangle joined with the ellipse at its foot, taken as the smaller of the
        // two distances. Its straight upper end is covered by the ellipse drawn later.
        c.Fill(b.x - rx, t.y - ry, b.x + rx, b.y + ry,
               [=](vec2 q) {
                   float box = std::max(std::abs(q.x - b.x) - rx, std::max(t.y - q.y, q.y - b.y));
                   vec2 e{(q.x - b.x) / rx, (q.y - b.y) / ry};
                   float ell = (glm::length(e) - 1) * ry;
                   return std::min(box, ell);
               },
               shade);
        if (p.stripes)
            for (int i = 0; i < 3; ++i) {
                // The bands start at 18, 48 and 78 percent of the present height, each 12 percent
                // high. At the full 1.72 of case 10 they begin at 0.31, 0.83 and 1.34.
                float ha = p.h0 + (h1 - p.h0) * (0.18f + i * 0.3f), hb = ha + (h1 - p.h0) * 0.12f;
                if (hb > h1) break;
                vec2 a = P(cu, cv, ha), bb = P(cu, cv, hb);
                std::vector<vec2> band;
                // Half a turn with a positive sine follows the front, lower half of the rim from
                // left to right. Coming back along the upper band edge closes the shape, so the
                // band curves around the tower.
                for (int k = 0; k <= 16; ++k) {
                    float ang = 3.14159f * k / 16;
                    band.push_back({a.x - std::cos(ang) * rx, a.y + std::sin(ang) * ry});
                }
                for (int k = 16; k >= 0; --k) {
                    float ang = 3.14159f * k / 16;
                    band.push_back({bb.x - std::cos(ang) * rx, bb.y + std::sin(ang) * ry});
                }
                const vec2* dp = band.data();
                int n = static_cast<int>(band.size());
                Color red = Hex(0xd8453a);
                c.Fill(a.x - rx, bb.y - ry, a.x + rx, a.y + ry, [dp, n](vec2 q) { return SdPolygon(q, dp, n); },
                       [=](vec2 q) {
                           float f = std::clamp((q.x - (b.x - rx)) / (2 * rx), 0.f, 1.f);
                           return Shade(red, 1.06f - 0.34f * f * f);
                       });
            }
        if (p.windows && !hollow) {
            for (int f = 0; f < p.floors; ++f) {
                float fh = (p.h1 - p.h0) / p.floors;
                vec2 q = P(cu, cv, p.h0 + f * fh + fh * 0.5f);
                // Skips a window whose centre is less than 8 pixels below the top, where it would
                // cut through the rim.
                if (q.y < t.y + 8) continue;
                q.x -= rx * 0.3f;
                c.RoundRect(q.x - 5, q.y - 7, 10, 14, 4, Hex(0x5a4636));
                c.RoundRect(q.x - 3.5f, q.y - 5.5f, 7, 11, 3, level >= 3 ? Hex(0xbfe6ff) : Hex(0x3b2f2a));
            }
        }
        // Has to follow the body, the bands and the windows, since it closes the tower's top over
        // them.
        c.Ellipse(t.x, t.y, rx, ry, hollow ? Hex(0x4a3b30) : Shade(wall, 1.1f));
        if (hollow) {
            c.Fill(t.x - rx, t.y - ry, t.x + rx, t.y + ry,
                   [=](vec2 q) {
                       vec2 e{(q.x - t.x) / rx, (q.y - t.y) / ry};
                       // A ring between 0.84 and 1.0 of the rim's radius: 0.92 plus or minus 0.08.
                       return std::abs(glm::length(e) - 0.92f) * ry - 0.08f * ry;
                   },
                   [wall](vec2) { return Shade(wall, 1.1f); });
        }
    }

    void CylRoof(const Part& p) {
        float cu = (p.u0 + p.u1) * 0.5f, cv = (p.v0 + p.v1) * 0.5f, r = (p.u1 - p.u0) * 0.5f;
        vec2 t = P(cu, cv, p.h1);
        // The roof is 12 percent wider than the body, so it overhangs on all sides.
        float rx = iso.Rx(r) * 1.12f, ry = rx * 0.5f;
        Color rc = Hex(p.roofCol);
        if (p.roof == Roof::Cone) {
            float hh = p.roofH * kPpu;
            std::vector<vec2> cone;
            // The front half of the base ellipse plus the tip. The hidden back half of the base is
            // not needed for the outline.
            for (int k = 0; k <= 16; ++k) {
                float ang = 3.14159f * k / 16;
                cone.push_back({t.x - std::cos(ang) * rx, t.y + std::sin(ang) * ry});
            }
            cone.push_back({t.x, t.y - hh});
            const vec2* dp = cone.data();
            int n = static_cast<int>(cone.size());
            c.Fill(t.x - rx, t.y - hh, t.x + rx, t.y + ry, [dp, n](vec2 q) { return SdPolygon(q, dp, n); },
                   [=](vec2 q) {
                       float f = std::clamp((q.x - (t.x - rx)) / (2 * rx), 0.f, 1.f);
                       Color col = Shade(rc, 1.15f - 0.45f * f);
                       // Above the base q.y - t.y is negative, and fmod keeps that sign. Without
                       // the 200 all those rows would count as below 1 and the whole cone would be
                       // darkened. The roofs here are less than 200 pixels high, so the sum stays
                       // positive.
                       if (std::fmod(q.y - t.y + 200, 7.f) < 1.f) col = Shade(col, 0.8f);
                       return col;
                   });
            c.Outline(cone, 1.1f, Alpha(Shade(rc, 0.45f), 0.8f), false);
            c.Circle(t.x, t.y - hh, 2.5f, Hex(0xffd75a));
        } else if (p.roof == Roof::Dome) {
            float hh = p.roofH * kPpu * 0.8f;
            c.Fill(t.x - rx, t.y - hh, t.x + rx, t.y + ry,
                   [=](vec2 q) {
                       // Two half ellipses meet at the height of the rim: a tall one above it and
                       // the flat front of the base below it.
                       vec2 e{(q.x - t.x) / rx, (q.y - t.y) / (q.y < t.y ? hh : ry)};
                       return (glm::length(e) - 1) * std::min(rx, ry);
                   },
                   [=](vec2 q) {
                       // The shade grows with the distance from a bright spot up and to the left,
                       // so the light agrees with that on the walls.
                       float d = glm::length((q - vec2(t.x - rx * 0.35f, t.y - hh * 0.55f)) / vec2(rx, hh));
                       return Shade(rc, 1.08f - 0.35f * std::clamp(d, 0.f, 1.3f));
                   });
            // the telescope slit
            c.Poly({{t.x - 4, t.y + ry * 0.3f}, {t.x + 6, t.y + ry * 0.3f}, {t.x + 3, t.y - hh + 4}, {t.x - 2, t.y - hh + 4}},
                   Hex(0x2e3550));
            c.Line({t.x + 1, t.y - hh * 0.5f}, {t.x + 18, t.y - hh - 6}, 5, Hex(0x8a93a8));
            c.Line({t.x + 1, t.y - hh * 0.5f}, {t.x + 18, t.y - hh - 6}, 2, Hex(0xc9d1de));
        } else {
            // For the remaining roofs a plain disc. In case 10 it is the platform that the lantern
            // stands on.
            c.Ellipse(t.x, t.y, rx, ry, Shade(rc, 1.0f));
        }
    }

    // ---- building site props

    void Scaffold(const Part& p, float h) {
        Color pole = Hex(0x9aa3ad), board = Hex(0xc89a5c);
        // The scaffold stands 0.07 steps off the walls and covers the two faces that can be seen.
        // The first loop already sets the shared front corner, so the second one leaves it out.
        float o = 0.07f;
        auto poleAt = [&](float u, float v) {
            vec2 a = P(u, v, 0), b = P(u, v, h);
            c.Line(a, b, 2.4f, pole);
        };
        float um = (p.u0 + p.u1) * 0.5f, vm = (p.v0 + p.v1) * 0.5f;
        // front left face
        for (float v : {p.v0 - o, vm, p.v1 + o}) poleAt(p.u0 - o, v);
        for (float u : {um, p.u1 + o}) poleAt(u, p.v0 - o);
        // A deck at every 0.3 of height below the top. At level 1, with 0.8, that makes decks at
        // 0.3 and 0.6. The boards are laid on the left face only.
        for (float hh = 0.3f; hh < h; hh += 0.3f) {
            c.Line(P(p.u0 - o, p.v0 - o, hh), P(p.u0 - o, p.v1 + o, hh), 1.8f, pole);
            c.Line(P(p.u0 - o, p.v0 - o, hh), P(p.u1 + o, p.v0 - o, hh), 1.8f, pole);
            c.Poly({P(p.u0 - o - 0.06f, p.v0 - o, hh), P(p.u0 - o - 0.06f, p.v1 + o, hh), P(p.u0 - o, p.v1 + o, hh),
                    P(p.u0 - o, p.v0 - o, hh)},
                   board);
        }
        c.Line(P(p.u0 - o, p.v0 - o, 0), P(p.u0 - o, vm, std::min(h, 0.6f)), 1.5f, pole);
        c.Line(P(p.u0 - o, vm, 0), P(p.u0 - o, p.v1 + o, std::min(h, 0.6f)), 1.5f, pole);
    }

    void BrickPile(float u, float v) {
        for (int r = 0; r < 3; ++r)
            for (int i = 0; i < 3 - r; ++i) {
                // Rows of three, two and one brick. Each row is moved by 0.05, half a brick, so it
                // rests on the joints of the row below.
                float a = u + i * 0.1f + r * 0.05f, hh = r * 0.05f;
                std::vector<vec2> top = {P(a, v, hh + 0.05f), P(a + 0.09f, v, hh + 0.05f), P(a + 0.09f, v + 0.12f, hh + 0.05f),
                                         P(a, v + 0.12f, hh + 0.05f)};
                c.Poly({P(a, v, hh), P(a + 0.09f, v, hh), P(a + 0.09f, v, hh + 0.05f), P(a, v, hh + 0.05f)}, Hex(0xa8452e));
                c.Poly({P(a, v, hh), P(a, v + 0.12f, hh), P(a, v + 0.12f, hh + 0.05f), P(a, v, hh + 0.05f)}, Hex(0xc85a3c));
                c.Poly(top, Hex(0xd9734f));
            }
    }

    void Planks(float u, float v) {
        // Each plank lies 0.03 higher and 0.02 further back than the one before, so the later ones
        // are drawn on top.
        for (int i = 0; i < 3; ++i) {
            float hh = i * 0.03f;
            c.Poly({P(u, v + i * 0.02f, hh), P(u + 0.5f, v + i * 0.02f, hh), P(u + 0.5f, v + 0.1f + i * 0.02f, hh + 0.03f),
                    P(u, v + 0.1f + i * 0.02f, hh + 0.03f)},
                   i % 2 ? Hex(0xd8aa6a) : Hex(0xc99a5a));
        }
    }

    // a little yellow digger parked on the site
    void Digger(float u, float v) {
        vec2 g = P(u, v);
        c.Ellipse(g.x + 4, g.y + 1, 26, 8, Color(0, 0, 0, 0.28f), 4);
        // The digger's boxes reuse BoxWalls, which draws no top, so each one is closed with a
        // diamond afterwards. They are copied from one another and keep windows off, as tiny walls
        // would otherwise get windows.
        Part tracks;
        tracks.u0 = u - 0.16f, tracks.u1 = u + 0.16f, tracks.v0 = v - 0.12f, tracks.v1 = v + 0.12f, tracks.h1 = 0.07f;
        tracks.wall = 0x3d3d45, tracks.windows = false;
        BoxWalls(tracks, tracks.h1, false, false, false);
        c.Poly(Diamond(tracks.u0, tracks.u1, tracks.v0, tracks.v1, tracks.h1), Hex(0x55555e));
        Part body = tracks;
        body.u0 = u - 0.12f, body.u1 = u + 0.12f, body.v0 = v - 0.09f, body.v1 = v + 0.09f, body.h0 = 0.07f, body.h1 = 0.17f;
        body.wall = 0xf2b21e;
        BoxWalls(body, body.h1, false, false, false);
        c.Poly(Diamond(body.u0, body.u1, body.v0, body.v1, body.h1), Hex(0xffcc3a));
        Part cab = body;
        // Each box starts at the height where the one below ends: 0.07, 0.17, 0.3. The cab keeps
        // the body's yellow through the copy.
        cab.u0 = u, cab.u1 = u + 0.1f, cab.v0 = v - 0.07f, cab.v1 = v + 0.05f, cab.h0 = 0.17f, cab.h1 = 0.3f;
        BoxWalls(cab, cab.h1, false, false, false);
        c.Poly(Diamond(cab.u0, cab.u1, cab.v0, cab.v1, cab.h1), Hex(0xffcc3a));
        c.Poly({P(cab.u0 - 0.002f, cab.v0 + 0.02f, 0.2f), P(cab.u0 - 0.002f, cab.v1 - 0.02f, 0.2f), P(cab.u0 - 0.002f, cab.v1 - 0.02f, 0.28f),
                P(cab.u0 - 0.002f, cab.v0 + 0.02f, 0.28f)},
               Hex(0x9fd8f5));
        // the arm and its bucket, reaching forward
        vec2 a = P(u - 0.06f, v, 0.2f), b = P(u - 0.3f, v - 0.05f, 0.38f), e = P(u - 0.42f, v - 0.06f, 0.1f);
        c.Line(a, b, 5, Hex(0xd99a12));
        c.Line(b, e, 4, Hex(0xd99a12));
        c.Poly({e + vec2(-7, -3), e + vec2(5, -5), e + vec2(3, 5), e + vec2(-6, 4)}, Hex(0x55555e));
    }

    void Cone(float u, float v) {
        vec2 q = P(u, v);
        c.Ellipse(q.x, q.y, 7, 3, Hex(0xe65a2a));
        c.Poly({{q.x - 5, q.y}, {q.x + 5, q.y}, {q.x, q.y - 16}}, Hex(0xff7a3a));
        c.Line({q.x - 3.5f, q.y - 6}, {q.x + 3.5f, q.y - 6}, 2.4f, Hex(0xffffff));
    }

    void Ladder(const Part& p) {
        // The foot stands 0.25 steps from the wall and the top leans on it at 95 percent of its
        // height. The second rail is the first one moved by a fixed number of pixels.
        vec2 a = P(p.u0 - 0.25f, p.v1 - 0.2f, 0), b = P(p.u0 - 0.02f, p.v1 - 0.2f, p.h1 * 0.95f);
        vec2 off{6, 3};
        c.Line(a, b, 2, Hex(0xb07a40));
        c.Line(a + off, b + off, 2, Hex(0xb07a40));
        for (int i = 1; i < 8; ++i) {
            vec2 q = a + (b - a) * (i / 8.f);
            c.Line(q, q + off, 1.6f, Hex(0xc8945a));
        }
    }

    // ---- the finished building's own character

    void Awning(bool leftFace, float plane, float s0, float s1, float h, Color a, Color b, int stripes = 6) {
        float out = 0.2f;
        for (int i = 0; i < stripes; ++i) {
            // Each stripe is a strip of its own that slopes from 0.12 above the given height down
            // to 0.04 below it, 0.2 steps in front of the wall.
            float t0 = s0 + (s1 - s0) * i / stripes, t1 = s0 + (s1 - s0) * (i + 1) / stripes;
            std::vector<vec2> q;
            if (leftFace) q = {P(plane, t0, h + 0.12f), P(plane, t1, h + 0.12f), P(plane - out, t1, h - 0.04f), P(plane - out, t0, h - 0.04f)};
            else q = {P(t0, plane, h + 0.12f), P(t1, plane, h + 0.12f), P(t1, plane - out, h - 0.04f), P(t0, plane - out, h - 0.04f)};
            c.Poly(q, Shade(i % 2 ? b : a, leftFace ? 1.f : 0.88f));
            // Points 2 and 3 are the outer lower corners. A disc half as wide as the stripe, set
            // on their middle, gives the scalloped edge.
            vec2 m = (q[2] + q[3]) * 0.5f;
            c.Circle(m.x, m.y + 1, glm::length(q[2] - q[3]) * 0.5f, Shade(i % 2 ? b : a, leftFace ? 0.95f : 0.82f));
        }
    }

    void CafeTable(float u, float v, unsigned umbrella) {
        // The foot of the table and of the umbrella's pole. The chairs are drawn last and hide
        // nothing of the pole, as they stand to its sides.
        vec2 q = P(u, v);
        c.Ellipse(q.x + 3, q.y + 1, 12, 4, Color(0, 0, 0, 0.25f), 3);
        c.Line(q, q + vec2(0, -12), 2, Hex(0x6e4427));
        c.Ellipse(q.x, q.y - 12, 9, 4, Hex(0xffffff));
        c.Ellipse(q.x - 3, q.y - 14, 2.5f, 1.6f, Hex(0xd8874a));
        c.Ellipse(q.x + 3, q.y - 13, 2.5f, 1.6f, Hex(0xd8874a));
        c.Line(q + vec2(0, -12), q + vec2(0, -34), 1.6f, Hex(0x8a8a8a));
        c.Poly({{q.x - 16, q.y - 28}, {q.x + 16, q.y - 28}, {q.x, q.y - 40}}, Hex(umbrella));
        c.Poly({{q.x - 5, q.y - 28}, {q.x + 5, q.y - 28}, {q.x, q.y - 40}}, Hex(0xffffff));
        c.Circle(q.x - 12, q.y - 14, 4, Hex(0xe0b07a));  // chairs
        c.Circle(q.x + 12, q.y - 14, 4, Hex(0xe0b07a));
    }

    void Stall(float u, float v, Color a) {
        Part s;
        s.u0 = u, s.u1 = u + 0.32f, s.v0 = v, s.v1 = v + 0.22f, s.h1 = 0.16f, s.wall = 0x9a6a3a, s.windows = false;
        BoxWalls(s, s.h1, true, true, false);
        c.Poly(Diamond(s.u0, s.u1, s.v0, s.v1, s.h1), Hex(0xe8f6ff));
        for (int i = 0; i < 3; ++i) {
            vec2 f = P(u + 0.07f + i * 0.09f, v + 0.1f, s.h1 + 0.01f);
            c.Ellipse(f.x, f.y, 6, 2.4f, i == 1 ? Hex(0xf08a5a) : Hex(0x7fb8d8));
        }
        // Posts are drawn at the front only. The roof slopes from 0.34 in front to 0.44 at the
        // back, so it would hide the rear posts for the most part.
        for (float pu : {u, u + 0.32f}) c.Line(P(pu, v, 0), P(pu, v, 0.38f), 1.8f, Hex(0x8a5a34));
        c.Poly({P(u - 0.03f, v - 0.06f, 0.34f), P(u + 0.35f, v - 0.06f, 0.34f), P(u + 0.35f, v + 0.24f, 0.44f), P(u - 0.03f, v + 0.24f, 0.44f)},
               a);
        for (int i = 0; i < 4; ++i) {
            float t0 = u - 0.03f + 0.095f * i;
            if (i % 2)
                c.Poly({P(t0, v - 0.06f, 0.34f), P(t0 + 0.095f, v - 0.06f, 0.34f), P(t0 + 0.095f, v + 0.24f, 0.44f), P(t0, v + 0.24f, 0.44f)},
                       Hex(0xffffff));
        }
    }

    void Columns(const Part& p, int n) {
        for (int i = 0; i < n; ++i) {
            // n has to be at least 2, because n - 1 divides. The first and last column stand 0.08
            // from the ends: with n = 3 on the wall from -0.55 to 0.62 they come to -0.47, 0.035
            // and 0.54.
            float s = p.v0 + 0.08f + (p.v1 - p.v0 - 0.16f) * i / (n - 1);
            vec2 a = P(p.u0 - 0.1f, s, 0), b = P(p.u0 - 0.1f, s, p.h1 * 0.62f);
            c.Line(a, b, 7, Hex(0xd9d2c4));
            c.Line(a + vec2(-1.5f, 0), b + vec2(-1.5f, 0), 3, Hex(0xfaf7f0));
        }
        c.Poly({P(p.u0 - 0.16f, p.v0, p.h1 * 0.62f), P(p.u0 - 0.16f, p.v1, p.h1 * 0.62f), P(p.u0, p.v1, p.h1 * 0.62f + 0.05f),
                P(p.u0, p.v0, p.h1 * 0.62f + 0.05f)},
               Hex(0xf4efe4));
        c.Poly({P(p.u0 - 0.18f, p.v0 - 0.04f, 0), P(p.u0 - 0.18f, p.v1 + 0.04f, 0), P(p.u0 - 0.18f, p.v1 + 0.04f, 0.05f),
                P(p.u0 - 0.18f, p.v0 - 0.04f, 0.05f)},
               Hex(0xcfc8b8));
    }

    void FaceSign(bool leftFace, float plane, float s, float h, float size) {
        // The plate is not slanted with the wall but faces the viewer, so only its centre is taken
        // from the wall.
        vec2 q = leftFace ? P(plane - 0.01f, s, h) : P(s, plane - 0.01f, h);
        Plate(c, id, q.x, q.y, size, style.accent2);
    }

    void FlagPole(vec2 base, float hgt) {
        c.Line(base, base + vec2(0, -hgt), 2, Hex(0x8a8a8a));
        c.Circle(base.x, base.y - hgt, 2.2f, Hex(0xffd75a));
        // Pole and knob are painted into the picture, while the cloth is a moving part with the
        // building's accent colour as its tint. The phase depends on the id, so it differs between
        // buildings.
        AddLife(TownArt::LifeKind::Flag, base + vec2(1, -hgt + 3), id * 0.7f, style.accent);
    }

    void Finish() {
        // The part that signs and awnings hang on. It is the first one, except where StyleFor
        // lists the main house last, as for ids 6 and 10. Case 12 looks up its parts itself and
        // does not use it.
        const Part& m = style.parts.size() > 1 && id != 10 && id != 6 && id != 12 ? style.parts[0] : style.parts.back();
        float vm = (m.v0 + m.v1) * 0.5f, um = (m.u0 + m.u1) * 0.5f;
        switch (id) {
        case 1:
            Awning(true, m.u0, m.v0 + 0.05f, m.v1 - 0.05f, 0.42f, Hex(0xe0483e), Hex(0xffffff));
            CafeTable(-0.72f, -0.45f, 0xe0483e);
            CafeTable(-0.3f, -0.72f, 0x3fa0d8);
            FaceSign(false, m.v0, um, 0.66f, 13);
            // The chimney's centre and a point 0.03 above its top, copied from StyleFor: 0.25 to
            // 0.42, 0.05 to 0.22, top 1.45. A chimney that moves there has to be followed here.
            AddLife(TownArt::LifeKind::Smoke, P(0.33f, 0.13f, 1.48f), 0.f);
            break;
        case 2:
            Stall(-0.78f, -0.12f, Hex(0x2f78c4));
            Stall(-0.35f, -0.8f, Hex(0x3fae8a));
            FaceSign(true, m.u0, vm, 0.42f, 13);
            // The pole stands at the right end of the ridge, which lies at wall height plus roof
            // height.
            FlagPole(P(m.u1, vm, m.h1 + m.roofH), 40);
            break;
        case 3:
            Awning(false, m.v0, m.u0 + 0.05f, m.u1 - 0.05f, 0.4f, Hex(0x9c5a33), Hex(0xfff1d6));
            FaceSign(true, m.u0, vm - 0.2f, 0.62f, 13);
            for (int i = 0; i < 2; ++i) {
                vec2 q = P(-0.74f + i * 0.2f, -0.7f + i * 0.08f);
                c.Ellipse(q.x, q.y - 5, 9, 6, Hex(0x9a6a3a));
                c.Ellipse(q.x, q.y - 9, 7, 3.5f, Hex(0xe0a050));
            }
            AddLife(TownArt::LifeKind::Smoke, P(0.19f, 0.39f, 1.53f), 0.4f);
            break;
        case 4:
            Columns(m, 4);
            FaceSign(false, m.v0, um, 0.7f, 13);
            for (float v : {m.v0 - 0.15f, m.v1 + 0.05f}) {
                vec2 q = P(m.u0 - 0.3f, v);
                c.Line(q, q + vec2(0, -34), 2, Hex(0x3d3d45));
                c.Circle(q.x, q.y - 36, 4.5f, Hex(0xfff2b0));
                // A glow over each painted lamp, with its place along v used as the phase so that
                // the two are not in step.
                AddLife(TownArt::LifeKind::Glow, q + vec2(0, -36), v, 0xffe9a0);
            }
            break;
        case 5: {
            FaceSign(true, m.u0, vm + 0.22f, 0.7f, 13);
            vec2 q = P(-0.78f, -0.62f);
            c.Ellipse(q.x + 3, q.y, 8, 3, Color(0, 0, 0, 0.25f), 2);
            c.RoundRect(q.x - 6, q.y - 24, 12, 24, 5, Hex(0xd8453a));
            c.Rect(q.x - 4, q.y - 17, 8, 2, Hex(0x3d3d45));
            Awning(false, m.v0, m.u0 + 0.1f, m.u1 - 0.1f, 0.42f, Hex(0x2f6fb8), Hex(0xfff6e0), 5);
            FlagPole(P((m.u0 + m.u1) * 0.5f, m.v1 - 0.1f, m.h1 + m.roofH), 36);
            break;
        }
        case 6: {
            // The house is part 1 in this style, since the tower is listed first.
            const Part& b = style.parts[1];
            Awning(true, b.u0, b.v0 + 0.05f, b.v1 - 0.05f, 0.4f, Hex(0xff6f9f), Hex(0xfff3a0));
            FaceSign(false, b.v0, (b.u0 + b.u1) * 0.5f, 0.66f, 13);
            for (int i = 0; i < 3; ++i) {
                vec2 q = P(-0.76f + i * 0.1f, -0.7f + i * 0.14f);
                static const unsigned yc[3] = {0x5fb8e6, 0xffd84a, 0x8fd466};
                c.Circle(q.x, q.y - 6, 6, Hex(yc[i]));
                c.Line(q + vec2(-5, -8), q + vec2(5, -4), 1, Hex(0xffffff));
            }
            AddLife(TownArt::LifeKind::Balloon, P(-0.7f, -0.2f, 0.3f), 0.f, 0xff5a7a);
            AddLife(TownArt::LifeKind::Balloon, P(-0.55f, -0.55f, 0.35f), 1.3f, 0x5fb8e6);
            // Above the tower's tip: its centre is (0.41, 0.33), and the wall and the roof
            // together end at 1.18 + 0.5 = 1.68.
            AddLife(TownArt::LifeKind::Spin, P(0.41f, 0.33f, 1.85f), 0.f);
            break;
        }
        case 7: {
            const Part& t = style.parts[1];
            // The dials sit 0.32 below the top of the tower's walls, at 1.75 - 0.32 = 1.43, on
            // both visible faces.
            float th = t.h1 - 0.32f;
            for (int side = 0; side < 2; ++side) {
                vec2 q = side == 0 ? P(t.u0 - 0.01f, 0, th) : P(0, t.v0 - 0.01f, th);
                c.Ellipse(q.x, q.y, 15, 17, Hex(0xc9a040));
                c.Ellipse(q.x, q.y, 12.5f, 14.5f, Hex(0xfffaee));
                for (int k = 0; k < 12; ++k) {
                    // Twelve marks, one for every 30 degrees (0.5236 rad). They follow an ellipse
                    // that is a little higher than wide, like the dial.
                    float a = k * 0.5236f;
                    c.Circle(q.x + std::cos(a) * 10, q.y + std::sin(a) * 11.5f, 1, Hex(0x5a4636));
                }
                // The hands of the left dial are a moving part and therefore not painted. The
                // right dial gets fixed hands instead.
                if (side == 0) AddLife(TownArt::LifeKind::Spin, q, 0.f, 0x3d2f25);
                else {
                    c.Line(q, q + vec2(0, -9), 2, Hex(0x3d2f25));
                    c.Line(q, q + vec2(6, 2), 2, Hex(0x3d2f25));
                }
            }
            FlagPole(P(0, 0, t.h1 + t.roofH), 30);
            Bush(c, P(-0.76f, -0.3f).x, P(-0.76f, -0.3f).y, 0.7f, 0x7cc655, 0x4f9a3a, true);
            AddLife(TownArt::LifeKind::Glow, P(0, 0, t.h1 + 0.05f), 0.3f, 0xfff2b0);
            break;
        }
        case 8: {
            // rails and the little train on the front right
            for (float off : {-0.74f, -0.62f}) c.Line(P(-kHalf, off), P(kHalf, off), 2, Hex(0x7a7a80));
            for (int i = 0; i < 9; ++i) {
                float u = -0.78f + i * 0.19f;
                c.Line(P(u, -0.78f), P(u, -0.58f), 3, Hex(0x8a5a34));
            }
            // The train is made of plain boxes like the digger. It stands at v = -0.68, midway
            // between the rails at -0.74 and -0.62.
            float u0 = -0.45f, vv = -0.68f;
            Part loco;
            loco.u0 = u0, loco.u1 = u0 + 0.42f, loco.v0 = vv - 0.08f, loco.v1 = vv + 0.08f, loco.h0 = 0.04f, loco.h1 = 0.2f;
            loco.wall = 0xd23c3c, loco.windows = false;
            BoxWalls(loco, loco.h1, true, true, false);
            c.Poly(Diamond(loco.u0, loco.u1, loco.v0, loco.v1, loco.h1), Hex(0xe85a4a));
            Part cab = loco;
            // The cab is the rear part of the same box, made higher. It keeps the engine's u1, v0,
            // v1 and h0.
            cab.u0 = u0 + 0.26f, cab.h1 = 0.34f, cab.wall = 0x3a66a8;
            BoxWalls(cab, cab.h1, true, true, false);
            c.Poly(Diamond(cab.u0 - 0.02f, cab.u1 + 0.02f, cab.v0 - 0.02f, cab.v1 + 0.02f, cab.h1), Hex(0x2a4a80));
            vec2 st = P(u0 + 0.08f, vv, 0.2f);
            c.Rect(st.x - 3, st.y - 12, 6, 12, Hex(0x333338));
            for (float wu : {u0 + 0.08f, u0 + 0.3f}) {
                vec2 w = P(wu, vv - 0.08f, 0.05f);
                c.Circle(w.x, w.y, 5, Hex(0x333338));
                c.Circle(w.x, w.y, 2, Hex(0xc9a040));
            }
            // Two pixels above the mouth of the funnel, which is 12 pixels high.
            AddLife(TownArt::LifeKind::Smoke, st + vec2(0, -14), 0.2f);
            // station clock on the gable
            vec2 ck = P(0, -0.37f, 1.0f);
            c.Circle(ck.x, ck.y, 9, Hex(0xfffaee));
            c.Line(ck, ck + vec2(0, -6), 1.5f, Hex(0x3d2f25));
            c.Line(ck, ck + vec2(4, 1), 1.5f, Hex(0x3d2f25));
            break;
        }
        case 9:
            Columns(m, 3);
            FaceSign(false, m.v0, um, 1.08f, 14);
            for (int i = 0; i < 7; ++i) {
                vec2 q = P(m.u0 - 0.17f, m.v0 + 0.06f + (m.v1 - m.v0 - 0.12f) * i / 6, m.h1 * 0.62f + 0.03f);
                c.Circle(q.x, q.y, 2.6f, Hex(0xfff2b0));
                // Seven bulbs are painted, but only numbers 0, 2, 4 and 6 glow, each with a later
                // phase than the one before.
                if (i % 2 == 0) AddLife(TownArt::LifeKind::Glow, q, i * 0.4f, 0xffe27a);
            }
            FlagPole(P((m.u0 + m.u1) * 0.5f, m.v0 + 0.05f, m.h1 + m.roofH), 34);
            break;
        case 10: {
            // Part 1 is the lantern. The beam and the glow share the middle of its glass, so they
            // seem to come from one lamp.
            const Part& t = style.parts[1];
            vec2 lamp = P((t.u0 + t.u1) * 0.5f, (t.v0 + t.v1) * 0.5f, (t.h0 + t.h1) * 0.5f);
            // the lamp behind the glass and the window bars
            c.Circle(lamp.x, lamp.y, 7, Hex(0xffffff));
            for (float dx : {-12.f, -4.f, 4.f, 12.f}) c.Line({lamp.x + dx, lamp.y - 12}, {lamp.x + dx, lamp.y + 14}, 1.6f, Hex(0x3d3d45));
            AddLife(TownArt::LifeKind::Beam, lamp, 0.f, 0xfff2a0);
            AddLife(TownArt::LifeKind::Glow, lamp, 0.f, 0xfff2a0);
            FaceSign(true, style.parts[2].u0, 0.05f, 0.3f, 11);
            Bush(c, P(-0.75f, 0.45f).x, P(-0.75f, 0.45f).y, 0.7f, 0x7cc655, 0x4f9a3a, true);
            break;
        }
        case 11: {
            FaceSign(true, m.u0, vm, 0.38f, 12);
            for (int i = 0; i < 3; ++i) AddLife(TownArt::LifeKind::Glow, P(-0.5f + i * 0.45f, 0.4f - i * 0.3f, 1.45f + (i % 2) * 0.2f), i * 0.9f, 0xfff6c0);
            vec2 q = P(-0.75f, -0.7f);
            c.Line(q, q + vec2(-6, -20), 2, Hex(0x6e6e78));
            c.Line(q, q + vec2(6, -20), 2, Hex(0x6e6e78));
            c.Line(q + vec2(-6, -22), q + vec2(10, -34), 5, Hex(0x5b4fa8));
            break;
        }
        default: {
            // The round parts are the four corner towers, and each one gets a flag on the tip of
            // its roof.
            for (auto& t : style.parts)
                if (t.cyl) FlagPole(P((t.u0 + t.u1) * 0.5f, (t.v0 + t.v1) * 0.5f, t.h1 + t.roofH), 22);
            // Index 2 is the outer wall and index 1 the keep, as listed in StyleFor. The banners
            // use both front faces of the wall.
            const Part& w = style.parts[2];
            for (float s : {-0.35f, 0.35f}) {
                std::vector<vec2> ban = {P(w.u0 - 0.01f, s - 0.07f, 0.46f), P(w.u0 - 0.01f, s + 0.07f, 0.46f),
                                         P(w.u0 - 0.01f, s + 0.07f, 0.18f), P(w.u0 - 0.01f, s, 0.12f), P(w.u0 - 0.01f, s - 0.07f, 0.18f)};
                c.Poly(ban, Hex(0xd8453a));
            }
            for (float s : {-0.3f, 0.3f}) {
                std::vector<vec2> ban = {P(s - 0.07f, w.v0 - 0.01f, 0.46f), P(s + 0.07f, w.v0 - 0.01f, 0.46f),
                                         P(s + 0.07f, w.v0 - 0.01f, 0.18f), P(s, w.v0 - 0.01f, 0.12f), P(s - 0.07f, w.v0 - 0.01f, 0.18f)};
                c.Poly(ban, Hex(0x3a66a8));
                c.Line(P(s - 0.07f, w.v0 - 0.01f, 0.4f), P(s + 0.07f, w.v0 - 0.01f, 0.4f), 2.5f, Hex(0xf2c14a));
            }
            // gold along the battlements and the royal crest on the keep
            c.Line(P(w.u0 - 0.01f, w.v0 + 0.22f, w.h1), P(w.u0 - 0.01f, w.v1 - 0.22f, w.h1), 3, Hex(0xf2c14a));
            c.Line(P(w.u0 + 0.22f, w.v0 - 0.01f, w.h1), P(w.u1 - 0.22f, w.v0 - 0.01f, w.h1), 3, Hex(0xd8a93a));
            const Part& keep = style.parts[1];
            FaceSign(true, keep.u0, 0, keep.h1 - 0.3f, 16);
            FaceSign(false, keep.v0, 0, keep.h1 - 0.3f, 12);
            for (float s : {-0.2f, 0.2f}) {
                vec2 q = P(w.u0 - 0.12f, s);
                c.Ellipse(q.x + 3, q.y, 10, 3.5f, Color(0, 0, 0, 0.25f), 3);
                c.Circle(q.x, q.y - 9, 8, Hex(0x3f8a34));
                c.Circle(q.x - 2, q.y - 11, 5, Hex(0x5fae48));
                c.Circle(q.x, q.y - 20, 5, Hex(0x3f8a34));
            }
            break;
        }
        }
    }

    // Draws the whole picture. Level 0 is an empty lot with a sign, 1 the foundations, 2 open
    // walls inside a scaffold, 3 the closed building with a ladder, and 4 the finished one with
    // its lawn and details.
    void Run() {
        bool finished = level == 4;
        Lot(finished);
        if (level <= 2) Fence(true, Hex(0xd9b27a));
        if (level >= 1) Shadow();
        // back to front
        std::vector<const Part*> order;
        // Pointers are sorted, not the parts, because Finish later finds the parts by their index
        // in the style.
        for (auto& p : style.parts) order.push_back(&p);
        std::stable_sort(order.begin(), order.end(), [](const Part* a, const Part* b) {
            // The sum is twice the centre's u + v, which grows away from the viewer, so the
            // largest goes first. Sums within 0.01 count as equal depth and the lower part comes
            // first: in case 10 the tower and its lantern both have 1.0, and h0 puts the lantern
            // on top.
            float da = a->u0 + a->u1 + a->v0 + a->v1, db = b->u0 + b->u1 + b->v0 + b->v1;
            if (std::abs(da - db) > 0.01f) return da > db;
            return a->h0 < b->h0;
        });
        if (level == 0) {
            SignPost(-0.5f, -0.5f, true);
        } else if (level == 1) {
            for (auto* p : order) {
                if (p->h0 > 0) continue;
                Part slab = *p;
                // The foundation is the part itself, cut to a height of 0.08, grey and without
                // windows. That keeps the ground plan equal to that of the later levels.
                slab.h1 = 0.08f;
                slab.wall = 0xb9b6ae, slab.windows = false;
                if (slab.cyl) CylBody(slab, slab.h1, false);
                else {
                    BoxWalls(slab, slab.h1, false, false, false);
                    c.Poly(Diamond(slab.u0, slab.u1, slab.v0, slab.v1, slab.h1), Hex(0xd8d5cc));
                    // Five bars stick out along the back edge, at 15 to 83 percent of its width.
                    for (int i = 0; i < 5; ++i) {
                        vec2 q = P(slab.u0 + (slab.u1 - slab.u0) * (0.15f + 0.17f * i), slab.v1 - 0.08f, slab.h1);
                        c.Line(q, q + vec2(0, -14), 1.8f, Hex(0x8a5a3a));
                    }
                }
            }
            Scaffold(*order.back(), 0.8f);
            BrickPile(-0.78f, 0.25f);
            Planks(-0.2f, -0.8f);
            Digger(0.55f, -0.62f);
            Cone(-0.72f, -0.72f);
        } else {
            for (auto* p : order) {
                if (level == 2 && p->h0 > 0) continue;
                // At level 2 the walls reach 78 percent of their height. Parts above the ground
                // have been skipped by then.
                float h1 = level == 2 ? p->h0 + (p->h1 - p->h0) * 0.78f : p->h1;
                if (p->cyl) {
                    CylBody(*p, h1, level == 2);
                    // Each part gets its roof before the next nearer part is drawn. Painting all
                    // roofs at the end would put a far roof over a near wall.
                    if (level >= 3) CylRoof(*p);
                } else {
                    BoxWalls(*p, h1, level >= 3, finished, level == 2);
                    if (level >= 3) BoxRoof(*p);
                }
            }
            if (level == 2) {
                Scaffold(*order.back(), 0.9f);
                Planks(-0.25f, -0.82f);
                Cone(-0.75f, -0.7f);
            } else if (level == 3) {
                Ladder(*order.back());
                Planks(-0.3f, -0.84f);
            } else {
                // The details come after all parts, as they stand in front of the walls or on the
                // roofs.
                Finish();
            }
        }
        if (level <= 2) Fence(false, Hex(0xe2be86));
    }
};

// A look's place in the atlas now, its painting as a job. With `lifeNow` the look's
// moving parts are found now (the same pen on a canvas of no pixels) and the job only paints.
void PaintLook(Atlas& atlas, int id, int level, TownArt::Look& out, std::vector<std::function<void()>>& jobs,
               bool lifeNow = false) {
    // The first two levels have nothing tall, so 90 pixels above the centre do. Later levels take
    // the height from the style. The 70 pixels below the centre hold the front half of the lot.
    int top = level <= 1 ? 90 : StyleFor(id).top, w = 250, h = top + 70;
    // The place in the atlas is taken here, on the calling thread, so the sprite exists at once
    // and the jobs write to rectangles of their own.
    Canvas c = atlas.Add(w, h, {125.f, static_cast<float>(top)}, out.body,
                         "Building" + std::to_string(id) + "_Level" + std::to_string(level));
    if (lifeNow) {
        // A texture without pixels and a canvas of size zero. Running the whole painter on it
        // leaves nothing behind but the list of moving parts. The origin is the same as in the
        // real run, so the offsets agree.
        static engine::Texture none(0, 0);
        Canvas nothing(none, 0, 0, 0, 0);
        Style style = StyleFor(id);
        Painter p{nothing, Iso{nothing, {125.f, static_cast<float>(top)}}, id, style, level, &out.life};
        p.Run();
    }
    // The canvas is copied into the job, and it is mutable because the Painter needs a canvas it
    // can change. The look is captured by reference, so the TownArt that holds it must not move or
    // go away before the job has run.
    jobs.push_back([c, id, level, top, &out, lifeNow]() mutable {
        Style style = StyleFor(id);
        // When the moving parts are known already the job gets null. Otherwise each would be
        // listed twice, and a background thread would write to a list the game may be reading.
        Painter p{c, Iso{c, {125.f, static_cast<float>(top)}}, id, style, level, lifeNow ? nullptr : &out.life};
        p.Run();
    });
}

// Where a tree may stand: grass away from streets, plots, water and fields.
bool OpenGround(const TownMapLayout& L, const Ground& g, vec2 w) {
    using namespace town_grid;
    vec2 iso = WorldToIso(w);
    float du, dv;
    g.StreetDist(iso.x, iso.y, du, dv);
    // The checks go from streets to town square, river, pond, fields and map border, each with a
    // small margin so that a crown does not hang over what its trunk avoids.
    if (std::min(du, dv) < kWalkHalf + 0.2f) return false;
    if (std::abs(iso.x) < kTownHalf + 0.1f && std::abs(iso.y) < kTownHalf + 0.1f) return false;
    if (std::abs(w.y - g.riverY(w.x)) < g.riverHalf(w.x) + 0.22f) return false;
    // The pond's ellipse from Ground::At, enlarged to 1.35 times its radii.
    if (glm::length(vec2((w.x + 3.3f) / 1.05f, (w.y + 5.0f) / 0.55f)) < 1.35f) return false;
    if (iso.x < -kTownHalf - 0.1f && iso.y < -kTownHalf - 0.1f && iso.y > -kFieldsEnd - 0.3f) return false;
    // At the upper border the foot may stand up to 0.3 units above the map's edge, which matches
    // the range the candidates are drawn from in PlaceProps.
    return w.x > L.min.x + 0.1f && w.x < L.max.x - 0.1f && w.y > L.min.y + 0.05f && w.y < L.max.y + 0.3f;
}

void PlaceProps(const TownMapLayout& L, TownArt& art) {
    // This Ground is not prepared. Placing props asks only for distances and the river's shape,
    // which need no grids.
    Ground g(L);
    // trees: dense at the map's edge, thinning towards the town
    uint32_t n = 0;
    // Up to 2600 candidates are tried until 170 have been placed. Each candidate depends on its
    // index alone, so the wood is the same in each run.
    for (int i = 0; i < 2600 && n < 170; ++i) {
        vec2 w{L.min.x + Hash01(i, 1, 90) * (L.max.x - L.min.x), L.min.y + Hash01(i, 2, 90) * (L.max.y - L.min.y + 0.3f)};
        if (!OpenGround(L, g, w)) continue;
        float edge = std::min(std::min(w.x - L.min.x, L.max.x - w.x), std::min(w.y - L.min.y, L.max.y - w.y));
        // The chance to stay is 1 at the border and falls to 0.25 at 1.6 units inwards. At 0.8
        // units it is 0.25 + 0.75 * 0.5 = 0.625.
        float keep = 0.25f + 0.75f * std::clamp(1.f - edge / 1.6f, 0.f, 1.f);
        if (Hash01(i, 3, 90) > keep) continue;
        bool tooClose = false;
        // Compares with all props placed so far and keeps them 0.32 units apart. The parks' props
        // are added later and do not take part.
        for (auto& p : art.props)
            if (glm::length(p.at - w) < 0.32f) tooClose = true;
        if (tooClose) continue;
        int kind = static_cast<int>(Hash(i, 4, 90) % 10);
        TownArt::Prop p;
        // Out of ten kinds four give the first tree, two the second, one the third and three the
        // pine. The next line turns kind 9 into a bush, which leaves two for the pine.
        p.sprite = kind < 4 ? art.trees[0] : kind < 6 ? art.trees[1] : kind < 7 ? art.trees[2] : art.trees[3];
        if (kind == 9) p.sprite = art.bushes[Hash(i, 5, 90) & 1];
        p.at = w;
        p.flip = (Hash(i, 6, 90) & 1) != 0;
        p.scale = 0.85f + 0.35f * Hash01(i, 7, 90);
        art.props.push_back(p);
        ++n;
    }
    // the parks: the fountain square by the central crossing, benches, lamps, trees and flowers elsewhere
    for (int k = 0; k < 4; ++k) {
        // The layout needs at least four parks, each with its corner of smallest u and v first, as
        // in Ground::At.
        const auto& park = L.parks[k];
        vec2 c = (park[0] + park[2]) * 0.5f;
        vec2 a = WorldToIso(park[0]), b = WorldToIso(park[2]);
        // Turns fractions of the park, 0 to 1 along u and v, into a world point. The furniture
        // keeps its arrangement whatever the park's size.
        auto at = [&](float fu, float fv) { return IsoToWorld(a.x + (b.x - a.x) * fu, a.y + (b.y - a.y) * fv); };
        // The prop gets whatever the sprite member holds at this moment, so the pictures must have
        // been added to their atlas before PlaceProps is called.
        const TownArt::SpritePtr centre[4] = {art.fountain, art.statue, art.gazebo, art.flowerBed};
        art.props.push_back({centre[k], c, false, 1.f});
        art.props.push_back({art.bench, at(0.2f, 0.78f), false, 1.f});
        art.props.push_back({art.bench, at(0.78f, 0.2f), true, 1.f});
        art.props.push_back({art.lamp, at(0.12f, 0.12f), false, 1.f});
        art.props.push_back({art.trees[k % 2], at(0.88f, 0.86f), k % 2 == 0, 1.f});
        art.props.push_back({art.trees[3], at(0.9f, 0.5f), false, 0.9f});
        art.props.push_back({art.bushes[1], at(0.5f, 0.9f), false, 1.f});
        art.props.push_back({art.flowerPot, at(0.25f, 0.25f), false, 1.f});
        art.catSpots.push_back(k % 2 ? at(0.1f, 0.5f) : at(0.5f, 0.08f));
    }
    // street lamps along the pavements
    for (float t : {-3.f, 2.5f})
        for (int side = 0; side < 2; ++side) {
            // Lamps stand 0.66 steps to one side of the middle street lines.
            vec2 w = side ? IsoToWorld(t, town_grid::kLines[1] + 0.66f) : IsoToWorld(town_grid::kLines[1] - 0.66f, t);
            art.props.push_back({art.lamp, w, false, 1.f});
        }
    // The first two boats follow the river's line at their x. The third one lies on the pond, at
    // numbers chosen by hand.
    art.props.push_back({art.boat, {-4.2f, g.riverY(-4.2f) + 0.05f}, false, 1.f});
    art.props.push_back({art.boat, {5.0f, g.riverY(5.0f) - 0.1f}, true, 0.9f});
    art.props.push_back({art.boat, {-3.0f, -5.05f}, true, 0.8f});
    for (int i = 0; i < 14; ++i) {
        // Fourteen equal shares of the river, with a glint in the first 60 percent of each. That
        // looks irregular, yet two glints cannot come together.
        float x = L.min.x + 0.6f + (L.max.x - L.min.x - 1.2f) * (i + Hash01(i, 1, 77) * 0.6f) / 14.f;
        // The glints stay in the middle half of the river, clear of the foam at the banks.
        art.waterGlints.push_back({x, g.riverY(x) + (Hash01(i, 2, 77) - 0.5f) * g.riverHalf(x)});
    }
    art.waterGlints.push_back({-3.5f, -4.95f});
    art.waterGlints.push_back({-2.9f, -5.1f});
    art.catSpots.push_back(IsoToWorld(-0.62f, 3.2f));
    art.catSpots.push_back(IsoToWorld(1.8f, -0.64f));
    // Props with a larger y stand further back and come first. The stable sort keeps the order of
    // insertion where y is equal.
    std::stable_sort(art.props.begin(), art.props.end(), [](const TownArt::Prop& x, const TownArt::Prop& y) { return x.at.y > y.at.y; });
}

}  // namespace

// ---------------------------------------------------------------- everything

namespace {

// The ground and the buildings' looks painted on threads of their own while the game goes
// on: their sprites, places and moving parts are known at once, their pixels come later.
// Each of their textures waits for this before it is uploaded or read.
struct BackgroundPaint {
    // The jobs hold references to this Ground, so it has to be kept as long as they are.
    std::unique_ptr<Ground> ground;
    std::vector<std::function<void()>> jobs;
    std::atomic<bool> stop{false};
    std::mutex m;
    std::thread thread;
    void Wait() {
        // Several textures may ask at the same time. The lock lets one caller join, the others
        // wait for it and then find nothing left to join. The painting thread must not call this,
        // as it would wait for itself.
        std::lock_guard lock(m);
        if (thread.joinable()) thread.join();
    }
    ~BackgroundPaint() {
        // quitting before the town was ever shown: the rest is not painted
        stop = true;
        // The flag has to be set before this call. In the other order the destructor would wait
        // for all jobs instead of the few already begun. The members are destroyed after the
        // thread has ended.
        Wait();
    }
};

}  // namespace

// Without a place for background work all pixels are painted before the call returns.
std::unique_ptr<TownArt> TownArt::Paint(const TownMapLayout& layout) { return Paint(layout, nullptr); }

// There are three ways through. With `background` and painting on, the ground and the buildings
// are handed to a thread that the caller then owns. Without `background` they are painted here.
// With painting off the jobs are dropped, but sprites, places and moving parts are still made.
std::unique_ptr<TownArt> TownArt::Paint(const TownMapLayout& layout, std::shared_ptr<void>* background) {
    auto art = std::make_unique<TownArt>();
    // a game that never shows the town's pixels leaves them unpainted (the places stay)
    const bool paint = engine::Texture::paintPixels;
    auto bg = background && paint ? std::make_shared<BackgroundPaint>() : nullptr;
    // True for background work and also when nothing is painted at all. In both cases the textures
    // start without pixels, and the moving parts must be found now because no job will deliver
    // them.
    const bool later = bg != nullptr || !paint;
    auto ground = std::make_unique<Ground>(layout);
    // the ground's grids serve its painting only (the props' places ask the shapes directly)
    if (!later) ground->Prepare();
    // Only collected here. Nothing is painted until RunJobs gets the list.
    std::vector<std::function<void()>> jobs;
    art->ground = PaintGround(layout, *ground, jobs, later);
    Atlas atlas(2048, later);
    // Ids count from 1 and the array from 0. Twelve buildings at five levels make 60 jobs beside
    // the ground's rows.
    for (int id = 1; id <= 12; ++id)
        for (int lv = 0; lv <= 4; ++lv) PaintLook(atlas, id, lv, art->looks[id - 1][lv], jobs, later);
    // in the background the small pictures below get pages of their own, painted here
    Atlas smallAtlas(1024, !paint);
    // In the background case the building pages have no pixels until the thread makes them, and
    // from then on they belong to it. The small pictures are drawn right here, so they need other
    // pages. When everything is painted in this call they can share.
    Atlas& more = later ? smallAtlas : atlas;
    if (bg) {
        // A weak pointer, because the thread keeps the textures and the textures keep this hook: a
        // strong one would close a circle that is never freed. Once the painting is gone the hook
        // does nothing.
        std::weak_ptr<BackgroundPaint> weak = bg;
        auto wait = [weak] {
            if (auto b = weak.lock()) b->Wait();
        };
        std::vector<std::shared_ptr<engine::Texture>> textures = atlas.pages();
        textures.push_back(art->ground->texture);
        // The hooks have to be in place before the thread starts and before anyone can use the
        // pictures.
        for (const auto& t : textures) t->painting = wait;
        // Moving the pointer does not move the Ground itself, so the references inside the jobs
        // stay valid.
        bg->ground = std::move(ground);
        bg->jobs = std::move(jobs);
        // A plain pointer is enough, since the destructor joins the thread before the object goes.
        // A shared one could make the thread the last owner, and it would then have to join
        // itself.
        BackgroundPaint* b = bg.get();
        bg->thread = std::thread([b, textures = std::move(textures)] {
            // The order is fixed: the jobs need the pixels to write to and the Ground's grids to
            // read from. Both are made on the thread because they would otherwise delay the
            // caller.
            for (const auto& t : textures) MakePixels(*t);
            b->ground->Prepare();
            RunJobs(b->jobs, &b->stop);
        });
        *background = bg;
    } else if (paint) {
        RunJobs(jobs);
    }

    {
        static const unsigned greens[3][2] = {{0x7fcf5a, 0x4f9a3a}, {0x9bd65c, 0x5ea83e}, {0xf6a9c6, 0xd97aa3}};
        for (int i = 0; i < 3; ++i) {
            // The point given to Add is the one that will stand on the prop's place. Here it is
            // (40, 84), the same as the foot passed to TreeRound, so changing one without the
            // other makes the trees float or sink.
            Canvas c = more.Add(80, 90, {40, 84}, art->trees[i], "Tree" + std::to_string(i));
            TreeRound(c, 40, 84, 1.f, greens[i][0], greens[i][1]);
        }
        Canvas c = more.Add(70, 100, {35, 94}, art->trees[3], "TreePine");
        TreePine(c, 35, 94, 1.f);
    }
    for (int i = 0; i < 2; ++i) {
        Canvas c = more.Add(56, 36, {28, 32}, art->bushes[i], "Bush" + std::to_string(i));
        Bush(c, 28, 32, 1.f, 0x86cc58, 0x4f9a3a, i == 1);
    }
    {
        Canvas c = more.Add(120, 90, {60, 62}, art->fountain, "Fountain");
        // From here on the shapes are given in pixels of their own small picture, with y down. The
        // basin is built up from its outer rim to the water, the column and the upper bowl.
        c.Ellipse(60, 62, 52, 24, Hex(0xbfb39a));
        c.Ellipse(60, 60, 52, 24, Hex(0xe6dcc6));
        c.Ellipse(60, 60, 44, 19, Hex(0x5fb8e6));
        c.Ellipse(56, 57, 30, 11, Hex(0x8fd6f6));
        c.Rect(55, 30, 10, 30, Hex(0xd6ccb4));
        c.Ellipse(60, 32, 20, 8, Hex(0xe6dcc6));
        c.Ellipse(60, 31, 16, 6, Hex(0x7fcaf0));
        c.Circle(60, 20, 6, Hex(0xd6ecfa));
    }
    {
        Canvas c = more.Add(70, 110, {35, 96}, art->statue, "Statue");
        // Shadow, pedestal and cat are drawn from the ground up, with the darker copies shifted to
        // the right as on the buildings.
        c.Ellipse(35, 97, 30, 12, Color(0, 0, 0, 0.2f), 4);
        // stepped stone pedestal
        c.Poly({{8, 92}, {35, 80}, {62, 92}, {35, 104}}, Hex(0xcfc6b4));
        c.Poly({{8, 92}, {35, 104}, {35, 108}, {8, 96}}, Hex(0xb3a995));
        c.Poly({{62, 92}, {35, 104}, {35, 108}, {62, 96}}, Hex(0x9d9380));
        c.Rect(20, 62, 30, 30, Hex(0xe4dccb));
        c.Rect(35, 62, 15, 30, Hex(0xc9c0ad));
        c.Ellipse(35, 62, 15, 6, Hex(0xf0e9dc));
        // a golden cat sitting on it
        Color gold = Hex(0xf2c14a), deep = Hex(0xc8901e);
        c.Ellipse(35, 48, 12, 14, gold);
        c.Ellipse(39, 50, 7, 11, deep);
        c.Circle(35, 28, 9, gold);
        c.Poly({{27, 24}, {28, 14}, {33, 21}}, gold);
        c.Poly({{37, 21}, {42, 14}, {43, 24}}, gold);
        c.Line({46, 58}, {52, 40}, 3.5f, deep);
        c.Circle(32, 25, 3, Color(1, 1, 1, 0.55f));
    }
    {
        Canvas c = more.Add(120, 130, {60, 108}, art->gazebo, "Gazebo");
        c.Ellipse(64, 110, 52, 18, Color(0, 0, 0, 0.22f), 6);
        c.Ellipse(60, 106, 50, 20, Hex(0xb88a5a));
        c.Ellipse(60, 103, 50, 20, Hex(0xe2c090));
        for (int i = 0; i < 6; ++i) {
            // Six posts from 0.1 to 0.9 of half a turn. The positive sine keeps them on the front
            // half of the floor's rim.
            float a = 3.14159f * (0.1f + i * 0.16f);
            float x = 60 - std::cos(a) * 44, y = 103 + std::sin(a) * 17;
            c.Line({x, y}, {x, y - 52}, 4, Hex(0xfaf4ea));
        }
        c.Line({16, 78}, {104, 78}, 2.5f, Hex(0xfaf4ea));
        std::vector<vec2> roof = {{4, 52}, {60, 8}, {116, 52}, {104, 60}, {60, 66}, {16, 60}};
        c.PolyGradient(roof, Hex(0xe85a4a), Hex(0xb83a32));
        // Five ribs from the tip to x = 12, 36, 60, 84 and 108. The middle one goes 6 pixels lower
        // because the roof's front corner hangs lower there.
        for (int i = 0; i < 5; ++i) c.Line({60, 8}, {12.f + i * 24, 58.f + (i == 2 ? 6 : 0)}, 1.5f, Color(1, 1, 1, 0.55f));
        c.Circle(60, 8, 4, Hex(0xffd75a));
    }
    {
        Canvas c = more.Add(120, 70, {60, 40}, art->flowerBed, "FlowerBed");
        c.Ellipse(60, 44, 56, 24, Hex(0xb9a27e));
        c.Ellipse(60, 40, 56, 24, Hex(0xe4d7bd));
        c.Ellipse(60, 38, 48, 19, Hex(0x6e4a2e));
        static const unsigned fl[5] = {0xff5a7a, 0xfff08a, 0xffffff, 0xb58cff, 0xff9a3c};
        for (int i = 0; i < 70; ++i) {
            // The square root spreads the flowers evenly over the area. Without it they would
            // crowd in the middle, as small radii cover little ground.
            float a = Hash01(i, 1, 55) * 6.2832f, r = std::sqrt(Hash01(i, 2, 55));
            float x = 60 + std::cos(a) * r * 44, y = 36 + std::sin(a) * r * 16;
            c.Circle(x, y + 2, 3.6f, Hex(0x3f8a34));
            c.Circle(x, y - 1, 2.6f, Hex(fl[i % 5]));
        }
        c.Circle(60, 26, 7, Hex(0x3f8a34));
        c.Star(60, 22, 8, 3.5f, 6, Hex(0xffd84a));
    }
    {
        Canvas c = more.Add(40, 28, {20, 24}, art->bench, "Bench");
        c.Poly({{4, 14}, {30, 4}, {36, 7}, {10, 17}}, Hex(0xb9783f));
        c.Poly({{4, 9}, {30, -1}, {30, 3}, {4, 13}}, Hex(0xa0652f));
        c.Line({8, 16}, {8, 24}, 2, Hex(0x555555));
        c.Line({32, 7}, {32, 15}, 2, Hex(0x555555));
    }
    {
        // The picture's anchor is the foot of the post, so the lamp can be placed by where it
        // stands on the pavement.
        Canvas c = more.Add(18, 60, {9, 57}, art->lamp, "Lamp");
        c.Ellipse(9, 57, 6, 2.5f, Color(0, 0, 0, 0.25f));
        c.Line({9, 57}, {9, 12}, 2.5f, Hex(0x3d3d45));
        c.RoundRect(3, 2, 12, 12, 3, Hex(0x3d3d45));
        c.RoundRect(5, 4, 8, 8, 2, Hex(0xfff2b0));
    }
    {
        Canvas c = more.Add(30, 26, {15, 22}, art->flowerPot, "FlowerPot");
        c.Poly({{6, 12}, {24, 12}, {21, 24}, {9, 24}}, Hex(0xc8643c));
        for (int i = 0; i < 5; ++i) c.Circle(7 + i * 4, 9 - (i % 2) * 4, 4, i % 2 ? Hex(0xff7aa8) : Hex(0xfff08a));
    }
    {
        Canvas c = more.Add(64, 32, {32, 20}, art->boat, "Boat");
        c.Poly({{4, 14}, {60, 14}, {50, 26}, {12, 26}}, Hex(0xa8452e));
        c.Poly({{6, 14}, {58, 14}, {56, 17}, {8, 17}}, Hex(0xf4efe4));
        c.Line({30, 14}, {30, 0}, 2, Hex(0x6e4427));
        c.Poly({{31, 1}, {46, 12}, {31, 12}}, Hex(0xffffff));
    }
    // small moving pieces
    {
        Canvas c = more.Add(32, 32, {16, 16}, art->smokePuff, "SmokePuff");
        // Drawn in white, like the other moving pieces that take their colour from a tint.
        SoftDot(c, 16, 16, 15, Color(1, 1, 1, 1), 0.55f);
    }
    {
        Canvas c = more.Add(34, 22, {1, 20}, art->flag, "Flag");  // white, tinted per building
        c.Poly({{1, 2}, {33, 7}, {28, 11}, {33, 16}, {1, 20}}, Hex(0xffffff));
        c.Line({1, 2}, {1, 20}, 1.5f, Hex(0xdddddd));
    }
    {
        Canvas c = more.Add(64, 64, {32, 32}, art->glow, "Glow");
        c.Fill(0, 0, 64, 64, [](vec2 p) { return glm::length(p - vec2(32)) - 4; },
               [](vec2 p) { return Color(1, 1, 1, std::clamp(1 - glm::length(p - vec2(32)) / 32, 0.f, 1.f)); }, 1.f);
    }
    {
        Canvas c = more.Add(220, 60, {4, 30}, art->beam, "Beam");
        // The beam starts at the left edge, where its anchor is, 4 pixels to each side of the
        // middle. At the far end it is 4 + 220 * 0.11 = 28.2 to each side, which just fits into
        // the height of 60, and its alpha has fallen to 0.
        c.Fill(0, 0, 220, 60, [](vec2 p) { return std::abs(p.y - 30) - (4 + p.x * 0.11f); },
               [](vec2 p) { return Color(1, 1, 0.85f, 0.55f * std::clamp(1 - p.x / 220, 0.f, 1.f)); }, 4.f);
    }
    {
        Canvas c = more.Add(24, 52, {12, 50}, art->balloon, "Balloon");
        c.Line({12, 26}, {12, 50}, 1, Hex(0x888888));
        c.Ellipse(12, 14, 10, 12, Hex(0xffffff));
        c.Poly({{9, 27}, {15, 27}, {12, 24}}, Hex(0xffffff));
        c.Ellipse(8, 9, 3, 4, Color(1, 1, 1, 0.8f));
    }
    {
        Canvas c = more.Add(30, 30, {15, 15}, art->pinwheel, "Pinwheel");
        static const unsigned pc[4] = {0xff5a7a, 0xffd84a, 0x5fb8e6, 0x8fd466};
        for (int k = 0; k < 4; ++k) {
            float a = k * 1.5708f;
            // d points along the blade and n across it. Each step turns both by a quarter, so one
            // triangle serves for all four blades. The anchor is the hub, about which the wheel
            // turns.
            vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
            vec2 o{15, 15};
            c.Poly({o, o + d * 14.f, o + d * 6.f + n * 8.f}, Hex(pc[k]));
        }
        c.Circle(15, 15, 2.5f, Hex(0xffffff));
    }
    {
        Canvas c = more.Add(24, 24, {12, 12}, art->steam, "Steam");
        SoftDot(c, 12, 12, 11, Color(1, 1, 1, 0.7f));
    }
    // construction effect
    {
        Canvas c = more.Add(64, 48, {32, 24}, art->dust, "Dust");
        // Four puffs from dark and low to light and high. The later, lighter ones cover the
        // earlier, so the cloud looks lit from above.
        SoftDot(c, 24, 30, 19, Hex(0xb89f7e), 0.6f);
        SoftDot(c, 41, 27, 20, Hex(0xc9b394), 0.6f);
        SoftDot(c, 30, 22, 16, Hex(0xe3d4ba), 0.6f);
        SoftDot(c, 37, 17, 11, Hex(0xf6eee0), 0.6f);
    }
    {
        Canvas c = more.Add(40, 40, {20, 20}, art->sparkle, "Sparkle");
        c.Fill(0, 0, 40, 40, [](vec2 p) { return glm::length(p - vec2(20)) - 3; },
               [](vec2 p) { return Color(1, 0.95f, 0.6f, std::clamp(0.8f - glm::length(p - vec2(20)) / 20, 0.f, 1.f)); }, 1.f);
        c.Star(20, 20, 19, 4, 4, Hex(0xfff6c0));
        c.Star(20, 20, 9, 3, 4, Hex(0xffffff));
    }
    {
        Canvas c = more.Add(60, 60, {10, 50}, art->hammer, "Hammer");  // pivot at the end of the handle
        c.Line({10, 50}, {38, 20}, 6, Hex(0x7a4c2a));
        c.Line({10, 50}, {38, 20}, 3, Hex(0xb07a40));
        c.Poly({{28, 12}, {44, 4}, {56, 22}, {40, 30}}, Hex(0x6e7480));
        c.Poly({{28, 12}, {44, 4}, {47, 9}, {31, 17}}, Hex(0xa9b0bc));
    }
    {
        Canvas c = more.Add(50, 14, {25, 7}, art->plank, "Plank");
        c.RoundRect(1, 2, 48, 10, 2, Hex(0xd8aa6a));
        c.Line({4, 7}, {46, 7}, 1, Hex(0xb08040));
    }
    // badges
    {
        Canvas c = more.Add(72, 84, {36, 82}, art->lockBadge, "LockBadge");
        c.Ellipse(36, 80, 14, 4, Color(0, 0, 0, 0.3f), 3);
        c.Poly({{26, 60}, {46, 60}, {36, 78}}, Hex(0x4a4f5a));
        c.Circle(36, 36, 32, Hex(0x4a4f5a));
        c.Circle(36, 35, 28, Hex(0x7d8594));
        // A ring of radius 10 and thickness 7, cut off below y = 32 by adding 100 to the distance.
        // That leaves the bow of the lock, and the body drawn next hides its cut ends.
        c.Fill(10, 6, 62, 40, [](vec2 p) { return std::abs(glm::length(p - vec2(36, 30)) - 10) - 3.5f + (p.y > 32 ? 100.f : 0.f); },
               [](vec2) { return Hex(0xe6e8ee); });
        c.RoundRect(22, 30, 28, 22, 5, Hex(0xf2c14a));
        c.RoundRect(22, 30, 28, 8, 4, Hex(0xffdb74));
        c.Circle(36, 40, 3.5f, Hex(0x6b4a12));
        c.Rect(34.5f, 40, 3, 7, Hex(0x6b4a12));
    }
    {
        const auto& p = layout.plots[0];
        // Measured on the first plot, so the layout must have one, and the veil fits the others as
        // far as they have the same size. The 8 extra pixels leave a margin of 4 on each side for
        // the outline.
        int w = static_cast<int>(p.size.x * kPpu) + 8, h = static_cast<int>(p.size.y * kPpu) + 8;
        Canvas c = more.Add(w, h, {w * 0.5f, h * 0.5f}, art->lockVeil, "LockVeil");
        std::vector<vec2> d = {{w * 0.5f, h - 4.f}, {w - 4.f, h * 0.5f}, {w * 0.5f, 4.f}, {4.f, h * 0.5f}};
        const vec2* dp = d.data();
        c.Fill(0, 0, static_cast<float>(w), static_cast<float>(h), [dp](vec2 q) { return SdPolygon(q, dp, 4); },
               [](vec2 q) {
                   // Lines of equal x + 2y fall one pixel for every two across, so the hatching
                   // runs parallel to the plot's edges. It repeats every 16 pixels and is 3 wide.
                   bool hatch = std::fmod(q.x + 2 * q.y + 1000, 16.f) < 3.f;
                   return hatch ? Color(0.36f, 0.37f, 0.4f, 0.62f) : Color(0.52f, 0.53f, 0.56f, 0.56f);
               });
        c.Outline(d, 2, Color(1, 1, 1, 0.35f));
    }
    {
        Canvas c = more.Add(76, 92, {38, 90}, art->hintBadge, "HintBadge");
        c.Ellipse(38, 88, 12, 3.5f, Color(0, 0, 0, 0.3f), 3);
        c.Poly({{28, 62}, {48, 62}, {38, 80}}, Hex(0x2f9a3c));
        c.Circle(38, 38, 34, Hex(0x2f9a3c));
        c.Circle(38, 36, 30, Hex(0x5fd35a));
        c.Ellipse(30, 22, 16, 8, Color(1, 1, 1, 0.35f));
        // an up arrow with a hammer: "build here next"
        c.Poly({{38, 12}, {56, 32}, {46, 32}, {46, 54}, {30, 54}, {30, 32}, {20, 32}}, Hex(0xffffff));
        c.Line({30, 48}, {46, 40}, 1.5f, Hex(0x5fd35a));
    }
    {
        // a glowing outline of the plot
        const auto& p = layout.plots[0];
        int w = static_cast<int>(p.size.x * kPpu) + 24, h = static_cast<int>(p.size.y * kPpu) + 24;
        Canvas c = more.Add(w, h, {w * 0.5f, h * 0.5f}, art->hintGlow, "HintGlow");
        std::vector<vec2> d = {{w * 0.5f, h - 12.f}, {w - 12.f, h * 0.5f}, {w * 0.5f, 12.f}, {12.f, h * 0.5f}};
        // The margin is 12 pixels here rather than 4, as the glow spreads beyond the plot's
        // outline.
        Edges e;
        e.Build(d);
        // Two fills along the same line, where Distance is -3: first a wide soft band of 3 pixels
        // to each side, then a thin bright core of 1.2 on top of it.
        c.Fill(0, 0, static_cast<float>(w), static_cast<float>(h), [&e](vec2 q) { return std::abs(e.Distance(q) + 3) - 3; },
               [](vec2) { return Color(1, 0.93f, 0.45f, 1); }, 6.f);
        c.Fill(0, 0, static_cast<float>(w), static_cast<float>(h), [&e](vec2 q) { return std::abs(e.Distance(q) + 3) - 1.2f; },
               [](vec2) { return Color(1, 1, 0.9f, 1); }, 1.f);
    }
    {
        Canvas c = more.Add(88, 88, {44, 44}, art->jifen, "Jifen");
        // Three stars, each smaller or higher than the one before, give a dark rim, a golden face
        // and a lighter middle.
        c.Star(44, 46, 42, 20, 5, Hex(0xd48a14));
        c.Star(44, 44, 40, 19, 5, Hex(0xffcf3a));
        c.Star(44, 42, 26, 12, 5, Hex(0xffe58a));
        c.Rect(34, 40, 20, 6, Hex(0xffffff));  // a plus: the town score rises
        c.Rect(41, 33, 6, 20, Hex(0xffffff));
    }
    {
        Canvas c = more.Add(260, 130, {130, 65}, art->cloudShadow, "CloudShadow");
        // Five puffs at x = 50 to 210 with radii 36, 42, 48, 42 and 36, moved up and down in turn
        // so that the shadow has no straight edge.
        for (int i = 0; i < 5; ++i)
            SoftDot(c, 50.f + i * 40, 65.f + (i % 2 ? -12 : 10), 48.f - std::abs(i - 2) * 6.f, Color(0.05f, 0.1f, 0.15f, 1), 0.45f);
    }
    {
        Canvas c = more.Add(6, 16, {3, 14}, art->hand, "ClockHand");
        c.RoundRect(1.5f, 1, 3, 15, 1.5f, Hex(0xffffff));
    }
    // decorative cats
    for (int i = 0; i < 3; ++i) {
        static const unsigned fur[3] = {0xf2a65a, 0x8a8f99, 0xfaf4ea};
        Canvas c = more.Add(40, 40, {20, 38}, art->cats[i], "TownCat" + std::to_string(i));
        // The three cats share one drawing and differ in their fur. The last one also gets a
        // patch.
        Color f = Hex(fur[i]), d = Shade(f, 0.75f);
        c.Ellipse(22, 37, 12, 3, Color(0, 0, 0, 0.25f), 2);
        c.Ellipse(20, 28, 11, 10, f);
        c.Line({29, 34}, {36, 22}, 3.5f, d);
        c.Circle(18, 15, 8.5f, f);
        c.Poly({{11, 11}, {13, 2}, {18, 8}}, f);
        c.Poly({{18, 8}, {24, 2}, {25, 11}}, f);
        c.Circle(15, 15, 1.4f, Hex(0x2a2a2a));
        c.Circle(21, 15, 1.4f, Hex(0x2a2a2a));
        c.Circle(18, 18, 1, Hex(0xe07a8a));
        if (i == 2) c.Circle(22, 26, 4, Hex(0xf2a65a));
    }
    // street cars, drawn in the map's isometric view: one look heading up-right
    // (the back and right side showing), one heading down-left (the front and left side)
    {
        // h1 is the top of the body and h2 the top of the cabin or cargo box, in pixels. c0 to c1
        // is the cabin's place along the car with the front at the positive end. A car with cargo
        // does not use c0 and c1.
        struct CarLook { unsigned paint; float h1, h2, c0, c1; bool cargo, sign; };
        static const CarLook looks[4] = {
            {0xd9453b, 7, 14, -0.20f, 0.10f, false, false},  // red hatchback
            {0xf4c02c, 7, 14, -0.16f, 0.14f, false, true},   // taxi
            {0x3f7fd0, 8, 18, -0.30f, 0.16f, false, false},  // van
            {0x4f9a55, 8, 20, -0.30f, 0.06f, true, false},   // lorry: cargo box behind the cab
        };
        // Half the length and half the width of a car in grid steps.
        constexpr float kL = 0.3f, kW = 0.14f;
        for (int i = 0; i < 4; ++i)
            for (int view = 0; view < 2; ++view) {
                const CarLook& k = looks[i];
                // The anchor (32, 34) is the point that P gives for the car's centre on the
                // ground.
                Canvas c = more.Add(64, 52, {32, 34}, art->cars[i][view], "TownCar" + std::to_string(i) + "_" + std::to_string(view));
                // a along the car's street axis (u), b across (v), h up, in grid steps and pixels
                auto P = [](float a, float b, float h) { return vec2(32 + (a - b) * 60, 34 - (a + b) * 30 - h); };
                // heading down-left the car's front is at -a: mirror the lengthwise layout
                const float c0 = view == 0 ? k.c0 : -k.c1, c1 = view == 0 ? k.c1 : -k.c0;
                // The mirrored range above turns a cabin of -0.20 to 0.10 into -0.10 to 0.20 for
                // the second view. The picture shows the end at -a in both views, so only what
                // lies at that end changes: the rear or the front.
                const Color paint = Hex(k.paint), side = Shade(paint, 0.8f), end = Shade(paint, 0.66f), top = Shade(paint, 1.12f);
                const Color glass = Hex(0x9fd3ec), glassDark = Hex(0x5f93b4), tyre = Hex(0x26262b);
                auto box = [&](float a0, float a1, float b0, float b1, float lo, float hi, Color s, Color e, Color t) {
                    // Only the three faces that can be seen are drawn. The two walls come first
                    // and the top closes them.
                    c.Poly({P(a0, b0, lo), P(a1, b0, lo), P(a1, b0, hi), P(a0, b0, hi)}, s);        // -v side
                    c.Poly({P(a0, b0, lo), P(a0, b1, lo), P(a0, b1, hi), P(a0, b0, hi)}, e);        // -u end
                    c.Poly({P(a0, b0, hi), P(a1, b0, hi), P(a1, b1, hi), P(a0, b1, hi)}, t);        // top
                };
                c.Ellipse(32, 36, 27, 11, Color(0, 0, 0, 0.22f), 4);
                // wheels under the near side
                for (float wa : {-0.19f, 0.19f}) {
                    // The wheels go under the body, which then hides their upper parts.
                    vec2 w = P(wa, -kW, 2.5f);
                    c.Ellipse(w.x, w.y, 4.2f, 3.6f, tyre);
                    c.Ellipse(w.x, w.y, 1.8f, 1.5f, Hex(0x9a9aa2));
                }
                box(-kL, kL, -kW, kW, 2, k.h1, side, end, top);
                if (k.cargo) {
                    // the cab at the front end, the box behind it
                    const float ca0 = view == 0 ? 0.10f : -kL, ca1 = view == 0 ? kL : -0.10f;
                    // The cab takes the front 0.2 steps and the box the rest, with a gap of 0.04.
                    // For the second view both ranges are mirrored.
                    const float b0 = view == 0 ? -kL : 0.06f, b1 = view == 0 ? -0.06f : kL;
                    // far part first: heading down-left the box is behind the cab
                    auto cargoBox = [&] {
                        // The box begins one pixel below the top of the body and is a little wider
                        // than it, so no gap shows at the join.
                        box(b0, b1, -kW - 0.01f, kW + 0.01f, k.h1 - 1, k.h2, Hex(0xe9e4d8), Hex(0xc9c3b5), Hex(0xfaf7ef));
                        c.Line(P(b0 + 0.04f, -kW - 0.01f, k.h1 + 5), P(b1 - 0.04f, -kW - 0.01f, k.h1 + 5), 2, paint);
                    };
                    // Heading down-left the box is the far part and goes before the cab. In the
                    // other view it is the near part and goes last.
                    if (view == 1) cargoBox();
                    box(ca0, ca1, -kW + 0.02f, kW - 0.02f, k.h1, 15, side, end, top);
                    // windscreen on the cab's front (only seen from the front)
                    if (view == 1) c.Poly({P(ca0, -kW + 0.04f, k.h1 + 2), P(ca0, kW - 0.04f, k.h1 + 2), P(ca0, kW - 0.04f, 13.5f), P(ca0, -kW + 0.04f, 13.5f)}, glass);
                    c.Poly({P(ca0 + 0.03f, -kW + 0.02f, k.h1 + 2), P(ca1 - 0.03f, -kW + 0.02f, k.h1 + 2), P(ca1 - 0.03f, -kW + 0.02f, 13.5f), P(ca0 + 0.03f, -kW + 0.02f, 13.5f)}, glassDark);
                    if (view == 0) cargoBox();
                } else {
                    box(c0, c1, -kW + 0.02f, kW - 0.02f, k.h1, k.h2, side, end, top);
                    // windows: the near side and the visible end (rear window or windscreen)
                    c.Poly({P(c0 + 0.025f, -kW + 0.02f, k.h1 + 1.5f), P(c1 - 0.025f, -kW + 0.02f, k.h1 + 1.5f),
                            P(c1 - 0.04f, -kW + 0.02f, k.h2 - 1.5f), P(c0 + 0.04f, -kW + 0.02f, k.h2 - 1.5f)}, glassDark);
                    c.Line(P((c0 + c1) * 0.5f, -kW + 0.02f, k.h1 + 1), P((c0 + c1) * 0.5f, -kW + 0.02f, k.h2 - 1), 1.2f, side);
                    // The end at c0 is the visible one in both views: the dark rear window in the
                    // first, the bright windscreen in the second.
                    c.Poly({P(c0, -kW + 0.045f, k.h1 + 1.5f), P(c0, kW - 0.045f, k.h1 + 1.5f), P(c0, kW - 0.05f, k.h2 - 1.5f), P(c0, -kW + 0.05f, k.h2 - 1.5f)},
                           view == 1 ? glass : glassDark);
                    if (k.sign) {
                        // The sign stands on the middle of the roof, so it has to follow the cabin
                        // box.
                        vec2 s0 = P((c0 + c1) * 0.5f, 0, k.h2);
                        c.RoundRect(s0.x - 4, s0.y - 4, 8, 4, 1.5f, Hex(0xffffff));
                        c.Rect(s0.x - 3, s0.y - 3, 6, 1.2f, Hex(0x2a2a2a));
                    }
                    c.Line(P(c0, -kW + 0.02f, k.h2), P(c1, -kW + 0.02f, k.h2), 1, Shade(top, 1.1f));
                }
                // lamps on the visible end: tail lights red, headlights warm white
                const Color lamp = view == 0 ? Hex(0xff4a3a) : Hex(0xfff3c4);
                for (float lb : {-kW + 0.035f, kW - 0.035f}) {
                    // Both views show the end at -kL, so only the colour decides whether these are
                    // tail lights or headlights.
                    vec2 l = P(-kL, lb, k.h1 - 2.5f);
                    c.Ellipse(l.x, l.y, 1.9f, 1.4f, lamp);
                }
                // a bumper line along the bottom of the near side
                c.Line(P(-kL, -kW, 3), P(kL, -kW, 3), 1.2f, Shade(paint, 0.55f));
            }
    }
    // Comes last because the props take their sprites from the members filled above.
    PlaceProps(layout, *art);
    return art;
}

const TownArt& TownArt::Get() {
    // the painting threads stop (and are joined) before the pictures they paint go
    static std::shared_ptr<void> painting;
    // The first call makes the art and later calls return the same object. The language lets one
    // thread do this while others wait. The painting handle is made before the art and so would be
    // destroyed after it.
    static std::unique_ptr<TownArt> art = Paint(TownMapLayout::Get(), &painting);
    // Static locals are destroyed in reverse order of their making. This one is made last and goes
    // first, so the threads are stopped and joined while the art and its pictures still exist.
    static struct Finish {
        ~Finish() { painting.reset(); }
    } finish;
    return *art;
}

}  // namespace tavrin
