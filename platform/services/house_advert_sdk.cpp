/*
 * Plays adverts without a network, as panels driven by a per-frame ticker. Load only starts a
 * wait; Tick counts it down, sets the loaded flag and raises the event, and Show then opens the
 * panel and Tick advances the countdown or play bar. Each advert ends through its Close, or
 * through Tick when it finds the panel gone, and both ways raise closed. Interstitials belong to
 * the caller and carry their own copy of the options, while the one video belongs to the SDK and
 * reads the options from it.
 */
#include "platform/services/house_advert_sdk.h"

#include <algorithm>
#include <cmath>

#include "platform/content/prefs.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/services/service_panel.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

namespace engine {

namespace {
// A copy runs, so a handler may replace or drop the event it came from.
void Fire(const std::function<void()>& fn) {
    // Calling an empty std::function throws, so an event nobody listens to is skipped here.
    if (!fn) return;
    auto copy = fn;
    copy();
}

ui::Text& Label(Transform& parent, const char* name, const std::string& text, int size, Vec2 pos, Color c) {
    return ui::CreateText(name, &parent, text, size, {{600, 80}, pos}, ui::TextAnchor::MiddleCenter, c);
}
} // namespace

HouseAdvertOptions HouseAdvertOptions::FromPrefs() {
    HouseAdvertOptions o;
    // Only the value 1 turns interstitials on; the three durations keep their defaults.
    o.interstitials = Prefs::GetInt(kInterstitialsPref, 0) == 1;
    return o;
}

// ---- interstitial ----

class HouseAdvertSdk::Interstitial : public InterstitialAd {
public:
    // the options are copied: an advert may outlive its SDK by a frame
    Interstitial(const HouseAdvertOptions& options, std::string unit)
        : InterstitialAd(std::move(unit)), options_(options), ticker_([this](float dt) { Tick(dt); }) {}

    void Load() override {
        // loaded_ stays set while the advert shows, so this also ignores a Load made during a
        // showing. A Load during a pending wait starts that wait again from zero.
        if (destroyed_ || loaded_) return;
        loading_ = true;
        waited_ = 0;
    }
    static constexpr const char* kNoFill = "no fill: house interstitials are off";
    bool IsLoaded() const override { return loaded_ && !showing_; }
    void Show() override {
        if (destroyed_ || !loaded_ || showing_) return;
        showing_ = true;
        shownFor_ = 0;
        Transform& card = panel_.Open("HouseAdvert", 560);
        Label(card, "Kind", ServiceTexts::Get(ServiceText::HouseAdvert), 26, {0, 220}, Color::FromHex(0x888888));
        Label(card, "Title", ServiceTexts::Get(ServiceText::HouseAdvertTitle), 40, {0, 120}, Color::FromHex(0x7a4b2a));
        Label(card, "Body", ServiceTexts::Get(ServiceText::HouseAdvertBody), 28, {0, 40}, Color::FromHex(0x555555));
        countdown_ = &Label(card, "Countdown", "", 28, {0, -80}, Color::FromHex(0x555555));
        auto& close = ui::CreateButton("Close", &card, "UI/ButtonRed", {{220, 90}, {0, -190}},
                                       ServiceTexts::Get(ServiceText::Close), 34);
        close_ = &close;
        // Hidden before RefreshCountdown runs, because with a countdown of zero that call shows
        // the button again at once.
        close.gameObject().SetActive(false);
        close.onClick.AddListener([this] { Close(); });
        RefreshCountdown();
        // Raised last, when the panel, the label and the button that Tick relies on are all in
        // place.
        Fire(events.opening);
    }
    void Destroy() override {
        // Tick returns early from now on, so the panel closed below is not mistaken for an advert
        // that ended, and closed is not raised.
        destroyed_ = true;
        panel_.Close();
    }
    // pressing close (tests may call it)
    void Close() {
        if (!showing_) return;
        // Both flags drop before the event goes out, so a second Close does nothing and a closed
        // handler can call Load for the next showing.
        showing_ = false;
        loaded_ = false;
        panel_.Close();
        Fire(events.closed);
    }

private:
    void Tick(float dt) {
        if (destroyed_) return;
        if (loading_) {
            waited_ += dt;
            // With the default 0.3 seconds and frames of 0.125, the wait ends on the third frame,
            // at 0.375.
            if (waited_ >= options_.loadSeconds) {
                loading_ = false;
                // The refusal comes after the same wait as a successful load, so callers get it
                // from a later tick and not from inside Load.
                if (!options_.interstitials) {
                    if (auto fn = events.failedToLoad) fn(kNoFill);
                    return;
                }
                loaded_ = true;
                // If the handler calls Show, the block below runs in this same tick and already
                // counts this frame's dt.
                Fire(events.loaded);
            }
        }
        if (showing_) {
            if (!panel_.isOpen()) {  // the scene went: the advert is over
                // Leaves the same state as Close does: the advert is used up and needs a new Load.
                showing_ = false;
                loaded_ = false;
                Fire(events.closed);
                return;
            }
            shownFor_ += dt;
            RefreshCountdown();
        }
    }
    void RefreshCountdown() {
        // Rounded up for display: with 3 seconds to wait and 0.5 shown, 2.5 remain and the label
        // says 3. At zero the label empties and the close button appears.
        float left = options_.closeAfterSeconds - shownFor_;
        if (left > 0) {
            countdown_->text =
                ServiceTexts::Get(ServiceText::CloseIn, std::to_string(static_cast<int>(std::ceil(left))));
        } else {
            countdown_->text.clear();
            close_->gameObject().SetActive(true);
        }
    }

