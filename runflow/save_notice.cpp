#include "runflow/save_notice.h"

#include "foundation/language_data.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/time/time.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "runner/run_links.h"

namespace tavrin {

namespace {
const std::string kEmpty;
constexpr int kNoticeText = 79;  // "Your progress cannot be saved: "
} // namespace

std::string SaveNotice::Reason(const std::string& why) {
    size_t at = why.rfind(": ");
    std::string r = at == std::string::npos ? why : why.substr(at + 2);
    return r.empty() ? why : r;
}

void SaveNotice::Awake() {
    Instance = this;
    if (card) card->SetActive(false);
    NewPlayerData::saveFailed = [](const std::string& why) {
        if (auto* n = SaveNotice::Instance) n->Show(why);
    };
}

void SaveNotice::Start() {
    // a failure before this screen existed (the first save at launch) is told on its first frame
    if (NewPlayerData::HasInstance() && NewPlayerData::Instance().saveFailing() && !isShowing())
        Show(NewPlayerData::Instance().saveError());
}

void SaveNotice::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    NewPlayerData::saveFailed = nullptr;
}

void SaveNotice::Update() {
    if (left_ <= 0) return;
    // real seconds: a paused run must not keep the notice up for ever
    left_ -= engine::Time::unscaledDeltaTime;
    if (left_ <= 0) Hide();
}

void SaveNotice::Show(const std::string& why) {
    std::string line;
    try {
        line = LanguageData::Instance().GetLanguageById(kNoticeText);
    } catch (const std::exception& e) {
        engine::LogLine(engine::LogLevel::Warning) << "save notice: no text " << kNoticeText << ": " << e.what();
    }
    if (line.empty()) line = "Your progress cannot be saved: ";
    line += Reason(why);
    if (message) message->text = line;
    if (card) card->SetActive(true);
    left_ = kShowSeconds;
    CallLink(RunLinks::Get().runEvent, "saveFailedNotice", 0.f);
}

void SaveNotice::Hide() {
    left_ = 0;
    if (card) card->SetActive(false);
}

bool SaveNotice::isShowing() const { return card && card->activeInHierarchy(); }

const std::string& SaveNotice::text() const { return message ? message->text : kEmpty; }

} // namespace tavrin

// ---------------------------------------------------------------- assembly

#include "platform/ui/image.h"
#include "platform/ui/ui_factory.h"

namespace tavrin {

SaveNotice& BuildSaveNotice() {
    namespace ui = engine::ui;
    // its own canvas over every other, so town and run both show it
    auto& canvas = ui::CreateCanvas("NoticeUI", 50);
    auto& card = ui::CreateImage("SaveNotice", &canvas.transform(), "UI/Panel", {{660, 150}, {0, -120}, {0.5f, 1}});
    card.raycastTarget = false;  // taps go on to the screen below
    auto& msg = ui::CreateText("Message", &card.transform(), "", 30, {{610, 120}, {0, 0}},
                               ui::TextAnchor::MiddleCenter, engine::Color::FromHex(0x8a1c12));
    msg.wrap = true;
    msg.raycastTarget = false;
    auto& n = canvas.AddComponent<SaveNotice>();
    n.card = &card.gameObject();
    n.message = &msg;
    card.gameObject().SetActive(false);
    return n;
}

} // namespace tavrin
