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
        if (go == nullptr || go == root_) {
            root_ = nullptr;
            if (go == nullptr) scene_ = nullptr;
        }
    });
}

ServicePanel::~ServicePanel() {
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
        root_ = nullptr;
        go->SetActive(false);
        scene_->Destroy(*go);
    }
    root_ = nullptr;
}

UnscaledTicker::UnscaledTicker(std::function<void(float)> fn) {
    hook_ = Application::Get().AddHook(FramePhase::Update, [fn = std::move(fn)] { fn(Time::unscaledDeltaTime); }, 50);
}

UnscaledTicker::~UnscaledTicker() { Application::Get().RemoveHook(hook_); }

} // namespace engine
