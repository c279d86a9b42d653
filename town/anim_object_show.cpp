/*
 * Switches a building between looks by turning one list of objects off and another on. A look
 * touches only its own two lists, so whatever an earlier look left on stays on until a later one
 * hides it.
 */
#include "town/anim_object_show.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/sprite_renderer.h"

namespace tavrin {

namespace {

void SetAll(const std::vector<engine::GameObject*>& list, bool shown) {
    for (auto* go : list)
        if (go) go->SetActive(shown);
}

} // namespace

void ShowHideObjects::SetBuildingToConstructing() {
    for (auto* go : hideObjects)
        if (go)
            if (auto* sr = go->GetComponent<engine::SpriteRenderer>()) sr->color = engine::Color(0.5f, 0.5f, 0.5f, 1);
}

bool AnimObjectShow::Apply(int index) {
    if (index < 0 || index >= static_cast<int>(levelUpEvents.size())) return false;
    auto& look = levelUpEvents[static_cast<size_t>(index)];
    // Hiding comes first, so an object named in both lists ends up shown.
    SetAll(look.hideObjects, false);
    SetAll(look.showObjects, true);
    return true;
}

void AnimObjectShow::ExecuteIndex(int index) {
    if (levelUpEvents.empty()) return;
    Apply(std::clamp(index, 0, static_cast<int>(levelUpEvents.size()) - 1));
}

void AnimObjectShow::TestOneByOne() {
    if (testId >= static_cast<int>(levelUpEvents.size())) {
        engine::LogLine(engine::LogLevel::Info) << "没有任务了，到头了 ";
        return;
    }
    Apply(std::max(testId, 0));
    ++testId;
}

void AnimObjectShow::ReTestOneByOne() {
    if (testId <= 0) return;
    // testId names the next look to apply, so it steps back before undoing: at 2 it becomes 1 and
    // look 1 is undone.
    --testId;
    if (testId >= static_cast<int>(levelUpEvents.size())) return;
    auto& look = levelUpEvents[static_cast<size_t>(testId)];
    SetAll(look.hideObjects, true);
    SetAll(look.showObjects, false);
}

} // namespace tavrin
