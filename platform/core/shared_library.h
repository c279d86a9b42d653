#pragma once
// A system library opened the first time it is needed, not at program start: every library
// linked to the program is loaded (with all it needs) by each launch before main() runs,
// and the web client and the sound mixer alone bring some forty.
#include <string>

namespace engine {

class SharedLibrary {
public:
    // `soname` as the runtime package installs it, e.g. "libcurl.so.4"; opened at once.
    explicit SharedLibrary(const char* soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    // kept open for the life of the process: its code may run until exit

    // False when the library or one of the functions asked for was not found.
    bool ok() const { return handle_ != nullptr && error_.empty(); }
    const std::string& error() const { return error_; }

    // The function `name` as a pointer of type F* (the declared function's type).
    template <class F> F* Get(const char* name) { return reinterpret_cast<F*>(Symbol(name)); }

private:
    void* Symbol(const char* name);
    void* handle_ = nullptr;
    std::string error_;
};

} // namespace engine
