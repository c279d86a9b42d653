#include "presentation/quality_settings.h"

#include <sys/utsname.h>

#include "platform/core/log.h"

namespace tavrin {

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    level_ = level;
    engine::LogLine(engine::LogLevel::Debug) << "quality level " << level << (applyExpensiveChanges ? " (applied)" : "");
}

std::string QualitySettings::OperatingSystem() {
    if (!operatingSystemOverride.empty()) return operatingSystemOverride;
    utsname u{};
    if (uname(&u) != 0) return "unknown";
    return std::string(u.sysname) + " " + u.release;
}

} // namespace tavrin
