/*
 * Three trigger volumes pass tagged items on: one gives the item its own parent as absorb target,
 * one starts moving obstacles and the traffic joined to them, and one raises growing obstacles,
 * while the item classes decide what each call does.
 */
#include "track/item_checks.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "runner/tags.h"
#include "track/items_create_manager.h"
#include "track/new_item_base_obstracle.h"

namespace tavrin {

void NewMagnetCheck::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(tags::kItem)) return;
    auto* item = other.gameObject().GetComponent<NewItemBase>();
    if (!item) {
        engine::LogLine(engine::LogLevel::Info) << "magnet met an item without an item component: " << other.gameObject().name();
        return;
    }
    if (auto* hero = transform().parent()) item->UseAbsorbAnim(*hero);
}

void MovingCheck::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(tags::kItem)) return;
    auto* o = other.gameObject().GetComponent<NewItemBaseObstracle>();
    // Growing obstacles are left to GrowCheck; without this test they would already rise when they
    // enter this volume.
    if (!o || dynamic_cast<GrowObstracle*>(o)) return;
    o->PlayItemAnimation();
    if (auto* items = ItemsCreateManager::Instance) items->CheckStartMove(o->transform());
}

void GrowCheck::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(tags::kItem)) return;
    if (auto* g = other.gameObject().GetComponent<GrowObstracle>()) g->PlayItemAnimation();
}

} // namespace tavrin
