/*
 * Counts 4, 3, 2, 1 on screen, one second each, and then hides. Show ends by calling StartRun on
 * the player, while the next-level and restart counts only hide. All three share the same digits,
 * so starting one stops whichever was running.
 */
#include "runflow/game_start_count_ui.h"

#include <string>

#include "platform/core/game_object.h"
#include "runner/player_controller.h"

namespace tavrin {

void GameStartCountUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Children are matched by name, so ShowOnly(3) activates those named "3" and turns the rest off.
void GameStartCountUI::ShowOnly(int number) {
    std::string name = std::to_string(number);
    for (auto* c : transform().children()) c->gameObject().SetActive(c->gameObject().name() == name);
}

void GameStartCountUI::Show() {
    m_Count = 4;
    gameObject().SetActive(true);
    ShowOnly(4);
    // Without this, two counts would run together and each would switch digits and hide the panel.
    StopAllRoutines();
    StartRoutine(CountToRun());
}

engine::Routine GameStartCountUI::CountToRun() {
    for (;;) {
        co_await engine::WaitSeconds(1.f);
        --m_Count;
        if (m_Count <= 0) {
            Hide();
            if (auto* pc = PlayerController::Instance) pc->StartRun();
            co_return;
        }
        if (m_Count <= 3) ShowOnly(m_Count);
    }
}

void GameStartCountUI::ShowNextLevelCountDown() {
    m_NextCount = 4;
    gameObject().SetActive(true);
    ShowOnly(4);
    StopAllRoutines();
    StartRoutine(CountOnly(&m_NextCount));
}

void GameStartCountUI::ShowRestartCountDown() {
    m_RestartCount = 4;
    gameObject().SetActive(true);
    ShowOnly(4);
    StopAllRoutines();
    StartRoutine(CountOnly(&m_RestartCount));
}

// The pointer refers to a member, so each count keeps its value readable on the object across the
// waits.
engine::Routine GameStartCountUI::CountOnly(int* counter) {
    for (;;) {
        co_await engine::WaitSeconds(1.f);
        --*counter;
        if (*counter <= 0) {
            Hide();
            co_return;
        }
        ShowOnly(*counter);
    }
}

void GameStartCountUI::Hide() { gameObject().SetActive(false); }

} // namespace tavrin
