/*
 * Drives two small panels: one publishes itself in a static pointer and closes by deactivating its
 * object, the other refills its texts whenever it is enabled.
 */
#include "services/small_panels.h"

#include "foundation/language_data.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace tavrin {

void ConFirm::Awake() { intance = this; }

void ConFirm::OnDestroy() {
    // Another panel may have taken the pointer since, so only its holder clears it.
    if (intance == this) intance = nullptr;
}

void ConFirm::CloseConfirmPanel() { ConClose(); }

void ConFirm::ConClose() { gameObject().SetActive(false); }

void OutAllExplain::OnEnable() {
    auto& lang = LanguageData::Instance();
    for (size_t i = 0; i < tips.size(); ++i)
        if (tips[i]) tips[i]->text = lang.GetLanguageById(kTipTexts[i]);
}

void OutAllExplain::Button_OutAll() {
    if (explainBG) explainBG->SetActive(false);
    if (PlayerButton) PlayerButton->SetActive(true);
}

} // namespace tavrin
