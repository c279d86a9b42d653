/*
 * Polls the pointer and, if switched on, the keyboard, and turns the result into calls on the
 * hero. InputDetect finds the hero and hands it to both readers. ReadPointer stores where a press
 * began and measures later frames against that point until the drag is long enough. activeInput
 * marks a press still waiting for its swipe, so one press gives at most one command.
 */
#include "runner/player_input_controller.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/input/key_code.h"
#include "runner/game_data.h"
#include "runner/player_controller.h"
#include "runner/run_links.h"
#include "runner/run_profile.h"
#include "runner/runner_math.h"

namespace tavrin {

using engine::Input;
using engine::KeyCode;
using engine::Vec2;

float PlayerInputController::RadToDegree(float radius) { return radius * 180.f / static_cast<float>(M_PI); }

float PlayerInputController::GetAngleAtan2(Vec2 from, Vec2 to) {
    // in double, so a drag at exactly 45 degrees does not come out as 44.99999 and truncate to 44
    double a = std::atan2(static_cast<double>(to.y) - from.y, static_cast<double>(to.x) - from.x);
    return static_cast<float>(a * 180.0 / M_PI);
}

// The length stays squared to match SWIPE_MIN_SQR: a drag of (12, 0) gives 144, which ReadPointer
// still counts as too short.
float PlayerInputController::GetMoveLength(Vec2 from, Vec2 to) {
    float dx = to.x - from.x, dy = to.y - from.y;
    return dx * dx + dy * dy;
}

// Works from the slope alone, so drags of (1, 1) and (-1, -1) both give 45, where GetAngleAtan2
// gives 45 and -135.
float PlayerInputController::GetAngle(Vec2 from, Vec2 to) {
    return RadToDegree(std::atan((to.y - from.y) / (to.x - from.x)));
}

void PlayerInputController::InputDetect() {
    if (!controller) controller = gameObject().GetComponent<PlayerController>();
    if (!controller) return;
    if (keyInput) ReadKeys(*controller);
    if (touchInput) ReadPointer(*controller);
}

void PlayerInputController::ReadKeys(PlayerController& pc) {
    // first key in this order wins; not gated by tutorial, freeze or death
    if (Input::GetKeyDown(KeyCode::A)) pc.ChangeLane(1);
    else if (Input::GetKeyDown(KeyCode::D)) pc.ChangeLane(2);
    else if (Input::GetKeyDown(KeyCode::W)) pc.PlayerJump(false);
    else if (Input::GetKeyDown(KeyCode::S)) pc.PlayerRoll();
    else if (Input::GetKeyDown(KeyCode::F)) pc.PlayStartFly();
    else if (Input::GetKeyDown(KeyCode::Q)) pc.PlayerJump(true);
    else if (Input::GetKeyDown(KeyCode::R)) pc.PlayerRevive();
    else if (Input::GetKeyDown(KeyCode::T)) pc.PlayerBroleChange(1);
}

void PlayerInputController::ReadPointer(PlayerController& pc) {
    if (Input::GetMouseButtonDown(0)) {
        currentPos = Input::mousePosition();
        activeInput = true;
    }
    if (Input::GetMouseButton(0) && activeInput) {
        if (pc.playerState == PlayerState_Dead) {
            // A press held into death is dropped; after a revive a new press is needed.
            activeInput = false;
            return;
        }
        Vec2 now = Input::mousePosition();
        float angle = GetAngleAtan2(currentPos, now);
        // The press keeps its start point, so a slow drag adds up over several frames.
        if (GetMoveLength(currentPos, now) <= SWIPE_MIN_SQR) return;
        auto swipe = runmath::SwipeFromDegrees(runmath::SwipeDegrees(angle));
        auto& links = RunLinks::Get();
        // A tutorial step on screen takes the swipe instead of the hero. Otherwise it needs a
        // guide state above 0 and an unpaused run; a refused swipe is used up all the same.
        if (links.guideInShow && links.guideInShow()) {
            CallLink(links.guideTouchMove, runmath::SwipeGuideId(swipe));
        } else if (RunProfile::Get().GetGuideState() > 0 && !GameData::Instance()->pauseRun) {
            switch (swipe) {
            case runmath::Swipe::Right: pc.ChangeLane(2); break;
            case runmath::Swipe::Up: pc.PlayerJump(false); break;
            case runmath::Swipe::Left: pc.ChangeLane(1); break;
            case runmath::Swipe::Down: pc.PlayerRoll(); break;
            }
        }
        activeInput = false;
    }
    if (Input::GetMouseButtonUp(0)) activeInput = false;
}

} // namespace tavrin
