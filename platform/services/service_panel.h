#pragma once
// A full-screen interface panel owned by a desktop service (house advert,
// sandbox store): drawn above every game canvas, gone safely with its scene.
#include <functional>
#include <string>

namespace engine {

class GameObject;
class Scene;
class Transform;

class ServicePanel {
public:
    ServicePanel();
    ~ServicePanel();
    ServicePanel(const ServicePanel&) = delete;
    ServicePanel& operator=(const ServicePanel&) = delete;

    // Builds a fresh panel (dimmed backdrop and a card) in the active scene and
    // returns the card to fill; an open panel is closed first.
    Transform& Open(const std::string& name, float cardHeight);
    void Close();
    bool isOpen() const { return root_ != nullptr; }
    GameObject* root() const { return root_; }

    static constexpr int kSortingOrder = 10000;

private:
    GameObject* root_ = nullptr;
    Scene* scene_ = nullptr;
    int listener_ = 0;
};

// The words on the service panels. The game gives them in the player's language
// (ServiceTexts::provider); until it does they are English. "{0}" in a text is filled in.
enum class ServiceText {
    StoreTitle, StoreNotice, StoreBuy, Confirm, Cancel,
    HouseAdvert, HouseAdvertTitle, HouseAdvertBody, CloseIn, Close,
    HouseVideo, HouseVideoTitle, RewardEarned, RewardIn,
};

struct ServiceTexts {
    static inline std::function<std::string(ServiceText)> provider;
    static std::string Get(ServiceText t, const std::string& arg = {});
    static std::string English(ServiceText t);
    // `text` with "{0}" replaced by `a` and "{1}" by `b`
    static std::string Fill(std::string text, const std::string& a, const std::string& b = {});
};

// A per-frame tick in unscaled time (adverts run while the game's clock stands).
class UnscaledTicker {
public:
    explicit UnscaledTicker(std::function<void(float dt)> fn);
    ~UnscaledTicker();
    UnscaledTicker(const UnscaledTicker&) = delete;
    UnscaledTicker& operator=(const UnscaledTicker&) = delete;

private:
    int hook_ = 0;
};

} // namespace engine
