#pragma once
// Base of every road item. The hero's collision handler calls GetItem with the
// transform of the hero collider that touched the item.
#include "platform/content/i_poolable.h"
#include "platform/core/behaviour.h"
#include "track/new_item_type.h"

namespace tavrin {

class NewItemBase : public engine::Behaviour, public engine::IPoolable {
public:
    bool isUseAbsorbing = false;
    bool IsHertPlayer = false;
    NewItemType itemType = NewItem_CommonObstacle;
    int m_ItemId = 0;

    virtual void GetItem(engine::Transform& colTrans) = 0;
    virtual void PlayItemAnimation() = 0;
    virtual void Init() = 0;
    virtual void Reset() = 0;
    virtual void UseAbsorbAnim(engine::Transform& /*target*/) {}

    void OnEnable() override { OnItemActivate(); }
    void OnDisable() override { OnItemDeactivate(); }

protected:
    // run when the item's object is activated / deactivated
    virtual void OnItemActivate() {}
    virtual void OnItemDeactivate() {}
};

} // namespace tavrin
