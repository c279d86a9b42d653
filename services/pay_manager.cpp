#include "services/pay_manager.h"

#include <charconv>

#include "platform/core/log.h"
#include "platform/services/android_side.h"
#include "profile/new_player_data.h"
#include "services/android_messages.h"

namespace tavrin {

using engine::LogLevel;
using engine::LogLine;

void PayManager::Awake() {
    Instance = this;
    AndroidMessages::Register("PayManager", this, [this](const std::string& method, const std::string& text) {
        if (method == "CallBack")
            CallBack(text);
        else if (method == "PayPolicyFromAndroid")
            PayPolicyFromAndroid(text);
        else
            LogLine(LogLevel::Warning) << "PayManager has no method " << method;
    });
}

void PayManager::OnDestroy() {
    AndroidMessages::Unregister("PayManager", this);
    if (Instance == this) Instance = nullptr;
}

void PayManager::Pay(int PayId, PayCallBack paycallback) {
    if (m_inPay) return;
    m_inPay = true;
    CancelInvoke();
    // a lost answer blocks new requests for a second at most
    Invoke("ResetPayOnclick", 1.f, [this] { ResetPayOnclick(); });
    LogLine(LogLevel::Info) << "PayId : " << PayId;
    payCallBack = std::move(paycallback);
    m_PayId = PayId;
    engine::AndroidSide::Get().Pay("PayManager", "CallBack", PayId);
}

void PayManager::CallBack(const std::string& result) {
    m_inPay = false;
    if (payCallBack) {
        // forgotten before it runs: a second answer to the same request finds nothing
        PayCallBack cb = std::move(payCallBack);
        payCallBack = nullptr;
        cb(m_PayId, result);
    }
    NewPlayerData::Instance().SaveData();
}

void PayManager::PayPolicyFromAndroid(const std::string& policy) {
    LogLine(LogLevel::Info) << "PayPolicyFromAndroid : " << policy;
    int value = 0;
    const char* b = policy.data();
    const char* e = b + policy.size();
    while (b < e && (*b == ' ' || *b == '\t')) ++b;
    while (e > b && (e[-1] == ' ' || e[-1] == '\t' || e[-1] == '\r' || e[-1] == '\n')) --e;
    auto [ptr, ec] = std::from_chars(b, e, value);
    if (ec != std::errc() || ptr != e) {
        // an unreadable policy keeps the stored one
        LogLine(LogLevel::Warning) << "PayPolicyFromAndroid: not a number: " << policy;
        return;
    }
    NewPlayerData::Instance().SetPayPolicy(value);
}

} // namespace tavrin
