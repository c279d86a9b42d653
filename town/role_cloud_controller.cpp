/*
 * Sizes a speech cloud to its line, keeps it placed by the figure and closes it when its time is
 * up. ShowWords measures the text, restarts the countdown in closeIn_ and calls Place at once;
 * LateUpdate then counts down and calls Place again each frame while the cloud is shown. Place
 * goes from world to screen to the local units of this object's own rect, so without a
 * RectTransform here the cloud is not moved.
 */
#include "town/role_cloud_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace tavrin {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPadX = 26, kPadY = 16;  // canvas units between the cloud's edge and its text
constexpr float kTailLength = 24;        // from the cloud's lower edge to the tip
constexpr float kMargin = 10;            // from the screen's edges

engine::ui::RectTransform* Rect(engine::GameObject* go) {
    return go ? go->GetComponent<engine::ui::RectTransform>() : nullptr;
}

} // namespace

void RoleCloudController::Awake() { instance = this; }

void RoleCloudController::OnDestroy() {
    // A newer controller may have registered itself before the old one is destroyed, and must stay
    // registered.
    if (instance == this) instance = nullptr;
}

void RoleCloudController::Start() {
    // A line said before Start has set closeIn_ above 0, and its cloud has to stay visible.
    if (cloudParent && closeIn_ <= 0) cloudParent->SetActive(false);
}

bool RoleCloudController::shown() const { return cloudParent && cloudParent->activeSelf(); }

const std::string& RoleCloudController::text() const {
    static const std::string none;
    return cloudText ? cloudText->text : none;
}

void RoleCloudController::ShowWords(const std::string& words) {
    if (!cloudParent || !cloudText) return;
    // a new line replaces the old one and its pending close
    cloudText->text = words;
    if (auto* rt = Rect(cloudParent)) {
        Vec2 one = cloudText->preferredSize();
        // With the limit at 330, a text 500 wide gets a cloud of 330 + 52 = 382 and two line
        // heights, a text 200 wide gets 252 and one. If nothing could be measured, the full limit
        // and 1.3 times the font size stand in.
        float textW = one.x > 0 ? std::min(one.x, maxTextWidth) : maxTextWidth;
        int lines = one.x > maxTextWidth ? 2 : 1;
        float lineH = one.y > 0 ? one.y : static_cast<float>(cloudText->fontSize) * 1.3f;
        rt->sizeDelta = {textW + 2 * kPadX, lineH * static_cast<float>(lines) + 2 * kPadY};
    }
    closeIn_ = showSeconds;
    cloudParent->SetActive(true);
    // Without this the cloud would first appear where the previous line left it.
    Place();
}

void RoleCloudController::Hide() {
    closeIn_ = 0;
    if (cloudParent) cloudParent->SetActive(false);
}

void RoleCloudController::LateUpdate() {
    if (!shown()) return;
    closeIn_ -= engine::Time::deltaTime;
    if (closeIn_ <= 0) {
        Hide();
        return;
    }
    Place();
}

void RoleCloudController::Place() {
    auto* holder = gameObject().GetComponent<engine::ui::RectTransform>();
    auto* cloud = Rect(cloudParent);
    if (!holder || !cloud || !player || !mapCamera) return;
    Vec3 head = mapCamera->WorldToScreenPoint(player->position() + Vec3{0, headHeight, 0});
    Vec3 feet = mapCamera->WorldToScreenPoint(player->position());
    Vec2 local, below;
    if (!holder->ScreenPointToLocal(Vec2{head.x, head.y}, local) || !holder->ScreenPointToLocal(Vec2{feet.x, feet.y}, below))
        return;
    const engine::ui::Rect area = holder->rect();
    const Vec2 size = cloud->sizeDelta;
    float lo = area.x + size.x * 0.5f + kMargin, hi = area.xMax() - size.x * 0.5f - rightClear;
    // A cloud wider than the free area makes lo larger than hi, which std::clamp does not allow,
    // so it is centred instead.
    float x = lo <= hi ? std::clamp(local.x, lo, hi) : area.center().x;
    // over the head, or under the feet where the top bars would cover it
    bool under = local.y + kTailLength + size.y > area.yMax() - topClear;
    // In both cases y is the cloud's lower edge, with the tail's length left between cloud and
    // figure.
    float y = under ? below.y - kTailLength - size.y : local.y + kTailLength;
    cloud->set_anchoredPosition({std::round(x), std::round(y)});
    if (tail) {
        // the point stays on the cloud, as near the figure as the cloud's round corners allow
        float reach = std::max(0.f, size.x * 0.5f - 30.f);
        float tx = std::round(std::clamp(local.x - x, -reach, reach));
        // Under the feet the tail sits on the cloud's upper edge and is turned round to point up.
        tail->anchorMin = tail->anchorMax = {0.5f, under ? 1.f : 0.f};
        tail->transform().set_localEulerAngles(Vec3{0, 0, under ? 180.f : 0.f});
        tail->set_anchoredPosition({tx, under ? -2.f : 2.f});
    }
}

} // namespace tavrin
