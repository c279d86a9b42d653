#pragma once
// Desktop payments: a sandbox store. It asks the player to confirm a purchase
// on a panel that says plainly that no real money is taken; confirming reports
// "1", cancelling "0", to the receiver the game named.
#include <functional>
#include <memory>
#include <string>

#include "platform/services/android_side.h"

namespace engine {

class ServicePanel;

class SandboxStore : public AndroidSide {
public:
    SandboxStore();
    ~SandboxStore() override;
    void Pay(const std::string& receiverObject, const std::string& callbackMethod, int payId, int transaction) override;
    void ExitGame() override;
    const char* name() const override { return "sandbox store"; }

    // What the panel says about a pay item ("50 Tavrincoins - 0.99"); the game sets it.
    std::function<std::string(int payId)> describe;

    // The panel's buttons (tests press them through these as well).
    void Confirm();
    void Cancel();
    bool isAsking() const;
    int askingPayId() const { return payId_; }

private:
    void Answer(const std::string& text);
    std::unique_ptr<ServicePanel> panel_;
    std::string receiver_, method_;
    int payId_ = 0, transaction_ = 0;
    bool asking_ = false;
};

} // namespace engine
