/*
 * Counts every unset reference reported to it and warns about each scene, screen and field only
 * once.
 */
#include "platform/core/scene_refs.h"

#include <mutex>
#include <set>

#include "platform/core/log.h"

namespace engine {

void SceneRefs::Report(const char* field) {
    ++missing_;
    static std::set<std::string>* said = new std::set<std::string>;
    std::string key = scene_ + ": " + screen_ + "." + field;
    // insert tells whether the key is new, so a screen built twice warns once, though missing_
    // counts both.
    if (said->insert(key).second) LogLine(LogLevel::Warning) << key << " is not set by its assembly";
}

} // namespace engine
