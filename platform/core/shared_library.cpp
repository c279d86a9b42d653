/*
 * Opens a library by name and looks up its functions, keeping failures as text for the caller.
 */
#include "platform/core/shared_library.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* soname) {
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = why ? why : std::string("cannot open ") + soname;
    }
}

void* SharedLibrary::Symbol(const char* name) {
    if (!handle_) return nullptr;
    void* f = dlsym(handle_, name);
    // The first error is kept, so later misses don't hide it.
    if (!f && error_.empty()) error_ = std::string("no function ") + name;
    return f;
}

} // namespace engine
