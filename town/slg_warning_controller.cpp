/*
 * Opens one of four panels by warning type, fills in the message and ties the caller's callback to
 * that panel's button. PopUp and CallBack share a panel; Words has no button here and closes by
 * timer, so its callback is not called. Button listeners hold a copy of the callback until they
 * are removed, which is why some of the closing methods clear them as well as hiding the panel.
 */
#include "town/slg_warning_controller.h"

#include "foundation/language_data.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_resources.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "runflow/run_ui_common.h"
#include "town/town_trace.h"

namespace tavrin {

const char* WarningTypeName(WarningType type) {
    switch (type) {
    case WarningType::PopUp: return "PopUp";
    case WarningType::Words: return "Words";
    case WarningType::CallBack: return "CallBack";
    case WarningType::obtain: return "obtain";
    case WarningType::DaiBiPop: return "DaiBiPop";
    }
    // Reached only by a value outside the listed types.
    return "?";
}

std::string SLGWarningController::Language(int id) { return LanguageData::Instance().GetLanguageById(id); }

// Pictures and texts are fetched again at each enabling, so a change of language shows the next
// time the object is enabled.
void SLGWarningController::OnEnable() {
    if (okImage1) okImage1->sprite = engine::SpriteResources::Get(LanImage("OK"));
    if (okImage2) okImage2->sprite = engine::SpriteResources::Get(LanImage("OK"));
    if (goAndGetT) goAndGetT->text = Language(56);
    if (lackCoinT) lackCoinT->text = Language(25);
    if (lackJewelT) lackJewelT->text = Language(74);
}

void SLGWarningController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SLGWarningController::OpenWarningPanel(WarningType type, int textId, CallBack callback) {
    OpenWarningPanel(type, Language(textId), std::move(callback), textId);
}

void SLGWarningController::OpenWarningPanel(WarningType type, const std::string& text, CallBack callback, int textId) {
    PlayUISound("se_103");
    // the listener each wired button gets: the callback after the shortage is forgotten
    auto run = [this, callback](bool clearConfirm) {
        monyeLessType = 0;
        if (callback) callback();
        if (clearConfirm && confirmButton) confirmButton->onClick.RemoveAllListeners();
    };
    switch (type) {
    case WarningType::PopUp:
    case WarningType::CallBack:
        SetShown(popUpWarningPanel, true);
        if (popUpWarningText) popUpWarningText->text = text;
        // PopUp leaves the button's visibility as it finds it; only CallBack switches it on.
        if (type == WarningType::CallBack && confirmButton) confirmButton->gameObject().SetActive(true);
        if (confirmButton) confirmButton->onClick.AddListener([run] { run(true); });
        break;
    case WarningType::Words:
        SetShown(wordsWarningPanel, true);
        if (wordsWarningText) wordsWarningText->text = text;
        // the notice's own wiring: it goes by itself (a newer notice restarts the wait)
        CancelInvoke("TempCallBack");
        Invoke("TempCallBack", kWordsSeconds, [this] { CloseWords(); });
        break;
    case WarningType::obtain:
        SetShown(ObtainWarningPanel, true);
        if (obtainWarningText) obtainWarningText->text = text;
        if (ObtainButton) {
            // Up to guide state 3 the panel opens with its button hidden; from 4 on the button
            // shows.
            ObtainButton->gameObject().SetActive(NewPlayerData::Instance().GetGuideState() > 3);
            ObtainButton->onClick.AddListener([run] { run(true); });
        }
        break;
    case WarningType::DaiBiPop:
        SetShown(DaiBiWarningPanel, true);
        if (DaiText) DaiText->text = text;
        if (DaiBiButton) {
            DaiBiButton->gameObject().SetActive(true);
            // its listener stays after a press: a second opening must not run the first callback too
            DaiBiButton->onClick.RemoveAllListeners();
            DaiBiButton->onClick.AddListener([run] { run(false); });
        }
        break;
    // An unknown type opens nothing and leaves no trace entry, though the sound has already
    // played.
    default:
        return;
    }
    TownTrace::Notice(WarningTypeName(type), textId);
}

void SLGWarningController::CloseWords() { SetShown(wordsWarningPanel, false); }

void SLGWarningController::ClosePopUp() { SetShown(popUpWarningPanel, false); }

void SLGWarningController::CloseObtain() {
    // Closing without a press never reaches the button's listener, so the shortage has to be reset
    // here too.
    monyeLessType = 0;
    // listeners left behind would all run at the next go-and-get
    if (ObtainButton) ObtainButton->onClick.RemoveAllListeners();
    SetShown(TiShi, false);
    SetShown(ObtainWarningPanel, false);
}

void SLGWarningController::CloseDaiBi() {
    // A press leaves the listener in place, so the callback it holds is let go here or at the next
    // opening.
    if (DaiBiButton) DaiBiButton->onClick.RemoveAllListeners();
    SetShown(DaiBiWarningPanel, false);
}

} // namespace tavrin
