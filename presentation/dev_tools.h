#pragma once
// Developer tools: an overlay of the frame figures (frames per second, the frame's
// work time, mean and worst of the last second, heap allocations per frame), the
// device (GL renderer, window and drawable size, audio device, data folder) and a
// panel of developer actions (currencies, materials, guide state, run distance,
// clock offset), each a button named after its operation.
//
// Reachable only with --dev (shown from the start; F1 hides and shows it) or, in a
// build without NDEBUG, by F1. Hidden it is nothing: no interface object exists and
// no frame hook runs but the F1 check, which allocates nothing.
#include <array>
#include <functional>
#include <string>

namespace engine {
class GameObject;
class Scene;
namespace ui {
class Text;
}
}  // namespace engine

namespace tavrin {

class DevTools {
public:
    struct Device {
        std::string glRenderer;                        // empty headless
        std::function<void(int& w, int& h)> windowSize;  // points; none headless
    };
    // Installs the tools for this process. `dev`: --dev was given.
    static void Install(bool dev, Device device = {});
    static void Uninstall();
    // F1 reaches the tools only with --dev or in a development build
    static bool Reachable(bool dev);
    static bool installed();
    static bool shown();
    static void Show();
    static void Hide();
    static void Toggle();

    // the developer actions (the panel's buttons carry these names)
    static void AddCoins();      // +1000
    static void AddJewels();     // +100
    static void AddDaibi();      // +50
    static void AddMaterials();  // +10 of each power-up material
    static void SetGuideState(); // the next guide state, 0..5 round
    static void JumpRunDistance();  // the running run to its next difficulty mark (then +1000 m)
    static void SetClockOffset();   // the local clock +0, +1 h, +1 day, +7 days round

    // the overlay's lines as last drawn (tests)
    static std::string OverlayText();
    // the figures of the last second
    struct Figures {
        double fps = 0, workMeanMs = 0, workWorstMs = 0, allocsMean = 0;
        long allocsWorst = 0;
        int frames = 0;
    };
    static Figures LastSecond();
};

} // namespace tavrin