    HouseAdvertOptions options_;
    ServicePanel panel_;
    UnscaledTicker ticker_;
    ui::Text* countdown_ = nullptr;
    ui::Button* close_ = nullptr;
    bool loading_ = false, loaded_ = false, showing_ = false, destroyed_ = false;
    float waited_ = 0, shownFor_ = 0;
};

// ---- rewarded video ----

class HouseAdvertSdk::Video : public RewardedVideo {
public:
    explicit Video(HouseAdvertSdk& sdk) : sdk_(sdk), ticker_([this](float dt) { Tick(dt); }) {}

    void Load(const std::string& unitId) override {
        unit_ = unitId;
        // Show clears loaded_, so a playing video has to be checked for separately. A new load is
        // possible once it is closed.
        if (loaded_ || showing_) return;
        loading_ = true;
        waited_ = 0;
    }
    bool IsLoaded() const override { return loaded_ && !showing_; }
    void Show() override {
        if (!loaded_ || showing_) return;
        // The load is spent on showing, not on finishing, so a video closed early also needs a new
        // Load.
        loaded_ = false;
        showing_ = true;
        played_ = 0;
        rewarded_ = false;
        Transform& card = panel_.Open("HouseVideo", 620);
        Label(card, "Kind", ServiceTexts::Get(ServiceText::HouseVideo), 26, {0, 240}, Color::FromHex(0x888888));
        Label(card, "Title", ServiceTexts::Get(ServiceText::HouseVideoTitle), 40, {0, 150}, Color::FromHex(0x7a4b2a));
        status_ = &Label(card, "Status", "", 28, {0, 60}, Color::FromHex(0x555555));
        auto& bar = ui::CreateImage("Bar", &card, "UI/Bar", {{520, 34}, {0, -30}});
        fill_ = &ui::CreateImage("Fill", &bar.transform(), "UI/BarFill", {{520, 34}, {0, 0}}, Color::FromHex(0x8ee04e));
        // The fill has the same size as the bar beneath it; as a horizontal Filled image, its
        // fillAmount alone sets how much is seen.
        fill_->type = ui::Image::Type::Filled;
        fill_->fillMethod = ui::Image::FillMethod::Horizontal;
        fill_->fillAmount = 0;
        auto& close = ui::CreateButton("Close", &card, "UI/ButtonRed", {{220, 90}, {0, -200}},
                                       ServiceTexts::Get(ServiceText::Close), 34);
        close_ = &close;
        close.onClick.AddListener([this] { Close(); });
        Refresh();
        Fire(events.opening);
        Fire(events.started);
    }
    // pressing close: before the end there is no reward
    void Close() {
        // The reward is Tick's job, so closing after the end only raises closed, and the reward
        // has already gone out by then.
        if (!showing_) return;
        showing_ = false;
        panel_.Close();
        Fire(events.closed);
    }

private:
    void Tick(float dt) {
        if (loading_) {
            waited_ += dt;
            if (waited_ >= sdk_.options().loadSeconds) {
                loading_ = false;
                loaded_ = true;
                Fire(events.loaded);
            }
        }
        if (!showing_) return;
        if (!panel_.isOpen()) {
            showing_ = false;
            Fire(events.closed);
            return;
        }
        // The cap makes played_ land exactly on the length: 4.9 plus 0.2 gives 5, which passes the
        // test below and fills the bar completely.
        played_ = std::min(played_ + dt, sdk_.options().videoSeconds);
        if (!rewarded_ && played_ >= sdk_.options().videoSeconds) {
            // Set before the handler runs, so one showing pays once even though the panel stays
            // open until it is closed.
            rewarded_ = true;
            if (auto fn = events.rewarded) fn("house", 1);
        }
        Refresh();
    }
    void Refresh() {
        // The small floor keeps the division below defined when the video length is zero.
        float len = std::max(sdk_.options().videoSeconds, 0.001f);
        fill_->fillAmount = std::clamp(played_ / len, 0.f, 1.f);
        if (rewarded_) {
            status_->text = ServiceTexts::Get(ServiceText::RewardEarned);
        } else {
            // After 1.2 of 5 seconds the bar stands at 0.24 and the 3.8 seconds left are shown as
            // 4.
            int left = static_cast<int>(std::ceil(len - played_));
            status_->text = ServiceTexts::Get(ServiceText::RewardIn, std::to_string(left));
        }
    }

    // The SDK owns the video through video_, so this reference holds for as long as the video
    // exists.
    HouseAdvertSdk& sdk_;
    ServicePanel panel_;
    UnscaledTicker ticker_;
    std::string unit_;
    ui::Text* status_ = nullptr;
    ui::Image* fill_ = nullptr;
    ui::Button* close_ = nullptr;
    bool loading_ = false, loaded_ = false, showing_ = false, rewarded_ = false;
    float waited_ = 0, played_ = 0;
};

HouseAdvertSdk::HouseAdvertSdk(HouseAdvertOptions options) : options_(options) {}
// Defined here because destroying video_ needs the complete Video class, which the header only
// declares.
HouseAdvertSdk::~HouseAdvertSdk() = default;

std::unique_ptr<InterstitialAd> HouseAdvertSdk::CreateInterstitial(const std::string& unitId) {
    return std::make_unique<Interstitial>(options_, unitId);
}

RewardedVideo& HouseAdvertSdk::rewardedVideo() {
    // Made on first request and then kept, so handlers set on its events stay in place between
    // calls.
    if (!video_) video_ = std::make_unique<Video>(*this);
    return *video_;
}

} // namespace engine
