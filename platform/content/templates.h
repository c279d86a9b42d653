#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;

// The registry of object templates: a name and the code that builds one instance
// (there is no scene editor; assembly code registers its templates at start-up).
class Templates {
public:
    // Builds one instance under `parent` (nullptr: a root of the active scene) and returns its root.
    using Builder = std::function<GameObject&(Transform* parent)>;

    // Registers or replaces a template.
    static void Register(const std::string& name, Builder build);
    static void Unregister(std::string_view name);
    static bool Has(std::string_view name);
    // A new instance. Throws std::invalid_argument for an unknown name.
    static GameObject& Instantiate(std::string_view name, Transform* parent = nullptr);
    static void Clear();
};

} // namespace engine
