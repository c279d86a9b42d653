/*
 * Shows a developer overlay with frame timings, device facts, profile values and buttons that
 * change the game's state. Install adds the F1 hook and a listener for freed objects; Show adds a
 * pair of hooks that bracket the frame and fill a ring of samples, which LastSecond sums up and
 * Refresh prints. All of it shares one State, whose hook ids also tell whether the overlay is
 * installed and shown. Hide and Uninstall undo these steps in reverse, and the buttons run an
 * action and then refresh the words.
 */
#include "presentation/dev_tools.h"

#include <chrono>
#include <cstdio>

#include "foundation/date_time.h"
#include "platform/app/application.h"
#include "platform/app/screen.h"
#include "platform/audio/audio_toolkit.h"
#include "platform/content/paths.h"
#include "platform/core/game_object.h"
#include "platform/core/heap_count.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/input/key_code.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "profile/new_player_data.h"
#include "runner/game_data.h"

namespace tavrin {

using engine::Color;
using engine::Vec2;
namespace ui = engine::ui;
using Clock = std::chrono::steady_clock;

namespace {

// the last second's frames, kept in a fixed ring (the overlay must not allocate per frame)
constexpr int kRing = 512;
// One frame's record, filled in two steps: EndFrame writes the work and allocations, and the next
// BeginFrame adds the interval, known only once another frame starts.
struct Sample {
    double intervalS = 0, workS = 0;
    long allocs = 0;
    bool overlay = false;  // the overlay built or redrew its words in this frame
};

// Holds everything Install and Show set up, so that Uninstall can reset it by assigning a new
// State. A beginHook of 0 means the overlay is not shown.
struct State {
    bool installed = false, dev = false;
    DevTools::Device device;
    int keyHook = 0, beginHook = 0, endHook = 0, freeListener = 0;
    // the overlay, while shown
    engine::GameObject* root = nullptr;
    ui::Text* figures = nullptr;
    ui::Text* deviceText = nullptr;
    ui::Text* status = nullptr;
    std::array<Sample, kRing> ring{};
    // head is the slot of the frame in progress and count the number of finished samples before
    // it, at most kRing. Above 512 frames a second the ring spans less than a second.
    int head = 0, count = 0;
    Clock::time_point frameStart{}, lastStart{};
    long allocsAtStart = 0;
    bool begun = false, overlayFrame = false;
    double sinceRefresh = 0;
    int guideStep = 0, clockStep = 0;
};

State& S() {
    static State s;
    return s;
}

// Runs parallel to kClockHours: clockStep indexes both, so a step added to one needs its partner
// in the other.
const char* const kClockSteps[] = {"+0", "+1 h", "+1 day", "+7 days"};
const int64_t kClockHours[] = {0, 1, 24, 24 * 7};

// The arguments reach the format as doubles, so it may use only floating-point conversions; spare
// ones are ignored. Text beyond 159 characters is cut off.
std::string Line(const char* fmt, double a, double b = 0, double c = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

// Does nothing while the overlay is not built, so it can be called at any time. The device text is
// left alone, as Build writes it once.
void Refresh() {
    auto& s = S();
    if (!s.figures) return;
    const auto f = DevTools::LastSecond();
    std::string text = Line("%.1f fps   work %.2f ms, worst %.2f ms", f.fps, f.workMeanMs, f.workWorstMs);
    if (engine::HeapCount::counted())
        text += Line("\nheap allocations per frame %.2f, worst %.0f", f.allocsMean, static_cast<double>(f.allocsWorst));
    else
        text += "\nheap allocations: not counted in this program";
    s.figures->text = std::move(text);
    auto& p = NewPlayerData::Instance();
    s.status->text = "coins " + std::to_string(p.GetCoinNum()) + "  jewels " + std::to_string(p.GetJewelNum()) +
                     "  daibi " + std::to_string(p.GetDaiBiNum()) + "\nguide " + std::to_string(p.GetGuideState()) +
                     "  clock " + kClockSteps[s.clockStep];
    if (auto* gd = GameData::Existing(); gd && gd->gameObject().activeInHierarchy())
        s.status->text += "  run " + std::to_string(static_cast<int>(gd->m_RunDistance)) + " m";
}

std::string DeviceLines() {
    auto& d = S().device;
    std::string out = "GL " + (d.glRenderer.empty() ? std::string("none (headless)") : d.glRenderer);
    int ww = 0, wh = 0;
    // The callback is optional; without it, or with a width of 0, the window is reported as
    // "none".
    if (d.windowSize) d.windowSize(ww, wh);
    out += "\nwindow " + (ww > 0 ? std::to_string(ww) + " x " + std::to_string(wh) : std::string("none")) +
           ", drawable " + std::to_string(engine::Screen::width) + " x " + std::to_string(engine::Screen::height);
    out += "\naudio " + std::string(engine::AudioToolkit::Get().backendName());
    out += "\ndata " + engine::Paths::PersistentData();
    return out;
}

// Anchored at the parent's top left corner, so x grows to the right and a negative y moves down.
ui::Text& Words(const char* name, engine::Transform* parent, Vec2 size, Vec2 pos, int fontSize) {
    auto& t = ui::CreateText(name, parent, "", fontSize, {size, pos, {0, 1}}, ui::TextAnchor::UpperLeft, Color::White());
    t.outline = 2;
    t.wrap = true;
    return t;
}

// Expects no overlay to exist: it overwrites the stored pointers without destroying what they
// pointed at. Destroy or the free listener clears them first.
void Build() {
    auto& s = S();
    auto& root = ui::CreateCanvas("DevTools", 1000);
    s.root = &root;
    auto& back = ui::CreateImage("Figures", &root.transform(), "", {{730, 330}, {10, -10}, {0, 1}}, Color(0.02f, 0.03f, 0.06f, 0.9f));
    // The backdrop only shows figures, so it must not catch touches meant for the game beneath it.
    back.raycastTarget = false;
    s.figures = &Words("Frame", &back.transform(), {710, 90}, {10, -8}, 26);
    s.deviceText = &Words("Device", &back.transform(), {710, 150}, {10, -100}, 22);
    s.deviceText->text = DeviceLines();
    s.status = &Words("Status", &back.transform(), {710, 70}, {10, -254}, 22);

    struct Action {
        const char* name;
        const char* label;
        void (*fn)();
    };
    static const Action actions[] = {
        {"AddCoins", "+1000 coins", DevTools::AddCoins},       {"AddJewels", "+100 jewels", DevTools::AddJewels},
        {"AddDaibi", "+50 daibi", DevTools::AddDaibi},         {"AddMaterials", "+10 materials", DevTools::AddMaterials},
        {"SetGuideState", "guide state", DevTools::SetGuideState}, {"JumpRunDistance", "run: next mark", DevTools::JumpRunDistance},
        {"SetClockOffset", "clock offset", DevTools::SetClockOffset},
    };
    auto& panel = ui::CreateImage("Actions", &root.transform(), "", {{730, 200}, {10, -350}, {0, 1}}, Color(0.02f, 0.03f, 0.06f, 0.8f));
    for (size_t i = 0; i < std::size(actions); ++i) {
        // Four buttons to a row. The sixth, i = 5, lands in column 1 of row 1: x = 10 + 180 = 190,
        // y = -10 - 95 = -105.
        const float x = 10.f + 180.f * static_cast<float>(i % 4), y = -10.f - 95.f * static_cast<float>(i / 4);
        auto& b = ui::CreateButton(actions[i].name, &panel.transform(), "UI/PanelDark", {{172, 86}, {x, y}, {0, 1}},
                                   actions[i].label, 24);
        auto fn = actions[i].fn;
        // Refreshing here shows the new values at once, without waiting for the next quarter
        // second.
        b.onClick.AddListener([fn] {
            fn();
            Refresh();
        });
    }
    Refresh();
}

// With no active scene only the pointers are cleared.
void Destroy() {
    auto& s = S();
    if (s.root) {
        if (auto* scene = engine::Scene::Active()) scene->DestroyImmediate(*s.root);
    }
    s.root = nullptr;
    s.figures = s.deviceText = s.status = nullptr;
}

void BeginFrame() {
    auto& s = S();
    const auto now = Clock::now();
    // Skipped on the first frame after Show, which has no earlier start to measure from.
    if (s.begun) {
        // the last frame's sample is complete with its interval
        s.ring[static_cast<size_t>(s.head)].intervalS = std::chrono::duration<double>(now - s.lastStart).count();
        s.head = (s.head + 1) % kRing;
        if (s.count < kRing) ++s.count;
    }
    s.begun = true;
    s.lastStart = s.frameStart = now;
    // Read before the overlay builds or refreshes, so those allocations fall into this frame's
    // sample; the overlay flag then keeps that sample out of the allocation figures.
    s.allocsAtStart = engine::HeapCount::ThisThread();
    // the overlay redraws its words before the game's work, so the frame that draws them
    // is known and left out of the allocation figure
    s.overlayFrame = false;
    if (!s.root && engine::Scene::Active()) {  // a new scene took the overlay with the old one
        Build();
        s.overlayFrame = true;
    } else if (s.sinceRefresh >= 0.25) {
        Refresh();
        s.overlayFrame = true;
    }
    if (s.overlayFrame) s.sinceRefresh = 0;
}

void EndFrame() {
    auto& s = S();
    // F1 can call Show in the middle of a frame, so this hook may run before any BeginFrame has
    // set the starting values.
    if (!s.begun) return;
    // four refreshes a second of the game's clock (headless: of its fixed steps)
    s.sinceRefresh += engine::Time::unscaledDeltaTime;
    Sample& smp = s.ring[static_cast<size_t>(s.head)];
    smp.workS = std::chrono::duration<double>(Clock::now() - s.frameStart).count();
    smp.allocs = engine::HeapCount::ThisThread() - s.allocsAtStart;
    smp.overlay = s.overlayFrame;
}

} // namespace

// With NDEBUG defined the tools need the dev flag; in other builds they can always be installed,
// and dev only decides whether they show at once.
bool DevTools::Reachable(bool dev) {
#ifdef NDEBUG
    return dev;
#else
    (void)dev;
    return true;
#endif
}

void DevTools::Install(bool dev, Device device) {
    auto& s = S();
    // Installing again starts over, so the key hook and the listener are never registered twice.
    if (s.installed) Uninstall();
    if (!Reachable(dev)) return;
    s.installed = true;
    s.dev = dev;
    s.device = std::move(device);
    auto& app = engine::Application::Get();
    // after the engine's own input step, so this frame's keys are seen
    s.keyHook = app.AddHook(engine::FramePhase::Input, [] {
        if (engine::Input::GetKeyDown(engine::KeyCode::F1)) Toggle();
    }, 1000);
    // The scene may free the overlay without going through Destroy. Dropping the pointers here
    // keeps Refresh off freed texts, and the null root makes BeginFrame build a new overlay once a
    // scene is active.
    s.freeListener = engine::Scene::AddFreeListener([](engine::Scene&, engine::GameObject* go) {
        auto& st = S();
        if (go == st.root) {
            st.root = nullptr;
            st.figures = st.deviceText = st.status = nullptr;
        }
    });
    if (dev) Show();
}

void DevTools::Uninstall() {
    auto& s = S();
    if (!s.installed) return;
    // Must come before the reset below, as Hide needs the stored hook ids and the root.
    Hide();
    auto& app = engine::Application::Get();
    app.RemoveHook(s.keyHook);
    engine::Scene::RemoveFreeListener(s.freeListener);
    s = State{};
}

bool DevTools::installed() { return S().installed; }
bool DevTools::shown() { return S().beginHook != 0; }

void DevTools::Show() {
    auto& s = S();
    if (!s.installed || shown()) return;
    // Old samples are dropped, or the time spent hidden would count as one very long frame.
    s.count = s.head = 0;
    s.begun = false;
    s.sinceRefresh = 0;
    auto& app = engine::Application::Get();
    // The extreme orders put the other hooks of both phases inside the measured span: this one
    // runs ahead of the rest of Input, the other behind the rest of Destroy.
    s.beginHook = app.AddHook(engine::FramePhase::Input, [] { BeginFrame(); }, -1000000);
    s.endHook = app.AddHook(engine::FramePhase::Destroy, [] { EndFrame(); }, 1000000);
    if (engine::Scene::Active()) Build();
    engine::LogLine(engine::LogLevel::Info) << "developer tools shown";
}

// Leaves the key hook in place, so F1 can bring the overlay back.
void DevTools::Hide() {
    auto& s = S();
    if (!shown()) return;
    auto& app = engine::Application::Get();
    app.RemoveHook(s.beginHook);
    app.RemoveHook(s.endHook);
    s.beginHook = s.endHook = 0;
    Destroy();
}

void DevTools::Toggle() {
    if (shown()) Hide();
    else Show();
}

// Walks back from the newest finished sample until the intervals add up to a second: four frames
// of 0.25 s give a span of 1.0 and 4 fps. The frame in progress is left out, as its interval is
// not known yet.
DevTools::Figures DevTools::LastSecond() {
    auto& s = S();
    Figures f;
    double span = 0, work = 0;
    long allocs = 0;
    int counted = 0;
    // newest first, back to one second of frames
    for (int i = 1; i <= s.count && span < 1.0; ++i) {
        // Adding kRing keeps the index from going negative: with head 2 and i = 3 it is (2 - 3 +
        // 512) % 512 = 511.
        const Sample& smp = s.ring[static_cast<size_t>((s.head - i + kRing) % kRing)];
        span += smp.intervalS;
        work += smp.workS;
        f.workWorstMs = std::max(f.workWorstMs, smp.workS * 1000);
        ++f.frames;
        if (smp.overlay) continue;  // the overlay's own words are not the game's allocations
        allocs += smp.allocs;
        f.allocsWorst = std::max(f.allocsWorst, smp.allocs);
        ++counted;
    }
    if (f.frames > 0) {
        f.fps = span > 0 ? f.frames / span : 0;
        f.workMeanMs = work * 1000 / f.frames;
    }
    // Divides by the frames without overlay work, not by f.frames; if there were none, the mean
    // keeps its initial value.
    if (counted > 0) f.allocsMean = static_cast<double>(allocs) / counted;
    return f;
}

std::string DevTools::OverlayText() {
    auto& s = S();
    if (!s.figures) return {};
    return s.figures->text + "\n" + s.deviceText->text + "\n" + s.status->text;
}

// ---- actions ----

namespace {
// Call it after the change: it saves the profile as it stands then, so the new values are stored
// at once.
void Saved(const char* what) {
    NewPlayerData::Instance().SaveData();
    engine::LogLine(engine::LogLevel::Info) << "developer action: " << what;
}
} // namespace

void DevTools::AddCoins() {
    NewPlayerData::Instance().AddCoin(1000);
    Saved("AddCoins");
}
void DevTools::AddJewels() {
    NewPlayerData::Instance().AddJewel(100);
    Saved("AddJewels");
}
void DevTools::AddDaibi() {
    NewPlayerData::Instance().AddDaiBi(50);
    Saved("AddDaibi");
}
void DevTools::AddMaterials() {
    auto& p = NewPlayerData::Instance();
    p.SetMat_BroleNum(p.GetMat_BroleNum() + 10);
    p.SetMat_DoubleNum(p.GetMat_DoubleNum() + 10);
    p.SetMat_MagNum(p.GetMat_MagNum() + 10);
    p.SetMat_PlaneNum(p.GetMat_PlaneNum() + 10);
    Saved("AddMaterials");
}
void DevTools::SetGuideState() {
    auto& p = NewPlayerData::Instance();
    // Steps through 0 to 5 and wraps, so 5 goes to 0. The clamp brings a stored value outside the
    // range back first: 9 counts as 5 and also gives 0.
    p.SetGuideState((std::clamp(p.GetGuideState(), 0, 5) + 1) % 6);
    Saved("SetGuideState");
}
void DevTools::JumpRunDistance() {
    auto* gd = GameData::Existing();
    if (!gd || !gd->gameObject().activeInHierarchy()) return;  // no run on
    static const float marks[] = {200, 500, 900, 1400, 2000, 2700};
    // Used once the last mark is reached: 2800 goes to 3800. Below that the first mark strictly
    // ahead wins, so 450 goes to 500, and exactly 500 goes on to 900, which lets repeated presses
    // advance.
    float to = gd->m_RunDistance + 1000;
    for (float m : marks)
        if (gd->m_RunDistance < m) {
            to = m;
            break;
        }
    gd->SetRunDistance(to);
    engine::LogLine(engine::LogLevel::Info) << "developer action: JumpRunDistance to " << to << " m";
}
void DevTools::SetClockOffset() {
    auto& s = S();
    // Cycles through the table and back to no offset. Each entry is the whole offset from real
    // time, not an addition to the previous step.
    s.clockStep = (s.clockStep + 1) % static_cast<int>(std::size(kClockHours));
    DateTime::SetClockOffset(std::chrono::duration_cast<TimeSpan>(std::chrono::hours(kClockHours[s.clockStep])));
    engine::LogLine(engine::LogLevel::Info) << "developer action: SetClockOffset " << kClockSteps[s.clockStep];
}

} // namespace tavrin
