#pragma once
// The graphics quality level the game asks for (0 low, 1 high), and the
// operating-system text the start-up and settings screens log.
#include <string>

namespace tavrin {

class QualitySettings {
public:
    static int GetQualityLevel() { return level_; }
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    // "Linux 6.1.0-13-amd64" and the like; tests may replace it
    static std::string OperatingSystem();
    static inline std::string operatingSystemOverride;

private:
    static inline int level_ = 1;
};

} // namespace tavrin
