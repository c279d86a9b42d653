#pragma once
// Shorthands for assembly code that builds screens: each makes an object with
// a RectTransform under `parent`, anchored (anchor = pivot) at `anchor` of the
// parent, `size` and `position` in canvas units (750 x 1334 reference, y up).
//
//   GameObject& root = ui::CreateCanvas("TownUI");
//   ui::Image& panel = ui::CreateImage("SettingWindow", &root.transform(), "UI/Panel", {{640, 820}});
//   ui::Text& title = ui::CreateText("Title", &panel.transform(), "Settings", 48, {{560, 80}, {0, -30}, {0.5f, 1}});
//   ui::Button& close = ui::CreateButton("Close", &panel.transform(), "Icon/Close", {{90, 90}, {-10, -10}, {1, 1}});
//   close.onClick.AddListener([this] { Button_CloseSettingWindow(); });
//   goImage->sprite = SpriteResources::Get("LanImage/GO_" + std::to_string(language));
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/render/texture.h"
#include "platform/ui/text.h"

namespace engine {
class GameObject;
class Transform;
}

namespace engine::ui {

class Button;
class Image;
class InputField;
class Slider;
class Toggle;

struct Place {
    Vec2 size{100, 100};
    Vec2 position{0, 0};
    Vec2 anchor{0.5f, 0.5f};
};

// A root object with a Canvas and a RectTransform.
GameObject& CreateCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
GameObject& CreateObject(const std::string& name, Transform* parent, const Place& place = {});
// A child that fills its parent (insets left, bottom, right, top).
GameObject& CreateStretched(const std::string& name, Transform* parent, float inset = 0);

// spritePath empty: a plain colour block. Panels and buttons ("UI/...") come sliced.
Image& CreateImage(const std::string& name, Transform* parent, const std::string& spritePath, const Place& place,
                   Color color = Color::White());
Text& CreateText(const std::string& name, Transform* parent, const std::string& text, int fontSize, const Place& place,
                 TextAnchor alignment = TextAnchor::MiddleCenter, Color color = Color::White());
// A sliced button picture with a centred label child named "Text" (no label when `label` is empty).
Button& CreateButton(const std::string& name, Transform* parent, const std::string& spritePath, const Place& place,
                     const std::string& label = {}, int fontSize = 36);
// A box with a check mark child ("Checkmark").
Toggle& CreateToggle(const std::string& name, Transform* parent, const Place& place, bool isOn = false);
// Track, fill ("Fill Area/Fill") and knob ("Handle Slide Area/Handle").
Slider& CreateSlider(const std::string& name, Transform* parent, const Place& place, float minValue = 0,
                     float maxValue = 10, bool wholeNumbers = true, float value = 0);

// A white box with a text child ("Text") and a grey hint ("Placeholder").
InputField& CreateInputField(const std::string& name, Transform* parent, const Place& place,
                             const std::string& hint = {}, int fontSize = 32);

} // namespace engine::ui
