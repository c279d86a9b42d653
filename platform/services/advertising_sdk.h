#pragma once
// The mobile advertising SDK the game talks to: one rewarded video object and
// interstitials made per request. Events are raised on the main thread.
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct InterstitialEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> leavingApplication;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    // Gone for good: no event is raised after this.
    virtual void Destroy() = 0;
    const std::string& unitId() const { return unitId_; }
    InterstitialEvents events;

protected:
    explicit InterstitialAd(std::string unitId) : unitId_(std::move(unitId)) {}

private:
    std::string unitId_;
};

struct RewardedVideoEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> started;
    std::function<void(const std::string& type, double amount)> rewarded;
    std::function<void()> closed;
    std::function<void()> leavingApplication;
};

class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    virtual void Load(const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    RewardedVideoEvents events;
};

class AdvertisingSdk {
public:
    virtual ~AdvertisingSdk() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    // The SDK's single rewarded video object.
    virtual RewardedVideo& rewardedVideo() = 0;
    // What this implementation is ("house adverts", "scripted").
    virtual const char* name() const = 0;

    // The process's SDK (a house-advert one unless another was set).
    static AdvertisingSdk& Get();
    static void Set(std::unique_ptr<AdvertisingSdk> sdk);
    static bool IsSet();
    // Changes whenever Set replaces the SDK, so a holder of one of its adverts can tell
    // that the advert went with the old one.
    static unsigned generation();
};

} // namespace engine
