/*
 * Keeps the quality choice and turns it into render settings that suit the current renderer.
 * SetHighQuality writes the settings and tells the listeners of changed() when the choice flips;
 * SetQualityLevel only records and logs its number.
 */
#include "presentation/quality_settings.h"

#include <sys/utsname.h>

#include "platform/core/log.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"

namespace tavrin {

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    level_ = level;
    engine::LogLine(engine::LogLevel::Debug) << "quality level " << level << (applyExpensiveChanges ? " (applied)" : "");
}

engine::ChangeEvent<bool>& QualitySettings::changed() {
    static engine::ChangeEvent<bool> event;
    return event;
}

int QualitySettings::MultisampleSamples(bool high) {
    return high && engine::Renderer::hasGL() && !engine::Renderer::isSoftware() ? 4 : 0;
}

// Smoothing stands in where multisampling is off: high on a hardware renderer has 4 samples and
// needs none, while high on software or low on hardware gets it. Low on software gets neither.
bool QualitySettings::EdgeSmoothing(bool high) {
    if (!engine::Renderer::hasGL() || MultisampleSamples(high) > 1) return false;
    return high || !engine::Renderer::isSoftware();
}

void QualitySettings::SetHighQuality(bool on) {
    engine::RenderSettings::antiAliasing = MultisampleSamples(on);
    engine::RenderSettings::edgeSmoothing = EdgeSmoothing(on);
    // The settings above are rewritten even for an unchanged choice, since they also depend on the
    // renderer; listeners hear only real changes.
    if (on == high_) return;
    high_ = on;
    changed().Raise(on);
}

void QualitySettings::Reset() {
    // Listeners are dropped without being told, and the render settings stay as they are.
    level_ = 1;
    high_ = true;
    changed().Clear();
}

std::string QualitySettings::OperatingSystem() {
    if (!operatingSystemOverride.empty()) return operatingSystemOverride;
    utsname u{};
    if (uname(&u) != 0) return "unknown";
    return std::string(u.sysname) + " " + u.release;
}

} // namespace tavrin
