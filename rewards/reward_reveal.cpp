/*
 * Animates the reward display by watching GetObjectsShow: touchEnabled() tells the opening from
 * the calm phase, and a drop in unshown() starts the pop of the reward. It changes transforms and
 * pictures, not the rewards.
 */
#include "rewards/reward_reveal.h"

#include <cmath>

#include "platform/core/transform.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_resources.h"
#include "rewards/get_objects_show.h"
#include "runflow/run_ui_common.h"

namespace tavrin {

void RewardReveal::OnEnable() {
    t_ = 0;
    popT_ = 1;
    // -1 marks that no count has been seen yet, so the first Update sets the pips without a pop.
    lastUnshown_ = -1;
    if (closeLabel) closeLabel->sprite = engine::SpriteResources::Get(LanImage("OK"));
}

void RewardReveal::Update() {
    if (!show) return;
    const float dt = engine::Time::unscaledDeltaTime;
    t_ += dt;
    const bool opening = !show->touchEnabled();
    // box: a shake that grows while it opens, then a slow breathing
    for (auto* b : boxes) {
        if (!b) continue;
        float x = opening ? std::sin(t_ * 48.f) * 10.f * std::min(1.f, t_ * 1.5f) : 0.f;
        float s = opening ? 1.f + 0.06f * std::sin(t_ * 20.f) : 1.f + 0.02f * std::sin(t_ * 3.f);
        b->set_localPosition({x, -200.f, 0});
        b->set_localScale({s, s, 1});
    }
    if (rays) {
        float s = opening ? 0.6f + 0.4f * std::min(1.f, t_ / 0.9f) : 1.f + 0.05f * std::sin(t_ * 2.f);
        rays->set_localScale({s, s, 1});
    }
    const int unshown = show->unshown();
    if (unshown != lastUnshown_) {
        // A rise in the count, as when a new box is filled, starts no pop.
        if (lastUnshown_ >= 0 && unshown < lastUnshown_) popT_ = 0;
        lastUnshown_ = unshown;
        const int seen = static_cast<int>(show->iconNumList.size()) - unshown;
        for (size_t i = 0; i < pips.size(); ++i)
            if (pips[i])
                pips[i]->color = static_cast<int>(i) < seen ? engine::Color{1.f, 0.84f, 0.3f, 1.f}
                                                           : engine::Color{1.f, 1.f, 1.f, 0.3f};
    }
    if (item && popT_ < 1) {
        popT_ = std::min(1.f, popT_ + dt / 0.3f);
        // out-back: overshoot a little, then settle
        float k = popT_ - 1.f;
        // At popT_ 0, k is -1 and s is 1 - 2.7 + 1.7 = 0, so the scale starts at 0.3; at popT_ 1
        // it ends at exactly 1.
        float s = 1.f + 2.7f * k * k * k + 1.7f * k * k;
        item->set_localScale({0.3f + 0.7f * s, 0.3f + 0.7f * s, 1});
    }
}

} // namespace tavrin
