/*
 * Writes the hero's animation parameters and builds the state graph whose transitions read them,
 * so a parameter name here must match the one in the graph. Init links this object to the animator
 * and to the callbacks the graph puts on its states, so the graph has to be on the animator by
 * then. The setters change parameters and leave the choice of state to the graph, while a few of
 * them also show or hide the attachments. The bank is separate from the graph: a routine turns the
 * body over several frames, and ResetRotate stops it.
 */
#include "runner/player_animation_controller.h"

#include <stdexcept>

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "runner/player_animation_call_back.h"
#include "runner/player_controller.h"

namespace tavrin {

using engine::Vec3;

// Without an Animator on this object, anim stays null: parameter writes are then dropped and reads
// give false or zero, while the attachments can still be shown and hidden.
void PlayerAnimationController::Init() {
    anim = gameObject().GetComponent<engine::Animator>();
    if (!anim) return;
    // Only the callbacks the animator holds at this moment get their link; one that came later
    // would keep its null animatorController.
    for (auto* cb : anim->GetBehaviours<PlayerAnimationCallBack>()) cb->animatorController = this;
}

void PlayerAnimationController::SetBool(const char* name, bool v) {
    if (anim) anim->SetBool(name, v);
}

bool PlayerAnimationController::GetBool(const char* name) const { return anim && anim->GetBool(name); }
int PlayerAnimationController::GetInteger(const char* name) const { return anim ? anim->GetInteger(name) : 0; }
float PlayerAnimationController::GetFloat(const char* name) const { return anim ? anim->GetFloat(name) : 0.f; }

void PlayerAnimationController::SetRunBool() { SetBool("Run", true); }
void PlayerAnimationController::ResetRunBool() { SetBool("Run", false); }
// Jump is what the graph reads to enter jump_up from any state. ResetJumpBool takes back that
// request alone and leaves JumpFlag set, while ResetJumpFlagBool ends the whole jump, side jumps
// included.
void PlayerAnimationController::SetJumpBool() {
    SetBool("Jump", true);
    SetBool("JumpFlag", true);
}
void PlayerAnimationController::ResetJumpBool() { SetBool("Jump", false); }
void PlayerAnimationController::SetJumpFlagBool() { SetBool("JumpFlag", true); }
void PlayerAnimationController::ResetJumpFlagBool() {
    SetBool("JumpFlag", false);
    SetBool("Jump", false);
    SetBool("JumpL", false);
    SetBool("JumpR", false);
}
void PlayerAnimationController::SetJumpLBool() { SetBool("JumpL", true); }
void PlayerAnimationController::ResetJumpLBool() { SetBool("JumpL", false); }
void PlayerAnimationController::SetJumpRBool() { SetBool("JumpR", true); }
void PlayerAnimationController::ResetJumpRBool() { SetBool("JumpR", false); }
void PlayerAnimationController::SetSlideLeft() { SetBool("SlideLeft", true); }
void PlayerAnimationController::ResetSlideLeft() { SetBool("SlideLeft", false); }
void PlayerAnimationController::SetSlideRight() { SetBool("SlideRight", true); }
void PlayerAnimationController::ResetSlideRight() { SetBool("SlideRight", false); }
// A roll has two entries: this trigger leads to roll, and the JumpToRoll bool leads to roll2. The
// bool keeps asking for its state until it is reset.
void PlayerAnimationController::SetRollTrigger() {
    if (anim) anim->SetTrigger("RollTrigger");
}
void PlayerAnimationController::ResetRollTrigger() {
    if (anim) anim->ResetTrigger("RollTrigger");
}
void PlayerAnimationController::SetJumpToRollBool() { SetBool("JumpToRoll", true); }
void PlayerAnimationController::ResetJumpToRollBool() { SetBool("JumpToRoll", false); }
void PlayerAnimationController::SetHighDownBool() { SetBool("HighDownBool", true); }
void PlayerAnimationController::ResetHighDownBool() { SetBool("HighDownBool", false); }
void PlayerAnimationController::SetHighDownLandBool() { SetBool("HighDownLand", true); }
void PlayerAnimationController::ResetHighDownLandBool() { SetBool("HighDownLand", false); }
// Both flags are needed at the start: Fly takes any state to takeOff, and takeOff leaves for run
// as soon as FlyFlag is false. Fly can then be reset alone, and FlyFlag holds the flight until its
// end.
void PlayerAnimationController::SetFlyBool() {
    SetBool("Fly", true);
    SetBool("FlyFlag", true);
    if (feijiT) feijiT->gameObject().SetActive(true);
}
void PlayerAnimationController::ResetFlyBool() { SetBool("Fly", false); }
void PlayerAnimationController::SetFlyFlagBool() { SetBool("FlyFlag", true); }
// Fly is cleared along with FlyFlag, because a Fly left true would still ask for takeOff from any
// state after the flight had gone back to run.
void PlayerAnimationController::ResetFlyFlagBool() {
    SetBool("FlyFlag", false);
    SetBool("Fly", false);
}
// Read by the flying state only. Set during the 1.5 seconds of takeOff, it has no effect until
// flying is reached, which then goes on to landDown.
void PlayerAnimationController::SetEndFlyBool() { SetBool("EndFlyBool", true); }
void PlayerAnimationController::ResetEndFlyBool() { SetBool("EndFlyBool", false); }
void PlayerAnimationController::SetHappyRun() { SetBool("Happy", true); }
void PlayerAnimationController::ResetHappyRun() { SetBool("Happy", false); }
void PlayerAnimationController::SetReviveBool() { SetBool("ReviveBool", true); }
void PlayerAnimationController::ResetReviveBool() { SetBool("ReviveBool", false); }
// Ids 1 to 4 pick die01 to die04, and 0 means no death. The id has to be back at 0 for a revival,
// since the any-state condition for the death holds for as long as the id stays.
void PlayerAnimationController::SetNormalDead(int deadId) {
    if (anim) anim->SetInteger("NormalDeadInt", deadId);
}
void PlayerAnimationController::ResetNormalDead() { SetNormalDead(0); }
void PlayerAnimationController::SetBroleBlendFloat(float broleBlend) {
    if (anim) anim->SetFloat("BroleBlend", broleBlend);
}

// Ends the look of a flight at whatever stage it is: aeroplane and parachute are both hidden,
// whichever was showing, and the controller's fly effect goes too if a controller instance exists.
void PlayerAnimationController::ResetFeiTransform() {
    if (feijiT) feijiT->gameObject().SetActive(false);
    if (auto* pc = PlayerController::Instance) pc->ShowFlyEffect(false);
    if (jiangluosanT) jiangluosanT->gameObject().SetActive(false);
}

// Swaps the aeroplane for the parachute. The parachute then stays until ResetFeiTransform hides
// it.
void PlayerAnimationController::FeiDisappear() {
    if (feijiT) feijiT->gameObject().SetActive(false);
    if (jiangluosanT) jiangluosanT->gameObject().SetActive(true);
}

void PlayerAnimationController::SetMangetShow(bool show) {
    if (mangetT) mangetT->gameObject().SetActive(show);
}

void PlayerAnimationController::PauseAnimation() {
    if (anim) anim->speed = 0;
}
// Goes back to normal speed, not to the speed the animator had before the pause.
void PlayerAnimationController::ResumeAnimation() {
    if (anim) anim->speed = 1;
}

engine::Transform& PlayerAnimationController::body() { return bodyT ? *bodyT : transform(); }

// A new bank replaces one still running; two routines at once would write different angles to the
// same body. The side is stored in a member because the routine reads it after its first wait.
void PlayerAnimationController::ZRotate(bool rotateRight) {
    rotateZRight = rotateRight;
    StopRoutine("CorZRotate");
    StartRoutine("CorZRotate", CorZRotate());
}

// Banks the body over nine frame ends, counted in frames and not in seconds. To the right, z
// starts at -5, goes down by 2 a frame to -15, comes back by a third of 10 a frame to about -5,
// and is then set to 0. To the left the signs are reversed.
engine::Routine PlayerAnimationController::CorZRotate() {
    co_await engine::EndOfFrame();
    auto& b = body();
    Vec3 e = b.localEulerAngles();
    b.set_localEulerAngles(Vec3(e.x, e.y, rotateZRight ? -5.f : 5.f));
    Vec3 step = rotateZRight ? rotateZDirRight : -rotateZDirRight;
    // the angles are kept here: reading them back from the rotation would wrap to 0..360
    Vec3 angles(e.x, e.y, rotateZRight ? -5.f : 5.f);
    for (int i = 0; i < 5; ++i) {
        co_await engine::EndOfFrame();
        angles += step * (maxRotateZAngle / 5.f);
        b.set_localEulerAngles(angles);
    }
    for (int i = 0; i < 3; ++i) {
        co_await engine::EndOfFrame();
        angles -= step * (maxRotateZAngle / 3.f);
        b.set_localEulerAngles(angles);
    }
    // Clears the last 5 degrees in one step, and also the x and y angles that were kept through
    // the bank.
    b.set_localEulerAngles(Vec3(0));
}

// Stopping the routine matters as much as the zero angles: a bank still under way would write its
// next angle at the end of the frame.
void PlayerAnimationController::ResetRotate() {
    body().set_localEulerAngles(Vec3(0));
    StopRoutine("CorZRotate");
}

// Clears the requests but moves to no state itself; the graph reacts to the cleared values. A
// flight state goes to run because FlyFlag is false, while a death state stays until ReviveBool is
// set again afterwards. Run is cleared too, so a hero in idle stays there until SetRunBool.
// BroleBlend, the playback speed and the magnet are left as they are.
void PlayerAnimationController::ResetAllAnim() {
    ResetRotate();
    ResetEndFlyBool();
    ResetFeiTransform();
    ResetFlyFlagBool();
    ResetHighDownBool();
    ResetJumpFlagBool();
    ResetHighDownLandBool();
    ResetJumpToRollBool();
    SetNormalDead(0);
    ResetReviveBool();
    ResetRollTrigger();
    ResetRunBool();
    ResetSlideLeft();
    ResetSlideRight();
    ResetHappyRun();
}

namespace {
// The renderers of an active subtree switched in place, as GetComponentsInChildren would find
// them: blinking asks this every few frames and gathers no list.
void SetRenderersEnabled(const engine::GameObject& go, bool visible) {
    // An inactive object ends the walk with its whole subtree, so renderers below it keep the
    // enabled value they had, whatever is asked for here.
    if (!go.activeInHierarchy()) return;
    for (auto& c : go.components())
        if (!c->destroyed())
            if (auto* r = dynamic_cast<engine::MeshRenderer*>(c.get())) r->enabled = visible;
    for (auto* child : go.transform().children()) SetRenderersEnabled(child->gameObject(), visible);
}
} // namespace

void PlayerAnimationController::SetBodyVisible(engine::GameObject& part, bool visible) {
    SetRenderersEnabled(part, visible);
}

// Show1 to Show5 take their lengths from the table in order, so Show4 lasts 1.6 seconds. No
// parameters are declared: only the way back to Idle is a transition, and a greeting has to be
// started by playing its state by name.
std::shared_ptr<engine::AnimatorController> PlayerAnimationController::BuildShowController() {
    auto c = std::make_shared<engine::AnimatorController>("ShowAnim");
    c->AddState("BaseLayer.Idle", 1.2f, true);
    c->AddState("BaseLayer.run", 0.5f, true);
    c->AddState("BaseLayer.Run", 0.5f, true);
    const float lengths[5] = {1.2f, 1.4f, 1.0f, 1.6f, 1.3f};
    for (int i = 0; i < 5; ++i) {
        std::string path = "BaseLayer.Show" + std::to_string(i + 1);
        c->AddState(path, lengths[i], false);
    }
    c->SetDefaultState("BaseLayer.Idle");
    auto& base = c->layer(c->GetLayerIndex("BaseLayer"));
    // a greeting ends sitting again
    for (auto& st : base.states)
        if (st.fullPath.starts_with("BaseLayer.Show")) st.AddTransition("BaseLayer.Idle").ExitTime(1).Duration(0.2f);
    c->Validate();
    return c;
}

std::shared_ptr<engine::AnimatorController> PlayerAnimationController::BuildHeroController() {
    auto c = std::make_shared<engine::AnimatorController>("Hero");
    for (const char* b : {"Run", "ReviveBool", "Jump", "JumpFlag", "JumpL", "JumpR", "SlideLeft", "SlideRight",
                          "JumpToRoll", "HighDownBool", "HighDownLand", "Fly", "FlyFlag", "EndFlyBool", "Happy"})
        c->AddBool(b);
    c->AddTrigger("RollTrigger");
    c->AddInt("NormalDeadInt");
    // The default lies below the 0.9 threshold further down, so a hero whose blend was never set
    // keeps to the plain run state.
    c->AddFloat("BroleBlend", 0.25f);

    // states: full path, seconds, loop
    c->AddState("BaseLayer.idle", 1.2f, true);
    c->AddState("BaseLayer.run", 0.5f, true);
    c->AddState("BaseLayer.BroleRshift", 0.45f, true);
    c->AddState("BaseLayer.happyRun", 0.8f, false);
    c->AddState("BaseLayer.jump_up", 0.35f, false);
    c->AddState("BaseLayer.highDown.jump_down", 0.4f, true);
    c->AddState("BaseLayer.highDown.JumpL", 0.3f, false);
    c->AddState("BaseLayer.highDown.JumpR", 0.3f, false);
    c->AddState("BaseLayer.highDown.highdown_land", 0.15f, false);
    c->AddState("BaseLayer.Lchangeline", 0.25f, false);
    c->AddState("BaseLayer.Rchangeline", 0.25f, false);
    c->AddState("BaseLayer.roll", 1.0f, false);
    c->AddState("BaseLayer.roll2", 1.0f, false);
    c->AddState("BaseLayer.fly.takeOff", 1.5f, false);
    c->AddState("BaseLayer.fly.flying", 1.0f, true);
    c->AddState("BaseLayer.fly.landDown", 1.0f, true);
    for (const char* d : {"BaseLayer.die01", "BaseLayer.die02", "BaseLayer.die03", "BaseLayer.die04"})
        c->AddState(d, 0.8f, false);
    c->SetDefaultState("BaseLayer.idle");

    auto& base = c->layer(c->GetLayerIndex("BaseLayer"));
    // Finds a state by its full path and throws on a wrong one, so a misspelt name stops the build
    // of the graph instead of losing a transition. The references it returns are held while
    // transitions are added, which is why every state is added before this point.
    auto state = [&](std::string_view path) -> engine::AnimatorState& {
        for (auto& s : base.states)
            if (s.fullPath == path) return s;
        throw std::logic_error("hero animation: no state " + std::string(path));
    };
    // every state reports to the callback; it picks the ones it cares about
    for (auto& s : base.states) s.AddStateMachineBehaviour<PlayerAnimationCallBack>();

    // from anywhere: death, flight, rolls and jumps
    c->AddAnyStateTransition("BaseLayer.die01").Equals("NormalDeadInt", 1);
    c->AddAnyStateTransition("BaseLayer.die02").Equals("NormalDeadInt", 2);
    c->AddAnyStateTransition("BaseLayer.die03").Equals("NormalDeadInt", 3);
    c->AddAnyStateTransition("BaseLayer.die04").Equals("NormalDeadInt", 4);
    c->AddAnyStateTransition("BaseLayer.fly.takeOff").If("Fly").Duration(0.1f);
    c->AddAnyStateTransition("BaseLayer.roll").If("RollTrigger").Duration(0.05f);
    c->AddAnyStateTransition("BaseLayer.roll2").If("JumpToRoll").Duration(0.05f);
    c->AddAnyStateTransition("BaseLayer.jump_up").If("Jump").Duration(0.05f);

    // No transition leads back to idle; once the hero has left it, the other states return to run.
    state("BaseLayer.idle").AddTransition("BaseLayer.run").If("Run").Duration(0.2f);
    auto& run = state("BaseLayer.run");
    run.AddTransition("BaseLayer.highDown.jump_down").If("HighDownBool").Duration(0.1f);
    run.AddTransition("BaseLayer.Lchangeline").If("SlideLeft").Duration(0.05f);
    run.AddTransition("BaseLayer.Rchangeline").If("SlideRight").Duration(0.05f);
    run.AddTransition("BaseLayer.happyRun").If("Happy").Duration(0.1f);
    // A blend of 0.95 moves run to BroleRshift and 0.5 moves it back. BroleRshift repeats run's
    // exits for drops and lane changes, so these work from either state, but happyRun is entered
    // from run alone.
    run.AddTransition("BaseLayer.BroleRshift").Greater("BroleBlend", 0.9f).Duration(0.2f);
    auto& brole = state("BaseLayer.BroleRshift");
    brole.AddTransition("BaseLayer.run").Less("BroleBlend", 0.9f).Duration(0.2f);
    brole.AddTransition("BaseLayer.highDown.jump_down").If("HighDownBool").Duration(0.1f);
    brole.AddTransition("BaseLayer.Lchangeline").If("SlideLeft").Duration(0.05f);
    brole.AddTransition("BaseLayer.Rchangeline").If("SlideRight").Duration(0.05f);
    state("BaseLayer.happyRun").AddTransition("BaseLayer.run").ExitTime(1).Duration(0.1f);
    // The step lasts its full 0.25 seconds and returns to run, where a SlideLeft or SlideRight
    // still set would start it again.
    for (const char* lane : {"BaseLayer.Lchangeline", "BaseLayer.Rchangeline"}) {
        state(lane).AddTransition("BaseLayer.run").ExitTime(1).Duration(0.05f);
    }
    auto& up = state("BaseLayer.jump_up");
    up.AddTransition("BaseLayer.highDown.highdown_land").If("HighDownLand").Duration(0.05f);
    up.AddTransition("BaseLayer.highDown.JumpL").If("JumpL").Duration(0.05f);
    up.AddTransition("BaseLayer.highDown.JumpR").If("JumpR").Duration(0.05f);
    // With no landing or side jump asked for, the rise lasts its 0.35 seconds and turns into the
    // fall.
    up.AddTransition("BaseLayer.highDown.jump_down").ExitTime(1).Duration(0.1f);
    // The fall loops and has no exit time, because its length depends on the height: it waits for
    // HighDownLand or a side jump. A side jump that ends after 0.3 seconds without a landing comes
    // back here.
    auto& down = state("BaseLayer.highDown.jump_down");
    down.AddTransition("BaseLayer.highDown.highdown_land").If("HighDownLand").Duration(0.05f);
    down.AddTransition("BaseLayer.highDown.JumpL").If("JumpL").Duration(0.05f);
    down.AddTransition("BaseLayer.highDown.JumpR").If("JumpR").Duration(0.05f);
    for (const char* side : {"BaseLayer.highDown.JumpL", "BaseLayer.highDown.JumpR"}) {
        state(side).AddTransition("BaseLayer.highDown.highdown_land").If("HighDownLand").Duration(0.05f);
        state(side).AddTransition("BaseLayer.highDown.jump_down").ExitTime(1).Duration(0.05f);
    }
    state("BaseLayer.highDown.highdown_land").AddTransition("BaseLayer.run").ExitTime(1).Duration(0.1f);
    state("BaseLayer.roll").AddTransition("BaseLayer.run").ExitTime(1).Duration(0.1f);
    state("BaseLayer.roll2").AddTransition("BaseLayer.run").ExitTime(1).Duration(0.1f);
    // Each of the three flight states has its own way to run when FlyFlag is cleared, so a flight
    // can be cut short at any stage. The looping landDown has no other exit listed and lasts until
    // then.
    auto& takeOff = state("BaseLayer.fly.takeOff");
    takeOff.AddTransition("BaseLayer.run").IfNot("FlyFlag").Duration(0.1f);
    takeOff.AddTransition("BaseLayer.fly.flying").ExitTime(1).Duration(0.1f);
    auto& flying = state("BaseLayer.fly.flying");
    flying.AddTransition("BaseLayer.run").IfNot("FlyFlag").Duration(0.1f);
    flying.AddTransition("BaseLayer.fly.landDown").If("EndFlyBool").Duration(0.1f);
    state("BaseLayer.fly.landDown").AddTransition("BaseLayer.run").IfNot("FlyFlag").Duration(0.1f);
    // A death plays once and has no exit time, so the hero stays down until ReviveBool is set.
    for (const char* d : {"BaseLayer.die01", "BaseLayer.die02", "BaseLayer.die03", "BaseLayer.die04"})
        state(d).AddTransition("BaseLayer.run").If("ReviveBool").Duration(0.1f);
    c->Validate();
    return c;
}

} // namespace tavrin
