#pragma once
// The one notice that tells the player their progress cannot be saved, and why.
// Shown over town and run alike when saves start failing; the game goes on.
#include <string>

#include "platform/core/behaviour.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
} // namespace engine

namespace tavrin {

class SaveNotice : public engine::Behaviour {
public:
    static inline SaveNotice* Instance = nullptr;
    // seconds the notice stays up
    static constexpr float kShowSeconds = 6.f;

    engine::GameObject* card = nullptr;
    engine::ui::Text* message = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void Show(const std::string& why);
    void Hide();
    bool isShowing() const;
    const std::string& text() const;

    // The text id of the reason a player reads: full storage, a read-only folder, or any
    // other write failure (`why` ends with the system's words, "No space left on device").
    static int ReasonText(const std::string& why);

private:
    float left_ = 0;
};

// The notice's canvas in the active scene (the main scene's assembly calls it).
SaveNotice& BuildSaveNotice();

} // namespace tavrin
