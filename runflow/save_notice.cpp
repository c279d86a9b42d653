/*
 * Shows a timed card when the profile reports a failed save. Awake hooks
 * NewPlayerData::saveFailed, Start picks up a failure that came earlier, and both lead to Show,
 * which turns the system's error words into a readable reason. Update counts the card down and
 * OnDestroy unhooks. BuildSaveNotice makes the canvas and hands the component its card and label.
 */
#include "runflow/save_notice.h"

#include <cerrno>
#include <cstring>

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
constexpr int kFullText = 106, kReadOnlyText = 107, kOtherText = 108;
} // namespace

// Compares the end of why with the system's own words for each error code: a text ending in those
// for ENOSPC gives 106, in those for EROFS 107. An empty or unknown text falls through to 108.
int SaveNotice::ReasonText(const std::string& why) {
    auto endsWith = [&](int error) {
        // Copied at once, as a later strerror call may overwrite its buffer.
        const std::string words = std::strerror(error);
        return why.size() >= words.size() && why.compare(why.size() - words.size(), words.size(), words) == 0;
    };
    for (int e : {ENOSPC, EFBIG, EDQUOT})
        if (endsWith(e)) return kFullText;
    for (int e : {EROFS, EACCES, EPERM})
        if (endsWith(e)) return kReadOnlyText;
    return kOtherText;
}

void SaveNotice::Awake() {
    Instance = this;
    if (card) card->SetActive(false);
    // Captures nothing and looks the notice up at call time, so the hook keeps no pointer to one
    // particular notice.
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
    // A notice that is no longer the registered one must not clear the hook, or it would cut off
    // its successor.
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
        auto& texts = LanguageData::Instance();
        // A throwing lookup leaves line empty, and the fixed English text below steps in, so a
        // language problem does not hide the notice.
        line = texts.GetLanguageById(kNoticeText) + texts.GetLanguageById(ReasonText(why));
    } catch (const std::exception& e) {
        engine::LogLine(engine::LogLevel::Warning) << "save notice: no text: " << e.what();
    }
    if (line.empty()) line = "Your progress cannot be saved.";
    if (message) message->text = line;
    if (card) card->SetActive(true);
    // Another failure while the card is up starts the six seconds again.
    left_ = kShowSeconds;
    CallLink(RunLinks::Get().runEvent, "saveFailedNotice", 0.f);
}

void SaveNotice::Hide() {
    left_ = 0;
    if (card) card->SetActive(false);
}

bool SaveNotice::isShowing() const { return card && card->activeInHierarchy(); }

// kEmpty lasts for the whole program, so the returned reference is valid without a label too.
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
    auto& card = ui::CreateImage("SaveNotice", &canvas.transform(), "UI/Panel", {{660, 156}, {0, -180}, {0.5f, 1}});
    card.raycastTarget = false;  // taps go on to the screen below
    auto& msg = ui::CreateText("Message", &card.transform(), "", 30, {{600, 136}, {0, 0}},
                               ui::TextAnchor::MiddleCenter, engine::Color::FromHex(0x8a1c12));
    msg.wrap = true;
    msg.raycastTarget = false;
    auto& n = canvas.AddComponent<SaveNotice>();
    // Set after AddComponent, so an Awake run inside that call would still see a null card; the
    // card is therefore hidden by hand below.
    n.card = &card.gameObject();
    n.message = &msg;
    card.gameObject().SetActive(false);
    return n;
}

} // namespace tavrin
