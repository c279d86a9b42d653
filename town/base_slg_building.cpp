/*
 * Gives a town building its name and spoken lines from the table, its response to a tap, and the
 * world points around it where someone can stand. Start reads the table by id, and LocalWords
 * repeats the read once the language differs from the one kept in wordsLanguage_. Stand points are
 * stored as offsets from the building, so they move with it.
 */
#include "town/base_slg_building.h"

#include <cmath>

#include "foundation/building_data.h"
#include "foundation/profile_link.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/tween/tweens.h"
#include "runflow/run_ui_common.h"
#include "town/anim_object_show.h"

namespace tavrin {

using engine::Vec2;

void BaseSLGBuilding::Start() { LoadFromTable(); }

void BaseSLGBuilding::LoadFromTable() {
    if (id == 0) return;
    // Noted before the read, so a building without a row is not looked up again on every
    // LocalWords call, only after the next language change.
    wordsLanguage_ = ProfileLink::Language();
    try {
        auto& table = BuildingData::Instance();
        Building b = table.GetBuilding(id);
        name = b.name;
        // the lines the hero says are read, so they come in the player's language
        words = table.GetLocalWords(id);
        if (words.empty()) words = b.words;
    } catch (const std::exception& e) {
        engine::LogLine(engine::LogLevel::Warning) << "building " << id << " has no table row: " << e.what();
    }
}

const std::vector<std::string>& BaseSLGBuilding::LocalWords() {
    if (wordsLanguage_ != 0 && wordsLanguage_ != ProfileLink::Language()) LoadFromTable();
    return words;
}

void BaseSLGBuilding::OnClick() {
    if (anim) anim->set_enabled(true);
    // OnClickEffect switches the object back on; an override has to do the same or the tapped
    // building stays hidden.
    gameObject().SetActive(false);
    OnClickEffect();
}

void BaseSLGBuilding::OnClickEffect() {
    engine::Tweens::Complete(&transform());
    PlayUISound("FunctionPanel");
    // shown again, its animator starts the click animation over
    gameObject().SetActive(true);
}

void BaseSLGBuilding::OnLongPress() { engine::LogLine(engine::LogLevel::Info) << "Long Press On" << gameObject().name(); }

Vec2 BaseSLGBuilding::GetRandomPoint() const {
    Vec2 at{transform().position().x, transform().position().y};
    if (pointOffsets.empty()) return at;
    int i = engine::Random::Range(0, static_cast<int>(pointOffsets.size()));
    return at + pointOffsets[static_cast<size_t>(i)];
}

Vec2 BaseSLGBuilding::GetClosestPoint(Vec2 position) const {
    Vec2 at{transform().position().x, transform().position().y};
    Vec2 best = at;
    // Only points nearer than 100 units compete; with none, the building's own position is
    // returned.
    float bestDistance = 100;
    for (auto& o : pointOffsets) {
        Vec2 p = at + o;
        float d = glm::length(p - position);
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

void BaseSLGBuilding::SaveData(const std::string& tableFile) {
    name = gameObject().name();
    words = {"这是" + name + "的1", "这是" + name + "的2", "这是" + name + "的3"};
    auto& table = BuildingData::Instance();
    table.SetBuilding(id, Building{id, name, words});
    table.SetPropertyToFile(tableFile);
    wordsLanguage_ = 0;  // the lines just written are the ones to say
}

void BaseSLGBuilding::SetTempNavPoint() {
    engine::Transform* t = transform().parent();
    for (int i = 0; i < 10 && t; ++i, t = t->parent()) {
        // Starts at the parent and climbs at most ten levels, passing over an AnimObjectShow that
        // has no tempNavPoint.
        if (auto* show = t->gameObject().GetComponent<AnimObjectShow>(); show && show->tempNavPoint) {
            engine::Vec3 d = show->tempNavPoint->position() - transform().position();
            // Replaces all earlier offsets. A nav point at (5, 3) and a building at (2, 1) store
            // (3, 2), which GetRandomPoint adds back to reach (5, 3).
            pointOffsets = {Vec2{d.x, d.y}};
            return;
        }
    }
    engine::LogLine(engine::LogLevel::Info) << "no parent";
}

} // namespace tavrin
