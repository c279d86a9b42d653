/*
 * Keeps a row of five figures under its transform and turns it one place at a time. A figure's
 * place is its sibling index, with 2 as the centre, so a turn starts the tweens, reorders the
 * children and leaves a timed routine to call Settle. Settle puts the wrapped figure at the other
 * end and dresses it anew. Next and Pre raise isMoving and ignore calls until Settle or Init
 * lowers it.
 */
#include "characters/role_pre_and_next.h"

#include "characters/suit_change.h"
#include "foundation/character_data.h"
#include "foundation/const.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/time/routine.h"
#include "platform/tween/tweens.h"
#include "profile/new_player_data.h"
#include "runflow/run_ui_common.h"

namespace tavrin {

using engine::Tweens;
using engine::Vec3;

void RolePreAndNext::Awake() { instance = this; }

void RolePreAndNext::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Rows count from 1, so the loop includes GetDataRow itself.
void RolePreAndNext::Start() {
    auto& table = CharacterData::Instance();
    idList.clear();
    for (int row = 1; row <= table.GetDataRow(); ++row) idList.push_back(table.GetCharacterId(row));
}

void RolePreAndNext::OnDisable() {
    // hiding ends the timed step: a turn cut short lands where it was going, or browsing
    // would wait for it for ever
    if (!isMoving || transform().childCount() < 5) return;
    // Settle places only the wrapped figure, so the other four have to reach their end positions
    // here.
    for (int i = 0; i < 5; ++i) Tweens::Kill(&At(i).go->transform(), true);
    Settle(turningNext_);
}

// The index is the present sibling index, so the same number means another figure after a reorder.
// Nothing is range-checked here; callers test childCount first.
RolePreAndNext::Figure RolePreAndNext::At(int index) const {
    auto& go = transform().GetChild(index).gameObject();
    return {&go, go.GetComponent<SuitChange>(), go.GetComponent<engine::Animator>()};
}

void RolePreAndNext::Play(int index, const char* state) {
    if (transform().childCount() <= index) return;
    if (auto* a = At(index).anim) a->Play(state);
}

void RolePreAndNext::Init() {
    if (transform().childCount() < 5) return;
    // Running tweens and a pending Settle have to go first, or they would move and redress figures
    // in the new layout.
    for (int i = 0; i < 5; ++i) Tweens::Kill(&At(i).go->transform());
    StopAllRoutines();
    isMoving = false;
    // around the character the window shows (the equipped one, unless the player browsed
    // and left for another window)
    const int chosen = shown && shown->currentId ? shown->currentId : NewPlayerData::Instance().GetChosenCharacter();
    for (int i = 0; i < 5; ++i) {
        auto f = At(i);
        const bool centre = i == 2;
        f.go->transform().set_localPosition(Vec3(kX[i], centre ? -1.5f : 0.f, centre ? -8.f : -15.f));
        f.go->transform().set_localScale(Vec3(centre ? 2.7f : 1.3f));
        // Around 1005 the row wears 1003 to 1007. Ids past either end are handed to SetSuit as
        // they are.
        if (f.suit) f.suit->SetSuit(chosen - 2 + i);
    }
    Play(0, "Idle");
    Play(1, "Idle");
    Play(3, "Idle");
    Play(4, "Idle");
    Play(2, "Show1");
}

void RolePreAndNext::Next() {
    if (isMoving || transform().childCount() < 5) return;
    isMoving = true;
    turningNext_ = true;
    const float T = Const::Time_ChooseCharacterMove;
    for (int i : {0, 1, 4}) {
        auto& t = At(i).go->transform();
        Tweens::LocalMove(t, Vec3(t.localPosition().x + 3, 0, -15), T);
    }
    auto& old = At(2).go->transform();
    Tweens::LocalMove(old, Vec3(old.localPosition().x + 2, 0, -15), T);
    Tweens::Scale(old, Vec3(1.3f), T);
    auto& now = At(3).go->transform();
    Tweens::LocalMove(now, Vec3(now.localPosition().x + 2, -1.5f, -8), T);
    Tweens::Scale(now, Vec3(2.7f), T);
    Play(3, "Idle");
    // Indexes above this line mean the old places, those below the new ones: old 0 is now 4, and
    // the incoming figure 3 is now the centre.
    At(0).go->transform().SetAsLastSibling();
    SetShown(bg, true);
    Play(0, "Idle");
    Play(4, "Idle");
    // self and t are parameters because a coroutine's frame copies those, while captures would die
    // with the temporary lambda.
    StartRoutine([](RolePreAndNext* self, float t) -> engine::Routine {
        co_await engine::WaitSeconds(t);
        self->Settle(true);
    }(this, T));
}

void RolePreAndNext::Pre() {
    if (isMoving || transform().childCount() < 5) return;
    isMoving = true;
    turningNext_ = false;
    const float T = Const::Time_ChooseCharacterMove;
    for (int i : {0, 3, 4}) {
        auto& t = At(i).go->transform();
        Tweens::LocalMove(t, Vec3(t.localPosition().x - 3, 0, -15), T);
    }
    auto& old = At(2).go->transform();
    Tweens::LocalMove(old, Vec3(old.localPosition().x - 2, 0, -15), T);
    Tweens::Scale(old, Vec3(1.3f), T);
    auto& now = At(1).go->transform();
    Tweens::LocalMove(now, Vec3(now.localPosition().x - 2, -1.5f, -8), T);
    Tweens::Scale(now, Vec3(2.7f), T);
    Play(1, "Idle");
    // Here the last figure becomes the first, so the incoming figure 1 moves to index 2 and Settle
    // finds the wrapped one at 0.
    At(4).go->transform().SetAsFirstSibling();
    SetShown(bg, true);
    Play(0, "Idle");
    Play(4, "Idle");
    StartRoutine([](RolePreAndNext* self, float t) -> engine::Routine {
        co_await engine::WaitSeconds(t);
        self->Settle(false);
    }(this, T));
}

// Relies on the reorder already done by Next or Pre, and next must match the direction of that
// turn.
void RolePreAndNext::Settle(bool next) {
    // the figure that went off one end comes back at the other, dressed five on
    auto f = At(next ? 4 : 0);
    Tweens::Kill(&f.go->transform());
    f.go->transform().set_localPosition(Vec3(next ? kX[4] : kX[0], 0, -15));
    f.go->transform().set_localScale(Vec3(1.3f));
    // From 1003 to 1007, a Next turns 1003 into 1008 and the row reads 1004 to 1008; a Pre turns
    // 1007 into 1002.
    if (f.suit) f.suit->SetSuit(f.suit->currentId + (next ? 5 : -5));
    isMoving = false;
    SetShown(bg, true);
    if (next) {
        Play(4, "Idle");
        Play(1, "Idle");
        Play(3, "Idle");
    } else {
        Play(0, "Idle");
        Play(1, "Idle");
        Play(3, "Idle");
    }
    Play(2, "Show1");
}

void RolePreAndNext::LeveUp() {
    Play(0, "Idle");
    Play(1, "Idle");
    Play(3, "Idle");
    Play(2, "Show5");
}

void RolePreAndNext::PlayerS() {
    static const char* shows[5] = {"Show2", "Show3", "Show4", "Show5", "Show1"};
    Play(0, "Idle");
    Play(1, "Idle");
    // The upper bound has to match the number of entries in shows.
    Play(2, shows[engine::Random::Range(0, 5)]);
    Play(3, "Idle");
}

} // namespace tavrin
