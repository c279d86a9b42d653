#pragma once
// Pictures by path, made in code and cached: the registry. The engine registers
// its widgets' own pictures ("UI/White", "UI/Circle", "UI/Bar", "UI/BarFill",
// "UI/Knob", "UI/Check", "UI/ToggleBox"); a game registers the rest, by fixed
// path or by family (a test on the path). An unknown path gives a
// magenta-and-black checker (Sprite::placeholder set) and one log line.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace engine {

class SpriteResources {
public:
    using Maker = std::function<std::shared_ptr<Sprite>(const std::string& path)>;

    // A picture at a fixed path (replaces one registered before).
    static void Register(const std::string& path, Maker make);
    // Pictures at every path `matches` accepts; `make` must then draw one.
    static void RegisterFamily(std::function<bool(const std::string& path)> matches, Maker make);
    // Called by Clear, for registrants that cache content of their own.
    static void AddClearHook(std::function<void()> hook);

    // Never null.
    static std::shared_ptr<Sprite> Get(const std::string& path);
    // Made in code without falling back to the placeholder.
    static bool Has(const std::string& path);
    // Forgets every cached picture (tests change content); registrations stay.
    static void Clear();
    // The fixed paths registered (without the families).
    static std::vector<std::string> KnownPaths();
};

} // namespace engine
