#include "presentation/load_slg_scene.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "presentation/loading_ui.h"

namespace tavrin {

void LoadSLGScene::Awake() {
    if (loadingUI) loadingUI->Init();
}

void LoadSLGScene::Start() {
    if (loadingUI) loadingUI->StartLoading("UIScene");
}

void BeginScript::Awake() {
    // told when gam1's memory goes, so the pointer is never read after that
    listener_ = engine::Scene::AddFreeListener([this](engine::Scene&, engine::GameObject* go) {
        if (go == nullptr || go == gam1) gam1 = nullptr;
    });
}

void BeginScript::OnDestroy() { engine::Scene::RemoveFreeListener(listener_); }

void BeginScript::Update() {
    bool gone = gam1 == nullptr || gam1->destroyed();
    if (gam2) gam2->SetActive(gone);
}

} // namespace tavrin
