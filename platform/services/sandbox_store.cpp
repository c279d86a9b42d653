/*
 * Stands in for a payment service by asking the player on a panel. Pay stores who wants the answer
 * and opens the panel; its two buttons lead through Confirm or Cancel to Answer, which closes the
 * panel and delivers the result to the stored receiver. One request is held at a time, in the
 * member fields.
 */
#include "platform/services/sandbox_store.h"

#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/services/service_panel.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

namespace engine {

SandboxStore::SandboxStore() : panel_(std::make_unique<ServicePanel>()) {}
// Defined here, where ServicePanel is complete, as the unique_ptr needs that to delete it.
SandboxStore::~SandboxStore() = default;

void SandboxStore::Pay(const std::string& receiverObject, const std::string& callbackMethod, int payId, int transaction) {
    // A new request takes over the panel; the one it replaces is never answered,
    // as a store whose window was closed would not answer either.
    receiver_ = receiverObject;
    method_ = callbackMethod;
    payId_ = payId;
    transaction_ = transaction;
    asking_ = true;
    // Without a describe function, pay item 3 is shown as "item 3".
    std::string what = describe ? describe(payId) : "item " + std::to_string(payId);
    LogLine(LogLevel::Info) << "sandbox store: asking to confirm pay item " << payId;
    Transform& card = panel_->Open("SandboxStore", 600);
    const Color ink = Color::FromHex(0x4a3320);
    ui::CreateText("Title", &card, ServiceTexts::Get(ServiceText::StoreTitle), 42, {{600, 70}, {0, 220}}, ui::TextAnchor::MiddleCenter, ink);
    ui::CreateText("Notice", &card, ServiceTexts::Get(ServiceText::StoreNotice), 28, {{580, 90}, {0, 130}},
                   ui::TextAnchor::MiddleCenter, Color::FromHex(0xc0392b));
    ui::CreateText("Item", &card, ServiceTexts::Get(ServiceText::StoreBuy, what), 32, {{580, 110}, {0, 20}}, ui::TextAnchor::MiddleCenter, ink);
    auto& yes = ui::CreateButton("Confirm", &card, "UI/ButtonGreen", {{240, 96}, {-140, -190}},
                                     ServiceTexts::Get(ServiceText::Confirm), 34);
    yes.onClick.AddListener([this] { Confirm(); });
    auto& no = ui::CreateButton("Cancel", &card, "UI/ButtonRed", {{240, 96}, {140, -190}},
                                    ServiceTexts::Get(ServiceText::Cancel), 34);
    no.onClick.AddListener([this] { Cancel(); });
}

// Both are checked because the panel can be gone without an answer, which leaves asking_ set.
bool SandboxStore::isAsking() const { return asking_ && panel_->isOpen(); }

void SandboxStore::Confirm() { Answer("1"); }
void SandboxStore::Cancel() { Answer("0"); }

void SandboxStore::Answer(const std::string& text) {
    // One answer per request: once asking_ is cleared, a further Confirm or Cancel sends nothing.
    if (!asking_) return;
    asking_ = false;
    panel_->Close();
    // For transaction 7, confirming sends "7:1" and cancelling "7:0", so the receiver can match
    // the answer to its request.
    Deliver(receiver_, method_, AnswerText(transaction_, text));
}

void SandboxStore::ExitGame() { Application::Get().Quit(0); }

} // namespace engine
