/*
 * Puts engine state that outlives a scene back to its defaults, so that one test can't influence
 * the next.
 */
#include "tests/support/process_state.h"

#include "platform/core/link.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/services/advertising_sdk.h"
#include "platform/services/android_side.h"
#include "platform/time/time.h"
#include "platform/tween/tweens.h"

namespace tavrin::testing {

void ResetProcessState() {
    engine::Tweens::KillAll();
    engine::ScriptedInput::Stop();
    engine::Input::Reset();
    engine::Input::developerKeys = false;
    engine::Time::timeScale = 1;
    // Ends the use of the installed services; a test must not touch its own pointers to them after
    // this.
    engine::AdvertisingSdk::Set(nullptr);
    engine::AndroidSide::Set(nullptr);
    // every layer's upward links (process tables such as the profile's stay)
    engine::LinkTable::ResetScenes();
}

} // namespace tavrin::testing
