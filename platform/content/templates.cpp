/*
 * Maps names to builder functions in one process-wide registry. Instantiate looks up the builder
 * and runs it, leaving parenting to the builder.
 */
#include "platform/content/templates.h"

#include <stdexcept>
#include <unordered_map>

#include "platform/content/string_lookup.h"
#include "platform/core/game_object.h"

namespace engine {

namespace {
StringMap<Templates::Builder>& Registry() {
    static StringMap<Templates::Builder> r;
    return r;
}
} // namespace

void Templates::Register(const std::string& name, Builder build) {
    if (!build) throw std::invalid_argument("template without a builder: " + name);
    // Replacing a builder affects later Instantiate calls only; instances already built stay as
    // they are.
    Registry()[name] = std::move(build);
}

void Templates::Unregister(std::string_view name) {
    auto& r = Registry();
    // Erased through the iterator because erasing by string_view key needs C++23.
    if (auto it = r.find(name); it != r.end()) r.erase(it);
}

bool Templates::Has(std::string_view name) { return Registry().find(name) != Registry().end(); }

GameObject& Templates::Instantiate(std::string_view name, Transform* parent) {
    auto& r = Registry();
    auto it = r.find(name);
    if (it == r.end()) throw std::invalid_argument("unknown template: " + std::string(name));
    // a copy: the builder may register templates itself
    Builder build = it->second;
    return build(parent);
}

void Templates::Clear() { Registry().clear(); }

} // namespace engine
