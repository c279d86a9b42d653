/*
 * Builds ready-wired widgets as small trees of game objects. CreateObject and CreateStretched
 * supply an object with its rectangle, and CreateImage adds a picture to one. The larger widgets
 * put their component on the background image's own object, hang marks, labels or handles below
 * it, and then point the component at those parts. Starting values are set once the parts are
 * connected, and the caller gets a reference to the main component for further changes.
 */
#include "platform/ui/ui_factory.h"

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite_resources.h"
#include "platform/ui/toggle.h"

namespace engine::ui {

GameObject& CreateCanvas(const std::string& name, int sortingOrder) {
    GameObject& go = GameObject::Create(name);
    go.AddComponent<RectTransform>();
    go.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return go;
}

GameObject& CreateObject(const std::string& name, Transform* parent, const Place& place) {
    GameObject& go = GameObject::Create(name, parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetAnchor(place.anchor, place.size, place.position);
    return go;
}

GameObject& CreateStretched(const std::string& name, Transform* parent, float inset) {
    GameObject& go = GameObject::Create(name, parent);
    // The same inset applies to all four sides.
    go.AddComponent<RectTransform>().Stretch(inset, inset, inset, inset);
    return go;
}

Image& CreateImage(const std::string& name, Transform* parent, const std::string& spritePath, const Place& place,
                   Color color) {
    GameObject& go = CreateObject(name, parent, place);
    auto& img = go.AddComponent<Image>();
    img.color = color;
    if (!spritePath.empty()) {
        // Get does not return null, so the border can be read at once. An unknown path gives the
        // checker, whose zero border leaves the image unsliced.
        img.sprite = SpriteResources::Get(spritePath);
        if (img.sprite->border != Vec4(0)) img.type = Image::Type::Sliced;
    }
    return img;
}

Text& CreateText(const std::string& name, Transform* parent, const std::string& text, int fontSize, const Place& place,
                 TextAnchor alignment, Color color) {
    GameObject& go = CreateObject(name, parent, place);
    auto& t = go.AddComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = alignment;
    t.color = color;
    return t;
}

Button& CreateButton(const std::string& name, Transform* parent, const std::string& spritePath, const Place& place,
                     const std::string& label, int fontSize) {
    Image& img = CreateImage(name, parent, spritePath, place);
    auto& b = img.gameObject().AddComponent<Button>();
    b.targetGraphic = &img;
    // An empty label creates no text child, which suits buttons that are just a picture.
    if (!label.empty()) {
        // The label wraps by default and, if still too tall, shrinks to as little as half of
        // fontSize.
        GameObject& tgo = CreateStretched("Text", &img.transform(), 6);
        auto& t = tgo.AddComponent<Text>();
        t.text = label;
        t.fontSize = fontSize;
        t.alignment = TextAnchor::MiddleCenter;
        t.fontStyle = FontStyle::Bold;
        t.outline = 2;
    }
    return b;
}

Toggle& CreateToggle(const std::string& name, Transform* parent, const Place& place, bool isOn) {
    Image& bg = CreateImage(name, parent, "UI/ToggleBox", place);
    auto& tg = bg.gameObject().AddComponent<Toggle>();
    tg.targetGraphic = &bg;
    GameObject& mark = CreateStretched("Checkmark", &bg.transform(), 4);
    auto& check = mark.AddComponent<Image>();
    check.sprite = SpriteResources::Get("UI/Check");
    // Lets clicks on the mark reach the background, whose object holds the Toggle.
    check.raycastTarget = false;
    // Assigned before the value, because Apply shows or hides the mark through this pointer, also
    // when isOn is false and nothing changes.
    tg.graphic = &check;
    tg.SetIsOnWithoutNotify(isOn);
    check.set_enabled(isOn);
    return tg;
}

Slider& CreateSlider(const std::string& name, Transform* parent, const Place& place, float minValue, float maxValue,
                     bool wholeNumbers, float value) {
    Image& track = CreateImage(name, parent, "UI/Bar", place);
    auto& s = track.gameObject().AddComponent<Slider>();
    GameObject& fillArea = CreateStretched("Fill Area", &track.transform());
    GameObject& fill = CreateStretched("Fill", &fillArea.transform());
    auto& fillImg = fill.AddComponent<Image>();
    fillImg.sprite = SpriteResources::Get("UI/BarFill");
    fillImg.type = Image::Type::Sliced;
    // The bar picture is white, so this colour shows as it is.
    fillImg.color = Color::FromHex(0xffc928);
    // The pointer passes through the fill to the track, whose object holds the Slider.
    fillImg.raycastTarget = false;
    GameObject& handleArea = CreateStretched("Handle Slide Area", &track.transform());
    GameObject& handle = GameObject::Create("Handle", &handleArea.transform());
    auto& hrt = handle.AddComponent<RectTransform>();
    // For a track 30 high the width is 48 and the extra height 18; added to the track's 30 that
    // gives 48 too, so the knob's rectangle is square.
    hrt.sizeDelta = {place.size.y * 1.6f, place.size.y * 0.6f};  // height follows the track (anchored 0..1)
    auto& knob = handle.AddComponent<Image>();
    knob.sprite = SpriteResources::Get("UI/Knob");
    knob.preserveAspect = true;
    s.fillRect = fill.GetComponent<RectTransform>();
    s.fillRect->sizeDelta = {0, 0};
    s.handleRect = &hrt;
    s.targetGraphic = &knob;
    // The limits and the whole-number setting come before the value, so the value is applied under
    // the final settings.
    s.set_minValue(minValue);
    s.set_maxValue(maxValue);
    s.set_wholeNumbers(wholeNumbers);
    s.SetValueWithoutNotify(value);
    return s;
}

InputField& CreateInputField(const std::string& name, Transform* parent, const Place& place, const std::string& hint,
                             int fontSize) {
    // This path is not among the pictures the registry starts with, so the game has to register it
    // before the first field is created; otherwise the background is the checker.
    Image& bg = CreateImage(name, parent, "UI/PanelWhite", place);
    auto& f = bg.gameObject().AddComponent<InputField>();
    f.targetGraphic = &bg;
    // Hint and typed text share the same inset, size and alignment, so the text appears exactly
    // where the hint stood.
    GameObject& hintGo = CreateStretched("Placeholder", &bg.transform(), 14);
    auto& h = hintGo.AddComponent<Text>();
    h.text = hint;
    h.fontSize = fontSize;
    h.alignment = TextAnchor::MiddleLeft;
    h.color = Color(0.55f, 0.55f, 0.55f, 1);
    GameObject& textGo = CreateStretched("Text", &bg.transform(), 14);
    auto& t = textGo.AddComponent<Text>();
    t.fontSize = fontSize;
    t.alignment = TextAnchor::MiddleLeft;
    t.color = Color(0.2f, 0.2f, 0.2f, 1);
    // Typed markup such as <b> stays visible as plain characters instead of changing the style.
    t.supportRichText = false;
    f.textComponent = &t;
    f.placeholder = &h;
    return f;
}

} // namespace engine::ui
