/*
 * Swaps the gate's two looks, refreshes the background material on passing and closes again by
 * timer or on disable.
 */
#include "track/theme_gate.h"

#include "platform/core/game_object.h"
#include "runner/game_data.h"

namespace tavrin {

void ThemeGate::Show(bool open) {
    if (transform().childCount() == 0) return;
    auto& looks = transform().GetChild(0);
    if (looks.childCount() < 2) return;
    looks.GetChild(0).gameObject().SetActive(!open);
    looks.GetChild(1).gameObject().SetActive(open);
}

void ThemeGate::Pass() {
    Show(true);
    GameData::Instance()->CheckBkgMaterial();
    // Drops a pending close so that a second pass gets its full five seconds.
    CancelInvoke("Close");
    Invoke("Close", 5.f, [this] { Close(); });
}

} // namespace tavrin
