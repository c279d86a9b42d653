/*
 * Turns key events into edits of a UTF-8 string and mirrors that string into a text component,
 * with a caret while focused. A click or a direct call gives focus; Update then reads the frame's
 * keys and passes them to Type and Backspace, which both change the string through set_text, so
 * the display and onValueChanged stay in step. Focus ends through DeactivateInputField, which
 * reports the final text, or silently when the component is disabled.
 */
#include "platform/ui/input_field.h"

#include <SDL2/SDL_keycode.h>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace engine::ui {

namespace {

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so the two bytes of "é" (C3
// A9) count as one character.
size_t CountChars(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// The character a key types, or 0.
char KeyChar(int32_t key, bool shift) {
    if (key >= 'a' && key <= 'z') return static_cast<char>(shift ? key - 'a' + 'A' : key);
    if (key >= '0' && key <= '9' && !shift) return static_cast<char>(key);
    // Keypad codes run from 1 to 9 with 0 after them, so 0 needs its own test.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<char>('1' + (key - SDLK_KP_1));
    if (key == SDLK_KP_0) return '0';
    if (key == ' ') return ' ';
    if (!shift && (key == '-' || key == '.' || key == ',' || key == '\'' || key == '/')) return static_cast<char>(key);
    return 0;
}

} // namespace

void InputField::set_text(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::Type(const std::string& utf8) {
    if (utf8.empty()) return;
    if (contentType == ContentType::IntegerNumber) {
        bool digit = utf8.size() == 1 && utf8[0] >= '0' && utf8[0] <= '9';
        // A minus is accepted only as the first character: "-5" can be typed, "5-" cannot.
        bool sign = utf8 == "-" && text_.empty();
        if (!digit && !sign) return;
    }
    // The limit holds for typed input only; set_text stores a longer string unchanged.
    if (characterLimit > 0 && CountChars(text_) >= static_cast<size_t>(characterLimit)) return;
    set_text(text_ + utf8);
}

void InputField::Backspace() {
    if (text_.empty()) return;
    std::string t = text_;
    size_t i = t.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) --i;  // a whole UTF-8 character
    // For "aé" (61 C3 A9) i steps back from 2 to 1, and erasing from there leaves "a".
    t.erase(i);
    set_text(t);
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || focused_) return;
    focused_ = true;
    justFocused_ = true;
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before Refresh so the caret goes away, and before the event so that a listener
    // already sees the field unfocused.
    focused_ = false;
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (focused_) {
        focused_ = false;
        Refresh();
    }
}

void InputField::Update() {
    if (!focused_) return;
    if (justFocused_) {  // the click that focused us is not a click elsewhere
        justFocused_ = false;
    } else if (EventSystem::current().pressedThisFrame() && EventSystem::current().pressedObject() != &gameObject()) {
        DeactivateInputField();
        return;
    }
    bool shift = Input::GetKey(SDLK_LSHIFT) || Input::GetKey(SDLK_RSHIFT);
    for (const auto& fe : Input::frameEvents()) {
        if (fe.synthetic || fe.event.type != InputEvent::Type::KeyDown) continue;
        int32_t k = fe.event.key;
        if (k == SDLK_BACKSPACE) Backspace();
        else if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_ESCAPE) {
            // Keys later in the same frame are dropped once the edit has ended.
            DeactivateInputField();
            return;
        } else if (char c = KeyChar(k, shift)) Type(std::string(1, c));
    }
    Refresh();
}

void InputField::Refresh() {
    if (placeholder) placeholder->set_enabled(text_.empty() && !focused_);
    if (!textComponent) return;
    std::string shown = text_;
    if (focused_) shown += "|";
    if (textComponent->text != shown) textComponent->text = shown;
}

} // namespace engine::ui
