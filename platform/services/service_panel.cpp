/*
 * Puts up one modal panel on its own canvas, and supplies the texts and the unscaled tick that
 * such panels use. Open closes what is showing, remembers the new canvas and its scene, and
 * returns the card for the caller to fill. The panel does not own the canvas outright, because the
 * scene can free it first; a listener on the scene then clears the stored pointers. Close relies
 * on those pointers being up to date.
 */
#include "platform/services/service_panel.h"

#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_factory.h"

namespace engine {

ServicePanel::ServicePanel() {
    listener_ = Scene::AddFreeListener([this](Scene& s, GameObject* go) {
        if (&s != scene_) return;
        // A null object stands for the scene itself, so both pointers go; if only the root is
        // freed, scene_ stays.
        if (go == nullptr || go == root_) {
            root_ = nullptr;
            if (go == nullptr) scene_ = nullptr;
        }
    });
}

ServicePanel::~ServicePanel() {
    // The listener captures this, so it has to be gone before the panel is.
    Scene::RemoveFreeListener(listener_);
    Close();
}

Transform& ServicePanel::Open(const std::string& name, float cardHeight) {
    Close();
    GameObject& canvas = ui::CreateCanvas(name, kSortingOrder);
    root_ = &canvas;
    scene_ = &canvas.scene();
    // the backdrop takes every press, so the game below cannot be touched
    auto& dim = ui::CreateImage("Backdrop", &canvas.transform(), "", {}, Color{0, 0, 0, 0.7f});
    dim.gameObject().GetComponent<ui::RectTransform>()->Stretch();
    auto& card = ui::CreateImage("Card", &canvas.transform(), "UI/PanelWhite", {{640, cardHeight}, {0, 0}});
    return card.transform();
}

void ServicePanel::Close() {
    if (root_ && scene_ && Scene::Active() == scene_) {
        GameObject* go = root_;
        // Cleared before the calls below, so a Close made from inside them finds nothing left to
        // destroy.
        root_ = nullptr;
        go->SetActive(false);
        scene_->Destroy(*go);
    }
    root_ = nullptr;
}

UnscaledTicker::UnscaledTicker(std::function<void(float)> fn) {
    // The hook holds fn itself and not this; the id is kept for the destructor to remove it.
    hook_ = Application::Get().AddHook(FramePhase::Update, [fn = std::move(fn)] { fn(Time::unscaledDeltaTime); }, 50);
}

UnscaledTicker::~UnscaledTicker() { Application::Get().RemoveHook(hook_); }

std::string ServiceTexts::English(ServiceText t) {
    switch (t) {
    case ServiceText::StoreTitle: return "Sandbox store";
    case ServiceText::StoreNotice: return "This is a test store: no real money is taken.";
    case ServiceText::StoreBuy: return "Buy {0}?";
    case ServiceText::Confirm: return "Confirm";
    case ServiceText::Cancel: return "Cancel";
    case ServiceText::HouseAdvert: return "House advert";
    case ServiceText::HouseAdvertTitle: return "Tavrin needs builders!";
    case ServiceText::HouseAdvertBody: return "Run. Collect coins. Raise the town.";
    case ServiceText::CloseIn: return "You can close this in {0}";
    case ServiceText::Close: return "Close";
    case ServiceText::HouseVideo: return "House advert video";
    case ServiceText::HouseVideoTitle: return "Meet the cats of Tavrin";
    case ServiceText::RewardEarned: return "Reward earned! Close to go on.";
    case ServiceText::RewardIn: return "Reward in {0} s (closing now gives none)";
    }
    return {};
}

std::string ServiceTexts::Fill(std::string text, const std::string& a, const std::string& b) {
    // The search goes on behind the inserted text, so a value that contains its own mark cannot
    // loop for ever. In "Buy {0}?" with "Hat" the mark is at 4 and the search resumes at 7.
    for (auto [mark, with] : {std::pair<const char*, const std::string*>{"{0}", &a}, {"{1}", &b}})
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with->size()))
            text.replace(at, 3, *with);
    return text;
}

std::string ServiceTexts::Get(ServiceText t, const std::string& arg) {
    std::string text = provider ? provider(t) : std::string();
    // An empty answer from the provider also falls back to English, so a missing translation still
    // shows words.
    if (text.empty()) text = English(t);
    return Fill(std::move(text), arg);
}

} // namespace engine
