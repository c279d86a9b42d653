/*
 * Lets a test play the part of the advert network and the payment service. Requests from the game
 * are recorded in public fields, and the test's calls are passed on to the current interstitial,
 * the single video or a recorded payment, which then raise the events or deliver the message.
 * Loads answer inside Load itself unless holdLoads is set. Interstitials belong to the caller, so
 * the SDK and its adverts keep plain pointers to each other, and each side clears them when it
 * goes.
 */
#include "platform/services/scripted_services.h"

namespace engine {

namespace {
void Fire(const std::function<void()>& fn) {
    if (!fn) return;
    auto copy = fn;
    copy();
}
} // namespace

class ScriptedAdvertisingSdk::Interstitial : public InterstitialAd {
public:
    Interstitial(ScriptedAdvertisingSdk& sdk, std::string unit) : InterstitialAd(std::move(unit)), sdk_(&sdk) {
        // Listed so that the SDK's destructor can reach the advert and clear its sdk_.
        sdk.live_.push_back(this);
    }
    ~Interstitial() override {
        if (!sdk_) return;  // the SDK went first
        if (sdk_->current_ == this) sdk_->current_ = nullptr;
        std::erase(sdk_->live_, this);
    }
    void Load() override {
        if (destroyed_ || !sdk_) return;
        pending_ = true;
        // The event is raised before Load returns, so handlers have to be set before calling it.
        if (!sdk_->holdLoads) Finish(!sdk_->failLoads);
    }
    bool IsLoaded() const override { return loaded_ && !destroyed_; }
    void Show() override {
        if (!IsLoaded() || !sdk_) return;
        ++sdk_->interstitialShows;
        loaded_ = false;
        showing_ = true;
        Fire(events.opening);
    }
    void Destroy() override {
        destroyed_ = true;
        // The test's Finish and Close calls no longer reach this advert, but it stays in live_
        // until it is freed.
        if (sdk_ && sdk_->current_ == this) sdk_->current_ = nullptr;
    }
    void Finish(bool ok) {
        // pending_ allows one answer per Load; a second Finish, or one without a Load, raises
        // nothing.
        if (!pending_ || destroyed_) return;
        pending_ = false;
        if (ok) {
            loaded_ = true;
            Fire(events.loaded);
        } else if (auto fn = events.failedToLoad) {
            fn("no fill");
        }
    }
    void Close() {
        if (!showing_) return;
        showing_ = false;
        Fire(events.closed);
    }
    bool showing() const { return showing_; }

    ScriptedAdvertisingSdk* sdk_;

private:
    bool pending_ = false, loaded_ = false, showing_ = false, destroyed_ = false;
};

class ScriptedAdvertisingSdk::Video : public RewardedVideo {
public:
    explicit Video(ScriptedAdvertisingSdk& sdk) : sdk_(sdk) {}
    void Load(const std::string& unitId) override {
        // Recorded for each call, including loads that are held or fail.
        sdk_.videoLoads.push_back(unitId);
        pending_ = true;
        if (!sdk_.holdLoads) Finish(!sdk_.failLoads);
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        if (!loaded_) return;
        ++sdk_.videoShows;
        loaded_ = false;
        showing = true;
        Fire(events.opening);
        Fire(events.started);
    }
    void Finish(bool ok) {
        if (!pending_) return;
        pending_ = false;
        if (ok) {
            loaded_ = true;
            Fire(events.loaded);
        } else if (auto fn = events.failedToLoad) {
            fn("no fill");
        }
    }
    void End(bool watched) {
        if (!showing) return;
        // Cleared first, so an End called from a handler does nothing. A watched video raises
        // rewarded before closed.
        showing = false;
        if (watched)
            if (auto fn = events.rewarded) fn("coins", 1);
        Fire(events.closed);
    }
    bool showing = false;

private:
    ScriptedAdvertisingSdk& sdk_;
    bool pending_ = false, loaded_ = false;
};

ScriptedAdvertisingSdk::ScriptedAdvertisingSdk() = default;
ScriptedAdvertisingSdk::~ScriptedAdvertisingSdk() {
    // Adverts may outlive the SDK; with sdk_ null their Load and Show do nothing and their
    // destructor leaves the lists alone.
    for (auto* ad : live_) ad->sdk_ = nullptr;
}

std::unique_ptr<InterstitialAd> ScriptedAdvertisingSdk::CreateInterstitial(const std::string& unitId) {
    interstitialUnits.push_back(unitId);
    auto ad = std::make_unique<Interstitial>(*this, unitId);
    // The newest advert takes over; an older one still works for its owner but is no longer driven
    // by the calls below.
    current_ = ad.get();
    return ad;
}

RewardedVideo& ScriptedAdvertisingSdk::rewardedVideo() {
    if (!video_) video_ = std::make_unique<Video>(*this);
    return *video_;
}

void ScriptedAdvertisingSdk::FinishInterstitialLoad(bool ok) {
    if (current_) current_->Finish(ok);
}
// The cast holds because rewardedVideo only ever makes a Video. If none existed, the new one has
// no pending load and ignores this.
void ScriptedAdvertisingSdk::FinishVideoLoad(bool ok) { static_cast<Video&>(rewardedVideo()).Finish(ok); }
void ScriptedAdvertisingSdk::CloseInterstitial() {
    if (current_) current_->Close();
}
void ScriptedAdvertisingSdk::WatchVideoToEnd() { static_cast<Video&>(rewardedVideo()).End(true); }
void ScriptedAdvertisingSdk::CloseVideoEarly() { static_cast<Video&>(rewardedVideo()).End(false); }
// Looks at video_ directly, so that asking does not create the video.
bool ScriptedAdvertisingSdk::videoShowing() const { return video_ && video_->showing; }
bool ScriptedAdvertisingSdk::videoLoaded() const { return video_ && video_->IsLoaded(); }

void ScriptedAndroidSide::Reply(const std::string& text) {
    // The check also keeps size() - 1 from wrapping round on an empty list.
    if (!pays.empty()) ReplyTo(pays.size() - 1, text);
}

void ScriptedAndroidSide::ReplyTo(size_t index, const std::string& text) {
    if (index >= pays.size()) return;
    const PayCall& p = pays[index];
    // Text "1" for transaction 4 goes out as "4:1".
    Deliver(p.receiver, p.method, AnswerText(p.transaction, text));
}

void ScriptedAndroidSide::ReplyRaw(const std::string& text) {
    // Skips AnswerText, so no transaction number is put in front.
    if (!pays.empty()) Deliver(pays.back().receiver, pays.back().method, text);
}

} // namespace engine
