/*
 * Keeps one handler per object name in a process-wide table and passes each message to the handler
 * of the object it names. Registering also installs the sink, so owners need no separate call
 * first.
 */
#include "services/android_messages.h"

#include <map>

#include "platform/core/log.h"
#include "platform/services/android_side.h"

namespace tavrin {

namespace {
struct Entry {
    const void* owner;
    AndroidMessages::Handler handler;
};
std::map<std::string, Entry>& Table() {
    static std::map<std::string, Entry> t;
    return t;
}
} // namespace

void AndroidMessages::Install() {
    engine::AndroidSide::SetMessageSink(
        [](const std::string& o, const std::string& m, const std::string& t) { Dispatch(o, m, t); });
}

void AndroidMessages::Register(const std::string& object, const void* owner, Handler handler) {
    Install();
    Table()[object] = Entry{owner, std::move(handler)};
}

void AndroidMessages::Unregister(const std::string& object, const void* owner) {
    auto it = Table().find(object);
    // A successor may register the same name before its predecessor unregisters; the owner check
    // then keeps the newer entry.
    if (it != Table().end() && it->second.owner == owner) Table().erase(it);
}

void AndroidMessages::Dispatch(const std::string& object, const std::string& method, const std::string& text) {
    auto it = Table().find(object);
    if (it == Table().end()) {
        engine::LogLine(engine::LogLevel::Warning) << "message " << method << " for missing object " << object;
        return;
    }
    // Copied so that a handler may unregister or replace its own entry while it runs.
    auto handler = it->second.handler;
    handler(method, text);
}

} // namespace tavrin
