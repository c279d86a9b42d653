#pragma once
// Routes the Android side's messages to the scene objects they name
// ("PayManager", "AdHelper"), as the platform would call a method by name.
#include <functional>
#include <string>

namespace tavrin {

class AndroidMessages {
public:
    using Handler = std::function<void(const std::string& method, const std::string& text)>;
    // Installs the router on the Android side (once per process).
    static void Install();
    static void Register(const std::string& object, const void* owner, Handler handler);
    static void Unregister(const std::string& object, const void* owner);
    // One message; one for an object that does not exist is logged and dropped.
    static void Dispatch(const std::string& object, const std::string& method, const std::string& text);
};

} // namespace tavrin
