/*
 * Dresses a figure by switching named child objects on and off, and swaps its materials between a
 * run set and an interface set. BuildLists reads the characters' part lists, and SetSuit brings an
 * id into range, finds the parts through PartsOf and remembers what it opened so the next change
 * can close it. Materials are derived from the originals stored on first use, so the two sets can
 * replace each other freely.
 */
#include "characters/suit_change.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "foundation/character_data.h"
#include "foundation/character_material_data.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_resources.h"
#include "profile/new_player_data.h"

namespace tavrin {

using engine::GameObject;

namespace {

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// A base material seen through one set entry; made once and shared by every figure.
std::shared_ptr<engine::Material> Variant(const std::shared_ptr<engine::Material>& base, const SuitMaterial& m) {
    // An entry that changes nothing returns the base itself. A lower rim counts as no change
    // because the rim is only ever raised below.
    if (m.light == 1.f && m.lift == 0.f && m.rim <= base->rim && m.curved == base->curved) return base;
    static std::map<std::tuple<const engine::Material*, float, float, float, bool>, std::shared_ptr<engine::Material>>
        cache;
    auto& v = cache[{base.get(), m.light, m.lift, m.rim, m.curved}];
    if (!v) {
        v = std::make_shared<engine::Material>(*base);
        // Scales the channel, then fills part of the gap to white, with 1 as the limit. With light
        // 1.12 and lift 0.06, 0.5 becomes 0.56 + 0.03 = 0.59. Dark channels gain relatively more,
        // and alpha is left alone.
        auto lift = [&](float c) { return std::min(1.f, c * m.light + (1.f - c) * m.lift); };
        v->color = engine::Color(lift(base->color.r), lift(base->color.g), lift(base->color.b), base->color.a);
        v->rim = std::max(base->rim, m.rim);
        v->curved = m.curved;
    }
    return v;
}

} // namespace

// Splits at the full-width comma, three bytes long in UTF-8, hence the step by comma.size(). Empty
// pieces are dropped, so doubled or trailing commas add no names and an empty text gives an empty
// list.
std::vector<std::string> SuitChange::SplitNames(const std::string& text) {
    static const std::string comma = "\xEF\xBC\x8C";  // U+FF0C
    std::vector<std::string> out;
    size_t at = 0;
    while (at <= text.size()) {
        size_t next = text.find(comma, at);
        std::string name = text.substr(at, next == std::string::npos ? std::string::npos : next - at);
        if (!name.empty()) out.push_back(std::move(name));
        if (next == std::string::npos) break;
        at = next + comma.size();
    }
    return out;
}

std::vector<SuitMaterial> SuitChange::RunSet() { return std::vector<SuitMaterial>(13, SuitMaterial{}); }

std::vector<SuitMaterial> SuitChange::UISet() {
    // brighter and rim-lit on the interface; the dark cats (Milo, Shadow, Dracat) lifted more
    std::vector<SuitMaterial> set(13, SuitMaterial{1.12f, 0.06f, 0.45f, false});
    // Material ids count from 1 and slots from 0, so id 4 changes slot 3.
    for (int dark : {4, 6, 9}) set[static_cast<size_t>(dark - 1)] = SuitMaterial{1.2f, 0.14f, 0.6f, false};
    return set;
}

void SuitChange::Awake() { SetAsNotSeen(); }

void SuitChange::Start() {
    BuildLists();
    if (changeOnStart) SetSuit(NewPlayerData::Instance().GetChosenCharacter());
}

void SuitChange::OnEnable() {
    // The first enabling comes before Start, while lists is still empty, and is left to Start.
    // Later ones pick up a character chosen in the meantime.
    if (changeOnStart && !lists.empty()) SetSuit(NewPlayerData::Instance().GetChosenCharacter());
}

void SuitChange::BuildLists() {
    auto& table = CharacterData::Instance();
    lists.clear();
    // The entries match lists by index, so they must be dropped together with it.
    entries_.clear();
    for (int row = 1; row <= table.GetDataRow(); ++row) lists.push_back({table.GetCharacterId(row), table.GetFbxList(row)});
}

const std::vector<GameObject*>& SuitChange::PartsOf(size_t index) {
    if (entries_.size() < lists.size()) entries_.resize(lists.size());
    auto& e = entries_[index];
    // the names are looked up once per list text
    if (!e.resolved || e.from != lists[index].suitListStr) {
        e.from = lists[index].suitListStr;
        e.resolved = true;
        e.parts.clear();
        for (auto& name : SplitNames(e.from))
            if (auto* t = transform().Find(name)) e.parts.push_back(&t->gameObject());
    }
    return e.parts;
}

// Wraps an id round the table's ends. With ids 1 to 9, 10 gives 1, 0 gives 9, and -8, a full round
// below, gives 1. An id inside the range is returned unchecked, even if no row has it.
int SuitChange::WrapId(int id) const {
    if (lists.empty()) return 0;
    const int first = lists.front().id, last = lists.back().id, count = static_cast<int>(lists.size());
    if (id > last) {
        int index = id - last - 1;
        if (index >= count) index %= count;
        return lists[static_cast<size_t>(index)].id;
    }
    if (id < first) {
        int index = count - ((first - id) % count);
        if (index >= count) index = 0;  // a whole number of rounds below the first
        return lists[static_cast<size_t>(index)].id;
    }
    return id;
}

void SuitChange::SetSuit(int id) {
    if (lists.empty()) return;
    id = WrapId(id);
    if (ccIcon) ccIcon->sprite = engine::SpriteResources::Get("CharacterIcon/" + std::to_string(id));
    auto it = std::find_if(lists.begin(), lists.end(), [id](const SuitList& l) { return l.id == id; });
    // An id with no row leaves the present suit on, though the icon has already been set.
    if (it == lists.end()) return;
    for (auto* go : openedChild) go->SetActive(false);
    openedChild.clear();
    for (auto* go : PartsOf(static_cast<size_t>(it - lists.begin()))) {
        go->SetActive(true);
        openedChild.push_back(go);
        // Set inside the loop, so currentId changes only when a part of the suit was found under
        // this figure.
        currentId = id;
    }
}

// Returns a character id, not a list position. Adding 1 assumes that ids follow one another
// without gaps.
int SuitChange::NextIndex() const {
    if (lists.empty()) return currentId;
    return currentId == lists.back().id ? lists.front().id : currentId + 1;
}

int SuitChange::PreIndex() const {
    if (lists.empty()) return currentId;
    return currentId == lists.front().id ? lists.back().id : currentId - 1;
}

// Hides direct children except those the name test keeps. Awake calls it so that no suit shows
// before SetSuit picks one.
void SuitChange::SetAsNotSeen() {
    for (auto* c : transform().children()) {
        const std::string& n = c->gameObject().name();
        if (Contains(n, "Bip") || n == "WorldSpaceCanvas" || Contains(n, "huaban")) continue;
        c->gameObject().SetActive(false);
    }
}

void SuitChange::SetAsDefault() {
    SetAsNotSeen();
    for (auto* c : transform().children())
        if (Contains(c->gameObject().name(), "J")) c->gameObject().SetActive(true);
}

void SuitChange::ApplyMaterials(const std::vector<SuitMaterial>& set) {
    // The originals must be taken before the first swap. Read later, they would already be
    // brightened, and another pass would brighten them again.
    if (!basesTaken_) {
        // every named part's renderers with their own materials, taken once
        basesTaken_ = true;
        auto& table = CharacterMaterialData::Instance();
        std::vector<engine::MeshRenderer*> rs;
        for (int row = 1; row <= table.GetDataRow(); ++row) {
            auto* part = transform().Find(table.GetTavrinRoleName(row));
            if (!part) continue;
            rs.clear();
            // Passing true includes inactive objects, which is needed because most parts are
            // switched off at this point.
            part->gameObject().GetComponentsInChildren<engine::MeshRenderer>(rs, true);
            for (auto* r : rs)
                if (r->material) bases_.push_back({r, r->material, table.GetMaterialId(row)});
        }
    }
    for (auto& b : bases_) {
        if (b.mid < 1 || b.mid > static_cast<int>(set.size())) continue;  // not in this set: as built
        // Starts from the stored original rather than the renderer's present material, so repeated
        // calls give the same result.
        b.renderer->material = Variant(b.material, set[static_cast<size_t>(b.mid - 1)]);
    }
}

void SuitChange::SetRunTavrinMatirial() { ApplyMaterials(runMaterialList); }
void SuitChange::SetUITavrinMatirial() { ApplyMaterials(uiMaterialList); }

} // namespace tavrin
