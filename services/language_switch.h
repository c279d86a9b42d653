#pragma once
// The interface language chosen in the settings window. Choosing stores it in the
// profile and re-applies it at once to the loaded scene: every localised picture
// ("LanImage/<prefix>_<language>") takes the new language's picture, every text that
// is an interface text of the old language (alone, or leading or closing a text
// glued to a number) takes the new one's; then changed() tells the screens that
// compose their texts themselves.
#include <string>

#include "platform/core/change_event.h"

namespace engine {
class Scene;
}

namespace tavrin {

class LanguageSwitch {
public:
    static constexpr int kLanguages = 5;
    // the language's own name ("English", "中文", "Español", "Français", "Deutsch")
    static const char* NativeName(int language);
    // Stores `language` (1..5; anything else is refused) and re-applies it to the
    // active scene. Returns false when refused or unchanged.
    static bool Choose(int language);
    // Re-applies a change of language from `from` to `to` to every text and picture
    // of `scene`, shown or hidden. Returns how many were changed.
    static int Relocalise(engine::Scene& scene, int from, int to);
    // the new language, after the scene is re-applied
    static engine::ChangeEvent<int>& changed();
    // "LanImage/GO_2" -> "LanImage/GO_5" for `to` 5; empty when not a localised picture
    static std::string LocalisedPicture(const std::string& path, int to);
};

} // namespace tavrin
