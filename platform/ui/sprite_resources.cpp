/*
 * Draws interface pictures in code the first time a path is asked for and keeps them for later
 * requests. Get looks in the cache, then Build tries the fixed makers and after them the families;
 * when neither yields a sprite, a checker takes its place and is cached too. Registrations,
 * finished sprites and the paths already warned about share one registry.
 */
#include "platform/ui/sprite_resources.h"

#include <map>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/log.h"
#include "platform/ui/sprite_painter.h"

namespace engine {

namespace {

using ui::SpritePainter;
using Sp = std::shared_ptr<Sprite>;

Color Hex(unsigned rgb, float a = 1.f) { return Color::FromHex(rgb, a); }

Sp Make(SpritePainter& p, const std::string& name, Vec4 border = {0, 0, 0, 0}) { return p.TakeSprite(name, border); }

// ---- the widgets' own pictures (white-ish so Image.color can tint them) ----

Sp Bar(const std::string& n, Color c) {
    // Radius 16 is half the height of 32, so the ends are half circles. The border of 16 keeps
    // them unstretched and leaves the 32 columns between them to grow.
    SpritePainter p(64, 32);
    p.FillRoundedRect(0, 0, 64, 32, 16, c);
    return Make(p, n, {16, 16, 16, 16});
}

Sp White(const std::string& n) {
    SpritePainter p(8, 8);
    p.FillRect(0, 0, 8, 8, Color::White());
    auto s = Make(p, n);
    s->texture->linearFilter = false;
    return s;
}

Sp Circle(const std::string& n) {
    SpritePainter p(128, 128);
    p.FillCircle(64, 64, 63, Color::White());
    return Make(p, n);
}

Sp Knob(const std::string& n) {
    SpritePainter p(64, 64);
    // A shadow two pixels lower, drawn first so the knob covers it. Its lowest point, 34 + 30 =
    // 64, just meets the texture's edge.
    p.FillCircle(32, 34, 30, Color(0, 0, 0, 0.3f));
    p.FillCircle(32, 32, 30, Hex(0xffffff));
    p.StrokeCircle(32, 32, 27, 4, Hex(0xf0a020));
    return Make(p, n);
}

Sp Check(const std::string& n) {
    SpritePainter p(64, 64);
    p.Line({12, 34}, {26, 48}, 10, Hex(0x3cb043));
    p.Line({26, 48}, {52, 16}, 10, Hex(0x3cb043));
    return Make(p, n);
}

Sp ToggleBox(const std::string& n) {
    SpritePainter p(64, 64);
    p.FillRoundedRect(2, 2, 60, 60, 14, Hex(0x7a4b2a));
    p.FillRoundedRect(7, 7, 50, 50, 10, Hex(0xfff4dc));
    // The border of 16 covers the outer corner: 2 pixels of offset plus radius 14.
    return Make(p, n, {16, 16, 16, 16});
}

Sp Placeholder(const std::string& n) {
    SpritePainter p(64, 64);
    for (int y = 0; y < 64; y += 16)
        for (int x = 0; x < 64; x += 16) p.FillRect(x, y, 16, 16, ((x + y) / 16) % 2 ? Hex(0x000000) : Hex(0xff00ff));
    auto s = Make(p, n);
    s->texture->linearFilter = false;
    // Lets Has tell this fallback from a real picture once it is cached.
    s->placeholder = true;
    return s;
}

struct Family {
    std::function<bool(const std::string&)> matches;
    SpriteResources::Maker make;
};

struct Registry {
    std::map<std::string, SpriteResources::Maker> fixed;
    std::vector<Family> families;
    std::vector<std::function<void()>> clearHooks;
    std::unordered_map<std::string, Sp> sprites;
    std::unordered_set<std::string> reported;
};

Registry& TheRegistry() {
    // Built on first use, so static initialisers elsewhere can register, and never deleted, so
    // calls made during exit still find it.
    static Registry* r = [] {
        auto* reg = new Registry;
        auto& f = reg->fixed;
        f["UI/White"] = White;
        f["UI/Circle"] = Circle;
        f["UI/Bar"] = [](const std::string& n) { return Bar(n, Hex(0x000000, 0.45f)); };
        f["UI/BarFill"] = [](const std::string& n) { return Bar(n, Color::White()); };
        f["UI/Knob"] = Knob;
        f["UI/Check"] = Check;
        f["UI/ToggleBox"] = ToggleBox;
        return reg;
    }();
    return *r;
}

Sp Build(const std::string& path) {
    auto& r = TheRegistry();
    // A fixed path wins over the families, which are tried in registration order. The first match
    // ends the search even if its maker returns null.
    if (auto it = r.fixed.find(path); it != r.fixed.end()) return it->second(path);
    for (auto& fam : r.families)
        if (fam.matches(path)) return fam.make(path);
    return nullptr;
}

} // namespace

void SpriteResources::Register(const std::string& path, Maker make) {
    auto& r = TheRegistry();
    r.fixed[path] = std::move(make);
    // The next Get draws with the new maker; holders of the old sprite keep it.
    r.sprites.erase(path);
}

void SpriteResources::RegisterFamily(std::function<bool(const std::string& path)> matches, Maker make) {
    TheRegistry().families.push_back({std::move(matches), std::move(make)});
}

void SpriteResources::AddClearHook(std::function<void()> hook) { TheRegistry().clearHooks.push_back(std::move(hook)); }

std::shared_ptr<Sprite> SpriteResources::Get(const std::string& path) {
    auto& c = TheRegistry();
    if (auto it = c.sprites.find(path); it != c.sprites.end()) return it->second;
    Sp s;
    try {
        s = Build(path);
    } catch (const std::exception& e) {
        LogLine(LogLevel::Error) << "picture " << path << " failed to draw: " << e.what();
    }
    if (!s) {
        if (c.reported.insert(path).second) LogLine(LogLevel::Warning) << "picture not found: " << path;
        s = Placeholder(path);
    }
    // Caching the checker as well stops a failing maker from running again on the next request.
    c.sprites[path] = s;
    return s;
}

bool SpriteResources::Has(const std::string& path) {
    auto& c = TheRegistry();
    // After a failed draw the cached checker answers false, although the path is still registered.
    if (auto it = c.sprites.find(path); it != c.sprites.end()) return !it->second->placeholder;
    if (c.fixed.count(path)) return true;
    for (auto& fam : c.families)
        if (fam.matches(path)) return true;
    return false;
}

void SpriteResources::Clear() {
    auto& c = TheRegistry();
    c.sprites.clear();
    c.reported.clear();
    // Runs once the sprites are dropped, so a hook that calls Get draws afresh.
    for (auto& h : c.clearHooks) h();
}

std::vector<std::string> SpriteResources::KnownPaths() {
    std::vector<std::string> out;
    for (auto& [k, v] : TheRegistry().fixed) out.push_back(k);
    return out;
}

} // namespace engine
