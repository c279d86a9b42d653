#pragma once
// A one-line text entry: a click focuses it, typed keys edit it, Return or a
// click elsewhere ends the edit. Keyboard only (no on-screen keyboard).
#include <string>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace engine::ui {

class Text;
class Graphic;

class InputField : public Selectable {
public:
    enum class ContentType { Standard, IntegerNumber };

    Text* textComponent = nullptr;  // shows the text (with a caret while focused)
    Graphic* placeholder = nullptr;  // shown while the text is empty
    int characterLimit = 0;          // 0: no limit (characters, not bytes)
    ContentType contentType = ContentType::Standard;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void set_text(const std::string& t);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // One typed character (UTF-8) or a key; used by Update, callable directly.
    void Type(const std::string& utf8);
    void Backspace();

    void OnPointerClick(PointerEventData&) override;
    void Update() override;
    void OnDisable() override;

private:
    void Refresh();
    std::string text_;
    bool focused_ = false;
    bool justFocused_ = false;
};

} // namespace engine::ui
