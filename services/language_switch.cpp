/*
 * Switches the interface language by working back from what the scene shows. A picture's name ends
 * in its language number, so only that number is replaced; a text is looked up among the old
 * language's texts to find its row, and the row is then read in the new language's column. Choose
 * runs the sequence: store the language, re-apply it to the active scene, then raise changed(), so
 * listeners find both already switched.
 */
#include "services/language_switch.h"

#include <unordered_map>

#include "foundation/language_data.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_resources.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"

namespace tavrin {

namespace {

// Made up only of digits, signs and separators, so "12:30" and "x3" count as numbers but "3 days"
// does not. The empty string does not count either.
bool IsNumber(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789+-.,:x% ") == std::string::npos;
}

// The interface texts of one language: text -> row. Two rows of one text keep the first.
std::unordered_map<std::string, int> TextsOf(int language) {
    const auto& lang = LanguageData::Instance();
    const std::string col = "L" + std::to_string(LanguageColumn(language));
    std::unordered_map<std::string, int> out;
    // Row ids start at 1 and the row count is itself the last id.
    for (int id = 1; id <= lang.GetDataRow(); ++id) {
        const std::string& t = lang.GetProperty(col, id);
        if (!t.empty() && !IsNumber(t)) out.emplace(t, id);
    }
    return out;
}

// The text in `to` of a text of `from`: the whole text, else the longest interface text
// that begins it, else the longest that ends it ("Jewels: 12", "3 days"). Empty: none.
std::string Translate(const std::string& text, const std::unordered_map<std::string, int>& from,
                      const std::string& toColumn) {
    const auto& lang = LanguageData::Instance();
    if (auto it = from.find(text); it != from.end()) return lang.GetProperty(toColumn, it->second);
    const std::string* head = nullptr;
    const std::string* tail = nullptr;
    int headId = 0, tailId = 0;
    // The map has no order, so every entry is compared and the longest match kept; head and tail
    // point at its keys.
    for (auto& [t, id] : from) {
        // a short word inside a longer text is too likely a coincidence
        if (t.size() < 3 || t.size() >= text.size()) continue;
        if (text.compare(0, t.size(), t) == 0 && (!head || t.size() > head->size())) head = &t, headId = id;
        if (text.compare(text.size() - t.size(), t.size(), t) == 0 && (!tail || t.size() > tail->size()))
            tail = &t, tailId = id;
    }
    // A matching beginning wins over a matching end. With "Jewels" as the entry, "Jewels: 12"
    // keeps ": 12" from position 6 on.
    if (head) return lang.GetProperty(toColumn, headId) + text.substr(head->size());
    if (tail) return text.substr(0, text.size() - tail->size()) + lang.GetProperty(toColumn, tailId);
    return {};
}

} // namespace

const char* LanguageSwitch::NativeName(int language) {
    static const char* const names[kLanguages] = {"English", "中文", "Español", "Français", "Deutsch"};
    return language >= 1 && language <= kLanguages ? names[language - 1] : "";
}

engine::ChangeEvent<int>& LanguageSwitch::changed() {
    static engine::ChangeEvent<int> event;
    return event;
}

std::string LanguageSwitch::LocalisedPicture(const std::string& path, int to) {
    // "LanImage/GO_2" has its last underscore at 11, so the first 12 characters stay and the
    // number is replaced. A name without a prefix before the underscore, or with anything but
    // digits after it, gives an empty result.
    static const std::string head = "LanImage/";
    if (path.rfind(head, 0) != 0) return {};
    const size_t us = path.rfind('_');
    if (us == std::string::npos || us <= head.size() || us + 1 >= path.size()) return {};
    if (path.find_first_not_of("0123456789", us + 1) != std::string::npos) return {};
    return path.substr(0, us + 1) + std::to_string(to);
}

int LanguageSwitch::Relocalise(engine::Scene& scene, int from, int to) {
    int changedCount = 0;
    for (auto* img : scene.FindObjectsOfType<engine::ui::Image>(true)) {
        if (!img->sprite) continue;
        std::string path = LocalisedPicture(img->sprite->name, to);
        if (path.empty() || path == img->sprite->name) continue;
        img->sprite = engine::SpriteResources::Get(path);
        ++changedCount;
    }
    // Pictures go by language number and texts by column, so languages sharing a column still need
    // the picture pass above.
    if (LanguageColumn(from) == LanguageColumn(to)) return changedCount;
    const auto texts = TextsOf(from);
    const std::string toColumn = "L" + std::to_string(LanguageColumn(to));
    for (auto* t : scene.FindObjectsOfType<engine::ui::Text>(true)) {
        if (t->text.empty()) continue;
        std::string now = Translate(t->text, texts, toColumn);
        if (now.empty() || now == t->text) continue;
        t->text = std::move(now);
        ++changedCount;
    }
    return changedCount;
}

bool LanguageSwitch::Choose(int language) {
    if (language < 1 || language > kLanguages) return false;
    auto& p = NewPlayerData::Instance();
    // Read before the new language is stored: Relocalise needs the language the scene still shows.
    const int from = p.GetLanguage();
    if (from == language) return false;
    p.SetLanguage(language);
    int n = 0;
    if (auto* scene = engine::Scene::Active()) n = Relocalise(*scene, from, language);
    engine::LogLine(engine::LogLevel::Info) << "language " << from << " -> " << language << ": " << n
                                            << " texts and pictures re-applied";
    changed().Raise(language);
    return true;
}

} // namespace tavrin
