/*
 * Puts widgets on a canvas, feeds them pointer and key events and checks what they do in the
 * frames that follow. An event pushed to InputEvents is handled when Frames runs, so a click is a
 * press, a frame, a release and another frame. Points from PointerAt go unchanged to the
 * EventSystem calls, but their y is flipped for queued events. Listeners record their calls in
 * locals of the test. Several tests lead the same widgets through a chain of states, so later
 * checks depend on earlier steps.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/input_events.h"
#include "platform/core/log.h"
#include "platform/input/gestures.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/ui_factory.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class EventTest : public tavrin::testing::UiTest {
protected:
    // A real press and release through the input module, a frame each.
    void Click(Vec2 p) {
        // Queued events count y from the opposite window edge to PointerAt and Raycast: with a
        // height of 1000, a point at y 300 is pushed as 700.
        float y = static_cast<float>(Screen::height) - p.y;
        InputEvents::Push({InputEvent::Type::PointerDown, p.x, y});
        Frames(1);
        InputEvents::Push({InputEvent::Type::PointerUp, p.x, y});
        Frames(1);
    }
};

TEST_F(EventTest, TopMostRaycastTargetWinsAndInactiveNeverDoes) {
    GameObject& canvas = CreateCanvas();
    Image& below = CreateImage("below", &canvas.transform(), "UI/White", {{400, 400}, {0, 0}});
    Image& above = CreateImage("above", &canvas.transform(), "UI/White", {{200, 200}, {100, 0}});
    Image& label = CreateImage("label", &above.transform(), "", {{50, 50}});
    label.raycastTarget = false;
    // The upper panel's left edge falls on the lower one's centre (100 - 200 / 2 = 0). A point 40
    // left of the upper centre is thus on both panels, and one 90 left of the lower centre is on
    // the lower panel alone.
    Vec2 overlap = PointerAt(*above.rectTransform(), {-40, 0});
    Vec2 belowOnly = PointerAt(*below.rectTransform(), {-90, 0});
    auto& es = EventSystem::current();

    struct Step {
        const char* what;
        std::function<void()> change;
        Vec2 at;
        Graphic* expected;
    };
    // The steps build on one another: a change stays in force until a later step undoes it. The
    // points are computed here, before the first change is applied.
    std::vector<Step> steps = {
        {"the later sibling is on top", [] {}, overlap, &above},
        {"a non-target child does not hide its parent", [] {}, PointerAt(*label.rectTransform()), &above},
        {"only the lower panel there", [] {}, belowOnly, &below},
        {"outside everything", [] {}, {2, 2}, nullptr},
        {"a hidden panel is never hit", [&] { above.gameObject().SetActive(false); }, overlap, &below},
        {"shown again", [&] { above.gameObject().SetActive(true); }, overlap, &above},
        {"a disabled image is not hit", [&] { above.set_enabled(false); }, overlap, &below},
        {"a group that lets rays through", [&] {
             // Enabled again first, so that the miss comes from the group and not from the image
             // disabled one step earlier.
             above.set_enabled(true);
             above.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
         }, overlap, &below},
        {"a hidden canvas hides everything", [&] { canvas.SetActive(false); }, overlap, nullptr},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        // No frame runs between the change and the query, so Raycast has to answer for the present
        // state, not for what was last drawn.
        EXPECT_EQ(es.Raycast(s.at), s.expected);
        EXPECT_EQ(es.IsPointerOverGameObject(s.at), s.expected != nullptr);
    }
}

TEST_F(EventTest, ClickGoesToTheTopButtonOnlyAndNeedsAReleaseOverIt) {
    GameObject& canvas = CreateCanvas();
    Button& lower = CreateButton("lower", &canvas.transform(), "UI/White", {{300, 300}});
    Button& upper = CreateButton("upper", &canvas.transform(), "UI/White", {{200, 200}}, "GO");
    int lowerClicks = 0, upperClicks = 0;
    lower.onClick.AddListener([&] { ++lowerClicks; });
    upper.onClick.AddListener([&] { ++upperClicks; });
    Vec2 centre = PointerAt(*upper.gameObject().GetComponent<RectTransform>());

    Click(centre);  // on the label of the upper button: the label lets the press through to it
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0);

    // pressed look while held, normal after
    InputEvents::Push({InputEvent::Type::PointerDown, centre.x, Screen::height - centre.y});
    Frames(1);
    auto* img = upper.gameObject().GetComponent<Image>();
    EXPECT_TRUE(upper.pressed());
    BuildQuads();
    EXPECT_LT(img->tint.r, 1.f);
    // released far away: no click
    InputEvents::Push({InputEvent::Type::PointerMove, 2, 2});
    InputEvents::Push({InputEvent::Type::PointerUp, 2, 2});
    Frames(1);
    EXPECT_EQ(upperClicks, 1);
    EXPECT_FALSE(upper.pressed());
    BuildQuads();
    EXPECT_EQ(img->tint, Color::White());

    // a button that is not interactable swallows the press and fires nothing
    upper.set_interactable(false);
    // While not interactable the button is still the top target, so the press does not fall
    // through to lower.
    Click(centre);
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0);
    BuildQuads();
    EXPECT_LT(img->tint.a, 1.f) << "disabled look";

    // hidden while pressed: the release clicks nothing
    upper.set_interactable(true);
    InputEvents::Push({InputEvent::Type::PointerDown, centre.x, Screen::height - centre.y});
    Frames(1);
    // The release now happens over the lower button, which has become the top one. A click needs
    // press and release on the same button, so neither counts.
    upper.gameObject().SetActive(false);
    InputEvents::Push({InputEvent::Type::PointerUp, centre.x, Screen::height - centre.y});
    Frames(1);
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0) << "the press began on the upper button";
    Click(centre);
    EXPECT_EQ(lowerClicks, 1) << "with the upper one hidden the lower one takes clicks";
}

// The interface is walked once a frame: the drawing walk keeps the hit targets
// that the next frame's pointer uses; without a pointer event nothing is hit-tested.
TEST_F(EventTest, OneInterfaceWalkPerFrameAndAButtonDestroyedAfterDrawingIsNeverHit) {
    GameObject& canvas = CreateCanvas();
    Button& lower = CreateButton("lower", &canvas.transform(), "UI/White", {{300, 300}});
    Button& upper = CreateButton("upper", &canvas.transform(), "UI/White", {{200, 200}});
    int lowerClicks = 0, upperClicks = 0;
    lower.onClick.AddListener([&] { ++lowerClicks; });
    upper.onClick.AddListener([&] { ++upperClicks; });
    Vec2 centre = PointerAt(*upper.gameObject().GetComponent<RectTransform>());
    Frames(1);

    long before = UiSystem::layoutCount();
    Frames(10);
    EXPECT_EQ(UiSystem::layoutCount() - before, 10) << "quiet frames";
    before = UiSystem::layoutCount();
    // Click runs two frames and so two walks: hit-testing the press and the release works on the
    // kept targets and adds none.
    Click(centre);
    EXPECT_EQ(UiSystem::layoutCount() - before, 2) << "a press and a release, a frame each";
    EXPECT_EQ(upperClicks, 1);

    // destroyed after the frame that drew it: the kept targets drop it
    InputEvents::Push({InputEvent::Type::PointerDown, centre.x, Screen::height - centre.y});
    Frames(1);
    // Destroyed while held down. By the time the release arrives the pressed button is gone; the
    // release must not reach it or click the one below.
    engine::Destroy(upper.gameObject());
    Frames(1);
    InputEvents::Push({InputEvent::Type::PointerUp, centre.x, Screen::height - centre.y});
    Frames(1);
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0) << "the press began on the destroyed button";
    Click(centre);
    EXPECT_EQ(lowerClicks, 1);
}

TEST_F(EventTest, ListenersMayRemoveThemselvesAndOthersWhileTheClickRuns) {
    GameObject& canvas = CreateCanvas();
    Button& b = CreateButton("confirm", &canvas.transform(), "UI/White", {{200, 100}});
    std::vector<std::string> calls;
    auto captured = std::make_shared<int>(7);
    std::weak_ptr<int> watch = captured;
    // the warning panel's pattern: run the callback, drop every listener, wire the next one
    b.onClick.AddListener([&, captured] {
        calls.push_back("first:" + std::to_string(*captured));
        b.onClick.RemoveAllListeners();
        b.onClick.AddListener([&] { calls.push_back("rewired"); });
        // the capture of this very listener must still be alive after removal
        calls.push_back("still:" + std::to_string(*captured));
    });
    b.onClick.AddListener([&] { calls.push_back("second"); });
    captured.reset();

    Click(PointerAt(*b.gameObject().GetComponent<RectTransform>()));
    EXPECT_EQ(calls, (std::vector<std::string>{"first:7", "still:7"})) << "removed listeners do not run, new ones wait";
    EXPECT_TRUE(watch.expired()) << "the removed listener is freed once the click is over";
    EXPECT_EQ(b.onClick.GetListenerCount(), 1);

    calls.clear();
    // The listener captures id by reference because AddListener returns the value after the lambda
    // is made; a copy would hold 0 and remove the wrong entry or none.
    int id = 0;
    id = b.onClick.AddListener([&] {
        calls.push_back("once");
        b.onClick.RemoveListener(id);
    });
    b.onClick.AddListener([&] { throw std::runtime_error("broken handler"); });
    b.onClick.AddListener([&] { calls.push_back("after throw"); });
    LogCapture log;
    b.Press();
    b.Press();
    // First press: rewired, once, the throwing listener, after throw. By the second press once has
    // removed itself and the other three run again. The exception is logged and does not hold up
    // the listener behind it.
    EXPECT_EQ(calls, (std::vector<std::string>{"rewired", "once", "after throw", "rewired", "after throw"}));
    EXPECT_TRUE(log.Contains("broken handler"));
}

TEST_F(EventTest, ToggleAndSliderFollowThePointerAndNotifyOnlyOnChange) {
    GameObject& canvas = CreateCanvas();
    Toggle& t1 = CreateToggle("t1", &canvas.transform(), {{80, 80}, {-100, 300}}, true);
    Toggle& t2 = CreateToggle("t2", &canvas.transform(), {{80, 80}, {100, 300}});
    auto& group = canvas.AddComponent<ToggleGroup>();
    t1.set_group(&group);
    t2.set_group(&group);
    std::vector<bool> t1Changes;
    t1.onValueChanged.AddListener([&](bool v) { t1Changes.push_back(v); });
    // Turning t2 on makes the group turn t1 off, so t1 is notified with false although it was not
    // clicked.
    Click(PointerAt(*t2.gameObject().GetComponent<RectTransform>()));
    EXPECT_TRUE(t2.isOn());
    EXPECT_FALSE(t1.isOn()) << "the group keeps one on";
    EXPECT_EQ(t1Changes, std::vector<bool>{false});
    Click(PointerAt(*t2.gameObject().GetComponent<RectTransform>()));
    EXPECT_TRUE(t2.isOn()) << "clicking the one that is on leaves it on";

    Slider& s = CreateSlider("music", &canvas.transform(), {{500, 40}, {0, -200}}, 0, 10, true, 5);
    std::vector<float> values;
    s.onValueChanged.AddListener([&](float v) { values.push_back(v); });
    s.set_value(5);  // unchanged: silent
    s.set_value(7.4f);
    s.set_value(42);
    s.set_value(-3);
    // The slider holds whole numbers from 0 to 10 and passes on the stored value: 7.4 becomes 7,
    // 42 is held at 10 and -3 at 0.
    EXPECT_EQ(values, (std::vector<float>{7, 10, 0}));
    values.clear();
    // press at 30 % of the track, drag to its right end
    auto& rt = *s.gameObject().GetComponent<RectTransform>();
    // The track's width is in canvas units, and Screen::height / 1334 turns it into pixels. At a
    // height of 667 the factor is 0.5, so 500 units cover 250 pixels and start 125 left of the
    // centre.
    Vec2 left = PointerAt(rt) - Vec2(rt.rect().width * 0.5f * Screen::height / 1334.f, 0);
    float trackPx = rt.rect().width * Screen::height / 1334.f;
    auto& es = EventSystem::current();
    // The flags mean pressed now, held, released now. On a range of 10, 0.3 gives 3, 0.62 gives
    // 6.2 and rounds to 6, and 1.5 lies past the end and is held at 10. The release in the same
    // place changes nothing, so it adds no entry.
    es.ProcessPointer(left + Vec2(trackPx * 0.3f, 0), true, true, false);
    EXPECT_EQ(s.value(), 3);
    es.ProcessPointer(left + Vec2(trackPx * 0.62f, 0), false, true, false);
    es.ProcessPointer(left + Vec2(trackPx * 1.5f, 0), false, true, false);
    es.ProcessPointer(left + Vec2(trackPx * 1.5f, 0), false, false, true);
    EXPECT_EQ(s.value(), 10);
    EXPECT_EQ(values, (std::vector<float>{3, 6, 10}));
    EXPECT_FLOAT_EQ(s.fillRect->anchorMax.x, 1.f);
}

} // namespace

#include "platform/ui/input_field.h"
#include <SDL2/SDL_keycode.h>

namespace {

TEST_F(EventTest, InputFieldTakesKeysOnlyWhileFocused) {
    GameObject& canvas = CreateCanvas();
    InputField& f = CreateInputField("name", &canvas.transform(), {{400, 80}, {0, 200}}, "Your name");
    f.characterLimit = 4;
    std::vector<std::string> ended;
    f.onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    // Down and up are queued together, so a whole word can be typed within one frame and has to
    // keep its order.
    auto key = [](int32_t k) {
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.key = k;
        InputEvents::Push(e);
        e.type = InputEvent::Type::KeyUp;
        InputEvents::Push(e);
    };
    key('x');
    Frames(1);
    EXPECT_EQ(f.text(), "") << "not focused yet";
    Click(PointerAt(*f.gameObject().GetComponent<RectTransform>()));
    EXPECT_TRUE(f.isFocused());
    for (int32_t k : {'c', 'a', 't', 's', 'z'}) key(k);
    Frames(1);
    EXPECT_EQ(f.text(), "cats") << "four characters at most";
    // The shown text carries a trailing bar while the field is focused; text() leaves it out.
    EXPECT_EQ(f.textComponent->text, "cats|");
    // Both keys arrive in one frame: backspace turns cats into cat before return ends the edit, so
    // the listener receives cat.
    key(SDLK_BACKSPACE);
    key(SDLK_RETURN);
    Frames(1);
    EXPECT_FALSE(f.isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"cat"});
    // a click elsewhere also ends the edit
    Click(PointerAt(*f.gameObject().GetComponent<RectTransform>()));
    EXPECT_TRUE(f.isFocused());
    Click({5, 5});
    EXPECT_FALSE(f.isFocused());
    EXPECT_EQ(ended.size(), 2u);
}

} // namespace

namespace {

TEST_F(EventTest, KeySwipesNeverClickTheInterface) {
    GameObject& canvas = CreateCanvas();
    // a button over the whole screen: wherever a key swipe presses, it is on it
    Button& b = CreateButton("all", &canvas.transform(), "UI/White", {{2000, 3000}});
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    for (int32_t k : {SDLK_LEFT, SDLK_UP, SDLK_RIGHT, SDLK_DOWN}) {
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.key = k;
        InputEvents::Push(e);
        Frames(1);
        e.type = InputEvent::Type::KeyUp;
        InputEvents::Push(e);
        // Gives the swipe begun by the key time to run out before the next key, so that a click
        // caused by its release would be counted.
        Frames(20);
    }
    EXPECT_EQ(clicks, 0);
    // Shows that the button does take a real click, so the zero above is not due to a dead button.
    Click({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventTest, FingersThatStartOnAWidgetAreNotTownGesturesAfterAGestureReset) {
    CreateCanvas("First");
    // a new session drops every gesture subscriber, the interface's question included
    Gestures::Reset();
    // Made after the reset, so the interface has to hook up its question again. If that happened
    // for the first canvas alone, the press on the panel would count as starting outside the
    // interface.
    GameObject& canvas = CreateCanvas("Second");
    Image& panel = CreateImage("panel", &canvas.transform(), "UI/White", {{300, 300}});
    Vec2 on = PointerAt(*panel.rectTransform());
    auto press = [this](Vec2 p) {
        InputEvents::Push({InputEvent::Type::PointerDown, p.x, static_cast<float>(Screen::height) - p.y});
        Frames(1);
        EXPECT_EQ(Gestures::fingers().size(), 1u);
        // Read while the finger is still down. EXPECT_EQ does not end the test, so the empty check
        // guards the index.
        bool over = !Gestures::fingers().empty() && Gestures::fingers()[0]->startedOverGui;
        InputEvents::Push({InputEvent::Type::PointerUp, p.x, static_cast<float>(Screen::height) - p.y});
        // The finger has to leave the list in these frames, because the next press expects to find
        // a single one.
        Frames(2);
        return over;
    };
    EXPECT_TRUE(press(on));
    EXPECT_FALSE(press({2, 2}));
}

} // namespace
